// TCanvas: drawing through a device context with the canvas's own font, pen and brush.
#include "classlib/graphics.h"
#include "classlib/graphics_images.h"

// Wraps a device context for drawing with a font, pen and brush that the canvas owns. state_
// records which of the handle, font, pen and brush are currently in place in handle_. Each drawing
// method fires Changing, calls RequiredState for the parts it uses, draws with GDI, then fires
// Changed; RequiredState obtains the handle through CreateHandle and selects the missing objects
// lazily. A change to the font, pen or brush swaps a stock object into the context and clears only
// that object's bit, so the next draw selects its new handle. Lock, Unlock and TryLock guard the
// canvas with a mutex and keep a count of holds.
const TClassInfo& TCanvas::StaticClassInfo() {
  static const TClassInfo info(
      "TCanvas", &TPersistent::StaticClassInfo(),
      {ObjectProperty<TCanvas, TBrush>("Brush", &TCanvas::Brush, &TCanvas::SetBrush),
       OrdProperty<TCanvas>("CopyMode", TypeInfo_Integer, &TCanvas::CopyMode, &TCanvas::SetCopyMode, cmSrcCopy),
       ObjectProperty<TCanvas, TFont>("Font", &TCanvas::Font, &TCanvas::SetFont),
       ObjectProperty<TCanvas, TPen>("Pen", &TCanvas::Pen, &TCanvas::SetPen)});
  return info;
}

// Each OnChange captures this, and the canvas deletes all three objects in its destructor.
TCanvas::TCanvas() : font_(new TFont), pen_(new TPen), brush_(new TBrush) {
  font_->OnChange = [this](TObject*) { ObjectChanged(csFontValid); };
  pen_->OnChange = [this](TObject*) { ObjectChanged(csPenValid); };
  brush_->OnChange = [this](TObject*) { ObjectChanged(csBrushValid); };
}

TCanvas::~TCanvas() {
  // A derived canvas frees its context in its own destructor; whatever is left is let go here.
  SetHandle(nullptr);
  // The objects are freed only after SetHandle(nullptr) has taken their handles out of the
  // context.
  delete font_;
  delete pen_;
  delete brush_;
}

void TCanvas::ObjectChanged(TCanvasStates Which) {
  // A cleared bit means the object is not selected, so there is nothing to swap out.
  if (!state_.Contains(Which)) return;
  // The object's old handle is deleted right after this; it must not stay selected.
  if (Which == csFontValid) SelectObject(handle_, GetStockObject(SYSTEM_FONT));
  if (Which == csPenValid) SelectObject(handle_, GetStockObject(BLACK_PEN));
  if (Which == csBrushValid) SelectObject(handle_, GetStockObject(HOLLOW_BRUSH));
  // Clearing the bit makes the next RequiredState select the object's new handle.
  state_.Exclude(Which);
}

// Puts stock objects in place of each selected object and clears those three bits, while
// csHandleValid stays set.
void TCanvas::DeselectHandles() {
  if (!handle_) return;
  if (state_.Contains(csFontValid)) SelectObject(handle_, GetStockObject(SYSTEM_FONT));
  if (state_.Contains(csPenValid)) SelectObject(handle_, GetStockObject(BLACK_PEN));
  if (state_.Contains(csBrushValid)) SelectObject(handle_, GetStockObject(HOLLOW_BRUSH));
  state_ = state_ - TCanvasState{csFontValid, csPenValid, csBrushValid};
}

// The next drawing call selects the font, pen and brush again.
void TCanvas::Refresh() { DeselectHandles(); }

HDC TCanvas::Handle() {
  // Callers draw on the handle with the GDI directly (DrawText on a control's canvas), so it
  // carries the canvas's font, pen and brush, and the brush's background mode.
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return handle_;
}

// Setting the same handle does nothing, so its selections are kept. Otherwise the objects leave
// the old context before the switch, and the pen position is read from the new context.
void TCanvas::SetHandle(HDC Value) {
  if (Value == handle_) return;
  DeselectHandles();
  handle_ = Value;
  if (handle_) {
    state_.Include(csHandleValid);
    POINT p{0, 0};
    GetCurrentPositionEx(handle_, &p);
    penPos_ = p;
  } else {
    state_.Exclude(csHandleValid);
  }
}

// The font colour is set as the text colour with the font.
void TCanvas::SelectFont() {
  SelectObject(handle_, font_->Handle());
  SetTextColor(handle_, ColorToRGB(font_->Color()));
}

// The pen mode is mapped to a raster operation with the pen.
void TCanvas::SelectPen() {
  SelectObject(handle_, pen_->Handle());
  SetROP2(handle_, PenModeToROP2(pen_->Mode()));
}

void TCanvas::SelectBrush() {
  SelectObject(handle_, brush_->Handle());
  // A solid brush is also the text background; any other leaves the background showing.
  if (brush_->Style() == bsSolid) {
    SetBkColor(handle_, ColorToRGB(brush_->Color()));
    SetBkMode(handle_, OPAQUE);
  } else {
    // The background colour is the complement of the brush colour, e.g. 0x0000FF gives 0xFFFF00.
    SetBkColor(handle_, ~ColorToRGB(brush_->Color()) & 0xFFFFFF);
    SetBkMode(handle_, TRANSPARENT);
  }
}

void TCanvas::RequiredState(TCanvasState State) {
  // needed is the requested bits that are not yet set; e.g. with {handle, font} set and {handle,
  // pen, brush} requested, only the pen and brush are selected. The handle comes first because the
  // selections need it.
  const TCanvasState needed = State - state_;
  if (needed.Empty()) return;
  if (needed.Contains(csHandleValid)) {
    CreateHandle();
    // CreateHandle may leave no context, and then drawing throws EInvalidOperation.
    if (!handle_) throw EInvalidOperation("Canvas does not allow drawing");
    state_.Include(csHandleValid);
  }
  if (needed.Contains(csFontValid)) SelectFont();
  if (needed.Contains(csPenValid)) SelectPen();
  if (needed.Contains(csBrushValid)) SelectBrush();
  state_ = state_ + needed;
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() {
  // Direct GDI calls on Handle() can move the position, so it is read again whenever a context
  // exists.
  if (handle_) GetCurrentPositionEx(handle_, &penPos_);
  return penPos_;
}

// Needs only the handle; the COLORREF from GetPixel is returned as a TColor.
TColor TCanvas::Pixels(int X, int Y) {
  RequiredState({csHandleValid});
  return static_cast<TColor>(GetPixel(handle_, X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  SetPixel(handle_, X, Y, ColorToRGB(Value));
  Changed();
}

TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  TRect r{0, 0, 0, 0};
  GetClipBox(handle_, &r);
  return r;
}

// Needs only the handle; the cached pen position is updated to match.
void TCanvas::MoveTo(int X, int Y) {
  RequiredState({csHandleValid});
  MoveToEx(handle_, X, Y, nullptr);
  penPos_ = {X, Y};
}

void TCanvas::LineTo(int X, int Y) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::LineTo(handle_, X, Y);
  penPos_ = {X, Y};
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Polyline(handle_, Points.data(), static_cast<int>(Points.size()));
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Polygon(handle_, Points.data(), static_cast<int>(Points.size()));
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Rectangle(handle_, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::RoundRect(handle_, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

// An arc is not filled, so no brush is required.
void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  ::Arc(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Chord(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Pie(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Ellipse(handle_, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(handle_, &Rect, brush_->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(handle_, &Rect, brush_->Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::DrawFocusRect(handle_, &Rect);
  Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  TextOutA(handle_, X, Y, Text.data(), static_cast<int>(Text.size()));
  // Advances the pen position by the text's width; MoveTo also updates penPos_.
  MoveTo(X + TextWidth(Text), Y);
  Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const std::string& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  // The text is clipped to Rect, and Rect is filled with the background colour unless the brush
  // style is bsClear.
  const UINT options = ETO_CLIPPED | (brush_->Style() != bsClear ? ETO_OPAQUE : 0);
  ExtTextOutA(handle_, X, Y, options, &Rect, Text.data(), static_cast<UINT>(Text.size()), nullptr);
  Changed();
}

SIZE TCanvas::TextExtent(const std::string& Text) {
  RequiredState({csHandleValid, csFontValid});
  // A failed GDI call leaves the size at zero.
  SIZE size{0, 0};
  GetTextExtentPoint32A(handle_, Text.data(), static_cast<int>(Text.size()), &size);
  return size;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  // A null or empty graphic draws nothing and fires no notifications.
  if (!Graphic || Graphic->Empty()) return;
  StretchDraw({X, Y, X + Graphic->Width(), Y + Graphic->Height()}, Graphic);
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic) return;
  Changing();
  RequiredState({csHandleValid});
  Graphic->Draw(this, Rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  // Handle() fully prepares the source canvas as well.
  HDC source = Canvas->Handle();
  // copyMode_ is the raster operation; source and destination sizes may differ, and the copy is
  // then stretched.
  StretchBlt(handle_, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, source, Source.left,
             Source.top, Source.right - Source.left, Source.bottom - Source.top, static_cast<DWORD>(copyMode_));
  Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  if (!Bitmap) return;
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  // A null bitmap returns before Changing; otherwise the bitmap draws with the mask flag
  // kMaskTakesBrush.
  Bitmap->DrawMasked(this, Dest, Source, Color, TBitmap::kMaskTakesBrush);
  Changed();
}

void TCanvas::Lock() {
  lock_.lock();
  // The count changes only while the mutex is held.
  ++lockCount_;
}

void TCanvas::Unlock() {
  --lockCount_;
  lock_.unlock();
}

bool TCanvas::TryLock() {
  // Returns false at once, without waiting, when another holder has the lock.
  if (!lock_.try_lock()) return false;
  ++lockCount_;
  return true;
}
