// Single-line edits.
#include <cstring>

#include "stdctrls_draw.h"
#include "classlib/forms.h"
#include "win32/clipboard.h"
#include "win32/globalmem.h"

namespace {
// This pixel inset of the text is shared by Paint, CharAtX and ScrollToCaret, and all three must
// agree on it.
constexpr int kMargin = 1;

// GetKeyState returns a negative value while the key is held, since its high bit is set.
bool IsKeyDown(int Key) { return GetKeyState(Key) < 0; }

// A single-line edit takes a pasted text up to its first line break.
std::string FirstLine(const std::string& Text) { return Text.substr(0, Text.find_first_of("\r\n")); }
}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetCursor(crIBeam);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // The client edge is an extended style set only at creation, which is why SetBorderStyle
  // recreates the window.
  if (borderStyle_ == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  RecreateWnd();
}

void TCustomEdit::SetReadOnly(bool Value) {
  readOnly_ = Value;
  Invalidate();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::SetSelStart(int Value) {
  const int length = static_cast<int>(GetText().size());
  // The position is clamped to 0..length and the selection is collapsed there. For example, 9 on a
  // 5-character text gives 5.
  anchor_ = caret_ = std::max(0, std::min(Value, length));
  ScrollToCaret();
  Invalidate();
}

void TCustomEdit::SetSelLength(int Value) {
  const int length = static_cast<int>(GetText().size());
  // The selection is anchored at its current start, and the caret moves Value characters from it.
  // A negative Value selects leftward, clamped at 0.
  anchor_ = SelStart();
  caret_ = std::max(0, std::min(anchor_ + Value, length));
  ScrollToCaret();
  Invalidate();
}

void TCustomEdit::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(GetText().size());
  Invalidate();
}

std::string TCustomEdit::SelText() {
  return GetText().substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

// The selection is replaced by Value and the caret left just after the inserted text. Anchor and
// caret are set before SetText applies the new string.
void TCustomEdit::SetSelText(const std::string& Value) {
  std::string text = GetText();
  const int start = SelStart();
  text.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), Value);
  anchor_ = caret_ = start + static_cast<int>(Value.size());
  SetText(text);
}

bool TCustomEdit::InsertTyped(const std::string& Value) {
  std::string fitting = Value;
  if (maxLength_ > 0) {
    // The room left is the maximum minus the text that will remain once the selection is replaced.
    // For example, maxLength 10, text 8 and selection 3 give 5.
    const int room = maxLength_ - (static_cast<int>(GetText().size()) - SelLength());
    fitting = fitting.substr(0, static_cast<size_t>(std::max(0, room)));
  }
  // Only a non-empty input that was cut to nothing beeps and fails. An empty Value still clears
  // the selection.
  if (fitting.empty() && !Value.empty()) {
    MessageBeep(0);
    return false;
  }
  SetSelText(fitting);
  modified_ = true;
  return true;
}

void TCustomEdit::MoveCaret(int Position, bool Extend) {
  caret_ = std::max(0, std::min(Position, static_cast<int>(GetText().size())));
  // Without Extend the anchor follows the caret, collapsing the selection. With it, the anchor
  // stays put and the selection grows or shrinks.
  if (!Extend) anchor_ = caret_;
  ScrollToCaret();
  Invalidate();
}

void TCustomEdit::CopyToClipboard() {
  const std::string text = SelText();
  // The clipboard is owned by the control's window when one exists, otherwise by no window.
  if (text.empty() || !OpenClipboard(HandleAllocated() ? Handle() : nullptr)) return;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  // The terminating NUL is copied too, as CF_TEXT requires.
  std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  // After a successful SetClipboardData the system owns the memory, so it is freed here only when
  // the call fails.
  if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
  CloseClipboard();
}

void TCustomEdit::CutToClipboard() {
  if (readOnly_ || SelLength() == 0) return;
  CopyToClipboard();
  ClearSelection();
  modified_ = true;
}

void TCustomEdit::PasteFromClipboard() {
  if (readOnly_ || !OpenClipboard(HandleAllocated() ? Handle() : nullptr)) return;
  std::string text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    const char* chars = static_cast<const char*>(GlobalLock(data));
    // strnlen is bounded by the block's size, so a block without a terminating NUL is not read
    // past its end.
    text.assign(chars, strnlen(chars, GlobalSize(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  // InsertTyped applies the length limit and the beep to pasted text as well.
  InsertTyped(FirstLine(text));
}

// Returns the pixel width of the first Index characters in the control's font, which is the x of
// the boundary before character Index.
int TCustomEdit::TextX(int Index) {
  const std::string text = GetText();
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  SIZE s{};
  GetTextExtentPoint32A(dc, text.c_str(), Index, &s);
  SelectObject(dc, old);
  DeleteDC(dc);
  return s.cx;
}

int TCustomEdit::CharAtX(int X) {
  const int length = static_cast<int>(GetText().size());
  // The target is converted from client x to text x by removing the margin and adding the
  // horizontal scroll.
  const int target = X - kMargin + scroll_;
  int previous = 0;
  for (int i = 1; i <= length; ++i) {
    int x = TextX(i);
    // The point snaps to the nearer character boundary by splitting at each midpoint. With
    // boundaries 0, 7 and 14, x 9 gives 1, while x 10 is not below (7 + 14) / 2 and moves on.
    if (target < (previous + x) / 2) return i - 1;
    previous = x;
  }
  return length;
}

void TCustomEdit::ScrollToCaret() {
  // The visible text width excludes both margins and textRightMargin_, and is kept at least 1.
  const int width = std::max(1, ClientWidth() - 2 * kMargin - textRightMargin_);
  const int x = TextX(caret_);
  // Scrolls just enough to bring the caret back into view. With width 100, scroll 0 and caret at x
  // 130, scroll becomes 30.
  if (x - scroll_ > width) scroll_ = x - width;
  if (x < scroll_) scroll_ = x;
}

void TCustomEdit::HandleKey(WORD Key) {
  const bool shift = IsKeyDown(VK_SHIFT), ctrl = IsKeyDown(VK_CONTROL);
  const int length = static_cast<int>(GetText().size());
  switch (Key) {
    // Left or Right without Shift on a selection collapses it to its start or end. Otherwise the
    // caret steps one character, and Shift extends the selection.
    case VK_LEFT: return MoveCaret(!shift && SelLength() ? SelStart() : caret_ - 1, shift);
    case VK_RIGHT: return MoveCaret(!shift && SelLength() ? SelStart() + SelLength() : caret_ + 1, shift);
    case VK_HOME: return MoveCaret(0, shift);
    case VK_END: return MoveCaret(length, shift);
    case VK_DELETE:
      if (readOnly_) return;
      if (shift) return CutToClipboard();
      if (SelLength() == 0) {
        if (caret_ >= length) return;
        // With nothing selected, the caret steps one past itself, so SetSelText removes the
        // character after it. At the text's end there is nothing to delete.
        caret_ += 1;
      }
      SetSelText("");
      modified_ = true;
      return;
    case VK_INSERT:
      if (ctrl) CopyToClipboard();
      else if (shift)
        PasteFromClipboard();
      return;
    default: return;
  }
}

void TCustomEdit::HandleChar(char Key) {
  switch (static_cast<unsigned char>(Key)) {
    // Control characters 3, 22 and 24 arrive through WM_CHAR and are handled here, not in
    // HandleKey.
    case 3: return CopyToClipboard();  // Ctrl+C
    case 22: return PasteFromClipboard();  // Ctrl+V
    case 24: return CutToClipboard();  // Ctrl+X
    case VK_BACK:
      if (readOnly_) return;
      if (SelLength() == 0) {
        if (caret_ == 0) return;
        // The anchor moves one left, so SetSelText removes the character before the caret.
        anchor_ = caret_ - 1;
      }
      SetSelText("");
      modified_ = true;
      return;
    default:
      // Other control characters are ignored, and a read-only edit accepts no typed text.
      if (static_cast<unsigned char>(Key) < 32 || readOnly_) return;
      InsertTyped(std::string(1, Key));
  }
}

void TCustomEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // These dialog codes keep arrow keys and characters coming to this control instead of being
    // used for dialog navigation.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL; return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!Focused() && CanFocus()) SetFocus();
      // A click places the caret at the nearest boundary, and Shift+click extends from the anchor.
      // selecting_ lets later moves drag the selection. The message then goes on to the base
      // handler.
      MoveCaret(CharAtX(TWMMouse(Message).XPos), IsKeyDown(VK_SHIFT));
      selecting_ = true;
      break;
    case WM_MOUSEMOVE:
      if (selecting_) MoveCaret(CharAtX(TWMMouse(Message).XPos), true);
      break;
    case WM_LBUTTONUP: selecting_ = false; break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Invalidate(); break;
    case CM_ENTER:
      // Entering by mouse click skips the select-all, so the click's caret placement is kept.
      if (autoSelect_ && !ControlState().Contains(csLButtonDown)) SelectAll();
      break;
    // The clipboard messages other windows send, as the system's edit answers them.
    case WM_CUT: return CutToClipboard();
    case WM_COPY: return CopyToClipboard();
    case WM_PASTE: return PasteFromClipboard();
    case WM_CLEAR:
      if (!readOnly_ && SelLength() > 0) {
        ClearSelection();
        modified_ = true;
      }
      return;
    case CM_TEXTCHANGED: {
      const int length = static_cast<int>(GetText().size());
      // After the text changes, anchor and caret are clamped to the new length so SelText and
      // TextX stay within the string. The OnChange handler then runs.
      anchor_ = std::min(anchor_, length);
      caret_ = std::min(caret_, length);
      ScrollToCaret();
      Invalidate();
      Change();
      return;
    }
    default: break;
  }
  TCustomControl::WndProc(Message);
  // Key events saw the key first; one they swallowed arrives as 0.
  if (Message.Msg == WM_KEYDOWN && Message.WParam) HandleKey(static_cast<WORD>(Message.WParam));
  if (Message.Msg == WM_CHAR && Message.WParam) HandleChar(static_cast<char>(Message.WParam));
}

void TCustomEdit::Paint() {
  HDC dc = Canvas()->Handle();
  RECT r = ClientRect();
  const bool enabled = Enabled();
  // A disabled edit paints on the button face in gray text and shows neither selection nor caret.
  FillRect(dc, &r, enabled ? Brush()->Handle() : GetSysColorBrush(COLOR_BTNFACE));
  SelectObject(dc, Font()->Handle());
  SetBkMode(dc, TRANSPARENT);
  const std::string text = GetText();
  const int y = kMargin;
  const int height = stdctrls::LineHeight(dc);
  const int x0 = kMargin - scroll_;
  if (!enabled) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    TextOutA(dc, x0, y, text.c_str(), static_cast<int>(text.size()));
    return;
  }
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  TextOutA(dc, x0, y, text.c_str(), static_cast<int>(text.size()));
  const bool focused = Focused();
  if (focused && SelLength() > 0) {
    // The selection is painted over the full text: the highlight fill first, then the selected
    // substring reprinted at the same x in the highlight text colour.
    const int from = x0 + TextX(SelStart()), to = x0 + TextX(SelStart() + SelLength());
    RECT sel{from, y, to, y + height};
    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const std::string part = SelText();
    TextOutA(dc, from, y, part.c_str(), static_cast<int>(part.size()));
  }
  if (focused) {
    // The caret is a one-pixel bar drawn only while focused, at the boundary given by TextX.
    RECT caret{x0 + TextX(caret_), y, x0 + TextX(caret_) + 1, y + height};
    FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
}
