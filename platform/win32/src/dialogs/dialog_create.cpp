// Making dialogs from templates, modal and modeless, and the dialogs' default procedure.
#include <map>
#include <mutex>

#include "dialog_state.h"
#include "dialog_template.h"
#include "win32/kernel.h"
#include "win32/errors.h"
#include "win32/text.h"

namespace dialogs {
namespace {

// Builds Win32 dialogs from an in-memory template. ReadTemplate parses it, MakeState picks the
// font and measures base units, CreateFrame and CreateItems make the window and controls with
// dialog units turned into pixels, and InitDialog sends WM_INITDIALOG. Each dialog's DialogState
// sits in a process-wide map keyed by HWND under one mutex. EndDialog and DefDlgProcA look it up
// there, and DefDlgProcA removes it at WM_NCDESTROY. DialogBoxIndirectParamA adds a message loop
// that runs until EndDialog marks the state ended.
std::mutex& StateLock() {
  static std::mutex lock;
  return lock;
}
// Holding states by shared_ptr lets a caller of StateOf keep one after its entry is erased.
// DialogBoxIndirectParamA relies on this to read the result after DestroyWindow.
std::map<HWND, std::shared_ptr<DialogState>>& States() {
  static std::map<HWND, std::shared_ptr<DialogState>> states;
  return states;
}

void RegisterDialogClass() {
  // The static is initialised once, so the class is registered on the first call only, and a
  // failed registration is not retried.
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = WC_DIALOG;
    return RegisterClassA(&wc) != 0;
  }();
  (void)registered;
}

// Base units from the font: the average width of the letters, rounded, and the height.
void MeasureFont(DialogState& state) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, state.font);
  SIZE size{};
  GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // size.cx / 26 is twice the average letter width, and adding 1 before halving rounds it: an
  // extent of 312 gives 12, then (12 + 1) / 2 = 6.
  state.baseX = (size.cx / 26 + 1) / 2;
  state.baseY = tm.tmHeight;
}

// Four horizontal units per baseX and eight vertical per baseY; with baseX 6, 240 units become 360
// pixels. MulDiv rounds the result.
RECT ToPixels(const DialogState& state, RECT r) {
  r.left = MulDiv(r.left, state.baseX, 4);
  r.right = MulDiv(r.right, state.baseX, 4);
  r.top = MulDiv(r.top, state.baseY, 8);
  r.bottom = MulDiv(r.bottom, state.baseY, 8);
  return r;
}

void DestroyState(HWND dialog) {
  std::shared_ptr<DialogState> state = StateOf(dialog);
  DetachState(dialog);
  // The font is deleted only when it came from the template, never the stock font.
  if (state && state->ownsFont) DeleteObject(state->font);
}

// For these messages the procedure's return value is the answer itself, not DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
  return message == WM_INITDIALOG || message == WM_CTLCOLORMSGBOX || message == WM_CTLCOLOREDIT ||
         message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLORBTN || message == WM_CTLCOLORDLG ||
         message == WM_CTLCOLORSCROLLBAR || message == WM_CTLCOLORSTATIC;
}

// The template's font, or the GUI font, and the base units it gives.
std::shared_ptr<DialogState> MakeState(const DialogTemplate& t) {
  auto state = std::make_shared<DialogState>();
  if (t.style & DS_SETFONT) {
    // Points to pixels at a fixed 96 DPI, negated to ask for character height: 8 points gives
    // -MulDiv(8, 96, 72) = -11.
    state->font = CreateFontA(-MulDiv(t.pointSize, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                              t.faceName.c_str());
    state->ownsFont = state->font != nullptr;
  }
  // The stock font is used when there is no DS_SETFONT or creation failed; ownsFont stays false
  // then.
  if (!state->font) state->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  MeasureFont(*state);
  return state;
}

// The client area from the template; a child dialog sits in its parent's client area, a pop-up
// relative to its owner's unless aligned to the screen or centred.
HWND CreateFrame(HINSTANCE instance, const DialogTemplate& t, const DialogState& state, HWND parent) {
  const RECT place = ToPixels(state, t.units);
  // WS_VISIBLE is removed so the window does not show before its controls and WM_INITDIALOG;
  // CreateDialogIndirectParamA shows it afterwards.
  const DWORD style = t.style & ~WS_VISIBLE;
  RECT frame{0, 0, place.right - place.left, place.bottom - place.top};
  // The template gives the client size; AdjustWindowRectEx grows it by the caption and borders.
  AdjustWindowRectEx(&frame, style, FALSE, t.exStyle);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  POINT at{place.left, place.top};
  if (!(style & WS_CHILD)) {
    if (style & DS_CENTER) {
      at = CentredOnWorkArea(w, h);
    } else if (parent && !(style & DS_ABSALIGN)) {
      // A pop-up's template position is relative to its owner's client area and is turned into
      // screen coordinates here.
      ClientToScreen(parent, &at);
    }
  }
  // An empty class name uses the class RegisterDialogClass registers.
  const char* className = t.className.empty() ? WC_DIALOG : t.className.c_str();
  return CreateWindowExA(t.exStyle, className, t.title.c_str(), style, at.x, at.y, w, h, parent, nullptr, instance,
                         nullptr);
}

// False when a control could not be made and the template does not allow that.
bool CreateItems(HINSTANCE instance, const DialogTemplate& t, const DialogState& state, HWND dialog) {
  for (const ItemTemplate& item : t.items) {
    const RECT r = ToPixels(state, item.units);
    DWORD style = item.style | WS_CHILD, exStyle = item.exStyle;
    if ((t.style & DS_3DLOOK) && (style & WS_BORDER)) {  // the sunken edge in place of the line
      style &= ~WS_BORDER;
      exStyle |= WS_EX_CLIENTEDGE;
    }
    HWND control = CreateWindowExA(exStyle, item.className.c_str(), item.title.c_str(), style, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id)), instance,
                                   const_cast<void*>(item.creationData));
    if (!control) {
      // With DS_NOFAILCREATE a failed control is skipped and the remaining ones are still made.
      if (t.style & DS_NOFAILCREATE) continue;
      return false;
    }
    // Template order is Z order, the first control on top, which the tab order follows.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // FALSE means no redraw, since the dialog is not shown yet.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  }
  return true;
}

// WM_INITDIALOG, then the focus to the first tab stop of a pop-up when the procedure leaves that
// to us.
void InitDialog(HWND dialog, LPARAM initParam, bool popup) {
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // A nonzero answer leaves focus to this code. IsWindow covers a procedure that destroyed the
  // dialog, and the tab stop is looked up again in case the procedure changed the controls.
  if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) && IsWindow(dialog)) {
    first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // A child dialog never takes focus here.
    if (first && popup) SetFocus(first);
  }
}

}  // namespace

std::shared_ptr<DialogState> StateOf(HWND dialog) {
  std::lock_guard<std::mutex> guard(StateLock());
  auto it = States().find(dialog);
  return it == States().end() ? nullptr : it->second;
}

void AttachState(HWND dialog, std::shared_ptr<DialogState> state) {
  std::lock_guard<std::mutex> guard(StateLock());
  // A reused handle replaces any earlier entry.
  States()[dialog] = std::move(state);
}

void DetachState(HWND dialog) {
  std::lock_guard<std::mutex> guard(StateLock());
  States().erase(dialog);
}

}  // namespace dialogs

using dialogs::DialogState;

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent, DLGPROC procedure,
                                LPARAM initParam) {
  // A template that cannot be read fails with ERROR_NOT_SUPPORTED.
  std::optional<dialogs::DialogTemplate> t = dialogs::ReadTemplate(dialogTemplate);
  if (!t) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  dialogs::RegisterDialogClass();
  std::shared_ptr<DialogState> state = dialogs::MakeState(*t);
  HWND dialog = dialogs::CreateFrame(instance, *t, *state, parent);
  if (!dialog) return nullptr;
  dialogs::AttachState(dialog, state);
  // Set only after creation, so messages sent during CreateWindowExA get just DefDlgProcA's
  // default handling.
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
  SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
  if (!dialogs::CreateItems(instance, *t, *state, dialog)) {
    // Destroying sends WM_NCDESTROY, and DefDlgProcA then detaches the state and deletes its font.
    DestroyWindow(dialog);
    return nullptr;
  }
  dialogs::InitDialog(dialog, initParam, !(t->style & WS_CHILD));
  // The procedure may have destroyed the dialog during WM_INITDIALOG.
  if (!IsWindow(dialog)) return nullptr;
  if (t->style & WS_VISIBLE) ShowWindow(dialog, (t->style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
  return dialog;
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent, DLGPROC procedure,
                                LPARAM initParam) {
  // The root ancestor is used so the whole owning window is disabled, not one of its children.
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  HWND dialog = CreateDialogIndirectParamA(instance, dialogTemplate, owner, procedure, initParam);
  if (!dialog) return -1;
  std::shared_ptr<DialogState> state = dialogs::StateOf(dialog);
  state->modal = true;
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  // EndDialog called during WM_INITDIALOG has already set ended, so the dialog is never shown and
  // the loop does not run.
  if (!state->ended) {
    ShowWindow(dialog, SW_SHOW);
    if (!GetFocus() || !IsChild(dialog, GetFocus())) SetFocus(dialog);
  }
  MSG m;
  bool quit = false;
  while (!state->ended && IsWindow(dialog)) {
    // WM_QUIT ends the loop early; it is posted again after cleanup with its exit code.
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      quit = true;
      break;
    }
    if (!IsDialogMessageA(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  // The owner is enabled again before the dialog is destroyed so that activation can return to it.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  if (quit) PostQuitMessage(static_cast<int>(m.wParam));  // the caller's loop ends too
  // The state held since the lookup above is still valid even though destruction erased its map
  // entry.
  return state->result;
}

// Only marks the state ended and hides the window; the modal loop sees the mark and destroys the
// dialog. A window without state gives FALSE.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  std::shared_ptr<DialogState> state = dialogs::StateOf(dialog);
  if (!state) return FALSE;
  state->ended = true;
  state->result = result;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  if (procedure) {
    // Cleared first, so a procedure that returns TRUE without setting it answers 0.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR handled = procedure(dialog, message, wParam, lParam);
    // The state is dropped only after the procedure has seen WM_NCDESTROY.
    if (message == WM_NCDESTROY) dialogs::DestroyState(dialog);
    if (handled) {
      if (dialogs::AnswersDirectly(message)) return handled;
      // Once the window is gone its extra bytes cannot be read, so 0 is answered.
      return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
    }
  } else if (message == WM_NCDESTROY) {
    dialogs::DestroyState(dialog);
  }
  // The state is null before AttachState and after WM_NCDESTROY, which is why each case below
  // checks it.
  std::shared_ptr<DialogState> state = dialogs::StateOf(dialog);
  switch (message) {
    case WM_INITDIALOG: return 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Close becomes a Cancel click unless a Cancel button exists and is disabled. It is posted,
      // so it is handled after this returns.
      if (!cancel || IsWindowEnabled(cancel))
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_GETFONT: return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case DM_GETDEFID: return state ? static_cast<LRESULT>(state->defaultId | (DC_HASDEFID << 16)) : 0;
    case DM_SETDEFID:
      if (state) state->defaultId = static_cast<WORD>(wParam);
      return TRUE;
    case WM_SETFOCUS: {
      // Returns focus to the control that held it at deactivation if it is still a child;
      // otherwise focus goes to the first tab stop.
      HWND target = state && state->focused && IsChild(dialog, state->focused)
                        ? state->focused
                        : GetNextDlgTabItem(dialog, nullptr, FALSE);
      if (target) SetFocus(target);
      return 0;
    }
    case WM_ACTIVATE:
      if (state && LOWORD(wParam) == WA_INACTIVE && GetFocus() && IsChild(dialog, GetFocus()))
        state->focused = GetFocus();
      return DefWindowProcA(dialog, message, wParam, lParam);
    default: return DefWindowProcA(dialog, message, wParam, lParam);
  }
}
