// FileListBox: the matching files of a folder, painted by the run time.
#include <algorithm>

#include "runtime/controls.h"
#include "win32/kernel.h"

namespace runtime {
namespace {

std::string WithoutClosingBackslash(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

std::string Joined(const std::string& folder, const std::string& name) {
  // A backslash is added only when the folder lacks one: ("c:\", "*.*") gives "c:\*.*"; an empty
  // folder gives the name alone.
  return folder.empty() || folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

}  // namespace

FileListBox::FileListBox(TComponent* owner) : TCustomControl(owner) {
  SetColor(clWindow);
  SetTabStop(true);
}

void FileListBox::SetPath(const std::string& value) {
  const std::string path = WithoutClosingBackslash(value);
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // The folder is checked first, so a bad path raises 76 and the list and selection stay
  // untouched.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) Raise(kErrPathNotFound);
  Fill(path);
}

void FileListBox::SetPattern(const std::string& value) {
  pattern_ = value;
  // Before any path is set, the new pattern is only stored and applies on the first SetPath;
  // SetHidden and SetSystem work the same way.
  if (!path_.empty()) Refresh();
}

void FileListBox::SetHidden(bool value) {
  hidden_ = value;
  if (!path_.empty()) Refresh();
}

void FileListBox::SetSystem(bool value) {
  system_ = value;
  if (!path_.empty()) Refresh();
}

void FileListBox::Refresh() { Fill(path_); }

void FileListBox::Fill(const std::string& path) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  // No match, or a search that fails, leaves an empty list and raises nothing.
  HANDLE find = FindFirstFileA(Joined(path, pattern_).c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const DWORD a = data.dwFileAttributes;
      // Folders are always skipped; hidden and system files only when the matching flag is off.
      if ((a & FILE_ATTRIBUTE_DIRECTORY) || ((a & FILE_ATTRIBUTE_HIDDEN) && !hidden_) ||
          ((a & FILE_ATTRIBUTE_SYSTEM) && !system_))
        continue;
      names.emplace_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  // path_ is updated only here, after the search, so Refresh searches the last folder that SetPath
  // accepted.
  path_ = path;
  names_ = std::move(names);
  // Every refill clears the selection and scrolls back to the top.
  listIndex_ = -1;
  topIndex_ = 0;
  Invalidate();
}

std::string FileListBox::List(int index) const {
  // Any index out of range, -1 included, gives "", so FileName is "" when nothing is selected.
  if (index < 0 || index >= ListCount()) return "";
  return names_[static_cast<size_t>(index)];
}

void FileListBox::SetListIndex(int value) {
  // -1 clears the selection; setting the current value returns before Click.
  if (value < -1 || value >= ListCount()) Raise(kErrInvalidProperty);
  if (value == listIndex_) return;
  listIndex_ = value;
  if (value >= 0 && HandleAllocated()) {  // keep the selection in view
    // Example: ClientHeight 100 and ItemHeight 14 show 7 rows; with topIndex_ 0, selecting 9 moves
    // topIndex_ to 3.
    const int visible = std::max(1, ClientHeight() / ItemHeight());
    if (value < topIndex_) topIndex_ = value;
    if (value >= topIndex_ + visible) topIndex_ = value - visible + 1;
  }
  Invalidate();
  // Click fires for every change, including those made by code.
  Click();
}

std::string FileListBox::FileName() const { return List(listIndex_); }

int FileListBox::ItemHeight() {
  Canvas()->SetFont(Font());
  // Each row is the height of "Wg" in the control's font plus one pixel.
  return Canvas()->TextHeight("Wg") + 1;
}

void FileListBox::WndProc(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN) {
    if (CanFocus()) SetFocus();
    // The y coordinate is the signed high word of LParam; rows start 2 pixels down. With y 30,
    // ItemHeight 14 and topIndex_ 3, row 3 + 28/14 = 5 is chosen; clicks above the first row or
    // below the last change nothing.
    const int y = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(Message.LParam)));
    const int index = topIndex_ + (y - 2) / ItemHeight();
    if (y >= 2 && index < ListCount()) SetListIndex(index);
    // The click is handled in full and not passed on to the base class.
    Message.Result = 0;
    return;
  }
  if (Message.Msg == WM_GETDLGCODE) {
    // Arrow keys are asked for so the dialog manager hands them to the control instead of using
    // them to move focus.
    Message.Result = DLGC_WANTARROWS;
    return;
  }
  TCustomControl::WndProc(Message);
}

void FileListBox::Paint() {
  const TRect r = ClientRect();
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(r);
  const int h = ItemHeight();
  // Rows are drawn from topIndex_ until the list or the client area runs out.
  for (int i = topIndex_, y = 2; i < ListCount() && y < r.bottom; ++i, y += h) {
    const bool selected = i == listIndex_;
    // The text is drawn over the brush's colour, so each row sets its own.
    Canvas()->Brush()->SetColor(selected ? clHighlight : Color());
    // Unselected rows need no fill of their own because the background was already painted.
    if (selected) Canvas()->FillRect({2, y, r.right - 2, y + h});
    Canvas()->Font()->SetColor(selected ? clHighlightText : Font()->Color());
    Canvas()->TextOut(4, y, names_[static_cast<size_t>(i)]);
  }
  RECT edge = r;
  DrawEdge(Canvas()->Handle(), &edge, EDGE_SUNKEN, BF_RECT);
}

}  // namespace runtime
