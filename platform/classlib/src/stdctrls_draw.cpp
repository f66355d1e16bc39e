// Painting pieces of the classic standard controls.
#include "stdctrls_draw.h"

#include <algorithm>

namespace stdctrls {
namespace {

// Pixel maps of the glyphs: each letter is a system colour, blanks are left alone.
int ColorOfCode(char Code, int Interior) {
  // Each pixel-map letter maps to a system colour index; 'W' takes the caller's interior colour,
  // and any other character gives -1 so the pixel is skipped.
  switch (Code) {
    case 'S': return COLOR_BTNSHADOW;
    case 'D': return COLOR_3DDKSHADOW;
    case 'L': return COLOR_3DLIGHT;
    case 'H': return COLOR_BTNHIGHLIGHT;
    case 'W': return Interior;
    default: return -1;
  }
}

// Each of the Count rows is read up to its terminating NUL, so rows may differ in length. Only
// pixels whose code maps to a colour are written; the rest keep what is already on the DC.
void DrawMap(HDC DC, int X, int Y, const char* const* Rows, int Count, int Interior) {
  for (int y = 0; y < Count; ++y)
    for (int x = 0; Rows[y][x]; ++x) {
      int color = ColorOfCode(Rows[y][x], Interior);
      // SetPixelV is used because the colour the device actually picked is not needed.
      if (color >= 0) SetPixelV(DC, X + x, Y + y, GetSysColor(color));
    }
}

// The pixel maps are drawn from the glyph's top-left corner. Their 'W' cells take the interior
// colour passed to DrawMap.
constexpr const char* kRadio[12] = {"    SSSS    ", "  SSDDDDSS  ", " SDDWWWWDDH ", " SDWWWWWWLH ",
                                    "SDWWWWWWWWLH", "SDWWWWWWWWLH", "SDWWWWWWWWLH", "SDWWWWWWWWLH",
                                    " SDWWWWWWLH ", " HLWWWWWWLH ", "  HHLLLLHH  ", "    HHHH    "};
// The 'X' cells of the dot and the check mark are matched directly by the glyph painters, not
// through ColorOfCode.
constexpr const char* kRadioDot[4] = {" XX ", "XXXX", "XXXX", " XX "};
constexpr const char* kCheckMark[7] = {"      X", "     XX", "X   XXX", "XX XXX ", "XXXXX  ", " XXX   ", "  X    "};

}  // namespace

// Only the cy of the measured extent is used, so it reflects the DC's currently selected font.
int LineHeight(HDC DC) {
  SIZE s{};
  GetTextExtentPoint32A(DC, "Wg", 2, &s);
  return s.cy;
}

// Rect is taken by value, so the shifted copy and the caller's rectangle stay separate. The
// background mode and text colour are restored before returning, so the DC comes back as it was
// passed in.
void DrawControlText(HDC DC, const std::string& Text, RECT Rect, UINT Format, bool Enabled, COLORREF Color) {
  int oldMode = SetBkMode(DC, TRANSPARENT);
  if (Enabled) {
    COLORREF old = SetTextColor(DC, Color);
    DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &Rect, Format);
    SetTextColor(DC, old);
  } else {
    // The disabled look is two passes: highlight one pixel down and right, then shadow at the true
    // position, drawn over it.
    RECT shifted{Rect.left + 1, Rect.top + 1, Rect.right + 1, Rect.bottom + 1};
    COLORREF old = SetTextColor(DC, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &shifted, Format);
    SetTextColor(DC, GetSysColor(COLOR_BTNSHADOW));
    DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &Rect, Format);
    SetTextColor(DC, old);
  }
  SetBkMode(DC, oldMode);
}

// Rect is both input and output. Each ring drawn shrinks it, so the caller ends up with the face
// area. For example, pressed and default, 0,0,75,25 becomes 1,1,74,24 after the outline and
// 2,2,73,23 after the shadow.
void DrawPushFrame(HDC DC, RECT& Rect, bool Pressed, bool IsDefault) {
  if (IsDefault || Pressed) {
    FrameRect(DC, &Rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    Rect = {Rect.left + 1, Rect.top + 1, Rect.right - 1, Rect.bottom - 1};
  }
  if (Pressed) {
    FrameRect(DC, &Rect, GetSysColorBrush(COLOR_BTNSHADOW));
    Rect = {Rect.left + 1, Rect.top + 1, Rect.right - 1, Rect.bottom - 1};
  } else {
    // BF_ADJUST makes DrawEdge shrink Rect by the width of the raised edge itself.
    DrawEdge(DC, &Rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
  }
}

// The glyph is centred vertically; for a 17-pixel-high client, top = (17 - 13) / 2 = 2. A 4-pixel
// gap separates glyph and text.
TCheckLayout LayoutCheck(const RECT& Client, TAlignment Alignment) {
  const int top = Client.top + (Client.bottom - Client.top - kGlyphSize) / 2;
  TCheckLayout l{};
  // With taLeftJustify the glyph sits on the right edge and the text ends 4 pixels before it. Any
  // other alignment puts the glyph on the left, so with Client.left 0 the text starts at 13 + 4 =
  // 17.
  if (Alignment == taLeftJustify) {
    l.Glyph = {Client.right - kGlyphSize, top, Client.right, top + kGlyphSize};
    l.Text = {Client.left, Client.top, l.Glyph.left - 4, Client.bottom};
  } else {
    l.Glyph = {Client.left, top, Client.left + kGlyphSize, top + kGlyphSize};
    l.Text = {l.Glyph.right + 4, Client.top, Client.right, Client.bottom};
  }
  return l;
}

void DrawCheckGlyph(HDC DC, const RECT& Glyph, TCheckBoxState State, bool Enabled, bool Pushed) {
  RECT r = Glyph;
  // BF_ADJUST shrinks r to the area inside the sunken edge, which is then filled and offset for
  // the mark.
  DrawEdge(DC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // Pushed, disabled or grayed boxes show the button face inside instead of the window colour.
  const bool faceInside = Pushed || !Enabled || State == cbGrayed;
  FillRect(DC, &r, GetSysColorBrush(faceInside ? COLOR_BTNFACE : COLOR_WINDOW));
  if (State == cbUnchecked) return;
  // Only an enabled, fully checked box draws the mark in window-text colour. Grayed or disabled
  // marks use the shadow colour.
  const COLORREF mark = GetSysColor(Enabled && State == cbChecked ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      if (kCheckMark[y][x] == 'X') SetPixelV(DC, r.left + 1 + x, r.top + 1 + y, mark);
}

void DrawRadioGlyph(HDC DC, const RECT& Glyph, bool Checked, bool Enabled, bool Pushed) {
  const int interior = Pushed || !Enabled ? COLOR_BTNFACE : COLOR_WINDOW;
  // The interior colour flows into the map's 'W' cells, giving a face-coloured inside when pushed
  // or disabled.
  DrawMap(DC, Glyph.left, Glyph.top, kRadio, 12, interior);
  if (!Checked) return;
  const COLORREF dot = GetSysColor(Enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (kRadioDot[y][x] == 'X') SetPixelV(DC, Glyph.left + 4 + x, Glyph.top + 4 + y, dot);
}

// DT_CALCRECT only measures into the copy, which supplies the caption's width and height. The
// caption is then centred vertically in Text; for a 17-pixel-high Text and a 13-pixel line, top is
// offset by 2.
void DrawCheckCaption(HDC DC, const std::string& Caption, const RECT& Text, bool Enabled, bool Focused,
                      COLORREF Color) {
  RECT measured = Text;
  DrawTextA(DC, Caption.c_str(), static_cast<int>(Caption.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
  const int height = measured.bottom - measured.top;
  RECT r{Text.left, Text.top + (Text.bottom - Text.top - height) / 2, Text.right, 0};
  r.bottom = r.top + height;
  DrawControlText(DC, Caption, r, DT_SINGLELINE | DT_LEFT, Enabled, Color);
  if (Focused && !Caption.empty()) {
    // The focus rectangle is one pixel larger than the text on each side. Its right edge is capped
    // at Text.right so a long caption does not spill past its area.
    RECT focus{r.left - 1, r.top - 1, std::min<LONG>(Text.right, r.left + (measured.right - measured.left) + 1),
               r.bottom + 1};
    DrawFocusRect(DC, &focus);
  }
}

}  // namespace stdctrls

namespace stdctrls {
// A memory DC lets the font be measured with no window or canvas.
int TextHeightOf(TFont* Font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font->Handle());
  SIZE s{};
  GetTextExtentPoint32A(dc, "0", 1, &s);
  // The previous object is put back before DeleteDC, so the font is not left selected in a DC
  // being deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  return s.cy;
}
}  // namespace stdctrls
