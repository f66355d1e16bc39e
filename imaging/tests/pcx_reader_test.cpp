/*
 * Checks PCXReadStream on files assembled with PcxFile. The cases here show its arguments as bits
 * per pixel, planes, width, height and bytes per line. The tests cover run-length decoding, with
 * runs carrying across planes and cut at each scan line's end; packed 1-, 2- and 4-bit pixels;
 * 8-bit pixels with one or three planes; end and header palettes; resolution; truncated data; and
 * headers refused with "unrecognized PCX". PcxLoad reads from a rewound memory stream and passes
 * the stream's whole size as the length.
 */
#include "imaging/pcx_reader.h"

#include <gtest/gtest.h>

#include "classlib/graphics_images.h"
#include "imaging/screen_dpi.h"
#include "pcx_file_builder.h"
#include "test_pictures.h"

namespace {

struct PcxLoad {
  TBitmap bitmap;
  TVelmoraIOParams params{nullptr};
  void Read(const PcxFile& file) {
    TMemoryStream stream;
    stream.Write(file.bytes.data(), static_cast<std::int64_t>(file.bytes.size()));
    stream.SetPosition(0);
    PCXReadStream(&stream, bitmap, params, {}, stream.Size());
  }
};

TEST(PcxReader, EightBitsThroughTheEndPaletteWithRunsCutAtTheLineEnd) {
  // Lines of 4 bytes: a run of 6 covers line 0 and is dropped beyond it; line 1 is literal.
  PcxLoad load;
  load.Read(PcxFile(8, 1, 3, 2, 4).Data({0xC6, 5, 1, 2, 3, 0}).EndPalette());
  ASSERT_EQ(load.bitmap.PixelFormat(), pf24bit);
  EXPECT_EQ(PixelAt(load.bitmap, 2, 0), RGB(5, 250, 7));
  EXPECT_EQ(PixelAt(load.bitmap, 0, 1), RGB(1, 254, 7));
  EXPECT_EQ(PixelAt(load.bitmap, 2, 1), RGB(3, 252, 7));
  EXPECT_EQ(load.params.ColorMapCount(), 256);
  // ColorMap stores entries blue first: entry 1, shown as RGB(1, 254, 7), is held as {7, 254, 1}.
  EXPECT_EQ(load.params.ColorMap[1], (TColorTriple{7, 254, 1}));
  EXPECT_EQ(load.params.DpiX, 300);
  EXPECT_EQ(load.params.DpiY, 150);
  EXPECT_EQ(load.params.BitsPerSample, 8);
  EXPECT_EQ(load.params.SamplesPerPixel, 1);
  EXPECT_EQ(load.params.PcxVersion, 5);
}

TEST(PcxReader, FourBitOddWidthOneBitAndThreePlanes) {
  PcxLoad four;
  // Nibbles are read high first. 0x1F gives indexes 1 and 15. The high nibble of 0x2A, index 2, is
  // the third pixel, and its low nibble lies past width 3.
  four.Read(PcxFile(4, 1, 3, 1, 2, 0).Data({0x1F, 0x2A}));
  EXPECT_EQ(PixelAt(four.bitmap, 0, 0), RGB(16, 0, 239));
  EXPECT_EQ(PixelAt(four.bitmap, 1, 0), RGB(240, 0, 15));
  EXPECT_EQ(PixelAt(four.bitmap, 2, 0), RGB(32, 0, 223));
  EXPECT_EQ(four.params.ColorMapCount(), 16);

  PcxLoad mono;
  // 0xC2 0x3C is a run of two that fills both bytes of row 1.
  mono.Read(PcxFile(1, 1, 10, 2, 2).Data({0xA5, 0xC1, 0xC0, 0xC2, 0x3C}));  // 0xC0 as a run of one
  ASSERT_EQ(mono.bitmap.PixelFormat(), pf1bit);
  // At one bit per pixel the rows keep the file's bytes as they are.
  EXPECT_EQ(RowOf(mono.bitmap, 0)[0], 0xA5);
  EXPECT_EQ(RowOf(mono.bitmap, 0)[1], 0xC0);
  EXPECT_EQ(RowOf(mono.bitmap, 1)[0], 0x3C);
  EXPECT_EQ(RowOf(mono.bitmap, 1)[1], 0x3C);

  PcxLoad rgb;
  // Each scan line holds the red line, then the green line, then the blue line, so pixel 0 is 10,
  // 20, 30.
  rgb.Read(PcxFile(8, 3, 2, 1, 2).Data({10, 11, 20, 21, 30, 31}));
  EXPECT_EQ(PixelAt(rgb.bitmap, 0, 0), RGB(10, 20, 30));
  EXPECT_EQ(PixelAt(rgb.bitmap, 1, 0), RGB(11, 21, 31));
  EXPECT_EQ(rgb.params.SamplesPerPixel, 3);
}

// A scan line is every plane's line: a run goes on from one plane into the next, and only the
// scan line's end cuts it.
TEST(PcxReader, RunsCarryOnAcrossPlanesAndBreakAtTheScanLinesEnd) {
  PcxLoad across;
  // Each plane line is 2 bytes, so the scan line is 6 bytes. A run of one 200 is red's pixel. A
  // run of two 30s fills red's padding and green's pixel. A run of three 90s fills green's padding
  // and both blue bytes.
  across.Read(PcxFile(8, 3, 1, 1, 2).Data({0xC1, 0xC8, 0xC2, 0x1E, 0xC3, 0x5A}));
  EXPECT_EQ(PixelAt(across.bitmap, 0, 0), RGB(200, 30, 90));

  // A run of 8 over a scan line of 6 is dropped beyond it; the next scan line is literal.
  PcxLoad cut;
  // Each scan line is three planes of 2 bytes, 6 bytes in all. Row 1 reads red 1 and 2, green 3
  // and 4, and blue 5 and 6.
  cut.Read(PcxFile(8, 3, 2, 2, 2).Data({0xC8, 7, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(PixelAt(cut.bitmap, 1, 0), RGB(7, 7, 7));
  EXPECT_EQ(PixelAt(cut.bitmap, 0, 1), RGB(1, 3, 5));
  EXPECT_EQ(PixelAt(cut.bitmap, 1, 1), RGB(2, 4, 6));
}

TEST(PcxReader, TwoBitPackedPixelsTakeTheHeaderPalette) {
  PcxLoad load;
  // 0x1B is 00 01 10 11, giving indexes 0, 1, 2 and 3. The top two bits of 0x80 give index 2 for
  // the fifth pixel.
  load.Read(PcxFile(2, 1, 5, 1, 2, 0).Data({0x1B, 0x80}));
  const COLORREF expected[] = {RGB(0, 0, 255), RGB(16, 0, 239), RGB(32, 0, 223), RGB(48, 0, 207), RGB(32, 0, 223)};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(load.bitmap, x, 0), expected[x]) << x;
  EXPECT_EQ(load.params.ColorMapCount(), 4);
}

TEST(PcxReader, ResolutionZeroInOneDirectionTakesTheScreensInBoth) {
  PcxFile file(8, 3, 1, 1, 1);
  // Offset 14 holds one of the header's two resolution words.
  file.Put16(14, 0);
  PcxLoad load;
  load.Read(file.Data({1, 2, 3}));
  EXPECT_EQ(load.params.DpiX, ScreenDpiX());
  EXPECT_EQ(load.params.DpiY, ScreenDpiY());
}

TEST(PcxReader, TruncatedDataLeavesTheRestBlack) {
  PcxLoad load;
  // Six literal bytes fill row 0. Then 0xFF is a run of 63 with no value byte after it, so rows 1
  // and 2 stay black.
  load.Read(PcxFile(8, 3, 2, 3, 2).Data({10, 11, 20, 21, 30, 31, 0xFF}));
  EXPECT_EQ(PixelAt(load.bitmap, 1, 0), RGB(11, 21, 31));
  EXPECT_EQ(PixelAt(load.bitmap, 0, 1), RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(load.bitmap, 1, 2), RGB(0, 0, 0));
}

TEST(PcxReader, RefusedHeaders) {
  struct Case {
    const char* name;
    PcxFile file;
  };
  // Takes the file by value, so each case changes its own copy of one header byte.
  auto with = [](PcxFile f, std::size_t at, int value) {
    f.bytes[at] = static_cast<std::uint8_t>(value);
    return f;
  };
  // 8 bits, three planes, 4 by 2, with 4 bytes per plane line.
  PcxFile good(8, 3, 4, 2, 4);
  good.Data({1, 2, 3, 4});
  PcxFile backwards = good;
  backwards.Put16(4, 9);  // xmin beyond xmax
  PcxFile upsideDown = good;
  // Setting ymin to 5 puts it below ymax, which is 1 for a height of 2.
  upsideDown.Put16(6, 5);
  PcxFile shortPalette(8, 1, 4, 1, 4);
  // A 128-byte header plus 768 bytes leaves no room for the 4 data bytes as well as a full
  // 768-byte end palette.
  shortPalette.Data({1, 2, 3, 4}).bytes.resize(128 + 768);
  PcxFile headerOnly = good;
  // One byte short of the 128-byte header.
  headerOnly.bytes.resize(127);
  // Header offsets 0, 2, 3 and 65 are the manufacturer, encoding, bits per pixel and plane count.
  const Case cases[] = {
      {"manufacturer", with(good, 0, 11)},
      {"encoding", with(good, 2, 2)},
      {"bits above 8", with(good, 3, 9)},
      {"two planes", with(good, 65, 2)},
      {"three planes below 8 bits", with(good, 3, 4)},
      {"one plane of 3 bits", PcxFile(3, 1, 4, 1, 2, 0).Data({1, 2})},
      {"one plane of 6 bits", PcxFile(6, 1, 4, 1, 3, 0).Data({1, 2, 3}).EndPalette()},
      {"xmax below xmin", backwards},
      {"ymax below ymin", upsideDown},
      {"bytes per line shorter than the width", PcxFile(8, 1, 9, 1, 8)},
      {"shorter than a header", headerOnly},
      {"too short for the end palette", shortPalette},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PcxLoad load;
    try {
      load.Read(c.file);
      ADD_FAILURE();
    } catch (const EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "unrecognized PCX");
    }
  }
}

}  // namespace
