// Metafiles loaded as the slot manager loads them, for the work their drawing takes: an ordinary
// A0 drawing keeps the picture it always had, and each file that costs much for what it shows is
// drawn, or refused with the format's own error, at a few times the processor time of that
// ordinary drawing and in 256 MiB.
#include <gtest/gtest.h>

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
          {"AMillionSaveDCs", EmfDeepSaveDC(1000000), true}};
}

class CostlyMetafiles : public testing::TestWithParam<CostlyCase> {};

// Generous beside the aim of three, for processor time on a busy machine (a drawing that spends
// its whole budget costs six or so times the page there); the unbounded costs were forty times and more.
constexpr double kTimesTheControl = 10;

TEST_P(CostlyMetafiles, AreDrawnOrRefusedAtAFewTimesTheCostOfAnOrdinaryPage) {
  const CostlyCase& c = GetParam();
  const ResourceUse use = Measure(std::string(c.name) + ".emf", c.bytes);
  const ResourceUse control = Measure("control.emf", EmfOrdinaryA0Page());
  ASSERT_EQ(control.Outcome.rfind("drawn ", 0), 0u) << control.Outcome;
  if (c.drawn) EXPECT_EQ(use.Outcome.rfind("drawn ", 0), 0u) << use.Outcome;
  else
    EXPECT_EQ(use.Outcome, kRefused);
  EXPECT_LT(use.Seconds, kBuildSkew * kTimesTheControl * control.Seconds);
  EXPECT_LT(use.PeakMiB, kBuildSkew * 256.0);
}

INSTANTIATE_TEST_SUITE_P(EveryWorkload, CostlyMetafiles, testing::ValuesIn(CostlyCases()),
                         [](const testing::TestParamInfo<CostlyCase>& test) { return test.param.name; });

}  // namespace
