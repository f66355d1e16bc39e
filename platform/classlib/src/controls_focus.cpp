// Focus, tab order and the keyboard of windowed controls.
#include <algorithm>

#include "classlib/controls.h"
#include "classlib/forms.h"
#include "classlib/menus.h"
#include "win32/stdcontrols.h"

namespace {

// Keys a form may take for dialog navigation; HandleKeyMessage offers only these to the form as
// CM_DIALOGKEY.
bool IsDialogKey(WPARAM key) {
  switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_CANCEL:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
  }
}

}  // namespace

// Walks from this control up to its form and requires every level, the form included, to be
// visible and enabled. A control with no parent form can never take focus.
bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm(this);
  if (!form || !form->Visible() || !form->Enabled()) return false;
  for (TControl* c = this; c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

// Inside a form the request goes through the form's SetActiveControl. Only a form itself, or a
// control with no form, sets window focus directly, and Handle() creates the window first if
// needed.
void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this) form->SetActiveControl(this);
  else if (Visible() && Enabled())
    ::SetFocus(Handle());
}

// Reads handle_ instead of calling Handle(), so asking never creates a window; a control without
// one is never focused.
bool TWinControl::Focused() { return handle_ && GetFocus() == handle_; }

// Position in the parent's tabList_, counted from 0; -1 when there is no parent or the control is
// not in that list.
int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  int count = static_cast<int>(list.size());
  // Out-of-range values move the control to the end. With three entries, 7 becomes 2; the erase
  // leaves two entries, so inserting at 2 appends.
  if (Value < 0 || Value >= count) Value = count - 1;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value) {
  if (tabStop_ == Value) return;
  tabStop_ = Value;
  if (!handle_) return;
  LONG_PTR style = GetWindowLongA(handle_, GWL_STYLE);
  style = Value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
  SetWindowLongA(handle_, GWL_STYLE, style);
}

// Depth first: each windowed child is followed by all its descendants before its next sibling,
// which gives the full tab order of the subtree.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* c : tabList_) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int count = static_cast<int>(list.size());
  auto found = std::find(list.begin(), list.end(), CurControl);
  // With no known current control, the search starts just before the first candidate: forward from
  // count - 1 wraps to 0, and backward from 0 wraps to count - 1.
  int start = found != list.end() ? static_cast<int>(found - list.begin()) : (GoForward ? count - 1 : 0);
  int i = start;
  // Steps before each test, so the start entry is tested last. Forward from 1 in three entries
  // tests 2, then 0, then 1, and the loop returns the first that can focus and passes the filters.
  do {
    i = GoForward ? (i + 1) % count : (i + count - 1) % count;
    TWinControl* c = list[static_cast<size_t>(i)];
    if (c->CanFocus() && (!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // When tab stops are ignored, only direct children qualify; nothing happens if there is no
  // candidate.
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) next->SetFocus();
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}
void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

bool TWinControl::DoKeyDown(TMessage& Message) {
  TWinControl* form = GetParentForm(this);
  // With KeyPreview on, the form sees the key first, and a key it consumes stops here. The form !=
  // this test keeps the form from previewing its own keys.
  if (form && form != this && static_cast<TCustomForm*>(form)->KeyPreview() && form->DoKeyDown(Message)) return true;
  WORD key = static_cast<WORD>(Message.WParam);
  KeyDown(key, KeyDataToShiftState(Message.LParam));
  // KeyDown may change or zero the key by reference. Writing it back lets later steps see the
  // change, and 0 means the key was consumed.
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  TWinControl* form = GetParentForm(this);
  if (form && form != this && static_cast<TCustomForm*>(form)->KeyPreview() && form->DoKeyUp(Message)) return true;
  WORD key = static_cast<WORD>(Message.WParam);
  KeyUp(key, KeyDataToShiftState(Message.LParam));
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  TWinControl* form = GetParentForm(this);
  if (form && form != this && static_cast<TCustomForm*>(form)->KeyPreview() && form->DoKeyPress(Message)) return true;
  char key = static_cast<char>(Message.WParam);
  KeyPress(key);
  // Goes through unsigned char, so characters above 127 return as 128..255 and not as a
  // sign-extended value.
  Message.WParam = static_cast<unsigned char>(key);
  return key == 0;
}

void TWinControl::HandleKeyMessage(TMessage& Message) {
  TCustomForm* form = GetParentForm(this);
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      if (IsMenuKey(this, Message) || DoKeyDown(Message)) return;
      WPARAM key = Message.WParam;
      // The form is offered a dialog key only when the control declines it twice: through
      // CM_WANTSPECIALKEY and through its WM_GETDLGCODE answer. The key tested is the one KeyDown
      // may have changed.
      if (form && IsDialogKey(key) && Perform(CM_WANTSPECIALKEY, key, Message.LParam) == 0) {
        LRESULT code = Perform(WM_GETDLGCODE, 0, 0);
        bool wanted = (code & DLGC_WANTALLKEYS) || (key == VK_TAB && (code & DLGC_WANTTAB)) ||
                      (key >= VK_LEFT && key <= VK_DOWN && (code & DLGC_WANTARROWS));
        // A nonzero answer means the form used the key, for example to move focus, and the default
        // handler never sees it.
        if (!wanted && form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0) return;
      }
      return DefaultHandler(Message);
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (DoKeyUp(Message)) return;
      return DefaultHandler(Message);
    case WM_CHAR:
      if (DoKeyPress(Message)) return;
      // Space is never a dialog character, and a control that asks for DLGC_WANTCHARS keeps every
      // character. Otherwise the form may take the character as CM_DIALOGCHAR.
      if (form && Message.WParam != VK_SPACE && !(Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) &&
          form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
        return;
      return DefaultHandler(Message);
    case WM_SYSCHAR:
      // Alt-key characters go to the form without asking the control's dialog code.
      if (form && Message.WParam != VK_SPACE && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
        return;
      return DefaultHandler(Message);
    default: DefaultHandler(Message);
  }
}
