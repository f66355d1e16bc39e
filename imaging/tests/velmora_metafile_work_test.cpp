// Metafiles loaded as the slot manager loads them, for the work their drawing takes: an ordinary
// A0 drawing keeps the picture it always had, drawings of many full-page layers are drawn in full,
// and each file that costs much for what it shows is drawn, or refused with the format's own
// error, at a few times the processor time of a poster of a hundred full-page layers (or of the
// ordinary drawing, where that costs more) and in 256 MiB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "host/testing/resource_use.h"
#include "host/testing/time_limits.h"
#include "imaging/velmora_io.h"
#include "test_pictures.h"
#include "win32/testing/machine_root.h"
#include "win32/testing/metafile_workloads.h"

using namespace metafile_test;

namespace {

const char kRefused[] = "unrecognized WMF or EMF";

// FNV-1a of the picture's pixels as red, green and blue bytes, rows from the top.
std::uint64_t PixelHash(TBitmap& bitmap) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const std::uint8_t* p = RowOf(bitmap, y) + 3 * x;
      for (std::uint8_t byte : {p[2], p[1], p[0]}) hash = (hash ^ byte) * 0x100000001b3u;
    }
  return hash;
}

// Loads the file through the I/O component; the loaded size, or the error.
std::string Load(const std::string& name, const std::vector<BYTE>& bytes, TVelmoraTarget& image) {
  std::ofstream(machine::HostPath("c:\\" + name), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  TVelmoraIO io(nullptr);
  io.SetAttachedVelmora(&image);
  try {
    io.LoadFromFile("c:\\" + name);
  } catch (const Exception& e) {
    return e.Message;
  }
  return "drawn " + std::to_string(image.Bitmap().Width()) + "x" + std::to_string(image.Bitmap().Height());
}

ResourceUse Measure(const std::string& name, const std::vector<BYTE>& bytes) {
  return MeasureInChild([&]() -> std::string {
    ScopedMachineRoot root;
    TVelmoraTarget image(nullptr);
    return Load(name, bytes, image);
  });
}

TEST(MetafileWork, AnOrdinaryA0DrawingKeepsItsPicture) {
  // The picture this drawing gave before the player's work was bounded.
  constexpr std::uint64_t kDrawnBefore = 0x83d34f106bfcbbfbu;
  ScopedMachineRoot root;
  TVelmoraTarget image(nullptr);
  ASSERT_EQ(Load("page.emf", EmfOrdinaryA0Page(), image),
            "drawn " + std::to_string(kA0Width - 1) + "x" + std::to_string(kA0Height - 1));
  EXPECT_EQ(PixelHash(image.Bitmap()), kDrawnBefore);
}

struct CostlyCase {
  const char* name;
  std::vector<BYTE> bytes;
  bool drawn;  // false: refused once its work passes the budget
};

void PrintTo(const CostlyCase& c, std::ostream* os) { *os << c.name; }

std::vector<CostlyCase> CostlyCases() {
  return {{"WidePenPolylineEmf", EmfWidePenPolyline(400), true},
          {"WidePenPolylineWmf", WmfWidePenPolyline(400), true},
          {"TextMostlyOffThePage", EmfHugeText(10000), true},
          {"StackedTextEmf", EmfStackedText(60000), false},
          {"StackedTextWmf", WmfStackedText(30000), false},
          {"ClipOfManyRectangles", EmfClipOfManyRectangles(20000), true},
          {"ManyExcludedRectangles", EmfManyExcludedRectangles(30000), false},
          {"SawToothClipPath", EmfSawToothClipPath(900), true},
          {"PageFilledTwoHundredTimes", EmfPageFills(200), false},
          {"PageBitmapsTwoHundred", EmfPageBitmaps(200), false},
          {"XorEllipses", EmfXorEllipses(120), false},
          {"PolygonOfAMillionPoints", EmfPolygonOfManyPoints(1000000), true},
          {"AMillionSaveDCs", EmfDeepSaveDC(1000000), true},
          {"FullObjectTableWmf", WmfFullObjectTable(40000), true},
          {"BezierOfAMillionPoints", EmfPolyBezier(1000000), false},
          {"EightThousandFonts", EmfManyFonts(8000), false},
          {"FortyCombsOverThePage", EmfCombs(40, 900), false}};
}

class CostlyMetafiles : public testing::TestWithParam<CostlyCase> {};

// The budget lets a poster of a hundred full-page layers through, so a file that spends all of it
// costs about as much as that poster; generous beside that, for processor time on a busy machine.
// The poster's fills run in the C library, which the sanitizers hardly slow, so there the ordinary
// page, of many kinds of work, bounds the rest as it always did. Unbounded, these files cost ten to
// a hundred times the poster.
constexpr double kTimesThePoster = 2.5;
constexpr double kTimesTheOrdinaryPage = 10;

TEST_P(CostlyMetafiles, AreDrawnOrRefusedAtAFewTimesTheCostOfAPosterOrAnOrdinaryPage) {
  const CostlyCase& c = GetParam();
  const ResourceUse use = Measure(std::string(c.name) + ".emf", c.bytes);
  const ResourceUse poster = Measure("poster.emf", EmfPageFills(100));
  const ResourceUse page = Measure("page.emf", EmfOrdinaryA0Page());
  for (const ResourceUse& control : {poster, page})
    ASSERT_EQ(control.Outcome.rfind("drawn ", 0), 0u) << control.Outcome;
  if (c.drawn) EXPECT_EQ(use.Outcome.rfind("drawn ", 0), 0u) << use.Outcome;
  else
    EXPECT_EQ(use.Outcome, kRefused);
  EXPECT_LT(use.Seconds, kBuildSkew * std::max(kTimesThePoster * poster.Seconds, kTimesTheOrdinaryPage * page.Seconds));
  EXPECT_LT(use.PeakMiB, kBuildSkew * 256.0);
}

INSTANTIATE_TEST_SUITE_P(EveryWorkload, CostlyMetafiles, testing::ValuesIn(CostlyCases()),
                         [](const testing::TestParamInfo<CostlyCase>& test) { return test.param.name; });

}  // namespace

namespace {

struct LayeredCase {
  const char* name;
  std::vector<BYTE> bytes;
  POINT at;  // a pixel of the picture that only the last layer covers
  COLORREF last;  // that layer's colour there
};

void PrintTo(const LayeredCase& c, std::ostream* os) { *os << c.name; }

std::vector<LayeredCase> LayeredCases() {
  const POINT a0Centre{kA0Width / 2, kA0Height / 2}, a1Centre{kA1Page.width / 2, kA1Page.height / 2};
  const int lastPicture = 7;
  return {{"SixtyFourPageFills", EmfPageFills(64), a0Centre, RGB(63, 100, 200)},
          {"EightPagePictures",
           EmfPagePictures(lastPicture + 1),
           {5, 5},
           RGB(lastPicture * 70 & 0xFF, lastPicture * 20 & 0xFF, lastPicture * 90 & 0xFF)},
          {"GradientOf256CirclesA0", EmfRadialGradient(256), a0Centre, GradientColor(255)},
          {"GradientOf256CirclesA1", EmfRadialGradient(256, kA1Page), a1Centre, GradientColor(255)}};
}

class LayeredDrawings : public testing::TestWithParam<LayeredCase> {};

// Full-page layers are what posters, backgrounds and exported gradients are made of.
TEST_P(LayeredDrawings, AreDrawnInFullWithTheirLastLayerOnTop) {
  const LayeredCase& c = GetParam();
  const ResourceUse use = MeasureInChild([&]() -> std::string {
    ScopedMachineRoot root;
    TVelmoraTarget image(nullptr);
    const std::string outcome = Load(std::string(c.name) + ".emf", c.bytes, image);
    if (outcome.rfind("drawn ", 0) != 0) return outcome;
    const std::uint8_t* p = RowOf(image.Bitmap(), c.at.y) + 3 * c.at.x;
    return "drawn " + std::to_string(p[2]) + "," + std::to_string(p[1]) + "," + std::to_string(p[0]);
  });
  EXPECT_EQ(use.Outcome, "drawn " + std::to_string(GetRValue(c.last)) + "," + std::to_string(GetGValue(c.last)) + "," +
                             std::to_string(GetBValue(c.last)));
  EXPECT_LT(use.Seconds, BuildSeconds(2));
  EXPECT_LT(use.PeakMiB, kBuildSkew * 256.0);
}

INSTANTIATE_TEST_SUITE_P(PostersAndGradients, LayeredDrawings, testing::ValuesIn(LayeredCases()),
                         [](const testing::TestParamInfo<LayeredCase>& test) { return test.param.name; });

}  // namespace
