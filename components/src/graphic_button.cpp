// The window part of the graphic button: keyboard, Kind, transparent buttons, the properties it
// forwards to its face, and the published properties of the family.
#include "components/graphic_button.h"

#include "classlib/forms.h"
#include "classlib/scope_exit.h"

namespace {

// One row of what a Kind sets: the caption and the modal result. Default and Cancel come from
// NeedsDefault and NeedsCancel instead.
struct TKindEntry {
  const char* Caption;
  TModalResult Result;
};
// By ToxBtnKind; bkCustom has no entry of its own.
constexpr TKindEntry kKinds[] = {{"", mrNone},    {"OK", mrOk},  {"&Cancel", mrCancel}, {"&Help", mrNone},
                                 {"&Yes", mrYes}, {"&No", mrNo}, {"&Close", mrNone}};

// OK and Yes make the button the dialog's default. WndProc presses such a button on Enter while
// its face shows the active look.
bool NeedsDefault(ToxBtnKind Kind) { return Kind == bkOK || Kind == bkYes; }
// Cancel and No set Cancel, which WndProc presses on Escape.
bool NeedsCancel(ToxBtnKind Kind) { return Kind == bkCancel || Kind == bkNo; }

}  // namespace

// The window part keeps the focus and handles keyboard and dialog messages, while a face fills its
// client area and draws everything. Each face event is raised again with the window part as
// sender, so handlers see one control.
ToxCustomButton::ToxCustomButton(TComponent* AOwner) : TButton(AOwner) {
  // The face takes the mouse; the space bar and accelerators are handled here.
  SetStandardInput(false);
  // The face is deleted by this control's destructor.
  face_ = new ToxCustomGraphicButton(this);
  // Tells the face which window part it serves. Its caption lines then target this control, its
  // drop-down uses this control's popup menu, and its group announcements go to this control's
  // parent.
  face_->SetButton(this);
  face_->SetColor(Color());
  face_->SetParent(this);
  face_->SetAlign(alClient);
  // A face click comes back through this Click, so the Help and Close kinds also act on mouse
  // clicks.
  face_->OnClick = [this](TObject*) { Click(); };
  face_->OnChange = [this](TObject*) {
    if (OnChange) OnChange(this);
  };
  face_->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, b, s, x, y);
  };
  face_->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, s, x, y);
  };
  face_->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, b, s, x, y);
  };
  face_->OnMouseEnter = [this](TObject*) {
    if (OnMouseEnter) OnMouseEnter(this);
  };
  face_->OnMouseLeave = [this](TObject*) {
    if (OnMouseLeave) OnMouseLeave(this);
  };
  // A change of background style may move the face out onto the parent or back in; see
  // BackgroundChanged.
  face_->Background()->OnChange = [this](TObject* sender) { BackgroundChanged(sender); };
  // The same set that FaceProperties gives as the published default for FocusStyle.
  face_->SetFocusStyle({fsDefault, fsText});
  // The caption font is set here and not taken from the parent, which matches ParentFont's
  // published default of false.
  SetParentFont(false);
  Font()->SetColor(clBtnText);
}

// face_ is cleared before the delete. Anything that reaches this control while the face is being
// destroyed then finds no face: WndProc goes straight to the base, and BackgroundChanged and
// Transparent do nothing.
ToxCustomButton::~ToxCustomButton() {
  ToxCustomGraphicButton* face = face_;
  face_ = nullptr;
  delete face;
}

// True only while BackgroundChanged has moved the face out onto the parent. A face inside this
// control, the designer, or a background that is not clear all give false.
bool ToxCustomButton::Transparent() const {
  return face_ && face_->Parent() != this && !ComponentState().Contains(csDesigning) &&
         face_->Background()->Style() == oxbClear;
}

// While transparent, the window itself is 0 by 0, so the face's size is the button's visible size.
// The TControl:: calls read the raw values and skip this override.
int ToxCustomButton::Width() const { return Transparent() ? face_->TControl::Width() : TControl::Width(); }
int ToxCustomButton::Height() const { return Transparent() ? face_->TControl::Height() : TControl::Height(); }

// A clear background cannot show through a child window. The face is therefore moved onto the
// parent and drawn there directly, and this window shrinks to nothing at the same place; any other
// style undoes the move. moving_ keeps SetBounds and nested changes from re-entering while the
// bounds are shuffled, and the scope guard clears it on every exit.
void ToxCustomButton::BackgroundChanged(TObject*) {
  if (!face_ || moving_ || ComponentState().Contains(csDesigning)) return;
  TWinControl* parent = Parent();
  const bool clear = face_->Background()->Style() == oxbClear;
  moving_ = true;
  ScopeExit moved([this] { moving_ = false; });
  if (clear && parent && face_->Parent() != parent) {
    face_->SetAlign(Align());
    // The face takes the window's current place and size on the parent; Left and Top are already
    // in the parent's coordinates.
    face_->SetBounds(Left(), Top(), TControl::Width(), TControl::Height());
    face_->SetParent(parent);
    // Goes straight to the base, so the override's transparent handling is not run while the face
    // is outside.
    TButton::SetBounds(Left(), Top(), 0, 0);
  } else if (!clear && parent && face_->Parent() == parent) {
    // Back to a solid background: the window regains the face's place and size before the face
    // returns as a child that fills the client area.
    TButton::SetBounds(face_->Left(), face_->Top(), face_->TControl::Width(), face_->TControl::Height());
    face_->SetParent(this);
    face_->SetAlign(alClient);
  }
}

// While transparent, the bounds are set with the background solid and then made clear again. When
// the style change reaches BackgroundChanged, the face is inside and the window has its real size
// while the bounds land; switching back to clear moves the face out with the new bounds.
void ToxCustomButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (!moving_ && Transparent()) {
    face_->Background()->SetStyle(oxbSolid);
    // A zero width or height keeps the window's current size in that direction.
    if (AWidth == 0) AWidth = TControl::Width();
    if (AHeight == 0) AHeight = TControl::Height();
    TButton::SetBounds(ALeft, ATop, AWidth, AHeight);
    face_->Background()->SetStyle(oxbClear);
    return;
  }
  TButton::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// The face on the parent is no longer a child of this window, so it has to be invalidated on its
// own.
void ToxCustomButton::Invalidate() {
  TButton::Invalidate();
  if (Transparent()) face_->Invalidate();
}

// After streaming, the face takes the loaded caption and the loaded background style is applied;
// that placement needs the parent to be known.
void ToxCustomButton::Loaded() {
  TButton::Loaded();
  face_->SetCaption(Caption());
  BackgroundChanged(this);
}

// A window class of its own, named after the control, with the default window procedure and no
// background brush, so nothing erases the window before the face paints it. Double clicks are
// delivered, and any resize redraws the whole window.
void ToxCustomButton::CreateParams(TCreateParams& Params) {
  TButton::CreateParams(Params);
  Params.WinClassName = ClassName();
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  Params.WindowClass.lpfnWndProc = DefWindowProcA;
  Params.WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  Params.WindowClass.hbrBackground = nullptr;
}

// No writer is given and the last argument reports nothing to store, so these names are only ever
// read.
void ToxCustomButton::DefineProperties(TFiler* Filer) {
  TButton::DefineProperties(Filer);
  // Older descriptions carry these on the button itself; their values are read and dropped.
  auto skip = [](TReader* reader) { reader->SkipValue(); };
  Filer->DefineProperty("TransparentColor", skip, nullptr, false);
  Filer->DefineProperty("DitherDown", skip, nullptr, false);
}

// ---- Kind -----------------------------------------------------------------------------------
ToxBtnKind ToxCustomButton::Kind() {
  // The stored kind holds only while the properties it set still match. Once Default, Cancel, the
  // caption or the modal result is changed elsewhere, it becomes bkCustom for good; for example,
  // an OK button whose caption is changed to Accept reads back as bkCustom.
  if (kind_ == bkCustom) return kind_;
  const TKindEntry& e = kKinds[kind_];
  if ((NeedsDefault(kind_) && !Default()) || (NeedsCancel(kind_) && !Cancel()) || Caption() != e.Caption ||
      ModalResult() != e.Result)
    kind_ = bkCustom;
  return kind_;
}

// A kind other than bkCustom writes all four of its properties. bkCustom keeps them as they are,
// so the button looks the same until someone changes them.
void ToxCustomButton::SetKind(ToxBtnKind Value) {
  if (kind_ == Value) return;
  if (Value != bkCustom) {
    SetDefault(NeedsDefault(Value));
    SetCancel(NeedsCancel(Value));
    SetCaption(kKinds[Value].Caption);
    SetModalResult(kKinds[Value].Result);
  }
  kind_ = Value;
  // The face's cached images are discarded so the new caption and state are drawn.
  face_->InvalidateImages();
}

// Help shows the help topic of the nearest control with a nonzero HelpContext, from this one
// outwards through its parents. Close closes the parent form. Either action replaces the ordinary
// click and its OnClick; when no context or form is found, the ordinary click runs.
void ToxCustomButton::Click() {
  const ToxBtnKind kind = Kind();
  if (kind == bkHelp) {
    for (TControl* c = this; c; c = c->Parent())
      if (c->HelpContext() != 0) {
        Application->HelpContext(c->HelpContext());
        return;
      }
  } else if (kind == bkClose) {
    if (TCustomForm* form = GetParentForm(this)) {
      form->Close();
      return;
    }
  }
  TButton::Click();
}

// ---- Keyboard and focus ----------------------------------------------------------------------
void ToxCustomButton::Press() {
  // The press used by the keyboard and accelerators. A toggle flips before its click, a menu
  // button shows pressed only while its drop-down runs, and the other types just click.
  switch (face_->ButtonType()) {
    case oxbToggle:
      Toggle();
      Click();
      break;
    case oxbMenu:
      face_->SetDrawState(ToxCustomGraphicButton::dsPressed);
      face_->DropDown();
      face_->SetDrawState(ToxCustomGraphicButton::dsUp);
      break;
    default: Click(); break;
  }
}

void ToxCustomButton::KeyDown(WORD& Key, TShiftState Shift) {
  TButton::KeyDown(Key, Shift);
  // spaceHeld_ turns the key's auto-repeat into one press: only the first key-down draws the face
  // down.
  if (Key != VK_SPACE || spaceHeld_) return;
  spaceHeld_ = true;
  face_->SetDrawState(ToxCustomGraphicButton::dsPressed);
  // A menu button drops its menu on key down and is then finished, so spaceHeld_ is cleared and
  // the release does nothing.
  if (face_->ButtonType() == oxbMenu) {
    face_->DropDown();
    face_->SetDrawState(ToxCustomGraphicButton::dsUp);
    spaceHeld_ = false;
  }
}

void ToxCustomButton::KeyPress(char& Key) {
  TButton::KeyPress(Key);
  // For a repeat button, each auto-repeated space character clicks, so the keyboard's repeat does
  // the work of the mouse timer.
  if (face_->ButtonType() == oxbRepeat && Key == ' ' && spaceHeld_) Click();
}

void ToxCustomButton::KeyUp(WORD& Key, TShiftState Shift) {
  TButton::KeyUp(Key, Shift);
  // A release is ignored if its press went unseen or belonged to a menu button.
  if (Key != VK_SPACE || !spaceHeld_) return;
  spaceHeld_ = false;
  // Set directly, so the single Repaint below draws the toggle's new state.
  face_->drawState_ = ToxCustomGraphicButton::dsUp;
  if (face_->ButtonType() == oxbToggle) Toggle();
  face_->Repaint();
  // The face's click reaches this Click through the handler set in the constructor, so Kind
  // actions run here too. A repeat button therefore gets one more click on release.
  face_->Click();
}

// Focus turns on the face's focused look, which decides its slot, focus rectangle, default frame
// and bold caption.
void ToxCustomButton::DoEnter() {
  TButton::DoEnter();
  face_->SetFocusedLook(true);
}

void ToxCustomButton::DoExit() {
  TButton::DoExit();
  face_->SetFocusedLook(false);
}

// The window's own button style is never drawn; the face's active look shows the default frame
// instead.
void ToxCustomButton::SetButtonStyle(bool ADefault) { face_->SetActiveLook(ADefault); }

// ---- Messages -------------------------------------------------------------------------------
void ToxCustomButton::CopyToFace(UINT Msg) {
  // Runs after the base has handled a change message, so the new value is read and copied to the
  // face, keeping face and window part in step.
  switch (Msg) {
    case CM_TEXTCHANGED: face_->SetCaption(Caption()); break;
    case CM_COLORCHANGED: face_->SetColor(Color()); break;
    case CM_FONTCHANGED: face_->SetFont(Font()); break;
    case CM_ENABLEDCHANGED: face_->SetEnabled(Enabled()); break;
    case CM_VISIBLECHANGED: face_->SetVisible(Visible()); break;
    case CM_SHOWHINTCHANGED: face_->SetShowHint(ShowHint()); break;
    case CM_CURSORCHANGED: face_->SetCursor(Cursor()); break;
    default: break;
  }
}

void ToxCustomButton::WndProc(TMessage& Message) {
  // With no face, during destruction, every message goes to the base.
  if (!face_) return TButton::WndProc(Message);
  switch (Message.Msg) {
    case CM_DIALOGCHAR:
      // An accelerator in the caption presses the button and marks the message handled, so the
      // dialog stops searching.
      if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
        Press();
        Message.Result = 1;
        return;
      }
      break;
    case CM_DIALOGKEY: {
      TWMKey key(Message);
      // Enter presses a button with the active look and Escape presses a Cancel button, but never
      // while Shift, Ctrl or Alt is held.
      const bool pressed = (key.CharCode == VK_RETURN && face_->ActiveLook()) ||
                           (key.CharCode == VK_ESCAPE && Cancel());
      const TShiftState shift = KeyDataToShiftState(key.KeyData);
      if (pressed && !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && CanFocus()) {
        Press();
        Message.Result = 1;
        return;
      }
      break;
    }
    // A group announcement is passed to the face, so faces owned by window parts take part in
    // toggle groups; the base never sees it.
    case CM_BUTTONPRESSED: face_->Perform(Message.Msg, Message.WParam, Message.LParam); return;
    default: break;
  }
  TButton::WndProc(Message);
  CopyToFace(Message.Msg);
}

// ---- Published properties -------------------------------------------------------------------
const TTypeInfo TypeInfo_ToxBtnStyle{
    "ToxBtnStyle",
    tkEnumeration,
    {"bsAuto", "bsWin31", "bsWin95", "bsInset", "bsAmbrel", "bsSpeed", "bsWin97", "bsBorderless", "bsShaped"}};
const TTypeInfo TypeInfo_ToxFont3D{
    "ToxFont3D", tkEnumeration, {"fsNone", "fsNormal", "fsRaised", "fsInset", "fsRidged", "fsGrooved", "fsShadow"}};
// The two set types are described with tkSet, so their streamed values are sets of these names.
const TTypeInfo TypeInfo_TFocusStyle{"TFocusStyle", tkSet, {"fsDefault", "fsText", "fsOutline", "fsBoldFont"}};
const TTypeInfo TypeInfo_ToxButtonType{
    "ToxButtonType", tkEnumeration, {"oxbCommand", "oxbToggle", "oxbRepeat", "oxbMenu"}};
const TTypeInfo TypeInfo_ToxbOptions{"ToxbOptions", tkSet, {"oxbCacheImages", "oxbUsePalette", "oxbSmallIcons"}};
const TTypeInfo TypeInfo_ToxBtnKind{
    "ToxBtnKind", tkEnumeration, {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose"}};

namespace {

// The look and behaviour properties that the face and the window part both publish.
template <class C>
std::vector<TPropInfo> FaceProperties() {
  // The last argument is the default value. For example, 200 and 400 are the Delay and InitDelay
  // intervals the repeat timer uses after and before its first tick, and -5 places the caption 5
  // pixels in from the right and bottom edges.
  return {
      OrdProperty<C>("ButtonType", TypeInfo_ToxButtonType, &C::ButtonType, &C::SetButtonType),
      OrdProperty<C>("Style", TypeInfo_ToxBtnStyle, &C::Style, &C::SetStyle),
      OrdProperty<C>("Font3D", TypeInfo_ToxFont3D, &C::Font3D, &C::SetFont3D,
                     static_cast<std::int64_t>(ToxFont3D::fsNormal)),
      OrdProperty<C>("FocusStyle", TypeInfo_TFocusStyle, &C::FocusStyle, &C::SetFocusStyle,
                     TFocusStyle{fsDefault, fsText}.Bits()),
      OrdProperty<C>("MultiLine", TypeInfo_Boolean, &C::MultiLine, &C::SetMultiLine),
      ObjectProperty<C, TStrings>("Lines", &C::Lines, &C::SetLines),
      OrdProperty<C>("TextAngle", TypeInfo_Integer, &C::TextAngle, &C::SetTextAngle),
      OrdProperty<C>("TextX", TypeInfo_Integer, &C::TextX, &C::SetTextX, -5),
      OrdProperty<C>("TextY", TypeInfo_Integer, &C::TextY, &C::SetTextY, -5),
      ObjectProperty<C, TPicture>("PictureUp", &C::PictureUp, &C::SetPictureUp),
      ObjectProperty<C, TPicture>("PictureDown", &C::PictureDown, &C::SetPictureDown),
      ObjectProperty<C, TPicture>("PictureDisabled", &C::PictureDisabled, &C::SetPictureDisabled),
      OrdProperty<C>("PictureX", TypeInfo_Integer, &C::PictureX, &C::SetPictureX, 1),
      OrdProperty<C>("PictureY", TypeInfo_Integer, &C::PictureY, &C::SetPictureY, 1),
      OrdProperty<C>("ShadowColor", TypeInfo_TColor, &C::ShadowColor, &C::SetShadowColor, clGray),
      OrdProperty<C>("Options", TypeInfo_ToxbOptions, &C::Options, &C::SetOptions, ToxbOptions{oxbCacheImages}.Bits()),
      ObjectProperty<C, ToxBackground>("Background", &C::Background, &C::SetBackground),
      OrdProperty<C>("Value", TypeInfo_Boolean, &C::Value, &C::SetValue),
      OrdProperty<C>("Group", TypeInfo_Integer, &C::Group, &C::SetGroup),
      OrdProperty<C>("GroupAllowNoSel", TypeInfo_Boolean, &C::GroupAllowNoSel, &C::SetGroupAllowNoSel),
      OrdProperty<C>("Delay", TypeInfo_Integer, &C::Delay, &C::SetDelay, 200),
      OrdProperty<C>("InitDelay", TypeInfo_Integer, &C::InitDelay, &C::SetInitDelay, 400),
      OrdProperty<C>("ParentFont", TypeInfo_Boolean, &C::ParentFont, &C::SetParentFont, false),
      EventProperty<C>("OnChange", TypeInfo_TNotifyEvent, &C::OnChange),
      EventProperty<C>("OnMouseEnter", TypeInfo_TNotifyEvent, &C::OnMouseEnter),
      EventProperty<C>("OnMouseLeave", TypeInfo_TNotifyEvent, &C::OnMouseLeave)};
}

// ToxButton publishes the face's list plus its own. Width and Height go through the overrides, so
// a transparent button streams the face's size.
std::vector<TPropInfo> ButtonProperties() {
  using C = ToxButton;
  std::vector<TPropInfo> props = FaceProperties<C>();
  std::vector<TPropInfo> own = {
      OrdProperty<C>("Kind", TypeInfo_ToxBtnKind, &C::Kind, &C::SetKind, bkCustom),
      OrdProperty<C>("Width", TypeInfo_Integer, &C::Width, &C::SetWidth),
      OrdProperty<C>("Height", TypeInfo_Integer, &C::Height, &C::SetHeight),
      StrProperty<C>("Hint", &C::Hint,
                     [](C& button, const std::string& hint) {
                       // The hint is given to the face as well, because the face covers the window
                       // and takes the mouse.
                       button.SetHint(hint);
                       button.Face()->SetHint(hint);
                     }),
      OrdProperty<C>("ParentCtl3D", TypeInfo_Boolean, &C::ParentCtl3D, &C::SetParentCtl3D, true)};
  props.insert(props.end(), own.begin(), own.end());
  return props;
}

}  // namespace

const TClassInfo& ToxCustomGraphicButton::StaticClassInfo() {
  // Built once, on the first call; the face class is published with the same look properties as
  // ToxButton.
  static const TClassInfo info("ToxCustomGraphicButton", &TGraphicControl::StaticClassInfo(),
                               FaceProperties<ToxCustomGraphicButton>(), {}, CreateComponent<ToxCustomGraphicButton>);
  return info;
}

const TClassInfo& ToxCustomButton::StaticClassInfo() {
  // Publishes nothing of its own; only ToxButton exposes the properties.
  static const TClassInfo info("ToxCustomButton", &TButton::StaticClassInfo());
  return info;
}

const TClassInfo& ToxButton::StaticClassInfo() {
  static const TClassInfo info("ToxButton", &ToxCustomButton::StaticClassInfo(), ButtonProperties(), {},
                               CreateComponent<ToxButton>);
  return info;
}

const TClassInfo& TCaptionStrings::StaticClassInfo() {
  static const TClassInfo info("TCaptionStrings", &TStrings::StaticClassInfo());
  return info;
}

// Registration runs during static initialisation. Each StaticClassInfo builds its parent's info on
// demand, so the order of the two calls does not matter.
[[maybe_unused]] static const bool graphicButtonsRegistered =
    (RegisterClass(ToxButton::StaticClassInfo()), RegisterClass(ToxCustomGraphicButton::StaticClassInfo()), true);
