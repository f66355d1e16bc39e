// TMetafile: sizes of the three file kinds at the screen's 96 dpi, drawing on a bitmap's canvas,
// refusal of broken files, and the picture registry.
#include <gtest/gtest.h>

#include "classlib/metafile.h"
#include "win32/testing/machine_root.h"
#include "win32/testing/metafile_writer.h"

using namespace metafile_test;

namespace {

// A red rectangle over the whole window of `ext` units.
WmfWriter RedWindow(int extX, int extY) {
  // The window extent record lists the height before the width, and the rectangle lists bottom and
  // right before top and left, following the WMF record's parameter order, so the swapped-looking
  // arguments are intended.
  WmfWriter w;
  w.Record(META_SETWINDOWORG, {0, 0});
  w.Record(META_SETWINDOWEXT, {extY, extX});
  // The brush's colour field takes up two of the record's 16-bit parameters, so the RGB value is
  // passed as the two words Dword returns.
  auto red = WmfWriter::Dword(RGB(255, 0, 0));
  w.Record(META_CREATEBRUSHINDIRECT, {BS_SOLID, red[0], red[1], 0});
  // Index 0 is the brush just created, the first entry in the metafile's object table, so the
  // rectangle is filled red.
  w.Record(META_SELECTOBJECT, {0});
  w.Record(META_RECTANGLE, {extY, extX, 0, 0});
  return w;
}

// Writing leaves the stream's position at the end, so it is rewound before LoadFromStream or the
// loader would find nothing to read.
void LoadBytes(TMetafile& mf, const std::vector<BYTE>& bytes) {
  TMemoryStream s;
  s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.SetPosition(0);
  mf.LoadFromStream(&s);
}

struct SizeCase {
  const char* name;
  std::vector<BYTE> bytes;
  int width, height;
  bool enhanced;
};

TEST(TMetafile, SizeFollowsTheFileAtScreenResolution) {
  EmfWriter emf;
  // Every case expects a picture one inch by half an inch, except the plain file. Twips: 1440
  // units at 1440 per inch give 96 pixels, and 720 give 48. The moved box is 110-10 by 70-20 at 96
  // per inch, so 100x50; its offset does not count. The plain file has no header, so its 120x60
  // window is taken as pixels. The enhanced frame of 2540 by 1270 hundredths of a millimetre is
  // 25.4 mm by 12.7 mm, which gives 96x48.
  const SizeCase cases[] = {
      {"placeable in twips", RedWindow(1440, 720).FinishPlaceable({0, 0, 1440, 720}, 1440), 96, 48, false},
      {"placeable in pixels, moved box", RedWindow(100, 50).FinishPlaceable({10, 20, 110, 70}, 96), 100, 50, false},
      {"placeable in thousandths", RedWindow(1000, 500).FinishPlaceable({0, 0, 1000, 500}, 1000), 96, 48, false},
      {"plain by its window", RedWindow(120, 60).Finish(), 120, 60, false},
      {"enhanced by its frame", emf.Finish({0, 0, 2540, 1270}), 96, 48, true},
  };
  for (const SizeCase& c : cases) {
    TMetafile mf;
    LoadBytes(mf, c.bytes);
    EXPECT_FALSE(mf.Empty()) << c.name;
    EXPECT_EQ(mf.Width(), c.width) << c.name;
    EXPECT_EQ(mf.Height(), c.height) << c.name;
    EXPECT_EQ(mf.Enhanced(), c.enhanced) << c.name;
  }
}

TEST(TMetafile, DrawsAtItsOwnSizeOrStretched) {
  TMetafile mf;
  // 1000x500 units at 1000 per inch load as 96x48 pixels on the 200x100 bitmap.
  LoadBytes(mf, RedWindow(1000, 500).FinishPlaceable({0, 0, 1000, 500}, 1000));
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetWidth(200);
  b.SetHeight(100);
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect({0, 0, 200, 100});
  b.Canvas()->Draw(0, 0, &mf);
  // Draw uses the picture's own 96x48 size. (50,24) lies inside it, while (100,24) is to its right
  // and (50,60) is below it.
  EXPECT_EQ(b.Canvas()->Pixels(50, 24), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(100, 24), clWhite);
  EXPECT_EQ(b.Canvas()->Pixels(50, 60), clWhite);
  // Stretched over the whole bitmap, the rectangle also covers the lower right area that stayed
  // white before.
  b.Canvas()->StretchDraw({0, 0, 200, 100}, &mf);
  EXPECT_EQ(b.Canvas()->Pixels(150, 80), clRed);
}

TEST(TMetafile, BrokenFilesAreRefused) {
  auto badChecksum = RedWindow(10, 10).FinishPlaceable({0, 0, 10, 10}, 96);
  // Byte 20 is the first byte of the placeable header's checksum word, so flipping one bit there
  // breaks only the checksum.
  badChecksum[20] ^= 1;
  WmfWriter badIndex = RedWindow(10, 10);
  // Only one object was created, so selecting index 200 refers to a slot outside the object table.
  badIndex.Record(META_SELECTOBJECT, {200});
  auto truncated = RedWindow(10, 10).FinishPlaceable({0, 0, 10, 10}, 96);
  // Dropping the last 10 bytes leaves the final record shorter than the size it declares.
  truncated.resize(truncated.size() - 10);
  EmfWriter emf;
  // The last field is the point count, 0x10000000, far more points than the record's bytes could
  // hold.
  emf.Record(EMR_POLYGON16, {0, 0, 0, 0, 0x10000000});
  const std::pair<const char*, std::vector<BYTE>> cases[] = {
      {"not a metafile", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
      {"placeable with a wrong checksum", badChecksum},
      {"placeable with an empty box", RedWindow(10, 10).FinishPlaceable({0, 0, 0, 10}, 96)},
      {"placeable with zero units per inch", RedWindow(10, 10).FinishPlaceable({0, 0, 10, 10}, 0)},
      {"object index out of range", badIndex.FinishPlaceable({0, 0, 10, 10}, 96)},
      {"last record cut short", truncated},
      {"enhanced with a huge count", emf.Finish({0, 0, 2540, 2540})},
  };
  for (const auto& [name, bytes] : cases) {
    TMetafile mf;
    try {
      LoadBytes(mf, bytes);
      ADD_FAILURE() << name << " loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message, "Metafile is not valid") << name;
    }
    // A refused load must also leave the object empty, not half filled from the bad bytes.
    EXPECT_TRUE(mf.Empty()) << name;
  }
}

TEST(TMetafile, AFrameSpanningMoreThanAnIntIsMeasuredWithoutOverflow) {
  TMetafile mf;
  // Right minus left is 2^31 + 2540, which is past INT32_MAX, so a 32-bit subtraction would wrap.
  // The height of 2540 hundredths is one inch, which gives 96.
  LoadBytes(mf, EmfWriter().Finish({INT32_MIN, 0, 2540, 2540}));
  EXPECT_EQ(mf.Width(), 81164832);  // (2540 + 2^31) hundredths of a millimetre at 96 dpi
  EXPECT_EQ(mf.Height(), 96);
}

TEST(TMetafile, SavesWhatItReadAndCopies) {
  auto bytes = RedWindow(1000, 500).FinishPlaceable({0, 0, 1000, 500}, 1000);
  TMetafile mf;
  LoadBytes(mf, bytes);
  TMemoryStream out;
  // The saved bytes must match the input exactly, placeable header included, not just describe the
  // same picture.
  mf.SaveToStream(&out);
  ASSERT_EQ(out.Size(), static_cast<std::int64_t>(bytes.size()));
  std::vector<BYTE> written(bytes.size());
  out.SetPosition(0);
  out.ReadBuffer(written.data(), out.Size());
  EXPECT_EQ(written, bytes);
  TMetafile copy;
  copy.Assign(&mf);
  EXPECT_EQ(copy.Width(), 96);
  // Assign gives the copy its own handle instead of sharing the source's.
  EXPECT_NE(copy.Handle(), mf.Handle());
}

TEST(TMetafile, PicturesLoadBothExtensions) {
  ScopedMachineRoot root;
  // The extension lookup ignores case, and both extensions map to the one metafile class.
  EXPECT_EQ(TPicture::FileFormatClass("wmf"), TGraphicClass::Of<TMetafile>());
  EXPECT_EQ(TPicture::FileFormatClass("EMF"), TGraphicClass::Of<TMetafile>());
  TMetafile mf;
  LoadBytes(mf, RedWindow(1000, 500).FinishPlaceable({0, 0, 1000, 500}, 1000));
  mf.SaveToFile("c:\\clip.wmf");
  TPicture picture;
  picture.LoadFromFile("c:\\clip.wmf");
  auto* loaded = dynamic_cast<TMetafile*>(picture.Graphic());
  ASSERT_NE(loaded, nullptr);
  // A width of 96 shows the placeable header's units per inch survived the trip through the file.
  EXPECT_EQ(loaded->Width(), 96);
}

}  // namespace
