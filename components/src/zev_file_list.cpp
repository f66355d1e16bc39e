// The file list box with shell icons.
#include "components/zev_file_list.h"

#include <algorithm>

#include "components/component_resources.h"
#include "components/zev_draw.h"
#include "classlib/findfiles.h"
#include "classlib/forms.h"
#include "win32/shellapi.h"

namespace {
// Item height never drops below this many pixels; ResetItemHeight takes the larger of this and the
// font's line height, so a line height of 15 still gives 18.
constexpr int kMinItemHeight = 18;
// With glyphs shown, text starts 22 pixels in, which leaves room for the icon drawn at left + 2;
// without glyphs it starts 2 pixels in.
constexpr int kGlyphTextLeft = 22;
constexpr int kPlainTextLeft = 2;
// The cursor turns to an hourglass only when the item at this exact index is added, so listings of
// 100 entries or fewer never change it.
constexpr int kFirstHourglassItem = 100;
// Small shell icons, used both while reading names and, with SHGFI_SELECTED added, while drawing a
// selected file.
constexpr UINT kIconFlags = SHGFI_ICON | SHGFI_SMALLICON | SHGFI_SHELLICONSIZE;

// The returned pointer owns the bitmap; closedFolder_'s raw pointer also serves as the folder
// marker in the items' object slots.
std::unique_ptr<TBitmap> LoadGlyph(const char* Name) {
  auto b = std::make_unique<TBitmap>();
  b->LoadFromResourceName(nullptr, Name);
  return b;
}
}  // namespace

TZevFileListBox::TZevFileListBox(TComponent* AOwner) : TFileListBox(AOwner) {
  // Resources are registered before the glyphs are looked up by name.
  RegisterComponentResources();
  executable_ = LoadGlyph("ZEV_EXECUTABLE");
  closedFolder_ = LoadGlyph("ZEV_CLOSEDFOLDER");
  unknownFile_ = LoadGlyph("ZEV_UNKNOWNFILE");
  ResetItemHeight();
}

// Icon handles live in the items' object slots, so they are destroyed here and are not freed with
// the items.
TZevFileListBox::~TZevFileListBox() { DestroyIcons(); }

void TZevFileListBox::ResetItemHeight() { SetItemHeight(std::max(kMinItemHeight, LineHeight(Font()))); }

// The value is stored at once but reaches the base class only once there is a parent, either here
// or later through SetParent.
void TZevFileListBox::SetShowGlyphs(bool Value) {
  showGlyphs_ = Value;
  if (Parent()) ApplyShowGlyphs();
}

void TZevFileListBox::ApplyShowGlyphs() {
  // The base setter is called only on a real difference, so an unchanged value triggers no work
  // there.
  if (TFileListBox::ShowGlyphs() != showGlyphs_) TFileListBox::SetShowGlyphs(showGlyphs_);
  ResetItemHeight();
}

void TZevFileListBox::SetParent(TWinControl* AParent) {
  TFileListBox::SetParent(AParent);
  if (AParent) ApplyShowGlyphs();
}

void TZevFileListBox::SetShowLongNames(bool Value) {
  // An unchanged value skips the reread.
  if (showLongNames_ == Value) return;
  showLongNames_ = Value;
  ReadFileNames();
}

const std::string& TZevFileListBox::Directory() {
  // A parented control without a window gets one first, because ReadFileNames returns at once
  // while no handle exists.
  if (!HandleAllocated() && Parent()) HandleNeeded();
  return TFileListBox::Directory();
}

void TZevFileListBox::SetDirectory(const std::string& Value) {
  if (!HandleAllocated() && Parent()) HandleNeeded();
  TFileListBox::SetDirectory(Value);
}

// Folders are recognised by the closedFolder_ pointer in their slot; with glyphs off they carry
// null and so are not reported as folders.
bool TZevFileListBox::IsFolderItem(int Index) const { return Items()->Objects(Index) == closedFolder_.get(); }

// Any other non-null object is an icon handle stored as a TObject*, while folders and empty slots
// give nullptr.
HICON TZevFileListBox::ItemIcon(int Index) const {
  TObject* object = Items()->Objects(Index);
  return object && object != closedFolder_.get() ? reinterpret_cast<HICON>(object) : nullptr;
}

// Each slot is nulled after its icon is destroyed, so a later call, such as the destructor's after
// a reread, never frees a handle twice.
void TZevFileListBox::DestroyIcons() {
  for (int i = 0; i < Items()->Count(); ++i)
    if (HICON icon = ItemIcon(i)) {
      DestroyIcon(icon);
      Items()->PutObject(i, nullptr);
    }
}

// Joins with exactly one backslash: "c:\jokes" and "a.txt" give "c:\jokes\a.txt", while "c:\"
// gives "c:\a.txt"; an empty directory gives "\a.txt".
std::string TZevFileListBox::ItemPath(const std::string& Item) {
  const std::string& folder = TFileListBox::Directory();
  return folder + (!folder.empty() && folder.back() == '\\' ? "" : "\\") + Item;
}

void TZevFileListBox::ReadFileNames() {
  if (!HandleAllocated()) return;
  // The array is indexed directly by the TFileAttr value, so its entries follow that enum's order
  // starting at ftReadOnly.
  static const int kAttributes[] = {faReadOnly, faHidden, faSysFile, faVolumeID, faDirectory, faArchive};
  const TFileType fileType = FileType();
  int attr = 0;
  for (int i = ftReadOnly; i <= ftArchive; ++i)
    if (fileType.Contains(static_cast<TFileAttr>(i))) attr |= kAttributes[i];
  ChangeFolder(TFileListBox::Directory());
  // The icons belong to the list: the old ones go with the old items.
  DestroyIcons();
  Clear();
  const TCursor saved = Screen ? Screen->Cursor() : crDefault;
  const std::string& mask = Mask();
  std::size_t from = 0;
  // Splits the mask at ';' with "<=" so that the last piece is read too; "*.txt;" gives "*.txt",
  // then an empty piece that is skipped, and an empty mask yields nothing.
  while (from <= mask.size()) {
    const std::size_t end = std::min(mask.find(';', from), mask.size());
    const std::string pattern = mask.substr(from, end - from);
    from = end + 1;
    if (pattern.empty()) continue;
    TSearchRec rec;
    for (int res = FindFirst(pattern, attr, rec); res == 0; res = FindNext(rec)) {
      // Unless ftNormal is requested, only entries that have at least one requested attribute bit
      // are kept.
      if (!(fileType.Contains(ftNormal) || (rec.Attr & attr))) continue;
      // Only "." is dropped; ".." stays and is listed as "[..]".
      if (rec.Name == ".") continue;
      int index = -1;
      if (rec.Attr & faDirectory) {
        // Directories appear in brackets and carry the folder bitmap only when glyphs are shown.
        index = Items()->AddObject("[" + rec.Name + "]", ShowGlyphs() ? closedFolder_.get() : nullptr);
      } else {
        SHFILEINFOA info{};
        HICON icon = nullptr;
        // The list owns the fetched icon from here on; if the call fails the slot stays null and
        // the file is drawn without an icon.
        if (ShowGlyphs() && SHGetFileInfoA(ItemPath(rec.Name).c_str(), 0, &info, sizeof info, kIconFlags))
          icon = info.hIcon;
        index = Items()->AddObject(rec.Name, reinterpret_cast<TObject*>(icon));
      }
      if (index == kFirstHourglassItem && Screen) Screen->SetCursor(crHourGlass);
    }
    FindClose(rec);
  }
  // Restores the cursor saved before the scan, whether or not the hourglass was shown.
  if (Screen) Screen->SetCursor(saved);
  Change();
}

void TZevFileListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  // A user OnDrawItem takes over all drawing.
  if (OnDrawItem) return TFileListBox::DrawItem(Index, Rect, State);
  TCanvas* c = Canvas();
  c->FillRect(Rect);
  // Centres the text vertically: an item height of 18 and a text height of 14 give an offset of 2.
  const int offset = (ItemHeight() - c->TextHeight("Pp")) / 2;
  const std::string text = Items()->Get(Index);
  c->TextRect(Rect, Rect.left + (ShowGlyphs() ? kGlyphTextLeft : kPlainTextLeft), Rect.top + offset, text);
  if (!ShowGlyphs()) return;
  const int x = Rect.left + 2, y = Rect.top + offset - 1;
  if (IsFolderItem(Index)) {
    TBitmap* glyph = closedFolder_.get();
    // BrushCopy treats the bitmap's olive pixels as the colour to replace with the canvas brush,
    // so the glyph blends into the item background.
    c->BrushCopy({x, y, x + glyph->Width(), y + glyph->Height()}, glyph, {0, 0, glyph->Width(), glyph->Height()},
                 clOlive);
    return;
  }
  // Selected files fetch a selected-look icon on every paint and destroy it straight away;
  // unselected files reuse the icon cached in their slot.
  if (State.Contains(odSelected)) {
    SHFILEINFOA info{};
    if (SHGetFileInfoA(ItemPath(text).c_str(), 0, &info, sizeof info, kIconFlags | SHGFI_SELECTED)) {
      DrawIconEx(c->Handle(), x, y, info.hIcon, 0, 0, 0, nullptr, DI_NORMAL);
      DestroyIcon(info.hIcon);
    }
  } else if (HICON icon = ItemIcon(Index)) {
    DrawIconEx(c->Handle(), x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
  }
}

void TZevFileListBox::WndProc(TMessage& Message) {
  TFileListBox::WndProc(Message);
  if (Message.Msg == CM_FONTCHANGED) {
    ResetItemHeight();
    // The window is rebuilt after the height is reset so that the new item height takes effect.
    if (HandleAllocated()) RecreateWnd();
  }
}

// Publishes Directory, ShowLongNames and ShowGlyphs to the form reader, with CreateComponent as
// the factory.
const TClassInfo& TZevFileListBox::StaticClassInfo() {
  using C = TZevFileListBox;
  static const TClassInfo info(
      "TZevFileListBox", &TFileListBox::StaticClassInfo(),
      {StrProperty<C>("Directory", &C::Directory, &C::SetDirectory),
       OrdProperty<C>("ShowLongNames", TypeInfo_Boolean, &C::ShowLongNames, &C::SetShowLongNames, true),
       OrdProperty<C>("ShowGlyphs", TypeInfo_Boolean, &C::ShowGlyphs, &C::SetShowGlyphs, true)},
      {}, CreateComponent<C>);
  return info;
}

// Registers the class during static initialisation, so a form description that names
// TZevFileListBox can create one.
[[maybe_unused]] static const bool zevFileListRegistered = (RegisterClass(TZevFileListBox::StaticClassInfo()), true);
