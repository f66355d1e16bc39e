// The open dialog with picture preview, scripted: filter, panels, centring, information lines,
// the settled preview and its worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/pg_open_dialog.h"
#include "graphics/tiff_format.h"
#include "classlib/streams.h"
#include "viewer_fixture.h"
#include "win32/controls.h"
#include "win32/testing/dialogs.h"
#include "win32/testing/driven_clock.h"
#include "win32/testing/machine_root.h"
#include "win32/testing/windows.h"

namespace {

constexpr unsigned kPastTheSettle = 250;  // the dialog lets a selection settle for less than this
constexpr int kInkBearing = 3;  // the blank a line's first and last letters may have beside their ink

// Strict comparisons mean rectangles that only touch, such as a.right == b.left, do not overlap.
// Only shared interior area counts.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Each test starts with four files on drive c: a 320 by 400 8-bit grey bitmap, a 640 by 400
// bitmap, a text file, and a TIFF of three 16 by 8 pages. The dialog opens in c:\.
class PreviewDialog : public ViewerTest {
 protected:
  PreviewDialog() {
    auto gray = std::make_unique<TPixelGraphic>();
    gray->SetSize(320, 400, pgbc8);
    gray->SetPaletteIdent(pGray256);
    gray->SaveToFile("c:\\gray.bmp");
    Quadrants(640, 400)->SaveToFile("c:\\wide.bmp");
    std::ofstream(root_.DriveC() / "notes.txt") << "not a picture";
    {
      // The scope ends the stream and the writer before any test reads the TIFF.
      TFileStream stream("c:\\three.tif", fmCreate);
      TTIFFFileFormatWriter writer;
      auto page = Picture(16, 8);
      writer.WriteHeader(&stream);
      // Three pages sit between one header and one trailer. The TIFF's information line is later
      // expected to end in ", 3".
      for (int i = 0; i < 3; ++i) writer.WriteImage(&stream, page.get());
      writer.WriteTrailer(&stream);
    }
    dialog_->SetInitialDir("c:\\");
    // Filter indexes count from 1. The default filter has 16 pairs, so 16 is the last one, "All
    // files".
    dialog_->SetFilterIndex(16);  // All files
    // Reset in the destructor so the setting does not carry into later tests.
    PGTIFFCountIFDs = true;
  }
  ~PreviewDialog() override {
    // The script's lambdas capture the test's locals by reference, so it is removed before they go
    // out of scope.
    SetCommonDialogScript(nullptr);
    PGTIFFCountIFDs = false;
  }

  // Runs a preview worker for a 150 by 130 area; the image it posted, or nil.
  static std::unique_ptr<TPixelGraphic> RunWorker(const std::string& FileName, int DisplayBits) {
    // A hidden popup serves only as the window the worker posts its result to. Its queue is read
    // after the worker ends.
    HWND sink = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    TCreateOpenSaveDialogPaintPGThread worker(true, false);
    worker.FileName = FileName;
    worker.PostWnd = sink;
    worker.PreviewWidth = 150;
    worker.PreviewHeight = 130;
    worker.DisplayBits = DisplayBits;
    worker.Resume();
    // WaitFor blocks until the thread ends, so anything the worker posted is already queued when
    // PeekMessageA looks.
    worker.WaitFor();
    MSG msg{};
    std::unique_ptr<TPixelGraphic> image;
    // A WM_USER message carries the image pointer in lParam, and wrapping it hands ownership to
    // the caller. With no message the result stays null, as for the missing file.
    if (PeekMessageA(&msg, sink, WM_USER, WM_USER, PM_REMOVE))
      image.reset(reinterpret_cast<TPixelGraphic*>(msg.lParam));
    DestroyWindow(sink);
    return image;
  }

  ScopedMachineRoot root_;
  TPGOpenDialog* dialog_ = new TPGOpenDialog(&form_);
};

}  // namespace

TEST_F(PreviewDialog, FilterListsTheReadersThatAskForItSortedByExtension) {
  // rle, tga, tif and tiff are there by their readers' filter flags.
  EXPECT_EQ(dialog_->BuildDefaultFilter(),
            "Image files|*.bmp; *.dib; *.jif; *.jpeg; *.jpg; *.pbm; *.pcx; *.pgm; *.png; *.ppm; *.rle; *.tga; *.tif; "
            "*.tiff|BMP - Bitmap|*.bmp|DIB - Bitmap|*.dib|JIF - JPEG (JFIF compliant)|*.jif|JPEG - JPEG (JFIF "
            "compliant)|*.jpeg|JPG - JPEG (JFIF compliant)|*.jpg|PBM - Portable Bitmap|*.pbm|PCX - "
            "Paintbrush|*.pcx|PGM - Portable Graymap|*.pgm|PNG - Portable Network Graphics|*.png|PPM - Portable "
            "Pixelmap|*.ppm|RLE - Bitmap|*.rle|TGA - Truevision Targa|*.tga|TIF - Tagged Image File "
            "Format|*.tif|TIFF - Tagged Image File Format|*.tiff|All files|*.*");
  // A reader left out of the filter is left out of the text.
  auto* pcx = static_cast<TFileFormatReader*>(FileFormatReaders->Items(0));
  // Starts from the first reader as a fallback, then picks the one whose extension is pcx. The
  // ASSERT below fails if none matched.
  for (int i = 0; i < FileFormatReaders->Count(); ++i)
    if (static_cast<TFileFormatReader*>(FileFormatReaders->Items(i))->Extension == "pcx")
      pcx = static_cast<TFileFormatReader*>(FileFormatReaders->Items(i));
  ASSERT_EQ(pcx->Extension, "pcx");
  // Put back straight away because the reader list is shared by later tests and by the filter
  // check that follows.
  pcx->InFilter = false;
  const std::string without = dialog_->BuildDefaultFilter();
  pcx->InFilter = true;
  EXPECT_EQ(without.find("pcx"), std::string::npos);
  EXPECT_EQ(dialog_->Filter(), dialog_->BuildDefaultFilter());
}

// A new dialog already has ofShareAware and shows nothing. Setting options without it shows
// exactly one message and adds it back. Setting them again with it shows no second message.
TEST_F(PreviewDialog, OptionsWithoutShareAwareAreToldOnceAndCompleted) {
  EXPECT_EQ(dialog_->Options(), (TOpenOptions{ofHideReadOnly, ofShareAware}));
  EXPECT_TRUE(dialogs_.Calls().empty());
  dialog_->SetOptions({ofHideReadOnly});
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].Text, "TPGOpenDialog.Options and TPGSaveDialog.Options must include ofShareAware!");
  EXPECT_EQ(dialog_->Options(), (TOpenOptions{ofHideReadOnly, ofShareAware}));
  dialog_->SetOptions(dialog_->Options());
  EXPECT_EQ(dialogs_.Calls().size(), 1u);
}

TEST_F(PreviewDialog, ASelectionShowsItsInformationAndAfterTheSettleItsPreview) {
  int selections = 0;
  dialog_->OnSelectionChange = [&](TObject*) { ++selections; };  // the class library's events still fire
  RECT fileDialog{}, preview{}, info{};
  std::vector<RECT> standard;
  std::vector<std::string> grayLines, tiffLines, notesLines;
  int previewW = 0, previewH = 0, areaW = 0, areaH = 0, workersAfterBurst = 0, workersBefore = 0;
  bool noteHasPreview = true, previewBeforeSettle = true;
  SetCommonDialogScript([&](HWND dialog) {
    GetWindowRect(dialog, &fileDialog);
    GetWindowRect(dialog_->PreviewWnd(), &preview);
    GetWindowRect(dialog_->InfoWnd(), &info);
    for (int id : {lst1, edt1, cmb1, cmb2, IDOK, IDCANCEL}) {
      RECT r{};
      GetWindowRect(GetDlgItem(dialog, id), &r);
      standard.push_back(r);
    }
    RECT area{};
    GetClientRect(dialog_->PreviewWnd(), &area);
    // The usable preview area is the client area less 4 in each direction. The scaled preview size
    // is checked against it below.
    areaW = area.right - 4;
    areaH = area.bottom - 4;

    ClickFileListItem(dialog, "gray.bmp");
    PumpMessages();
    // Read after a single pump, well before the settle time has passed: no preview may exist yet.
    previewBeforeSettle = dialog_->PreviewGraphic() != nullptr;
    PumpUntil([&] { return !dialog_->InfoLines().empty() && dialog_->PreviewGraphic(); });
    grayLines = dialog_->InfoLines();

    ClickFileListItem(dialog, "wide.bmp");
    PumpUntil([&] { return dialog_->PreviewGraphic() != nullptr; });
    if (dialog_->PreviewGraphic()) previewW = W(dialog_->PreviewGraphic()), previewH = H(dialog_->PreviewGraphic());

    ClickFileListItem(dialog, "three.tif");
    PumpUntil([&] { return dialog_->PreviewGraphic() != nullptr; });
    tiffLines = dialog_->InfoLines();

    // Scrolling through the list: one worker, for the last file.
    workersBefore = dialog_->WorkersStarted();
    // Four clicks in quick succession: only the last selection should survive the settle and start
    // a worker.
    ClickFileListItem(dialog, "gray.bmp");
    ClickFileListItem(dialog, "wide.bmp");
    ClickFileListItem(dialog, "three.tif");
    ClickFileListItem(dialog, "wide.bmp");
    PumpUntil([&] { return dialog_->PreviewGraphic() != nullptr; });
    workersAfterBurst = dialog_->WorkersStarted();

    ClickFileListItem(dialog, "notes.txt");
    // Waiting past the settle time lets its timer run. Two pumps then handle the timer and
    // whatever it queues, so a preview would exist by now if the file gave one.
    std::this_thread::sleep_for(std::chrono::milliseconds(kPastTheSettle));
    PumpMessages();
    PumpMessages();
    notesLines = dialog_->InfoLines();
    noteHasPreview = dialog_->PreviewGraphic() != nullptr;
    SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  });
  EXPECT_FALSE(dialog_->Execute());
  // Centred across, a third down.
  EXPECT_EQ(fileDialog.left, (GetSystemMetrics(SM_CXSCREEN) - (fileDialog.right - fileDialog.left)) / 2);
  EXPECT_EQ(fileDialog.top, (GetSystemMetrics(SM_CYSCREEN) - (fileDialog.bottom - fileDialog.top)) / 3);
  for (const RECT& r : standard) {
    EXPECT_FALSE(Overlap(r, preview));
    EXPECT_FALSE(Overlap(r, info));
  }
  EXPECT_FALSE(previewBeforeSettle);
  ASSERT_FALSE(grayLines.empty());
  EXPECT_EQ(grayLines.back(), "320x400x256 8 bit");
  ASSERT_FALSE(tiffLines.empty());
  // The TIFF written in the fixture has three pages, so its last information line ends in ", 3".
  EXPECT_EQ(tiffLines.back().substr(tiffLines.back().size() - 3), ", 3");
  // 640 by 400 shrunk into the area, keeping its shape.
  EXPECT_EQ(previewW, std::min(areaW, areaH * 640 / 400));
  EXPECT_EQ(previewH, std::min(areaH, areaW * 400 / 640));
  EXPECT_EQ(workersAfterBurst - workersBefore, 1);
  EXPECT_TRUE(notesLines.empty());
  EXPECT_FALSE(noteHasPreview);
  // Every ClickFileListItem fires one selection change: 3 single clicks, 4 in the burst and 1 for
  // notes.txt make 8.
  EXPECT_EQ(selections, 8);
  EXPECT_EQ(dialog_->PreviewWnd(), nullptr);  // cleared with the showing
}

// Each line is a label on the dialog's face in the dialog's font, its text whole: its ink spans
// the line's width in that font.
TEST_F(PreviewDialog, TheInformationLinesAreLabelsOnTheFaceInTheDialogsFont) {
  std::vector<std::string> lines;
  std::vector<SIZE> extents;
  host::Image panel;
  SetCommonDialogScript([&](HWND dialog) {
    ClickFileListItem(dialog, "gray.bmp");
    PumpUntil([&] { return !dialog_->InfoLines().empty() && dialog_->PreviewGraphic(); });
    PumpMessages();
    lines = dialog_->InfoLines();
    panel = CaptureClient(dialog_->InfoWnd());
    HDC dc = GetDC(dialog);
    // Each line is measured in the font the dialog reports through WM_GETFONT. The previous font
    // is selected back before the DC is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    for (const std::string& line : lines) {
      SIZE size{};
      GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size);
      extents.push_back(size);
    }
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  });
  EXPECT_FALSE(dialog_->Execute());
  ASSERT_FALSE(lines.empty());
  ASSERT_GT(panel.height, 0);
  const std::uint32_t face = static_cast<std::uint32_t>(ColorToRGB(clBtnFace));
  // ColorToRGB keeps red in the low byte, while the captured pixels are compared with red in bits
  // 16 to 23. Red and blue are swapped, so 0x00D8E9EC becomes 0x00ECE9D8.
  const std::uint32_t faceShown = (face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF);
  const int n = static_cast<int>(lines.size());
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(lines[static_cast<std::size_t>(k)]);
    int left = panel.width, right = -1;
    // The panel height is split into n equal bands, one per line: 60 rows and 3 lines give rows
    // 20k to 20k+19 for line k. Any pixel not of face colour counts as ink.
    for (int y = k * panel.height / n; y < (k + 1) * panel.height / n; ++y)
      for (int x = 0; x < panel.width; ++x)
        if (panel.At(x, y) != faceShown) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    const LONG width = extents[static_cast<std::size_t>(k)].cx;
    EXPECT_LT(width, panel.width) << "the line does not fit";
    // The ink may fall short of the measured width by up to kInkBearing for side bearings. It must
    // not extend past that width from x = 0, which means the whole text is drawn from the left
    // edge.
    EXPECT_GE(right - left + 1, width - kInkBearing);
    EXPECT_LE(right + 1, width);
  }
}

// A file it cannot read takes the lines of the one before with the preview: the panel is bare.
TEST_F(PreviewDialog, AnUnreadableFileLeavesTheInformationPanelBare) {
  // Ink is any pixel differing from the face colour. The capture before gives the positive check,
  // so a bare capture after is not just an empty capture.
  host::Image before, after;
  SetCommonDialogScript([&](HWND dialog) {
    ClickFileListItem(dialog, "gray.bmp");
    PumpUntil([&] { return !dialog_->InfoLines().empty() && dialog_->PreviewGraphic(); });
    PumpMessages();
    before = CaptureClient(dialog_->InfoWnd());
    ClickFileListItem(dialog, "notes.txt");
    PumpMessages();
    after = CaptureClient(dialog_->InfoWnd());
    SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  });
  EXPECT_FALSE(dialog_->Execute());
  ASSERT_GT(after.width * after.height, 0);
  const std::uint32_t face = static_cast<std::uint32_t>(ColorToRGB(clBtnFace));
  const std::uint32_t faceShown = (face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF);
  auto inked = [&](const host::Image& panel) {
    return std::count_if(panel.pixels.begin(), panel.pixels.end(), [&](std::uint32_t p) { return p != faceShown; });
  };
  EXPECT_GT(inked(before), 0) << "the readable file's lines did not show";
  EXPECT_EQ(inked(after), 0);
}

// The driven clock lets the settle timer fire without real waiting. Only WM_TIMER is dispatched,
// so the start it queues for gray.bmp stays unhandled. A click on wide.bmp then comes before that
// start, and when the start is pumped it must launch no worker, because the new selection has to
// settle on its own.
TEST_F(PreviewDialog, ASelectionChangedWhileTheSettledStartWaitsSettlesAgain) {
  int startedAtOnce = -1;
  DrivenClock clock;
  SetCommonDialogScript([&](HWND dialog) {
    ClickFileListItem(dialog, "gray.bmp");
    clock.Advance(kPastTheSettle);
    // Only the settle timer runs: its start for gray.bmp is queued, not yet handled.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageA(&msg);
    const int before = dialog_->WorkersStarted();
    ClickFileListItem(dialog, "wide.bmp");
    PumpMessages();
    startedAtOnce = dialog_->WorkersStarted() - before;
    SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  });
  EXPECT_FALSE(dialog_->Execute());
  EXPECT_EQ(startedAtOnce, 0);
}

TEST_F(PreviewDialog, TheWorkerShrinksA640By400PictureTo150By93) {
  const std::unique_ptr<TPixelGraphic> image = RunWorker("c:\\wide.bmp", 32);
  ASSERT_NE(image, nullptr);
  // 640 by 400 into 150 by 130 keeps its shape: width 150 gives 150*400/640 = 93.75, cut to 93.
  // Height 130 would need width 208, too wide.
  EXPECT_EQ(image->GetWidth(), 150);
  EXPECT_EQ(image->GetHeight(), 93);
  // A 32-bit display gives a 24-bit preview.
  EXPECT_EQ(image->GetBitsPerPixel(), 24);
  // A missing file gives nothing.
  EXPECT_EQ(RunWorker("c:\\missing.bmp", 32), nullptr);
}

TEST_F(PreviewDialog, OnAnEightBitScreenThePreviewGetsAMedianCutPalette) {
  if (!RunWithScreenBits("8", "PreviewDialog.OnAnEightBitScreenThePreviewGetsAMedianCutPalette")) return;
  auto ramp = std::make_unique<TPixelGraphic>();
  ramp->SetSize(64, 64, pgbc24);
  // A 64 by 64 ramp with red and green in 64 steps each has 4096 distinct colours. An 8-bit
  // preview cannot hold them directly, so it has to choose a palette.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ramp->SetPixelColor(x, y, static_cast<TColor>(RGB(x * 4, y * 4, 128)));
  ramp->SaveToFile("c:\\ramp.bmp");
  const std::unique_ptr<TPixelGraphic> image = RunWorker("c:\\ramp.bmp", 8);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 64);  // smaller than the area: not stretched
  EXPECT_EQ(image->GetBitsPerPixel(), 8);
  // The preview's palette has 252 entries, not the full 256.
  EXPECT_EQ(image->PaletteCount(), 252);
}

TEST_F(PreviewDialog, APathLongerThanTheFirstBufferIsAskedForAgainWhole) {
  std::string folder = "c:";
  std::filesystem::path host = root_.DriveC();
  // Six folders of 45 letters give "c:" plus 6*46 = 278 characters. Adding "\gray.bmp" (9) makes
  // 287, past a 256-character first buffer.
  for (int i = 0; i < 6; ++i) {
    const std::string part(45, static_cast<char>('a' + i));
    folder += "\\" + part;
    host /= part;
  }
  std::filesystem::create_directories(host);
  std::filesystem::copy_file(root_.DriveC() / "gray.bmp", host / "gray.bmp");
  ASSERT_GT(folder.size() + 9, 256u);
  dialog_->SetInitialDir(folder);
  std::vector<std::string> lines;
  SetCommonDialogScript([&](HWND dialog) {
    ClickFileListItem(dialog, "gray.bmp");
    PumpUntil([&] { return dialog_->PreviewGraphic() != nullptr; });
    lines = dialog_->InfoLines();
    SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  });
  EXPECT_FALSE(dialog_->Execute());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "320x400x256 8 bit");
}
