// THintWindow: a topmost popup with a thin black border, the hint colour and the hint font.
#include "classlib/hintwindow.h"

#include <algorithm>

#include "classlib/forms.h"

namespace {

// Between the border and the text.
constexpr int kPadX = 2;
constexpr int kPadY = 1;
constexpr int kBorder = 1;
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

}  // namespace

// The window starts hidden until ActivateHint shows it; when there is no Application object, the
// colour falls back to clInfoBk.
THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetColor(Application ? Application->HintColor() : clInfoBk);
  SetFont(Screen->HintFont());
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // WS_BORDER draws the one-pixel frame that kBorder counts for; WS_EX_TOOLWINDOW keeps the popup
  // off the taskbar, and CS_SAVEBITS lets the system restore what the hint covered.
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  Params.WindowClass.style |= CS_SAVEBITS;
}

void THintWindow::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST:
      // The mouse goes through to whatever lies beneath.
      Message.Result = HTTRANSPARENT;
      return;
    // A click never activates the hint, so focus stays where it was.
    case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
    default: TCustomControl::WndProc(Message);
  }
}

// Wraps at MaxWidth less border and padding, then adds them back: with MaxWidth 300 the text wraps
// at 294, and a text height of 16 gives a rect 20 high.
TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint) {
  const int padding = 2 * (kBorder + kPadX);
  RECT r{0, 0, std::max(MaxWidth - padding, 1), 0};
  // Measured without a window: the hint is sized before it is shown.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  DrawTextA(dc, AHint.c_str(), static_cast<int>(AHint.size()), &r, kTextFormat | DT_CALCRECT);
  SelectObject(dc, old);
  DeleteDC(dc);
  return {0, 0, r.right + padding, r.bottom + 2 * (kBorder + kPadY)};
}

void THintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
  SetCaption(AHint);
  const int width = Rect.right - Rect.left, height = Rect.bottom - Rect.top;
  // Keeps the hint on screen: on a 1024-wide screen, a 200-wide hint asked for at 900 moves to
  // 824; a hint wider than the screen starts at 0.
  const int left = std::max(0, std::min(Rect.left, Screen->Width() - width));
  const int top = std::max(0, std::min(Rect.top, Screen->Height() - height));
  SetBounds(left, top, width, height);
  SetWindowPos(Handle(), HWND_TOPMOST, left, top, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

void THintWindow::Paint() {
  // The border is non-client, so only the padding comes off; sharing kTextFormat with CalcHintRect
  // makes the lines break where they were measured.
  TRect r = ClientRect();
  r.left += kPadX;
  r.top += kPadY;
  r.right -= kPadX;
  r.bottom -= kPadY;
  const std::string text = Caption();
  HDC dc = Canvas()->Handle();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  SelectObject(dc, Font()->Handle());
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, kTextFormat);
}

const TClassInfo& THintWindow::StaticClassInfo() {
  static const TClassInfo info("THintWindow", &TCustomControl::StaticClassInfo());
  return info;
}
