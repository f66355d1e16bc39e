/*
 * Shows a bitmap in a custom control at a zoom percentage, scrolled and optionally centred, with a
 * rubber-band selection drawn as marching ants. Update is the layout hub: LayoutPass derives the
 * scroll limits and bars, then Update derives the zoomed size, the drawn part of the client and
 * the centring offsets. Paint, the coordinate conversions and DrawFrame all read those values.
 * LockPaint and UnlockPaint bracket multi-step changes such as ZoomAt so that one layout follows
 * them. The selection is kept in zoomed-picture pixels, animated by a TTimer through
 * AnimationStep, and cleared when the zoom or the bitmap size changes.
 */
#include "imaging/velmora_view.h"

#include <algorithm>
#include <vector>

#include "imaging/bitmap_rows.h"
#include "imaging/conversions.h"
#include "classlib/forms.h"
#include "classlib/system.h"
#include "win32/stdcontrols.h"

namespace {

constexpr int kInitialSize = 105;
constexpr int kMaxLayoutPasses = 4;  // a bar shown or hidden changes the client once per axis
constexpr int kFrameStep = 9;  // the machine reports Windows 98
// Milliseconds between steps of the marching ants.
constexpr UINT kAntsInterval = 300;
// Zoom percentages below 100 that zoom clicks step through; above 100 the steps are 100 apart.
constexpr int kZoomSteps[] = {2, 5, 10, 25, 33, 50, 75, 100};
constexpr int kLineStep = 1, kPageStep = 10;

int RoundInt(long double Value) { return static_cast<int>(Round(Value)); }

// Next zoom up: 30 gives 33, 75 gives 100, and 100 or more adds 100, so 150 gives 250.
int ZoomInStep(int zoom) {
  if (zoom >= 100) return zoom + 100;
  for (int step : kZoomSteps)
    if (step > zoom) return step;
  return 100;
}

// Next zoom down: 250 gives 150, 150 gives the largest step below it (100), 33 gives 25, and 2
// stays 2.
int ZoomOutStep(int zoom) {
  if (zoom >= 200) return zoom - 100;
  int result = 2;
  for (int step : kZoomSteps)
    if (step < zoom) result = step;
  return result;
}

void Fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  // Empty or inverted rectangles are skipped.
  if (right <= left || bottom <= top) return;
  const RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
}

// A header for the bitmap's own memory, in its own depth; false for formats it cannot describe.
bool DescribeBitmap(TBitmap& bitmap, std::vector<BYTE>& info) {
  WORD bits = 0;
  switch (bitmap.PixelFormat()) {
    case pf1bit: bits = 1; break;
    case pf4bit: bits = 4; break;
    case pf8bit: bits = 8; break;
    case pf24bit: bits = 24; break;
    case pf32bit: bits = 32; break;
    default: return false;
  }
  const std::vector<RGBQUAD>& colors = bitmap.Colors();
  // A palette is kept only up to 8 bits and capped at 2^bits entries: an 8-bit bitmap with 300
  // colours gets 256, and 24-bit gets none.
  const std::size_t entries = bits <= 8 ? std::min<std::size_t>(colors.size(), std::size_t{1} << bits) : 0;
  // At least one slot is reserved so the table pointer below stays inside the vector even when
  // there are no entries.
  info.assign(sizeof(BITMAPINFOHEADER) + std::max<std::size_t>(entries, 1) * sizeof(RGBQUAD), 0);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = bitmap.Width();
  header->biHeight = bitmap.Height();
  header->biPlanes = 1;
  header->biBitCount = bits;
  header->biCompression = BI_RGB;
  header->biClrUsed = static_cast<DWORD>(entries);
  auto* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
  // A 1-bit bitmap with fewer than two colours of its own gets a black and white table.
  if (bits == 1 && entries < 2) {
    table[0] = RGBQUAD{0, 0, 0, 0};
    info.resize(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD));
    // Growing the vector may move its storage, so table and header are fetched again before they
    // are written.
    table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    table[1] = RGBQUAD{255, 255, 255, 0};
    header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biClrUsed = 2;
  } else {
    std::copy_n(colors.begin(), entries, table);
  }
  return true;
}

}  // namespace

// Run-time type descriptions for the mouse-interaction set and the view-change event.
const TTypeInfo TypeInfo_TVelmoraMouseInteract{
    "TVelmoraMouseInteract", tkSet, {"miZoom", "miScroll", "miSelect", "miSelectZoom"}};
const TTypeInfo TypeInfo_TViewChangeEvent{"TViewChangeEvent", tkMethod};

TVelmoraView::TVelmoraView(TComponent* AOwner) : TCustomControl(AOwner), TVelmoraPicture(this) {
  // Starts as a 105-pixel square with a bitmap of the same size. csOpaque marks the control as
  // painting every pixel itself.
  SetBounds(Left(), Top(), kInitialSize, kInitialSize);
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
  Bitmap().SetWidth(kInitialSize);
  Bitmap().SetHeight(kInitialSize);
  SetDpi(DpiX(), DpiY());
  selTimer_ = new TTimer(this);
  selTimer_->SetEnabled(false);
  // Cursors are made once and registered before the cross hair is chosen.
  RegisterVelmoraCursors();
  SetCursor(crVelmoraCross2);
}

TVelmoraView::~TVelmoraView() {
  // Destroying marks the component so that Update returns early during teardown.
  Destroying();
  if (selTimer_) selTimer_->SetEnabled(false);
}

void TVelmoraView::SetScrollBars(bool Value) {
  if (scrollBars_ == Value) return;
  scrollBars_ = Value;
  // Turning bars off hides both at once; turning them on lets Update show those that are needed.
  if (!Value && HandleAllocated()) ShowScrollBar(Handle(), SB_BOTH, FALSE);
  Update();
}

void TVelmoraView::SetBackground(COLORREF Value) {
  if (Value == Background()) return;
  // The base setter stores the colour; the relayout and change event follow here.
  TVelmoraPicture::SetBackground(Value);
  Update();
  ImageChange();
}

void TVelmoraView::SetAnimatedSel(bool Value) {
  if (animatedSel_ == Value) return;
  animatedSel_ = Value;
  // Restarting lets AnimationStep either keep the ants moving or draw a still frame.
  if (selected_) StartAnimation();
}

void TVelmoraView::SetCenter(bool Value) {
  if (center_ == Value) return;
  center_ = Value;
  Update();
}

void TVelmoraView::SetMouseInteract(TVelmoraMouseInteract Value) {
  // Scroll, select and select-zoom exclude one another, and the newly added mode wins. Going from
  // {miZoom, miSelect} to {miZoom, miSelect, miScroll} leaves {miZoom, miScroll}. If several are
  // added together, miScroll ranks first and miSelect second; miZoom combines with any of them.
  const TVelmoraMouseInteract added = Value - mouseInteract_;
  if (added.Contains(miScroll)) Value = Value - TVelmoraMouseInteract{miSelect, miSelectZoom};
  else if (added.Contains(miSelect))
    Value = Value - TVelmoraMouseInteract{miScroll, miSelectZoom};
  else if (added.Contains(miSelectZoom))
    Value = Value - TVelmoraMouseInteract{miScroll, miSelect};
  mouseInteract_ = Value;
}

void TVelmoraView::SetDpi(int X, int Y) {
  TVelmoraPicture::SetDpi(X, Y);
  // Dots per centimetre, rounded: 96 dpi gives 96 / 2.54 = 37.8, so 38.
  dpcmX_ = RoundInt(X / 2.54L);
  dpcmY_ = RoundInt(Y / 2.54L);
}

void TVelmoraView::ViewChange(int Change) {
  if (OnViewChange) OnViewChange(this, Change);
}

void TVelmoraView::ImageChange() {
  if (OnImageChange) OnImageChange(this);
}

void TVelmoraView::ImageChanged() {
  Update();
  ImageChange();
}

// ---- Layout ----------------------------------------------------------------------------------

void TVelmoraView::Update() {
  if (ComponentState().Contains(csDestroying)) return;
  // Repeats while showing or hiding a bar keeps changing the client size, at most four passes.
  for (int pass = 0; pass < kMaxLayoutPasses && LayoutPass(); ++pass) {
  }
  if (selected_) StartAnimation();
  const int pw = Bitmap().Width(), ph = Bitmap().Height();
  const int cw = ClientWidth(), ch = ClientHeight();
  // A 300-pixel-wide picture at 150% is 450 wide. In an 800-pixel client drawW_ is 450, and when
  // centred offX_ is (800 - 450) / 2 = 175.
  zoomedW_ = RoundInt(pw / 100.0L * zoom_);
  zoomedH_ = RoundInt(ph / 100.0L * zoom_);
  drawW_ = std::max(0, std::min(zoomedW_, cw));
  drawH_ = std::max(0, std::min(zoomedH_, ch));
  offX_ = center_ && drawW_ < cw ? (cw - drawW_) / 2 : 0;
  offY_ = center_ && drawH_ < ch ? (ch - drawH_) / 2 : 0;
  Invalidate();
}

// One pass over the scroll limits and bars; true when the client size changed meanwhile.
bool TVelmoraView::LayoutPass() {
  const int pw = Bitmap().Width(), ph = Bitmap().Height();
  if (pw != lastW_ || ph != lastH_) {
    lastW_ = pw;
    lastH_ = ph;
    Deselect();
  }
  const int cw = ClientWidth(), ch = ClientHeight();
  const int zw = RoundInt(pw * zoom_ / 100.0L), zh = RoundInt(ph * zoom_ / 100.0L);
  if (zw <= 0 || zh <= 0) {
    maxX_ = maxY_ = 0;
  } else {
    maxX_ = std::max(0, zw - cw);
    maxY_ = std::max(0, zh - ch);
    // When the whole control, bar space included, holds the zoomed picture, no scrolling is
    // needed. For example, a 500×400 control with bars has a 483×383 client; a 490×390 picture
    // would give maxX_ 7, but it fits the control, so both limits are 0.
    if (Width() >= zw && Height() >= zh) maxX_ = maxY_ = 0;
  }
  bool moved = false;
  // Scroll positions beyond the new limits are pulled back and reported as a scroll change.
  if (scrollX_ > maxX_) scrollX_ = maxX_, moved = true;
  if (scrollY_ > maxY_) scrollY_ = maxY_, moved = true;
  if (moved) ViewChange(0);
  if (scrollBars_ && HandleAllocated()) {
    ShowBar(SB_HORZ, maxX_, cw, scrollX_);
    ShowBar(SB_VERT, maxY_, ch, scrollY_);
  }
  // The bars themselves change the client size; a change tells Update to run another pass.
  return ClientWidth() != cw || ClientHeight() != ch;
}

void TVelmoraView::ShowBar(int Bar, int Max, int ClientSize, int Position) {
  if (Max < 1) {
    ShowScrollBar(Handle(), Bar, FALSE);
    return;
  }
  // The range ends at ClientSize + Max - 1 with a page of ClientSize, so the thumb reaches exactly
  // Max. A 400 client with Max 200 gives range 0 to 599, page 400 and positions 0 to 200.
  SCROLLINFO info{sizeof(SCROLLINFO),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  ClientSize + Max - 1,
                  static_cast<UINT>(std::max(ClientSize, 0)),
                  Position,
                  0};
  SetScrollInfo(Handle(), Bar, &info, TRUE);
  ShowScrollBar(Handle(), Bar, TRUE);
}

void TVelmoraView::UnlockPaint() {
  // Only the unlock that brings the count to zero relays the view; an unlock with no lock is
  // ignored.
  if (paintLock_ > 0 && --paintLock_ == 0) Update();
}

// ---- Zoom and scroll -------------------------------------------------------------------------

void TVelmoraView::SetZoom(int Percent) {
  // Zero or negative values and the current zoom are ignored. The selection is dropped because it
  // is stored in zoomed pixels.
  if (Percent <= 0 || Percent == zoom_) return;
  Deselect();
  zoom_ = Percent;
  Update();
  // Paints at once instead of waiting for WM_PAINT, unless a lock is held; UnlockPaint then does
  // the layout.
  if (HandleAllocated() && !paintLock_) {
    ValidateRect(Handle(), nullptr);
    Paint();
  }
  // Change code 1 reports a zoom, 0 a scroll.
  ViewChange(1);
}

void TVelmoraView::ZoomToFit() {
  const int pw = Bitmap().Width(), ph = Bitmap().Height();
  if (pw == 0 || ph == 0) return;
  // Fits the control's full size, truncated: a 1000×500 picture in a 400×300 control gives 40
  // across and 60 down, so 40%.
  const auto fitX = static_cast<int>(Width() / (pw / 100.0L));
  const auto fitY = static_cast<int>(Height() / (ph / 100.0L));
  SetZoom(std::min(fitX, fitY));
}

void TVelmoraView::ZoomAt(int X, int Y, int Percent) {
  LockPaint();
  // The bitmap point under the cursor is taken at the old zoom and then centred in the client at
  // the new one.
  const int bx = XScreenToBmp(X), by = YScreenToBmp(Y);
  SetZoom(Percent);
  SetScroll(static_cast<int>(bx * zoom_ / 100.0L - ClientWidth() / 2),
            static_cast<int>(by * zoom_ / 100.0L - ClientHeight() / 2));
  UnlockPaint();
}

void TVelmoraView::SetScroll(int X, int Y) {
  // Clamped to 0..max, so a negative drag or an oversized value stops at the edge.
  scrollX_ = std::clamp(X, 0, maxX_);
  scrollY_ = std::clamp(Y, 0, maxY_);
  if (!paintLock_) Invalidate();
  ViewChange(0);
  if (selected_) StartAnimation();
  if (scrollBars_ && HandleAllocated()) {
    if (maxX_ >= 1) SetScrollPos(Handle(), SB_HORZ, scrollX_, TRUE);
    if (maxY_ >= 1) SetScrollPos(Handle(), SB_VERT, scrollY_, TRUE);
  }
}

// Client to bitmap pixels: at 200% with a scroll of 50 and no offset, X 10 gives 100 / 200 × 60 =
// 30.
int TVelmoraView::XScreenToBmp(int X) const { return RoundInt(100.0L / zoom_ * (X + scrollX_ - offX_)); }
int TVelmoraView::YScreenToBmp(int Y) const { return RoundInt(100.0L / zoom_ * (Y + scrollY_ - offY_)); }

void TVelmoraView::ScrollMessage(int Bar, TMessage& Message) {
  const int code = LOWORD(Message.WParam);
  const int current = Bar == SB_VERT ? scrollY_ : scrollX_;
  const int max = Bar == SB_VERT ? maxY_ : maxX_;
  int pos = current;
  switch (code) {
    case SB_LINEUP: pos = current - kLineStep; break;
    case SB_LINEDOWN: pos = current + kLineStep; break;
    case SB_PAGEUP: pos = current - kPageStep; break;
    case SB_PAGEDOWN: pos = current + kPageStep; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The message carries 16 bits; when the bar's own track position agrees with them, it is the
      // whole position.
      pos = HIWORD(Message.WParam);
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (HandleAllocated() && GetScrollInfo(Handle(), Bar, &info) && (info.nTrackPos & 0xFFFF) == pos)
        pos = info.nTrackPos;
      break;
    }
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = max; break;
    default: break;
  }
  if (Bar == SB_VERT) SetScrollY(pos);
  else
    SetScrollX(pos);
  Message.Result = 0;
}

void TVelmoraView::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // No erase is needed: Paint covers every client pixel with the picture or the background.
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_HSCROLL: return ScrollMessage(SB_HORZ, Message);
    case WM_VSCROLL: return ScrollMessage(SB_VERT, Message);
    case WM_SIZE:
      // The base class runs first so the client size is current before the relayout.
      TCustomControl::WndProc(Message);
      Update();
      return;
    case WM_PALETTECHANGED:
      // Another window's palette changed the screen's colours: the picture maps onto them afresh.
      if (HandleAllocated() && reinterpret_cast<HWND>(Message.WParam) != Handle()) Invalidate();
      TCustomControl::WndProc(Message);
      return;
    default: TCustomControl::WndProc(Message);
  }
}

// ---- Painting --------------------------------------------------------------------------------

void TVelmoraView::Paint() {
  if (paintLock_) return;
  HDC dc = Canvas()->Handle();
  TBitmap& bitmap = Bitmap();
  const int pw = bitmap.Width(), ph = bitmap.Height();
  const int cw = ClientWidth(), ch = ClientHeight();
  // The brush is deleted on every path out of this method.
  HBRUSH background = CreateSolidBrush(ColorToRGB(static_cast<TColor>(Background())));
  // Nothing to stretch (no picture, or zoomed to nothing): the background alone.
  if (pw < 1 || ph < 1 || zoomedW_ <= 0 || zoomedH_ <= 0 || drawW_ <= 0 || drawH_ <= 0) {
    Fill(dc, 0, 0, cw, ch, background);
    DeleteObject(background);
    return;
  }
  // When not centred the picture sits at the top left, and the strip to its right and the strip
  // below it are filled.
  if ((drawW_ < cw || drawH_ < ch) && !center_) {
    Fill(dc, drawW_, 0, cw, ch, background);
    Fill(dc, 0, drawH_, drawW_, ch, background);
  }
  // Visible part in source pixels: 640 wide at 200% (1280) scrolled by 100 with drawW_ 400 gives
  // srcX 50 and srcW 200. The clamps keep at least one pixel inside the bitmap.
  int srcX = RoundInt(static_cast<long double>(pw) / zoomedW_ * scrollX_);
  int srcW = RoundInt(static_cast<long double>(pw) / zoomedW_ * drawW_);
  int srcY = RoundInt(static_cast<long double>(ph) / zoomedH_ * scrollY_);
  int srcH = RoundInt(static_cast<long double>(ph) / zoomedH_ * drawH_);
  srcX = std::clamp(srcX, 0, pw - 1);
  srcY = std::clamp(srcY, 0, ph - 1);
  srcW = std::clamp(srcW, 1, pw - srcX);
  srcH = std::clamp(srcH, 1, ph - srcY);
  if (center_) {
    // When centred, the four bands around the picture are filled.
    Fill(dc, 0, 0, cw, offY_, background);
    Fill(dc, 0, offY_ + drawH_, cw, ch, background);
    Fill(dc, 0, offY_, offX_, offY_ + drawH_, background);
    Fill(dc, offX_ + drawW_, offY_, cw, offY_ + drawH_, background);
  }
  DeleteObject(background);
  // COLORONCOLOR drops skipped rows and columns instead of blending them.
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  std::vector<BYTE> info;
  if (DescribeBitmap(bitmap, info)) {
    // The memory is bottom-up: source rows count from the bottom.
    StretchDIBits(dc, offX_, offY_, drawW_, drawH_, srcX, ph - srcY - srcH, srcW, srcH, bitmap.ScanLine(ph - 1),
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
  } else {
    // Formats DescribeBitmap cannot describe are stretched from the bitmap's own canvas.
    StretchBlt(dc, offX_, offY_, drawW_, drawH_, bitmap.Canvas()->Handle(), srcX, srcY, srcW, srcH, SRCCOPY);
  }
  SetStretchBltMode(dc, oldMode);
  // The frame is redrawn over the fresh picture once the animation has taken its first step.
  if (selected_ && phase_ > 0) DrawFrame();
}

// ---- Assign ----------------------------------------------------------------------------------

void TVelmoraView::Assign(TPersistent* Source) {
  if (!Source) {
    // No source clears the picture to the background colour.
    FillBitmap(Bitmap(), Background());
    Update();
    return;
  }
  if (auto* view = dynamic_cast<TVelmoraView*>(Source)) {
    if (view == this) return;
    CopyBitmap(view->Bitmap(), Bitmap());
    // The base setter avoids this class's relayout and event, which run once below.
    TVelmoraPicture::SetBackground(view->Background());
    SetDpi(view->DpiX(), view->DpiY());
    Update();
    ImageChange();
    return;
  }
  if (auto* source = dynamic_cast<TBitmap*>(Source)) {
    TBitmap& bitmap = Bitmap();
    // Shrinking to one pixel first means the format switch converts a single pixel, not the old
    // picture. Source types other than a view or a bitmap are ignored.
    bitmap.SetWidth(1);
    bitmap.SetHeight(1);
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetWidth(source->Width());
    bitmap.SetHeight(source->Height());
    bitmap.Canvas()->Draw(0, 0, source);
    Update();
    ImageChange();
  }
}

// ---- Mouse -----------------------------------------------------------------------------------

void TVelmoraView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The press point and the scroll at that moment are the base for measuring drags.
  down_ = {X, Y};
  downScrollX_ = scrollX_;
  downScrollY_ = scrollY_;
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TVelmoraView::MouseMove(TShiftState Shift, int X, int Y) {
  if (MouseCapture()) {
    // Scrolling moves against the mouse: dragging 30 pixels left scrolls 30 right. Otherwise the
    // selection stretches from the press point.
    if (mouseInteract_.Contains(miScroll)) SetScroll(downScrollX_ + down_.x - X, downScrollY_ + down_.y - Y);
    else if (mouseInteract_.Contains(miSelect) || mouseInteract_.Contains(miSelectZoom))
      Select(down_.x, down_.y, X, Y);
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TVelmoraView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A click without movement zooms around the click point: the left button zooms in, the right
  // button out.
  if (mouseInteract_.Contains(miZoom) && X == down_.x && Y == down_.y) {
    if (Button == mbLeft) ZoomAt(X, Y, ZoomInStep(zoom_));
    else if (Button == mbRight)
      ZoomAt(X, Y, ZoomOutStep(zoom_));
  } else if (mouseInteract_.Contains(miScroll)) {
    SetScroll(downScrollX_ + down_.x - X, downScrollY_ + down_.y - Y);
  } else if (mouseInteract_.Contains(miSelectZoom) && selected_) {
    ZoomToSelection();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TVelmoraView::ZoomToSelection() {
  const TRect r = SelectedRect();
  LockPaint();
  // Fits the selection to the control. Selecting bitmap columns 0 to 99 in a 500-pixel-wide
  // control gives 500 / 1.00 = 500%; the scroll then puts the selection's top left at the corner.
  const auto fitX = static_cast<int>(Width() / ((r.right - r.left + 1) / 100.0L));
  const auto fitY = static_cast<int>(Height() / ((r.bottom - r.top + 1) / 100.0L));
  SetZoom(std::min(fitX, fitY));
  SetScroll(static_cast<int>(r.left * zoom_ / 100.0L), static_cast<int>(r.top * zoom_ / 100.0L));
  UnlockPaint();
}

// ---- Selection -------------------------------------------------------------------------------

TRect TVelmoraView::SelectedRect() const {
  // Zoomed-picture pixels back to bitmap pixels: at 200%, a left of 50 becomes 25.
  const auto toBmp = [this](int v) { return RoundInt(v * 100.0L / zoom_); };
  return {toBmp(selection_.left), toBmp(selection_.top), toBmp(selection_.right), toBmp(selection_.bottom)};
}

void TVelmoraView::Select(int X1, int Y1, int X2, int Y2) {
  // A rectangle with no width or height clears the selection.
  if (X1 == X2 || Y1 == Y2) {
    Deselect();
    return;
  }
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  // Corners are sorted and clipped to the client, then shifted into zoomed-picture pixels and
  // clamped to the picture's last pixel.
  X2 = std::min(X2, ClientWidth() - 1);
  Y2 = std::min(Y2, ClientHeight() - 1);
  X1 = std::max(X1, 0);
  Y1 = std::max(Y1, 0);
  // Stopping first erases any frame drawn for the old rectangle.
  StopAnimation();
  const int limitX = std::max(0, RoundInt((Bitmap().Width() - 1) * zoom_ / 100.0L));
  const int limitY = std::max(0, RoundInt((Bitmap().Height() - 1) * zoom_ / 100.0L));
  const auto zx = [&](int x) { return std::clamp(x + scrollX_ - offX_, 0, limitX); };
  const auto zy = [&](int y) { return std::clamp(y + scrollY_ - offY_, 0, limitY); };
  selection_ = {zx(X1), zy(Y1), zx(X2), zy(Y2)};
  selected_ = true;
  StartAnimation();
}

void TVelmoraView::Deselect() {
  if (!selected_) return;
  StopAnimation();
  selected_ = false;
  Invalidate();
}

void TVelmoraView::StartAnimation() {
  // Phase 0 and a 1 ms interval make the first timer tick come almost at once; the direct step
  // below draws the first frame.
  phase_ = 0;
  selTimer_->SetOnTimer([this](TObject* Sender) { AnimationStep(Sender); });
  selTimer_->SetInterval(1);
  selTimer_->SetEnabled(true);
  AnimationStep(selTimer_);
}

void TVelmoraView::StopAnimation() {
  selTimer_->SetEnabled(false);
  selTimer_->SetInterval(0);
  selTimer_->SetOnTimer(nullptr);
  // Only a frame that was actually drawn needs a repaint to remove it.
  if (phaseDrawn_) Invalidate();
  phaseDrawn_ = false;
  phase_ = 0;
}

void TVelmoraView::AnimationStep(TObject*) {
  // The first step sets the real pace: 300 ms ants, or the timer stops and leaves a still frame.
  if (phase_ == 0) {
    if (animatedSel_) selTimer_->SetInterval(kAntsInterval);
    else
      selTimer_->SetEnabled(false);
  }
  // The phase cycles 1 to 8; after 8 it wraps to 1.
  if (++phase_ >= kFrameStep) phase_ = 1;
  if (!paintLock_ && HandleAllocated()) DrawFrame();
}

void TVelmoraView::DrawFrame() {
  HDC dc = Canvas()->Handle();
  // Zoomed-picture coordinates back to client coordinates through the scroll and centring offsets.
  const int left = selection_.left - scrollX_ + offX_, top = selection_.top - scrollY_ + offY_;
  const int right = selection_.right - scrollX_ + offX_, bottom = selection_.bottom - scrollY_ + offY_;
  phaseDrawn_ = true;
  // A selection narrower or shorter than nine pixels gets a plain outline that inverts the pixels
  // under it.
  if (right - left < kFrameStep || bottom - top < kFrameStep) {
    const int oldRop = SetROP2(dc, R2_NOT);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, left, top, right + 1, bottom + 1);
    SelectObject(dc, oldBrush);
    SetROP2(dc, oldRop);
    return;
  }
  HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, black);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, left, top, right + 1, bottom + 1);
  // White dots every other pixel, moving along with the phase.
  const COLORREF white = RGB(255, 255, 255);
  // White dots every second pixel from the phase offset; each new phase shifts the dots along the
  // black outline.
  for (int x = left + phase_; x <= right; x += 2) {
    SetPixelV(dc, x, top, white);
    SetPixelV(dc, x, bottom, white);
  }
  for (int y = top + phase_; y <= bottom; y += 2) {
    SetPixelV(dc, left, y, white);
    SetPixelV(dc, right, y, white);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(black);
}
