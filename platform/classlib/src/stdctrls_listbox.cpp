// List boxes.
#include <utility>
#include <vector>

#include "stdctrls_draw.h"
#include "win32/item_search.h"
#include "win32/scrollbar_draw.h"

// The items of a list box, kept in the list box's order.
class TListItems : public TStrings {
 public:
  // The items keep a back-pointer to the list box. They adjust its itemIndex_ and topIndex_
  // directly and report each change to it.
  explicit TListItems(TCustomListBox* Owner) : owner_(Owner) {}
  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int Index) const override { return items_.at(Check(Index)).first; }
  void Put(int Index, const std::string& S) override {
    TObject* object = Objects(Index);
    Delete(Index);
    InsertObject(Index, S, object);
  }
  TObject* Objects(int Index) const override { return items_.at(Check(Index)).second; }
  void PutObject(int Index, TObject* AObject) override { items_.at(Check(Index)).second = AObject; }
  void Clear() override {
    items_.clear();
    owner_->itemIndex_ = -1;
    owner_->topIndex_ = 0;
    Changed();
  }
  void Delete(int Index) override {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Check(Index)));
    // The selection follows its item: deleting it clears the selection, and deleting an earlier
    // item shifts it down. For example, selection 5 with item 2 deleted becomes 4.
    if (owner_->itemIndex_ == Index) owner_->itemIndex_ = -1;
    else if (owner_->itemIndex_ > Index)
      --owner_->itemIndex_;
    Changed();
  }
  void Insert(int Index, const std::string& S) override {
    if (Index < 0 || Index > Count()) throw EStringListError("List index out of bounds (%d)", {Index});
    items_.insert(items_.begin() + Index, {S, nullptr});
    // Inserting at or before the selected item shifts the selection up. With no selection, -1 is
    // never shifted.
    if (owner_->itemIndex_ >= Index) ++owner_->itemIndex_;
    Changed();
  }
  int Add(const std::string& S) override {
    int index = Count();
    if (owner_->sorted_) {
      // In sorted mode the item is placed after every existing item that compares less or equal,
      // so equal items keep their order of addition.
      index = 0;
      while (index < Count() && CompareText(items_[static_cast<size_t>(index)].first, S) <= 0) ++index;
    }
    Insert(index, S);
    return index;
  }
  void Sort() {
    // stable_sort keeps equal items in their previous relative order.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
    Changed();
  }

 protected:
  void SetUpdateState(bool Updating) override {
    // When a batch update ends, the list box is refreshed once for all changes made during it.
    if (!Updating) owner_->ItemsChanged();
  }

 private:
  size_t Check(int Index) const {
    // Every indexed access goes through here, so out-of-range indexes raise EStringListError
    // instead of reaching the vector.
    if (Index < 0 || Index >= Count()) throw EStringListError("List index out of bounds (%d)", {Index});
    return static_cast<size_t>(Index);
  }
  void Changed() {
    // Inside a batch update, notifications are held back until SetUpdateState runs with false.
    if (UpdateCount() == 0) owner_->ItemsChanged();
  }
  TCustomListBox* owner_;
  std::vector<std::pair<std::string, TObject*>> items_;
};

namespace {
constexpr int kScrollWidth = 16;
// This timer id lets RepeatScroll tell scroll-repeat ticks from other WM_TIMER messages.
constexpr UINT_PTR kScrollTimer = 2;
}  // namespace

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomControl(AOwner), items_(new TListItems(this)) {
  SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() { delete items_; }

TStrings* TCustomListBox::Items() const { return items_; }
void TCustomListBox::SetItems(TStrings* Value) { items_->Assign(Value); }

void TCustomListBox::Clear() { items_->Clear(); }

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (borderStyle_ == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  sorted_ = Value;
  // Turning sorting off keeps the current order; only turning it on re-sorts.
  if (Value) items_->Sort();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  ItemsChanged();
}

int TCustomListBox::ItemHeight() {
  // Non-standard styles use the stored itemHeight_. The standard style measures the font's line
  // height on a memory DC.
  if (style_ != lbStandard) return itemHeight_;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  const int h = stdctrls::LineHeight(dc);
  SelectObject(dc, old);
  DeleteDC(dc);
  return h;
}

void TCustomListBox::SetItemHeight(int Value) {
  if (Value < 1 || itemHeight_ == Value) return;
  itemHeight_ = Value;
  ItemsChanged();
}

// The row count is at least 1, which keeps page steps and clamps moving even when the list is
// shorter than one item; for example, 97 / 16 gives 6.
int TCustomListBox::VisibleRows() { return std::max(1, ClientHeight() / ItemHeight()); }

bool TCustomListBox::HasScrollBar() { return items_->Count() > VisibleRows(); }

TRect TCustomListBox::ScrollBarRect() { return {ClientWidth() - kScrollWidth, 0, ClientWidth(), ClientHeight()}; }

void TCustomListBox::ItemsChanged() {
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  // Re-applying the current top index clamps it to the new item count.
  SetTopIndex(topIndex_);
  Invalidate();
}

void TCustomListBox::SetTopIndex(int Value) {
  // The top index is clamped so the last page is full. With 10 items and 6 rows, top is at most 4;
  // with fewer items than rows, it is 0.
  Value = std::max(0, std::min(Value, items_->Count() - VisibleRows()));
  if (topIndex_ == Value) return;
  topIndex_ = Value;
  Invalidate();
}

void TCustomListBox::MakeVisible(int Index) {
  if (Index < 0) return;
  if (Index < topIndex_) SetTopIndex(Index);
  else if (Index >= topIndex_ + VisibleRows())
    SetTopIndex(Index - VisibleRows() + 1);
}

void TCustomListBox::SetItemIndex(int Value) {
  // Any out-of-range value means no selection instead of an error.
  if (Value < -1 || Value >= items_->Count()) Value = -1;
  if (itemIndex_ == Value) return;
  itemIndex_ = Value;
  MakeVisible(Value);
  Invalidate();
}

// Click fires only through UserSelect, so setting ItemIndex in code does not raise it.
void TCustomListBox::SelectionChanged() { Click(); }

void TCustomListBox::UserSelect(int Index) {
  // The index is clamped to the items. Nothing happens on an empty list or when the item is
  // already selected.
  Index = std::max(0, std::min(Index, items_->Count() - 1));
  if (items_->Count() == 0 || Index == itemIndex_) return;
  SetItemIndex(Index);
  SelectionChanged();
}

TRect TCustomListBox::ItemRect(int Index) {
  // Rows are placed relative to topIndex_, so items above the view get negative tops. The row
  // width excludes the scroll bar when one is shown.
  const int h = ItemHeight(), top = (Index - topIndex_) * h;
  const int right = HasScrollBar() ? ClientWidth() - kScrollWidth : ClientWidth();
  return {0, top, right, top + h};
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) {
  const int index = topIndex_ + Pos.y / ItemHeight();
  // Points above the items or past the last one return -1 when Existing is set, otherwise the item
  // count.
  if (Pos.y < 0 || index >= items_->Count()) return Existing ? -1 : items_->Count();
  return index;
}

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  // An OnDrawItem handler replaces the default painting. The default uses the brush and font
  // DrawOwnerItem set on the canvas.
  if (OnDrawItem) return OnDrawItem(this, Index, Rect, State);
  Canvas()->FillRect(Rect);
  Canvas()->TextOut(Rect.left + 2, Rect.top, items_->Get(Index));
}

void TCustomListBox::DrawOneItem(HDC DC, int Index, const RECT& Rect) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTBOX;
  dis.itemID = static_cast<UINT>(Index);
  dis.itemAction = ODA_DRAWENTIRE;
  if (Index == itemIndex_) dis.itemState |= ODS_SELECTED;
  if (Index == itemIndex_ && Focused()) dis.itemState |= ODS_FOCUS;
  if (!Enabled()) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = Handle();
  dis.hDC = DC;
  dis.rcItem = Rect;
  // itemData carries the item's object, and CN_DRAWITEM is sent to this control itself, where
  // WndProc routes it to DrawOwnerItem.
  dis.itemData = reinterpret_cast<ULONG_PTR>(items_->Objects(Index));
  Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
}

void TCustomListBox::Paint() {
  HDC dc = Canvas()->Handle();
  // One extra row is drawn so a partially visible last row is still painted.
  const int rows = VisibleRows() + 1;
  for (int i = topIndex_; i < std::min(items_->Count(), topIndex_ + rows); ++i) DrawOneItem(dc, i, ItemRect(i));
  // Below the last item the list shows its colour.
  TRect rest = ItemRect(std::min(items_->Count(), topIndex_ + rows));
  rest.bottom = ClientHeight();
  if (rest.top < rest.bottom) FillRect(dc, &rest, Brush()->Handle());
  if (HasScrollBar()) {
    // The geometry passes 0 and the item count minus the visible rows, the same bounds SetTopIndex
    // clamps to, together with the current top index and VisibleRows.
    const scrollbar::Geometry g{ScrollBarRect(), true, 0, items_->Count() - VisibleRows(), topIndex_, VisibleRows()};
    scrollbar::DrawScrollBar(dc, g, static_cast<scrollbar::Part>(scrollPart_), Enabled());
  }
}

void TCustomListBox::HandleScrollBar(UINT Msg, TPoint Pos) {
  const scrollbar::Geometry g{ScrollBarRect(), true, 0, items_->Count() - VisibleRows(), topIndex_, VisibleRows()};
  auto step = [this](int part) {
    if (part == scrollbar::kLineUp) SetTopIndex(topIndex_ - 1);
    if (part == scrollbar::kLineDown) SetTopIndex(topIndex_ + 1);
    if (part == scrollbar::kPageUp) SetTopIndex(topIndex_ - VisibleRows());
    if (part == scrollbar::kPageDown) SetTopIndex(topIndex_ + VisibleRows());
  };
  if (Msg == WM_LBUTTONDOWN) {
    scrollPart_ = scrollbar::ScrollPartAt(g, Pos);
    // The grip offset keeps the thumb's position under the pointer while dragging, instead of
    // jumping its top to the pointer.
    thumbGrip_ = Pos.y - scrollbar::ThumbRect(g).top;
    SetCapture(Handle());
    step(scrollPart_);
    // The first step happens on the press. Any part other than the thumb then repeats, starting
    // after 400 ms.
    if (scrollPart_ != scrollbar::kThumb) SetTimer(Handle(), kScrollTimer, 400, nullptr);
  } else if (Msg == WM_MOUSEMOVE && scrollPart_ == scrollbar::kThumb) {
    SetTopIndex(scrollbar::PosAtThumb(g, Pos.y - thumbGrip_));
  } else if (Msg == WM_TIMER) {
    // Each tick re-arms the timer at 100 ms, and steps only while the pointer is still over the
    // pressed part.
    SetTimer(Handle(), kScrollTimer, 100, nullptr);
    if (scrollbar::ScrollPartAt(g, Pos) == scrollPart_) step(scrollPart_);
  } else if (Msg == WM_LBUTTONUP) {
    KillTimer(Handle(), kScrollTimer);
    // HandleMouse sends every mouse message here while scrollPart_ is nonzero, so this reset ends
    // the scroll-bar interaction.
    scrollPart_ = scrollbar::kNowhere;
    ReleaseCapture();
  }
  Invalidate();
}

void TCustomListBox::HandleKey(WORD Key) {
  const int rows = VisibleRows();
  switch (Key) {
    case VK_UP: return UserSelect(itemIndex_ - 1);
    case VK_DOWN: return UserSelect(itemIndex_ + 1);
    // Page keys move one row less than a page, so one row of the old view stays visible. With 6
    // rows, index 10 goes to 5.
    case VK_PRIOR: return UserSelect(itemIndex_ - rows + 1);
    case VK_NEXT: return UserSelect(itemIndex_ + rows - 1);
    case VK_HOME: return UserSelect(0);
    case VK_END: return UserSelect(items_->Count() - 1);
    default: return;
  }
}

void TCustomListBox::HandleChar(char Key) {
  const int i =
      itemsearch::NextByFirstLetter(Key, itemIndex_, items_->Count(), [this](int at) { return items_->Get(at); });
  // A negative result means no item matched, and the selection stays.
  if (i >= 0) UserSelect(i);
}

void TCustomListBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      if (HandleMouse(Message)) return;
      break;
    case WM_TIMER:
      if (RepeatScroll(Message.WParam)) return;
      break;
    case WM_MOUSEWHEEL: SetTopIndex(topIndex_ + WheelScrollLines(Message.WParam)); return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE: Invalidate(); break;
    case CN_DRAWITEM: return DrawOwnerItem(Message);
    default: break;
  }
  // Key handlers run after the base handler, so key events see the key first; a key they set to 0
  // is skipped.
  const UINT msg = Message.Msg;
  TCustomControl::WndProc(Message);
  if (msg == WM_KEYDOWN && Message.WParam) HandleKey(static_cast<WORD>(Message.WParam));
  if (msg == WM_CHAR && Message.WParam) HandleChar(static_cast<char>(Message.WParam));
}

bool TCustomListBox::HandleMouse(TMessage& Message) {
  TWMMouse m(Message);
  const TPoint pos{m.XPos, m.YPos};
  const bool press = Message.Msg != WM_MOUSEMOVE && Message.Msg != WM_LBUTTONUP;
  if (press && !Focused() && CanFocus()) SetFocus();
  const bool onBar = HasScrollBar() && pos.x >= ScrollBarRect().left;
  // A scroll-bar interaction in progress takes every mouse message, even off the bar, and a press
  // on the bar starts one.
  if (scrollPart_ || (Message.Msg == WM_LBUTTONDOWN && onBar)) {
    HandleScrollBar(Message.Msg, pos);
    return true;
  }
  if (Message.Msg == WM_LBUTTONDBLCLK && !onBar) DblClick();
  if (press) {
    selecting_ = true;
    // The mouse is captured so that dragging outside the control keeps selecting until the button
    // is released.
    SetCapture(Handle());
  }
  if (selecting_) SelectAtPointer(pos);
  if (Message.Msg == WM_LBUTTONUP && selecting_) {
    selecting_ = false;
    ReleaseCapture();
  }
  return false;
}

// A drag above or below the items scrolls one row at a time.
void TCustomListBox::SelectAtPointer(TPoint Pos) {
  // Pointing above or below the client area selects one row past the view, which UserSelect and
  // MakeVisible turn into a one-row scroll.
  if (Pos.y < 0) UserSelect(topIndex_ - 1);
  else if (Pos.y >= ClientHeight())
    UserSelect(topIndex_ + VisibleRows());
  else if (int index = ItemAtPos(Pos, true); index >= 0)
    UserSelect(index);
}

bool TCustomListBox::RepeatScroll(WPARAM Timer) {
  if (Timer != kScrollTimer) return false;
  // Timer messages carry no pointer position, so the cursor's screen position is read and
  // converted to client coordinates.
  POINT p;
  GetCursorPos(&p);
  ::ScreenToClient(Handle(), &p);
  HandleScrollBar(WM_TIMER, {p.x, p.y});
  return true;
}

void TCustomListBox::DrawOwnerItem(TMessage& Message) {
  auto& dis = *reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  const TOwnerDrawState state = stdctrls::OwnerDrawStateOf(dis.itemState);
  TCanvas* c = Canvas();
  // The canvas borrows the item's DC only when it is not already on it, and lets go of it
  // afterwards.
  const bool own = !c->HandleAllocated() || c->Handle() != dis.hDC;
  if (own) c->SetHandle(dis.hDC);
  c->SetFont(Font());
  c->SetBrush(Brush());
  // Selected items are drawn with the highlight colours set on the canvas before DrawItem runs.
  if (state.Contains(odSelected)) {
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  }
  DrawItem(static_cast<int>(dis.itemID), dis.rcItem, state);
  if (state.Contains(odFocused)) DrawFocusRect(dis.hDC, &dis.rcItem);
  if (own) c->SetHandle(nullptr);
  // A result of 1 marks the item as drawn.
  Message.Result = 1;
}
