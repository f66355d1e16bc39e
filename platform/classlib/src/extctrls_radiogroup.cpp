// Radio groups: one radio button per item, laid out in columns.
#include "stdctrls_draw.h"
#include "classlib/extctrls.h"

// A radio button of a group: its clicks are the group's.
class TGroupButton : public TRadioButton {
 public:
  // The button has no owner: the group's buttons_ list holds it, and UpdateButtons deletes it. Its
  // parent is the group, so it shows inside the group box.
  TGroupButton(TCustomRadioGroup* Group) : TRadioButton(nullptr), group_(Group) {
    SetParentShowHint(true);
    SetParent(Group);
  }
  // The base click runs first; the group then records the chosen index and fires its own Click.
  void Click() override {
    TRadioButton::Click();
    group_->ButtonClick(this);
  }

 private:
  TCustomRadioGroup* group_;
};

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner), items_(new TStringList) {
  SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
  items_->OnChange = [this](TObject* Sender) { ItemsChanged(Sender); };
}

TCustomRadioGroup::~TCustomRadioGroup() {
  items_->OnChange = nullptr;
  delete items_;
}

// Skipped while loading; Loaded builds the buttons instead. An index past the end moves to the
// last item: 4 becomes 2 when three items remain, and -1 when none remain.
void TCustomRadioGroup::ItemsChanged(TObject*) {
  if (ComponentState().Contains(csLoading)) return;
  if (itemIndex_ >= items_->Count()) itemIndex_ = items_->Count() - 1;
  UpdateButtons();
}

void TCustomRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  UpdateButtons();
}

void TCustomRadioGroup::UpdateButtons() {
  // Clicks that reach ButtonClick while captions and checks are rewritten are ignored until
  // updating_ is cleared.
  updating_ = true;
  while (ButtonCount() < items_->Count()) buttons_.push_back(new TGroupButton(this));
  while (ButtonCount() > items_->Count()) {
    delete buttons_.back();
    buttons_.pop_back();
  }
  for (int i = 0; i < ButtonCount(); ++i) {
    buttons_[static_cast<size_t>(i)]->SetCaption(items_->Get(i));
    buttons_[static_cast<size_t>(i)]->SetCheckedValue(i == itemIndex_);
  }
  updating_ = false;
  ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  const int textHeight = stdctrls::TextHeightOf(Font());
  const int count = ButtonCount();
  // Buttons fill columns top to bottom. With 5 items, 2 columns, a 210×105 group and text height
  // 13, each column holds 3 buttons, 100 wide and 29 high. The first sits at top 14, and the
  // fourth starts the second column at x 108.
  const int perColumn = (count + columns_ - 1) / columns_;
  const int buttonWidth = (Width() - 10) / columns_;
  const int room = Height() - textHeight - 5;
  const int buttonHeight = room / perColumn;
  const int topMargin = textHeight + 1 + (room % perColumn) / 2;
  for (int i = 0; i < count; ++i)
    buttons_[static_cast<size_t>(i)]->SetBounds((i / perColumn) * buttonWidth + 8,
                                                (i % perColumn) * buttonHeight + topMargin, buttonWidth, buttonHeight);
}

void TCustomRadioGroup::SetItemIndex(int Value) {
  if (ComponentState().Contains(csLoading)) {
    itemIndex_ = Value;
    return;
  }
  // Clamped to -1 through the last button: 7 with 3 buttons gives 2, and -5 gives -1. While
  // loading the value is stored as given, since the buttons do not exist yet.
  Value = std::max(-1, std::min(Value, ButtonCount() - 1));
  if (itemIndex_ == Value) return;
  if (itemIndex_ >= 0) buttons_[static_cast<size_t>(itemIndex_)]->SetCheckedValue(false);
  itemIndex_ = Value;
  if (itemIndex_ >= 0) buttons_[static_cast<size_t>(itemIndex_)]->SetCheckedValue(true);
}

void TCustomRadioGroup::SetColumns(int Value) {
  // Clamped to between 1 and 16.
  Value = std::max(1, std::min(Value, 16));
  if (columns_ == Value) return;
  columns_ = Value;
  ArrangeButtons();
  Invalidate();
}

// The button is found by pointer; a button not in the list leaves itemIndex_ as it was, but Click
// still fires.
void TCustomRadioGroup::ButtonClick(TRadioButton* Button) {
  if (updating_) return;
  for (int i = 0; i < ButtonCount(); ++i)
    if (buttons_[static_cast<size_t>(i)] == Button) itemIndex_ = i;
  Click();
}

// The base runs first, so the new size or font is already in place when the buttons are laid out.
void TCustomRadioGroup::WndProc(TMessage& Message) {
  TCustomGroupBox::WndProc(Message);
  if (Message.Msg == WM_SIZE || Message.Msg == CM_FONTCHANGED) ArrangeButtons();
}
