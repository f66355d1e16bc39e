/*
 * Checks the JPEG stream reader. Each test writes a picture with WriteJpeg, loads it through
 * JpegLoad into a TBitmap and its parameter record, and checks pixels, the header values recorded
 * and the progress reports. The error tests expect every library failure to come out as
 * EInvalidGraphic with the "Unrecognized JPeg - JPEG error #" prefix. A cut in the data still
 * gives a bitmap, but a cut in the header does not, and pictures that are too large or have too
 * many scans are refused. The scan-limit test times each decode in a child through MeasureInChild
 * and compares two decodes from the same run.
 */
#include "imaging/jpeg_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/jpeg_scans.h"
#include "formats/testing/jpeg_scans_file.h"
#include "host/testing/resource_use.h"
#include "classlib/graphics_images.h"
#include "jpeg_file_writer.h"
#include "test_pictures.h"

#include <jpeglib.h>
#include <jerror.h>

namespace {

// Holds one load's bitmap and parameters, and every percentage the progress callback reported, in
// call order. Read copies the bytes into a memory stream and rewinds it to 0 so the reader starts
// at the file's first byte.
struct JpegLoad {
  TBitmap bitmap;
  TVelmoraIOParams params{nullptr};
  std::vector<int> progress;
  void Read(const std::vector<std::uint8_t>& bytes) {
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
    JPEGReadStream(&stream, bitmap, params, {[this](TObject*, int per) { progress.push_back(per); }, nullptr});
  }
};

// Allows lossy compression to move each channel by at most 11. RGB(250, 0, 0) against RGB(240, 5,
// 3) passes, but against RGB(238, 0, 0) it fails, because 250 - 238 is 12.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) < 12 && std::abs(GetGValue(a) - GetGValue(b)) < 12 &&
         std::abs(GetBValue(a) - GetBValue(b)) < 12;
}

TEST(JpegReader, ColourGreyAndProgressiveFilesLoadInBlueGreenRedRows) {
  struct Case {
    const char* name;
    JpegOptions options;
    COLORREF left, right;
    int colorSpace;
  };
  const Case cases[] = {
      {"baseline colour", {}, RGB(250, 0, 0), RGB(0, 0, 250), 0},
      {"progressive colour", {.progressive = true}, RGB(250, 0, 0), RGB(0, 0, 250), 0},
      {"greyscale", {.grey = true}, RGB(40, 40, 40), RGB(220, 220, 220), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JpegLoad load;
    // Set to 7 beforehand, a value no case expects, so the check below proves that the reader
    // overwrites it with 0 or 1.
    load.params.JpegColorSpace = 7;
    load.Read(WriteJpeg(c.options));
    // Default options give a 24 by 16 picture. The two sampled pixels lie near its left and right
    // ends.
    ASSERT_EQ(load.bitmap.Width(), 24);
    ASSERT_EQ(load.bitmap.Height(), 16);
    EXPECT_EQ(load.bitmap.PixelFormat(), pf24bit);
    EXPECT_TRUE(Near(PixelAt(load.bitmap, 2, 5), c.left)) << std::hex << PixelAt(load.bitmap, 2, 5);
    EXPECT_TRUE(Near(PixelAt(load.bitmap, 21, 15), c.right)) << std::hex << PixelAt(load.bitmap, 21, 15);
    EXPECT_EQ(load.params.JpegColorSpace, c.colorSpace);
    EXPECT_EQ(load.params.JpegProgressive, c.options.progressive);
    EXPECT_EQ(load.params.Width, 24);
    EXPECT_EQ(load.params.BitsPerSample, 8);
    // Three samples are expected even in the greyscale case, because every load comes out as
    // pf24bit.
    EXPECT_EQ(load.params.SamplesPerPixel, 3);
    // There are as many progress reports as the picture has rows, and the last one is 100.
    ASSERT_EQ(load.progress.size(), 16u);
    EXPECT_EQ(load.progress.back(), 100);
  }
}

TEST(JpegReader, DensityBecomesDotsPerInch) {
  struct Case {
    int unit, x, y, dpiX, dpiY;
  };
  // JFIF density unit 2 is dots per centimetre: 118 times 2.54 is 299.72, and the expected 299
  // shows the value is truncated. Unit 1 passes through as dots per inch. Unit 0 carries only an
  // aspect ratio, and 1:1 comes back as 1.
  for (const Case& c : {Case{2, 118, 118, 299, 299}, Case{1, 72, 96, 72, 96}, Case{0, 1, 1, 1, 1}}) {
    SCOPED_TRACE(c.unit);
    JpegLoad load;
    load.Read(WriteJpeg({.densityUnit = c.unit, .xDensity = c.x, .yDensity = c.y}));
    EXPECT_EQ(load.params.DpiX, c.dpiX);
    EXPECT_EQ(load.params.DpiY, c.dpiY);
  }
}

TEST(JpegReader, LibraryErrorsBecomeGraphicErrors) {
  JpegLoad notJpeg;
  try {
    // A header starting with "BM" has no JPEG start marker, so the library fails at once. The
    // check below accepts any error number after the prefix.
    notJpeg.Read({'B', 'M', 1, 2, 3, 4, 5, 6});
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Unrecognized JPeg - JPEG error #", 0), 0u) << e.what();
  }
  // A file cut in its data loads what it has; one cut in its header is an error.
  auto whole = WriteJpeg({.width = 400, .height = 300});
  JpegLoad cutData;
  cutData.Read(std::vector<std::uint8_t>(whole.begin(), whole.end() - 100));
  EXPECT_EQ(cutData.bitmap.Width(), 400);
  JpegLoad cutHeader;
  EXPECT_THROW(cutHeader.Read(std::vector<std::uint8_t>(whole.begin(), whole.begin() + 30)), EInvalidGraphic);
}

TEST(JpegReader, PicturesTooLargeForTheBitmapAreRefusedBeforeDecoding) {
  // 20000 x 20000 declared in the frame header of a small progressive file: refused before the
  // library would reserve room for every coefficient.
  auto bytes = WriteJpeg({.progressive = true});
  // Finds the 0xFF 0xC2 progressive frame marker. In the frame header, the height is at marker + 5
  // and the width at marker + 7, each two bytes big-endian, so the bytes up to marker + 8 must
  // exist.
  std::size_t frame = 0;
  while (frame + 9 < bytes.size() && !(bytes[frame] == 0xFF && bytes[frame + 1] == 0xC2)) ++frame;
  ASSERT_LT(frame + 9, bytes.size());
  for (std::size_t at : {frame + 5, frame + 7}) {
    // 20000 >> 8 is 78 and 20000 & 0xFF is 32, and 78 * 256 + 32 is 20000.
    bytes[at] = 20000 >> 8;
    bytes[at + 1] = 20000 & 0xFF;
  }
  JpegLoad load;
  try {
    load.Read(bytes);
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Unrecognized JPeg - JPEG error #", 0), 0u) << e.what();
  }
  // Width 0 shows the bitmap was never sized, so the refusal came before decoding.
  EXPECT_EQ(load.bitmap.Width(), 0);
}

// A file of far more scans than the limit is refused after the limit, at a cost close to that of a
// file whose scans the limit lets through, measured in the same run.
TEST(JpegReader, AFileOfTooManyScansIsRefusedAndCostsNoMoreThanTheScansAllowed) {
  // kSlack lets the refused file take up to ten times as long as the allowed one.
  constexpr int kHostileScans = 50000;
  constexpr double kSlack = 10;
  const auto picture = WriteJpeg({.width = 512, .height = 512, .progressive = true});
  const std::string bytes(picture.begin(), picture.end());
  const auto decode = [](const std::string& file) {
    return MeasureInChild([&]() -> std::string {
      JpegLoad load;
      try {
        load.Read({file.begin(), file.end()});
      } catch (const EInvalidGraphic& e) {
        return e.what();
      }
      return "read " + std::to_string(load.bitmap.Width());
    });
  };
  // Half of jpeg::kMaxScans empty scans stays under the limit, so this file must read fully. Its
  // time is the yardstick for the refused file.
  const ResourceUse allowed = decode(WithEmptyScans(bytes, jpeg::kMaxScans / 2));
  ASSERT_EQ(allowed.Outcome, "read 512");
  const ResourceUse hostile = decode(WithEmptyScans(bytes, kHostileScans));
  EXPECT_EQ(hostile.Outcome, "Unrecognized JPeg - JPEG error #" + std::to_string(JERR_BAD_PROGRESSION));
  EXPECT_LT(hostile.Seconds, kSlack * allowed.Seconds) << "against " << allowed.Seconds << " s";
}

TEST(JpegReader, AnExceptionOfTheProgressHandlerStillFreesTheDecompressor) {
  auto bytes = WriteJpeg({});
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
  TBitmap bitmap;
  TVelmoraIOParams params(nullptr);
  // The handler throws on its first report, after the decompressor was created, so the Exception
  // has to leave JPEGReadStream through its cleanup.
  TProgressRec progress{[](TObject*, int) { throw Exception("stop"); }, nullptr};
  EXPECT_THROW(JPEGReadStream(&stream, bitmap, params, progress), Exception);  // the leak check sees the rest
}

}  // namespace
