/*
 * Writes a bitmap as a BMP file at the stream's current position, at 1, 4, 8 or 24 bits per pixel.
 * BMPWriteStream picks the depth from the parameters and turns other pixel formats into 24-bit or
 * two-colour 1-bit pictures. It falls back to 24 bits when a 1-bit request meets a picture that is
 * not exactly two colours. It writes a file header with zero sizes and the info header, then the
 * palette and rows, with PaletteRows building the palette and mapping the pixels for 4 and 8 bits.
 * Finally it seeks back to fill in the sizes and offsets.
 */
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/bit_routines.h"
#include "imaging/bitmap_rows.h"
#include "imaging/bmp_codec.h"
#include "imaging/conversions.h"
#include "imaging/neuquant.h"
#include "ordered_bands.h"
#include "classlib/system.h"
#include "win32/little_endian.h"

namespace {

// Converts dots per inch to pixels per metre: 96 dpi gives 96 / 2.54 * 100, about 3779.5, which
// rounds to 3780.
std::int32_t PixelsPerMetre(int dpi) { return static_cast<std::int32_t>(Round(dpi / 2.54L * 100)); }

void WritePalette(TStream* stream, const std::vector<TColorTriple>& map, bool core) {
  std::vector<std::uint8_t> bytes;
  for (const TColorTriple& c : map) {
    bytes.insert(bytes.end(), {c.b, c.g, c.r});
    // Core headers take 3-byte entries, and the other headers add a fourth, zero byte to each
    // entry.
    if (!core) bytes.push_back(0);
  }
  stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// Mapping a pixel to its palette entry weighs every entry: from this many pixels on, helper threads
// share the rows.
constexpr std::int64_t kPixelsForHelpers = std::int64_t{1} << 16;
constexpr int kRowsPerBand = 16;

// Reports the percentage of rows done, truncated, so row 50 of 200 reports 25.
void Report(const TProgressRec& progress, int done, int height) {
  if (progress) progress.Report(static_cast<int>(Trunc(done * 100.0L / height)));
}

// What the file holds a pixel in: 1 or 4 bits when asked, 8 for one sample, else 24.
int FileBits(const TVelmoraIOParams& Params) {
  if (Params.BitsPerSample == 1 || Params.BitsPerSample == 4) return Params.BitsPerSample;
  return Params.SamplesPerPixel == 1 ? 8 : 24;
}

// The 24-bit picture the palette writers read, when the bitmap is not one already (none then).
std::unique_ptr<TBitmap> Expanded(TBitmap& Bitmap, int bits) {
  std::unique_ptr<TBitmap> expanded;
  // A 1-bit bitmap written as 1 bit is read directly and needs no copy, while one written deeper
  // is expanded first.
  if (Bitmap.PixelFormat() == pf1bit && bits != 1) {
    expanded = std::make_unique<TBitmap>();
    ConvertTo24Bit(Bitmap, *expanded);
  } else if (Bitmap.PixelFormat() != pf1bit && Bitmap.PixelFormat() != pf24bit) {
    // Rows of other formats would be read with the wrong length.
    expanded = std::make_unique<TBitmap>();
    CopyBitmap(Bitmap, *expanded);
    expanded->SetPixelFormat(pf24bit);
  }
  return expanded;
}

// The header after the file header; its image size is filled in once the rows are written.
struct InfoHeader {
  std::uint8_t bytes[64] = {};
  int size = 0;

  InfoHeader(int width, int height, int bits, bool runLength, const TVelmoraIOParams& Params)
      : size(Params.BmpHeaderKind == 2   ? 12
             : Params.BmpHeaderKind == 3 ? 64
                                         : 40) {
    WriteLE32(bytes, static_cast<std::uint32_t>(size));
    if (size == 12) {
      // The core layout holds width and height in 16 bits and has no compression, resolution or
      // colour-count fields.
      WriteLE16(bytes + 4, static_cast<std::uint32_t>(width));
      WriteLE16(bytes + 6, static_cast<std::uint32_t>(height));
      WriteLE16(bytes + 8, 1);
      WriteLE16(bytes + 10, static_cast<std::uint32_t>(bits));
      return;
    }
    WriteLE32(bytes + 4, static_cast<std::uint32_t>(width));
    WriteLE32(bytes + 8, static_cast<std::uint32_t>(height));
    WriteLE16(bytes + 12, 1);
    WriteLE16(bytes + 14, static_cast<std::uint32_t>(bits));
    // Compression 2 marks RLE4 and 1 marks RLE8. The image size at offset 20 stays zero until
    // BMPWriteStream patches it.
    WriteLE32(bytes + 16, runLength ? (bits == 4 ? 2 : 1) : 0);
    WriteLE32(bytes + 24, static_cast<std::uint32_t>(PixelsPerMetre(Params.DpiX)));
    WriteLE32(bytes + 28, static_cast<std::uint32_t>(PixelsPerMetre(Params.DpiY)));
    // Every palette entry matters: an entry count below the palette would claim animation colours.
    const std::uint32_t paletteSize = bits <= 8 ? 1u << bits : 0;
    WriteLE32(bytes + 32, paletteSize);
    WriteLE32(bytes + 36, paletteSize);
  }
};

// The rows bottom up as they lie in the bitmap, whose rows have the file's stride.
void WriteRows(TStream* Stream, TBitmap& bitmap, int height, std::int64_t stride, const TProgressRec& Progress) {
  for (int r = 0; r < height; ++r) {
    Report(Progress, r, height);
    // Each row is written straight from the bitmap's memory as stride bytes, padding included.
    Stream->WriteBuffer(RowOf(bitmap, height - 1 - r), stride);
  }
}

// 4 or 8 bits through a palette made for the picture, run-length compressed when asked. Rows are
// mapped in bands, on helper threads for larger pictures, and written in order.
class PaletteRows {
 public:
  // indexes_ holds one byte per pixel for the whole picture, where row r is file row r with the
  // bottom picture row first. out_ is scratch for one output row, sized to the larger of the
  // padded stride and two bytes per pixel plus four.
  PaletteRows(TStream* stream, TBitmap& source, int bits, bool runLength, const TProgressRec& progress)
      : stream_(stream),
        rows_(RowsOf(source)),
        width_(source.Width()),
        height_(source.Height()),
        bits_(bits),
        runLength_(runLength),
        stride_(RowStride(width_, bits)),
        progress_(progress),
        indexes_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)),
        out_(static_cast<std::size_t>(std::max<std::int64_t>(stride_, 2 * std::int64_t{width_} + 4)), 0) {}

  // Builds the palette into `map` (2^bits entries) and writes it; the pixel data's start.
  std::int64_t WritePaletteOf(std::vector<TColorTriple>& map, bool core) {
    map.assign(std::size_t{1} << bits_, {});
    // quant_ is set only here, so this must run before Write, whose mapping asks it for every
    // pixel's index.
    quant_ = NeuQuantBuild(rows_, &map[0].b, -1, 1 << bits_);
    WritePalette(stream_, map, core);
    return stream_->Position();
  }

  void Write() {
    // Bands hold 16 rows each and the last may be shorter, so 40 rows give 3 bands, the third
    // holding rows 32 to 39.
    const int bands = (height_ + kRowsPerBand - 1) / kRowsPerBand;
    ForEachBand(
        bands, ThreadsFor(std::int64_t{width_} * height_, kPixelsForHelpers, bands),
        [this](int band, unsigned) { MapBand(band); }, [this](int band) { WriteBand(band); });
    // After the last row's end-of-line pair, the zero-one escape ends the bitmap.
    if (runLength_) stream_->WriteBuffer("\0\1", 2);
  }

 private:
  std::uint8_t* Indexes(int r) { return indexes_.data() + static_cast<std::size_t>(width_) * r; }
  int BandEnd(int band) const { return std::min(height_, (band + 1) * kRowsPerBand); }

  void MapBand(int band) {
    // Each band fills only its own rows of indexes_, so bands mapped on different threads write to
    // separate memory.
    for (int r = band * kRowsPerBand; r < BandEnd(band); ++r) {
      const std::uint8_t* in = rows_.Row(height_ - 1 - r);
      std::uint8_t* to = Indexes(r);
      // A pixel's blue, green and red bytes are packed into one value, with blue lowest, for the
      // quantiser's lookup.
      for (int x = 0; x < width_; ++x)
        to[x] = static_cast<std::uint8_t>(quant_->Index(in[3 * x] | in[3 * x + 1] << 8 | in[3 * x + 2] << 16));
    }
  }

  void WriteBand(int band) {
    for (int r = band * kRowsPerBand; r < BandEnd(band); ++r) {
      Report(progress_, r, height_);
      const std::uint8_t* row = Indexes(r);
      if (runLength_) {
        std::size_t n = (bits_ == 8 ? BMPEncodeRLE8Row : BMPEncodeRLE4Row)(row, width_, out_.data());
        stream_->WriteBuffer(out_.data(), static_cast<std::int64_t>(n));
        continue;
      }
      // The row is cleared first because 4-bit packing ORs each index in, with even x going into
      // the high nibble, and the padding past the pixels must stay zero.
      std::fill(out_.begin(), out_.end(), 0);
      if (bits_ == 8) std::memcpy(out_.data(), row, static_cast<std::size_t>(width_));
      else
        for (int x = 0; x < width_; ++x) out_[x >> 1] |= static_cast<std::uint8_t>(x & 1 ? row[x] : row[x] << 4);
      stream_->WriteBuffer(out_.data(), stride_);
    }
  }

  TStream* stream_;
  const PixelRows rows_;
  const int width_, height_, bits_;
  const bool runLength_;
  const std::int64_t stride_;
  // Refers to the caller's progress record, which must outlive this object.
  const TProgressRec& progress_;
  // Null until WritePaletteOf builds it.
  std::unique_ptr<TNeuQuant> quant_;
  std::vector<std::uint8_t> indexes_, out_;
};

}  // namespace

void BMPWriteStream(TStream* Stream, TBitmap& Bitmap, TVelmoraIOParams& Params, const TProgressRec& Progress) {
  int bits = FileBits(Params);
  const int width = Bitmap.Width(), height = Bitmap.Height();
  const std::unique_ptr<TBitmap> expanded = Expanded(Bitmap, bits);
  TBitmap& source = expanded ? *expanded : Bitmap;
  std::unique_ptr<TBitmap> bilevel;
  // Black and white serve as the palette for a bitmap that is already 1-bit.
  std::vector<TColorTriple> twoColours{{0, 0, 0}, {255, 255, 255}};
  // Here source is 24-bit, as ConvertToBilevel requires. That call returns null for one colour or
  // more than two, which switches the file to 24 bits.
  if (bits == 1 && Bitmap.PixelFormat() != pf1bit) {
    COLORREF c0 = 0, c1 = 0;
    bilevel = ConvertToBilevel(source, c0, c1);
    if (bilevel)
      twoColours = {{GetBValue(c0), GetGValue(c0), GetRValue(c0)}, {GetBValue(c1), GetGValue(c1), GetRValue(c1)}};
    else
      bits = 24;  // more than two colours
  }
  const bool core = Params.BmpHeaderKind == 2;
  // Run-length data needs the compression field of the 40- or 64-byte header, and only 4 and 8
  // bits have a run-length form here.
  const bool runLength = !core && Params.BmpCompression == 1 && (bits == 4 || bits == 8);
  const std::int64_t stride = RowStride(width, bits);

  const std::int64_t start = Stream->Position();
  // The file size and pixel offset start as zero and are patched once the data is written, and
  // headerAt lets the info header be rewritten with its image size.
  std::uint8_t fileHeader[14] = {'B', 'M'};
  Stream->WriteBuffer(fileHeader, 14);
  InfoHeader header(width, height, bits, runLength, Params);
  const std::int64_t headerAt = Stream->Position();
  Stream->WriteBuffer(header.bytes, header.size);

  std::int64_t pixelStart = 0;
  if (bits == 4 || bits == 8) {
    PaletteRows rows(Stream, source, bits, runLength, Progress);
    // Params.ColorMap receives the built palette, so the caller gets the colours used.
    pixelStart = rows.WritePaletteOf(Params.ColorMap, core);
    rows.Write();
  } else if (bits == 1) {
    Params.ColorMap = twoColours;
    WritePalette(Stream, Params.ColorMap, core);
    pixelStart = Stream->Position();
    // An already 1-bit bitmap is written from its own rows.
    WriteRows(Stream, bilevel ? *bilevel : Bitmap, height, stride, Progress);
  } else {
    pixelStart = Stream->Position();
    WriteRows(Stream, source, height, stride, Progress);
  }

  const std::int64_t end = Stream->Position();
  // Sizes and offsets are measured from start, so a file written partway into a stream keeps
  // offsets relative to its own 'BM'.
  WriteLE32(fileHeader + 2, static_cast<std::uint32_t>(end - start));
  WriteLE32(fileHeader + 10, static_cast<std::uint32_t>(pixelStart - start));
  // The 12-byte core header has no image size field.
  if (!core) WriteLE32(header.bytes + 20, static_cast<std::uint32_t>(end - pixelStart));
  Stream->Seek(start, soFromBeginning);
  Stream->WriteBuffer(fileHeader, 14);
  Stream->Seek(headerAt, soFromBeginning);
  Stream->WriteBuffer(header.bytes, header.size);
  // The stream is left at the end of the written file.
  Stream->Seek(end, soFromBeginning);
}
