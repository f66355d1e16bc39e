// Pixel rows of the bitmap's formats.
#include <cstring>

#include "graphics_dib.h"

namespace dib {

// Each format's storage width. pf15bit shares pf16bit's 16 bits because it packs 5-5-5 into two
// bytes. Any other format resolves through DeviceFormat, which only returns formats listed here,
// so the recursion stops after one step.
int BitsPerPixel(TPixelFormat Format) {
  switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    case pf32bit: return 32;
    default: return BitsPerPixel(DeviceFormat());
  }
}

// The stride comes from DibStride given the bit count, so pf15bit rows are exactly as wide as
// pf16bit rows.
std::int64_t Stride(int Width, TPixelFormat Format) { return DibStride(Width, BitsPerPixel(Format)); }

// Only the 1, 4 and 8 bit formats store colour-table indices; every other format stores packed
// colours.
bool Paletted(TPixelFormat Format) { return Format == pf1bit || Format == pf4bit || Format == pf8bit; }

// The screen's depth is bits per plane times planes. A depth not in the list, 32 among them, maps
// to pf32bit. The DC is released before the switch, so no return path keeps it.
TPixelFormat DeviceFormat() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 15: return pf15bit;
    case 16: return pf16bit;
    case 24: return pf24bit;
    default: return pf32bit;
  }
}

// Only the three paletted formats get a table; every other format gets an empty vector, meaning no
// colour table.
std::vector<RGBQUAD> StandardColors(TPixelFormat Format) {
  switch (Format) {
    case pf1bit: return {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // Entries are in RGBQUAD order (blue, green, red, reserved), so {0, 0, 128, 0} at index 1 is
    // dark red, not dark blue.
    case pf4bit:
      // The 16 VGA colours in their usual order.
      return {{0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
              {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
              {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
              {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};
    case pf8bit: {
      // The 20 static colours of the system palette at both ends, a 6x6x6 colour cube and a
      // grey ramp between them.
      PALETTEENTRY statics[256] = {};
      HDC screen = GetDC(nullptr);
      // All 256 system entries are read and copied, then indices 10 through 245 are overwritten,
      // so only the first and last ten keep the system values.
      GetSystemPaletteEntries(screen, 0, 256, statics);
      ReleaseDC(nullptr, screen);
      std::vector<RGBQUAD> colors(256);
      // PALETTEENTRY is red-first while RGBQUAD is blue-first, hence the swapped field order.
      for (int i = 0; i < 256; ++i) colors[i] = {statics[i].peBlue, statics[i].peGreen, statics[i].peRed, 0};
      // The cube fills indices 10 to 225 (6*6*6 = 216 entries), blue varying fastest. Each step is
      // 51, so level 5 gives 255.
      int i = 10;
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b)
            colors[i++] = {static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(r * 51), 0};
      // The ramp takes the 20 remaining slots, 226 to 245, with k from 1 to 20. k*255/21 runs from
      // 12 to 242, leaving out pure black and white, which the cube already has.
      for (int k = 1; i < 246; ++i, ++k) {
        const BYTE v = static_cast<BYTE>(k * 255 / 21);
        colors[i] = {v, v, v, 0};
      }
      return colors;
    }
    default: return {};
  }
}

// Squared distance over red, green and blue, with reserved ignored. The largest possible,
// 3*255*255 = 195075, fits an int. An empty table gives index 0.
BYTE NearestIndex(const std::vector<RGBQUAD>& Colors, RGBQUAD Color) {
  int best = 0;
  // -1 marks that no entry has been seen yet, so the first entry always becomes the first
  // candidate.
  int bestDistance = -1;
  for (std::size_t i = 0; i < Colors.size(); ++i) {
    const int dr = Colors[i].rgbRed - Color.rgbRed, dg = Colors[i].rgbGreen - Color.rgbGreen,
              db = Colors[i].rgbBlue - Color.rgbBlue;
    const int distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) best = static_cast<int>(i), bestDistance = distance;
  }
  return static_cast<BYTE>(best);
}

// Sub-byte formats pack pixels most significant first. In pf1bit, pixel 10 is bit 5 of byte 1. In
// pf4bit, an even X is the high nibble, so X = 3 is the low nibble of byte 1. Wider formats read
// little-endian bytes, so a 24-bit pixel with bytes B, G, R comes back as 0x00RRGGBB.
std::uint32_t PixelValue(const BYTE* Row, int X, TPixelFormat Format) {
  switch (Format) {
    case pf1bit: return (Row[X / 8] >> (7 - X % 8)) & 1;
    case pf4bit: return (Row[X / 2] >> (X % 2 ? 0 : 4)) & 0xF;
    case pf8bit: return Row[X];
    case pf15bit:
    case pf16bit: return Row[2 * X] | (Row[2 * X + 1] << 8);
    case pf24bit: return Row[3 * X] | (Row[3 * X + 1] << 8) | (std::uint32_t{Row[3 * X + 2]} << 16);
    default: {
      std::uint32_t v;
      // memcpy reads the four bytes without needing Row + 4*X to be aligned for uint32_t. The
      // value is in machine byte order, the same order SetPixelValue writes.
      std::memcpy(&v, Row + 4 * X, 4);
      return v;
    }
  }
}

// The inverse of PixelValue. Sub-byte writes change only the pixel's own bits and keep its
// neighbours; wider values are cut to the format's byte count.
void SetPixelValue(BYTE* Row, int X, TPixelFormat Format, std::uint32_t Value) {
  switch (Format) {
    case pf1bit: {
      const BYTE bit = static_cast<BYTE>(0x80 >> (X % 8));
      // Only Value's lowest bit decides whether the bit is set or cleared.
      Row[X / 8] = static_cast<BYTE>(Value & 1 ? Row[X / 8] | bit : Row[X / 8] & ~bit);
      break;
    }
    case pf4bit: {
      const int shift = X % 2 ? 0 : 4;
      // The old nibble is cleared with the inverted mask before the new one is ORed in. A Value
      // above 15 is cut to its low four bits.
      Row[X / 2] = static_cast<BYTE>((Row[X / 2] & ~(0xF << shift)) | ((Value & 0xF) << shift));
      break;
    }
    case pf8bit: Row[X] = static_cast<BYTE>(Value); break;
    case pf15bit:
    case pf16bit:
      Row[2 * X] = static_cast<BYTE>(Value);
      Row[2 * X + 1] = static_cast<BYTE>(Value >> 8);
      break;
    case pf24bit:
      Row[3 * X] = static_cast<BYTE>(Value);
      Row[3 * X + 1] = static_cast<BYTE>(Value >> 8);
      Row[3 * X + 2] = static_cast<BYTE>(Value >> 16);
      break;
    default: std::memcpy(Row + 4 * X, &Value, 4); break;
  }
}

namespace {
// A 5- or 6-bit channel widened to 8 bits with its high bits repeated, so white stays white.
BYTE Widen(std::uint32_t v, int bits) { return static_cast<BYTE>((v << (8 - bits)) | (v >> (2 * bits - 8))); }
}  // namespace

// Indices at or beyond the table's size give black instead of reading past the table. For pf15bit,
// 31 in a channel widens to (31<<3)|(31>>2) = 255, and 16-bit green 63 widens to (63<<2)|(63>>4) =
// 255. The default covers 24 and 32 bits, whose low three bytes are blue, green and red.
RGBQUAD PixelColor(const BYTE* Row, int X, TPixelFormat Format, const std::vector<RGBQUAD>& Colors) {
  const std::uint32_t v = PixelValue(Row, X, Format);
  switch (Format) {
    case pf1bit:
    case pf4bit:
    case pf8bit: return v < Colors.size() ? Colors[v] : RGBQUAD{0, 0, 0, 0};
    case pf15bit: return {Widen(v & 0x1F, 5), Widen((v >> 5) & 0x1F, 5), Widen((v >> 10) & 0x1F, 5), 0};
    case pf16bit: return {Widen(v & 0x1F, 5), Widen((v >> 5) & 0x3F, 6), Widen((v >> 11) & 0x1F, 5), 0};
    default: return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), 0};
  }
}

// The reverse of PixelColor. Paletted formats store the nearest table index; the others keep each
// channel's top bits. For example, red 255 in pf15bit becomes 31 << 10 = 0x7C00, and widening it
// back gives 255. The default leaves the top byte zero, which for pf32bit clears the fourth byte.
void SetPixelColor(BYTE* Row, int X, TPixelFormat Format, const std::vector<RGBQUAD>& Colors, RGBQUAD Color) {
  std::uint32_t v;
  switch (Format) {
    case pf1bit:
    case pf4bit:
    case pf8bit: v = NearestIndex(Colors, Color); break;
    case pf15bit: v = (Color.rgbRed >> 3) << 10 | (Color.rgbGreen >> 3) << 5 | Color.rgbBlue >> 3; break;
    case pf16bit: v = (Color.rgbRed >> 3) << 11 | (Color.rgbGreen >> 2) << 5 | Color.rgbBlue >> 3; break;
    default: v = Color.rgbBlue | Color.rgbGreen << 8 | std::uint32_t{Color.rgbRed} << 16; break;
  }
  SetPixelValue(Row, X, Format, v);
}

// pf16bit gets BI_BITFIELDS with three 5-6-5 masks in place of a colour table. pf15bit stays
// BI_RGB, which Windows reads at 16 bits as 5-5-5. For the other formats the table is the given
// Colors, and an empty list writes no table.
std::vector<BYTE> MakeBitmapInfo(int Width, int Height, TPixelFormat Format, const std::vector<RGBQUAD>& Colors) {
  const bool masks = Format == pf16bit;
  // The buffer is sized for the header plus either the 12 mask bytes or the whole table, which is
  // exactly what the copies below write.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + (masks ? 12 : Colors.size() * sizeof(RGBQUAD)));
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = Width;
  h.biHeight = Height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(BitsPerPixel(Format));
  h.biCompression = masks ? BI_BITFIELDS : BI_RGB;
  // One stride per row, taken from Stride, so the size matches the rows the pixel functions
  // address.
  h.biSizeImage = static_cast<DWORD>(Stride(Width, Format)) * static_cast<DWORD>(Height);
  h.biXPelsPerMeter = h.biYPelsPerMeter = 3780;  // 96 dpi
  h.biClrUsed = static_cast<DWORD>(Colors.size());
  std::memcpy(info.data(), &h, sizeof h);
  if (masks) {
    // The masks are red, green, blue in that order, matching the 5-6-5 split PixelColor uses.
    const DWORD m[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.data() + sizeof h, m, sizeof m);
  } else if (!Colors.empty()) {
    std::memcpy(info.data() + sizeof h, Colors.data(), Colors.size() * sizeof(RGBQUAD));
  }
  return info;
}

}  // namespace dib
