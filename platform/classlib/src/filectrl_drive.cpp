// The drive combo box: the machine's mapped drives, and the directory list that follows it.
#include <cctype>

#include "filectrl_glyphs.h"
#include "classlib/filectrl.h"
#include "classlib/graphics_images.h"
#include "win32/kernel.h"
#include "win32/machine.h"

namespace {

// Passes the letter through unsigned char so that letters with the high bit set never reach
// toupper or tolower as a negative value.
char InCase(char Letter, TTextCase Case) {
  const auto c = static_cast<unsigned char>(Letter);
  return static_cast<char>(Case == tcUpperCase ? std::toupper(c) : std::tolower(c));
}

// Compares letters without regard to case, so 'C' and 'c' match in whatever case the list was
// built.
bool SameDrive(char A, char B) {
  return std::toupper(static_cast<unsigned char>(A)) == std::toupper(static_cast<unsigned char>(B));
}

}  // namespace

// Owner-drawn at a fixed height so that DrawItem paints every entry, with rows as tall as a
// 16-pixel glyph.
TDriveComboBox::TDriveComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
  SetStyle(csOwnerDrawFixed);
  SetItemHeight(filectrl::kGlyphSize);
  char cwd[MAX_PATH];
  // GetCurrentDirectoryA returns MAX_PATH or more when the path does not fit the buffer, so only a
  // path that fits sets the drive. Otherwise drive_ keeps its initial value.
  if (GetCurrentDirectoryA(MAX_PATH, cwd) < MAX_PATH && cwd[0]) drive_ = InCase(cwd[0], textCase_);
  BuildList();
}

TDriveComboBox::~TDriveComboBox() = default;

// Makes the drive glyph once and stores it as the object of every item, then refills the list
// between BeginUpdate and EndUpdate.
void TDriveComboBox::BuildList() {
  if (!fixedGlyph_) fixedGlyph_ = filectrl::MakeGlyph(filectrl::TGlyph::FixedDrive, clFuchsia);
  Items()->BeginUpdate();
  Items()->Clear();
  // Every mapped drive is a host folder, so a fixed disk. The machine keeps no volume labels;
  // the class library shows a drive without one as "c: []".
  for (char letter = 'a'; letter <= 'z'; ++letter)
    if (!machine::DriveFolder(letter).empty())
      Items()->AddObject(std::string{InCase(letter, textCase_)} + ": []", fixedGlyph_.get());
  Items()->EndUpdate();
  // Item text starts with its letter (for example "c: []"), so the selection goes back to the
  // current drive. When no item matches, SetItemIndex is not called.
  for (int i = 0; i < Items()->Count(); ++i)
    if (SameDrive(Items()->Get(i)[0], drive_)) SetItemIndex(i);
}

// Returns false only when the drive is already current and an item is selected. If the directory
// list's SetDrive throws, the drive and selection are put back before rethrowing, so the box and
// the list keep showing the same drive.
bool TDriveComboBox::SelectDrive(char Value) {
  if (SameDrive(Value, drive_) && ItemIndex() >= 0) return false;
  const char previous = drive_;
  const int previousIndex = ItemIndex();
  drive_ = InCase(Value, textCase_);
  for (int i = 0; i < Items()->Count(); ++i)
    if (SameDrive(Items()->Get(i)[0], drive_)) SetItemIndex(i);
  try {
    if (dirList_) dirList_->SetDrive(drive_);
  } catch (...) {
    drive_ = previous;
    SetItemIndex(previousIndex);
    throw;
  }
  return true;
}

void TDriveComboBox::SetDrive(char Value) {
  // OnChange fires only when the drive actually moved.
  if (SelectDrive(Value)) Change();
}

void TDriveComboBox::Click() {
  // The picked index is read before the base Click runs.
  const int picked = ItemIndex();
  TCustomComboBox::Click();
  // The combo box fires OnChange after this.
  if (picked >= 0) SelectDrive(Items()->Get(picked)[0]);
}

void TDriveComboBox::SetTextCase(TTextCase Value) {
  if (textCase_ == Value) return;
  textCase_ = Value;
  drive_ = InCase(drive_, Value);
  // Rebuilds the list so the item letters follow the new case.
  BuildList();
}

void TDriveComboBox::SetDirList(TDirectoryListBox* Value) {
  dirList_ = Value;
  // Registers for free notification so that Notification clears dirList_ when the list is
  // destroyed.
  if (Value) Value->FreeNotification(this);
}

void TDriveComboBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomComboBox::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == dirList_) dirList_ = nullptr;
}

// Lets OnDrawItem take over when it is set. Otherwise it draws the glyph 2 px in and the text 4 px
// after it, centred by the height of "Pp". For example, a 16 px row with 13 px text puts the text
// 1 px down.
void TDriveComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (OnDrawItem) return TCustomComboBox::DrawItem(Index, Rect, State);
  Canvas()->FillRect(Rect);
  int left = Rect.left + 2;
  if (auto* glyph = static_cast<TBitmap*>(Items()->Objects(Index))) {
    filectrl::DrawGlyph(Canvas(), glyph, left, Rect);
    left += glyph->Width();
  }
  const int top = Rect.top + (Rect.bottom - Rect.top - Canvas()->TextHeight("Pp")) / 2;
  Canvas()->TextOut(left + 4, top, Items()->Get(Index));
}
