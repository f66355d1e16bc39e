// Scrolling windowed controls: the two frame scroll bars, their painting and mouse work, and the
// children moved by the positions.
#include "classlib/forms_scrolling.h"

#include "win32/scrollbar_draw.h"
#include "win32/syscolor.h"

namespace {

// Timer id for auto-repeat while a scroll bar arrow or track area is held down.
constexpr UINT_PTR kRepeatTimer = 1;

int BarThickness(TScrollBarKind Kind) { return GetSystemMetrics(Kind == sbVertical ? SM_CXVSCROLL : SM_CYHSCROLL); }

}  // namespace

// ---- TControlScrollBar ------------------------------------------------------------------------
void TControlScrollBar::Assign(TPersistent* Source) {
  // Only another TControlScrollBar is copied. Any other source goes to TPersistent::Assign, which
  // ends in AssignError and throws. SetRange runs before SetPosition so that the copied position
  // is clamped against the new range.
  auto* bar = dynamic_cast<TControlScrollBar*>(Source);
  if (!bar) return TPersistent::Assign(Source);
  increment_ = bar->increment_;
  tracking_ = bar->tracking_;
  visible_ = bar->visible_;
  SetRange(bar->range_);
  SetPosition(bar->position_);
}

int TControlScrollBar::ControlSize() {
  return kind_ == sbVertical ? control_->ClientHeight() : control_->ClientWidth();
}

// Range minus the visible extent, or 0 while the bar is hidden. For example, a range of 500 with a
// client height of 200 gives 300.
int TControlScrollBar::MaxPosition() { return shown_ ? std::max(0, range_ - ControlSize()) : 0; }

// The children move opposite to the position. Going from 0 to 30 gives a delta of -30, so
// ScrollBy(0, -30) lifts every child by 30 pixels.
void TControlScrollBar::SetPosition(int Value) {
  Value = std::clamp(Value, 0, MaxPosition());
  if (Value == position_) return;
  const int delta = position_ - Value;
  position_ = Value;
  if (kind_ == sbVertical) control_->ScrollBy(0, delta);
  else
    control_->ScrollBy(delta, 0);
  if (control_->HandleAllocated()) control_->PaintBars();
}

// A negative range is stored as 0. The control then decides again which bars to show.
void TControlScrollBar::SetRange(int Value) {
  range_ = std::max(0, Value);
  control_->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool Value) {
  visible_ = Value;
  control_->UpdateScrollBars();
}

// Line steps move by increment_ and page steps by the visible extent. SetPosition clamps, so
// stepping past either end stops there. Thumb dragging moves the content only while tracking_ is
// set. The final SB_THUMBPOSITION always applies, and any other code such as SB_ENDSCROLL is
// ignored.
void TControlScrollBar::ScrollMessage(WORD Code, int ThumbPos) {
  switch (Code) {
    case SB_LINEUP: SetPosition(position_ - increment_); break;
    case SB_LINEDOWN: SetPosition(position_ + increment_); break;
    case SB_PAGEUP: SetPosition(position_ - ControlSize()); break;
    case SB_PAGEDOWN: SetPosition(position_ + ControlSize()); break;
    case SB_THUMBPOSITION: SetPosition(ThumbPos); break;
    case SB_THUMBTRACK:
      if (tracking_) SetPosition(ThumbPos);
      break;
    case SB_TOP: SetPosition(0); break;
    case SB_BOTTOM: SetPosition(MaxPosition()); break;
    default: break;
  }
}

// ---- TScrollingWinControl ---------------------------------------------------------------------
TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      horz_(new TControlScrollBar(this, sbHorizontal)),
      vert_(new TControlScrollBar(this, sbVertical)) {}

// Raising updating_ makes any UpdateScrollBars call reached while the bars are being deleted
// return at once.
TScrollingWinControl::~TScrollingWinControl() {
  ++updating_;
  delete horz_;
  delete vert_;
}

void TScrollingWinControl::SetAutoScroll(bool Value) {
  autoScroll_ = Value;
  UpdateScrollBars();
}

// A window created after the bars are decided starts with the matching scroll styles.
void TScrollingWinControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (horz_->shown_) Params.Style |= WS_HSCROLL;
  if (vert_->shown_) Params.Style |= WS_VSCROLL;
}

// Bar sizes and style changes need a window, so the bars are decided again once one exists.
void TScrollingWinControl::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateScrollBars();
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  TWinControl::AlignControls(AControl, Rect);
  UpdateScrollBars();
}

// Alignment is disabled while children move so that it does not pull them back into place.
// updating_ blocks UpdateScrollBars, which AlignControls triggers, from running again partway
// through the move.
void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY) {
  if (!DeltaX && !DeltaY) return;
  ++updating_;
  DisableAlign();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
  }
  EnableAlign();
  --updating_;
  Invalidate();
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || AControl->Parent() != this) return;
  // start is the child's edge in client coordinates. A negative start scrolls back by that amount.
  // Overflow scrolls forward, but never past the child's leading edge. For example, with client
  // 200, a child at 150 with width 100 scrolls by min(150, 50) = 50, while a child at 250 with
  // width 400 scrolls by 250 and ends up at 0.
  auto scroll = [](TControlScrollBar* bar, int start, int size, int extent) {
    if (start < 0) bar->SetPosition(bar->Position() + start);
    else if (start + size > extent)
      bar->SetPosition(bar->Position() + std::min(start, start + size - extent));
  };
  scroll(horz_, AControl->Left(), AControl->Width(), ClientWidth());
  scroll(vert_, AControl->Top(), AControl->Height(), ClientHeight());
}

// Adding the current position turns on-screen edges into content extents. For example, a child at
// top -30 with height 100 and position 30 gives a bottom of 100. Hidden children do not count.
void TScrollingWinControl::CalcAutoRange() {
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    right = std::max(right, c->Left() + c->Width() + horz_->position_);
    bottom = std::max(bottom, c->Top() + c->Height() + vert_->position_);
  }
  horz_->range_ = right;
  vert_->range_ = bottom;
}

// The updating_ counter stops this method from running again through the style and position
// changes below.
void TScrollingWinControl::UpdateScrollBars() {
  if (updating_ || ComponentState().Contains(csDestroying)) return;
  ++updating_;
  if (autoScroll_) CalcAutoRange();
  // The client area with neither bar, then each bar where the content does not fit.
  const int fullW = ClientWidth() + (vert_->shown_ && HandleAllocated() ? BarThickness(sbVertical) : 0);
  const int fullH = ClientHeight() + (horz_->shown_ && HandleAllocated() ? BarThickness(sbHorizontal) : 0);
  // The vertical bar is tested against the full height first. The horizontal bar is then tested
  // against the width left after any vertical bar. If only the horizontal bar is needed, it takes
  // height, so the vertical bar is tested again. For example, a full height of 200, a range of 190
  // and a bar thickness of 17 give 190 > 183, so the vertical bar is shown.
  bool needV = vert_->visible_ && vert_->range_ > fullH;
  const bool needH = horz_->visible_ && horz_->range_ > fullW - (needV ? BarThickness(sbVertical) : 0);
  if (needH && !needV) needV = vert_->visible_ && vert_->range_ > fullH - BarThickness(sbHorizontal);
  if (needH != horz_->shown_ || needV != vert_->shown_) {
    horz_->shown_ = needH;
    vert_->shown_ = needV;
    if (HandleAllocated()) {
      DWORD style = static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE)) & ~(WS_HSCROLL | WS_VSCROLL);
      if (needH) style |= WS_HSCROLL;
      if (needV) style |= WS_VSCROLL;
      SetWindowLongA(Handle(), GWL_STYLE, static_cast<LONG_PTR>(style));
      // SWP_FRAMECHANGED makes Windows recompute the non-client area, so the client size reflects
      // the new bars.
      SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  --updating_;
  // Positions past the new ends come back within them.
  horz_->SetPosition(horz_->position_);
  vert_->SetPosition(vert_->position_);
  if (HandleAllocated()) PaintBars();
}

// The rectangle is in window coordinates, just right of or just below the client area. This
// matches the window DC that PaintBars draws on.
RECT TScrollingWinControl::BarRect(TControlScrollBar* Bar) {
  const POINT c = WindowPointOfClient(0, 0);
  const int w = ClientWidth(), h = ClientHeight();
  if (Bar->kind_ == sbVertical) return {c.x + w, c.y, c.x + w + BarThickness(sbVertical), c.y + h};
  return {c.x, c.y + h, c.x + w, c.y + h + BarThickness(sbHorizontal)};
}

// Converts client coordinates to screen coordinates, then subtracts the window's top-left corner.
POINT TScrollingWinControl::WindowPointOfClient(int X, int Y) {
  POINT p{X, Y};
  ::ClientToScreen(Handle(), &p);
  RECT window;
  GetWindowRect(Handle(), &window);
  return {p.x - window.left, p.y - window.top};
}

namespace {

scrollbar::Geometry GeometryOf(TControlScrollBar* Bar, const RECT& Rect, int Page) {
  return {Rect, Bar->Kind() == sbVertical, 0, Bar->MaxPosition(), Bar->Position(), Page};
}

}  // namespace

// The bars are drawn here by the class library itself, on the window DC. Only the pressed bar
// shows its pressed part. When both bars are shown, the square where they meet is filled with the
// button face colour.
void TScrollingWinControl::PaintBars() {
  if (!horz_->shown_ && !vert_->shown_) return;
  HDC dc = GetWindowDC(Handle());
  for (TControlScrollBar* bar : {horz_, vert_}) {
    if (!bar->shown_) continue;
    const auto part = static_cast<scrollbar::Part>(bar == pressedBar_ ? pressedPart_ : 0);
    scrollbar::DrawScrollBar(dc, GeometryOf(bar, BarRect(bar), bar->ControlSize()), part, Enabled());
  }
  if (horz_->shown_ && vert_->shown_) {
    const RECT v = BarRect(vert_), h = BarRect(horz_);
    RECT corner{v.left, h.top, v.right, h.bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
  ReleaseDC(Handle(), dc);
}

// Capturing the mouse keeps the moves and the release coming to this control. On the thumb, the
// offset inside it is recorded so the thumb does not jump under the pointer. On any other part,
// one scroll step is sent at once and the repeat timer starts at 400 ms. codes maps the part
// number to a scroll code. The SB_ENDSCROLL entries are ignored by ScrollMessage.
void TScrollingWinControl::PressBar(TControlScrollBar* Bar, POINT WindowPoint) {
  const RECT rect = BarRect(Bar);
  const auto g = GeometryOf(Bar, rect, Bar->ControlSize());
  pressedBar_ = Bar;
  pressedPart_ = scrollbar::ScrollPartAt(g, WindowPoint);
  const UINT msg = Bar->kind_ == sbVertical ? WM_VSCROLL : WM_HSCROLL;
  SetCapture(Handle());
  if (pressedPart_ == scrollbar::kThumb) {
    const RECT thumb = scrollbar::ThumbRect(g);
    thumbGrip_ = Bar->kind_ == sbVertical ? WindowPoint.y - thumb.top : WindowPoint.x - thumb.left;
    trackPos_ = Bar->position_;
  } else {
    static const WORD codes[] = {SB_ENDSCROLL, SB_LINEUP, SB_PAGEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_LINEDOWN};
    // An LParam of 0 makes WndProc send this to this control's own ScrollMessage.
    Perform(msg, codes[pressedPart_], 0);
    SetTimer(Handle(), kRepeatTimer, 400, nullptr);
  }
  PaintBars();
}

// The thumb position comes from the pointer minus the grip offset. Moves send SB_THUMBTRACK, and
// any other message, including the release, sends SB_THUMBPOSITION. Timer ticks repeat the step
// every 100 ms, but only while the pointer is still over the pressed part.
void TScrollingWinControl::TrackBar(UINT Msg, POINT WindowPoint) {
  TControlScrollBar* bar = pressedBar_;
  const UINT scroll = bar->kind_ == sbVertical ? WM_VSCROLL : WM_HSCROLL;
  const auto g = GeometryOf(bar, BarRect(bar), bar->ControlSize());
  if (pressedPart_ == scrollbar::kThumb) {
    const int along = bar->kind_ == sbVertical ? WindowPoint.y : WindowPoint.x;
    trackPos_ = scrollbar::PosAtThumb(g, along - thumbGrip_);
    if (Msg == WM_MOUSEMOVE) Perform(scroll, MAKEWPARAM(SB_THUMBTRACK, trackPos_), 0);
    else
      Perform(scroll, MAKEWPARAM(SB_THUMBPOSITION, trackPos_), 0);
  } else if (Msg == WM_TIMER) {
    SetTimer(Handle(), kRepeatTimer, 100, nullptr);
    static const WORD codes[] = {SB_ENDSCROLL, SB_LINEUP, SB_PAGEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_LINEDOWN};
    if (scrollbar::ScrollPartAt(g, WindowPoint) == pressedPart_) Perform(scroll, codes[pressedPart_], 0);
  }
  // The release stops the repeat, frees the mouse, clears the pressed state, and repaints the bars
  // without a pressed part.
  if (Msg == WM_LBUTTONUP) {
    KillTimer(Handle(), kRepeatTimer);
    pressedBar_ = nullptr;
    pressedPart_ = 0;
    ReleaseCapture();
    Perform(scroll, SB_ENDSCROLL, 0);
    PaintBars();
  }
}

void TScrollingWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      // A zero LParam marks a message from this control's own frame bars, not from a child scroll
      // bar window.
      if (!Message.LParam) {
        (Message.Msg == WM_VSCROLL ? vert_ : horz_)
            ->ScrollMessage(LOWORD(Message.WParam), static_cast<short>(HIWORD(Message.WParam)));
        Message.Result = 0;
        return;
      }
      break;
    case WM_NCPAINT:
      TWinControl::WndProc(Message);
      PaintBars();
      return;
    // Non-client mouse positions arrive in screen coordinates and are converted to window
    // coordinates, the space that BarRect uses.
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (Message.WParam == HTVSCROLL || Message.WParam == HTHSCROLL) {
        POINT p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        RECT window;
        GetWindowRect(Handle(), &window);
        PressBar(Message.WParam == HTVSCROLL ? vert_ : horz_, {p.x - window.left, p.y - window.top});
        Message.Result = 0;
        return;
      }
      break;
    // While the mouse is captured, these messages carry client coordinates.
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      if (pressedBar_) {
        TrackBar(Message.Msg, WindowPointOfClient(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
        return;
      }
      break;
    case WM_NCLBUTTONUP:
      // A release read before the press took the mouse came as the bar's own.
      if (pressedBar_) {
        RECT window;
        GetWindowRect(Handle(), &window);
        TrackBar(WM_LBUTTONUP, {GET_X_LPARAM(Message.LParam) - window.left, GET_Y_LPARAM(Message.LParam) - window.top});
        return;
      }
      break;
    // A timer tick carries no position, so the cursor's current position is read.
    case WM_TIMER:
      if (Message.WParam == kRepeatTimer && pressedBar_) {
        POINT p;
        GetCursorPos(&p);
        RECT window;
        GetWindowRect(Handle(), &window);
        TrackBar(WM_TIMER, {p.x - window.left, p.y - window.top});
        return;
      }
      break;
    // The base handler runs first so that the client size is current before the bars are decided
    // again.
    case WM_SIZE:
      TWinControl::WndProc(Message);
      UpdateScrollBars();
      return;
    default: break;
  }
  TWinControl::WndProc(Message);
}

// ---- TScrollBox -------------------------------------------------------------------------------
TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  // Default size 185×41. The position is kept as it is.
  SetBounds(Left(), Top(), 185, 41);
  SetTabStop(false);
  SetParentColor(true);  // a scroll box shows its form's face, not a window's white
}

// The border is a window style, so an existing window has to be created again to show the change.
void TScrollBox::SetBorderStyle(TBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

// A single border is drawn as a sunken client edge when Ctl3D is set, and as a flat border
// otherwise. Any other style adds no border.
void TScrollBox::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  if (borderStyle_ != bsSingle) return;
  if (Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
  else
    Params.Style |= WS_BORDER;
}
