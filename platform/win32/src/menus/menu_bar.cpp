// A window's menu bar: the window's procedure is wrapped so that its frame holds a row for the
// bar above the client area, paints it, and opens the titles' pop-ups.
#include <algorithm>

#include "win32/item_search.h"
#include "menu_layout.h"
#include "menu_state.h"

namespace menus {
namespace {

// Window properties hold the bar's menu handle and the procedure the window had before the bar's,
// so each window carries its own bar state and BarProcedure can find it from the window handle
// alone.
constexpr const char* kMenuProp = "StartLogo.MenuBar";
constexpr const char* kProcProp = "StartLogo.MenuBarProc";

HMENU MenuOf(HWND window) { return static_cast<HMENU>(GetPropA(window, kMenuProp)); }
WNDPROC ProcOf(HWND window) { return reinterpret_cast<WNDPROC>(GetPropA(window, kProcProp)); }

// The bar in window coordinates: the row above the client area.
RECT BarRect(HWND window) {
  // The client origin's offset from the window's top-left corner places the bar one menu row above
  // it; for example, an origin 8 px right of and 31 px below the frame corner with SM_CYMENU 20
  // gives left 8, top 11, bottom 31, and the bar is as wide as the client area.
  RECT frame, client;
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const int left = origin.x - frame.left, top = origin.y - frame.top;
  return RECT{left, top - GetSystemMetrics(SM_CYMENU), left + client.right, top};
}

// Tests each title's screen rectangle from GetMenuItemRect and returns the first title that holds
// the point, or -1 when none does.
int TitleAt(HWND window, POINT screen) {
  HMENU menu = MenuOf(window);
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    RECT r;
    if (GetMenuItemRect(window, menu, static_cast<UINT>(i), &r) && PtInRect(&r, screen)) return i;
  }
  return -1;
}

// An out-of-range title, including -1 from TitleAt or from an unmatched access key, opens nothing.
// A chosen command is posted rather than sent, so the window receives WM_COMMAND after TrackMenu's
// loop has returned.
void Open(HWND window, int title, BarStart start) {
  HMENU menu = MenuOf(window);
  if (title < 0 || title >= GetMenuItemCount(menu)) return;
  const UINT chosen = TrackMenu(window, menu, window, title, start, POINT{0, 0}, 0);
  if (chosen) PostMessageA(window, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

// Handles the non-client messages that make room for, paint and hit-test the bar, and the bar's
// mouse and key entry; everything else goes to the procedure saved under kProcProp.
LRESULT BarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC inner = ProcOf(window);
  HMENU menu = MenuOf(window);
  switch (message) {
    case WM_NCCALCSIZE: {
      LRESULT result = CallWindowProcA(inner, window, message, wParam, lParam);
      RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      // After the inner procedure has set the client rectangle, its top moves down one menu row,
      // clamped to the bottom so a short window never gets a negative client height. With wParam
      // set, the rectangle is the first one in NCCALCSIZE_PARAMS; otherwise lParam points at the
      // rectangle itself.
      if (r) r->top = std::min(r->bottom, r->top + static_cast<LONG>(GetSystemMetrics(SM_CYMENU)));
      return result;
    }
    case WM_NCPAINT: {
      LRESULT result = CallWindowProcA(inner, window, message, wParam, lParam);
      // The bar is drawn after the inner procedure's frame painting, so that painting cannot cover
      // it.
      DrawMenuBar(window);
      return result;
    }
    case WM_NCHITTEST: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT bar = BarRect(window), frame;
      GetWindowRect(window, &frame);
      // The hit-test point arrives in screen coordinates, while BarRect is relative to the
      // window's corner.
      POINT inWindow{p.x - frame.left, p.y - frame.top};
      if (PtInRect(&bar, inWindow)) return HTMENU;
      return CallWindowProcA(inner, window, message, wParam, lParam);
    }
    case WM_NCLBUTTONDOWN:
      // Only presses on the bar open a title; other non-client presses fall through to the inner
      // procedure.
      if (wParam == static_cast<WPARAM>(HTMENU)) {
        Open(window, TitleAt(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), BarStart::Mouse);
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // SC_KEYMENU: lParam is the access key typed with Alt, or 0 for F10 and Alt alone.
      if ((wParam & 0xFFF0) == SC_KEYMENU) {
        const char key = static_cast<char>(std::toupper(static_cast<int>(lParam & 0xFF)));
        // With no key, which comes from F10 or Alt alone, tracking starts with title 0 lit. A key
        // that matches no title leaves -1, so Open returns, and the message is still consumed.
        int title = key ? -1 : 0;
        auto m = FindMenu(menu);
        for (size_t i = 0; m && key && i < m->items.size(); ++i)
          if (itemsearch::AccessKey(m->items[i].text) == key) title = static_cast<int>(i);
        Open(window, title, key ? BarStart::AccessKey : BarStart::TitleLit);
        return 0;
      }
      break;
    case WM_NCDESTROY: {
      // The old procedure is restored before the last message is passed on, so the window finishes
      // its destruction without the bar's procedure or properties.
      RemovePropA(window, kMenuProp);
      RemovePropA(window, kProcProp);
      SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(inner));
      return CallWindowProcA(inner, window, message, wParam, lParam);
    }
    default: break;
  }
  return CallWindowProcA(inner, window, message, wParam, lParam);
}

}  // namespace
}  // namespace menus

using namespace menus;

BOOL SetMenu(HWND window, HMENU menu) {
  // A non-null menu must be one FindMenu knows. A null menu on a window without a bar succeeds and
  // changes nothing.
  if (!IsWindow(window) || (menu && !FindMenu(menu))) return FALSE;
  if (!ProcOf(window)) {
    if (!menu) return TRUE;
    SetPropA(window, kProcProp, reinterpret_cast<HANDLE>(GetWindowLongA(window, GWL_WNDPROC)));
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BarProcedure));
  } else if (!menu) {
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ProcOf(window)));
    RemovePropA(window, kProcProp);
  }
  if (menu) SetPropA(window, kMenuProp, menu);
  else
    RemovePropA(window, kMenuProp);
  // SWP_FRAMECHANGED sends WM_NCCALCSIZE again, so the client area gains or loses the bar's row at
  // once.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HMENU GetMenu(HWND window) { return MenuOf(window); }

BOOL DrawMenuBar(HWND window) {
  auto menu = FindMenu(MenuOf(window));
  if (!menu) return FALSE;
  HDC dc = GetWindowDC(window);
  if (!dc) return FALSE;
  // The title that tracking holds open on this window, or -1, is passed to PaintBar so that title
  // is drawn highlighted.
  PaintBar(dc, *menu, BarRect(window), OpenBarTitleOf(window));
  ReleaseDC(window, dc);
  return TRUE;
}

BOOL GetMenuItemRect(HWND window, HMENU menu, UINT position, LPRECT rect) {
  auto m = FindMenu(menu);
  // Fails unless the menu is the one attached to this window and the position is within its items.
  if (!m || !rect || MenuOf(window) != menu || position >= m->items.size()) return FALSE;
  const RECT bar = BarRect(window);
  RECT r = LayoutBar(*m, bar.right - bar.left)[position];
  RECT frame;
  GetWindowRect(window, &frame);
  *rect = RECT{frame.left + bar.left + r.left, frame.top + bar.top + r.top, frame.left + bar.left + r.right,
               frame.top + bar.top + r.bottom};
  return TRUE;
}
