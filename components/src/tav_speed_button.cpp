// The speed button and its glyph cache.
#include "components/tav_speed_button.h"

#include <algorithm>

#include "classlib/forms.h"
#include "classlib/stdctrls.h"
#include "rect_ops.h"

// Implements a speed button that paints a bevelled face, a glyph and a caption, and acts either as
// a plain push button or, with a non-zero GroupIndex, as a toggle whose pressing raises the other
// down buttons of its group. TButtonGlyph cuts one bitmap strip into per-state images on first
// use. It stores them in shared TGlyphList image lists, which a process-wide TGlyphCache hands out
// per image size. A freed slot is only marked unused and is refilled later, and a list with no
// used slot goes back to the cache and is deleted. The cache itself is deleted when a glyph owner
// is destroyed and the cache is empty, and the enumeration names defined here back the Layout
// property.
const TTypeInfo TypeInfo_TButtonLayout{
    "TButtonLayout", tkEnumeration, {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};

// ---- TGlyphList --------------------------------------------------------------------------------
TGlyphList::TGlyphList(int AWidth, int AHeight) : TImageList(nullptr) {
  SetWidth(AWidth);
  SetHeight(AHeight);
}

TGlyphList::~TGlyphList() = default;

// Returns the first slot not in use. When every slot is taken, the index equals Size, so the image
// list grows with empty images up to that index before the bit set is widened.
int TGlyphList::AllocateIndex() {
  const int index = used_.OpenBit();
  if (index >= used_.Size()) {
    // Appending keeps every index already handed out.
    while (Count() <= index) AddEmpty();
    used_.SetSize(index + 1);
  }
  used_.SetBit(index, true);
  return index;
}

int TGlyphList::AddGlyph(TBitmap* Image, TBitmap* Mask) {
  const int index = AllocateIndex();
  // The image is written into a slot that may be a reused one, so freed indexes are refilled
  // instead of the list growing.
  Replace(index, Image, Mask);
  ++count_;
  return index;
}

int TGlyphList::AddGlyphMasked(TBitmap* Image, TColor MaskColor) {
  const int index = AllocateIndex();
  ReplaceMasked(index, Image, MaskColor);
  ++count_;
  return index;
}

void TGlyphList::DeleteGlyph(int Index) {
  // Out-of-range or already free indexes are ignored, and the image itself stays in the list until
  // its slot is reused.
  if (Index < 0 || Index >= used_.Size() || !used_.Bits(Index)) return;
  used_.SetBit(Index, false);
  --count_;
}

// ---- TGlyphCache -------------------------------------------------------------------------------
TGlyphCache::~TGlyphCache() {
  // The cache owns its lists and deletes them here.
  for (TGlyphList* list : lists_) delete list;
}

TGlyphList* TGlyphCache::GetList(int AWidth, int AHeight) {
  // Searches the newest list first and reuses any list of the requested size; otherwise it appends
  // a new one, so each size has at most one list.
  for (auto it = lists_.rbegin(); it != lists_.rend(); ++it)
    if ((*it)->Width() == AWidth && (*it)->Height() == AHeight) return *it;
  lists_.push_back(new TGlyphList(AWidth, AHeight));
  return lists_.back();
}

void TGlyphCache::ReturnList(TGlyphList* List) {
  // A list still holding glyphs, or one this cache does not own, is kept. An empty list is removed
  // and deleted, so callers must drop their pointer afterwards.
  if (!List || List->UsedCount() != 0) return;
  auto it = std::find(lists_.begin(), lists_.end(), List);
  if (it == lists_.end()) return;
  lists_.erase(it);
  delete List;
}

namespace {
// Created by CreateImage when first needed, and deleted by a TButtonGlyph destructor once it
// reports empty.
TGlyphCache* glyphCache = nullptr;
}  // namespace

TGlyphCache* GlyphCache() { return glyphCache; }

// ---- TButtonGlyph ------------------------------------------------------------------------------
TButtonGlyph::TButtonGlyph() : original_(new TBitmap) {
  // Edits made to the source bitmap through its own methods reach GlyphChanged, which drops the
  // cached images.
  original_->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
}

TButtonGlyph::~TButtonGlyph() {
  // The handler is detached first, so deleting the bitmap cannot call back into this object while
  // it is being destroyed.
  original_->OnChange = nullptr;
  Invalidate();
  delete original_;
  if (glyphCache && glyphCache->Empty()) {
    delete glyphCache;
    glyphCache = nullptr;
  }
}

void TButtonGlyph::Invalidate() {
  // Frees each state's slot and resets it to -1, so ImageIndex rebuilds the image on next use. The
  // list is then handed back, and the cache deletes it if no glyph uses it any more.
  for (int& index : indexes_) {
    if (index != -1 && glyphList_) glyphList_->DeleteGlyph(index);
    index = -1;
  }
  if (glyphList_ && glyphCache) glyphCache->ReturnList(glyphList_);
  glyphList_ = nullptr;
}

void TButtonGlyph::GlyphChanged(TObject*) {
  transparentColor_ = original_->TransparentColor();
  Invalidate();
  if (OnChange) OnChange(this);
}

void TButtonGlyph::SetGlyph(TBitmap* Value) {
  Invalidate();
  // The copy's own change notification must not run while it is taken.
  original_->OnChange = nullptr;
  if (Value) original_->Assign(Value);
  else
    original_->Clear();
  original_->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
  if (Value && Value->Height() > 0) {
    transparentColor_ = Value->TransparentColor();
    // NumGlyphs is guessed only when the width is a whole multiple of the height. 64 by 16 gives
    // 4, 16 by 16 gives 1, 80 by 16 gives 5 and falls back to 1, and 20 by 16 keeps the previous
    // count.
    if (Value->Width() % Value->Height() == 0) {
      const int count = Value->Width() / Value->Height();
      numGlyphs_ = count < 5 ? std::max(1, count) : 1;
    }
  }
  if (OnChange) OnChange(this);
}

void TButtonGlyph::SetNumGlyphs(TNumGlyphs Value) {
  // Zero is ignored because CreateImage and CalcLayout divide the width by numGlyphs_.
  if (Value == 0 || Value == numGlyphs_) return;
  Invalidate();
  numGlyphs_ = Value;
  if (OnChange) OnChange(this);
}

int TButtonGlyph::ImageIndex(TButtonState State) {
  if (original_->Empty()) return -1;
  // With fewer than 3 glyphs there is no separate down image, so the pressed state shares the up
  // image and its slot.
  if (State == bsDown && numGlyphs_ < 3) State = bsUp;
  int& index = indexes_[State];
  // Images are built lazily, one per state, and kept in indexes_ until Invalidate clears them.
  if (index == -1) index = CreateImage(State);
  return index;
}

int TButtonGlyph::CreateImage(TButtonState State) {
  // Each state image is one part of the strip, so a 64 by 16 bitmap with 4 glyphs gives images of
  // 16 by 16.
  const int w = original_->Width() / numGlyphs_, h = original_->Height();
  if (w <= 0 || h <= 0) return -1;
  if (!glyphCache) glyphCache = new TGlyphCache;
  // All of this glyph's images live in the one list for their size.
  if (!glyphList_) glyphList_ = glyphCache->GetList(w, h);
  TBitmap tmp;
  tmp.SetPixelFormat(pf24bit);
  tmp.SetWidth(w);
  tmp.SetHeight(h);
  TCanvas* c = tmp.Canvas();
  c->Brush()->SetColor(clBtnFace);
  const TRect whole{0, 0, w, h};
  c->FillRect(whole);
  // A state with no part of its own in the strip uses part 0.
  const int part = State < numGlyphs_ ? State : 0;
  auto partRect = [&](int p) { return TRect{w * p, 0, w * (p + 1), h}; };
  int result = -1;
  switch (State) {
    case bsUp:
    case bsDown:
      // The up and down images copy the part with its transparent colour replaced by the
      // button-face brush, so no mask is stored for them.
      c->BrushCopy(whole, original_, partRect(part), transparentColor_);
      result = glyphList_->AddGlyph(&tmp, nullptr);
      break;
    case bsExclusive:
      // The toggled-down image is copied unchanged and stored with a mask built from the
      // transparent colour, so the checker pattern painted by Paint shows through it.
      c->CopyRect(whole, original_->Canvas(), partRect(part));
      result = glyphList_->AddGlyphMasked(&tmp, transparentColor_);
      break;
    case bsDisabled:
      if (numGlyphs_ > 1) {
        // A strip with more than one glyph supplies its own disabled image in part 1.
        c->BrushCopy(whole, original_, partRect(1), transparentColor_);
      } else {
        // The etched look: where the glyph is (every pixel not of the transparent colour), a
        // white copy one pixel down and right under a grey copy; the same pixels as blitting the
        // glyph's monochrome copy with MERGEPAINT, SRCAND and SRCPAINT.
        const COLORREF clear = ColorToRGB(transparentColor_);
        TCanvas* src = original_->Canvas();
        std::vector<bool> glyph(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) glyph[static_cast<size_t>(y) * w + x] = ColorToRGB(src->Pixels(x, y)) != clear;
        // For example, a glyph pixel at (3,3) with no glyph pixel at (4,4) turns (3,3) grey and
        // (4,4) white.
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            if (glyph[static_cast<size_t>(y) * w + x]) c->SetPixels(x, y, clBtnShadow);
            else if (x > 0 && y > 0 && glyph[static_cast<size_t>(y - 1) * w + x - 1])
              c->SetPixels(x, y, clWhite);
          }
      }
      result = glyphList_->AddGlyph(&tmp, nullptr);
      break;
  }
  original_->Dormant();
  return result;
}

// Places the glyph and the caption along the layout axis and centres them across it. With Margin
// -1 the glyph and text are centred as one block, with Spacing -1 the text is centred in the space
// after the glyph, and with both -1 the free space is split into three equal parts. Example for
// blGlyphLeft with width 100, glyph 16, text 40 and Spacing 4: Margin -1 gives margin 50 - 30 =
// 20, glyph at 20 and text at 40. With both -1 the gaps are 14 each, so the glyph is at 14 and the
// text at 44.
void TButtonGlyph::CalcLayout(TCanvas* Canvas, const TRect& Client, const std::string& Caption, TButtonLayout Layout,
                              int Margin, int Spacing, TPoint& GlyphPos, TRect& TextBounds) {
  const int cw = Client.right - Client.left, ch = Client.bottom - Client.top;
  int gw = 0, gh = 0;
  if (!original_->Empty()) {
    gw = original_->Width() / numGlyphs_;
    gh = original_->Height();
  }
  int tw = 0, th = 0;
  if (!Caption.empty()) {
    // Measures the caption with its width limited to the client width, so long text wraps and th
    // grows.
    RECT r{0, 0, cw, 0};
    DrawTextA(Canvas->Handle(), Caption.c_str(), static_cast<int>(Caption.size()), &r, DT_CALCRECT);
    tw = r.right - r.left;
    th = r.bottom - r.top;
  }
  const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
  TPoint g{0, 0}, t{0, 0};
  if (horizontal) {
    g.y = ch / 2 - gh / 2;
    t.y = ch / 2 - th / 2;
  } else {
    g.x = cw / 2 - gw / 2;
    t.x = cw / 2 - tw / 2;
  }
  // No gap is left when there is no text or no glyph.
  if (tw == 0 || gw == 0) Spacing = 0;
  const int L = horizontal ? cw : ch, G = horizontal ? gw : gh, T = horizontal ? tw : th;
  int margin = Margin, spacing = Spacing;
  if (Margin == -1 && Spacing == -1) {
    margin = spacing = (L - (G + T)) / 3;
  } else if (Margin == -1) {
    margin = L / 2 - (G + Spacing + T) / 2;
  } else if (Spacing == -1) {
    spacing = (L - Margin - G) / 2 - T / 2;
  }
  int glyphAt = 0, textAt = 0;
  if (Layout == blGlyphLeft || Layout == blGlyphTop) {
    glyphAt = margin;
    textAt = margin + G + spacing;
  } else {
    // Right and bottom layouts measure the margin from the far edge and place the text before the
    // glyph.
    glyphAt = L - margin - G;
    textAt = glyphAt - spacing - T;
  }
  if (horizontal) {
    g.x = glyphAt;
    t.x = textAt;
  } else {
    g.y = glyphAt;
    t.y = textAt;
  }
  // The results are converted from client-relative positions to canvas coordinates.
  GlyphPos = {g.x + Client.left, g.y + Client.top};
  TextBounds = {t.x + Client.left, t.y + Client.top, t.x + Client.left + tw, t.y + Client.top + th};
}

void TButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, const std::string& Caption, TButtonLayout Layout,
                        int Margin, int Spacing, TButtonState State) {
  TPoint glyphPos{};
  TRect text{};
  CalcLayout(Canvas, Client, Caption, Layout, Margin, Spacing, glyphPos, text);
  // Asking for the index may build the image and set glyphList_.
  const int index = ImageIndex(State);
  if (index != -1 && glyphList_) glyphList_->Draw(Canvas, glyphPos.x, glyphPos.y, index);
  if (Caption.empty()) return;
  Canvas->Brush()->SetStyle(bsClear);
  const int length = static_cast<int>(Caption.size());
  // Disabled text is etched: a white copy one pixel down and right, then a grey copy on top at the
  // layout position. Enabled text is centred on a single line within the computed bounds.
  if (State == bsDisabled) {
    RECT r = text;
    rect_ops::Offset(r, 1, 1);
    Canvas->Font()->SetColor(clWhite);
    DrawTextA(Canvas->Handle(), Caption.c_str(), length, &r, 0);
    r = text;
    Canvas->Font()->SetColor(clGray);
    DrawTextA(Canvas->Handle(), Caption.c_str(), length, &r, 0);
  } else {
    RECT r = text;
    DrawTextA(Canvas->Handle(), Caption.c_str(), length, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
}

// ---- TTavSpeedButton ---------------------------------------------------------------------------
TTavSpeedButton::TTavSpeedButton(TComponent* AOwner) : TTavGraphicControl(AOwner), glyph_(new TButtonGlyph) {
  // The default size is 25 by 25, and the button repaints whenever the glyph changes or its images
  // are dropped.
  SetBounds(0, 0, 25, 25);
  SetControlStyle({csCaptureMouse, csOpaque, csDoubleClicks});
  glyph_->OnChange = [this](TObject*) { Invalidate(); };
  SetParentFont(true);
}

TTavSpeedButton::~TTavSpeedButton() {
  glyph_->OnChange = nullptr;
  delete glyph_;
}

void TTavSpeedButton::SetAllowAllUp(bool Value) {
  if (allowAllUp_ == Value) return;
  allowAllUp_ = Value;
  UpdateExclusive();
}

void TTavSpeedButton::SetGroupIndex(int Value) {
  if (groupIndex_ == Value) return;
  groupIndex_ = Value;
  UpdateExclusive();
}

void TTavSpeedButton::SetDown(bool Value) {
  // A button outside any group cannot stay down.
  if (groupIndex_ == 0) Value = false;
  if (Value == down_) return;
  // A down button can be raised only when AllowAllUp is set, so otherwise its group keeps one
  // button down.
  if (down_ && !allowAllUp_) return;
  down_ = Value;
  state_ = Value ? bsExclusive : bsUp;
  Invalidate();
  // Going down notifies the siblings, and those in the same group raise themselves.
  if (Value) UpdateExclusive();
}

void TTavSpeedButton::SetGlyph(TBitmap* Value) {
  glyph_->SetGlyph(Value);
  Invalidate();
}

void TTavSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
  // Values above 4 are clamped to 4.
  Value = std::min(Value, 4);
  if (Value == glyph_->NumGlyphs()) return;
  glyph_->SetNumGlyphs(Value);
  Invalidate();
}

void TTavSpeedButton::SetLayout(TButtonLayout Value) {
  if (layout_ == Value) return;
  layout_ = Value;
  Invalidate();
}

void TTavSpeedButton::SetMargin(int Value) {
  // -1 means centred in CalcLayout, and any value below -1 is refused.
  if (Value == margin_ || Value < -1) return;
  margin_ = Value;
  Invalidate();
}

void TTavSpeedButton::SetSpacing(int Value) {
  if (Value == spacing_) return;
  spacing_ = Value;
  Invalidate();
}

void TTavSpeedButton::SetBevelStyle(TBevelStyle Value) {
  if (bevel_ == Value) return;
  bevel_ = Value;
  Invalidate();
}

void TTavSpeedButton::SetDownColor(TColor Value) {
  if (downColor_ == Value) return;
  downColor_ = Value;
  // The checker pattern uses the down colour, so it is dropped here and rebuilt on the next paint.
  pattern_.reset();
  Invalidate();
}

void TTavSpeedButton::SetBevelColor(TColor Value) {
  if (bevelColor_ == Value) return;
  bevelColor_ = Value;
  Invalidate();
}

// Sends CM_BUTTONPRESSED carrying this group index and control to every sibling, and each receiver
// filters by group in ButtonPressed.
void TTavSpeedButton::UpdateExclusive() {
  if (groupIndex_ == 0 || !Parent()) return;
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(static_cast<TControl*>(this)),
             0};
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    if (c != this) c->Perform(m.Msg, m.WParam, m.LParam);
  }
}

void TTavSpeedButton::ButtonPressed(TMessage& Message) {
  TCMButtonPressed m(Message);
  if (m.Index != groupIndex_ || m.Control == this) return;
  auto* sender = dynamic_cast<TTavSpeedButton*>(m.Control);
  if (!sender) return;
  // Only a down sender raises this button. The AllowAllUp setting is copied from the sender in
  // either case, which keeps it the same across the group.
  if (sender->down_ && down_) {
    down_ = false;
    state_ = bsUp;
    Invalidate();
  }
  allowAllUp_ = sender->allowAllUp_;
}

void TTavSpeedButton::UpdateEnabledState() {
  const bool designing = ComponentState().Contains(csDesigning);
  // At design time a disabled button still draws normally. At run time, disabling also cancels any
  // drag in progress.
  if (!Enabled() && !designing) {
    state_ = bsDisabled;
    dragging_ = false;
  } else if (state_ == bsDisabled) {
    state_ = bsUp;
  }
}

void TTavSpeedButton::PaintFace(const TRect& R, TRect& Content) {
  TCanvas* c = Canvas();
  const bool down = state_ == bsDown || state_ == bsExclusive;
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(R);
  TRect r = R;
  const int w = Width(), h = Height();
  // A down button draws a sunken frame, bsRaised draws a raised frame, and any other bevel draws a
  // flat outline in the bevel colour with highlight lines.
  if (down) {
    Frame3D(c, r, bevelColor_, clBtnHighlight, 1);
    Frame3D(c, r, clBtnShadow, clBtnFace, 1);
  } else if (bevel_ == bsRaised) {
    Frame3D(c, r, clBtnHighlight, bevelColor_, 1);
    Frame3D(c, r, clBtnFace, clBtnShadow, 1);
  } else {
    c->Pen()->SetColor(bevelColor_);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(0, 0, w - 1, h - 1);
    c->Pen()->SetColor(clBtnHighlight);
    c->Polyline({{1, h}, {1, 1}, {w - 2, 1}});
    c->Polyline({{w - 1, 0}, {w - 1, h - 1}, {1, h - 1}});
  }
  // The content area is the face less one pixel on the right and bottom. It moves one pixel down
  // and right when pressed, so the glyph and caption appear pushed in.
  Content = {0, 0, w - 1, h - 1};
  if (down) rect_ops::Offset(Content, 1, 1);
}

void TTavSpeedButton::Paint() {
  UpdateEnabledState();
  TCanvas* c = Canvas();
  c->SetFont(Font());
  TRect content{};
  PaintFace({0, 0, Width(), Height()}, content);
  // A toggled-down button gets an 8 by 8 checker pattern. Pixels where x and y have the same
  // parity take the down colour and the rest take the button face, so (0,0) and (1,1) are coloured
  // and (1,0) is not.
  if (state_ == bsExclusive) {
    if (!pattern_) {
      pattern_ = std::make_unique<TBitmap>();
      pattern_->SetWidth(8);
      pattern_->SetHeight(8);
      TCanvas* p = pattern_->Canvas();
      p->Brush()->SetColor(clBtnFace);
      p->FillRect({0, 0, 8, 8});
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          if ((x % 2) == (y % 2)) p->SetPixels(x, y, downColor_);
    }
    c->Brush()->SetBitmap(pattern_.get());
    c->FillRect({content.left, content.top, content.right - 1, content.bottom - 1});
    c->Brush()->SetBitmap(nullptr);
    pattern_.reset();
  }
  glyph_->Draw(c, content, Caption(), layout_, margin_, spacing_, state_);
}

// The right and bottom edges are exclusive.
bool TTavSpeedButton::Inside(int X, int Y) { return X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight(); }

void TTavSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TTavGraphicControl::MouseDown(Button, Shift, X, Y);
  // Only the left button on an enabled button starts a press, and a button already down keeps its
  // toggled look.
  if (Button != mbLeft || !Enabled()) return;
  if (!down_) {
    state_ = bsDown;
    Repaint();
  }
  dragging_ = true;
}

void TTavSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TTavGraphicControl::MouseMove(Shift, X, Y);
  if (!dragging_) return;
  // While dragging, the look follows the pointer: pressed when inside, up when outside. A
  // toggled-down button stays bsExclusive in both cases.
  const TButtonState next = Inside(X, Y) ? (down_ ? bsExclusive : bsDown) : (down_ ? bsExclusive : bsUp);
  if (next != state_) {
    state_ = next;
    Repaint();
  }
}

void TTavSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TTavGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!dragging_ || Button != mbLeft) return;
  dragging_ = false;
  const bool inside = Inside(X, Y);
  // The state is reset first, and SetDown or the branches below then set the final look.
  state_ = bsUp;
  // An ungrouped button just pops up. A grouped button toggles when released inside, and when
  // released outside it returns to its previous look.
  if (groupIndex_ == 0) {
    Repaint();
  } else if (inside) {
    SetDown(!down_);
  } else {
    if (down_) state_ = bsExclusive;
    Repaint();
  }
  // Click fires only when the button is released over itself.
  if (inside) Click();
}

void TTavSpeedButton::Click() { TTavGraphicControl::Click(); }

void TTavSpeedButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_DIALOGCHAR:
      // Handles the accelerator key from the caption's & letter. It clicks only when the button is
      // enabled and both it and its parent are visible, and Result 1 marks the key as handled.
      if (IsAccel(Message.WParam, Caption()) && Enabled() && IsVisible() && Parent() && Parent()->Visible()) {
        Click();
        Message.Result = 1;
        return;
      }
      break;
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED: Invalidate(); break;
    case CM_SYSCOLORCHANGE:
      // The cached images are built with the button-face and shadow colours, so a system colour
      // change drops them.
      glyph_->Invalidate();
      Invalidate();
      break;
    case CM_BUTTONPRESSED: ButtonPressed(Message); return;
    case CM_HINTSHOW:
      // No hint while disabled.
      Message.Result = Enabled() ? 0 : 1;
      return;
    // The base handler runs first, and OnDblClick fires only when the button is down.
    case WM_LBUTTONDBLCLK:
      TTavGraphicControl::WndProc(Message);
      if (down_ && OnDblClick) OnDblClick(this);
      return;
    default: break;
  }
  TTavGraphicControl::WndProc(Message);
}

const TClassInfo& TTavSpeedButton::StaticClassInfo() {
  using C = TTavSpeedButton;
  // Lists the published properties; the Margin default of -1 centres the content, and Spacing
  // defaults to 4.
  static const TClassInfo info(
      "TTavSpeedButton", &TTavGraphicControl::StaticClassInfo(),
      {OrdProperty<C>("AllowAllUp", TypeInfo_Boolean, &C::AllowAllUp, &C::SetAllowAllUp, false),
       OrdProperty<C>("GroupIndex", TypeInfo_Integer, &C::GroupIndex, &C::SetGroupIndex, 0),
       OrdProperty<C>("Down", TypeInfo_Boolean, &C::Down, &C::SetDown, false),
       ObjectProperty<C, TBitmap>("Glyph", &C::Glyph, &C::SetGlyph),
       OrdProperty<C>("NumGlyphs", TypeInfo_Integer, &C::NumGlyphs, &C::SetNumGlyphs, 1),
       OrdProperty<C>("Layout", TypeInfo_TButtonLayout, &C::Layout, &C::SetLayout, blGlyphLeft),
       OrdProperty<C>("Margin", TypeInfo_Integer, &C::Margin, &C::SetMargin, -1),
       OrdProperty<C>("Spacing", TypeInfo_Integer, &C::Spacing, &C::SetSpacing, 4),
       OrdProperty<C>("Bevel", TypeInfo_TBevelStyle, &C::BevelStyle, &C::SetBevelStyle, bsRaised),
       OrdProperty<C>("DownColor", TypeInfo_TColor, &C::DownColor, &C::SetDownColor, clWhite),
       OrdProperty<C>("BevelColor", TypeInfo_TColor, &C::BevelColor, &C::SetBevelColor, clBlack)},
      {}, CreateComponent<C>);
  return info;
}

// Registers the class during static initialisation.
[[maybe_unused]] static const bool speedButtonRegistered = (RegisterClass(TTavSpeedButton::StaticClassInfo()), true);
