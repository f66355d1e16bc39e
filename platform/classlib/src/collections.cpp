/*
 * Keeps an ordered list of items that a collection owns and deletes, and each item holds a pointer
 * back to its collection and an ID. An item joins or leaves only through SetCollection, which
 * calls the collection's InsertItem and RemoveItem. Those two keep items_, the back-pointer and
 * the ID in step, so deleting an item is how it is removed. Every change ends in Update, where
 * nullptr means the whole collection, but only while updateCount_ is zero. BeginUpdate and
 * EndUpdate nest, and the EndUpdate that brings the count to zero sends one whole-collection
 * notice.
 */
#include "classlib/collections.h"

#include <algorithm>

#include "classlib/lists.h"
#include "classlib/scope_exit.h"
#include "classlib/typinfo.h"

// ---- TCollectionItem --------------------------------------------------------------------------

const TClassInfo& TCollectionItem::StaticClassInfo() {
  static const TClassInfo info("TCollectionItem", &TPersistent::StaticClassInfo());
  return info;
}

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* Value) {
  // collection_ is not set here; InsertItem and RemoveItem set and clear it.
  if (Value == collection_) return;
  if (collection_) collection_->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  // Searches the owner's list linearly; returns -1 when the item has no collection.
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
  const int current = Index();
  if (current < 0 || Value == current) return;
  auto& items = collection_->items_;
  // Value must be a current position, 0..Count-1. The item is erased and then inserted: moving A
  // in [A, B, C] to 2 gives [B, C, A].
  if (Value < 0 || Value >= static_cast<int>(items.size())) throw EListError("List index out of bounds (%d)", {Value});
  items.erase(items.begin() + current);
  items.insert(items.begin() + Value, this);
  // A move shifts the indexes of other items, so the notice covers the whole collection.
  Changed(true);
}

std::string TCollectionItem::DisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const std::string&) { Changed(false); }

void TCollectionItem::Changed(bool AllItems) {
  // AllItems sends Update(nullptr), and otherwise Update(this). Nothing is sent during an update.
  if (collection_ && collection_->updateCount_ == 0) collection_->Update(AllItems ? nullptr : this);
}

// ---- TCollection ------------------------------------------------------------------------------

const TClassInfo& TCollection::StaticClassInfo() {
  static const TClassInfo info("TCollection", &TPersistent::StaticClassInfo());
  return info;
}

TCollection::TCollection(TCollectionItemClass ItemClass, TPersistent* Owner) : itemClass_(ItemClass), owner_(Owner) {}

TCollection::~TCollection() {
  // No change notices from a collection that is going.
  ++updateCount_;
  // The count is raised without a matching EndUpdate, so Clear's own EndUpdate leaves it at one
  // and Update is never called.
  Clear();
}

TCollectionItem* TCollection::Items(int Index) const {
  // Throws EListError for any index outside 0..Count-1.
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (%d)", {Index});
  return items_[static_cast<std::size_t>(Index)];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

// The item's constructor registers it through SetCollection, so it is already at the end of items_
// when it is returned.
TCollectionItem* TCollection::Add() { return itemClass_.Create(this); }

TCollectionItem* TCollection::Insert(int Index) {
  // An Index equal to Count is allowed and appends. The update bracket folds the add and the move
  // into one notice, and ScopeExit ends the bracket even if SetIndex throws.
  if (Index < 0 || Index > Count()) throw EListError("List index out of bounds (%d)", {Index});
  BeginUpdate();
  TCollectionItem* item = nullptr;
  {
    ScopeExit endUpdate([&] { EndUpdate(); });
    item = Add();
    item->SetIndex(Index);
  }
  return item;
}

// Deleting the item unlinks it through its destructor.
void TCollection::Delete(int Index) { delete Items(Index); }

void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  while (!items_.empty()) delete items_.back();
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* item : items_)
    if (item->ID() == ID) return item;
  return nullptr;
}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  // Sources that are not collections go to TPersistent::Assign, and assigning a collection to
  // itself does nothing.
  if (!source) return TPersistent::Assign(Source);
  if (source == this) return;
  BeginUpdate();
  {
    ScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    // New items come from this collection's item class, and each one copies a source item through
    // Assign. ScopeExit ends the update even if a copy throws.
    for (TCollectionItem* item : source->items_) Add()->Assign(item);
  }
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  // Only the outermost EndUpdate sends a notice.
  if (--updateCount_ == 0) Changed();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
  items_.push_back(Item);
  Item->collection_ = this;
  // IDs come from a counter that only grows, so no ID is handed out twice within one collection.
  Item->id_ = nextID_++;
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // Removes every occurrence of the pointer.
  std::erase(items_, Item);
  Item->collection_ = nullptr;
  Changed();
}
