// TStatusBar: a simple panel or a row of panels, sunken, with a size grip at the right end.
#include <algorithm>

#include "classlib/comctrls.h"
#include "classlib/forms.h"

namespace {

constexpr int kGripSize = 12;
constexpr int kPanelGap = 2;

}  // namespace

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 200, 19);
  // The bar docks at the bottom by default.
  SetAlign(alBottom);
}

void TStatusBar::SetSimplePanel(bool Value) {
  if (simplePanel_ == Value) return;
  simplePanel_ = Value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& Value) {
  if (simpleText_ == Value) return;
  simpleText_ = Value;
  // Simple text repaints at once, but only while the simple panel is shown.
  if (simplePanel_) RepaintNow();
}

void TStatusBar::SetSizeGrip(bool Value) {
  if (sizeGrip_ == Value) return;
  sizeGrip_ = Value;
  Invalidate();
}

TStatusPanel& TStatusBar::AddPanel() {
  // New panels are default-constructed and added at the end.
  panels_.emplace_back();
  Invalidate();
  return panels_.back();
}

void TStatusBar::SetPanelText(int Index, const std::string& Value) {
  TStatusPanel& panel = Panels(Index);
  if (panel.Text == Value) return;
  panel.Text = Value;
  // Panel text repaints only while the panels are on display.
  if (!simplePanel_) RepaintNow();
}

void TStatusBar::RepaintNow() {
  Invalidate();
  // UpdateWindow after Invalidate paints at once instead of waiting for the message loop.
  if (HandleAllocated() && IsVisible()) UpdateWindow(Handle());
}

// The grip belongs to a bar at the bottom of a sizeable form.
bool TStatusBar::GripShown() {
  TCustomForm* form = dynamic_cast<TCustomForm*>(Parent());
  // The grip also requires the bar's direct parent to be the form itself.
  return sizeGrip_ && form && form->BorderStyle() == bsSizeable && Align() == alBottom;
}

std::vector<TRect> TStatusBar::PanelRects() {
  const TRect client = ClientRect();
  const int top = client.top + 2, bottom = client.bottom;
  const int end = client.right - (GripShown() ? kGripSize : 0);
  // A simple bar, or one with no panels, is one rectangle from the left edge to the grip; max
  // keeps its width at zero or more.
  if (simplePanel_ || panels_.empty()) return {{client.left, top, std::max(client.left, end), bottom}};
  std::vector<TRect> rects;
  int x = client.left;
  for (size_t i = 0; i < panels_.size(); ++i) {
    const bool last = i + 1 == panels_.size();
    // Every panel except the last uses its own Width, and the last one stretches to the grip. With
    // a client width of 200, a grip, and panel widths 50, 60 and 0, the panels span 0..50, 52..112
    // and 114..188.
    const int right = last ? std::max(x, end) : x + panels_[i].Width;
    rects.push_back({x, top, right, bottom});
    x = right + kPanelGap;
  }
  return rects;
}

void TStatusBar::WndProc(TMessage& Message) {
  // A resize moves the stretched last panel and the grip, so everything is repainted.
  if (Message.Msg == WM_SIZE) Invalidate();
  TCustomControl::WndProc(Message);
}

void TStatusBar::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(client);
  canvas->Font()->Assign(Font());
  const std::vector<TRect> rects = PanelRects();
  HDC dc = canvas->Handle();
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT r = rects[i];
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    // Uses the same test as PanelRects, so index i always matches either a panel or the single
    // rectangle.
    const std::string& text = simplePanel_ || panels_.empty() ? simpleText_ : panels_[i].Text;
    canvas->Brush()->SetStyle(bsClear);
    TRect inner{rects[i].left + 1, rects[i].top + 1, rects[i].right - 1, rects[i].bottom - 1};
    // Text is clipped to the panel interior, starts 2 pixels from its left edge and is centred
    // vertically.
    canvas->TextRect(inner, inner.left + 2, (inner.top + inner.bottom - canvas->TextHeight("Ag")) / 2, text);
    canvas->Brush()->SetStyle(bsSolid);
  }
  if (!GripShown()) return;
  // Three groups of diagonals in the bottom right corner: light, then two dark.
  auto diagonal = [&](TColor color, int k) {
    HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(color));
    HGDIOBJ old = SelectObject(dc, pen);
    // Line k runs from the right edge, k pixels above the bottom, down to the bottom edge; LineTo
    // leaves out the end point.
    MoveToEx(dc, client.right - 1, client.bottom - 1 - k, nullptr);
    LineTo(dc, client.right - 2 - k, client.bottom);
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  // With kGripSize 12, k takes 11, 7 and 3. The lines are therefore 11 light, 10 and 9 dark, then
  // 7 light, 6 and 5 dark, and so on down to 1.
  for (int k = kGripSize - 1; k > 0; k -= 4) {
    diagonal(clBtnHighlight, k);
    diagonal(clBtnShadow, k - 1);
    diagonal(clBtnShadow, k - 2);
  }
}

const TClassInfo& TStatusBar::StaticClassInfo() {
  using C = TStatusBar;
  static const TClassInfo info(
      "TStatusBar", &TCustomControl::StaticClassInfo(),
      {OrdProperty<C>("SimplePanel", TypeInfo_Boolean, &C::SimplePanel, &C::SetSimplePanel, false),
       StrProperty<C>("SimpleText", &C::SimpleText, &C::SetSimpleText),
       OrdProperty<C>("SizeGrip", TypeInfo_Boolean, &C::SizeGrip, &C::SetSizeGrip, true)},
      {}, CreateComponent<C>);
  return info;
}

[[maybe_unused]] static const bool statusBarClassRegistered = (RegisterClass(TStatusBar::StaticClassInfo()), true);
