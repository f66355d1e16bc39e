// The published properties of the open, save and colour dialogs.
#include "classlib/commdlg.h"

// Set type information for the open-dialog options, with one name per option in list order. The
// Options property of TOpenDialog below uses it, so its value is a set stored as bits rather than
// a single ordinal.
const TTypeInfo TypeInfo_TOpenOptions{
    "TOpenOptions",
    tkSet,
    {"ofReadOnly",     "ofOverwritePrompt",  "ofHideReadOnly",       "ofNoChangeDir",         "ofShowHelp",
     "ofNoValidate",   "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",       "ofFileMustExist",
     "ofCreatePrompt", "ofShareAware",       "ofNoReadOnlyReturn",   "ofNoTestFileCreate",    "ofNoNetworkButton",
     "ofNoLongNames",  "ofOldStyleDialog",   "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing"}};

// The class information lives in a function-local static, so it is built on the first call and
// shared afterwards; this also makes it usable from other files' static initialisers. It chains to
// TComponent's information for the inherited properties and adds only the two events. Unlike the
// concrete dialogs below, it passes no factory and is not registered at the end of this file.
const TClassInfo& TCommonDialog::StaticClassInfo() {
  using C = TCommonDialog;
  static const TClassInfo info("TCommonDialog", &TComponent::StaticClassInfo(),
                               {EventProperty<C>("OnShow", TypeInfo_TNotifyEvent, &C::OnShow),
                                EventProperty<C>("OnClose", TypeInfo_TNotifyEvent, &C::OnClose)});
  return info;
}

const TClassInfo& TOpenDialog::StaticClassInfo() {
  using C = TOpenDialog;
  // FilterIndex defaults to 1, and Options defaults to the bit mask of the one-member set
  // {ofHideReadOnly}. OnShow and OnClose are not listed again because they come through the
  // TCommonDialog parent.
  static const TClassInfo info(
      "TOpenDialog", &TCommonDialog::StaticClassInfo(),
      {StrProperty<C>("DefaultExt", &C::DefaultExt, &C::SetDefaultExt),
       StrProperty<C>("FileName", &C::FileName, &C::SetFileName), StrProperty<C>("Filter", &C::Filter, &C::SetFilter),
       OrdProperty<C>("FilterIndex", TypeInfo_Integer, &C::FilterIndex, &C::SetFilterIndex, 1),
       StrProperty<C>("InitialDir", &C::InitialDir, &C::SetInitialDir),
       OrdProperty<C>("Options", TypeInfo_TOpenOptions, &C::Options, &C::SetOptions,
                      TOpenOptions{ofHideReadOnly}.Bits()),
       StrProperty<C>("Title", &C::Title, &C::SetTitle),
       EventProperty<C>("OnCanClose", TypeInfo_TCloseQueryEvent, &C::OnCanClose),
       EventProperty<C>("OnFolderChange", TypeInfo_TNotifyEvent, &C::OnFolderChange),
       EventProperty<C>("OnSelectionChange", TypeInfo_TNotifyEvent, &C::OnSelectionChange),
       EventProperty<C>("OnTypeChange", TypeInfo_TNotifyEvent, &C::OnTypeChange)},
      {}, CreateComponent<TOpenDialog>);
  return info;
}

const TClassInfo& TSaveDialog::StaticClassInfo() {
  // The property and event lists are empty, so every property is reached through TOpenDialog's
  // information. The separate factory is what makes a streamed TSaveDialog come back as a
  // TSaveDialog.
  static const TClassInfo info("TSaveDialog", &TOpenDialog::StaticClassInfo(), {}, {}, CreateComponent<TSaveDialog>);
  return info;
}

// Names for the colour-dialog option set, in list order.
const TTypeInfo TypeInfo_TColorDialogOptions{
    "TColorDialogOptions", tkSet, {"cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor"}};

// Color defaults to clBlack and Options to 0, the empty set. CustomColors is published as an
// object property, so its TStrings lines are what gets stored.
const TClassInfo& TColorDialog::StaticClassInfo() {
  using C = TColorDialog;
  static const TClassInfo info(
      "TColorDialog", &TCommonDialog::StaticClassInfo(),
      {OrdProperty<C>("Color", TypeInfo_TColor, &C::Color, &C::SetColor, clBlack),
       ObjectProperty<C, TStrings>("CustomColors", &C::CustomColors, &C::SetCustomColors),
       OrdProperty<C>("Options", TypeInfo_TColorDialogOptions, &C::Options, &C::SetOptions, 0)},
      {}, CreateComponent<TColorDialog>);
  return info;
}

// Registration runs during static initialisation through a comma expression, and the bool exists
// only to force those calls. Each StaticClassInfo call builds its information on demand, so the
// order of initialisation between files does not matter here.
[[maybe_unused]] static const bool commdlgRegistered = (RegisterClass(TOpenDialog::StaticClassInfo()),
                                                        RegisterClass(TSaveDialog::StaticClassInfo()),
                                                        RegisterClass(TColorDialog::StaticClassInfo()), true);
