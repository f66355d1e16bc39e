// The colour dialog: a grid of swatch buttons; a click selects, OK answers the selection.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "common_dialog.h"
#include "template_writer.h"
#include "win32/controls.h"
#include "win32/gdi.h"

namespace comdlg {
namespace {

// Implements ChooseColorA as a modal dialog built from an in-memory template: 48 fixed swatches,
// 16 swatches read from the caller's custom table, and a panel of red, green and blue edits. A
// ColorDialog on ChooseColorA's stack is passed as the init parameter and kept in DWLP_USER, so
// the procedure and the helpers share the current selection, the custom slot to write and the
// panel's width state. Swatch clicks and typing in the edits both change the selection.
// ShowSelection writes it back into the edits and repaints the swatches. Only OK with every part
// in range copies it into rgbResult.
constexpr COLORREF kBasicColors[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
    RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
    RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
    RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
    RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
    RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255)};

// Lives on ChooseColorA's stack for the whole modal loop, so the pointer the procedure reads from
// DWLP_USER stays valid for every message after WM_INITDIALOG.
struct ColorDialog {
  LPCHOOSECOLORA cc = nullptr;
  COLORREF selected = 0;
  // The custom entry that Add overwrites. Only a click on a custom swatch changes it, so it stays
  // 0 until one is clicked.
  int customSlot = 0;
  bool showingSelection = false;  // the panel's edits are being filled, not typed
  bool narrowed = false;  // the window is cut back to the swatches while the panel is shut
};

// The edits, the Add button and the labels (ids +100, as created in ChooseColorA); ShowPanel hides
// and shows exactly these.
constexpr int kPanelControls[] = {COLOR_RED,       COLOR_GREEN,       COLOR_BLUE,      COLOR_ADD,
                                  COLOR_RED + 100, COLOR_GREEN + 100, COLOR_BLUE + 100};

// The template, in dialog units: wide enough for the panel, whose part (from kPanelLeft) is cut off
// while it is shut; "Add to Custom Colors" as wide as its text needs, the edits above it ending
// where it ends.
constexpr short kDialogWidth = 240, kDialogHeight = 180, kPanelLeft = 148;
// The edits span kAddLeft + kAddWidth - kEditLeft = 152 + 84 - 184 = 52 units, so they end at 236,
// where Add ends.
constexpr short kAddLeft = 152, kAddWidth = 84, kEditLeft = 184;

// The panel is shown or shut with the window widened or cut back.
void ShowPanel(ColorDialog& d, HWND dialog, bool open) {
  for (int id : kPanelControls) ShowWindow(GetDlgItem(dialog, id), open ? SW_SHOW : SW_HIDE);
  // The Define button only opens the panel, so it is disabled once the panel shows.
  if (open) EnableWindow(GetDlgItem(dialog, COLOR_MIX), FALSE);
  // narrowed is false while the window is full width, so opening a wide window or shutting a
  // narrow one needs no resize.
  if (open != d.narrowed) return;
  RECT panel{kPanelLeft, 0, kDialogWidth, 0};
  // Converts the panel's span, 148 to 240 dialog units, to pixels; its width is added to or taken
  // off the frame, and SWP_NOMOVE keeps the left edge fixed.
  MapDialogRect(dialog, &panel);
  RECT frame{};
  GetWindowRect(dialog, &frame);
  const LONG width = frame.right - frame.left + (open ? 1 : -1) * (panel.right - panel.left);
  SetWindowPos(dialog, nullptr, 0, 0, width, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  d.narrowed = !open;
}

void ShowSelection(ColorDialog& d, HWND dialog) {
  // Each SetWindowTextA raises EN_CHANGE; the flag makes the procedure ignore those, so filling
  // the edits is not taken as typing.
  d.showingSelection = true;
  const BYTE parts[] = {GetRValue(d.selected), GetGValue(d.selected), GetBValue(d.selected)};
  for (int i = 0; i < 3; ++i) SetWindowTextA(GetDlgItem(dialog, COLOR_RED + i), std::to_string(parts[i]).c_str());
  d.showingSelection = false;
  // Every child is invalidated so each swatch redraws and the focus rectangle moves to the swatch
  // matching the new selection.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) InvalidateRect(c, nullptr, FALSE);
}

constexpr int kPartMax = 255;
constexpr char kPartRangeText[] = "Enter a value between 0 and 255.";

// The typed number, or none when the edit holds anything but digits.
std::optional<long> TypedNumber(HWND dialog, int id) {
  // Longer text is cut to 15 characters by GetWindowTextA, and from_chars still reads it.
  char text[16] = {};
  GetWindowTextA(GetDlgItem(dialog, id), text, sizeof text);
  const char* end = text + std::strlen(text);
  long value = 0;
  const auto [stop, error] = std::from_chars(text, end, value);
  // Empty text or any leading or trailing non-digit gives none: "12a" and " 12" fail. A leading
  // '-' is accepted, so "-5" gives -5.
  if (text == end || stop != end) return std::nullopt;
  // A number too large for long, e.g. "4294967296", reports LONG_MAX, so it counts as above the
  // range rather than as unreadable.
  return error == std::errc::result_out_of_range ? LONG_MAX : value;
}

// While typing, the swatch follows the nearest colour; OK refuses what is out of range.
BYTE EditPart(HWND dialog, int id) {
  // Unreadable text counts as 0; "300" gives 255 and "-7" gives 0.
  return static_cast<BYTE>(std::clamp<long>(TypedNumber(dialog, id).value_or(0), 0, kPartMax));
}

// Says which part is wrong and puts its nearest valid value in the edit for the user to confirm.
bool PartsInRange(HWND dialog) {
  // Walks the consecutive ids COLOR_RED..COLOR_BLUE, as ShowSelection's COLOR_RED + i does, and
  // stops at the first bad part.
  for (int id = COLOR_RED; id <= COLOR_BLUE; ++id) {
    const std::optional<long> typed = TypedNumber(dialog, id);
    if (typed && *typed >= 0 && *typed <= kPartMax) continue;
    MessageBoxA(dialog, kPartRangeText, "Color", MB_OK | MB_ICONEXCLAMATION);
    HWND edit = GetDlgItem(dialog, id);
    // E.g. "300" becomes "255" and "abc" becomes "0"; the text is then selected so the user can
    // overtype it.
    SetWindowTextA(edit, std::to_string(EditPart(dialog, id)).c_str());
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    return false;
  }
  return true;
}

COLORREF SwatchColor(const ColorDialog& d, int index) {
  // Indices 0..47 are the fixed table. 48..63 read the caller's lpCustColors live, so an Add shows
  // on the next redraw.
  return index < 48 ? kBasicColors[index] : d.cc->lpCustColors[index - 48];
}

void DrawSwatch(const ColorDialog& d, const DRAWITEMSTRUCT& item) {
  // Treats custom swatch ids as following the 48 basic ones, so custom swatch k gives index 48 +
  // k.
  const int index = static_cast<int>(item.CtlID) - COLOR_SWATCH1;
  RECT r = item.rcItem;
  // BF_ADJUST shrinks r to inside the sunken edge so the fill keeps the border. The focus
  // rectangle uses the unshrunk rcItem.
  DrawEdge(item.hDC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  HBRUSH brush = CreateSolidBrush(SwatchColor(d, index));
  FillRect(item.hDC, &r, brush);
  DeleteObject(brush);
  // Compares colours, not indices, so every swatch holding the selected colour gets the rectangle.
  if (SwatchColor(d, index) == d.selected) DrawFocusRect(item.hDC, &item.rcItem);
}

INT_PTR ColorDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Before WM_INITDIALOG stores it, DWLP_USER reads 0, and the !d check below answers FALSE.
  auto* d = reinterpret_cast<ColorDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    d = reinterpret_cast<ColorDialog*>(lParam);
    // Without CC_FULLOPEN this shuts the panel and narrows the window from the template's full
    // width.
    ShowPanel(*d, dialog, (d->cc->Flags & CC_FULLOPEN) != 0);
    if (d->cc->Flags & CC_PREVENTFULLOPEN) EnableWindow(GetDlgItem(dialog, COLOR_MIX), FALSE);
    ShowSelection(*d, dialog);
    PostMessageA(dialog, kRunScript, 0, 0);
    return TRUE;
  }
  if (!d) return FALSE;
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDOK) {
        if (PartsInRange(dialog)) EndDialog(dialog, id);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, id);
      } else if (id >= COLOR_SWATCH1 && id < COLOR_CUSTOM_SWATCH1 + 16) {
        d->selected = SwatchColor(*d, id - COLOR_SWATCH1);
        if (id >= COLOR_CUSTOM_SWATCH1) d->customSlot = id - COLOR_CUSTOM_SWATCH1;
        ShowSelection(*d, dialog);
      } else if (id == COLOR_MIX) {
        ShowPanel(*d, dialog, true);
      } else if (id == COLOR_ADD) {
        // Writes the current colour into the last clicked custom slot, slot 0 if none was clicked;
        // ShowSelection then repaints that swatch.
        d->cc->lpCustColors[d->customSlot] = d->selected;
        ShowSelection(*d, dialog);
      } else if (id >= COLOR_RED && id <= COLOR_BLUE && HIWORD(wParam) == EN_CHANGE && !d->showingSelection) {
        // Only typing reaches here. Out-of-range text is clamped for the selection but left in the
        // edit; PartsInRange deals with it at OK.
        d->selected = RGB(EditPart(dialog, COLOR_RED), EditPart(dialog, COLOR_GREEN), EditPart(dialog, COLOR_BLUE));
      }
      // TRUE is returned for every command, including ids not handled above.
      return TRUE;
    }
    case WM_DRAWITEM: DrawSwatch(*d, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case kRunScript: RunScript(dialog); return TRUE;
    default: return FALSE;
  }
}

}  // namespace
}  // namespace comdlg

// A null or wrongly sized structure gives CDERR_STRUCTSIZE. A missing custom table gives
// CDERR_INITIALIZATION, since swatches 48..63 read from it.
BOOL ChooseColorA(LPCHOOSECOLORA cc) {
  using namespace comdlg;
  SetExtendedError(0);
  if (!cc || cc->lStructSize != sizeof(CHOOSECOLORA) || !cc->lpCustColors) {
    SetExtendedError(!cc || cc->lStructSize != sizeof(CHOOSECOLORA) ? CDERR_STRUCTSIZE : CDERR_INITIALIZATION);
    return FALSE;
  }
  ColorDialog d;
  d.cc = cc;
  // Without CC_RGBINIT the dialog starts with black selected.
  d.selected = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0);
  TemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_3DLOOK, kDialogWidth,
                   kDialogHeight, "Color");
  t.Item(kStatic, -1, SS_LEFT, 4, 4, 140, 8, "&Basic colors:");
  // Eight columns 18 units apart and rows 14 apart: swatch 9 sits at x 4 + 18 = 22, y 14 + 14 =
  // 28. The sixth row ends at y 14 + 70 + 12 = 96, above the custom label at 100.
  for (int i = 0; i < 48; ++i)
    t.Item(kButton, COLOR_SWATCH1 + i, BS_OWNERDRAW | WS_TABSTOP, static_cast<short>(4 + (i % 8) * 18),
           static_cast<short>(14 + (i / 8) * 14), 16, 12);
  t.Item(kStatic, -1, SS_LEFT, 4, 100, 140, 8, "&Custom colors:");
  for (int i = 0; i < 16; ++i)
    t.Item(kButton, COLOR_CUSTOM_SWATCH1 + i, BS_OWNERDRAW | WS_TABSTOP, static_cast<short>(4 + (i % 8) * 18),
           static_cast<short>(110 + (i / 8) * 14), 16, 12);
  t.Item(kButton, COLOR_MIX, BS_PUSHBUTTON | WS_TABSTOP, 4, 142, 140, 14, "&Define Custom Colors >>");
  const char* const partLabels[] = {"&Red:", "&Green:", "Bl&ue:"};
  for (int i = 0; i < 3; ++i) {
    const short y = static_cast<short>(14 + i * 16);
    t.Item(kStatic, COLOR_RED + 100 + i, SS_LEFT, 152, static_cast<short>(y + 2), 30, 8, partLabels[i]);
    t.Item(kEdit, COLOR_RED + i, ES_AUTOHSCROLL | WS_TABSTOP, kEditLeft, y, kAddLeft + kAddWidth - kEditLeft, 12);
  }
  t.Item(kButton, COLOR_ADD, BS_PUSHBUTTON | WS_TABSTOP, kAddLeft, 64, kAddWidth, 14, "&Add to Custom Colors");
  t.Item(kButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 160, 44, 14, "OK");
  t.Item(kButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 52, 160, 44, 14, "Cancel");
  const INT_PTR result =
      DialogBoxIndirectParamA(nullptr, t.Get(), cc->hwndOwner, ColorDialogProcedure, reinterpret_cast<LPARAM>(&d));
  // -1 means the dialog could not be made. It also fails the IDOK test, so FALSE is returned.
  if (result == -1) SetExtendedError(CDERR_DIALOGFAILURE);
  // Cancel leaves rgbResult as it was, but custom colours written by Add stay in the caller's
  // table.
  if (result != IDOK) return FALSE;
  cc->rgbResult = d.selected;
  return TRUE;
}
