// The open dialog with picture preview: its filter, the explorer hook with the two owner-drawn
// panels, the settle timer, the information read and the preview worker.
#include "graphics/pg_open_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "graphics/library.h"
#include "graphics/median_cut.h"
#include "graphics/messages.h"
#include "paint_workers.h"
#include "classlib/dialogs.h"
#include "win32/controls.h"
#include "win32/kernel.h"

namespace {

// Name of the window property that stores the dialog object on the hook window, so the static hook
// can find the object for every message after WM_INITDIALOG.
constexpr char kDialogProp[] = "TPGOpenDialog";
constexpr unsigned kSettleMs = 150;  // rapid selection changes start no work for each file
// The settle timer posts this message rather than starting work itself, so ResetPreview can pull a
// start still queued for an older selection out of the message queue.
constexpr UINT kStartPreview = WM_USER + 3;
// First buffer size tried for the selected path; SelectedPath grows the buffer to the length the
// dialog reports.
constexpr int kPathBuffer = 256;
// Progress is posted at most once per interval, or when the percent crosses a band; the step
// and its sub-step share wParam.
constexpr DWORD kProgressIntervalMs = 100;
// A post is also made when the percent enters another band of 16, as from 31 to 32, even inside
// one interval.
constexpr int kPercentBand = 16;
// wParam carries step × 16 + sub-step, and the hook divides by 16 to get the step back: step 2
// with sub-step 0 is sent as 32.
constexpr int kSubSteps = 16;

// A rectangle in dialog units of Dialog, in pixels.
RECT DialogUnits(HWND Dialog, int X, int Y, int W, int H) {
  RECT r{X, Y, X + W, Y + H};
  // MapDialogRect scales by the dialog's font, so the sizes used in InitDialog follow that font
  // rather than fixed pixels.
  MapDialogRect(Dialog, &r);
  return r;
}

HWND MakeChild(HWND Parent, LPCSTR ClassName, LPCSTR Text, DWORD Style, const RECT& R, int Id) {
  return CreateWindowExA(0, ClassName, Text, Style, R.left, R.top, R.right - R.left, R.bottom - R.top, Parent,
                         reinterpret_cast<HMENU>(static_cast<std::intptr_t>(Id)), nullptr, nullptr);
}

void Line(HDC DC, COLORREF Colour, std::initializer_list<POINT> Points) {
  // Draws a polyline with a temporary 1-pixel pen and puts the old pen back before deleting the
  // new one. Points must hold at least one point, since the first is read unconditionally, and
  // LineTo leaves each segment's end pixel undrawn.
  HPEN pen = CreatePen(PS_SOLID, 1, Colour);
  HGDIOBJ old = SelectObject(DC, pen);
  auto it = Points.begin();
  MoveToEx(DC, it->x, it->y, nullptr);
  for (++it; it != Points.end(); ++it) LineTo(DC, it->x, it->y);
  SelectObject(DC, old);
  DeleteObject(pen);
}

}  // namespace

// ---- The worker -------------------------------------------------------------------------------

// Always made suspended: a running base could call Execute before this object is built.
TCreateOpenSaveDialogPaintPGThread::TCreateOpenSaveDialogPaintPGThread(bool CreateSuspended, bool NoWork)
    : TThread(true), noWork_(NoWork) {
  // The thread starts only here, after the members are set. With NoWork, Execute returns at once,
  // which gives the dialog a finished worker before any preview.
  if (!CreateSuspended) Resume();
}

TCreateOpenSaveDialogPaintPGThread::~TCreateOpenSaveDialogPaintPGThread() { Stop(); }

// stop_ is set first, so Progress returns Abort at the next report and Execute skips its remaining
// steps; after WaitFor the thread has ended and posts nothing more.
void TCreateOpenSaveDialogPaintPGThread::Stop() {
  stop_ = true;
  Terminate();
  if (Suspended()) Resume();  // a worker whose set-up failed was never started
  WaitFor();
}

void TCreateOpenSaveDialogPaintPGThread::Progress(TObject*, int AStep, int Max, bool& Abort) {
  if (Max > 0) {
    // The 64-bit product cannot overflow: step 30,000,000 of 40,000,000 would exceed int when
    // multiplied by 100, and here it gives 75.
    const int percent = static_cast<int>(static_cast<std::int64_t>(AStep) * 100 / Max);
    const DWORD now = GetTickCount();
    // Intervals are counted as buckets of the tick count, not as elapsed time: a last tick of 1290
    // and a current tick of 1301 fall in buckets 12 and 13, so a post is made after only 11 ms. An
    // unchanged percent is never posted.
    if (percent != lastPercent_ &&
        (now / kProgressIntervalMs != lastTick_ / kProgressIntervalMs || percent / kPercentBand != lastPercentBand_)) {
      lastPercentBand_ = percent / kPercentBand;
      lastPercent_ = percent;
      lastTick_ = now;
      PostMessageA(PostWnd, kWorkerProgress, static_cast<WPARAM>(step_ * kSubSteps + subStep_), percent);
    }
  }
  // Abort is written on every call, Max 0 included, so a stop request reaches the graphic at its
  // next report.
  Abort = stop_;
}

void TCreateOpenSaveDialogPaintPGThread::CopyInto(std::unique_ptr<TPixelGraphic>& Image,
                                                  std::unique_ptr<TPixelGraphic> Next) {
  // Each conversion counts as a new step for the clock. StretchCopy is called on Next with the
  // current image; then Next takes its place, and the unique_ptr frees the old graphic.
  ++step_;
  Next->OnProgress = [this](TObject* Sender, int AStep, int Max, bool& Abort) { Progress(Sender, AStep, Max, Abort); };
  Next->StretchCopy(Image.get());
  Image = std::move(Next);
}

void TCreateOpenSaveDialogPaintPGThread::Execute() {
  if (noWork_) return;
  // Counters are reset for each run: step 1 is the load, and each CopyInto adds one.
  step_ = 1;
  lastPercent_ = 0;
  lastPercentBand_ = 0;
  lastTick_ = GetTickCount();
  subStep_ = 0;
  // A missing file ends the run without a post, so the preview stays empty.
  if (!FileExists(FileName)) return;
  auto image = std::make_unique<TPixelGraphic>();
  try {
    image->OnProgress = [this](TObject* Sender, int AStep, int Max, bool& Abort) {
      Progress(Sender, AStep, Max, Abort);
    };
    image->SetReadWarningAction(pgwaIgnore);
    image->SetJPEGFastDCT(true);
    // With index 0, only the first image of a multi-image file is previewed.
    image->LoadFromFileIndex(FileName, 0);
    if (!stop_) {
      const int w = image->GetWidth(), h = image->GetHeight();
      // Only an image larger than the preview is shrunk, keeping its aspect ratio. For example,
      // 400×200 into 180×180 has ratio 2, above the box's 1, so the height becomes trunc(180 / 2)
      // = 90 and the width stays 180; 100×400 gives width trunc(0.25 × 180) = 45. Results are
      // clamped to at least 1 and at most the image's own size.
      if (PreviewWidth < w || PreviewHeight < h) {
        const long double ratio = static_cast<long double>(w) / h;
        int newW = PreviewWidth, newH = PreviewHeight;
        if (static_cast<long double>(PreviewWidth) / PreviewHeight >= ratio)
          newW = std::min(std::max(static_cast<int>(std::trunc(ratio * PreviewHeight)), 1), w);
        else
          newH = std::min(std::max(static_cast<int>(std::trunc(PreviewWidth / ratio)), 1), h);
        auto next = std::make_unique<TPixelGraphic>();
        next->SetSize(newW, newH, pgbc24);
        next->SetStretchMode(StretchMode);
        CopyInto(image, std::move(next));
      }
      // For displays of 8 bits or fewer, the preview is converted to the display format as a
      // further step; MedianCutQuantize runs first only when SetDisplayPalette returns true.
      if (!stop_ && DisplayBits <= 8) {
        auto next = std::make_unique<TPixelGraphic>();
        next->SetSize(image->GetWidth(), image->GetHeight(), DisplayFormat(DisplayBits));
        if (SetDisplayPalette(next.get(), image.get(), DisplayBits, Palette8BitSys24BitGraphic,
                              Palette8BitSys8BitGraphic))
          MedianCutQuantize(next.get(), image.get(), kOptimizedPaletteColors, true);
        CopyInto(image, std::move(next));
      }
    }
  } catch (...) {
    return;  // an unreadable file or a failed conversion: no preview, no message
  }
  // A stopped worker posts nothing, and its image is freed on return.
  if (stop_) return;
  // The graphic leaves the unique_ptr and travels in lParam together with FreePostedGraphic; the
  // hook hands it to TakePreview, which takes ownership.
  PostOwnedMessage(PostWnd, kWorkerResult, 0, reinterpret_cast<LPARAM>(image.release()), FreePostedGraphic);
}

// ---- The dialog -------------------------------------------------------------------------------

TPGOpenDialog::TPGOpenDialog(TComponent* AOwner) : TOpenDialog(AOwner) {
  TOpenDialog::SetOptions(TOpenOptions{ofHideReadOnly, ofShareAware});  // without the check
  // An idle worker made with NoWork, so worker_ always points at a thread that StopWorker can
  // stop.
  worker_ = new TCreateOpenSaveDialogPaintPGThread(false, true);
  SetFilter(BuildDefaultFilter());
  timer_ = new TTimer(nullptr);
  // The settle timer stays off until a selection change, and PreviewTimer turns it off again after
  // one tick.
  timer_->SetEnabled(false);
  timer_->SetInterval(kSettleMs);
  timer_->SetOnTimer([this](TObject* Sender) { PreviewTimer(Sender); });
}

TPGOpenDialog::~TPGOpenDialog() {
  // The timer is deleted first so no tick posts a start while the object is torn down; the worker
  // is stopped before it is deleted.
  delete timer_;
  timer_ = nullptr;
  FreePreview();
  StopWorker();
  delete worker_;
}

void TPGOpenDialog::SetOptions(TOpenOptions Value) {
  // An option set without ofShareAware shows a message and has the flag added, so the flag is
  // always passed on.
  if (!Value.Contains(ofShareAware)) {
    ShowMessage("TPGOpenDialog.Options and TPGSaveDialog.Options must include ofShareAware!");
    Value.Include(ofShareAware);
  }
  TOpenDialog::SetOptions(Value);
}

// Only readers marked InFilter are used, ordered by CompareFileFormatExtensions with stable_sort
// so that equal ones keep their list order. With BMP and PNG readers the result is <images>|*.bmp;
// *.png|BMP - <description>|*.bmp|PNG - <description>|*.png|<all files>|*.*, that is, pairs of
// label and pattern separated by '|'. With no readers, only the all-files pair remains.
std::string TPGOpenDialog::BuildDefaultFilter() {
  std::vector<TFileFormatReader*> readers;
  for (int i = 0; i < FileFormatReaders->Count(); ++i) {
    auto* reader = static_cast<TFileFormatReader*>(FileFormatReaders->Items(i));
    if (reader->InFilter) readers.push_back(reader);
  }
  std::stable_sort(readers.begin(), readers.end(), [](const TFileFormatReader* a, const TFileFormatReader* b) {
    return CompareFileFormatExtensions(a, b) < 0;
  });
  std::string filter;
  if (!readers.empty()) {
    filter = PGLangStr(pgsImageFiles) + "|";
    for (std::size_t i = 0; i < readers.size(); ++i) filter += (i ? "; *." : "*.") + LowerCase(readers[i]->Extension);
    filter += "|";
    for (TFileFormatReader* r : readers)
      filter += UpperCase(r->Extension) + " - " + r->Description + "|*." + LowerCase(r->Extension) + "|";
  }
  return filter + PGLangStr(pgsAllFiles) + "|*.*";
}

bool TPGOpenDialog::Execute() {
  infoValid_ = false;
  // The filter is rebuilt on each showing, so readers added since construction appear in it.
  if (useDefaultFilter_) SetFilter(BuildDefaultFilter());
  return TOpenDialog::Execute();
}

BOOL TPGOpenDialog::TaskModalDialog(BOOL (*DialogFunc)(LPOPENFILENAMEA), OPENFILENAMEA& DialogData) {
  // The hook finds this object through lCustData at WM_INITDIALOG. The window handles are cleared
  // so none from an earlier showing is used, and dialogData_ is set only during the modal call.
  dialogData_ = &DialogData;
  DialogData.lpfnHook = OpenDialogHook;
  DialogData.Flags |= OFN_EXPLORER;
  DialogData.lCustData = reinterpret_cast<LPARAM>(this);
  previewWnd_ = infoWnd_ = fileDlgWnd_ = hookWnd_ = nullptr;
  const BOOL result = TOpenDialog::TaskModalDialog(DialogFunc, DialogData);
  dialogData_ = nullptr;
  return result;
}

void TPGOpenDialog::InitDialog(HWND child) {
  // child is the hook's template window inside the explorer dialog; the property lets the hook
  // find this object for all later messages.
  SetPropA(child, kDialogProp, this);
  fileDlgWnd_ = GetParent(child);
  hookWnd_ = child;
  SetWindowLongA(child, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS));
  // At 288×144 dialog units, the stc32 placeholder takes the left 191 units, where the dialog puts
  // its standard controls, and the two panels sit from x 192.
  const RECT size = DialogUnits(fileDlgWnd_, 0, 0, 288, 144);
  SetWindowPos(child, nullptr, 0, 0, size.right, size.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  // The explorer dialog lays its standard controls out in the placeholder; the panels stay right.
  MakeChild(child, "Static", "-placeholder-", WS_CHILD | WS_CLIPSIBLINGS | WS_GROUP,
            DialogUnits(fileDlgWnd_, 0, 0, 191, 144), stc32);
  // The panels are disabled owner-drawn buttons: they take no input, and requests to paint them
  // reach the hook as WM_DRAWITEM.
  constexpr DWORD kPanel = WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW;
  previewWnd_ = MakeChild(child, "Button", "Button", kPanel, DialogUnits(fileDlgWnd_, 192, 20, 92, 85), 0);
  infoWnd_ = MakeChild(child, "Button", "Button", kPanel, DialogUnits(fileDlgWnd_, 193, 110, 92, 33), 0);
}

void TPGOpenDialog::CentreOnScreen() {
  RECT r{};
  GetWindowRect(fileDlgWnd_, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The dialog is centred across and placed a third of the way down: a 360-pixel-high dialog on a
  // 1080-pixel screen gets top 240.
  SetWindowPos(fileDlgWnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 3,
               0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR TPGOpenDialog::OpenDialogHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  // At WM_INITDIALOG, lParam is the OPENFILENAME whose lCustData holds this object; afterwards the
  // window property supplies it, and messages arriving without the property go to DialogHook
  // alone.
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TPGOpenDialog*>(reinterpret_cast<const OPENFILENAMEA*>(lParam)->lCustData);
    self->InitDialog(child);
    DialogHook(child, message, wParam, lParam);
    return TRUE;
  }
  auto* self = static_cast<TPGOpenDialog*>(GetPropA(child, kDialogProp));
  if (!self) return DialogHook(child, message, wParam, lParam);
  switch (message) {
    case WM_NOTIFY:
      switch (reinterpret_cast<const OFNOTIFYA*>(lParam)->hdr.code) {
        case CDN_INITDONE:
          self->CentreOnScreen();
          DialogHook(child, message, wParam, lParam);  // OnShow
          return 1;
        case CDN_SELCHANGE:
          // Every selection change restarts the settle delay and clears the old preview and
          // information.
          self->ResetPreview();
          DialogHook(child, message, wParam, lParam);  // OnSelectionChange
          return TRUE;
        default: return DialogHook(child, message, wParam, lParam);
      }
    case kStartPreview: self->StartPreview(); return TRUE;
    case kWorkerProgress:
      self->DrawPreviewClock(static_cast<int>(wParam / kSubSteps), static_cast<int>(lParam));
      return TRUE;
    case kWorkerResult: self->TakePreview(reinterpret_cast<TPixelGraphic*>(lParam)); return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->hwndItem == self->previewWnd_) {
        self->PaintPreview(item->hDC, item->rcItem);
        return TRUE;
      }
      if (item->hwndItem == self->infoWnd_) {
        self->PaintInfo(item->hDC);
        return TRUE;
      }
      return FALSE;
    }
    // WM_NCDESTROY is the last message the window receives, so the preview is shut down and the
    // property removed here.
    case WM_NCDESTROY:
      self->EndShowing();
      RemovePropA(child, kDialogProp);
      return DialogHook(child, message, wParam, lParam);
    default: return DialogHook(child, message, wParam, lParam);
  }
}

void TPGOpenDialog::EndShowing() {
  // The timer is stopped first so no new start is posted; stopping the worker also drops the
  // results it has queued.
  timer_->SetEnabled(false);
  StopWorker();
  FreePreview();
  previewWnd_ = infoWnd_ = hookWnd_ = fileDlgWnd_ = nullptr;
}

void TPGOpenDialog::StopWorker() {
  if (!worker_) return;
  // After Stop the thread has ended, so dropping the queued results afterwards catches every one
  // it posted.
  worker_->Stop();
  DropQueuedResults();
}

void TPGOpenDialog::DropQueuedResults() { DropQueuedGraphics(hookWnd_); }

void TPGOpenDialog::FreePreview() {
  delete previewGraphic_;
  previewGraphic_ = nullptr;
}

void TPGOpenDialog::TakePreview(TPixelGraphic* Graphic) {
  FreePreview();
  previewGraphic_ = Graphic;
  InvalidatePreviewInterior();
}

void TPGOpenDialog::InvalidatePreviewInterior() {
  if (!previewWnd_) return;
  RECT r{};
  GetClientRect(previewWnd_, &r);
  // The 2-pixel inset matches the border PaintPreview draws and the 4 pixels StartPreview
  // subtracts from the preview size.
  r = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  InvalidateRect(previewWnd_, &r, FALSE);
}

void TPGOpenDialog::ResetPreview() {
  timer_->SetEnabled(false);
  // A start the timer queued for the previous selection waits for this one's settle too.
  MSG msg;
  while (hookWnd_ && PeekMessageA(&msg, hookWnd_, kStartPreview, kStartPreview, PM_REMOVE)) {
  }
  StopWorker();
  FreePreview();
  infoValid_ = false;
  InvalidatePreviewInterior();
  if (infoWnd_) InvalidateRect(infoWnd_, nullptr, TRUE);
  // The timer is re-enabled last, so the 150 ms settle restarts on each change: three changes 50
  // ms apart start one preview, 150 ms after the last.
  timer_->SetEnabled(true);
}

void TPGOpenDialog::PreviewTimer(TObject*) {
  if (hookWnd_) PostMessageA(hookWnd_, kStartPreview, 0, 0);
  timer_->SetEnabled(false);
}

std::string TPGOpenDialog::SelectedPath() {
  // A long path is asked for again with the size the dialog answers; no answer means no file.
  std::vector<char> buffer(kPathBuffer);
  LRESULT length = SendMessageA(fileDlgWnd_, CDM_GETFILEPATH, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  // When the buffer is too small, the dialog returns the size needed, terminator included, and the
  // path is asked for again.
  if (length > static_cast<LRESULT>(buffer.size())) {
    buffer.assign(static_cast<std::size_t>(length), '\0');
    length = SendMessageA(fileDlgWnd_, CDM_GETFILEPATH, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  }
  // Zero, a negative failure or a still-too-long answer means no file; the length counts the
  // terminator, hence length − 1.
  if (length <= 0 || length > static_cast<LRESULT>(buffer.size())) return "";
  std::string path(buffer.data(), static_cast<std::size_t>(length - 1));
  // Several files selected ("a" "b"): the first of them.
  const std::size_t several = path.find("\" \"");
  if (several != std::string::npos) {
    // For "a.png" "b.png" the text is cut before the separator, leaving "a.png, and the first
    // quote is dropped, giving a.png.
    path.erase(several);
    const std::size_t quote = path.find('"');
    if (quote != std::string::npos) path.erase(quote, 1);
  }
  return path;
}

void TPGOpenDialog::StartPreview() {
  FreePreview();
  StopWorker();
  const std::string path = SelectedPath();
  // The information is read here on the dialog's thread; a worker starts for the picture only when
  // that information is valid.
  infoValid_ = !path.empty() && GetFileInfo(path, 0, description_, info_);
  if (infoWnd_) InvalidateRect(infoWnd_, nullptr, TRUE);
  InvalidatePreviewInterior();
  if (!infoValid_) return;
  // The old worker was stopped above, so it can be deleted here.
  delete worker_;
  worker_ = nullptr;
  // The worker is made suspended and resumed only after its fields are set, since Execute reads
  // them.
  worker_ = new TCreateOpenSaveDialogPaintPGThread(true, false);
  ++workersStarted_;
  worker_->FileName = path;
  worker_->PostWnd = hookWnd_;
  RECT client{};
  GetClientRect(previewWnd_, &client);
  // The 2-pixel border on each side leaves the client width and height minus 4 for the picture.
  worker_->PreviewWidth = client.right - 4;
  worker_->PreviewHeight = client.bottom - 4;
  worker_->StretchMode = stretchMode_;
  worker_->Palette8BitSys24BitGraphic = palette24_;
  worker_->Palette8BitSys8BitGraphic = palette8_;
  worker_->DisplayBits = PaintWorkerScreenBits();
  worker_->Resume();
}

// ---- Drawing ----------------------------------------------------------------------------------

void TPGOpenDialog::DrawPreviewClock(int Step, int Percent) {
  if (!clockVisible_ || !previewWnd_) return;
  // Drawn off screen and copied, so the hands do not flicker.
  HDC screen = GetDC(previewWnd_);
  // Fills a clock-sized memory bitmap with the button face, draws the clock there and copies it to
  // the centre, one pixel up and left of exact centre: for a size of 32, half is 17.
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kProgressClockSize, kProgressClockSize);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, kProgressClockSize, kProgressClockSize};
  HBRUSH face = CreateSolidBrush(ColorToRGB(clBtnFace));
  FillRect(dc, &all, face);
  DeleteObject(face);
  DrawProgressClock(dc, 0, 0, Step, Percent, ColorToRGB(clockBkColor_), ColorToRGB(clockLineColor_));
  RECT client{};
  GetClientRect(previewWnd_, &client);
  const int half = kProgressClockSize / 2 + 1;
  BitBlt(screen, (client.left + client.right) / 2 - half, (client.top + client.bottom) / 2 - half, kProgressClockSize,
         kProgressClockSize, dc, 0, 0, SRCCOPY);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(previewWnd_, screen);
}

void TPGOpenDialog::PaintPreview(HDC DC, const RECT& R) {
  const LONG l = R.left, t = R.top, r = R.right, b = R.bottom;
  RECT inside{l + 2, t + 2, r - 1, b - 1};
  HBRUSH face = CreateSolidBrush(ColorToRGB(clBtnFace));
  FillRect(DC, &inside, face);
  DeleteObject(face);
  // Four polylines give a sunken two-pixel edge: shadow and black along the top and left, white
  // and button face along the bottom and right.
  Line(DC, ColorToRGB(clBtnShadow), {{l, b - 2}, {l, t}, {r - 1, t}});
  Line(DC, RGB(0, 0, 0), {{l + 1, b - 3}, {l + 1, t + 1}, {r - 2, t + 1}});
  Line(DC, RGB(255, 255, 255), {{l, b - 1}, {r - 1, b - 1}, {r - 1, t - 1}});
  Line(DC, ColorToRGB(clBtnFace), {{l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t}});
  if (!previewGraphic_) return;
  const int w = previewGraphic_->GetWidth(), h = previewGraphic_->GetHeight();
  const int availW = r - l - 4, availH = b - t - 4;
  int drawW = w, drawH = h;
  // A graphic larger than the interior is fitted keeping its ratio, as the worker does. For
  // example, 300×100 in 176×80 has ratio 3, above 2.2, so it is drawn 176 wide and trunc(176 × 100
  // / 300) = 58 high, then centred.
  if ((w > availW || h > availH) && availW > 0 && availH > 0 && w > 0 && h > 0) {
    if (static_cast<long double>(availW) / availH >= static_cast<long double>(w) / h) {
      drawW = static_cast<int>(std::trunc(static_cast<long double>(availH) * w / h));
      drawH = availH;
    } else {
      drawW = availW;
      drawH = static_cast<int>(std::trunc(static_cast<long double>(availW) * h / w));
    }
  }
  const int top = (t + b - drawH) / 2, left = (l + r - drawW) / 2;
  const RECT target{left, top, left + drawW, top + drawH};
  previewGraphic_->DrawToDC(DC, target, false, SRCCOPY);
}

std::vector<std::string> TPGOpenDialog::InfoLines() const {
  std::vector<std::string> lines;
  // Up to three text lines, skipping empty ones, then a size line such as 640x480x<colours> 8
  // <bit>, with the image count appended when it is above one.
  if (!infoValid_) return lines;
  for (const std::string* text : {&description_, &info_.SubFormatText, &info_.DetailsText})
    if (!text->empty()) lines.push_back(*text);
  std::string last = IntToStr(info_.Width) + "x" + IntToStr(info_.Height) + "x" + info_.ColorsText + " " +
                     IntToStr(info_.BitsPerPixel) + " " + PGLangStr(pgsBit);
  if (info_.ImageCount > 1) last += ", " + IntToStr(info_.ImageCount);
  lines.push_back(last);
  return lines;
}

// The lines are labels on the dialog's face in the dialog's own font: in the small font they were
// once asked in, letters dropped out.
void TPGOpenDialog::PaintInfo(HDC DC) {
  // The face is painted also without lines: the last file's would stay beside an empty preview.
  RECT client{};
  GetClientRect(infoWnd_, &client);
  HBRUSH face = CreateSolidBrush(ColorToRGB(clBtnFace));
  FillRect(DC, &client, face);
  DeleteObject(face);
  if (!showInfo_ || !infoValid_) return;
  const std::vector<std::string> lines = InfoLines();
  HGDIOBJ old = SelectObject(DC, reinterpret_cast<HGDIOBJ>(SendMessageA(fileDlgWnd_, WM_GETFONT, 0, 0)));
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(clBtnText));
  // n is at least 1 past this point, since the size line is always added.
  const int n = static_cast<int>(lines.size());
  // Lines are spread evenly down the panel: a client height of 54 with four lines puts them at y
  // 0, 13, 27 and 40.
  for (int k = 0; k < n; ++k)
    TextOutA(DC, 0, k * client.bottom / n, lines[static_cast<std::size_t>(k)].c_str(),
             static_cast<int>(lines[static_cast<std::size_t>(k)].size()));
  SelectObject(DC, old);
}
