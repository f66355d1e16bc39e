// The tagged image reader: rows strip by strip, uncompressed or PackBits, into the pixel store.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codec_progress.h"
#include "formats/tiff_names.h"
#include "graphics/exceptions.h"
#include "graphics/messages.h"
#include "graphics/palettes.h"
#include "graphics/tiff_format.h"
#include "picture_budget.h"
#include "tiff_directory.h"
#include "classlib/dialogs.h"
#include "classlib/typinfo.h"

// Built once, on the first call, as a function-local static; it names this class and links it to
// TFileFormatReader's info as its parent.
const TClassInfo& TTIFFileFormatReader::StaticClassInfo() {
  static const TClassInfo info("TTIFFileFormatReader", &TFileFormatReader::StaticClassInfo());
  return info;
}
// The double-F class name is registered as deriving from the single-F one, so the two share one
// class chain.
const TClassInfo& TTIFFFileFormatReader::StaticClassInfo() {
  static const TClassInfo info("TTIFFFileFormatReader", &TTIFFileFormatReader::StaticClassInfo());
  return info;
}

// HasSignature marks the format as one with a header signature, the one that CheckHeader tests.
TTIFFileFormatReader::TTIFFileFormatReader() {
  Extension = "tif";
  Description = "Tagged Image File Format";
  HasSignature = true;
}

// Needs at least four bytes. "II" is followed by 42 in little-endian order (2A 00), and "MM" by 42
// in big-endian order (00 2A). A byte-order mark paired with the other order's 42 is rejected.
bool TTIFFileFormatReader::CheckHeader(const std::uint8_t* Header) {
  return (Header[0] == 'I' && Header[1] == 'I' && Header[2] == 0x2A && Header[3] == 0) ||
         (Header[0] == 'M' && Header[1] == 'M' && Header[2] == 0 && Header[3] == 0x2A);
}

namespace {

// Every message raised through here starts with the shared "TIFF: " prefix.
[[noreturn]] void Refuse(const std::string& text) { throw EPGTIFFileFormatReader(kTIFFPrefix + text); }

// Only uncompressed and PackBits data pass. Each known unsupported scheme gets its own message,
// and any other code is reported by its number. Refuse never returns, so the cases cannot fall
// through into each other.
void CheckCompression(std::uint32_t compression) {
  switch (compression) {
    case tiff::kUncompressed:
    case tiff::kPackBits: return;
    case tiff::kCcittRle: Refuse("Unsupported compression CCITT 1D");
    case tiff::kCcittFax3: Refuse("Unsupported compression Group 3 Fax");
    case tiff::kCcittFax4: Refuse("Unsupported compression Group 4 Fax");
    case tiff::kLzw: Refuse("Unsupported compression LZW");
    case tiff::kOldJpeg: Refuse("Unsupported compression JPEG");
    default: Refuse("Unsupported compression " + std::to_string(compression));
  }
}

// A single strip too short for the image: the image's warning action decides.
void CheckStripCount(const TTIFFDirectory& d, TPGWarningAction action) {
  // The strip count is the ceiling of Height / RowsPerStrip, computed in 64 bits so that Height +
  // RowsPerStrip - 1 cannot wrap. RowsPerStrip must be nonzero here. For example, Height 100 and
  // RowsPerStrip 32 give 131 / 32 = 4 strips.
  const std::uint64_t strips = (std::uint64_t{d.Height} + d.RowsPerStrip - 1) / d.RowsPerStrip;
  if (strips == d.StripOffsets.size()) return;
  const std::string text = "NumStripOffsets<>(ImageLength+RowsPerStrip-1) div RowsPerStrip";
  // A mismatch is tolerated only when there is exactly one strip and the action is not raise; with
  // several strips it always refuses.
  if (d.StripOffsets.size() != 1 || action == pgwaRaise) Refuse(text);
  // The OK box only warns, and reading goes on. Any action other than the three named here accepts
  // the mismatch silently.
  if (action == pgwaOKBox) MessageBox(text, "TIFF-Warning", MB_ICONWARNING | MB_OK);
  // With the OK/Cancel box, any answer but OK refuses the file.
  if (action == pgwaOKCancelBox && MessageBox(text, "TIFF-Warning", MB_ICONWARNING | MB_OKCANCEL) != IDOK) Refuse(text);
}

// bits is the total bits per pixel, and it is called only for formats that are not 24-bit.
void SetPalette(const TTIFFDirectory& d, int bits, TPixelGraphic* Graphic) {
  // A bilevel palette picture without its two colours shows black and white.
  if (bits == 1 && (d.Photometric != tiff::kPalette || d.ColorMap.size() < 6)) {
    Graphic->SetPaletteIdent(pBlackWhite);
    return;
  }
  // WhiteIsZero takes the same grey palette as BlackIsZero, because StoreRow inverts its bytes
  // instead. A 4-bit image gets 16 greys, and every other depth gets 256.
  if (d.Photometric == tiff::kWhiteIsZero || d.Photometric == tiff::kBlackIsZero) {
    Graphic->SetPaletteIdent(bits == 4 ? pGray16 : pGray256);
    return;
  }
  // The map holds three equal runs: red, then green, then blue.
  if (d.Photometric != tiff::kPalette) Refuse("Unsupported " + std::to_string(bits) + " Bits/Pixel");
  // Each 16-bit map value divided by 256 gives the 8-bit channel. For example, a 4-bit image with
  // a 48-value map has third = 16, so count = 16 and green starts at index 16.
  const std::size_t third = d.ColorMap.size() / 3;
  // A map larger than the format holds gives only the entries that fit.
  const int count = static_cast<int>(std::min<std::size_t>(third, std::size_t{1} << bits));
  Graphic->SetPaletteCount(count);
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    Graphic->SetPaletteEntry(
        i, RGBToColor(static_cast<int>(d.ColorMap[at] / 256), static_cast<int>(d.ColorMap[third + at] / 256),
                      static_cast<int>(d.ColorMap[2 * third + at] / 256)));
  }
}

// Each byte goes through tiff::MirroredByte. This is applied only when the fill order is
// low-bit-first, so later stages always see one bit order.
void Mirror(std::uint8_t* bytes, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) bytes[i] = tiff::MirroredByte(bytes[i]);
}

// Strip bytes from the header start on, in the high-bit-first order whatever the file's fill
// order; PackBits reads through a 4096-byte cache.
class TStripReader {
 public:
  // lastStripWithData_ becomes the highest strip index whose start, counted from the header, lies
  // inside the stream. It stays -1 when no strip starts inside.
  TStripReader(TStream* Stream, const TTIFFDirectory& d)
      : stream_(Stream), d_(d), size_(Stream->Size()), mirrored_(d.FillOrder == tiff::kLowBitFirst) {
    for (std::size_t i = 0; i < d.StripOffsets.size(); ++i)
      if (d.Start + d.StripOffsets[i] < size_) lastStripWithData_ = static_cast<std::int64_t>(i);
  }

  // Uncompressed rows from y on lie past the end of the file, so all of them read as zeros.
  bool RestIsPastTheData(std::uint32_t y) const {
    // PackBits data that runs out raises in Next instead, so only uncompressed data can be cut
    // short silently.
    if (d_.Compression != tiff::kUncompressed) return false;
    const std::uint32_t strip = y / d_.RowsPerStrip;
    // At a strip boundary the next read would jump to that strip's offset; inside a strip it
    // continues from position_.
    const std::int64_t at = y % d_.RowsPerStrip == 0 ? d_.Start + d_.StripOffsets[strip] : position_;
    // True only once no later strip starts inside the file and the next read begins at or beyond
    // its end. For example, with RowsPerStrip 10 and y = 25 (strip 2, mid-strip), it is true if
    // lastStripWithData_ ≤ 2 and position_ ≥ size_.
    return std::int64_t{strip} >= lastStripWithData_ && at >= size_;
  }

  // Rows must be requested in order from 0, because position_ carries on from the previous row
  // within a strip and jumps only at strip starts.
  void Row(std::uint32_t y, std::uint8_t* out, std::int64_t bytes) {
    if (y % d_.RowsPerStrip == 0) position_ = d_.Start + d_.StripOffsets[y / d_.RowsPerStrip];
    if (d_.Compression == tiff::kUncompressed) {
      stream_->SetPosition(position_);
      // A failed or short read counts as the bytes it got, with a negative result counted as 0.
      // The rest of the row is zeroed, and position_ still advances by a full row.
      const std::int64_t got = std::max<std::int64_t>(stream_->Read(out, bytes), 0);
      if (mirrored_) Mirror(out, got);
      std::memset(out + got, 0, static_cast<std::size_t>(bytes - got));
      position_ += bytes;
      return;
    }
    // PackBits: a control of 0..127 copies the next control+1 bytes literally; -1..-127 repeats
    // the next byte 1-control times; -128 is skipped. For example, control 0xFD is -3, so the next
    // byte fills 4 places.
    for (std::int64_t n = 0; n < bytes;) {
      const int control = static_cast<std::int8_t>(Next());
      if (control == -128) continue;
      const std::int64_t count = control >= 0 ? control + 1 : 1 - control;
      // A run that would cross the row's end is refused with the row number.
      if (n + count > bytes) Refuse_("TIFF (PackBits): Invalid count of bytes in row " + std::to_string(y));
      if (control >= 0) {
        for (std::int64_t i = 0; i < count; ++i) out[n++] = Next();
      } else {
        std::memset(out + n, Next(), static_cast<std::size_t>(count));
        n += count;
      }
    }
  }

 private:
  // No shared prefix is added, because the PackBits message carries its own.
  [[noreturn]] static void Refuse_(const std::string& text) { throw EPGTIFFileFormatReader(text); }

  // position_ is shared with Row, so control, literal and run bytes all advance it. A refill
  // happens whenever position_ leaves the cached window.
  std::uint8_t Next() {
    if (position_ < cacheStart_ || position_ >= cacheStart_ + cacheFill_) {
      // At most 4096 bytes are read, and never past the end of the stream. Nothing left means the
      // data ended early.
      const std::int64_t left = std::min<std::int64_t>(sizeof cache_, size_ - position_);
      if (left <= 0) Refuse(PGLangStr(pgsUnexpectedEndOfFile));
      stream_->SetPosition(position_);
      cacheFill_ = stream_->Read(cache_, left);
      cacheStart_ = position_;
      if (cacheFill_ <= 0) Refuse(PGLangStr(pgsUnexpectedEndOfFile));
      // Mirroring happens once per cached load, so each byte is converted exactly once.
      if (mirrored_) Mirror(cache_, cacheFill_);
    }
    return cache_[position_++ - cacheStart_];
  }

  TStream* stream_;
  const TTIFFDirectory& d_;
  std::int64_t size_;
  bool mirrored_;
  std::int64_t position_ = 0;
  std::uint8_t cache_[4096] = {};
  std::int64_t cacheStart_ = 0;
  std::int64_t cacheFill_ = 0;
  std::int64_t lastStripWithData_ = -1;
};

// in holds one file row, and row is the pixel store's scan line.
void StoreRow(const TTIFFDirectory& d, int bits, int width, const std::uint8_t* in, std::uint8_t* row) {
  const bool whiteIsZero = d.Photometric == tiff::kWhiteIsZero;
  switch (bits) {
    case 1:
    case 4:
    case 8: {
      const std::int64_t bytes = (std::int64_t{width} * bits + 7) / 8;
      // For 1, 4 and 8 bits, bytes are copied as they are and inverted for WhiteIsZero, so 0
      // becomes 255. For example, width 10 at 1 bit gives 2 bytes.
      for (std::int64_t i = 0; i < bytes; ++i) row[i] = whiteIsZero ? static_cast<std::uint8_t>(~in[i]) : in[i];
      break;
    }
    case 24:
      for (int x = 0; x < width; ++x)
        row[3 * x] = in[3 * x + 2], row[3 * x + 1] = in[3 * x + 1], row[3 * x + 2] = in[3 * x];
      break;
    // Every other depth is taken as four bytes per pixel.
    default:
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* s = in + 4 * x;
        if (d.Photometric == tiff::kSeparated) {
          // CMYK becomes each channel 255 - ink - black, clamped at 0. The store's first byte
          // comes from yellow (s[2]). For example, yellow 100 and black 50 give 105.
          row[3 * x] = static_cast<std::uint8_t>(std::max(255 - s[2] - s[3], 0));
          row[3 * x + 1] = static_cast<std::uint8_t>(std::max(255 - s[1] - s[3], 0));
          row[3 * x + 2] = static_cast<std::uint8_t>(std::max(255 - s[0] - s[3], 0));
        } else {
          // Non-CMYK four-sample pixels keep their first three samples reordered and drop the
          // fourth.
          row[3 * x] = s[2], row[3 * x + 1] = s[1], row[3 * x + 2] = s[0];
        }
      }
  }
}

// Rows below y become copies of row y. Rows are stored bottom-up, so they are one block below
// row y, filled by doubling copies.
void CopyRowDown(TPixelGraphic* Graphic, int y) {
  const int height = Graphic->GetHeight();
  // The last row has nothing below it.
  if (y + 1 >= height) return;
  const auto stride = static_cast<std::size_t>(Graphic->GetStride());
  const std::uint8_t* row = Graphic->ScanLine(y);
  std::uint8_t* block = Graphic->ScanLine(height - 1);
  const std::size_t size = stride * static_cast<std::size_t>(height - 1 - y);
  // Seeds the block's first row. Each pass then copies what is already filled, so source and
  // target never overlap. For example, 5 rows to fill take copies of 1, 2 and then 1 row.
  std::memcpy(block, row, stride);
  for (std::size_t done = stride; done < size;) {
    const std::size_t n = std::min(done, size - done);
    std::memcpy(block + done, block, n);
    done += n;
  }
}

}  // namespace

void TTIFFileFormatReader::Read(TStream* Stream, TPixelGraphic* Graphic, int Index) {
  // Directory faults raise before anything is sized.
  TTIFFDirectory d = ReadTIFFDirectory(Stream, Index);
  CheckCompression(d.Compression);
  // The count is checked against the original RowsPerStrip, so this must come before the
  // single-strip override below.
  CheckStripCount(d, Graphic->ReadWarningAction());
  // A single strip holds every row.
  if (d.StripOffsets.size() == 1) d.RowsPerStrip = d.Height;
  // This is the first sample's size times the sample count. For example, 8 × 3 gives 24 and 8 × 4
  // gives 32.
  const int bits = static_cast<int>(d.BitsPerSample[0] * d.SamplesPerPixel);
  // Dimensions beyond the int range are refused, and the message names ImageWidth either way.
  if (d.Width > 0x7FFFFFFF || d.Height > 0x7FFFFFFF) Refuse(PGLangStrS1(pgsInvalid, "ImageWidth"));
  const int width = static_cast<int>(d.Width);
  const int height = static_cast<int>(d.Height);
  // Multi-sample images always use the 24-bit store, so four CMYK samples collapse to three in
  // StoreRow.
  const TPGBitCount format = d.SamplesPerPixel == 1 ? TPixelGraphic::BitCountToFormat(bits) : pgbc24;
  // Strips may lie anywhere in the file, so the whole file is what can stand for the picture.
  // PackBits data that ends early is an error, and a row takes two bytes per 128 of its bytes;
  // uncompressed rows past the end of the file read as zeros, while the file can stand for them.
  const std::int64_t inBytes = (std::int64_t{bits} * width + 7) / 8;
  const std::int64_t picture = PictureBytes(width, height, format);
  // The least PackBits needs is a control and a value per run of up to 128 bytes. For example, a
  // 300-byte row gives 3 runs, so 6 bytes per row.
  if (d.Compression == tiff::kPackBits ? TooShortFor(picture, (inBytes + 127) / 128 * 2 * height, Stream->Size())
                                       : !DataCanFill(picture, Stream->Size(), kUncompressedExpansion))
    Refuse(PGLangStr(pgsUnexpectedEndOfFile));
  Graphic->SetSize(width, height, format);
  // The palette is set only after SetSize has chosen the format.
  if (format != pgbc24) SetPalette(d, bits, Graphic);

  std::vector<std::uint8_t> in(static_cast<std::size_t>(inBytes), 0);
  TStripReader strips(Stream, d);
  TCodecProgress progress(Graphic, this);
  for (int y = 0; y < height; ++y) {
    // Checked before every row. Once it is true, one zero row is stored and copied to all rows
    // below, and the loop ends.
    if (strips.RestIsPastTheData(static_cast<std::uint32_t>(y))) {
      // A huge height over a short file would otherwise be read row by row for minutes.
      std::fill(in.begin(), in.end(), std::uint8_t{0});
      StoreRow(d, bits, width, in.data(), Graphic->ScanLine(y));
      CopyRowDown(Graphic, y);
      break;
    }
    strips.Row(static_cast<std::uint32_t>(y), in.data(), static_cast<std::int64_t>(in.size()));
    StoreRow(d, bits, width, in.data(), Graphic->ScanLine(y));
    // After an abort the remaining rows are left untouched.
    if (progress.Aborted(y, height)) break;
  }
  // Reached after a full read, an abort or the early exit alike.
  progress.Finish();
}

void TTIFFileFormatReader::GetInfo(TStream* Stream, int Index, TPGImageInfo& Info) {
  Info = TPGImageInfo{};
  // If ReadTIFFDirectory raises, Info is left at its defaults with one image.
  Info.ImageCount = 1;
  const TTIFFDirectory d = ReadTIFFDirectory(Stream, Index);
  Info.ImageCount = d.ImageCount;
  // "M" means big-endian and "I" little-endian, as in the header's byte-order mark.
  std::string text = d.BigEndian ? "M, " : "I, ";
  switch (d.Compression) {
    case tiff::kUncompressed: text += "Uncompr."; break;
    case tiff::kCcittRle: text += "CCITT 1D"; break;
    case tiff::kCcittFax3: text += "Group 3 F."; break;
    case tiff::kCcittFax4: text += "Group 4 F."; break;
    case tiff::kLzw: text += "LZW"; break;
    case tiff::kOldJpeg: text += "JPEG"; break;
    case tiff::kPackBits: text += "PackBits"; break;
    default: break;
  }
  // Unlike Read, GetInfo does not refuse these schemes. Unknown codes add no text and no note.
  if (d.Compression >= tiff::kCcittRle && d.Compression <= tiff::kOldJpeg)
    Info.DetailsText = "(Unsupported compression)";
  switch (d.Photometric) {
    case tiff::kWhiteIsZero: text += ", WhiteIsZero"; break;
    case tiff::kBlackIsZero: text += ", BlackIsZero"; break;
    case tiff::kRgb: text += ", RGB"; break;
    case tiff::kPalette: text += ", RGB Palette"; break;
    case tiff::kSeparated: text += ", CMYK"; break;
    // An unknown photometric value raises even when only information is asked for.
    default: Refuse("Unsupported photometric interpretation " + std::to_string(d.Photometric));
  }
  Info.SubFormatText = text;
  Info.Width = static_cast<int>(d.Width);
  Info.Height = static_cast<int>(d.Height);
  int sum = 0;
  // This sums every sample's bits, where Read multiplies the first by the count.
  for (std::uint32_t b : d.BitsPerSample) sum += static_cast<int>(b);
  Info.BitsPerPixel = sum;
  // For example, 8 bits give "256". Anything from 24 bits up gives "16.7 M".
  Info.ColorsText = sum > 23 ? "16.7 M" : std::to_string(1 << sum);
}
