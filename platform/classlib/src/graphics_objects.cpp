// Fonts, pens and brushes: settings that make their GDI object on first use.
#include <cstring>

#include "classlib/graphics.h"
#include "classlib/graphics_images.h"
#include "win32/kernel.h"

namespace {

// Lets the property system read and write TFontCharset values by these four names, matching names
// case-insensitively. A name or value not in the table returns false. Runs once during static
// initialisation through charsetNamesRegistered.
bool RegisterCharsetNames() {
  struct TCharsetName {
    std::int64_t Value;
    const char* Name;
  };
  static constexpr TCharsetName names[] = {{ANSI_CHARSET, "ANSI_CHARSET"},
                                           {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
                                           {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
                                           {OEM_CHARSET, "OEM_CHARSET"}};
  RegisterIntegerConsts(
      TypeInfo_TFontCharset,
      [](const std::string& ident, std::int64_t& value) {
        for (const TCharsetName& n : names)
          if (SameText(n.Name, ident)) return value = n.Value, true;
        return false;
      },
      [](std::int64_t value, std::string& ident) {
        for (const TCharsetName& n : names)
          if (n.Value == value) return ident = n.Name, true;
        return false;
      });
  return true;
}

}  // namespace

// Each name list gives its enumeration's values in order, so a name's position must equal its
// enumerator's value. PenModeToROP2 and TPen::Handle index arrays in the same order.
const TTypeInfo TypeInfo_TFontStyles{"TFontStyles", tkSet, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
const TTypeInfo TypeInfo_TFontPitch{"TFontPitch", tkEnumeration, {"fpDefault", "fpVariable", "fpFixed"}};
const TTypeInfo TypeInfo_TFontCharset{"TFontCharset", tkInteger};
const TTypeInfo TypeInfo_TPenStyle{
    "TPenStyle",
    tkEnumeration,
    {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}};
const TTypeInfo TypeInfo_TPenMode{
    "TPenMode",
    tkEnumeration,
    {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen",
     "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"}};
const TTypeInfo TypeInfo_TBrushStyle{
    "TBrushStyle",
    tkEnumeration,
    {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"}};
// Its initialiser runs RegisterCharsetNames during static initialisation.
[[maybe_unused]] static const bool charsetNamesRegistered = RegisterCharsetNames();

// Maps a pen mode to its ROP2 code by position in TPenMode, so pmCopy at 4 gives R2_COPYPEN. Mode
// must be one of the 16 values.
int PenModeToROP2(TPenMode Mode) {
  static constexpr int rop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                 R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                 R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                 R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  return rop2[Mode];
}

// ---- TGraphicsObject ------------------------------------------------------------------------

const TClassInfo& TGraphicsObject::StaticClassInfo() {
  static const TClassInfo info(
      "TGraphicsObject", &TPersistent::StaticClassInfo(),
      {EventProperty<TGraphicsObject>("OnChange", TypeInfo_TNotifyEvent, &TGraphicsObject::OnChange)});
  return info;
}

// The GDI object made by a subclass's Handle is owned here and deleted with the object.
TGraphicsObject::~TGraphicsObject() {
  if (handle_) DeleteObject(handle_);
}

// The handle is cleared before OnChange, so a handler that asks for Handle gets an object built
// from the new settings. The old object is deleted only after the handler returns, so a listener
// that still has it selected into a device context can swap in the new one first.
void TGraphicsObject::Changed() {
  HGDIOBJ old = handle_;
  handle_ = nullptr;
  if (OnChange) OnChange(this);
  if (old) DeleteObject(old);
}

// ---- TFont ----------------------------------------------------------------------------------

const TClassInfo& TFont::StaticClassInfo() {
  static const TClassInfo info(
      "TFont", &TGraphicsObject::StaticClassInfo(),
      {OrdProperty<TFont>("Charset", TypeInfo_TFontCharset, &TFont::Charset, &TFont::SetCharset, DEFAULT_CHARSET),
       OrdProperty<TFont>("Color", TypeInfo_TColor, &TFont::Color, &TFont::SetColor, clWindowText),
       OrdProperty<TFont>("Height", TypeInfo_Integer, &TFont::Height, &TFont::SetHeight),
       StrProperty<TFont>("Name", &TFont::Name, &TFont::SetName),
       OrdProperty<TFont>("Pitch", TypeInfo_TFontPitch, &TFont::Pitch, &TFont::SetPitch, fpDefault),
       OrdProperty<TFont>("Size", TypeInfo_Integer, &TFont::Size, &TFont::SetSize),
       OrdProperty<TFont>("Style", TypeInfo_TFontStyles, &TFont::Style, &TFont::SetStyle, 0)});
  return info;
}

// The default is 8 points at 96 pixels per inch: MulDiv(8, 96, 72) rounds 10.67 to 11, giving -11.
// A negative LOGFONT height requests character height rather than cell height.
TFont::TFont() : height_(-MulDiv(8, 96, 72)) {}

// Converts pixels to points with rounding: at 96 pixels per inch, -11 gives -MulDiv(-11, 72, 96) =
// 8. Size has no field of its own.
int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

// Setting Size goes through SetHeight, so it gets the same equality check and change notification.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, pixelsPerInch_, 72)); }

// An empty name is ignored rather than stored.
void TFont::SetName(const std::string& Value) {
  if (Value.empty() || Value == name_) return;
  name_ = Value;
  Changed();
}

// Like every setter here, an unchanged value returns early, so OnChange fires and the handle is
// rebuilt only on a real change.
void TFont::SetHeight(int Value) {
  if (Value == height_) return;
  height_ = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (Value == color_) return;
  color_ = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == style_) return;
  style_ = Value;
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == pitch_) return;
  pitch_ = Value;
  Changed();
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == charset_) return;
  charset_ = Value;
  Changed();
}

// Built on the first call after a change and cached until Changed drops it. Bold is the only
// weight choice, and each other style flag becomes a LOGFONT byte of 1 or 0.
HFONT TFont::Handle() {
  if (!handle_) {
    LOGFONTA lf{};
    lf.lfHeight = height_;
    lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style_.Contains(fsItalic);
    lf.lfUnderline = style_.Contains(fsUnderline);
    lf.lfStrikeOut = style_.Contains(fsStrikeOut);
    lf.lfCharSet = charset_;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = pitch_ == fpFixed ? FIXED_PITCH : pitch_ == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    // Copies at most LF_FACESIZE - 1 characters. The last byte stays zero from lf's zero
    // initialisation, so a longer name is cut but still terminated.
    std::strncpy(lf.lfFaceName, name_.c_str(), LF_FACESIZE - 1);
    handle_ = CreateFontIndirectA(&lf);
  }
  return handle_;
}

// Copies every field, including pixelsPerInch_ so Size reads the same as in the source, then
// notifies once even if nothing differed. A non-font source goes to the base class.
void TFont::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TFont*>(Source);
  if (!source) return TGraphicsObject::Assign(Source);
  name_ = source->name_;
  height_ = source->height_;
  pixelsPerInch_ = source->pixelsPerInch_;
  color_ = source->color_;
  style_ = source->style_;
  pitch_ = source->pitch_;
  charset_ = source->charset_;
  Changed();
}

// ---- TPen -----------------------------------------------------------------------------------

const TClassInfo& TPen::StaticClassInfo() {
  static const TClassInfo info("TPen", &TGraphicsObject::StaticClassInfo(),
                               {OrdProperty<TPen>("Color", TypeInfo_TColor, &TPen::Color, &TPen::SetColor, clBlack),
                                OrdProperty<TPen>("Mode", TypeInfo_TPenMode, &TPen::Mode, &TPen::SetMode, pmCopy),
                                OrdProperty<TPen>("Style", TypeInfo_TPenStyle, &TPen::Style, &TPen::SetStyle, psSolid),
                                OrdProperty<TPen>("Width", TypeInfo_Integer, &TPen::Width, &TPen::SetWidth, 1)});
  return info;
}

void TPen::SetColor(TColor Value) {
  if (Value == color_) return;
  color_ = Value;
  Changed();
}

void TPen::SetWidth(int Value) {
  // A negative width is ignored and the old width stays.
  if (Value == width_ || Value < 0) return;
  width_ = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == mode_) return;
  mode_ = Value;
  Changed();
}

HPEN TPen::Handle() {
  // Indexed in TPenStyle's order, with psClear becoming PS_NULL. The pen mode does not go into the
  // pen object.
  static constexpr int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
  if (!handle_) handle_ = CreatePen(styles[style_], width_, ColorToRGB(color_));
  return handle_;
}

void TPen::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TPen*>(Source);
  if (!source) return TGraphicsObject::Assign(Source);
  color_ = source->color_;
  width_ = source->width_;
  style_ = source->style_;
  mode_ = source->mode_;
  Changed();
}

// ---- TBrush ---------------------------------------------------------------------------------

const TClassInfo& TBrush::StaticClassInfo() {
  static const TClassInfo info(
      "TBrush", &TGraphicsObject::StaticClassInfo(),
      {OrdProperty<TBrush>("Color", TypeInfo_TColor, &TBrush::Color, &TBrush::SetColor, clWhite),
       OrdProperty<TBrush>("Style", TypeInfo_TBrushStyle, &TBrush::Style, &TBrush::SetStyle, bsSolid)});
  return info;
}

void TBrush::SetColor(TColor Value) {
  if (Value == color_) return;
  color_ = Value;
  // A colour asks for a colour brush, as a clear brush given a colour becomes solid.
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  Changed();
}

// Only the pointer is stored; the brush does not copy the bitmap, and Assign shares the same
// pointer.
void TBrush::SetBitmap(TBitmap* Value) {
  if (Value == bitmap_) return;
  bitmap_ = Value;
  Changed();
}

// A non-empty bitmap takes precedence over style and colour. Hatch styles map by their offset from
// bsHorizontal: bsCross, at position 6, gives 6 - 2 + HS_HORIZONTAL, which is HS_CROSS because the
// HS_ values follow the same order.
HBRUSH TBrush::Handle() {
  if (!handle_) {
    if (bitmap_ && !bitmap_->Empty()) {
      handle_ = CreatePatternBrush(bitmap_->Handle());
    } else if (style_ == bsSolid) {
      handle_ = CreateSolidBrush(ColorToRGB(color_));
    } else if (style_ == bsClear) {
      // BS_NULL makes a brush that paints nothing.
      LOGBRUSH lb{BS_NULL, 0, 0};
      handle_ = CreateBrushIndirect(&lb);
    } else {
      handle_ = CreateHatchBrush(static_cast<int>(style_) - bsHorizontal + HS_HORIZONTAL, ColorToRGB(color_));
    }
  }
  return handle_;
}

void TBrush::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TBrush*>(Source);
  if (!source) return TGraphicsObject::Assign(Source);
  color_ = source->color_;
  style_ = source->style_;
  bitmap_ = source->bitmap_;
  Changed();
}
