// The directory list box: the tree of the current path, changing folders, and its links.
#include <algorithm>

#include "filectrl_glyphs.h"
#include "classlib/filectrl.h"
#include "classlib/graphics_images.h"
#include "classlib/findfiles.h"
#include "classlib/sysutils.h"

namespace {

using filectrl::kGlyphSize;

// The glyphs' background: a colour the folders do not use, drawn transparent.
constexpr TColor kGlyphBackground = clFuchsia;
// Pixels of indent per level of the tree.
constexpr int kIndent = 4;

// Only a drive-letter path has a drive: "C:\x" gives "C:", and "\\server\share" gives "".
std::string DriveOf(const std::string& Path) { return Path.size() >= 2 && Path[1] == ':' ? Path.substr(0, 2) : ""; }

// Adds a backslash only when Folder lacks one: ("C:\", "a") gives "C:\a", and ("C:\a", "b") gives
// "C:\a\b".
std::string JoinPath(const std::string& Folder, const std::string& Name) {
  return Folder + (!Folder.empty() && Folder.back() == '\\' ? "" : "\\") + Name;
}

// "\first\" of Folder becomes "\...\", one folder after the other ("\a\b\" -> "\...\b\").
void CutFirstFolder(std::string& Folder) {
  // Repeated calls go "\a\b\" → "\...\b\" → "\...\". A lone "\" becomes empty, leaving nothing
  // more to cut.
  if (Folder == "\\") {
    Folder.clear();
    return;
  }
  const bool root = !Folder.empty() && Folder[0] == '\\';
  if (root) Folder.erase(0, 1);
  if (Folder.starts_with("...\\")) Folder.erase(0, 4);
  const std::size_t slash = Folder.find('\\');
  Folder = slash == std::string::npos ? "" : "...\\" + Folder.substr(slash + 1);
  if (root) Folder = "\\" + Folder;
}

// Path shortened by leaving out its first folders (then the drive) until it fits MaxWidth.
std::string MinimizeName(const std::string& Path, TCanvas* Canvas, int MaxWidth) {
  // "C:\a\b\file.txt" shortens step by step to "C:\...\b\file.txt", then "C:\...\file.txt", then
  // "...\file.txt", then "file.txt".
  std::string result = Path;
  const std::size_t slash = Path.rfind('\\');
  std::string folder = slash == std::string::npos ? "" : Path.substr(0, slash + 1);
  const std::string name = Path.substr(folder.size());
  std::string drive = DriveOf(folder);
  folder.erase(0, drive.size());
  // The loop stops once the text fits or only the name is left, so the name itself is never
  // shortened.
  while ((!folder.empty() || !drive.empty()) && Canvas->TextWidth(result) > MaxWidth) {
    if (folder == "\\...\\") {
      drive.clear();
      folder = "...\\";
    } else if (folder.empty()) {
      drive.clear();
    } else {
      CutFirstFolder(folder);
    }
    result = drive + folder + name;
  }
  return result;
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  SetWidth(145);
  SetStyle(lbOwnerDrawFixed);
  SetItemHeight(kGlyphSize);
  char cwd[MAX_PATH];
  // A path that does not fit the buffer leaves directory_ empty.
  directory_ = GetCurrentDirectoryA(MAX_PATH, cwd) < MAX_PATH ? cwd : "";
  BuildList();
}

TDirectoryListBox::~TDirectoryListBox() = default;

void TDirectoryListBox::SetDirectory(const std::string& Value) {
  // An empty value, or one equal to the current folder ignoring case, changes nothing.
  if (Value.empty() || SameText(Value, directory_)) return;
  // A relative name is taken from the folder the list shows.
  if (!directory_.empty()) ChangeFolder(directory_);
  ChangeFolder(Value);
  char cwd[MAX_PATH];
  // directory_ is read back from the process's current directory, so it holds the full path
  // reached rather than Value as written.
  if (GetCurrentDirectoryA(MAX_PATH, cwd) < MAX_PATH) directory_ = cwd;
  BuildList();
  Change();
}

void TDirectoryListBox::SetDrive(char Value) {
  // Drive letters are compared ignoring case; a new drive is passed as "d:" to SetDirectory.
  if (std::toupper(static_cast<unsigned char>(Value)) == std::toupper(static_cast<unsigned char>(Drive()))) return;
  SetDirectory(std::string{Value, ':'});
}

void TDirectoryListBox::SetDirLabel(TLabel* Value) {
  dirLabel_ = Value;
  // Free notification lets Notification clear dirLabel_ when the label is destroyed.
  if (Value) Value->FreeNotification(this);
  ShowDirLabel();
}

void TDirectoryListBox::SetFileList(TFileListBox* Value) {
  fileList_ = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  // A newly linked file list shows this folder at once.
  Value->SetDirectory(directory_);
}

void TDirectoryListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == dirLabel_) dirLabel_ = nullptr;
  if (AComponent == fileList_) fileList_ = nullptr;
}

void TDirectoryListBox::ShowDirLabel() {
  if (!dirLabel_) return;
  TBitmap measure;
  measure.Canvas()->SetFont(dirLabel_->Font());
  // An off-screen bitmap's canvas measures the text in the label's font. An AutoSize label is
  // fitted to the list's width, any other label to its own width.
  const int width = dirLabel_->AutoSize() ? Width() : dirLabel_->Width();
  dirLabel_->SetCaption(MinimizeName(directory_, measure.Canvas(), width));
}

void TDirectoryListBox::BuildList() {
  // The two glyphs are made on the first build only; the items hold their raw pointers.
  if (!openedGlyph_) {
    openedGlyph_ = filectrl::MakeGlyph(filectrl::TGlyph::OpenedFolder, kGlyphBackground);
    closedGlyph_ = filectrl::MakeGlyph(filectrl::TGlyph::ClosedFolder, kGlyphBackground);
  }
  TStrings* items = Items();
  items->BeginUpdate();
  items->Clear();
  // "C:\a\b": the root "C:\" and "a" lie on the way, "b" is current; "C:\" alone is current.
  std::string rest = directory_;
  std::size_t slash = rest.find('\\');
  // The condition slash + 1 < size keeps a trailing backslash in the current item, so "C:\" alone
  // becomes one item, the current one.
  while (slash != std::string::npos && slash + 1 < rest.size()) {
    const bool first = items->Count() == 0;
    items->AddObject(rest.substr(0, slash) + (first ? "\\" : ""), openedGlyph_.get());
    rest.erase(0, slash + 1);
    slash = rest.find('\\');
  }
  currentIndex_ = items->Count();
  items->AddObject(rest, openedGlyph_.get());
  TStringList children;
  children.SetSorted(true);
  TSearchRec rec;
  // Subfolders come back sorted by name. Names starting with "." are left out, which covers "."
  // and "..".
  for (int res = FindFirst(JoinPath(directory_, "*.*"), faDirectory, rec); res == 0; res = FindNext(rec))
    if ((rec.Attr & faDirectory) && !rec.Name.starts_with(".")) children.Add(rec.Name);
  FindClose(rec);
  for (int i = 0; i < children.Count(); ++i) items->AddObject(children.Get(i), closedGlyph_.get());
  items->EndUpdate();
  SetItemIndex(currentIndex_);
}

std::string TDirectoryListBox::GetItemPath(int Index) {
  // Out-of-range indexes give "".
  if (Index < 0 || Index >= Items()->Count()) return "";
  // Item 0 is the root of the drive.
  if (Index == 0) return DriveOf(directory_) + "\\";
  if (Index > currentIndex_) return JoinPath(directory_, Items()->Get(Index));
  if (Index == currentIndex_) return directory_;
  // A folder on the way: the path up to its name.
  std::size_t end = 2;
  // Counting starts at position 2, the backslash after a drive letter. For "C:\a\b\c", index 1
  // gives "C:\a" and index 2 gives "C:\a\b".
  for (int level = 0; level < Index; ++level) end = directory_.find('\\', end + 1);
  return directory_.substr(0, end);
}

void TDirectoryListBox::OpenCurrent() { SetDirectory(GetItemPath(ItemIndex())); }

void TDirectoryListBox::DblClick() {
  TCustomListBox::DblClick();
  // The list box still follows the mouse until the button is released; the new list waits.
  openOnRelease_ = true;
}

void TDirectoryListBox::WndProc(TMessage& Message) {
  const UINT msg = Message.Msg;
  // Return opens the selected folder, ahead of the form's default and cancel buttons.
  if (msg == CM_WANTSPECIALKEY && Message.WParam == VK_RETURN) {
    Message.Result = 1;
    return;
  }
  TCustomListBox::WndProc(Message);
  // Runs after the base handles the release, so the selection has settled before the folder opens.
  if (msg == WM_LBUTTONUP && openOnRelease_) {
    openOnRelease_ = false;
    OpenCurrent();
  }
}

void TDirectoryListBox::KeyPress(char& Key) {
  TCustomListBox::KeyPress(Key);
  if (Key == VK_RETURN) OpenCurrent();
}

void TDirectoryListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  // When OnDrawItem is set, drawing is left to the base class.
  if (OnDrawItem) return TCustomListBox::DrawItem(Index, Rect, State);
  Canvas()->FillRect(Rect);
  // Folders below the current one are all indented one level deeper than it: with currentIndex_ 2,
  // each child is drawn at level 3, starting 14 pixels from the left.
  const int level = std::min(Index, currentIndex_ + 1);
  const int left = Rect.left + level * kIndent + 2;
  auto* glyph = static_cast<TBitmap*>(Items()->Objects(Index));
  if (glyph) filectrl::DrawGlyph(Canvas(), glyph, left, Rect);
  // The text is centred vertically in the item.
  const int top = Rect.top + (Rect.bottom - Rect.top - Canvas()->TextHeight("Pp")) / 2;
  Canvas()->TextOut(left + kGlyphSize + 4, top, Items()->Get(Index));
}

void TDirectoryListBox::Change() {
  // Order of the updates: the linked file list follows first, then the label, then the OnChange
  // handler.
  if (fileList_) fileList_->SetDirectory(directory_);
  ShowDirLabel();
  if (OnChange) OnChange(this);
}
