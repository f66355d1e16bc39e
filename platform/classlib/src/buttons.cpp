// Button faces and push buttons with glyphs.
#include "classlib/buttons.h"

#include <algorithm>

#include "stdctrls_draw.h"
#include "classlib/extctrls.h"

// Draws the bevels inward from Client and returns what is left as the face, already filled with
// clBtnFace. Callers draw their content inside the returned rectangle. Each Frame3D call works on
// r, so the order of the calls decides which ring is outermost.
TRect DrawButtonFace(TCanvas* Canvas, const TRect& Client, int BevelWidth, TButtonStyle Style, bool IsRounded,
                     bool IsDown, bool IsFocused) {
  TRect r = Client;
  if (Style == bsWin31) {
    // The outer window-frame ring is two pixels thick on a focused button and one pixel otherwise.
    Frame3D(Canvas, r, clWindowFrame, clWindowFrame, IsFocused ? 2 : 1);
    if (IsRounded) {
      // For rounded corners, the four corner pixels of the outer ring are painted back to the face
      // colour.
      for (TPoint p : {TPoint{Client.left, Client.top}, TPoint{Client.right - 1, Client.top},
                       TPoint{Client.left, Client.bottom - 1}, TPoint{Client.right - 1, Client.bottom - 1}})
        Canvas->SetPixels(p.x, p.y, clBtnFace);
    }
    // A pressed Win31 button gets a one-pixel shadow ring; a raised one gets a highlight and
    // shadow bevel BevelWidth pixels thick.
    if (IsDown) Frame3D(Canvas, r, clBtnShadow, clBtnFace, 1);
    else
      Frame3D(Canvas, r, clBtnHighlight, clBtnShadow, BevelWidth);
  } else if (IsDown) {
    // Other styles use two one-pixel rings, and pressing swaps the light and dark sides so the
    // face looks sunken.
    Frame3D(Canvas, r, clWindowFrame, clBtnHighlight, 1);
    Frame3D(Canvas, r, clBtnShadow, clBtnFace, 1);
  } else {
    Frame3D(Canvas, r, clBtnHighlight, clWindowFrame, 1);
    Frame3D(Canvas, r, clBtnFace, clBtnShadow, 1);
  }
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(clBtnFace);
  Canvas->FillRect(r);
  return r;
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), glyph_(new TBitmap) {
  // The button owns glyph_, and any change to the bitmap repaints the button.
  glyph_->OnChange = [this](TObject*) { Invalidate(); };
}

TBitBtn::~TBitBtn() {
  // The handler is cleared first so that deleting the bitmap cannot call Invalidate on a button
  // that is being destroyed.
  glyph_->OnChange = nullptr;
  delete glyph_;
}

// Copies Value's picture into the button's own bitmap; the pointer Value itself is not kept.
void TBitBtn::SetGlyph(TBitmap* Value) { glyph_->Assign(Value); }

void TBitBtn::SetNumGlyphs(int Value) {
  // Clamped to 1..4, so 0 becomes 1 and 7 becomes 4.
  Value = std::max(1, std::min(Value, 4));
  if (numGlyphs_ == Value) return;
  numGlyphs_ = Value;
  Invalidate();
}

void TBitBtn::SetSpacing(int Value) {
  if (spacing_ == Value) return;
  spacing_ = Value;
  Invalidate();
}

void TBitBtn::Paint() {
  TButton::Paint();
  if (glyph_->Empty()) return;
  // The caption centred by the button moves right to make room for the glyph.
  const int glyphWidth = glyph_->Width() / numGlyphs_, glyphHeight = glyph_->Height();
  TCanvas* c = Canvas();
  const int offset = Pressed() ? 1 : 0;
  const std::string caption = Caption();
  c->SetFont(Font());
  const int textWidth = caption.empty() ? 0 : c->TextWidth(caption);
  const int total = glyphWidth + (caption.empty() ? 0 : spacing_ + textWidth);
  // Glyph, spacing and caption are centred as one block, and a pressed button shifts it one pixel
  // right and down. With Width 75, a glyph of 16, spacing 4 and text 30, total is 50 and x is 12.
  const int x = (Width() - total) / 2 + offset, y = (Height() - glyphHeight) / 2 + offset;
  // Repaint the face under glyph and caption, then draw them side by side.
  RECT face{4, 4, Width() - 4, Height() - 4};
  HDC dc = c->Handle();
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  // A disabled button shows the second frame when there is one; otherwise the first frame is used
  // in every state.
  const int index = !Enabled() && numGlyphs_ > 1 ? 1 : 0;
  TRect source{index * glyphWidth, 0, (index + 1) * glyphWidth, glyphHeight};
  c->Brush()->SetColor(clBtnFace);
  c->Brush()->SetStyle(bsSolid);
  // The pixel at the glyph's bottom-left corner gives the colour that BrushCopy treats as
  // transparent.
  c->BrushCopy({x, y, x + glyphWidth, y + glyphHeight}, glyph_, source, glyph_->Canvas()->Pixels(0, glyphHeight - 1));
  SelectObject(dc, Font()->Handle());
  const int textHeight = stdctrls::LineHeight(dc);
  // The caption starts spacing_ pixels after the glyph and is centred vertically on the font's
  // line height, with the same press offset.
  RECT text{x + glyphWidth + spacing_, (Height() - textHeight) / 2 + offset, Width(), 0};
  text.bottom = text.top + textHeight;
  stdctrls::DrawControlText(dc, caption, text, DT_SINGLELINE | DT_LEFT, Enabled(), ColorToRGB(Font()->Color()));
  if (Focused()) DrawFocusRect(dc, &face);
}

// Publishes the properties with defaults of NumGlyphs 1 and Spacing 4, plus a factory so the class
// can be created by name.
const TClassInfo& TBitBtn::StaticClassInfo() {
  using C = TBitBtn;
  static const TClassInfo info("TBitBtn", &TButton::StaticClassInfo(),
                               {ObjectProperty<C, TBitmap>("Glyph", &C::Glyph, &C::SetGlyph),
                                OrdProperty<C>("NumGlyphs", TypeInfo_Integer, &C::NumGlyphs, &C::SetNumGlyphs, 1),
                                OrdProperty<C>("Spacing", TypeInfo_Integer, &C::Spacing, &C::SetSpacing, 4)},
                               {}, CreateComponent<TBitBtn>);
  return info;
}

// Runs during static initialisation, so TBitBtn is registered before any code looks it up.
[[maybe_unused]] static const bool bitBtnRegistered = (RegisterClass(TBitBtn::StaticClassInfo()), true);
