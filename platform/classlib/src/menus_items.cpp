// TMenuItem: the tree of items and the entries of its menu handles.
#include <algorithm>
#include <map>

#include "classlib/lists.h"
#include "classlib/menus.h"

namespace {

// Command ids of the living items; WM_COMMAND finds the item through it.
std::map<WORD, TMenuItem*>& Commands() {
  // Maps each living item's command id to that item; UniqueCommand fills it, and the item's
  // destructor erases the entry.
  static std::map<WORD, TMenuItem*> commands;
  return commands;
}

WORD UniqueCommand(TMenuItem* Item) {
  static WORD next = 0;
  auto& commands = Commands();
  if (commands.size() >= 0xFFFE) throw EMenuError("Too many menu items");
  // Hands out ids 1 to 0xFFFE in turn, skipping those in use and never giving 0: after 0xFFFE the
  // next is 1. The count check above keeps the loop from running forever when every id is taken.
  do next = static_cast<WORD>(next % 0xFFFE + 1);
  while (commands.count(next));
  commands[next] = Item;
  return next;
}

}  // namespace

bool TMenu::DispatchCommand(WORD Command) {
  auto it = Commands().find(Command);
  if (it == Commands().end()) return false;
  it->second->Click();
  return true;
}

// Every item, the root included, takes a command id when it is constructed.
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(UniqueCommand(this)) {}

// Each child's destructor calls Remove on this item, which takes the child out of items_, so the
// delete loop ends once all children are gone.
TMenuItem::~TMenuItem() {
  while (!items_.empty()) delete items_.back();
  if (parent_) parent_->Remove(this);
  // By now each child has destroyed its own handle and has been removed from this one.
  if (handle_) DestroyMenu(handle_);
  Commands().erase(command_);
}

void TMenuItem::SetParentComponent(TComponent* ParentComponent) {
  // An item parent adopts the item directly, and a menu adopts it under its root item; any other
  // parent is ignored.
  if (auto* item = dynamic_cast<TMenuItem*>(ParentComponent)) item->Add(this);
  else if (auto* menu = dynamic_cast<TMenu*>(ParentComponent))
    menu->Items()->Add(this);
}

void TMenuItem::SetCaption(const std::string& Value) {
  if (caption_ == Value) return;
  caption_ = Value;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (shortCut_ == Value) return;
  shortCut_ = Value;
  Changed();
}

void TMenuItem::SetChecked(bool Value) {
  if (checked_ == Value) return;
  checked_ = Value;
  // Checking a radio item unchecks the other radio items with the same GroupIndex under the same
  // parent; one Changed then rebuilds the parent's handle for all of them.
  if (Value && radioItem_ && parent_)
    for (TMenuItem* sibling : parent_->items_)
      if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->checked_ = false;
  Changed();
}

void TMenuItem::SetEnabled(bool Value) {
  if (enabled_ == Value) return;
  enabled_ = Value;
  Changed();
}

void TMenuItem::SetDefault(bool Value) {
  if (default_ == Value) return;
  // Only one item per parent is default: turning this one on clears the flag on every sibling.
  if (Value && parent_)
    for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
  default_ = Value;
  Changed();
}

void TMenuItem::SetRadioItem(bool Value) {
  if (radioItem_ == Value) return;
  radioItem_ = Value;
  Changed();
}

void TMenuItem::SetGroupIndex(int Value) { groupIndex_ = Value; }

void TMenuItem::SetVisible(bool Value) {
  if (visible_ == Value) return;
  visible_ = Value;
  Changed();
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (%d)", {Index});
  return items_[static_cast<size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) return;
  // An item belongs to one parent at a time; Index may equal Count, which appends.
  if (Item->parent_) throw EMenuError("Menu inserted twice");
  if (Index < 0 || Index > Count()) throw EMenuError("Sub-menu is not in menu");
  items_.insert(items_.begin() + Index, Item);
  Item->parent_ = this;
  // An item that gets its first child turns into a pop-up in its parent's handle.
  if (Count() == 1 && parent_) parent_->RebuildHandle();
  RebuildHandle();
}

void TMenuItem::Delete(int Index) {
  TMenuItem* item = Items(Index);
  items_.erase(items_.begin() + Index);
  item->parent_ = nullptr;
  RebuildHandle();
  // An item that loses its last child turns back into a plain entry in its parent's handle.
  if (items_.empty() && parent_) parent_->RebuildHandle();
}

void TMenuItem::Remove(TMenuItem* Item) {
  int index = IndexOf(Item);
  if (index < 0) throw EMenuError("Sub-menu is not in menu");
  Delete(index);
}

HMENU TMenuItem::Handle() {
  if (!handle_) {
    // The handle is made on first use and filled at once; a child's handle is made this way when
    // its parent's rebuild needs it as a submenu.
    handle_ = isBar_ ? CreateMenu() : CreatePopupMenu();
    if (!handle_) throw EMenuError("Could not create the menu");
    RebuildHandle();
  }
  return handle_;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

void TMenuItem::Changed() {
  if (parent_) parent_->RebuildHandle();
}

// Without a handle there is nothing to fill yet. The entries are taken out with RemoveMenu, which
// leaves submenu handles alive for the child items that own them.
void TMenuItem::RebuildHandle() {
  if (!handle_) return;
  while (GetMenuItemCount(handle_) > 0) RemoveMenu(handle_, 0, MF_BYPOSITION);
  int position = 0;
  for (TMenuItem* item : items_) {
    if (!item->visible_) continue;
    if (item->IsLine()) {
      AppendMenuA(handle_, MF_SEPARATOR, 0, nullptr);
    } else {
      UINT flags = MF_STRING;
      if (item->checked_) flags |= MF_CHECKED;
      if (!item->enabled_) flags |= MF_GRAYED;
      std::string text = item->caption_;
      if (std::string keys = ShortCutToText(item->shortCut_); !keys.empty()) text += "\t" + keys;
      UINT_PTR id = item->command_;
      if (!item->items_.empty()) {
        flags |= MF_POPUP;
        id = reinterpret_cast<UINT_PTR>(item->Handle());
      }
      AppendMenuA(handle_, flags, id, text.c_str());
      // position also counts separators and skips hidden items, so it matches the entry just
      // appended.
      if (item->default_) SetMenuDefaultItem(handle_, static_cast<UINT>(position), TRUE);
    }
    ++position;
  }
  // A rebuild at any depth is reported to the owning menu through the root's menu_.
  TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  if (root->menu_) root->menu_->MenuChanged();
}

TMenuItem* TMenuItem::FindByShortCut(TShortCut Key) {
  for (TMenuItem* item : items_) {
    // Hidden items and everything under them are skipped; a separator is never returned, but its
    // children are still searched.
    if (!item->visible_) continue;
    if (item->shortCut_ == Key && !item->IsLine()) return item;
    if (TMenuItem* found = item->FindByShortCut(Key)) return found;
  }
  return nullptr;
}

TMenuItem* TMenuItem::FindByHandle(HMENU Menu) {
  if (handle_ == Menu) return this;
  for (TMenuItem* item : items_)
    if (TMenuItem* found = item->FindByHandle(Menu)) return found;
  return nullptr;
}

TMenuItem* TMenuItem::FindByCommand(WORD Command) {
  for (TMenuItem* item : items_) {
    if (item->command_ == Command) return item;
    if (TMenuItem* found = item->FindByCommand(Command)) return found;
  }
  return nullptr;
}
