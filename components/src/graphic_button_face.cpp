// The face of a graphic button: its look properties, the mouse, toggle groups, auto-repeat and
// the drop-down. Painting is in graphic_button_paint.cpp.
#include <algorithm>

#include "components/graphic_button.h"
#include "classlib/forms.h"
#include "win32/kernel.h"

namespace {

// Counts live faces; the last one destroyed frees the dither pattern and popup list that all faces
// share.
int faceCount = 0;
// Set while the auto-repeat pictures are exchanged, so a release puts them back.
bool pictureSwapParity = false;

}  // namespace

// The face owns its caption lines, its background and three pictures; any picture change discards
// the cached images.
ToxCustomGraphicButton::ToxCustomGraphicButton(TComponent* AOwner)
    : TGraphicControl(AOwner),
      lines_(new TCaptionStrings(this)),
      background_(new ToxBackground(this)),
      pictureUp_(new TPicture),
      pictureDown_(new TPicture),
      pictureDisabled_(new TPicture) {
  // csCaptureMouse keeps the mouse after a left press, so MouseUp arrives even when the button is
  // released off the face.
  SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks});
  SetBounds(0, 0, 25, 25);
  // The designer never gets an image cache.
  if (!IsDesigning()) cache_ = new TBitmap;
  ++faceCount;
  SetParentFont(false);
  Font()->SetColor(clBtnText);
  for (TPicture* p : {pictureUp_, pictureDown_, pictureDisabled_})
    p->OnChange = [this](TObject*) { InvalidateImages(); };
  // Runs the position-changed handling in WndProc now, so the cache is sized for the initial 25 by
  // 25 bounds.
  Perform(WM_WINDOWPOSCHANGED, 0, 0);
}

ToxCustomGraphicButton::~ToxCustomGraphicButton() {
  delete lines_;
  lines_ = nullptr;
  // The repeat timers are freed before the shared objects are counted down.
  FreeRepeatTimer();
  if (--faceCount == 0) {
    FreeSharedDitherPattern();
    FreeSharedPopupList();
  }
  delete pictureUp_;
  delete pictureDown_;
  delete pictureDisabled_;
  delete background_;
  delete cache_;
  FreeMask();
}

void ToxCustomGraphicButton::SetButton(ToxCustomButton* Value) {
  button_ = Value;
  // A standalone face is its own target.
  lines_->SetTarget(Value ? static_cast<TControl*>(Value) : this);
}

HPALETTE ToxCustomGraphicButton::GetPalette() {
  // Only a bitmap up picture can give a palette, and only when oxbUsePalette is set.
  if (options_.Contains(oxbUsePalette))
    if (auto* bitmap = dynamic_cast<TBitmap*>(pictureUp_->Graphic())) return bitmap->Palette();
  return nullptr;
}

ToxBtnStyle ToxCustomGraphicButton::EffectiveStyle() const {
  // bsAuto picks the look from the system's major version. Version 4 or above draws bsWin95; a
  // lower version or a failed query draws bsWin31.
  if (style_ != ToxBtnStyle::bsAuto) return style_;
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  const bool newLook = GetVersionExA(&version) && version.dwMajorVersion >= 4;
  return newLook ? ToxBtnStyle::bsWin95 : ToxBtnStyle::bsWin31;
}

// ---- Look properties ----------------------------------------------------------------------
void ToxCustomGraphicButton::InvalidateImages() {
  // validSlots_ holds one bit per cache slot; clearing it makes DrawItem repaint each slot the
  // next time it is used.
  validSlots_ = 0;
  Invalidate();
}

void ToxCustomGraphicButton::LookChanged() { InvalidateImages(); }

void ToxCustomGraphicButton::SetStyle(ToxBtnStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  LookChanged();
}

void ToxCustomGraphicButton::SetFont3D(ToxFont3D Value) {
  if (font3D_ == Value) return;
  font3D_ = Value;
  LookChanged();
}

void ToxCustomGraphicButton::SetFocusStyle(TFocusStyle Value) {
  if (focusStyle_ == Value) return;
  focusStyle_ = Value;
  LookChanged();
}

void ToxCustomGraphicButton::SetMultiLine(bool Value) {
  if (multiLine_ == Value) return;
  multiLine_ = Value;
  LookChanged();
}

// Lines, pictures and background are copied into the face's own objects, which the face keeps.
void ToxCustomGraphicButton::SetLines(TStrings* Value) { lines_->Assign(Value); }

void ToxCustomGraphicButton::SetTextAngle(TAngleRange Value) {
  // Angles above 360 are held at 360, so 400 is stored as 360.
  Value = std::min<TAngleRange>(Value, 360);
  if (textAngle_ == Value) return;
  textAngle_ = Value;
  LookChanged();
}

void ToxCustomGraphicButton::SetTextX(int Value) {
  if (textX_ == Value) return;
  textX_ = Value;
  LookChanged();
}

void ToxCustomGraphicButton::SetTextY(int Value) {
  if (textY_ == Value) return;
  textY_ = Value;
  LookChanged();
}

void ToxCustomGraphicButton::SetPictureUp(TPicture* Value) { pictureUp_->Assign(Value); }
void ToxCustomGraphicButton::SetPictureDown(TPicture* Value) { pictureDown_->Assign(Value); }
void ToxCustomGraphicButton::SetPictureDisabled(TPicture* Value) { pictureDisabled_->Assign(Value); }

void ToxCustomGraphicButton::SetPictureX(int Value) {
  if (pictureX_ == Value) return;
  pictureX_ = Value;
  LookChanged();
}

void ToxCustomGraphicButton::SetPictureY(int Value) {
  if (pictureY_ == Value) return;
  pictureY_ = Value;
  LookChanged();
}

void ToxCustomGraphicButton::SetShadowColor(TColor Value) {
  if (shadowColor_ == Value) return;
  shadowColor_ = Value;
  LookChanged();
}

void ToxCustomGraphicButton::SetOptions(ToxbOptions Value) {
  if (options_ == Value) return;
  options_ = Value;
  // Outside the designer, the cache follows oxbCacheImages: it is created and sized when the
  // option is set, and freed when it is cleared.
  if (Value.Contains(oxbCacheImages) && !cache_ && !IsDesigning()) {
    cache_ = new TBitmap;
    ResizeCache();
  } else if (!Value.Contains(oxbCacheImages) && cache_) {
    delete cache_;
    cache_ = nullptr;
  }
  InvalidateImages();
}

void ToxCustomGraphicButton::SetBackground(ToxBackground* Value) { background_->Assign(Value); }

void ToxCustomGraphicButton::ResizeCache() {
  // One strip holds kSlotCount button-sized images side by side, with slot i starting at x = i
  // times the width; with a 75-pixel button, slot 2 starts at x = 150.
  validSlots_ = 0;
  if (!cache_ || IsDesigning()) return;
  cache_->SetWidth(kSlotCount * TControl::Width());
  cache_->SetHeight(TControl::Height());
}

// ---- State ----------------------------------------------------------------------------------
void ToxCustomGraphicButton::SetDrawState(TDrawState Value) {
  if (drawState_ == Value) return;
  drawState_ = Value;
  // Repaint rather than Invalidate, so the pressed look is on screen before a drop-down or other
  // blocking work starts.
  Repaint();
}

void ToxCustomGraphicButton::SetFocusedLook(bool Value) {
  if (focused_ == Value) return;
  focused_ = Value;
  Invalidate();
}

void ToxCustomGraphicButton::SetActiveLook(bool Value) {
  if (active_ == Value) return;
  active_ = Value;
  Invalidate();
}

void ToxCustomGraphicButton::Change() {
  if (OnChange) OnChange(this);
}

void ToxCustomGraphicButton::SetValue(bool Value) {
  // Only a toggle holds a value; any other type is always up.
  if (buttonType_ != oxbToggle) Value = false;
  if (value_ == Value) return;
  // A down toggle can be raised only when groupAllowNoSel_ is set; otherwise it stays down until
  // another member of its group is pressed.
  if (value_ && !groupAllowNoSel_) return;
  value_ = Value;
  Change();
  drawState_ = Value ? dsDown : dsUp;
  InvalidateImages();
  // Going down tells the rest of the group to go up.
  if (Value) AnnounceGroup();
}

void ToxCustomGraphicButton::SetGroup(int Value) {
  group_ = Value;
  // Announced even when nothing is down; receivers then just take this face's groupAllowNoSel_.
  AnnounceGroup();
}

void ToxCustomGraphicButton::SetGroupAllowNoSel(bool Value) {
  groupAllowNoSel_ = Value;
  AnnounceGroup();
}

void ToxCustomGraphicButton::AnnounceGroup() {
  // Only toggles with a parent announce. The owning window part's parent is used, since that is
  // where the sibling buttons live; their window parts pass the message on to their faces.
  if (buttonType_ != oxbToggle || !Parent()) return;
  TWinControl* parent = button_ && button_->Parent() ? button_->Parent() : Parent();
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(group_), reinterpret_cast<LPARAM>(this), 0};
  parent->Broadcast(m);
}

void ToxCustomGraphicButton::ButtonPressed(TMessage& Message) {
  TCMButtonPressed m(Message);
  auto* sender = dynamic_cast<ToxCustomGraphicButton*>(m.Control);
  // Only a different toggle face with the same group number is answered.
  if (m.Index != group_ || !sender || sender == this) return;
  // Only a sender that is down raises this face, so an announcement from an up face changes no
  // values.
  if (sender->value_ && value_) {
    value_ = false;
    drawState_ = dsUp;
    InvalidateImages();
    Change();
  }
  // The whole group ends up with the setting of the last face that announced.
  groupAllowNoSel_ = sender->groupAllowNoSel_;
}

// ---- Mouse ----------------------------------------------------------------------------------
bool ToxCustomGraphicButton::HitTest(int X, int Y) {
  // Borderless and shaped faces answer only over their picture and, unless fsNone hides the
  // caption, over the caption. Elsewhere, CM_HITTEST lets the press fall through to what lies
  // behind.
  if (style_ == ToxBtnStyle::bsBorderless || style_ == ToxBtnStyle::bsShaped) {
    auto inside = [X, Y](const TRect& r) { return X >= r.left && X < r.right && Y >= r.top && Y < r.bottom; };
    return inside(pictureRect_) || (font3D_ != ToxFont3D::fsNone && inside(captionRect_));
  }
  return X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
}

void ToxCustomGraphicButton::MouseEnterLeave(bool Entering) {
  const bool hotStyle = style_ == ToxBtnStyle::bsWin97 || style_ == ToxBtnStyle::bsBorderless ||
                        style_ == ToxBtnStyle::bsShaped;
  // The hot look changes only for Win97, borderless and shaped faces, and not while a press is
  // tracked; the events fire regardless.
  if (hot_ != Entering && hotStyle && !tracking_ && Enabled()) {
    hot_ = Entering;
    Repaint();
  }
  const TNotifyEvent& event = Entering ? OnMouseEnter : OnMouseLeave;
  if (event) event(this);
}

void ToxCustomGraphicButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // A left press takes the focus as the platform's push button does, so that Tab goes on from
  // the button clicked; a face drawn straight on the parent takes it on any press.
  if (button_ && (Parent() != button_ || Button == mbLeft) && button_->CanFocus()) button_->SetFocus();
  // Only a left press on the hit area of an enabled face starts tracking.
  if (Button != mbLeft || !Enabled() || !HitTest(X, Y)) return;
  drawState_ = dsPressed;
  Repaint();
  tracking_ = true;
  if (buttonType_ == oxbMenu) {
    // The capture is released so the menu gets the mouse; when DropDown returns, the press is
    // over.
    SetMouseCapture(false);
    DropDown();
    drawState_ = dsUp;
    Repaint();
    tracking_ = false;
  } else if (buttonType_ == oxbRepeat) {
    // The timer is reused across presses. Its first tick comes after InitDelay, and RepeatTick
    // then switches it to Delay.
    if (!repeatTimer_) repeatTimer_ = new TTimer(nullptr);
    repeatTimer_->SetOnTimer([this](TObject* sender) { RepeatTick(sender); });
    repeatTimer_->SetInterval(initDelay_);
  }
}

void ToxCustomGraphicButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (tracking_) {
    // Dragging off the face draws it up and dragging back on draws it pressed; whether it was a
    // click is decided on release.
    SetDrawState(HitTest(X, Y) ? dsPressed : dsUp);
  } else if (style_ == ToxBtnStyle::bsBorderless) {
    const bool hot = HitTest(X, Y);
    if (hot != hot_) {
      hot_ = hot;
      Repaint();
    }
  }
}

void ToxCustomGraphicButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // Every release ends auto-repeat, whether or not a press was tracked.
  FreeRepeatTimer();
  if (!tracking_) return;
  tracking_ = false;
  // A repeat button never clicks on release, because its clicks came from the timer.
  const bool clicked = HitTest(X, Y) && buttonType_ != oxbRepeat;
  drawState_ = dsUp;
  if (!clicked) hot_ = false;
  // An odd number of swaps leaves the pictures exchanged; one more swap puts the up picture back.
  if (buttonType_ == oxbRepeat && pictureSwapParity) SwapPictures();
  if (buttonType_ == oxbToggle && clicked) {
    // SetValue flips the toggle under the group rules and sets the drawn state from the result.
    SetValue(!value_);
    Repaint();
  } else if (buttonType_ == oxbToggle) {
    // A down toggle released off the face stays drawn down.
    if (value_) drawState_ = dsDown;
    Repaint();
  } else {
    Repaint();
  }
  if (clicked) Click();
}

// ---- Auto-repeat ----------------------------------------------------------------------------
void ToxCustomGraphicButton::RepeatTick(TObject*) {
  // A tick may already be queued after the timer has been taken away.
  if (!repeatTimer_) return;
  repeatTimer_->SetInterval(delay_);
  // While the mouse is dragged off the face, ticks keep coming but click nothing.
  if (drawState_ != dsPressed || !MouseCapture()) return;
  try {
    // The pictures alternate each tick, so a held repeat button switches between its up and down
    // images.
    SwapPictures();
    Click();
  } catch (...) {
    // The timer is running this handler: stop it now and free it outside.
    repeatTimer_->SetEnabled(false);
    delete retiredTimer_;  // an earlier press's, whose release never came; it runs no more
    retiredTimer_ = repeatTimer_;
    repeatTimer_ = nullptr;
    throw;
  }
}

void ToxCustomGraphicButton::SwapPictures() {
  // Both pictures must have content; otherwise nothing is exchanged and the parity stays as it is.
  if (!pictureUp_->Graphic() || pictureUp_->Graphic()->Empty() || !pictureDown_->Graphic() ||
      pictureDown_->Graphic()->Empty())
    return;
  TPicture swap;
  swap.Assign(pictureUp_);
  pictureUp_->Assign(pictureDown_);
  pictureDown_->Assign(&swap);
  // The parity is shared by all faces.
  pictureSwapParity = !pictureSwapParity;
  InvalidateImages();
  Repaint();
}

void ToxCustomGraphicButton::FreeRepeatTimer() {
  delete repeatTimer_;
  repeatTimer_ = nullptr;
  delete retiredTimer_;
  retiredTimer_ = nullptr;
}

// ---- Drop-down ------------------------------------------------------------------------------
void ToxCustomGraphicButton::DropDown() {
  // An owned face uses its window part's popup menu.
  TPopupMenu* menu = button_ ? button_->PopupMenu() : PopupMenu();
  if (!menu) return;
  // The menu opens under the face's bottom-left corner, in screen coordinates.
  const TPoint at = ClientToScreen(TPoint{0, TControl::Height()});
  TPopupList* list = SharedPopupList();
  // The shared list is emptied each time, so it holds at most the one menu being shown.
  list->Clear();
  // A menu whose class is named ToxPopupMenu pops itself up with the negated point and stays out
  // of the list.
  if (SameText(menu->ClassName(), "ToxPopupMenu")) {
    menu->Popup(-at.x, -at.y);
    return;
  }
  list->Add(menu);
  // The list's window receives the menu's commands.
  TrackPopupMenu(menu->Handle(), 0, at.x, at.y, 0, list->Window(), nullptr);
}

// ---- Messages -------------------------------------------------------------------------------
void ToxCustomGraphicButton::MirrorLeftButton(TMessage& Message) {
  // The window part's csLButtonDown follows the face's left button, since the face takes the mouse
  // in the window part's place.
  if (button_) {
    TControlState s = button_->ControlState();
    if (Message.Msg == WM_LBUTTONUP) s.Exclude(csLButtonDown);
    else
      s.Include(csLButtonDown);
    button_->SetControlState(s);
  }
  // A double click is a second press.
  if (Message.Msg == WM_LBUTTONDBLCLK) Message.Msg = WM_LBUTTONDOWN;
}

void ToxCustomGraphicButton::CMHitTest(TMessage& Message) {
  TCMHitTest m(Message);
  // HTNOWHERE lets the press pass to whatever lies under the face.
  m.Result = HitTest(m.XPos, m.YPos) ? HTCLIENT : HTNOWHERE;
}

void ToxCustomGraphicButton::CNDrawItem(TMessage& Message) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
  // ODS_SELECTED means drawn pressed; Paint sets it only for dsPressed.
  DrawItem((item->itemState & ODS_SELECTED) != 0);
  Message.Result = 1;
}

void ToxCustomGraphicButton::CNMeasureItem(TMessage& Message) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  // The face reports its own size as the item's size.
  item->itemWidth = static_cast<UINT>(TControl::Width());
  item->itemHeight = static_cast<UINT>(TControl::Height());
  Message.Result = 1;
}

bool ToxCustomGraphicButton::AnswerAccelerator(TMessage& Message) {
  // A face on its own answers its accelerator; the window part does it for an owned one.
  if (button_ || !Enabled() || !IsAccel(Message.WParam, Caption())) return false;
  // A toggle flips before it clicks, as it does with the space bar.
  if (buttonType_ == oxbToggle) Toggle();
  Click();
  Message.Result = 1;
  return true;
}

void ToxCustomGraphicButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: MirrorLeftButton(Message); break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: return MouseEnterLeave(Message.Msg == CM_MOUSEENTER);
    case CM_HITTEST: return CMHitTest(Message);
    case CM_BUTTONPRESSED: return ButtonPressed(Message);
    case CN_DRAWITEM: return CNDrawItem(Message);
    case CN_MEASUREITEM: return CNMeasureItem(Message);
    case CM_DIALOGCHAR:
      if (AnswerAccelerator(Message)) return;
      break;
    default: break;
  }
  TGraphicControl::WndProc(Message);
  // Runs after the base has handled the message, so sizes, colours and fonts already have their
  // new values.
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED:
      // A move or resize sizes the cache again, which also throws away its slots.
      ResizeCache();
      InvalidateImages();
      break;
    case WM_SIZE:
    case CM_PARENTFONTCHANGED:
    case CM_PARENTCOLORCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_CTL3DCHANGED:
    case CM_PARENTCTL3DCHANGED:
    case CM_TEXTCHANGED:
    case CM_SYSCOLORCHANGE: InvalidateImages(); break;
    default: break;
  }
}
