/*
 * Tests the processing and I/O components against one shared image target. The fixture attaches
 * both components to a TVelmoraTarget and counts its change notifications, so each test can check
 * the pixels and how often the picture was reported changed. Resampling, clearing and undo go
 * through the processing component. BMP, icon and cursor files go through the I/O component and
 * its parameter record, which each load refills. Files live under a scoped machine root, and
 * Windows paths are mapped to host paths for checks made outside the components.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "bmp_file_builder.h"
#include "classlib/graphics_images.h"
#include "imaging/velmora_io.h"
#include "imaging/velmora_proc.h"
#include "win32/errors.h"
#include "win32/kernel.h"
#include "test_pictures.h"
#include "win32/machine.h"
#include "win32/testing/machine_root.h"

namespace {

class VelmoraComponentsTest : public ::testing::Test {
 protected:
  VelmoraComponentsTest() {
    proc.SetAttachedVelmora(&image);
    io.SetAttachedVelmora(&image);
    image.OnImageChange = [this](TObject*) { ++changes; };
  }
  TBitmap& Bitmap() { return image.Bitmap(); }
  // Maps a Windows path inside the scoped root to the host file system, for checks made with
  // std::filesystem and streams rather than through the components.
  std::filesystem::path Host(const std::string& windowsPath) { return machine::HostPath(windowsPath); }

  // Declared first so the root is destroyed last, after the components below it, since members are
  // destroyed in reverse order.
  ScopedMachineRoot root;
  TVelmoraTarget image{nullptr};
  TVelmoraProc proc{nullptr};
  TVelmoraIO io{nullptr};
  int changes = 0;
};

// A size of -1 is derived from the other side and the picture's aspect, truncated: 400 x 300 asked
// for height 200 gives 400 * 200 / 300 = 266.67, so 266, and width 100 gives 300 * 100 / 400 = 75.
// When both sides are given they are used as they are, without keeping the aspect.
TEST_F(VelmoraComponentsTest, ResampleSizesFollowTheAspectRule) {
  struct Case {
    int w, h, width, height, filter, wantW, wantH;
  };
  const Case cases[] = {{400, 300, -1, 200, 5, 266, 200},
                        {640, 480, 215, 269, 0, 215, 269},
                        {400, 300, 100, -1, 1, 100, 75},
                        {40, 30, 40, 30, 5, 40, 30}};
  for (const Case& c : cases) {
    Paint(Bitmap(), c.w, c.h, PhotoLike);
    proc.Resample(c.width, c.height, c.filter);
    EXPECT_EQ(Bitmap().Width(), c.wantW);
    EXPECT_EQ(Bitmap().Height(), c.wantH);
  }
}

// Any requested or derived side below one leaves the picture untouched, and none of these calls
// throws.
TEST_F(VelmoraComponentsTest, ResampleRefusesSizesBelowOneAndEmptyPictures) {
  Paint(Bitmap(), 40, 30, PhotoLike);
  for (auto [w, h] : {std::pair{-1, -1}, {0, 10}, {10, 0}, {-1, 0}, {1, -1}}) {
    proc.Resample(w, h, 5);  // 1 x 30 / 40 is 0 rows high
    EXPECT_EQ(Bitmap().Width(), 40);
    EXPECT_EQ(Bitmap().Height(), 30);
  }
  // With zero width there is no aspect to derive from, and neither the derived nor the explicit
  // request resizes the bitmap.
  Bitmap().SetWidth(0);
  proc.Resample(-1, 200, 5);
  proc.Resample(20, 20, 5);
  EXPECT_EQ(Bitmap().Width(), 0);
}

// A 16 x 8 one-bit row has two bytes of eight pixels each, so byte 0 set to 0xFF whitens columns 0
// to 7 and byte 1 blackens 8 to 15. After doubling to 32 wide, column 2 lies in the white half and
// column 29 in the black one.
TEST_F(VelmoraComponentsTest, OneBitPicturesAreResampledAsTwentyFourBits) {
  Reshape(Bitmap(), pf1bit, 16, 8);
  for (int y = 0; y < 8; ++y) {
    RowOf(Bitmap(), y)[0] = 0xFF;  // left half white
    RowOf(Bitmap(), y)[1] = 0;
  }
  proc.Resample(32, 16, 1);
  ASSERT_EQ(Bitmap().PixelFormat(), pf24bit);
  ASSERT_EQ(Bitmap().Width(), 32);
  EXPECT_EQ(PixelAt(Bitmap(), 2, 5), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(Bitmap(), 29, 5), RGB(0, 0, 0));
}

// Clear fills with the target's background colour. A second undo in a row still shows the
// pre-clear picture, so undo does not bring the cleared one back. A resample is undone the same
// way.
TEST_F(VelmoraComponentsTest, UndoRestoresClearAndResampleRepeatedly) {
  Paint(Bitmap(), 20, 10, PhotoLike);
  image.SetBackground(RGB(1, 2, 3));
  proc.Clear();
  EXPECT_EQ(PixelAt(Bitmap(), 5, 5), RGB(1, 2, 3));
  for (int i = 0; i < 2; ++i) {
    proc.Undo();
    EXPECT_EQ(PixelAt(Bitmap(), 5, 5), PhotoLike(5, 5));
  }
  proc.Resample(7, 7, 4);
  proc.Undo();
  EXPECT_EQ(Bitmap().Width(), 20);
  // Counts the clear, the undos, the resample and its undo; the test only needs four of these
  // notifications.
  EXPECT_GE(changes, 4);

  Paint(Bitmap(), 1, 10, PhotoLike);  // one pixel wide: no undo
  // The Undo below leaves the 3 x 3 picture painted after this call in place.
  proc.SaveUndo();
  Paint(Bitmap(), 3, 3, PhotoLike);
  proc.Undo();
  EXPECT_EQ(Bitmap().Width(), 3);
}

// Destroying the attached target clears the link in both components. Afterwards a resample, and a
// load of a missing file that would otherwise throw EInvalidGraphic, both return quietly.
TEST_F(VelmoraComponentsTest, FreedImageDetachesBothParts) {
  {
    TVelmoraTarget other(nullptr);
    proc.SetAttachedVelmora(&other);
    io.SetAttachedVelmora(&other);
  }
  EXPECT_EQ(proc.AttachedVelmora(), nullptr);
  EXPECT_EQ(io.AttachedVelmora(), nullptr);
  proc.Resample(10, 10, 5);
  io.LoadFromFile("c:\\nothing.bmp");
}

// With one sample per pixel, 320 x 400 is written as 8-bit: 54 header bytes, 1024 bytes of palette
// and 320 * 400 = 128000 pixel bytes give 129078. The rows need no padding because 320 is a
// multiple of four. Neither SaveBMPFile nor LoadBMPFile looks at the .sys extension.
TEST_F(VelmoraComponentsTest, SavedLogoLoadsBackWithItsRecord) {
  Paint(Bitmap(), 320, 400, PhotoLike);
  io.Params().SamplesPerPixel = 1;
  io.Params().DpiX = io.Params().DpiY = 96;
  io.SaveBMPFile("c:\\logo.sys");
  EXPECT_EQ(std::filesystem::file_size(Host("c:\\logo.sys")), 129078u);
  Paint(Bitmap(), 2, 2, PhotoLike);
  // A missing .bmp surfaces as EInvalidGraphic rather than as a file-open error.
  EXPECT_THROW(io.LoadFromFile("c:\\missing.bmp"), EInvalidGraphic);
  io.LoadBMPFile("c:\\logo.sys");
  EXPECT_EQ(Bitmap().Width(), 320);
  EXPECT_EQ(io.Params().FileName, "c:\\logo.sys");
  EXPECT_EQ(io.Params().BitsPerSample, 8);
  EXPECT_EQ(image.DpiX(), 96);
}

// The progress callback throws once the save reports 50 percent, and the exception reaches the
// caller. The old file keeps its content, and the directory keeps its entry count.
TEST_F(VelmoraComponentsTest, FailedSaveLeavesTheOldFile) {
  std::ofstream(Host("c:\\logo.sys")) << "old logo";
  auto entries = [&] { return std::distance(std::filesystem::directory_iterator(Host("c:\\")), {}); };
  const auto before = entries();
  Paint(Bitmap(), 4, 4, PhotoLike);
  TProgressEvent failing = [](TObject*, int per) {
    if (per >= 50) throw EWriteError("Stream write error");
  };
  io.OnProgress = failing;
  EXPECT_THROW(io.SaveBMPFile("c:\\logo.sys"), EWriteError);
  std::ifstream in(Host("c:\\logo.sys"));
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "old logo");
  EXPECT_EQ(entries(), before);  // no temporary file left behind
}

// A read-only, hidden file is not overwritten: the save fails with EFCreateError naming the path,
// and both the content and the attributes stay as they were.
TEST_F(VelmoraComponentsTest, AReadOnlyFileIsRefusedAsAFileCreateRefusesItAndKept) {
  std::ofstream(Host("c:\\logo.sys")) << "old logo";
  ASSERT_TRUE(SetFileAttributesA("c:\\logo.sys", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  Paint(Bitmap(), 4, 4, PhotoLike);
  try {
    io.SaveBMPFile("c:\\logo.sys");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message, "Cannot create file c:\\logo.sys");
  }
  std::ifstream in(Host("c:\\logo.sys"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "old logo");
  EXPECT_EQ(GetFileAttributesA("c:\\logo.sys"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
}

// The reader is chosen by extension without regard to case. A BMP stored as .jpe or .sys neither
// loads nor throws, and the counter stays at zero. The 24-bit pixel is stored blue, green, red, so
// bytes 9, 8, 7 read back as RGB(7, 8, 9), with one zero byte padding the row to four.
TEST_F(VelmoraComponentsTest, LoadFromFileChoosesByExtension) {
  BmpFileBuilder file = BmpFileBuilder::Info(1, 1, 24, 0, 0, 0);
  file.Bytes({9, 8, 7, 0});
  std::ofstream(Host("c:\\pic.BMP"), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
  std::filesystem::copy_file(Host("c:\\pic.BMP"), Host("c:\\pic.jpe"));
  std::filesystem::copy_file(Host("c:\\pic.BMP"), Host("c:\\pic.sys"));
  io.LoadFromFile("c:\\pic.jpe");
  io.LoadFromFile("c:\\pic.sys");
  EXPECT_EQ(changes, 0);
  io.LoadFromFile("c:\\pic.BMP");
  EXPECT_EQ(PixelAt(Bitmap(), 0, 0), RGB(7, 8, 9));
  EXPECT_EQ(changes, 1);

  // Content that is not a bitmap gives the BMP text. A missing .wmf gives the metafile text, and a
  // missing .ico throws the same exception type.
  std::ofstream(Host("c:\\bad.bmp")) << "BA not a bitmap";
  try {
    io.LoadFromFile("c:\\bad.bmp");
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message, "unrecognized BMP");
  }
  try {
    io.LoadFromFile("c:\\picture.wmf");
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message, "unrecognized WMF or EMF");
  }
  EXPECT_THROW(io.LoadFromFile("c:\\none.ico"), EInvalidGraphic);
}

// A one-entry icon (kind 1) or cursor (kind 2) file of a size x size 24-bit image of one colour
// whose left half is masked out (transparent).
std::vector<std::uint8_t> IconFileOf(int kind, int size, COLORREF colour) {
  BmpFileBuilder f;
  // Rows are padded to four bytes. For size 32 a colour row takes (96 + 3) / 4 * 4 = 96 bytes and
  // a mask row (32 + 31) / 32 * 4 = 4, so imageBytes is 40 + (96 + 4) * 32 = 3240.
  const int xorStride = (size * 3 + 3) / 4 * 4, andStride = (size + 31) / 32 * 4;
  const auto imageBytes = static_cast<std::uint32_t>(40 + (xorStride + andStride) * size);
  // A 6-byte header and one 16-byte entry put the image at offset 22. A cursor entry holds 3 and 4
  // where an icon entry holds 1 and 24.
  f.U16(0).U16(static_cast<std::uint32_t>(kind)).U16(1);
  f.U8(static_cast<std::uint32_t>(size)).U8(static_cast<std::uint32_t>(size)).U8(0).U8(0);
  f.U16(kind == 2 ? 3 : 1).U16(kind == 2 ? 4 : 24).U32(imageBytes).U32(22);
  // The height is doubled because the colour rows are followed by as many mask rows.
  f.U32(40).U32(static_cast<std::uint32_t>(size)).U32(static_cast<std::uint32_t>(2 * size)).U16(1).U16(24);
  f.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const COLORREF c = x < size / 2 ? 0 : colour;  // black under the mask, as icon files have it
      f.U8(GetBValue(c)).U8(GetGValue(c)).U8(GetRValue(c));
    }
    for (int pad = size * 3; pad < xorStride; ++pad) f.U8(0);
  }
  for (int y = 0; y < size; ++y)
    for (int i = 0; i < andStride; ++i) {
      int bits = 0;  // 1: transparent
      for (int b = 0; b < 8; ++b)
        if (i * 8 + b < size / 2) bits |= 0x80 >> b;
      f.U8(static_cast<std::uint32_t>(bits));
    }
  return f.bytes;
}

// The icon comes in at the record's default 16 x 16 and the cursor at the 32 x 32 set below, both
// as 24-bit. Each load resets bits and samples, empties the colour map, sets the target's DPI to
// the screen's and counts one change. Pixels under the mask read black.
TEST_F(VelmoraComponentsTest, IconsAndCursorsLoadAtTheirRecordSizeThroughTheMask) {
  auto save = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(Host(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  save("c:\\app.ico", IconFileOf(1, 32, RGB(200, 30, 60)));
  save("c:\\pointer.cur", IconFileOf(2, 32, RGB(10, 220, 40)));
  // These leftovers must be replaced by each load.
  io.Params().ColorMap = {{1, 2, 3}};
  io.Params().BitsPerSample = 4;
  struct Case {
    const char* file;
    int width, height;
    COLORREF colour;
  };
  io.Params().CurWidth = io.Params().CurHeight = 32;
  for (const Case& c :
       {Case{"c:\\app.ico", 16, 16, RGB(200, 30, 60)}, Case{"c:\\pointer.cur", 32, 32, RGB(10, 220, 40)}}) {
    SCOPED_TRACE(c.file);
    changes = 0;
    image.SetDpi(50, 60);
    io.LoadFromFile(c.file);
    ASSERT_EQ(Bitmap().Width(), c.width);
    ASSERT_EQ(Bitmap().Height(), c.height);
    EXPECT_EQ(Bitmap().PixelFormat(), pf24bit);
    EXPECT_EQ(PixelAt(Bitmap(), c.width - 1, c.height / 2), c.colour);
    EXPECT_EQ(PixelAt(Bitmap(), 0, c.height / 2), RGB(0, 0, 0)) << "under the mask";
    EXPECT_EQ(io.Params().FileName, c.file);
    EXPECT_EQ(io.Params().BitsPerSample, 8);
    EXPECT_EQ(io.Params().SamplesPerPixel, 3);
    EXPECT_EQ(io.Params().Width, c.width);
    EXPECT_EQ(io.Params().ColorMapCount(), 0);
    EXPECT_EQ(image.DpiX(), ScreenDpiX());
    EXPECT_EQ(changes, 1);
  }

  auto damaged = IconFileOf(1, 32, RGB(1, 1, 1));
  // Byte 2 is the low byte of the kind field. Each loader throws its own text, and the ICO failure
  // also sets the last error to ERROR_INVALID_DATA.
  damaged[2] = 3;  // neither icon nor cursor
  save("c:\\bad.ico", damaged);
  try {
    io.LoadICOFile("c:\\bad.ico");
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message, "unrecognized ICO");
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  try {
    io.LoadCURFile("c:\\bad.ico");
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message, "unrecognized CUR");
  }
}

// Only two colours go into a 1-bit file; a picture of more is written at 24 bits, and the record's
// palette is then the one it had.
TEST_F(VelmoraComponentsTest, OneBitSaveFallsBackToTwentyFourBitsKeepingTheColorMap) {
  io.Params().BitsPerSample = 1;
  io.Params().ColorMap = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  Paint(Bitmap(), 5, 3, [](int x, int) { return x == 0 ? RGB(255, 0, 0) : x == 1 ? RGB(0, 255, 0) : RGB(0, 0, 255); });
  io.SaveBMPFile("c:\\three.bmp");
  EXPECT_EQ(io.Params().ColorMap, (std::vector<TColorTriple>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
  Paint(Bitmap(), 5, 3, [](int x, int) { return x < 2 ? RGB(250, 250, 250) : RGB(0, 0, 90); });
  io.SaveBMPFile("c:\\two.bmp");
  // Triples hold blue, green, red, so RGB(0, 0, 90) is stored as {90, 0, 0}.
  EXPECT_EQ(io.Params().ColorMap, (std::vector<TColorTriple>{{90, 0, 0}, {250, 250, 250}})) << "darker first";
  // The three-colour file reads back as 24-bit: 8 bits per sample, 3 samples.
  io.LoadBMPFile("c:\\three.bmp");
  EXPECT_EQ(io.Params().BitsPerSample, 8);
  EXPECT_EQ(io.Params().SamplesPerPixel, 3);
  EXPECT_EQ(PixelAt(Bitmap(), 1, 2), RGB(0, 255, 0));
}

// Attaching a TImage replaces the image target, and attaching the target again drops the TImage.
// Work then goes to the TImage picture's bitmap and raises its OnChange. A destroyed TImage
// detaches itself.
TEST_F(VelmoraComponentsTest, ATImageIsTheAlternativeTarget) {
  TImage timage(nullptr);
  int changed = 0;
  timage.Picture()->OnChange = [&](TObject*) { ++changed; };
  proc.SetAttachedTImage(&timage);
  io.SetAttachedTImage(&timage);
  EXPECT_EQ(proc.AttachedVelmora(), nullptr) << "one target at a time";
  io.Params().SamplesPerPixel = 1;
  Paint(*timage.Picture()->Bitmap(), 40, 30, PhotoLike);
  changed = 0;
  proc.Resample(20, 15, 5);
  EXPECT_EQ(timage.Picture()->Bitmap()->Width(), 20);
  EXPECT_GE(changed, 1);
  io.SaveBMPFile("c:\\small.bmp");
  Paint(*timage.Picture()->Bitmap(), 2, 2, PhotoLike);
  io.LoadFromFile("c:\\small.bmp");
  EXPECT_EQ(timage.Picture()->Bitmap()->Height(), 15);
  EXPECT_EQ(changes, 0) << "the image component is no longer attached";

  proc.SetAttachedVelmora(&image);
  EXPECT_EQ(proc.AttachedTImage(), nullptr);
  {
    TImage gone(nullptr);
    io.SetAttachedTImage(&gone);
  }
  EXPECT_EQ(io.AttachedTImage(), nullptr);
  io.LoadFromFile("c:\\small.bmp");  // no working bitmap: nothing
}

// Each component keeps its own copy of the font it is given, so later changes to the caller's font
// don't reach it.
TEST_F(VelmoraComponentsTest, PreviewFontsAreCopies) {
  TFont font;
  font.SetName("Arial");
  font.SetSize(14);
  io.SetPreviewFont(&font);
  proc.SetPreviewFont(&font);
  font.SetName("Courier New");
  EXPECT_EQ(io.PreviewFont()->Name(), "Arial");
  EXPECT_EQ(proc.PreviewFont()->Size(), 14);
  EXPECT_NE(io.PreviewFont(), proc.PreviewFont());
}

// Checks the record's defaults, then that AssignParams copies its fields, colour map and GIF
// decoder into another component's record. TripleToColor reads blue, green, red, so {1, 2, 3}
// becomes RGB(3, 2, 1).
TEST_F(VelmoraComponentsTest, RecordKeepsBitmapFieldsAcrossLoadsAndCopiesOnAssign) {
  TVelmoraIOParams& p = io.Params();
  EXPECT_EQ(p.BmpHeaderKind, 1);
  EXPECT_EQ(p.IcoWidth, 16);
  EXPECT_EQ(p.GifVersion, "GIF89a");
  EXPECT_EQ(p.Width, 0);
  p.BmpCompression = 1;
  p.ColorMap = {{1, 2, 3}};
  p.GifLzwDecoder = [](TStream*, int, int, bool, std::uint8_t*) {};
  TVelmoraIO other(nullptr);
  other.AssignParams(&io);
  EXPECT_EQ(other.Params().BmpCompression, 1);
  EXPECT_EQ(other.Params().ColorMapCount(), 1);
  EXPECT_TRUE(static_cast<bool>(other.Params().GifLzwDecoder));
  EXPECT_EQ(TripleToColor({1, 2, 3}), RGB(3, 2, 1));
}

}  // namespace
