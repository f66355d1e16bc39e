// TextBox: a one-line edit box painted by the run time.
#include "runtime/controls.h"

namespace runtime {

TextBox::TextBox(TComponent* owner) : TCustomControl(owner) {
  SetColor(clWindow);
  SetTabStop(true);
}

void TextBox::SetAlignment(TAlignment value) {
  alignment_ = value;
  Invalidate();
}

void TextBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // Asks the dialog manager to pass typed characters and arrow keys to the box instead of using
    // them for navigation.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS; return;
    case WM_LBUTTONDOWN:
      // A click takes the focus, and the message still goes on to the base class.
      if (CanFocus()) SetFocus();
      break;
    case WM_CHAR: {
      const char key = static_cast<char>(Message.WParam);
      std::string text = GetText();
      // A locked box ignores typing; the message is dropped before the base class sees it.
      if (locked_) return;
      // Backspace removes the last character, and an empty text stays empty.
      if (key == '\b') {
        if (!text.empty()) text.pop_back();
      } else if (static_cast<unsigned char>(key) >= ' ') {
        // With a positive maximum, a full box ignores more characters; 0 means no limit. With
        // MaxLength 2 and "12" already typed, "3" is dropped.
        if (maxLength_ > 0 && static_cast<int>(text.size()) >= maxLength_) return;
        text.push_back(key);
      } else {
        // Other control characters go to the base class unchanged.
        break;
      }
      SetText(text);
      Invalidate();
      return;
    }
    case WM_SETFOCUS:
    // Repaints so the caret line appears or disappears with the focus.
    case WM_KILLFOCUS: Invalidate(); break;
  }
  TCustomControl::WndProc(Message);
}

void TextBox::Paint() {
  TRect r = ClientRect();
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(r);
  RECT edge = r;
  DrawEdge(Canvas()->Handle(), &edge, EDGE_SUNKEN, BF_RECT);
  Canvas()->SetFont(Font());
  const std::string text = GetText();
  const int width = Canvas()->TextWidth(text);
  // Left and right alignment keep a 4-pixel margin; centred text uses none.
  const int x = alignment_ == taCenter ? (r.right - width) / 2 : alignment_ == taRightJustify ? r.right - 4 - width : 4;
  // The height of "Wg" covers both ascent and descent, so the line is centred vertically.
  const int y = (r.bottom - Canvas()->TextHeight("Wg")) / 2;
  SetBkMode(Canvas()->Handle(), TRANSPARENT);
  Canvas()->TextOut(x, y, text);
  if (Focused()) {
    Canvas()->Pen()->SetColor(clWindowText);
    // The caret is a vertical line just after the text's end, since typing only adds or removes
    // characters there.
    Canvas()->MoveTo(x + width + 1, y);
    Canvas()->LineTo(x + width + 1, y + Canvas()->TextHeight("Wg"));
  }
}

}  // namespace runtime
