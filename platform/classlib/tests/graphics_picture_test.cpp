/*
 * Checks TPicture's class registry: files load into the graphic class registered for their
 * extension, filters list the extensions, and unregistering a class drops it. Assign and the Data
 * stream copy a bitmap's pixels and format.
 */
#include <gtest/gtest.h>

#include "classlib/graphics_images.h"
#include "win32/testing/machine_root.h"

namespace {

// A graphic class of its own, to see the registry pick classes by extension.
class TTestGraphic : public TBitmap {
 public:
  CLASSLIB_CLASS_INFO
};

// Its own class info, with TBitmap's as parent, makes it a class the registry can tell apart,
// while it still reads bitmap files.
const TClassInfo& TTestGraphic::StaticClassInfo() {
  static const TClassInfo info("TTestGraphic", &TBitmap::StaticClassInfo());
  return info;
}

}  // namespace

TEST(GraphicsPicture, LoadFromFileByExtension) {
  ScopedMachineRoot root;
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetWidth(2);
  b.SetHeight(2);
  b.Canvas()->SetPixels(1, 1, clRed);
  b.SaveToFile("c:\\pic.bmp");
  // The same bitmap bytes under a second extension, for the class registered below.
  b.SaveToFile("c:\\pic.tst");

  TPicture::RegisterFileFormat("TST", "Test pictures", TGraphicClass::Of<TTestGraphic>());
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  picture.LoadFromFile("C:\\PIC.BMP");
  EXPECT_EQ(picture.Graphic()->ClassName(), "TBitmap");
  EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(1, 1), clRed);
  picture.LoadFromFile("c:\\pic.tst");
  EXPECT_NE(dynamic_cast<TTestGraphic*>(picture.Graphic()), nullptr);
  // One change for each successful load.
  EXPECT_EQ(changes, 2);
  // The filter for TBitmap lists every extension whose class is TBitmap or derives from it, with
  // the combined entry first.
  EXPECT_EQ(TPicture::GraphicFilter(TGraphicClass::Of<TBitmap>()),
            "All (*.bmp;*.tst)|*.bmp;*.tst|Bitmaps (*.bmp)|*.bmp|Test pictures (*.tst)|*.tst");

  TPicture::UnregisterGraphicClass(TGraphicClass::Of<TTestGraphic>());
  try {
    picture.LoadFromFile("c:\\pic.tst");
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Unknown picture file extension (.tst)");
  }
  EXPECT_NE(dynamic_cast<TTestGraphic*>(picture.Graphic()), nullptr);  // the old graphic stays
}

TEST(GraphicsPicture, AssignCopiesTheGraphicAndDataRoundTrips) {
  TBitmap b;
  b.SetPixelFormat(pf4bit);
  b.SetWidth(3);
  b.SetHeight(1);
  b.Canvas()->SetPixels(2, 0, clRed);
  TPicture a;
  a.SetGraphic(&b);
  // SetGraphic stores a copy, not the bitmap passed in.
  ASSERT_NE(a.Graphic(), &b);
  TPicture c;
  c.Assign(&a);
  EXPECT_EQ(c.Bitmap()->PixelFormat(), pf4bit);
  EXPECT_EQ(c.Bitmap()->Canvas()->Pixels(2, 0), clRed);
  // The "Data" of a bitmap: length, then the file.
  struct TDataBitmap : TBitmap {
    using TBitmap::ReadData;
    using TBitmap::WriteData;
  };
  TDataBitmap written, read;
  written.Assign(c.Bitmap());
  TMemoryStream data;
  written.WriteData(&data);
  data.SetPosition(0);
  read.ReadData(&data);
  EXPECT_EQ(read.Canvas()->Pixels(2, 0), clRed);
  // ReadData consumed exactly what WriteData wrote.
  EXPECT_EQ(data.Position(), data.Size());
}
