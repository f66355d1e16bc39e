// Spin edits: a number edit with up and down buttons that repeat while held.
#include "classlib/spin.h"

#include "stdctrls_draw.h"

namespace {
// Width of the right-edge strip holding both buttons, kept free of text and used for hit testing
// and painting.
constexpr int kButtonWidth = 15;
constexpr UINT_PTR kRepeatTimer = 1;
// These are milliseconds: the first repeat comes 400 ms after a press, and later ones every 100
// ms.
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 100;

// A small black triangle pointing up or down, centred in R.
void DrawArrow(HDC DC, const RECT& R, bool Up, bool Enabled) {
  // The arrow has rows 1, 3 and 5 pixels wide, and for Up the narrow row is on top. For R
  // {0,0,15,10} the rows lie at y 4, 5 and 6, spanning x 7, 6..8 and 5..9.
  const COLORREF color = GetSysColor(Enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const int cx = (R.left + R.right) / 2, cy = (R.top + R.bottom) / 2;
  for (int row = 0; row < 3; ++row) {
    const int y = Up ? cy - 1 + row : cy + 1 - row;
    for (int x = cx - row; x <= cx + row; ++x) SetPixelV(DC, x, y, color);
  }
}
}  // namespace

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  SetTextRightMargin(kButtonWidth);
  SetText("0");
}

// Equal bounds, as when both are 0, mean no limits at all. Otherwise the value is clamped, so
// bounds 1..10 turn 15 into 10 and -3 into 1.
int TSpinEdit::CheckValue(int NewValue) const {
  if (maxValue_ == minValue_) return NewValue;
  return std::max(minValue_, std::min(NewValue, maxValue_));
}

// Text that does not parse, such as an empty box or a lone "-", reads as minValue_. Parsed text is
// returned unclamped.
int TSpinEdit::Value() {
  try {
    return StrToInt(GetText());
  } catch (const EConvertError&) {
    return minValue_;
  }
}

void TSpinEdit::SetValue(int NewValue) { SetText(IntToStr(CheckValue(NewValue))); }

void TSpinEdit::UpClick() {
  if (ReadOnly()) MessageBeep(0);
  else
    SetValue(Value() + increment_);
}

void TSpinEdit::DownClick() {
  if (ReadOnly()) MessageBeep(0);
  else
    SetValue(Value() - increment_);
}

void TSpinEdit::KeyDown(WORD& Key, TShiftState Shift) {
  if (Key == VK_UP) UpClick();
  else if (Key == VK_DOWN)
    DownClick();
  TCustomEdit::KeyDown(Key, Shift);
}

// Control characters below 32, such as Backspace, pass. Any other character is zeroed with a beep,
// so the base never sees it. Signs are accepted in any position, so text like "1-2" can be typed.
void TSpinEdit::KeyPress(char& Key) {
  const bool valid = (Key >= '0' && Key <= '9') || Key == '+' || Key == '-' || static_cast<unsigned char>(Key) < 32;
  if (!valid) {
    Key = 0;
    MessageBeep(0);
  }
  if (Key) TCustomEdit::KeyPress(Key);
}

// Example: a client 100 x 21 puts the buttons at x 85 and up, with y 0..9 as up and 10..20 as
// down.
TSpinEdit::TSpinPart TSpinEdit::PartAt(int X, int Y) {
  if (X < ClientWidth() - kButtonWidth) return spNone;
  return Y < ClientHeight() / 2 ? spUp : spDown;
}

void TSpinEdit::Step() {
  if (pressed_ == spUp) UpClick();
  else if (pressed_ == spDown)
    DownClick();
}

void TSpinEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A press on a button captures the mouse, steps at once and arms the timer. Returning skips
      // the edit, so the caret stays where it was.
      TWMMouse m(Message);
      TSpinPart part = PartAt(m.XPos, m.YPos);
      if (part == spNone || !Enabled()) break;
      if (!Focused() && CanFocus()) SetFocus();
      pressed_ = part;
      SetCapture(Handle());
      Step();
      SetTimer(Handle(), kRepeatTimer, kFirstDelay, nullptr);
      Invalidate();
      return;
    }
    case WM_LBUTTONUP:
      if (pressed_ == spNone) break;
      pressed_ = spNone;
      KillTimer(Handle(), kRepeatTimer);
      ReleaseCapture();
      Invalidate();
      return;
    // Each tick re-arms the timer at the repeat delay, which switches the pace after the first
    // tick. The pointer position is not rechecked, so stepping continues while the button is held
    // even with the pointer off it.
    case WM_TIMER:
      if (Message.WParam != kRepeatTimer) break;
      SetTimer(Handle(), kRepeatTimer, kRepeatDelay, nullptr);
      Step();
      return;
    case CM_EXIT:
      if (CheckValue(Value()) != Value()) SetValue(Value());
      break;
    default: break;
  }
  TCustomEdit::WndProc(Message);
}

// The held button gets a flat shadow frame and a face inset by one pixel. The other gets a raised
// edge, inside which BF_ADJUST shrinks the face.
void TSpinEdit::Paint() {
  TCustomEdit::Paint();
  HDC dc = Canvas()->Handle();
  const int left = ClientWidth() - kButtonWidth, middle = ClientHeight() / 2;
  for (TSpinPart part : {spUp, spDown}) {
    RECT r = part == spUp ? RECT{left, 0, ClientWidth(), middle} : RECT{left, middle, ClientWidth(), ClientHeight()};
    RECT face = r;
    if (pressed_ == part) {
      FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
      face = {face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    } else {
      DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    DrawArrow(dc, r, part == spUp, Enabled());
  }
}

const TClassInfo& TSpinEdit::StaticClassInfo() {
  using C = TSpinEdit;
  static const TClassInfo info("TSpinEdit", &TCustomEdit::StaticClassInfo(),
                               {OrdProperty<C>("MinValue", TypeInfo_Integer, &C::MinValue, &C::SetMinValue, 0),
                                OrdProperty<C>("MaxValue", TypeInfo_Integer, &C::MaxValue, &C::SetMaxValue, 0),
                                OrdProperty<C>("Increment", TypeInfo_Integer, &C::Increment, &C::SetIncrement, 1),
                                OrdProperty<C>("Value", TypeInfo_Integer, &C::Value, &C::SetValue)},
                               {}, CreateComponent<TSpinEdit>);
  return info;
}

[[maybe_unused]] static const bool spinEditRegistered = (RegisterClass(TSpinEdit::StaticClassInfo()), true);
