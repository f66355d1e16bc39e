// The file list box: reading a folder by mask and attributes, the glyphs, and the file edit.
#include "classlib/filectrl.h"

#include "filectrl_glyphs.h"
#include "classlib/findfiles.h"
#include "classlib/forms.h"
#include "classlib/graphics_images.h"
#include "classlib/sysutils.h"

using filectrl::kGlyphSize;
using filectrl::MakeGlyph;
using filectrl::TGlyph;

TFileListBox::TFileListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  // Sorted, so items gathered from several masks land in one order.
  SetWidth(145);
  SetSorted(true);
  char cwd[MAX_PATH];
  // directory_ is empty when the current directory does not fit in MAX_PATH.
  directory_ = GetCurrentDirectoryA(MAX_PATH, cwd) < MAX_PATH ? cwd : "";
}

TFileListBox::~TFileListBox() = default;

void TFileListBox::SetDirectory(const std::string& Value) {
  // ChangeFolder throws before anything is stored. directory_ is then read back from the system,
  // so a relative Value becomes the full path.
  ChangeFolder(Value);
  char cwd[MAX_PATH];
  if (GetCurrentDirectoryA(MAX_PATH, cwd) < MAX_PATH) directory_ = cwd;
  ReadFileNames();
}

void TFileListBox::SetMask(const std::string& Value) {
  mask_ = Value;
  ReadFileNames();
}

void TFileListBox::SetFileType(TFileType Value) {
  fileType_ = Value;
  ReadFileNames();
}

void TFileListBox::SetShowGlyphs(bool Value) {
  showGlyphs_ = Value;
  // Owner drawing is used only with glyphs. The items are re-read so that they gain or drop their
  // glyph objects.
  SetStyle(Value ? lbOwnerDrawFixed : lbStandard);
  ResetItemHeight();
  ReadFileNames();
}

void TFileListBox::ResetItemHeight() {
  // Rows are at least 18 px, the 16 px glyph plus 2.
  if (showGlyphs_) SetItemHeight(std::max(Canvas()->TextHeight("Pp"), kGlyphSize + 2));
}

void TFileListBox::SetFileEdit(TEdit* Value) {
  fileEdit_ = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  // The edit shows the selected name, or the mask when nothing is selected.
  Value->SetText(GetFileName().empty() ? mask_ : GetFileName());
}

void TFileListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fileEdit_) fileEdit_ = nullptr;
}

std::string TFileListBox::GetFileName() {
  const int index = ItemIndex();
  // Folders come back bracketed, for example "[sub]".
  return index >= 0 && index < Items()->Count() ? Items()->Get(index) : "";
}

std::string TFileListBox::FileName() {
  const std::string name = GetFileName();
  if (name.empty()) return "";
  // Adds a backslash only when directory_ lacks one. For example, "C:\" and "a.txt" give
  // "C:\a.txt", and "C:\work" gives "C:\work\a.txt".
  return directory_ + (!directory_.empty() && directory_.back() == '\\' ? "" : "\\") + name;
}

void TFileListBox::SetFileName(const std::string& Value) {
  const std::string folder = ExtractFilePath(Value);
  // The folder changes only when Value carries a path that differs, ignoring case. The first name
  // matching without regard to case is selected, and Change fires even when none matched.
  if (!folder.empty() && !SameText(folder, directory_)) SetDirectory(folder);
  const std::string name = ExtractFileName(Value);
  for (int i = 0; i < Items()->Count(); ++i)
    if (SameText(Items()->Get(i), name)) {
      SetItemIndex(i);
      break;
    }
  Change();
}

void TFileListBox::CreateWnd() {
  TCustomListBox::CreateWnd();
  // ReadFileNames does nothing until a handle exists, so the list is filled here.
  ReadFileNames();
}

TBitmap* TFileListBox::GlyphFor(const std::string& Item) {
  if (!exeGlyph_) {
    exeGlyph_ = MakeGlyph(TGlyph::Program, clWhite);
    dirGlyph_ = MakeGlyph(TGlyph::ClosedFolder, clWhite);
    unknownGlyph_ = MakeGlyph(TGlyph::Page, clWhite);
  }
  // A leading '[' marks a folder entry made by ReadFileNames.
  if (!Item.empty() && Item.front() == '[') return dirGlyph_.get();
  const std::string ext = LowerCase(ExtractFileExt(Item));
  if (ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".pif") return exeGlyph_.get();
  return unknownGlyph_.get();
}

void TFileListBox::ReadFileNames() {
  if (!HandleAllocated()) return;
  // kAttributes[i] is the attribute bit for the TFileAttr whose value is i.
  static const int kAttributes[] = {faReadOnly, faHidden, faSysFile, faVolumeID, faDirectory, faArchive};
  int attr = 0;
  for (int i = ftReadOnly; i <= ftArchive; ++i)
    if (fileType_.Contains(static_cast<TFileAttr>(i))) attr |= kAttributes[i];
  // The masks are bare patterns, so FindFirst resolves them against the current folder, which is
  // set to directory_ first.
  ChangeFolder(directory_);
  Clear();
  const TCursor saved = Screen ? Screen->Cursor() : crDefault;
  std::size_t from = 0;
  // Splits the mask on ';', so "*.txt;*.doc" searches "*.txt" and then "*.doc". The <= test reads
  // the piece after the last ';', setting from past the end stops the loop, and the empty pieces
  // from ";;" are skipped.
  while (from <= mask_.size()) {
    const std::size_t end = std::min(mask_.find(';', from), mask_.size());
    const std::string pattern = mask_.substr(from, end - from);
    from = end + 1;
    if (pattern.empty()) continue;
    TSearchRec rec;
    for (int res = FindFirst(pattern, attr, rec); res == 0; res = FindNext(rec)) {
      // Without ftNormal, an entry is kept only if it has one of the requested attribute bits.
      if (!(fileType_.Contains(ftNormal) || (rec.Attr & attr))) continue;
      // "." names the folder itself; ".." stays to go up.
      if (rec.Name == ".") continue;
      const std::string item = (rec.Attr & faDirectory) ? "[" + rec.Name + "]" : rec.Name;
      const int index = Items()->AddObject(item, showGlyphs_ ? GlyphFor(item) : nullptr);
      // The hourglass appears once the 101st item is added and is restored after the search.
      if (index == 100 && Screen) Screen->SetCursor(crHourGlass);
    }
    // FindClose does nothing when FindFirst already failed and left the handle invalid.
    FindClose(rec);
  }
  if (Screen) Screen->SetCursor(saved);
  Change();
}

void TFileListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (OnDrawItem) return TCustomListBox::DrawItem(Index, Rect, State);
  Canvas()->FillRect(Rect);
  int left = Rect.left + 2;
  const int offset = (Rect.bottom - Rect.top - Canvas()->TextHeight("Pp")) / 2;
  if (showGlyphs_) {
    TBitmap* glyph = GlyphFor(Items()->Get(Index));
    // Centres the glyph vertically and puts the text 4 px after it.
    Canvas()->Draw(left, Rect.top + (Rect.bottom - Rect.top - glyph->Height()) / 2, glyph);
    left += glyph->Width() + 4;
  }
  Canvas()->TextOut(left, Rect.top + offset, Items()->Get(Index));
}

void TFileListBox::SelectionChanged() {
  // lastSel_ is set by Change, so repeated notifications for the same item fire Change only once.
  if (lastSel_ != ItemIndex()) Change();
  TCustomListBox::SelectionChanged();
}

void TFileListBox::Change() {
  if (fileEdit_) {
    const std::string name = GetFileName();
    fileEdit_->SetText(name.empty() ? mask_ : name);
    // Selecting all the edit's text lets typing replace it.
    fileEdit_->SelectAll();
  }
  lastSel_ = ItemIndex();
  if (OnChange) OnChange(this);
}
