// The open and save dialogs: the record built from the properties, the hook's notifications
// turned into events, and the results read back.
#include "classlib/commdlg.h"

#include <vector>

namespace {

// Names the window property that links a dialog's hook window to its TOpenDialog.
constexpr const char* kDialogProp = "TOpenDialog";

// The OFN_ flag of each option, in the order of TOpenOption; ofOldStyleDialog has none (it
// leaves out OFN_EXPLORER).
constexpr DWORD kOptionFlags[] = {0x00000001, 0x00000002, 0x00000004, 0x00000008, 0x00000010, 0x00000100, 0x00000200,
                                  0x00000400, 0x00000800, 0x00001000, 0x00002000, 0x00004000, 0x00008000, 0x00010000,
                                  0x00020000, 0x00040000, 0,          0x00100000, 0x00400000, 0x00800000};

DWORD FlagsOf(TOpenOptions options) {
  DWORD flags = 0;
  // Bit i of the options selects kOptionFlags[i]; options past ofEnableSizing are not mapped.
  for (int i = 0; i <= ofEnableSizing; ++i)
    if (options.Contains(static_cast<TOpenOption>(i))) flags |= kOptionFlags[i];
  return flags;
}

// "A|*.a|B|*.b" as zero-ended pairs ended by a further zero.
std::vector<char> FilterPairs(const std::string& filter) {
  std::vector<char> out;
  // For example, "Text|*.txt" becomes "Text", a zero, "*.txt", a zero and a final zero.
  for (char c : filter) out.push_back(c == '|' ? '\0' : c);
  out.push_back('\0');
  out.push_back('\0');
  return out;
}

}  // namespace

void TCommonDialog::DoShow() {
  if (OnShow) OnShow(this);
}

void TCommonDialog::DoClose() {
  if (OnClose) OnClose(this);
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

std::string TOpenDialog::FileName() const {
  // While the dialog is open, the path is asked from the dialog window itself; otherwise the
  // stored name is returned. An empty or failed reply gives an empty string.
  if (!fileDialog_) return fileName_;
  char path[MAX_PATH] = {};
  const LRESULT length = SendMessageA(fileDialog_, CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
  return length > 0 ? std::string(path) : std::string();
}

bool TOpenDialog::Execute() { return DoExecute(GetOpenFileNameA); }

// Follows the same flow as the open dialog, but with the save function.
bool TSaveDialog::Execute() { return DoExecute(GetSaveFileNameA); }

bool TOpenDialog::DoExecute(BOOL (*DialogFunc)(LPOPENFILENAMEA)) {
  const std::vector<char> filter = FilterPairs(filter_);
  char file[MAX_PATH] = {};
  // The initial name is cut to MAX_PATH - 1 characters so the zeroed buffer stays terminated.
  fileName_.copy(file, sizeof file - 1);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  // The filter buffer is a local of this function, so it outlives the dialog call that reads it.
  ofn.lpstrFilter = filter_.empty() ? nullptr : filter.data();
  ofn.nFilterIndex = static_cast<DWORD>(filterIndex_);
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir_.c_str();
  ofn.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
  ofn.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
  // The hook is always installed so dialog notifications can reach the events. The dialog is
  // explorer style unless ofOldStyleDialog is set.
  ofn.Flags = FlagsOf(options_) | OFN_ENABLEHOOK;
  if (!options_.Contains(ofOldStyleDialog)) ofn.Flags |= OFN_EXPLORER;
  ofn.lpfnHook = DialogHook;
  // Passes this to the hook, which reads it back on WM_INITDIALOG.
  ofn.lCustData = reinterpret_cast<LPARAM>(this);
  const bool chosen = TaskModalDialog(DialogFunc, ofn) != FALSE;
  // Cleared so FileName falls back to fileName_. OnClose fires whether or not a file was chosen.
  fileDialog_ = nullptr;
  DoClose();
  if (!chosen) return false;
  fileName_ = file;
  filterIndex_ = static_cast<int>(ofn.nFilterIndex);
  // The final state of the read-only box is copied back into the options.
  options_ = (ofn.Flags & OFN_READONLY) ? options_ + TOpenOptions{ofReadOnly} : options_ - TOpenOptions{ofReadOnly};
  return true;
}

BOOL TOpenDialog::TaskModalDialog(BOOL (*DialogFunc)(LPOPENFILENAMEA), OPENFILENAMEA& DialogData) {
  // Calls the dialog function directly and returns its result.
  return DialogFunc(&DialogData);
}

void TOpenDialog::DoSelectionChange() {
  if (OnSelectionChange) OnSelectionChange(this);
}

void TOpenDialog::DoFolderChange() {
  if (OnFolderChange) OnFolderChange(this);
}

void TOpenDialog::DoTypeChange() {
  if (OnTypeChange) OnTypeChange(this);
}

bool TOpenDialog::DoCanClose() {
  bool canClose = true;
  if (OnCanClose) OnCanClose(this, canClose);
  return canClose;
}

INT_PTR TOpenDialog::DialogHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // On WM_INITDIALOG, lParam is the OPENFILENAMEA, whose lCustData holds the dialog object. The
    // object is stored on the hook window, and the hook's parent is taken as the dialog window.
    auto* self = reinterpret_cast<TOpenDialog*>(reinterpret_cast<const OPENFILENAMEA*>(lParam)->lCustData);
    SetPropA(child, kDialogProp, self);
    self->fileDialog_ = GetParent(child);
    return TRUE;
  }
  auto* self = static_cast<TOpenDialog*>(GetPropA(child, kDialogProp));
  // Messages before WM_INITDIALOG, or after the property is removed, are left to the dialog.
  if (!self) return FALSE;
  if (message == WM_DESTROY) {
    RemovePropA(child, kDialogProp);
    return FALSE;
  }
  if (message != WM_NOTIFY) return FALSE;
  switch (reinterpret_cast<const OFNOTIFYA*>(lParam)->hdr.code) {
    case CDN_INITDONE: self->DoShow(); return TRUE;
    case CDN_SELCHANGE: self->DoSelectionChange(); return TRUE;
    case CDN_FOLDERCHANGE: self->DoFolderChange(); return TRUE;
    case CDN_TYPECHANGE: self->DoTypeChange(); return TRUE;
    // A nonzero message result refuses the OK, so when OnCanClose sets false the dialog stays
    // open.
    case CDN_FILEOK: SetWindowLongPtrA(child, DWLP_MSGRESULT, self->DoCanClose() ? 0 : 1); return TRUE;
    default: return FALSE;
  }
}
