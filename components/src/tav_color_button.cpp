// The colour button, its face and its pop-up palette.
#include "components/tav_color_button.h"

#include "components/component_resources.h"
#include "classlib/buttons.h"
#include "rect_ops.h"

// Implements a colour-picking button: a face showing the current colour beside a drop-down arrow,
// and a pop-up palette of fixed colours with an optional box for the current value and an extra
// button that opens the colour dialog. The face paints the value held by its parent button, and
// clicking the face calls DropDown, which sizes, places and opens the pop-up. While the pop-up is
// open it disables the task's other windows, captures the mouse and tracks selected_ through hover
// and keys. Close undoes all of that, returns focus to the button and writes the chosen colour
// back through SetValue. The extra button closes the pop-up and posts a message to the button, so
// the dialog runs only after the pop-up is gone.
const std::array<TColor, TTavColorPopUp::kColorCount> TTavColorPopUp::kColors = {
    clWhite, clBlack, clSilver, clGray, clRed,     clMaroon, clYellow, clOlive,  clLime,   clGreen,
    clAqua,  clTeal,  clBlue,   clNavy, clFuchsia, clPurple, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};

namespace {

// The palette grid is kColumns wide and kRows tall, and a cell's index is its column plus kColumns
// times its row, so row 2, column 1 is index 9.
constexpr int kRows = 5;
constexpr int kColumns = 4;
// Keyboard navigation treats the current-colour box as a sixth row whose only position is column
// 3.
constexpr int kBoxRow = 5;
// These are pixel rectangles in the pop-up's client area, both below the separator drawn at
// kSeparatorY: the extra button on the left and the current-colour box beside it.
constexpr TRect kExtraButton{3, 95, 3 + 51, 95 + 18};
constexpr TRect kCurrentBox{54, 95, 54 + 18, 95 + 18};
constexpr int kSeparatorY = 91;
// SetButtonCaption uses this caption when it is given an empty string.
constexpr const char* kDefaultCaption = "&Other...";

// Yields nullptr when the face's parent is not a colour button, and Paint then skips the swatch
// and the focus rectangle.
TTavCustomColorButton* ColorButtonOf(TControl* Face) { return dynamic_cast<TTavCustomColorButton*>(Face->Parent()); }

// One pixel set, one skipped, from From towards To, stopping before To.
void DottedLine(TCanvas* Canvas, TPoint From, TPoint To, TColor Color) {
  // dx and dy are the signs of the step, -1, 0 or 1, and the loop ends only when p reaches To, so
  // From and To must share an x or a y. Parity of the distance walked picks the pixels: From (2,5)
  // to (6,5) sets x = 2 and x = 4.
  const int dx = (To.x > From.x) - (To.x < From.x), dy = (To.y > From.y) - (To.y < From.y);
  for (TPoint p = From; p.x != To.x || p.y != To.y; p.x += dx, p.y += dy)
    if (((p.x - From.x) + (p.y - From.y)) % 2 == 0) Canvas->SetPixels(p.x, p.y, Color);
}

}  // namespace

// ---- Face --------------------------------------------------------------------------------------
void TTavColorSpeedButton::Paint() {
  // Refreshes state_ from Enabled before painting, so a disabled face draws greyed.
  UpdateEnabledState();
  TTavCustomColorButton* button = ColorButtonOf(this);
  const bool designing = ComponentState().Contains(csDesigning);
  TCanvas* c = Canvas();
  c->SetFont(Font());
  // bsExclusive is the toggled-down state, so the face draws pressed in that state as well as in
  // bsDown.
  const bool down = State() == bsDown || State() == bsExclusive;
  const bool focused = button && button->Focused();
  const TRect I = DrawButtonFace(c, {0, 0, Width(), Height()}, 1, bsAutoDetect, false, down, focused);
  // g reserves the glyph width plus 2 pixels on the right for the arrow, and cw is what remains
  // for the swatch. For example, I 39 wide and a 7-pixel glyph give g = 9 and cw = 39 - 9 - 2 =
  // 28.
  const int g = Glyph() && !Glyph()->Empty() ? Glyph()->Width() + 2 : 0;
  const int cw = std::max(0, static_cast<int>(I.right - I.left) - g - 2);
  // The glyph is laid out in the strip to the right of the swatch and the two-pixel divider.
  if (g > 0)
    ButtonGlyph()->Draw(c, {I.left + cw + 2, I.top, I.right, I.bottom}, Caption(), Layout(), Margin(), Spacing(),
                        State());
  // The swatch needs the button to be enabled or in design, some room left, and a colour button
  // parent to supply the value.
  if ((Enabled() || designing) && cw > 0 && button) {
    TRect swatch{I.left, I.top, I.left + cw, I.bottom};
    // Shrinks the swatch by 4 pixels on each side and 2 pixels top and bottom, so the 28-pixel
    // strip above yields a swatch 20 pixels wide.
    rect_ops::Inflate(swatch, -4, -2);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(button->Value());
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetWidth(1);
    c->Rectangle(swatch);
  }
  // A shadow line and a highlight line side by side make an etched divider between the swatch and
  // the arrow.
  const int x = I.left + cw;
  c->Pen()->SetColor(clBtnShadow);
  c->MoveTo(x, I.top + 2);
  c->LineTo(x, I.bottom - 2);
  c->Pen()->SetColor(clBtnHighlight);
  c->MoveTo(x + 1, I.top + 2);
  c->LineTo(x + 1, I.bottom - 2);
  if (focused) {
    // The focus rectangle sits one pixel inside the content area. The four dotted edges run
    // clockwise, and each edge starts on the corner where the previous one stopped.
    TRect f{I.left, I.top, I.right - 1, I.bottom - 1};
    rect_ops::Inflate(f, -1, -1);
    const TColor color = button->FocusColor();
    DottedLine(c, {f.left, f.top}, {f.right, f.top}, color);
    DottedLine(c, {f.right, f.top}, {f.right, f.bottom}, color);
    DottedLine(c, {f.right, f.bottom}, {f.left, f.bottom}, color);
    DottedLine(c, {f.left, f.bottom}, {f.left, f.top}, color);
  }
}

// Returns one static class record whose parent record is TTavSpeedButton's.
const TClassInfo& TTavColorSpeedButton::StaticClassInfo() {
  static const TClassInfo info("TTavColorSpeedButton", &TTavSpeedButton::StaticClassInfo());
  return info;
}

// ---- Extra button ------------------------------------------------------------------------------
void TTavCustomButton::WndProc(TMessage& Message) {
  // Escape is posted to the pop-up, whose own key handling closes it, instead of being handled by
  // the button.
  if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_ESCAPE && Parent()) {
    PostMessageA(Parent()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    return;
  }
  TButton::WndProc(Message);
  // The pop-up closes when its extra button loses the focus.
  if (Message.Msg == WM_KILLFOCUS)
    if (auto* popUp = dynamic_cast<TTavColorPopUp*>(Parent())) popUp->Close(false);
}

const TClassInfo& TTavCustomButton::StaticClassInfo() {
  static const TClassInfo info("TTavCustomButton", &TButton::StaticClassInfo());
  return info;
}

// ---- Pop-up ------------------------------------------------------------------------------------
TTavColorPopUp::TTavColorPopUp(TTavCustomColorButton* AOwner)
    : TTavCustomControl(AOwner), button_(AOwner), extra_(new TTavCustomButton(this)) {
  // The pop-up is created hidden, and Open shows it. The tab stop lets it take the focus that its
  // key handling relies on.
  SetVisible(false);
  SetTabStop(true);
  extra_->SetBounds(kExtraButton.left, kExtraButton.top, kExtraButton.right - kExtraButton.left,
                    kExtraButton.bottom - kExtraButton.top);
  // This caption is a placeholder: Open replaces it with the button's ButtonCaption each time.
  extra_->SetCaption("&Custom...");
  extra_->SetParent(this);
  // ExtraClick runs both for real clicks and for the Click that HandleMouseDown forwards while the
  // mouse is captured.
  extra_->OnClick = [this](TObject* Sender) { ExtraClick(Sender); };
}

void TTavColorPopUp::CreateParams(TCreateParams& Params) {
  TTavCustomControl::CreateParams(Params);
  // The pop-up is a framed top-level window rather than a child, so it can extend past the form's
  // edges. The tool-window style keeps it off the taskbar, and CS_SAVEBITS keeps the pixels it
  // covers.
  Params.Style = WS_POPUP | WS_DLGFRAME | WS_CLIPCHILDREN;
  Params.ExStyle = WS_EX_TOOLWINDOW;
  Params.WindowClass.style |= CS_SAVEBITS;
  // When the button has a handle, the pop-up is owned by the button's top-level window and stays
  // above it; otherwise it has no owner.
  Params.WndParent = button_->HandleAllocated() ? GetAncestor(button_->Handle(), GA_ROOT) : nullptr;
}

// Returns a cell index from 0 to 19, -1 for the current box (only while that box is shown), or
// kNoHit. For example, a point in the second column and third row gives 1 + 4 * 2 = 9.
int TTavColorPopUp::HitTest(int X, int Y) const {
  // Points left of or above the palette are outside it (integer division alone would put a
  // point a few pixels left of the first column in it).
  if (X >= 0 && Y >= 0 && X / kCell < kColumns && Y / kCell < kRows) return X / kCell + kColumns * (Y / kCell);
  if (showCurrent_ && X >= kCurrentBox.left && X <= kCurrentBox.right && Y >= kCurrentBox.top &&
      Y <= kCurrentBox.bottom)
    return -1;
  return kNoHit;
}

void TTavColorPopUp::Open() {
  // The task's other windows are disabled here and the returned list is kept, so that Close can
  // re-enable exactly those windows.
  disabled_ = DisableTaskWindows(Handle());
  Show();
  ::SetFocus(Handle());
  // shown_ is set only after the focus is taken, so a kill-focus message arriving during Show
  // cannot close the pop-up.
  shown_ = true;
  // Each opening starts again from the fixed palette.
  colors_ = kColors;
  selected_ = -1;
  // Colours are compared as RGB, so a system colour constant matches the palette entry it resolves
  // to. A value of clRed selects index 4, and a colour not in the palette leaves selected_ at -1.
  const COLORREF value = ColorToRGB(button_->Value());
  for (int i = 0; i < kColorCount; ++i)
    if (ColorToRGB(colors_[static_cast<size_t>(i)]) == value) {
      selected_ = i;
      break;
    }
  // A value outside the palette forces the current box on, so a selection of -1 still has a
  // highlighted place.
  showCurrent_ = button_->ShowCurrent() || selected_ == -1;
  extra_->SetCaption(button_->ButtonCaption());
  // Capturing the mouse routes clicks outside the pop-up to it, where HandleMouseDown closes it.
  SetCapture(Handle());
  Invalidate();
}

void TTavColorPopUp::Close(bool Accept) {
  if (!shown_) return;
  // Cleared first: hiding moves the focus, which would close again.
  shown_ = false;
  EnableTaskWindows(disabled_);
  disabled_.clear();
  // The capture may already be lost, for example after WM_CANCELMODE, so it is released only while
  // still held.
  if (GetCapture() == Handle()) ReleaseCapture();
  Hide();
  // Focus returns to the button before SetValue, so OnChange handlers run with the pop-up already
  // closed.
  if (button_->CanFocus()) button_->SetFocus();
  // A selection of -1 is the current box, which already shows the button's value, so accepting it
  // changes nothing.
  if (Accept && selected_ != -1) button_->SetValue(colors_[static_cast<size_t>(selected_)]);
}

void TTavColorPopUp::Select(int Index) {
  selected_ = Index;
  Invalidate();
}

// The dialog is not run here. The request is posted to the button, whose WndProc calls OpenDialog
// after this click and the pop-up's closing have finished.
void TTavColorPopUp::ExtraClick(TObject*) {
  Close(false);
  PostMessageA(button_->Handle(), TTavCustomColorButton::kOpenDialogMessage, 0, 0);
}

// True for the pop-up and any of its children, so moving focus to the extra button does not close
// the pop-up.
bool TTavColorPopUp::IsOwnWindow(HWND Window) {
  return Window && HandleAllocated() && (Window == Handle() || IsChild(Handle(), Window));
}

// Under mouse capture every press arrives here in client coordinates. A press inside the pop-up
// only acts on the extra button, because cells are chosen on button-up, and any press outside
// closes without accepting.
void TTavColorPopUp::HandleMouseDown(int X, int Y) {
  if (X >= 0 && X <= Width() && Y >= 0 && Y <= Height()) {
    if (X >= extra_->Left() && X <= extra_->Left() + extra_->Width() && Y >= extra_->Top() &&
        Y <= extra_->Top() + extra_->Height())
      extra_->Click();
    return;
  }
  Close(false);
}

// Maps selected_ to a row and column, moves by Key, and maps the result back, with -1 standing for
// the box at row kBoxRow, column 3. From index 19 (row 4, column 3), Down reaches the box when it
// is shown. From the box, Up returns to index 19, while Left or Right keep the row at kBoxRow and
// so stay on the box.
void TTavColorPopUp::MoveSelection(WORD Key) {
  int row = 0, column = 0;
  if (selected_ == -1) {
    // Without the box there is no position for -1, so the keys do nothing.
    if (!showCurrent_) return;
    row = kBoxRow;
    column = 3;
  } else {
    row = selected_ / kColumns;
    column = selected_ % kColumns;
  }
  switch (Key) {
    case VK_HOME:
      row = 0;
      column = 0;
      break;
    case VK_END:
      // End goes to the box when it is shown, and otherwise to the last cell, index 19.
      row = showCurrent_ ? kBoxRow : kRows - 1;
      column = 3;
      break;
    case VK_LEFT: column = std::max(0, column - 1); break;
    case VK_RIGHT: column = std::min(3, column + 1); break;
    case VK_UP: row = std::max(0, row - 1); break;
    case VK_DOWN:
      // Down from row 4 reaches the box only from column 3; in any other column the selection
      // stays put.
      if (row < kRows - 1) ++row;
      else if (row == kRows - 1 && column == 3 && showCurrent_)
        row = kBoxRow;
      break;
    default: return;
  }
  // The box sits in column 3 of row 5; leaving it upwards or sideways lands in the cells.
  if (row == kBoxRow) {
    column = 3;
    Select(-1);
  } else {
    Select(row * kColumns + column);
  }
}

// Consumed keys are set to 0, which stops WndProc there; all other keys fall through to the base
// handler.
void TTavColorPopUp::HandleKey(WORD& Key) {
  switch (Key) {
    // Tab hands the focus to the extra button, and the pop-up stays open because its kill-focus
    // check sees its own child.
    case VK_TAB: extra_->SetFocus(); break;
    case VK_ESCAPE: Close(false); break;
    case VK_RETURN: Close(true); break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: MoveSelection(Key); break;
    default: return;
  }
  Key = 0;
}

void TTavColorPopUp::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE: {
      TWMMouse m(Message);
      // Hovering moves the selection. Points outside the pop-up or on no cell leave the selection
      // as it is, and a repaint happens only when the hit differs from the current selection.
      if (m.XPos >= 0 && m.XPos <= Width() && m.YPos >= 0 && m.YPos <= Height()) {
        const int hit = HitTest(m.XPos, m.YPos);
        if (hit != kNoHit && hit != selected_) Select(hit);
      }
      return;
    }
    case WM_LBUTTONUP: {
      TWMMouse m(Message);
      // Releasing over a cell or the box accepts it, while releasing anywhere else leaves the
      // pop-up open.
      const int hit = HitTest(m.XPos, m.YPos);
      if (hit != kNoHit) {
        Select(hit);
        Close(true);
      }
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      TWMMouse m(Message);
      HandleMouseDown(m.XPos, m.YPos);
      return;
    }
    // Asks for every key, so Tab, the arrows, Return and Escape reach WM_KEYDOWN instead of being
    // used for dialog navigation.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS; return;
    case WM_KEYDOWN: {
      WORD key = static_cast<WORD>(Message.WParam);
      HandleKey(key);
      if (key == 0) return;
      break;
    }
    case WM_KILLFOCUS:
      // WParam is the window gaining the focus, and focus moving to the pop-up's own extra button
      // keeps it open.
      if (shown_ && !IsOwnWindow(reinterpret_cast<HWND>(Message.WParam))) Close(false);
      break;
    // Sent when the system cancels modes such as mouse capture, and the pop-up then closes without
    // accepting.
    case WM_CANCELMODE: Close(false); break;
    default: break;
  }
  TTavCustomControl::WndProc(Message);
}

// Both styles leave three pixels of frame around the fill. A highlighted cell gets three nested
// one-pixel rectangles in black, white and black, and a normal cell gets three Frame3D rings.
void TTavColorPopUp::PaintCell(TCanvas* Canvas, const TRect& Cell, TColor Color, bool Highlighted) {
  TRect r = Cell;
  if (Highlighted) {
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Rectangle(r);
    rect_ops::Inflate(r, -1, -1);
    Canvas->Pen()->SetColor(clWhite);
    Canvas->Rectangle(r);
    rect_ops::Inflate(r, -1, -1);
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Rectangle(r);
  } else {
    Frame3D(Canvas, r, clBtnFace, clBtnFace, 1);
    Frame3D(Canvas, r, clBtnShadow, clBtnHighlight, 1);
    Frame3D(Canvas, r, clBtnText, clBtnFace, 1);
  }
  TRect inner = Cell;
  rect_ops::Inflate(inner, -3, -3);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(inner);
}

void TTavColorPopUp::Paint() {
  // Draws into an off-screen bitmap and copies it to the window in one step, so the window never
  // shows a half-painted palette.
  TBitmap off;
  off.SetWidth(ClientWidth());
  off.SetHeight(ClientHeight());
  TCanvas* c = off.Canvas();
  c->Brush()->SetColor(clBtnFace);
  c->FillRect({0, 0, ClientWidth(), ClientHeight()});
  for (int i = 0; i < kColorCount; ++i) {
    // Cell i sits at column i % kColumns and row i / kColumns, the same layout that HitTest
    // inverts.
    const int x = kCell * (i % kColumns), y = kCell * (i / kColumns);
    PaintCell(c, {x, y, x + kCell, y + kCell}, colors_[static_cast<size_t>(i)], i == selected_);
  }
  // The box shows the button's live value rather than a palette entry, and it is highlighted when
  // selected_ is -1.
  if (showCurrent_) PaintCell(c, kCurrentBox, button_->Value(), selected_ == -1);
  // A shadow line with a highlight line beneath it forms an etched separator.
  c->Pen()->SetColor(clBtnShadow);
  c->MoveTo(0, kSeparatorY);
  c->LineTo(ClientWidth(), kSeparatorY);
  c->Pen()->SetColor(clBtnHighlight);
  c->MoveTo(0, kSeparatorY + 1);
  c->LineTo(ClientWidth(), kSeparatorY + 1);
  Canvas()->Draw(0, 0, &off);
}

const TClassInfo& TTavColorPopUp::StaticClassInfo() {
  static const TClassInfo info("TTavColorPopUp", &TTavCustomControl::StaticClassInfo());
  return info;
}

// ---- Colour button -----------------------------------------------------------------------------
TTavCustomColorButton::TTavCustomColorButton(TComponent* AOwner)
    : TTavCustomControl(AOwner), face_(new TTavColorSpeedButton(this)), dialog_(new TColorDialog(this)) {
  RegisterComponentResources();
  face_->SetParent(this);
  // The face is a graphic control and takes no focus itself, so pressing it focuses the button,
  // which then paints the focus rectangle.
  face_->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    if (CanFocus()) SetFocus();
  };
  // A completed click on the face opens the palette.
  face_->OnClick = [this](TObject*) { DropDown(); };
  dialog_->SetOptions({cdFullOpen});
  // A null glyph makes SetGlyph load the built-in drop-down arrow.
  SetGlyph(nullptr);
  // The default size is 43 by 21, and the current position is kept.
  SetBounds(Left(), Top(), 43, 21);
  SetTabStop(true);
}

TTavCustomColorButton::~TTavCustomColorButton() {
  // Closing an open pop-up re-enables the windows it disabled and releases its capture; Close
  // returns at once if the pop-up is not open.
  if (popUp_) popUp_->Close(false);
}

void TTavCustomColorButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TTavCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Keeps the face covering the whole control.
  if (face_) face_->SetBounds(0, 0, Width(), Height());
}

void TTavCustomColorButton::SetValue(TColor Value) {
  // Equal values return early, so OnChange fires only on a real change.
  if (value_ == Value) return;
  value_ = Value;
  Invalidate();
  face_->Invalidate();
  Change();
}

void TTavCustomColorButton::Change() {
  // OnChange is not fired while the component is being loaded from a stream.
  if (!ComponentState().Contains(csLoading) && OnChange) OnChange(this);
}

void TTavCustomColorButton::SetButtonCaption(const std::string& Value) {
  // An empty caption falls back to kDefaultCaption, so the extra button never shows empty text.
  const std::string caption = Value.empty() ? kDefaultCaption : Value;
  if (caption == buttonCaption_) return;
  buttonCaption_ = caption;
  // An open pop-up's extra button is updated at once, and a closed pop-up picks up the caption in
  // Open.
  if (popUp_ && popUp_->Shown()) popUp_->ExtraButton()->SetCaption(caption);
}

void TTavCustomColorButton::SetFocusColor(TColor Value) {
  if (focusColor_ == Value) return;
  focusColor_ = Value;
  Repaint();
}

void TTavCustomColorButton::SetGlyph(TBitmap* Value) {
  // A given bitmap goes to the face. Null restores the arrow from the BM_CLRBTNDOWN resource, and
  // the face copies it before the local bitmap is destroyed.
  if (Value) return face_->SetGlyph(Value);
  TBitmap arrow;
  arrow.LoadFromResourceName(nullptr, "BM_CLRBTNDOWN");
  face_->SetGlyph(&arrow);
}

void TTavCustomColorButton::DropDown() {
  // The pop-up is created on first use and kept for later openings.
  if (!popUp_) popUp_ = new TTavColorPopUp(this);
  if (popUp_->Shown()) return;
  // The frame is known once the window exists; a window smaller than its frame reports no client
  // area, so the first pass only makes room for the second.
  popUp_->HandleNeeded();
  for (int pass = 0; pass < 2; ++pass) {
    popUp_->SetClientWidth(TTavColorPopUp::kClientWidth);
    popUp_->SetClientHeight(TTavColorPopUp::kClientHeight);
  }
  // The pop-up's top-left corner goes under the button's bottom-left corner in screen coordinates,
  // and if the pop-up would pass the screen bottom it moves above the button. Example: with the
  // button bottom at 700, a pop-up 120 high and a screen 768 high, 820 exceeds 768, so the top
  // becomes 700 - 120 - 21 = 559 and the pop-up ends at the button's top.
  TPoint p = ClientToScreen({0, Height()});
  popUp_->SetLeft(p.x);
  if (Screen && Screen->Height() < popUp_->Height() + p.y) p.y = p.y - popUp_->Height() - Height();
  popUp_->SetTop(p.y);
  popUp_->Open();
}

void TTavCustomColorButton::OpenDialog() {
  dialog_->SetColor(value_);
  // The value changes only if the dialog is confirmed.
  if (dialog_->Execute()) SetValue(dialog_->Color());
}

void TTavCustomColorButton::KeyDown(WORD& Key, TShiftState Shift) {
  TTavCustomControl::KeyDown(Key, Shift);
  // Space opens the palette after the base handler has seen the key.
  if (Key == VK_SPACE) {
    Key = 0;
    DropDown();
  }
}

void TTavCustomColorButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // Posted by the pop-up's extra button and handled here, so the dialog opens only after the
    // pop-up has closed.
    case kOpenDialogMessage: OpenDialog(); return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Focus changes repaint the face, which draws or removes its dotted focus rectangle.
      Invalidate();
      face_->Invalidate();
      break;
    // Only characters are requested, so the arrows and Tab still move between controls.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTCHARS; return;
    // The enabled state is mirrored to the face, so it draws greyed and ignores presses while
    // disabled.
    case CM_ENABLEDCHANGED: face_->SetEnabled(Enabled()); break;
    default: break;
  }
  TTavCustomControl::WndProc(Message);
}

const TClassInfo& TTavCustomColorButton::StaticClassInfo() {
  using C = TTavCustomColorButton;
  // Lists the published properties with their stored defaults; Value and FocusColor both default
  // to clBlack.
  static const TClassInfo info(
      "TTavCustomColorButton", &TTavCustomControl::StaticClassInfo(),
      {OrdProperty<C>("Value", TypeInfo_TColor, &C::Value, &C::SetValue, clBlack),
       EventProperty<C>("OnChange", TypeInfo_TNotifyEvent, &C::OnChange),
       StrProperty<C>("ButtonCaption", &C::ButtonCaption, &C::SetButtonCaption),
       OrdProperty<C>("ShowCurrent", TypeInfo_Boolean, &C::ShowCurrent, &C::SetShowCurrent, false),
       OrdProperty<C>("FocusColor", TypeInfo_TColor, &C::FocusColor, &C::SetFocusColor, clBlack),
       ObjectProperty<C, TBitmap>("Glyph", &C::Glyph, &C::SetGlyph),
       OrdProperty<C>("NumGlyphs", TypeInfo_Integer, &C::NumGlyphs, &C::SetNumGlyphs, 1),
       ObjectProperty<C, TStrings>("CustomColors", &C::CustomColors, &C::SetCustomColors)});
  return info;
}

const TClassInfo& TTavColorButton::StaticClassInfo() {
  // The concrete class adds no properties of its own and supplies the CreateComponent factory.
  static const TClassInfo info("TTavColorButton", &TTavCustomColorButton::StaticClassInfo(), {}, {},
                               CreateComponent<TTavColorButton>);
  return info;
}

// Registers the class during static initialisation; the bool exists only to make that call run.
[[maybe_unused]] static const bool colorButtonRegistered = (RegisterClass(TTavColorButton::StaticClassInfo()), true);
