// The image viewer's selection (animated striped frame, eight handles), the mouse on its paint
// box (moving the picture, moving, resizing or drawing the selection) and its cursors.
#include <algorithm>

#include "graphics/library.h"
#include "graphics/pg_image.h"
#include "classlib/forms.h"

namespace {

constexpr int kHandleMargin = 8;  // the handles lie up to 8 pixels outside the frame
constexpr int kHandleSide = 5;
// Both timers tick every 50 ms, and auto-scroll moves a bar by 5 pixels per tick, so holding the
// mouse past an edge scrolls about 100 pixels a second.
constexpr int kAutoScrollStep = 5;
constexpr unsigned kSelectionTickMs = 50;

// Values of dragState_. The eight handle states follow the order in which HandleRects fills its
// array, so HandleAt can return dragTopLeft plus an index. Every value from dragSelection up marks
// a drag that changes the selection; such drags get auto-scroll and end in OnSelectionMade.
enum TDragStateValue {
  dragNone = 0,
  dragPicture = 1,
  dragSelection = 2,
  dragNewSelection = 3,
  dragTopLeft = 4,
  dragTopMiddle,
  dragTopRight,
  dragLeftMiddle,
  dragRightMiddle,
  dragBottomLeft,
  dragBottomMiddle,
  dragBottomRight
};

// The eight handle squares of a display rectangle, in the order of the drag states 4..11: five
// pixels square, three pixels off the frame, the middle ones centred on its sides.
void HandleRects(const TRect& R, TRect (&Out)[8]) {
  // With kFar 8 and kNear 3, a handle spans from 8 to 3 pixels outside an edge: a left edge at 100
  // gives x from 92 up to 97, exclusive. kBefore 2 and kAfter 3 split the side about a midpoint,
  // so midX 150 gives 148 up to 153.
  constexpr int kFar = kHandleMargin, kNear = kHandleMargin - kHandleSide;
  constexpr int kBefore = kHandleSide / 2, kAfter = kHandleSide - kBefore;
  const int midX = (R.left + R.right) / 2, midY = (R.top + R.bottom) / 2;
  Out[0] = TRect{R.left - kFar, R.top - kFar, R.left - kNear, R.top - kNear};
  Out[1] = TRect{midX - kBefore, R.top - kFar, midX + kAfter, R.top - kNear};
  Out[2] = TRect{R.right + kNear, R.top - kFar, R.right + kFar, R.top - kNear};
  Out[3] = TRect{R.left - kFar, midY - kBefore, R.left - kNear, midY + kAfter};
  Out[4] = TRect{R.right + kNear, midY - kBefore, R.right + kFar, midY + kAfter};
  Out[5] = TRect{R.left - kFar, R.bottom + kNear, R.left - kNear, R.bottom + kFar};
  Out[6] = TRect{midX - kBefore, R.bottom + kNear, midX + kAfter, R.bottom + kFar};
  Out[7] = TRect{R.right + kNear, R.bottom + kNear, R.right + kFar, R.bottom + kFar};
}

bool Inside(const TRect& R, int X, int Y) { return X >= R.left && X < R.right && Y >= R.top && Y < R.bottom; }

}  // namespace

// ---- The selection -------------------------------------------------------------------------------

void TPGImage::SetSelection(bool Value) {
  // Returning on no change means the animation timer is created only when the selection turns on
  // and deleted only when it turns off, and OnSelectionChange fires only for a real change.
  if (Value == selection_) return;
  selection_ = Value;
  if (Value && !animationTimer_) {
    animationTimer_ = new TTimer(nullptr);
    animationTimer_->SetInterval(kSelectionTickMs);
    animationTimer_->SetOnTimer([this](TObject* Sender) { AnimateSelection(Sender); });
  } else if (!Value) {
    delete animationTimer_;
    animationTimer_ = nullptr;
  }
  picBox_->Invalidate();
  if (OnSelectionChange) OnSelectionChange(this);
}

// Each slot's brush and pattern bitmap are freed together; SelectionBrush rebuilds a slot on its
// next use, so clearing all eight is enough for a new colour to show.
void TPGImage::FreeSelectionBrushes() {
  for (int i = 0; i < 8; ++i) {
    delete brushes_[i];
    brushes_[i] = nullptr;
    delete patterns_[i];
    patterns_[i] = nullptr;
  }
}

// No repaint is asked for here; the frame takes the new colour the next time it is drawn.
void TPGImage::SetSelectionColor1(TColor Value) {
  if (Value == selectionColor1_) return;
  selectionColor1_ = Value;
  FreeSelectionBrushes();
}

void TPGImage::SetSelectionColor2(TColor Value) {
  if (Value == selectionColor2_) return;
  selectionColor2_ = Value;
  FreeSelectionBrushes();
}

// Index must be 0..7; a slot is built on first use and kept until FreeSelectionBrushes.
TBrush* TPGImage::SelectionBrush(int Index) {
  if (!brushes_[Index]) {
    // Diagonal stripes four pixels wide, shifted by the index.
    auto* pattern = new TBitmap;
    pattern->SetWidth(8);
    pattern->SetHeight(8);
    // A pixel takes colour 2 when (x + y − Index + 8) mod 8 is 4 to 7, and colour 1 otherwise; the
    // +8 keeps the sum at 1 or more for Index up to 7. With Index 0, (0,0) gets colour 1 and (2,2)
    // gets colour 2, and each step of Index moves the stripes one pixel along the diagonal.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        pattern->Canvas()->SetPixels(x, y, (x + y - Index + 8) % 8 > 3 ? selectionColor2_ : selectionColor1_);
    // The bitmap is kept beside the brush so FreeSelectionBrushes can delete both.
    patterns_[Index] = pattern;
    brushes_[Index] = new TBrush;
    brushes_[Index]->SetBitmap(pattern);
  }
  return brushes_[Index];
}

// Repaints only four strips around the frame, moved from paint-box to scroll-box coordinates by
// picBox_'s Left and Top. The margin is 8 when handles are drawn, since they reach that far out,
// and 1 otherwise, which is enough for the frame drawn one pixel outside the rectangle.
void TPGImage::InvalidateSelectionBand() {
  if (!selection_ || !HandleAllocated()) return;
  const int margin = actionMode_ == amMoveResizeCreateSelection ? kHandleMargin : 1;
  TRect r = SelectionDisplayRect();
  r = TRect{r.left + picBox_->Left(), r.top + picBox_->Top(), r.right + picBox_->Left(), r.bottom + picBox_->Top()};
  const RECT strips[4] = {{r.left - margin, r.top - margin, r.left, r.bottom + margin},
                          {r.left - margin, r.top - margin, r.right + margin, r.top},
                          {r.right, r.top - margin, r.right + margin, r.bottom + margin},
                          {r.left - margin, r.bottom, r.right + margin, r.bottom + margin}};
  for (const RECT& s : strips) InvalidateRect(Handle(), &s, FALSE);
}

// Bounds are in image coordinates. The band is invalidated before the fields change and again
// after, so both the old frame and the new one are repainted; Update then paints at once, keeping
// the frame under the mouse during a drag. OnSelectionChange fires even while no selection is
// shown.
void TPGImage::SetSelectionBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (ALeft == selLeft_ && ATop == selTop_ && AWidth == selWidth_ && AHeight == selHeight_) return;
  InvalidateSelectionBand();
  selLeft_ = ALeft;
  selTop_ = ATop;
  selWidth_ = AWidth;
  selHeight_ = AHeight;
  InvalidateSelectionBand();
  if (OnSelectionChange) OnSelectionChange(this);
  if (selection_) Update();
}

void TPGImage::DrawSelectionFrameOn(TCanvas* Canvas) {
  const TRect r = SelectionDisplayRect();
  // The double modulo keeps the index in 0..7 when left plus top is negative. For example, phase 3
  // with left + top = −13 gives −10 % 8 = −2, then (−2 + 8) % 8 = 6.
  TBrush* brush = SelectionBrush(((phase_ + r.left + r.top) % 8 + 8) % 8);
  Canvas->SetBrush(brush);
  // The frame is drawn one pixel outside the display rectangle so the selected pixels themselves
  // stay visible; handles appear only in the mode that can resize.
  Canvas->FrameRect(TRect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1});
  if (actionMode_ != amMoveResizeCreateSelection) return;
  TRect handles[8];
  HandleRects(r, handles);
  for (const TRect& h : handles) Canvas->FrameRect(h);
}

void TPGImage::DrawSelectionFrame(TObject*) {
  if (selection_) DrawSelectionFrameOn(picBox_->Canvas());
}

// The phase advances even while the window is hidden. Drawing goes straight to the paint box's DC
// outside a paint cycle, so the DC state is saved and restored around the clipping below.
void TPGImage::AnimateSelection(TObject*) {
  phase_ = (phase_ + 1) % 8;
  if (!HandleAllocated() || !IsWindowVisible(Handle())) return;
  TCanvas* c = picBox_->Canvas();
  HDC dc = c->Handle();
  const int saved = SaveDC(dc);
  // Opaque children above the paint box keep their pixels.
  bool nothingLeft = false;
  // Visible opaque children other than the paint box are clipped out, shifted into paint-box
  // coordinates. Once ExcludeClipRect reports NULLREGION nothing is left, so both the loop and the
  // drawing stop.
  for (int i = 0; i < ControlCount() && !nothingLeft; ++i) {
    TControl* child = Controls(i);
    if (child == picBox_ || !child->Visible() || !child->ControlStyle().Contains(csOpaque)) continue;
    const TRect b = child->BoundsRect();
    nothingLeft = ExcludeClipRect(dc, b.left - picBox_->Left(), b.top - picBox_->Top(), b.right - picBox_->Left(),
                                  b.bottom - picBox_->Top()) == NULLREGION;
  }
  if (!nothingLeft) DrawSelectionFrameOn(c);
  RestoreDC(dc, saved);
}

// ---- The mouse ------------------------------------------------------------------------------------

bool TPGImage::PictureScrollable() {
  // Panning is offered only when a visible scroll bar has room to move the picture on its axis.
  return (ClientWidth() < picBox_->Width() && HorzScrollBar()->IsScrollBarVisible()) ||
         (ClientHeight() < picBox_->Height() && VertScrollBar()->IsScrollBarVisible());
}

bool TPGImage::InsideSelection(int X, int Y) { return Inside(SelectionDisplayRect(), X, Y); }

// Returns the drag state of the first handle hit, dragTopLeft plus its index, or dragNone, which
// is 0 and so reads as false in the mouse-down handler's if-with-initialiser.
int TPGImage::HandleAt(int X, int Y) {
  TRect handles[8];
  HandleRects(SelectionDisplayRect(), handles);
  for (int i = 0; i < 8; ++i)
    if (Inside(handles[i], X, Y)) return dragTopLeft + i;
  return dragNone;
}

// Spans anchor_ and the mouse inclusively in image coordinates: anchor (10,20) and mouse (4,25)
// give left 4, top 20, width 7 and height 6; a click without moving gives 1 by 1.
void TPGImage::RubberBand(int X, int Y) {
  const int ix = PicBoxToImageX(X), iy = PicBoxToImageY(Y);
  const int left = std::min(ix, anchor_.x), top = std::min(iy, anchor_.y);
  SetSelectionBounds(left, top, std::max(ix, anchor_.x) - left + 1, std::max(iy, anchor_.y) - top + 1);
}

// Picks one drag in this order: a press inside an existing selection moves it; otherwise panning,
// where the mode and scroll bars allow it; otherwise a handle in amMoveResizeCreateSelection;
// otherwise a new selection in that mode. In amMoveSelectionMoveImage, a press inside the frame
// therefore moves the selection and a press outside pans.
void TPGImage::PicBoxMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft || actionMode_ == amNone) return;
  const int ix = PicBoxToImageX(X), iy = PicBoxToImageY(Y);
  const bool selects = actionMode_ == amMoveResizeCreateSelection || actionMode_ == amMoveSelection ||
                       actionMode_ == amMoveSelectionMoveImage;
  if (selects && selection_ && InsideSelection(X, Y)) {
    dragState_ = dragSelection;
    lastMouse_ = {X, Y};
    // Grabbing point (15,12) of a selection at (10,10) stores (5,2), which keeps that point under
    // the mouse while it moves.
    dragOffset_ = {ix - selLeft_, iy - selTop_};
  } else if ((actionMode_ == amMoveImage || actionMode_ == amMoveSelectionMoveImage) && PictureScrollable()) {
    dragState_ = dragPicture;
    if (Screen->Cursor() == crDefault) ::SetCursor(PGCursorGrabbingHand);
    lastMouse_ = {X, Y};
  } else if (int handle = actionMode_ == amMoveResizeCreateSelection && selection_ ? HandleAt(X, Y) : dragNone) {
    dragState_ = handle;
    const bool left = handle == dragTopLeft || handle == dragLeftMiddle || handle == dragBottomLeft;
    const bool right = handle == dragTopRight || handle == dragRightMiddle || handle == dragBottomRight;
    const bool top = handle == dragTopLeft || handle == dragTopMiddle || handle == dragTopRight;
    const bool bottom = handle == dragBottomLeft || handle == dragBottomMiddle || handle == dragBottomRight;
    // Left and top handles store the offset from the edge, while right and bottom handles store
    // the mouse position minus the size, so mouse-move gets the new size as ix − offset. For
    // example, width 20 grabbed at ix 31 gives offset 11, and moving to 41 gives width 30.
    dragOffset_.x = left ? ix - selLeft_ : right ? ix - selWidth_ : 0;
    dragOffset_.y = top ? iy - selTop_ : bottom ? iy - selHeight_ : 0;
  } else if (actionMode_ == amMoveResizeCreateSelection) {
    dragState_ = dragNewSelection;
    // The selection is switched on first, since InvalidateSelectionBand does nothing without it
    // and RubberBand's first frame would not be painted.
    SetSelection(true);
    anchor_ = {ix, iy};
    RubberBand(X, Y);
  }
  // Capture keeps move and up messages coming to the paint box while the button is held outside
  // it.
  if (dragState_ == dragNone) return;
  picBox_->SetMouseCapture(true);
  // Panning gets no auto-scroll timer; every selection drag does, and mouse-up deletes it.
  if (dragState_ >= dragSelection && !autoScrollTimer_) {
    autoScrollTimer_ = new TTimer(nullptr);
    autoScrollTimer_->SetInterval(kSelectionTickMs);
    autoScrollTimer_->SetOnTimer([this](TObject* Sender) { AutoScrollTick(Sender); });
  }
}

// Reads the cursor position itself, so scrolling goes on while the mouse is held still outside the
// client. Scrolling right or down stops once Position reaches Range minus the client size.
void TPGImage::AutoScrollTick(TObject*) {
  if (!HandleAllocated()) return;
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(Handle(), &p);
  TControlScrollBar* h = HorzScrollBar();
  TControlScrollBar* v = VertScrollBar();
  if (p.x < 0 && h->Position() > 0) h->SetPosition(h->Position() - kAutoScrollStep);
  if (p.y < 0 && v->Position() > 0) v->SetPosition(v->Position() - kAutoScrollStep);
  if (p.x >= ClientWidth() && h->Position() < h->Range() - ClientWidth())
    h->SetPosition(h->Position() + kAutoScrollStep);
  if (p.y >= ClientHeight() && v->Position() < v->Range() - ClientHeight())
    v->SetPosition(v->Position() + kAutoScrollStep);
}

// The lambdas read the stored bounds and write local copies, so a corner's two edges combine
// independently and a single SetSelectionBounds applies them.
void TPGImage::PicBoxMouseMove(TObject*, TShiftState, int X, int Y) {
  if (dragState_ == dragNone) return;
  const int ix = PicBoxToImageX(X), iy = PicBoxToImageY(Y);
  int left = selLeft_, top = selTop_, width = selWidth_, height = selHeight_;
  auto moveLeft = [&] {
    // The right edge stays fixed and one column is always kept: left 10, width 20, dragged to 40
    // clamps newLeft to 29, and the width becomes 1.
    const int newLeft = std::min(ix - dragOffset_.x, selLeft_ + selWidth_ - 1);
    width += selLeft_ - newLeft;
    left = newLeft;
  };
  auto moveTop = [&] {
    const int newTop = std::min(iy - dragOffset_.y, selTop_ + selHeight_ - 1);
    height += selTop_ - newTop;
    top = newTop;
  };
  auto moveRight = [&] { width = std::max(ix - dragOffset_.x, 1); };
  auto moveBottom = [&] { height = std::max(iy - dragOffset_.y, 1); };
  switch (dragState_) {
    case dragPicture: {
      TControlScrollBar* h = HorzScrollBar();
      TControlScrollBar* v = VertScrollBar();
      const int oldH = h->Position(), oldV = v->Position();
      h->SetPosition(oldH + lastMouse_.x - X);
      v->SetPosition(oldV + lastMouse_.y - Y);
      // The paint box moved under the mouse by what the positions actually changed.
      lastMouse_ = {X + (h->Position() - oldH), Y + (v->Position() - oldV)};
      Update();
      return;
    }
    case dragSelection:
      // At least one column and one row stay over the image: width 20 on a 100-pixel-wide image
      // allows left from −19 to 99.
      left = std::min(std::max(ix - dragOffset_.x, 1 - selWidth_), imageWidth_ - 1);
      top = std::min(std::max(iy - dragOffset_.y, 1 - selHeight_), imageHeight_ - 1);
      break;
    case dragNewSelection: RubberBand(X, Y); return;
    case dragTopLeft:
      moveLeft();
      moveTop();
      break;
    case dragTopMiddle: moveTop(); break;
    case dragTopRight:
      moveTop();
      moveRight();
      break;
    case dragLeftMiddle: moveLeft(); break;
    case dragRightMiddle: moveRight(); break;
    case dragBottomLeft:
      moveLeft();
      moveBottom();
      break;
    case dragBottomMiddle: moveBottom(); break;
    case dragBottomRight:
      moveRight();
      moveBottom();
      break;
    default: return;
  }
  SetSelectionBounds(left, top, width, height);
}

void TPGImage::PicBoxMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  // Only the left button started a drag; only its release ends one.
  if (Button != mbLeft || dragState_ == dragNone) return;
  const int state = dragState_;
  dragState_ = dragNone;
  picBox_->SetMouseCapture(false);
  delete autoScrollTimer_;
  autoScrollTimer_ = nullptr;
  // Every selection drag, a plain move included, ends with SetSelection(true), which does nothing
  // when the selection is already on, and then OnSelectionMade; panning raises neither.
  if (state >= dragSelection) {
    SetSelection(true);
    if (OnSelectionMade) OnSelectionMade(this);
  }
}

// ---- The cursor ------------------------------------------------------------------------------------

void TPGImage::SetCursorMessage(TMessage& Message) {
  // Only the scroll box's own window in its client area is handled here; other windows and
  // non-client hits, such as the scroll bars, get the inherited cursor.
  if (reinterpret_cast<HWND>(Message.WParam) != Handle() || static_cast<SHORT>(LOWORD(Message.LParam)) != HTCLIENT)
    return TScrollBox::WndProc(Message);
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(Handle(), &p);
  TControl* under = ControlAtPos(TPoint{p.x, p.y}, false);
  HCURSOR cursor;
  // A cursor set on Screen wins over everything; otherwise the control under the point, or the
  // scroll box itself, gives the base cursor.
  if (Screen->Cursor() != crDefault) {
    cursor = Screen->Cursors(Screen->Cursor());
  } else {
    cursor = Screen->Cursors(under ? under->Cursor() : Cursor());
    if (under == picBox_) {
      const int x = p.x - picBox_->Left(), y = p.y - picBox_->Top();
      // Later matches override earlier ones: first the open or grabbing hand, then the cross, then
      // the move cursor inside the selection, then a sizing arrow over a handle. Handles lie
      // outside the rectangle, so the last two never both match.
      if ((actionMode_ == amMoveImage || actionMode_ == amMoveSelectionMoveImage) && PictureScrollable())
        cursor = dragState_ == dragPicture ? PGCursorGrabbingHand : PGCursorOpenHand;
      if (actionMode_ == amMoveResizeCreateSelection) cursor = PGCursorCross;
      if ((actionMode_ == amMoveResizeCreateSelection || actionMode_ == amMoveSelection ||
           actionMode_ == amMoveSelectionMoveImage) &&
          selection_ && InsideSelection(x, y))
        cursor = PGCursorMove;
      if (actionMode_ == amMoveResizeCreateSelection && selection_) {
        switch (HandleAt(x, y)) {
          case dragTopMiddle:
          case dragBottomMiddle: cursor = Screen->Cursors(crSizeNS); break;
          case dragLeftMiddle:
          case dragRightMiddle: cursor = Screen->Cursors(crSizeWE); break;
          case dragTopLeft:
          case dragBottomRight: cursor = Screen->Cursors(crSizeNWSE); break;
          case dragTopRight:
          case dragBottomLeft: cursor = Screen->Cursors(crSizeNESW); break;
          default: break;
        }
      }
    }
  }
  int handle = static_cast<int>(reinterpret_cast<std::intptr_t>(cursor));
  // OnSetCursor may change the cursor when the point is over no child, and PicBoxOnSetCursor when
  // it is over the paint box; whatever handle holds afterwards is the cursor that gets set.
  if (!under && OnSetCursor) OnSetCursor(this, handle);
  if (under == picBox_ && PicBoxOnSetCursor) PicBoxOnSetCursor(this, handle);
  ::SetCursor(reinterpret_cast<HCURSOR>(static_cast<std::intptr_t>(handle)));
  // A result of 1 tells Windows the cursor has been set, which ends further WM_SETCURSOR handling.
  Message.Result = 1;
}
