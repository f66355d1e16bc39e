// The published properties of scrolling controls and their scroll bars.
#include "classlib/forms_scrolling.h"

// Each entry links a published name and its type to its getter and setter, together with a default
// value. Changing a setter here changes how streamed values are applied.
const TClassInfo& TControlScrollBar::StaticClassInfo() {
  using C = TControlScrollBar;
  static const TClassInfo info("TControlScrollBar", &TPersistent::StaticClassInfo(),
                               {OrdProperty<C>("Increment", TypeInfo_Integer, &C::Increment, &C::SetIncrement, 8),
                                OrdProperty<C>("Position", TypeInfo_Integer, &C::Position, &C::SetPosition, 0),
                                OrdProperty<C>("Range", TypeInfo_Integer, &C::Range, &C::SetRange, 0),
                                OrdProperty<C>("Tracking", TypeInfo_Boolean, &C::Tracking, &C::SetTracking, false),
                                OrdProperty<C>("Visible", TypeInfo_Boolean, &C::Visible, &C::SetVisible, true)});
  return info;
}

const TClassInfo& TScrollingWinControl::StaticClassInfo() {
  using C = TScrollingWinControl;
  // The two scroll bars are published as object properties with no setter, so they are reached and
  // filled in place rather than replaced.
  static const TClassInfo info(
      "TScrollingWinControl", &TWinControl::StaticClassInfo(),
      {ObjectProperty<C, TControlScrollBar>("HorzScrollBar", &C::HorzScrollBar, nullptr),
       ObjectProperty<C, TControlScrollBar>("VertScrollBar", &C::VertScrollBar, nullptr),
       OrdProperty<C>("AutoScroll", TypeInfo_Boolean, &C::AutoScroll, &C::SetAutoScroll, true)});
  return info;
}

const TClassInfo& TScrollBox::StaticClassInfo() {
  using C = TScrollBox;
  // Only TScrollBox gets a factory, CreateComponent<TScrollBox>, so it is the one of these classes
  // that can be built from its class info. Its parent chain runs through TScrollingWinControl, so
  // its inherited properties come from there.
  static const TClassInfo info(
      "TScrollBox", &TScrollingWinControl::StaticClassInfo(),
      {OrdProperty<C>("BorderStyle", TypeInfo_TFormBorderStyle, &C::BorderStyle, &C::SetBorderStyle, bsSingle)}, {},
      CreateComponent<TScrollBox>);
  return info;
}

// The comma expression calls RegisterClass during static initialization, before main, and the bool
// exists only to give that call a place to run.
[[maybe_unused]] static const bool scrollBoxClassRegistered = (RegisterClass(TScrollBox::StaticClassInfo()), true);
