/*
 * Tests of the bitmap class. Each test builds a small TBitmap in code or from hand-made BMP bytes,
 * then checks its pixels through the canvas or ScanLine. The helpers at the top share one path:
 * Paint fills a bitmap with a known pattern, Pixels reads it back row by row, and Header8 with
 * Load feeds raw file bytes to LoadFromStream. The tests cover round trips, format conversions,
 * resizing, drawing, copy modes, transparency, damaged input, RLE and top-down files, resources,
 * Assign and the clipboard.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "classlib/graphics_images.h"
#include "win32/clipboard.h"
#include "win32/globalmem.h"

namespace {

// The pixel formats the loops below try, from 1 to 32 bits per pixel.
const TPixelFormat kFormats[] = {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit};

// A 5x3 bitmap whose pixels show the colours each format can hold exactly.
void Paint(TBitmap& b) {
  const TColor colours[] = {clBlack, clWhite, clRed, clLime, clBlue, clYellow, clAqua};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      // In 1-bit the pattern is a checkerboard of black and white, since only those two colours
      // survive. Otherwise the colour index is (x + 2y) mod 7, so (3, 1) takes colours[5],
      // clYellow, and each row starts two colours further on than the row above.
      const TColor c = b.PixelFormat() == pf1bit ? ((x + y) % 2 ? clWhite : clBlack) : colours[(x + 2 * y) % 7];
      b.Canvas()->SetPixels(x, y, c);
    }
}

// Reads every pixel in row order, top row first, so pixel (x, y) lands at index y * Width + x, and
// comparing two of these vectors compares whole pictures.
std::vector<TColor> Pixels(TBitmap& b) {
  std::vector<TColor> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(b.Canvas()->Pixels(x, y));
  return out;
}

// Copies the whole content of the stream, from offset 0 to Size, whatever the current position is.
std::vector<BYTE> Bytes(TMemoryStream& s) {
  const auto* p = static_cast<const BYTE*>(s.Memory());
  return {p, p + s.Size()};
}

void Load(TBitmap& b, const std::vector<BYTE>& bytes) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // Rewinds so the reader starts at the file signature instead of at the end just written.
  s.SetPosition(0);
  b.LoadFromStream(&s);
}

// Writes x in host byte order at byte offset at, so v must already hold at + 4 bytes; the
// little-endian BMP fields rely on a little-endian host.
void Put32(std::vector<BYTE>& v, std::size_t at, std::uint32_t x) { std::memcpy(v.data() + at, &x, 4); }

// A file header and 40-byte info header for an 8-bit image with a 2-colour table.
std::vector<BYTE> Header8(int width, int height, DWORD compression, std::size_t imageBytes) {
  // The 14-byte file header, the 40-byte BITMAPINFOHEADER and two 4-byte colour entries make 62
  // bytes, which is also the pixel data offset written below. Entry 0 stays all zero, which is
  // black.
  std::vector<BYTE> v(14 + 40 + 8, 0);
  v[0] = 'B', v[1] = 'M';
  Put32(v, 10, 14 + 40 + 8);
  Put32(v, 14, 40);
  // Width and height are cast as they are, so negative values reach the file in two's complement;
  // the hostile and top-down cases rely on this.
  Put32(v, 18, static_cast<std::uint32_t>(width));
  Put32(v, 22, static_cast<std::uint32_t>(height));
  // One plane, 8 bits per pixel.
  v[26] = 1, v[28] = 8;
  Put32(v, 30, compression);
  Put32(v, 34, static_cast<std::uint32_t>(imageBytes));
  // A biClrUsed of 2 means only the two colour entries follow the header.
  Put32(v, 46, 2);
  v[54 + 4] = v[54 + 5] = v[54 + 6] = 255;  // entry 1 white
  return v;
}

}  // namespace

// For each format: paint, save, load back, and check the format, the pixels and the RGB parts of
// the colour table. Then save the loaded copy and compare its bytes with the first file.
TEST(GraphicsBitmap, RoundTripThroughBmpAtEachFormat) {
  for (TPixelFormat f : kFormats) {
    TBitmap b;
    b.SetPixelFormat(f);
    b.SetWidth(5);
    b.SetHeight(3);
    Paint(b);
    TMemoryStream s;
    b.SaveToStream(&s);
    s.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(&s);
    EXPECT_EQ(back.PixelFormat(), f) << f;
    EXPECT_EQ(Pixels(back), Pixels(b)) << f;
    EXPECT_EQ(back.Colors().size(), b.Colors().size()) << f;
    // Compares only red, green and blue of each entry, leaving the reserved byte out.
    EXPECT_TRUE(std::equal(b.Colors().begin(), b.Colors().end(), back.Colors().begin(), [](RGBQUAD a, RGBQUAD c) {
      return a.rgbRed == c.rgbRed && a.rgbGreen == c.rgbGreen && a.rgbBlue == c.rgbBlue;
    })) << f;
    // Written again, the file is the same byte for byte.
    TMemoryStream again;
    back.SaveToStream(&again);
    EXPECT_EQ(Bytes(again), Bytes(s)) << f;
  }
}

// Converting in place between every pair of formats must keep every pixel. Of the 49 pairs, the 6
// conversions into 1 bit from another format are skipped, leaving 43.
TEST(GraphicsBitmap, PixelFormatConversionsKeepPixels) {
  for (TPixelFormat from : kFormats)
    for (TPixelFormat to : kFormats) {
      if (to == pf1bit && from != pf1bit) continue;  // only black and white survive
      TBitmap b;
      b.SetPixelFormat(from);
      b.SetWidth(5);
      b.SetHeight(3);
      Paint(b);
      const std::vector<TColor> before = Pixels(b);
      b.SetPixelFormat(to);
      EXPECT_EQ(b.PixelFormat(), to);
      EXPECT_EQ(Pixels(b), before) << from << " -> " << to;
    }
}

// Growing 3x2 to 11x4, first in width and then in height, must keep each old pixel at its
// coordinates and fill the new area white in every format. (2, 1) checks a pixel away from the
// origin.
TEST(GraphicsBitmap, FreshlySizedAreaIsWhiteAndTopLeftStays) {
  for (TPixelFormat f : kFormats) {
    TBitmap b;
    b.SetPixelFormat(f);
    b.SetWidth(3);
    b.SetHeight(2);
    b.Canvas()->SetPixels(0, 0, clBlack);
    b.Canvas()->SetPixels(2, 1, clBlack);
    b.SetWidth(11);
    b.SetHeight(4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 11; ++x) {
        const bool black = (x == 0 && y == 0) || (x == 2 && y == 1);
        EXPECT_EQ(b.Canvas()->Pixels(x, y), black ? clBlack : clWhite) << f << " " << x << "," << y;
      }
  }
}

// Width 0 keeps the height but frees the pixels; growing again starts from a white picture.
TEST(GraphicsBitmap, NoColumnsAndBackAgainGivesAWhitePicture) {
  for (TPixelFormat f : kFormats) {
    TBitmap b;
    b.SetPixelFormat(f);
    b.SetWidth(4);
    b.SetHeight(3);
    b.Canvas()->SetPixels(1, 1, clBlack);
    b.SetWidth(0);
    EXPECT_TRUE(b.Empty()) << f;
    EXPECT_EQ(b.Height(), 3) << f;
    b.SetWidth(5);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Canvas()->Pixels(x, y), clWhite) << f << " " << x << "," << y;
  }
}

// 24-bit rows hold blue, green, red for each pixel, and ScanLine(0) is the top row even though BMP
// stores rows bottom-up. Writing through the pointer changes what the canvas reads.
TEST(GraphicsBitmap, ScanLineCountsRowsFromTheTop) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetWidth(2);
  b.SetHeight(3);
  b.Canvas()->SetPixels(0, 0, clRed);
  b.Canvas()->SetPixels(0, 2, clBlue);
  const auto* top = static_cast<const BYTE*>(b.ScanLine(0));
  const auto* bottom = static_cast<const BYTE*>(b.ScanLine(2));
  EXPECT_EQ(top[2], 255);  // blue, green, red
  EXPECT_EQ(top[0], 0);
  EXPECT_EQ(bottom[0], 255);
  EXPECT_EQ(bottom[2], 0);
  // (0, 1) was never painted, so it starts white (255, 255, 255); clearing its green byte leaves
  // magenta.
  static_cast<BYTE*>(b.ScanLine(1))[1] = 0;  // green off in (0, 1)
  EXPECT_EQ(b.Canvas()->Pixels(0, 1), static_cast<TColor>(RGB(255, 0, 255)));
  // Row 3 is one past the last row of a 3-row bitmap.
  EXPECT_THROW(b.ScanLine(3), EInvalidGraphicOperation);
}

TEST(GraphicsBitmap, CanvasDrawsThroughTheGdi) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetWidth(8);
  b.SetHeight(8);
  b.Canvas()->Brush()->SetColor(clNavy);
  // The rectangle excludes its right and bottom edges, so it fills x 2 to 4 and y 2 to 3.
  b.Canvas()->FillRect({2, 2, 5, 4});
  EXPECT_EQ(b.Canvas()->Pixels(2, 2), clNavy);
  EXPECT_EQ(b.Canvas()->Pixels(4, 3), clNavy);
  EXPECT_EQ(b.Canvas()->Pixels(5, 3), clWhite);  // right edge excluded
  b.Canvas()->Pen()->SetColor(clRed);
  b.Canvas()->MoveTo(0, 7);
  b.Canvas()->LineTo(4, 7);
  EXPECT_EQ(b.Canvas()->Pixels(3, 7), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(4, 7), clWhite);  // end point excluded
  EXPECT_EQ(b.Canvas()->PenPos().x, 4);
}

// Text drawn on an 8-bit bitmap must map its colour to a single palette index, with no smoothing
// between the text and the background.
TEST(GraphicsBitmap, TextInAColourOnAPalettedBitmapLandsOnAPaletteEntry) {
  TBitmap b;
  b.SetPixelFormat(pf8bit);
  b.SetWidth(40);
  b.SetHeight(20);
  b.Canvas()->Brush()->SetStyle(bsClear);
  b.Canvas()->Font()->SetColor(static_cast<TColor>(RGB(200, 10, 10)));
  b.Canvas()->TextOut(2, 2, "HW");
  // The nearest entry of the table to (200, 10, 10).
  RGBQUAD want{10, 10, 200, 0};
  // 1 << 30 is larger than any squared distance, which is at most 3 * 255^2 = 195075, so the first
  // entry always replaces it. The strict < keeps the lowest index on a tie.
  int best = 0, bestDistance = 1 << 30;
  for (std::size_t i = 0; i < b.Colors().size(); ++i) {
    const RGBQUAD& c = b.Colors()[i];
    // This is the squared RGB distance. RGBQUAD is ordered blue, green, red, so want is red 200,
    // green 10, blue 10.
    const int d = (c.rgbRed - want.rgbRed) * (c.rgbRed - want.rgbRed) +
                  (c.rgbGreen - want.rgbGreen) * (c.rgbGreen - want.rgbGreen) +
                  (c.rgbBlue - want.rgbBlue) * (c.rgbBlue - want.rgbBlue);
    if (d < bestDistance) best = static_cast<int>(i), bestDistance = d;
  }
  int text = 0, other = 0;
  for (int y = 0; y < 20; ++y) {
    // At 8 bits each byte of the row is an index into Colors.
    const auto* row = static_cast<const BYTE*>(b.ScanLine(y));
    for (int x = 0; x < 40; ++x) {
      const RGBQUAD& c = b.Colors()[row[x]];
      const bool white = c.rgbRed == 255 && c.rgbGreen == 255 && c.rgbBlue == 255;
      // Pixels with the nearest entry count as text, white ones as background, and anything else
      // as a stray shade.
      if (row[x] == best) ++text;
      else if (!white)
        ++other;
    }
  }
  EXPECT_GT(text, 10);
  EXPECT_EQ(other, 0);  // no blended shades: the background stayed, the text is one entry
}

// Source red 0xF0 and destination red 0x0F give a known value for each raster operation, counting
// only the low 24 bits of the colour. OR gives 0xFF, AND gives 0, XOR gives 0xFF, the inverted
// source gives 0xFFFF0F and the inverted destination gives 0xFFFFF0.
TEST(GraphicsBitmap, CopyRectHonoursCopyMode) {
  TBitmap source, dest;
  for (TBitmap* b : {&source, &dest}) {
    b->SetPixelFormat(pf24bit);
    b->SetWidth(4);
    b->SetHeight(1);
  }
  source.Canvas()->SetPixels(0, 0, 0x0000F0);
  dest.Canvas()->SetPixels(0, 0, 0x00000F);
  const struct {
    TCopyMode mode;
    TColor result;
  } cases[] = {{cmSrcCopy, 0x0000F0},    {cmSrcPaint, 0x0000FF},  {cmSrcAnd, 0x000000},   {cmSrcInvert, 0x0000FF},
               {cmNotSrcCopy, 0xFFFF0F}, {cmBlackness, 0x000000}, {cmDstInvert, 0xFFFFF0}};
  for (const auto& c : cases) {
    // Resets the pixel before each case, since the previous case wrote its result there; the copy
    // mode set next stays on the canvas.
    dest.Canvas()->SetPixels(0, 0, 0x00000F);
    dest.Canvas()->SetCopyMode(c.mode);
    dest.Canvas()->CopyRect({0, 0, 1, 1}, source.Canvas(), {0, 0, 1, 1});
    EXPECT_EQ(dest.Canvas()->Pixels(0, 0), c.result) << std::hex << c.mode;
  }
}

// With Transparent set, Draw skips the pixels of TransparentColor. BrushCopy instead paints the
// pixels of the named colour with the destination brush.
TEST(GraphicsBitmap, TransparentDrawLeavesTheTransparentColourUndrawn) {
  TBitmap sprite, back;
  for (TBitmap* b : {&sprite, &back}) {
    b->SetPixelFormat(pf24bit);
    b->SetWidth(3);
    b->SetHeight(1);
  }
  sprite.Canvas()->SetPixels(0, 0, clRed);
  sprite.Canvas()->SetPixels(1, 0, clLime);
  sprite.Canvas()->SetPixels(2, 0, clRed);
  EXPECT_EQ(sprite.TransparentColor(), clRed);  // the bottom-left pixel
  back.Canvas()->Brush()->SetColor(clBlue);
  back.Canvas()->FillRect({0, 0, 3, 1});
  sprite.SetTransparent(true);
  back.Canvas()->Draw(0, 0, &sprite);
  EXPECT_EQ(back.Canvas()->Pixels(0, 0), clBlue);
  EXPECT_EQ(back.Canvas()->Pixels(1, 0), clLime);
  EXPECT_EQ(back.Canvas()->Pixels(2, 0), clBlue);
  // BrushCopy: the colour's pixels take the brush.
  back.Canvas()->Brush()->SetColor(clYellow);
  back.Canvas()->BrushCopy({0, 0, 3, 1}, &sprite, {0, 0, 3, 1}, clRed);
  EXPECT_EQ(back.Canvas()->Pixels(0, 0), clYellow);
  EXPECT_EQ(back.Canvas()->Pixels(1, 0), clLime);
}

// One good 4x2 file must load. Each bad one must throw EInvalidGraphic with the same message,
// rather than load or fail in another way.
TEST(GraphicsBitmap, HostileBmpIsRefusedCleanly) {
  std::vector<BYTE> good = Header8(4, 2, BI_RGB, 8);
  // Eight pixel bytes, all index 1, make two rows of 4 that already end on a 4-byte boundary.
  good.resize(good.size() + 8, 1);
  TBitmap ok;
  Load(ok, good);
  EXPECT_EQ(ok.Width(), 4);

  std::vector<std::vector<BYTE>> bad;
  bad.push_back({'B', 'M', 0, 0});  // truncated file header
  bad.push_back(std::vector<BYTE>(good.begin(), good.begin() + 30));  // truncated info header
  bad.push_back(std::vector<BYTE>(good.begin(), good.end() - 3));  // pixels cut short
  bad.push_back(Header8(0x7FFFFFFF, 0x7FFFFFFF, BI_RGB, 0));  // huge size, no data
  bad.push_back(Header8(-4, 2, BI_RGB, 0));  // negative width
  std::vector<BYTE> notBmp = good;
  notBmp[0] = 'X';
  bad.push_back(notBmp);
  std::vector<BYTE> depth = good;
  // Byte 28 is biBitCount, and 7 bits per pixel is not a valid depth.
  depth[28] = 7;
  bad.push_back(depth);
  // RLE8: a run past the end of the row, a delta out of the image, a literal past the data,
  // no end marker.
  for (const std::vector<BYTE>& rle :
       std::vector<std::vector<BYTE>>{{5, 1, 0, 1}, {0, 2, 9, 9, 0, 1}, {0, 200, 1, 1}, {2, 1}}) {
    // Each RLE stream gets its own exact length in biSizeImage.
    std::vector<BYTE> v = Header8(4, 2, BI_RLE8, rle.size());
    v.insert(v.end(), rle.begin(), rle.end());
    bad.push_back(v);
  }
  for (std::size_t i = 0; i < bad.size(); ++i) {
    TBitmap b;
    try {
      Load(b, bad[i]);
      // Reaching this line means Load returned without throwing.
      ADD_FAILURE() << "case " << i << " accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid") << i;
    }
  }
}

// The RLE data decodes bottom row first, so Pixels, which reads from the top, sees the literal row
// first; index 1 is white and index 0 is black. The top-down file stores the top row first and
// must decode to the same picture.
TEST(GraphicsBitmap, ReadsRleAndTopDownBitmaps) {
  // RLE8 4x2: bottom row a run of 4 of index 1, top row a literal 1 0 1 0.
  const std::vector<BYTE> rle = {4, 1, 0, 0, 0, 4, 1, 0, 1, 0, 0, 1};
  std::vector<BYTE> v = Header8(4, 2, BI_RLE8, rle.size());
  v.insert(v.end(), rle.begin(), rle.end());
  TBitmap b;
  Load(b, v);
  EXPECT_EQ(Pixels(b), (std::vector<TColor>{clWhite, clBlack, clWhite, clBlack, clWhite, clWhite, clWhite, clWhite}));
  // The same picture top-down, uncompressed.
  std::vector<BYTE> t = Header8(4, -2, BI_RGB, 8);
  t.insert(t.end(), {1, 0, 1, 0, 1, 1, 1, 1});
  TBitmap top;
  Load(top, t);
  EXPECT_EQ(Pixels(top), Pixels(b));
}

// A run-length row as wide as the reader takes (2^26 pixels, from 32 KiB of data) made true
// colour: its stride, 2^31 bits, is formed in 64 bits, and its last pixel is where the row ends.
TEST(GraphicsBitmap, AWideRunLengthRowBecomesTrueColour) {
  // At 32 bits per pixel, 2^26 pixels take 4 * 2^26 = 2^28 bytes, which is 2^31 bits, one more
  // than a signed 32-bit int holds.
  constexpr int kWidth = 1 << 26;
  std::vector<BYTE> runs(32 * 1024, 0);
  runs[0] = 2, runs[1] = 1;  // two white pixels; the rest of the row is index 0
  runs[2] = 0, runs[3] = 1;  // the end of the bitmap
  std::vector<BYTE> v = Header8(kWidth, 1, BI_RLE8, runs.size());
  v.insert(v.end(), runs.begin(), runs.end());
  TBitmap b;
  Load(b, v);
  // ASSERT, so ScanLine is never called on a bitmap that did not load.
  ASSERT_EQ(b.Width(), kWidth);
  b.SetPixelFormat(pf32bit);
  const auto* row = static_cast<const BYTE*>(b.ScanLine(0));
  // Pixel 1 starts at byte 4 and is white. The last pixel starts at byte 4 * (kWidth - 1) and is
  // index 0, black.
  EXPECT_EQ(row[4], 255);
  EXPECT_EQ(row[4 * (kWidth - 1)], 0);
}

// A registered block of BMP bytes loads by name, and the name matches without regard to case. An
// unknown name throws EResNotFound.
TEST(GraphicsBitmap, ResourcesByNameAndTheMissingOne) {
  // Static, so the registered bytes live until the program ends.
  static std::vector<BYTE> bytes = [] {
    std::vector<BYTE> v = Header8(2, 1, BI_RGB, 4);
    // Two pixels, indices 1 and 0, padded to a 4-byte row.
    v.insert(v.end(), {1, 0, 0, 0});
    return v;
  }();
  RegisterBitmapResource("TESTGLYPH", bytes.data(), bytes.size());
  TBitmap b;
  b.LoadFromResourceName(nullptr, "TestGlyph");
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(b.Canvas()->Pixels(1, 0), clBlack);
  try {
    b.LoadFromResourceName(nullptr, "NOPE");
    ADD_FAILURE();
  } catch (const EResNotFound& e) {
    EXPECT_STREQ(e.what(), "Resource NOPE not found");
  }
}

// Assign must copy the pixels, so painting the source afterwards leaves the copy black at (0, 0).
// The clipboard round trip goes through a CF_DIB global block.
TEST(GraphicsBitmap, AssignCopiesDeeplyAndClipboardRoundTrips) {
  TBitmap a;
  a.SetPixelFormat(pf8bit);
  a.SetWidth(3);
  a.SetHeight(2);
  Paint(a);
  TBitmap b;
  b.Assign(&a);
  a.Canvas()->SetPixels(0, 0, clBlue);
  EXPECT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlack);
  WORD format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  a.SaveToClipboardFormat(format, data, palette);
  EXPECT_EQ(format, CF_DIB);
  TBitmap c;
  c.LoadFromClipboardFormat(format, data, palette);
  // The block is freed before c's pixels are read, so c must not depend on it afterwards.
  GlobalFree(data);
  EXPECT_EQ(Pixels(c), Pixels(a));
  EXPECT_THROW(c.LoadFromClipboardFormat(CF_TEXT, nullptr, nullptr), EInvalidGraphic);
}
