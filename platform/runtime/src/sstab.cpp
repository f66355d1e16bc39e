// SSTab: a row of tabs, each over a page that holds that tab's controls.
#include "runtime/controls.h"

namespace runtime {
namespace {

// Height of the tab row in pixels; pages start below it.
constexpr int kTabHeight = 20;

}  // namespace

SSTab::SSTab(TComponent* owner) : TCustomControl(owner) {
  SetColor(clBtnFace);
  // Lets other controls take the tab control as their parent.
  SetControlStyle(ControlStyle().Include(csAcceptsControls));
}

void SSTab::SetTabs(const std::vector<std::string>& captions) {
  captions_ = captions;
  // Adds a page for each caption beyond the pages already made; existing pages are reused as they
  // are.
  while (pages_.size() < captions.size()) {
    auto* page = new TCustomControl(this);
    page->SetColor(clBtnFace);
    page->SetParent(this);
    pages_.push_back(page);
  }
  PlacePages();
  // Each SetTabs call selects the first tab again and hides every other page.
  SetTab(0);
}

void SSTab::SetTab(int index) {
  if (index < 0 || index >= Tabs()) Raise(kErrInvalidProperty);
  tab_ = index;
  // Only the selected page stays visible; the others are hidden.
  for (int i = 0; i < Tabs(); ++i) pages_[static_cast<size_t>(i)]->SetVisible(i == index);
  Invalidate();
}

// Tabs split the width equally, e.g. 300 pixels and 3 tabs give 100 each; with no tabs it returns
// 0, which TabAt checks before dividing.
int SSTab::TabWidth() { return Tabs() ? Width() / Tabs() : 0; }

int SSTab::TabAt(int x, int y) {
  // Returns -1 for a point above or below the tab row, left of the control, or when there are no
  // tabs; (150, 5) on a 300-wide, three-tab control gives 150 / 100 = 1.
  if (y < 0 || y >= kTabHeight || x < 0 || TabWidth() == 0) return -1;
  const int index = x / TabWidth();
  // Pixels left over by the integer division, right of the last tab, hit no tab.
  return index < Tabs() ? index : -1;
}

void SSTab::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Pages are resized whenever the control is.
  PlacePages();
}

void SSTab::PlacePages() {
  // Each page sits 3 pixels inside the raised body edge, below the tab row.
  for (TWinControl* page : pages_) page->SetBounds(3, kTabHeight + 3, Width() - 6, Height() - kTabHeight - 6);
}

void SSTab::WndProc(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN) {
    // LParam holds signed 16-bit coordinates; the short cast keeps a negative position negative,
    // which TabAt then rejects.
    const int x = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(Message.LParam)));
    const int y = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(Message.LParam)));
    if (const int tab = TabAt(x, y); tab >= 0) SetTab(tab);
    // The click is consumed here, so the base class never sees this button-down.
    Message.Result = 0;
    return;
  }
  TCustomControl::WndProc(Message);
}

void SSTab::Paint() {
  const TRect r = ClientRect();
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(r);
  RECT body{0, kTabHeight, r.right, r.bottom};
  DrawEdge(Canvas()->Handle(), &body, EDGE_RAISED, BF_RECT);
  Canvas()->SetFont(Font());
  SetBkMode(Canvas()->Handle(), TRANSPARENT);
  const int w = TabWidth();
  for (int i = 0; i < Tabs(); ++i) {
    // The selected tab starts 2 pixels higher and reaches 1 pixel into the body, covering the
    // body's top edge so the tab looks joined to its page.
    RECT tab{i * w, i == tab_ ? 0 : 2, (i + 1) * w, kTabHeight + (i == tab_ ? 1 : 0)};
    Canvas()->FillRect(tab);
    DrawEdge(Canvas()->Handle(), &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    const std::string& caption = captions_[static_cast<size_t>(i)];
    // Centres the caption within the tab's width.
    Canvas()->TextOut(i * w + (w - Canvas()->TextWidth(caption)) / 2, tab.top + 3, caption);
  }
}

}  // namespace runtime
