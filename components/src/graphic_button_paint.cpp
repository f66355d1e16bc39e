// Painting the face of a graphic button: the image cache, the picture with its mask, shadow and
// emboss, the caption's layout, 3-D effects and rotation, the bevels and the focus rectangle.
#include <string>

#include "caption_breaks.h"
#include "components/graphic_button.h"
#include "classlib/extctrls.h"

namespace {

// Captions are cut to this many characters before they are laid out or drawn.
constexpr size_t kMaxDrawnCaption = 255;

// Selects a font into a device context for the life of the object.
class TSelectedFont {
 public:
  // The font is deleted at the end only when owned, that is, when it was created here for
  // rotation; the TFont's own handle is left alone.
  TSelectedFont(HDC dc, HFONT font, bool owned) : dc_(dc), font_(font), owned_(owned) { old_ = SelectObject(dc, font); }
  ~TSelectedFont() {
    SelectObject(dc_, old_);
    if (owned_) DeleteObject(font_);
  }
  TSelectedFont(const TSelectedFont&) = delete;
  TSelectedFont& operator=(const TSelectedFont&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  bool owned_;
  HGDIOBJ old_;
};

// A line along the left and top edges of R: (Left, Bottom - 1) to (Left, Top) to (Right, Top).
void LeftTopLine(TCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->Pen()->SetColor(Color);
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Polyline({{R.left, R.bottom - 1}, {R.left, R.top}, {R.right, R.top}});
}

// Shorthand for the system colours the bevels use.
constexpr TColor kFace = clBtnFace, kShadow = clBtnShadow, kLight = clBtnHighlight, kFrame = clWindowFrame;

// A bevel drawn as rings from the client rectangle's edge inwards, one method per style.
struct TBevelRings {
  TCanvas* canvas;
  TRect r;  // inside the rings drawn so far
  bool pressed;  // held down, or a toggle that is down
  bool defaultFrame;  // the default button's extra dark frame: focused or the dialog's default

  // Each ring is Width pixels of Top colour on the top and left edges and Bottom colour on the
  // bottom and right; Frame3D also moves r inwards.
  void Ring(TColor Top, TColor Bottom, int Width = 1) { Frame3D(canvas, r, Top, Bottom, Width); }

  // Selected means held down, while pressed also covers a toggle that is down.
  void Win31(bool Selected) {
    // A black outline, 2 pixels wide for the default button.
    Ring(kFrame, kFrame, defaultFrame ? 2 : 1);
    if (!pressed) {
      Ring(kLight, kShadow, 2);
      return;
    }
    // Pressed: only a shadow line along the left and top edges, doubled while held, so a held
    // button looks deeper than a down toggle.
    LeftTopLine(canvas, r, kShadow);
    if (Selected) LeftTopLine(canvas, {r.left + 1, r.top + 1, r.right, r.bottom}, kShadow);
  }
  void Win95() {
    // Four looks: raised, raised with the default frame, pressed, and pressed with the default
    // frame.
    if (!pressed && !defaultFrame) {
      Ring(kLight, kFrame);
      Ring(kFace, kShadow);
    } else if (!pressed) {
      Ring(kFrame, kFrame);
      Ring(kLight, kFrame);
      Ring(kFace, kShadow);
    } else if (!defaultFrame) {
      Ring(kFrame, kLight);
      Ring(kShadow, kFace);
    } else {
      Ring(kFrame, kFrame);
      Ring(kShadow, kShadow);
    }
  }
  // An inset well around the button, with a raised face inside it, or a shadow line when pressed.
  void Inset() {
    Ring(kShadow, kLight);
    Ring(kFrame, kFrame);
    if (!pressed) Ring(kLight, defaultFrame ? kFrame : kShadow);
    else
      LeftTopLine(canvas, r, kShadow);
  }
  void Ambrel() {
    if (!pressed) {
      Ring(kShadow, kFrame);
      Ring(kLight, defaultFrame ? kFrame : kShadow);
    } else {
      Ring(kShadow, kLight);
      Ring(kFrame, kShadow);
    }
  }
  // Like Win95, but without the default frame.
  void Speed() {
    if (!pressed) {
      Ring(kLight, kFrame);
      Ring(kFace, kShadow);
    } else {
      Ring(kFrame, kLight);
      Ring(kShadow, kFace);
    }
  }
  // Flat until the mouse is over it (Lit); a grey outline in the designer.
  void Win97(bool Enabled, bool Lit, bool Designing) {
    if (!pressed && defaultFrame && Enabled) {
      Ring(kFrame, kFrame);
      Ring(kLight, kShadow);
    } else if (!pressed) {
      if (Lit && Enabled) Ring(kLight, kShadow);
      else if (Designing)
        Ring(clGray, clGray);
    } else if (!defaultFrame) {
      Ring(kShadow, kLight);
    } else {
      Ring(kFrame, kFrame);
      Ring(kShadow, kShadow);
    }
  }
};

}  // namespace

void ToxCustomGraphicButton::Paint() {
  // Painting goes through CN_DRAWITEM, the same path as an owner-drawn button, so DrawItem serves
  // both.
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.itemAction = ODA_DRAWENTIRE;
  // Only dsPressed draws as selected; a down toggle is handled through value_ further on.
  item.itemState = drawState_ == dsPressed ? ODS_SELECTED : 0;
  item.hDC = Canvas()->Handle();
  item.rcItem = ClientRect();
  Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
}

void ToxCustomGraphicButton::DrawItem(bool Selected) {
  const bool hotStyle = style_ == ToxBtnStyle::bsWin97 || style_ == ToxBtnStyle::bsBorderless ||
                        style_ == ToxBtnStyle::bsShaped;
  // Picks the image slot for the current look; the first match wins: disabled, pressed, focused,
  // active, then hot for the hot styles. For example, a focused button under the mouse uses the
  // focused slot.
  int slot = slUp;
  if (!Enabled()) slot = slDisabled;
  else if (Selected)
    slot = slPressed;
  else if (focused_)
    slot = slFocused;
  else if (active_)
    slot = slActive;
  else if (hot_ && hotStyle)
    slot = slHot;

  const int w = TControl::Width(), h = TControl::Height();
  if (w <= 0 || h <= 0) return;
  const bool clear = background_->Style() == oxbClear;
  // A clear background must show the parent through, so its image cannot be reused and is never
  // cached; the designer never caches either.
  const bool cached = options_.Contains(oxbCacheImages) && cache_ && !IsDesigning() && !clear;
  HDC face = Canvas()->Handle();
  // A cached slot is copied straight to the screen.
  if (cached && (validSlots_ & (1u << slot))) {
    BitBlt(face, 0, 0, w, h, cache_->Canvas()->Handle(), slot * w, 0, SRCCOPY);
    return;
  }
  // A clear face paints directly, so whatever lies under it stays visible.
  if (clear) {
    PaintFace(Canvas(), Selected, slot);
    return;
  }
  // Otherwise the face is painted off screen and copied in one step; with the cache on, the image
  // is stored in its slot first.
  TBitmap image;
  image.SetWidth(w);
  image.SetHeight(h);
  PaintFace(image.Canvas(), Selected, slot);
  if (!cached) {
    BitBlt(face, 0, 0, w, h, image.Canvas()->Handle(), 0, 0, SRCCOPY);
    return;
  }
  BitBlt(cache_->Canvas()->Handle(), slot * w, 0, w, h, image.Canvas()->Handle(), 0, 0, SRCCOPY);
  BitBlt(face, 0, 0, w, h, cache_->Canvas()->Handle(), slot * w, 0, SRCCOPY);
}

void ToxCustomGraphicButton::PaintFace(TCanvas* Canvas, bool Selected, int Slot) {
  // Counts painted images; cache hits are not included.
  ++fullPaints_;
  const int w = TControl::Width(), h = TControl::Height();
  TPicture* picture = CurrentPicture(Selected);
  // Mask and placement come first, because the shadow, the silhouettes and the picture all use
  // mask_ and pictureRect_.
  BuildMask(picture);
  PlacePicture(picture);

  background_->Paint(Canvas, {0, 0, w, h});

  const bool designing = IsDesigning();
  // In the designer, holding the right mouse button shows dotted centre lines across the face.
  if (designing && GetKeyState(VK_RBUTTON) < 0) {
    Canvas->DrawFocusRect({w / 2 - 4, 0, w / 2 + 4, h});
    Canvas->DrawFocusRect({0, h / 2 - 4, w, h / 2 + 4});
  }

  // A disabled face with its own disabled picture, 2 or more pixels high, draws that picture;
  // otherwise the picture is embossed from its mask.
  if (Enabled()) DrawShadowOrEmboss(Canvas, picture, Selected);
  else if (pictureDisabled_->Height() < 2)
    DrawShadowOrEmboss(Canvas, picture, Selected);
  else
    DrawPicture(Canvas, pictureDisabled_, Selected);

  {
    // The caption's font stays selected for its layout, focus rectangle and drawing.
    TFont font;
    font.Assign(Font());
    // With fsBoldFont, the caption is bold only while focused or active and plain otherwise, which
    // drops any other style of the font.
    if (focusStyle_.Contains(fsBoldFont)) font.SetStyle(focused_ || active_ ? TFontStyles{fsBold} : TFontStyles{});
    HDC dc = Canvas->Handle();
    HFONT handle = font.Handle();
    bool owned = false;
    if (textAngle_ != 0) {
      LOGFONTA lf{};
      GetObjectA(handle, sizeof lf, &lf);
      // Escapement and orientation are in tenths of a degree, so 90 becomes 900; TrueType output
      // is requested because rotated text needs it.
      lf.lfEscapement = textAngle_ * 10;
      lf.lfOrientation = textAngle_ * 10;
      lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
      lf.lfQuality = PROOF_QUALITY;
      handle = CreateFontIndirectA(&lf);
      owned = true;
    }
    // Raw calls from here on: the canvas does not know this font.
    TSelectedFont selected(dc, handle, owned);
    LayoutCaption(dc, Selected);
    if (designing) {
      auto* grey = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
      if (!Caption().empty()) FrameRect(dc, &captionRect_, grey);
      FrameRect(dc, &pictureRect_, grey);
    }
    // The focus rectangle is drawn after the caption's layout, which it uses, and before the
    // caption itself.
    if (focused_) DrawFocus(dc, Selected);
    DrawCaption(dc, Selected);
  }
  // The canvas re-establishes its own objects after the raw GDI calls, before it draws again.
  Canvas->Refresh();

  // The bevel goes over the background, and the picture goes on top of everything.
  DrawBevel(Canvas, Selected);
  if (Enabled()) DrawPicture(Canvas, picture, Selected);

  FreeMask();
  // This slot's image is now current, whether or not it is cached.
  validSlots_ |= 1u << Slot;
}

// ---- Picture --------------------------------------------------------------------------------
TPicture* ToxCustomGraphicButton::CurrentPicture(bool Selected) {
  // The down picture is used while pressed or toggled down, if it has content; when disabled, a
  // usable disabled picture overrides both.
  TPicture* picture = (Selected || value_) && pictureDown_->Height() >= 2 ? pictureDown_ : pictureUp_;
  if (!Enabled() && pictureDisabled_->Height() > 1) picture = pictureDisabled_;
  return picture;
}

namespace {

// True for an icon when oxbSmallIcons is set; such icons are placed, masked and drawn at 16 by 16.
bool SmallIcon(ToxbOptions Options, TPicture* Picture) {
  return Options.Contains(oxbSmallIcons) && dynamic_cast<TIcon*>(Picture->Graphic());
}

}  // namespace

void ToxCustomGraphicButton::PlacePicture(TPicture* Picture) {
  const bool small = SmallIcon(options_, Picture);
  const int pw = small ? 16 : Picture->Width(), ph = small ? 16 : Picture->Height();
  const int cw = ClientWidth(), ch = ClientHeight();
  // An offset of 0 centres; a positive one counts from the left or top, a negative one from the
  // right or bottom. With a 75-pixel client and a 32-pixel picture, 0 gives 21, 1 gives 1 and -5
  // gives 38.
  auto place = [](int offset, int client, int size) {
    if (offset == 0) return (client - size) / 2;
    return offset > 0 ? offset : client - size + offset;
  };
  const int x = place(pictureX_, cw, pw), y = place(pictureY_, ch, ph);
  pictureRect_ = {x, y, x + pw, y + ph};
}

// One bit per pixel: 0 where the picture is opaque, 1 where it is transparent.
struct ToxCustomGraphicButton::TMask {
  // A monochrome bitmap the size of the picture, selected into its own memory DC until destroyed.
  TMask(int AWidth, int AHeight)
      : Width(AWidth),
        Height(AHeight),
        DC(CreateCompatibleDC(nullptr)),
        Bitmap(CreateBitmap(AWidth, AHeight, 1, 1, nullptr)) {
    Old = SelectObject(DC, Bitmap);
  }
  ~TMask() {
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
  TMask(const TMask&) = delete;
  TMask& operator=(const TMask&) = delete;

  int Width, Height;
  HDC DC;
  HBITMAP Bitmap;
  HGDIOBJ Old;
};

void ToxCustomGraphicButton::FreeMask() {
  delete mask_;
  mask_ = nullptr;
}

void ToxCustomGraphicButton::BuildMask(TPicture* Picture) {
  // The old mask is dropped first. An empty picture, or one that is neither a bitmap nor an icon,
  // leaves no mask, and the shadow and silhouettes then draw nothing.
  FreeMask();
  TGraphic* graphic = Picture->Graphic();
  if (!graphic || graphic->Empty()) return;
  const bool small = SmallIcon(options_, Picture);
  const int pw = small ? 16 : graphic->Width(), ph = small ? 16 : graphic->Height();
  if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) {
    // A colour copied into one bit per pixel gives 1 where it is the source's background colour.
    mask_ = new TMask(pw, ph);
    HDC source = bitmap->Canvas()->Handle();
    // The bitmap's TransparentColor becomes the source's background colour for the copy, and the
    // old colour is restored afterwards.
    const COLORREF oldBack = SetBkColor(source, ColorToRGB(bitmap->TransparentColor()));
    BitBlt(mask_->DC, 0, 0, pw, ph, source, 0, 0, SRCCOPY);
    SetBkColor(source, oldBack);
  } else if (auto* icon = dynamic_cast<TIcon*>(graphic)) {
    // The icon over white; what stays white is transparent.
    TBitmap image;
    image.SetWidth(pw);
    image.SetHeight(ph);
    image.Canvas()->Brush()->SetColor(clWhite);
    image.Canvas()->FillRect({0, 0, pw, ph});
    HDC source = image.Canvas()->Handle();
    DrawIconEx(source, 0, 0, icon->Handle(), pw, ph, 0, nullptr, DI_NORMAL);
    mask_ = new TMask(pw, ph);
    const COLORREF oldBack = SetBkColor(source, RGB(255, 255, 255));
    BitBlt(mask_->DC, 0, 0, pw, ph, source, 0, 0, SRCCOPY);
    SetBkColor(source, oldBack);
  }
}

// Paints the picture's shape in one colour at (X, Y) and leaves the rest untouched.
void ToxCustomGraphicButton::Silhouette(TCanvas* Canvas, int X, int Y, TColor Color) {
  if (!mask_) return;
  HDC dc = Canvas->Handle();
  const int w = mask_->Width, h = mask_->Height;
  // Mask bits draw in the destination's text colour (0) and background colour (1).
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0)), oldBack = SetBkColor(dc, RGB(255, 255, 255));
  // AND pass: opaque pixels go black, and transparent ones keep the destination.
  BitBlt(dc, X, Y, w, h, mask_->DC, 0, 0, SRCAND);
  SetBkColor(dc, RGB(0, 0, 0));
  SetTextColor(dc, ColorToRGB(Color));
  // OR pass with Color as text colour and black as background: opaque pixels become Color, and
  // transparent ones are ORed with black and stay as they were.
  BitBlt(dc, X, Y, w, h, mask_->DC, 0, 0, SRCPAINT);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
}

void ToxCustomGraphicButton::DrawShadowOrEmboss(TCanvas* Canvas, TPicture*, bool Selected) {
  if (!mask_) return;
  const int x = pictureRect_.left, y = pictureRect_.top;
  if (Enabled()) {
    // No shadow for shaped faces, or when the shadow colour equals the face colour.
    if (style_ == ToxBtnStyle::bsShaped || shadowColor_ == Color()) return;
    const bool borderless = style_ == ToxBtnStyle::bsBorderless;
    // The shadow moves further off as the button goes in: 4 pixels when held, 3 when toggled down,
    // 2 otherwise, and always 2 for borderless faces.
    const int d = Selected && !borderless ? 4 : value_ && !borderless ? 3 : 2;
    Silhouette(Canvas, x + d, y + d, shadowColor_);
    return;
  }
  // Disabled: an emboss of highlight below right, shadow above left and the face colour over the
  // middle, shifted by 2 when held and by 1 when toggled down.
  const int b = Selected ? 2 : value_ ? 1 : 0;
  Silhouette(Canvas, x + b + 1, y + b + 1, clBtnHighlight);
  Silhouette(Canvas, x + b - 1, y + b - 1, clBtnShadow);
  Silhouette(Canvas, x + b, y + b, Color());
}

void ToxCustomGraphicButton::DrawPicture(TCanvas* Canvas, TPicture* Picture, bool Selected) {
  if (Picture->Height() < 2) return;
  int x = pictureRect_.left, y = pictureRect_.top;
  // With no shadow, the picture itself moves in: 2 pixels when held and 1 when toggled down.
  const bool plain = shadowColor_ == Color();
  if (Selected && plain) {
    x += 2, y += 2;
  } else if (value_ && plain) {
    x += 1, y += 1;
  } else if (style_ == ToxBtnStyle::bsBorderless) {
    // Borderless pictures lift by one pixel while hot and sink when pressed or down.
    if (hot_) x -= 1, y -= 1;
    if (Selected) x += 2, y += 2;
    else if (value_)
      x += 1, y += 1;
  } else if (style_ == ToxBtnStyle::bsShaped) {
    int e = 1;
    // Shaped: the light and dark sides of the outline swap when pressed or down, and the outline
    // shows while hot, down, focused or in the designer.
    if (Selected || value_) x += 1, y += 1, e = -1;
    if (hot_ || value_ || focused_ || IsDesigning()) {
      Silhouette(Canvas, x + e, y + e, clBtnShadow);
      Silhouette(Canvas, x - e, y - e, clBtnHighlight);
    }
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(Picture->Graphic())) {
    // Bitmaps are drawn transparent; the switch is made with OnChange detached so that it is not
    // reported as a change.
    if (!bitmap->Transparent()) {
      // Drawing transparently is not a change of the button's picture.
      TNotifyEvent changed = bitmap->OnChange;
      bitmap->OnChange = nullptr;
      bitmap->SetTransparent(true);
      bitmap->OnChange = changed;
    }
    Canvas->Draw(x, y, bitmap);
  } else if (auto* icon = dynamic_cast<TIcon*>(Picture->Graphic())) {
    // Small icons are drawn at 16 by 16 to match the mask and the placement.
    if (options_.Contains(oxbSmallIcons))
      DrawIconEx(Canvas->Handle(), x, y, icon->Handle(), 16, 16, 0, nullptr, DI_NORMAL);
    else
      Canvas->Draw(x, y, icon);
  }
}

// ---- Caption --------------------------------------------------------------------------------
std::string ToxCustomGraphicButton::DrawnCaption() {
  std::string caption = Caption().substr(0, kMaxDrawnCaption);
  // Multi-line captions pass through BarsToLineBreaks before layout and drawing.
  return multiLine_ ? BarsToLineBreaks(caption) : caption;
}

UINT ToxCustomGraphicButton::CaptionFormat() const {
  // A rotated caption is drawn from its centre, so only its size matters here. Single lines are
  // centred, and wrapped lines align by the sign of TextX.
  if (textAngle_ != 0) return DT_LEFT | DT_TOP;
  if (!multiLine_) return DT_CENTER | DT_SINGLELINE;
  return DT_WORDBREAK | (textX_ > 0 ? DT_LEFT : textX_ < 0 ? DT_RIGHT : DT_CENTER);
}

void ToxCustomGraphicButton::LayoutCaption(HDC DC, bool Selected) {
  if (Caption().empty()) {
    captionRect_ = {0, 0, 0, 0};
    return;
  }
  TRect r = ClientRect();
  const bool shadow = font3D_ == ToxFont3D::fsShadow;
  // The caption sinks 2 pixels when held and 1 when toggled down, except with fsShadow, where the
  // shadow layer moves instead.
  const int shift = Selected && !shadow ? 2 : value_ && !shadow ? 1 : 0;
  r = {r.left + shift, r.top + shift, r.right + shift, r.bottom + shift};
  const int rw = r.right - r.left, rh = r.bottom - r.top;
  TRect m = r;
  // Wrapped text gets less width: TextX pixels off the right edge, or 2 when centred; for example,
  // a TextX of -5 narrows it by 5.
  if (textAngle_ == 0 && multiLine_) m.right += textX_ > 0 ? -textX_ : textX_ < 0 ? textX_ : -2;
  const std::string caption = DrawnCaption();
  // DT_CALCRECT only measures, growing m to the size of the text.
  DrawTextA(DC, caption.c_str(), -1, &m, CaptionFormat() | DT_CALCRECT);
  // For a rotated caption, the measured height is used for the width as well.
  if (textAngle_ != 0) m.right = m.bottom;
  // Adds padding of 4 across and 2 down.
  m.right += 4;
  m.bottom += 2;
  const int w = m.right, h = m.bottom;
  auto move = [](int offset, int length, int size) {
    if (offset == 0) return (length - size) / 2;
    return offset < 0 ? offset + length - size : offset;
  };
  // As with the picture, 0 centres and a negative offset counts from the far edge. A width of 75,
  // a caption of 40 and the default TextX of -5 give dx = 30.
  const int dx = move(textX_, rw, w), dy = move(textY_, rh, h);
  captionRect_ = {m.left + dx, m.top + dy, m.right + dx, m.bottom + dy};
}

void ToxCustomGraphicButton::DrawCaption(HDC DC, bool Selected) {
  if (Caption().empty()) return;
  // A disabled caption is always grey and inset.
  const TColor color = Enabled() ? Font()->Color() : clGray;
  const ToxFont3D effect = Enabled() ? font3D_ : ToxFont3D::fsInset;
  struct TLayer {
    TColor Color;
    int Dx, Dy;
  };
  std::vector<TLayer> layers;
  // The shadow for fsShadow sits 4 pixels off while held and 2 otherwise.
  const int s = Selected ? 4 : 2;
  switch (effect) {
    case ToxFont3D::fsNone: return;
    case ToxFont3D::fsNormal: layers = {{color, 0, 0}}; break;
    case ToxFont3D::fsRaised: layers = {{clBtnHighlight, -1, -1}, {color, 0, 0}}; break;
    case ToxFont3D::fsInset: layers = {{clBtnHighlight, 1, 1}, {color, 0, 0}}; break;
    case ToxFont3D::fsRidged: layers = {{clBtnShadow, 1, 1}, {clBtnHighlight, -1, -1}, {color, 0, 0}}; break;
    case ToxFont3D::fsGrooved: layers = {{clBtnShadow, -1, -1}, {clBtnHighlight, 1, 1}, {color, 0, 0}}; break;
    case ToxFont3D::fsShadow:
      // When rotated, the text itself moves back by the same amount.
      layers = {{clBtnShadow, s, s}, textAngle_ != 0 ? TLayer{color, -s, -s} : TLayer{color, 0, 0}};
      break;
  }
  HDC dc = DC;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = GetTextColor(dc);
  const std::string caption = DrawnCaption();
  if (textAngle_ == 0) {
    // Layers are drawn in order, so the text colour always ends up on top.
    for (const TLayer& layer : layers) {
      SetTextColor(dc, ColorToRGB(layer.Color));
      TRect r = {captionRect_.left + layer.Dx, captionRect_.top + layer.Dy, captionRect_.right + layer.Dx,
                 captionRect_.bottom + layer.Dy};
      DrawTextA(dc, caption.c_str(), -1, &r, CaptionFormat());
    }
  } else {
    const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    // A rotated caption is written from the centre of its rectangle, on the baseline, so it turns
    // about that point.
    const int x = captionRect_.right - (captionRect_.right - captionRect_.left) / 2;
    const int y = captionRect_.bottom - (captionRect_.bottom - captionRect_.top) / 2;
    for (const TLayer& layer : layers) {
      SetTextColor(dc, ColorToRGB(layer.Color));
      TextOutA(dc, x + layer.Dx, y + layer.Dy, caption.data(), static_cast<int>(caption.size()));
    }
    SetTextAlign(dc, oldAlign);
  }
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

void ToxCustomGraphicButton::DrawFocus(HDC DC, bool Selected) {
  // Dotted rectangles invert what is under them, whatever the brush.
  if (focusStyle_.Contains(fsText) && textAngle_ == 0) DrawFocusRect(DC, &captionRect_);
  // The outline is drawn for fsOutline, and also for a rotated caption with fsText, which has no
  // text rectangle to mark.
  if (!focusStyle_.Contains(fsOutline) && !(focusStyle_.Contains(fsText) && textAngle_ != 0)) return;
  int inset = 0, move = 0;
  // Win31 insets 5 with the default frame and 4 without; Win95, Win97 and Inset inset 4, and
  // Ambrel 3. Win31 and Inset move 1 pixel when held, and the other styles outline the client
  // edge.
  switch (EffectiveStyle()) {
    case ToxBtnStyle::bsWin31:
      inset = focusStyle_.Contains(fsDefault) ? 5 : 4;
      move = Selected ? 1 : 0;
      break;
    case ToxBtnStyle::bsWin95:
    case ToxBtnStyle::bsWin97: inset = 4; break;
    case ToxBtnStyle::bsInset:
      inset = 4;
      move = Selected ? 1 : 0;
      break;
    case ToxBtnStyle::bsAmbrel: inset = 3; break;
    default: break;
  }
  const TRect c = ClientRect();
  const RECT r{c.left + inset + move, c.top + inset + move, c.right - inset + move, c.bottom - inset + move};
  DrawFocusRect(DC, &r);
}

// ---- Bevels ---------------------------------------------------------------------------------
void ToxCustomGraphicButton::DrawBevel(TCanvas* Canvas, bool Selected) {
  // Pressed covers both held and toggled down; the default frame needs fsDefault plus focus or the
  // active look.
  TBevelRings bevel{Canvas, ClientRect(), Selected || value_, (focused_ || active_) && focusStyle_.Contains(fsDefault)};
  switch (EffectiveStyle()) {
    case ToxBtnStyle::bsAuto:
    case ToxBtnStyle::bsWin31: return bevel.Win31(Selected);
    case ToxBtnStyle::bsWin95: return bevel.Win95();
    case ToxBtnStyle::bsInset: return bevel.Inset();
    case ToxBtnStyle::bsAmbrel: return bevel.Ambrel();
    case ToxBtnStyle::bsSpeed: return bevel.Speed();
    case ToxBtnStyle::bsWin97: return bevel.Win97(Enabled(), hot_ || tracking_, IsDesigning());
    case ToxBtnStyle::bsBorderless:
    case ToxBtnStyle::bsShaped:
      // Borderless and shaped faces have no bevel; the designer shows their bounds dotted.
      if (IsDesigning()) Canvas->DrawFocusRect(ClientRect());
      break;
  }
}
