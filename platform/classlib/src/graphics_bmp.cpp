// The BMP file codec. Input is hostile: every size is checked against what the stream holds
// before anything is allocated, and every read is bounded.
#include <algorithm>
#include <cstring>

#include "graphics_dib.h"
#include "win32/little_endian.h"

namespace dib {

namespace {

// Decodes BMP files and packed DIBs into a TDibImage, and writes both forms back. Both readers run
// the same chain: ReadInfo parses and validates the header into a TInfo, ReadColors reads the
// palette, and Decode then copies rows, widens masked pixels to 32 bits, or hands RLE data to
// DecodeRle. Every read goes through TBytes, whose Take throws EInvalidGraphic through Invalid
// when fewer bytes remain than are asked for. The writers put out the header from MakeBitmapInfo
// followed by the caller's rows. kMaxPixels caps width times height at 2^26, so 8192 by 8192
// passes and 8193 by 8192 is refused.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

// Header fields as ReadInfo leaves them after validation: Width is positive and Height is nonzero
// and not INT32_MIN.
struct TInfo {
  std::int64_t Width = 0;
  std::int64_t Height = 0;  // negative: top-down
  int BitCount = 0;
  DWORD Compression = BI_RGB;
  DWORD SizeImage = 0;
  DWORD ClrUsed = 0;
  // Red, green and blue masks in that order, read only for BI_BITFIELDS.
  DWORD Masks[3] = {0, 0, 0};
  bool Core = false;  // 12-byte header, RGBTRIPLE colour table
};

// A bounded reader over the bytes of a packed DIB or of a stream's rest.
struct TBytes {
  const BYTE* Data;
  std::size_t Size;
  std::size_t Pos = 0;
  // Compares n with Size - Pos instead of adding n to Pos, so a huge n cannot wrap around. This
  // relies on Pos never exceeding Size. It returns a pointer into Data and advances Pos, or
  // throws.
  const BYTE* Take(std::size_t n) {
    if (n > Size - Pos) Invalid();
    const BYTE* p = Data + Pos;
    Pos += n;
    return p;
  }
};

// Reads the header size, then either the 12-byte core layout with 16-bit fields or an info header
// of 40 to 1024 bytes. The whole declared header is taken, so the reader ends past it. Offsets
// from h count from the end of the size field: width 0, height 4, planes 8, bit count 10,
// compression 12, image size 16, colours used 28.
TInfo ReadInfo(TBytes& in) {
  const DWORD size = ReadLE32(in.Take(4));
  TInfo info;
  if (size == 12) {
    const BYTE* h = in.Take(8);
    info.Width = ReadLE16(h);
    info.Height = ReadLE16(h + 2);
    if (ReadLE16(h + 4) != 1) Invalid();
    info.BitCount = ReadLE16(h + 6);
    info.Core = true;
  } else if (size >= 40 && size <= 1024) {
    const BYTE* h = in.Take(size - 4);
    info.Width = static_cast<LONG>(ReadLE32(h));
    info.Height = static_cast<LONG>(ReadLE32(h + 4));
    if (ReadLE16(h + 8) != 1) Invalid();
    info.BitCount = ReadLE16(h + 10);
    info.Compression = ReadLE32(h + 12);
    info.SizeImage = ReadLE32(h + 16);
    info.ClrUsed = ReadLE32(h + 28);
    if (info.Compression == BI_BITFIELDS) {
      // A 40-byte header is followed by the masks; the later headers carry them inside.
      const BYTE* m = size >= 52 ? h + 36 : in.Take(12);
      for (int i = 0; i < 3; ++i) info.Masks[i] = ReadLE32(m + 4 * i);
    }
  } else {
    Invalid();
  }
  // INT32_MIN is refused because its negation would not fit the int that Decode stores as the row
  // count.
  if (info.Width <= 0 || info.Height == 0 || info.Height == INT32_MIN) Invalid();
  const std::int64_t height = info.Height < 0 ? -info.Height : info.Height;
  // Both factors fit in 32 bits, so the product cannot overflow 64 bits.
  if (info.Width * height > kMaxPixels) Invalid();
  const int b = info.BitCount;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) Invalid();
  switch (info.Compression) {
    case BI_RGB: break;
    // RLE is accepted only for bottom-up images with the bit depth that matches the code.
    case BI_RLE8:
      if (b != 8 || info.Height < 0) Invalid();
      break;
    case BI_RLE4:
      if (b != 4 || info.Height < 0) Invalid();
      break;
    case BI_BITFIELDS:
      // Zero masks are refused, which gives MaskedChannel a set bit to find for every masked
      // input.
      if ((b != 16 && b != 32) || !info.Masks[0] || !info.Masks[1] || !info.Masks[2]) Invalid();
      break;
    default: Invalid();
  }
  return info;
}

// A 16-bit image with 5-6-5 masks keeps pf16bit. Plain BI_RGB or 5-5-5 masks give pf15bit. Any
// other 16-bit masks report pf32bit, and Decode widens those pixels. Every 32-bit input reports
// pf32bit.
TPixelFormat FormatOf(const TInfo& info) {
  switch (info.BitCount) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16:
      if (info.Compression == BI_BITFIELDS && info.Masks[0] == 0xF800 && info.Masks[1] == 0x07E0 &&
          info.Masks[2] == 0x001F)
        return pf16bit;
      if (info.Compression != BI_BITFIELDS ||
          (info.Masks[0] == 0x7C00 && info.Masks[1] == 0x03E0 && info.Masks[2] == 0x001F))
        return pf15bit;
      return pf32bit;  // other masks are widened
    case 24: return pf24bit;
    default: return pf32bit;
  }
}

// One channel of a masked pixel, scaled to 8 bits.
BYTE MaskedChannel(std::uint32_t v, DWORD mask) {
  // Finds the lowest set bit of the mask and the run of set bits above it, shifts the field down,
  // and rescales it from 0..max to 0..255 with rounding. For mask 0x7C00 the field is 5 bits at
  // shift 10, so a field value of 16 gives (16*255+15)/31 = 132.
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  int bits = 0;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
  const std::uint32_t value = (v & mask) >> shift;
  // A full 32-bit run cannot use the shift, because shifting a 32-bit value by 32 is undefined.
  const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << bits) - 1;
  // The product is taken in 64 bits because a 32-bit field times 255 does not fit in 32.
  return static_cast<BYTE>((static_cast<std::uint64_t>(value) * 255 + max / 2) / max);
}

// Runs of one index, literal runs, line ends and deltas into bottom-up rows; a run or delta that
// leaves the image is refused.
void DecodeRle(TBytes& in, std::size_t end, TDibImage& out, bool four) {
  // x and y give the next pixel, with y counting from the first stored row, which is the bottom
  // row. put writes one palette index and refuses any pixel outside the image. Line ends and
  // deltas only move the position, so their bounds are enforced by the next put.
  const auto stride = static_cast<std::size_t>(Stride(out.Width, out.Format));
  int x = 0, y = 0;
  auto put = [&](int index) {
    if (x >= out.Width || y >= out.Height) Invalid();
    SetPixelValue(out.Bits.data() + static_cast<std::size_t>(y) * stride, x++, out.Format,
                  static_cast<std::uint32_t>(index));
  };
  while (in.Pos + 2 <= end) {
    const BYTE* pair = in.Take(2);
    if (pair[0] > 0) {
      // In RLE4 the byte holds two indices used in turn, high nibble first: the pair 5, 0x12
      // paints 1, 2, 1, 2, 1.
      for (int i = 0; i < pair[0]; ++i) put(four ? (i % 2 ? pair[1] & 0xF : pair[1] >> 4) : pair[1]);
    } else if (pair[1] == 0) {
      x = 0, ++y;
    } else if (pair[1] == 1) {
      // End of bitmap: rows that were never reached keep index 0 from Decode's zero fill.
      return;
    } else if (pair[1] == 2) {
      if (in.Pos + 2 > end) Invalid();
      const BYTE* d = in.Take(2);
      x += d[0], y += d[1];
      // A delta may land exactly on the right or top edge; a pixel written there is still refused
      // by put.
      if (x > out.Width || y > out.Height) Invalid();
    } else {
      const int count = pair[1];
      // RLE4 literals pack two indices per byte, so 5 indices take 3 bytes.
      const std::size_t bytes = four ? (count + 1) / 2 : count;
      if (in.Pos + bytes > end) Invalid();
      const BYTE* literal = in.Take(bytes);
      for (int i = 0; i < count; ++i) put(four ? (i % 2 ? literal[i / 2] & 0xF : literal[i / 2] >> 4) : literal[i]);
      // Literal data is padded to a 16-bit boundary, so an odd byte count skips one pad byte.
      if (bytes % 2) in.Take(1);
    }
  }
  Invalid();  // no end of bitmap
}

// The image of a header, colour table and pixels starting at Pixels.
TDibImage Decode(const TInfo& info, const std::vector<RGBQUAD>& colors, TBytes& in, std::size_t pixels) {
  // pixels is the offset of the pixel data inside in. The output rows are always bottom-up:
  // bottom-up input is copied in order and top-down input is reversed. The buffer is zero-filled
  // first, so pixels that RLE leaves unpainted are index 0.
  if (pixels > in.Size) Invalid();
  in.Pos = pixels;
  TDibImage out;
  out.Width = static_cast<int>(info.Width);
  out.Height = static_cast<int>(info.Height < 0 ? -info.Height : info.Height);
  out.Format = FormatOf(info);
  out.Colors = colors;
  const std::size_t stride = static_cast<std::size_t>(Stride(out.Width, out.Format));
  if (info.Compression == BI_RLE8 || info.Compression == BI_RLE4) {
    // RLE data ends SizeImage bytes on when that is set and fits, and otherwise at the end of the
    // buffer. With 10 bytes of data, the check that follows allows at most (10+2)*2048 = 24576
    // pixels.
    const std::size_t end = info.SizeImage && info.SizeImage <= in.Size - in.Pos ? in.Pos + info.SizeImage : in.Size;
    // A run of two bytes paints at most 255 pixels: refuse images the data cannot fill.
    if (static_cast<std::int64_t>(out.Width) * out.Height > static_cast<std::int64_t>(end - in.Pos + 2) * 2048)
      Invalid();
    out.Bits.assign(stride * out.Height, 0);
    DecodeRle(in, end, out, info.Compression == BI_RLE4);
    return out;
  }
  // Source rows are DIB rows padded to a multiple of four bytes. Their total is checked against
  // what remains before the output is allocated.
  const auto srcStride = static_cast<std::size_t>(DibStride(info.Width, info.BitCount));
  if (srcStride * out.Height > in.Size - in.Pos) Invalid();
  const BYTE* src = in.Take(srcStride * out.Height);
  out.Bits.assign(stride * out.Height, 0);
  // Masked pixels are widened when a 16-bit image came out as pf32bit, or when a 32-bit image has
  // masks other than the plain 8-bit red, green and blue.
  const bool widen = info.BitCount == 16
                         ? out.Format == pf32bit
                         : info.BitCount == 32 && info.Compression == BI_BITFIELDS &&
                               !(info.Masks[0] == 0xFF0000 && info.Masks[1] == 0xFF00 && info.Masks[2] == 0xFF);
  for (int row = 0; row < out.Height; ++row) {
    const BYTE* s = src + srcStride * (info.Height < 0 ? out.Height - 1 - row : row);
    BYTE* d = out.Bits.data() + stride * row;
    if (!widen) {
      // The two strides can differ; copying the smaller one leaves the rest of the row zero.
      std::memcpy(d, s, std::min(stride, srcStride));
      continue;
    }
    for (int x = 0; x < out.Width; ++x) {
      const std::uint32_t v = info.BitCount == 16 ? ReadLE16(s + 2 * x) : ReadLE32(s + 4 * x);
      // RGBQUAD holds blue, green, red, so the blue mask's channel comes first.
      const RGBQUAD c{MaskedChannel(v, info.Masks[2]), MaskedChannel(v, info.Masks[1]), MaskedChannel(v, info.Masks[0]),
                      0};
      SetPixelColor(d, x, pf32bit, {}, c);
    }
  }
  return out;
}

// Only images of 1, 4 and 8 bits read a table. Its length is ClrUsed when that is set and below
// 2^BitCount, and otherwise the full 2^BitCount. An 8-bit image with ClrUsed 16 reads 16 entries,
// while ClrUsed 0 or 300 reads 256. Core headers store 3-byte entries and the others 4, and the
// reserved byte is always set to 0.
std::vector<RGBQUAD> ReadColors(const TInfo& info, TBytes& in) {
  if (info.BitCount > 8) return {};
  const std::size_t capacity = std::size_t{1} << info.BitCount;
  const std::size_t count = info.ClrUsed && info.ClrUsed < capacity ? info.ClrUsed : capacity;
  const std::size_t entry = info.Core ? 3 : 4;
  const BYTE* table = in.Take(count * entry);
  std::vector<RGBQUAD> colors(count);
  for (std::size_t i = 0; i < count; ++i) colors[i] = {table[i * entry], table[i * entry + 1], table[i * entry + 2], 0};
  return colors;
}

}  // namespace

// A packed DIB has no file header, and its pixels follow the colour table directly, so decoding
// starts where the reader stopped.
TDibImage ReadPackedDib(const BYTE* Data, std::size_t Size) {
  TBytes in{Data, Size};
  const TInfo info = ReadInfo(in);
  std::vector<RGBQUAD> colors = ReadColors(info, in);
  return Decode(info, colors, in, in.Pos);
}

// Reads from the stream's current position in three parts: the 14-byte file header, a head block
// for the header and palette, and the pixel bytes. Each part is sized from what the stream still
// holds.
TDibImage ReadBmp(TStream* Stream) {
  const std::int64_t start = Stream->Position();
  const std::int64_t available = Stream->Size() - start;
  BYTE fileHeader[14];
  if (available < 14 || Stream->Read(fileHeader, 14) != 14 || fileHeader[0] != 'B' || fileHeader[1] != 'M') Invalid();
  // offBits is the pixel offset from the start of the file header.
  const DWORD offBits = ReadLE32(fileHeader + 10);
  // The header's file size is often wrong; the pixels end where the image's own sizes say.
  BYTE sizeField[4];
  if (Stream->Read(sizeField, 4) != 4) Invalid();
  const DWORD headerSize = ReadLE32(sizeField);
  // Refusing a size that ReadInfo would refuse keeps the head block below bounded.
  if (headerSize != 12 && (headerSize < 40 || headerSize > 1024)) Invalid();
  // Read the headers and colour table first, then only as many pixel bytes as the image needs.
  const std::int64_t rest = available - 14;
  // Room for the header, 12 mask bytes and a 256-entry table of 4-byte entries, which is 1076
  // bytes for a 40-byte header. The block is smaller when the stream ends sooner, and then
  // ReadInfo or ReadColors throw on the short head.
  const std::size_t headBytes = static_cast<std::size_t>(std::min<std::int64_t>(rest, headerSize + 12 + 256 * 4));
  std::vector<BYTE> head(headBytes);
  std::memcpy(head.data(), sizeField, 4);
  const std::int64_t got = Stream->Read(head.data() + 4, static_cast<std::int64_t>(headBytes) - 4);
  if (got != static_cast<std::int64_t>(headBytes) - 4) Invalid();
  TBytes headIn{head.data(), head.size()};
  const TInfo info = ReadInfo(headIn);
  const std::vector<RGBQUAD> colors = ReadColors(info, headIn);
  // The pixel start counts from the end of the file header. An offBits that points inside the
  // header or palette is replaced by the end of the palette. With a 40-byte header and no palette,
  // offBits 54 gives 40, and offBits 20 also gives 40.
  const std::int64_t pixelStart = offBits >= 14 + headIn.Pos ? offBits - 14 : static_cast<std::int64_t>(headIn.Pos);
  if (pixelStart > rest) Invalid();
  const std::int64_t height = info.Height < 0 ? -info.Height : info.Height;
  // Uncompressed data is whole rows aligned to 32 bits: width 3 at 24 bits gives (72+31)/32*4 = 12
  // bytes per row.
  std::int64_t pixelBytes = ((info.Width * info.BitCount + 31) / 32) * 4 * height;
  if (info.Compression == BI_RLE8 || info.Compression == BI_RLE4)
    pixelBytes = info.SizeImage ? info.SizeImage : rest - pixelStart;
  // The read never goes past the stream; data that is too short is then refused by Decode's size
  // check.
  pixelBytes = std::min(pixelBytes, rest - pixelStart);
  std::vector<BYTE> pixels(static_cast<std::size_t>(pixelBytes));
  // The head block may have read past the pixel start, so the stream is positioned again.
  Stream->SetPosition(start + 14 + pixelStart);
  if (Stream->Read(pixels.data(), pixelBytes) != pixelBytes) Invalid();
  TBytes in{pixels.data(), pixels.size()};
  return Decode(info, colors, in, 0);
}

// Writes the header and colour table from MakeBitmapInfo, then Height rows of Stride bytes from
// Bits, which must hold that many bytes.
void WritePackedDib(TStream* Stream, int Width, int Height, TPixelFormat Format, const std::vector<RGBQUAD>& Colors,
                    const BYTE* Bits) {
  const std::vector<BYTE> info = MakeBitmapInfo(Width, Height, Format, Colors);
  Stream->WriteBuffer(info.data(), static_cast<std::int64_t>(info.size()));
  Stream->WriteBuffer(Bits, static_cast<std::int64_t>(Stride(Width, Format)) * Height);
}

// Writes the same data as WritePackedDib behind a 14-byte file header. 0x4D42 is stored
// little-endian as 'B','M', bfOffBits points just past the header and table, and bfSize adds the
// pixel bytes to that.
void WriteBmp(TStream* Stream, int Width, int Height, TPixelFormat Format, const std::vector<RGBQUAD>& Colors,
              const BYTE* Bits) {
  const std::vector<BYTE> info = MakeBitmapInfo(Width, Height, Format, Colors);
  const DWORD offBits = static_cast<DWORD>(14 + info.size());
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfSize = offBits + static_cast<DWORD>(Stride(Width, Format)) * static_cast<DWORD>(Height);
  fh.bfOffBits = offBits;
  Stream->WriteBuffer(&fh, sizeof fh);
  Stream->WriteBuffer(info.data(), static_cast<std::int64_t>(info.size()));
  Stream->WriteBuffer(Bits, static_cast<std::int64_t>(Stride(Width, Format)) * Height);
}

}  // namespace dib
