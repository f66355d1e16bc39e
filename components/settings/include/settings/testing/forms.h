/*
 * Test forms for the settings store: two controls that carry a colour Value and a FontName, a
 * component with a collection, a self-stored list of strings and several object properties, a form
 * read from a fixed description with 28 settings, and a form read from any description.
 * TComposerForm copies its description, fills in SaveLocation and reads it into itself, with each
 * named component also landing in its public field. kComposerPaths lists the same bound paths in
 * the same order, and kComposerKey is the registry key under which PS keeps them. Three of the
 * control classes are registered at static initialisation, so the form reader can create them by
 * class name.
 */
#pragma once
// Forms for testing and measuring the settings store: stand-ins for the composer's own controls
// (colour buttons with a Value, font combo boxes with a FontName), a component with a collection
// and a property it stores itself, a form shaped like the composer's main window with its 28
// settings in stored order, and a form built from any description.
#include <string>
#include <vector>

#include "settings/setorras.h"
#include "classlib/collections.h"
#include "classlib/extctrls.h"
#include "classlib/formreader.h"
#include "classlib/formtext.h"
#include "classlib/formwriter.h"
#include "classlib/forms.h"
#include "classlib/spin.h"
#include "classlib/stdctrls.h"

// The colour button's stand-in: a control with an integer Value of colour type.
class TTestColorButton : public TGraphicControl {
 public:
  // The class info below gives Value colour type information, so a description can name it by
  // colour identifier, as in "Value = clBlue".
  CLASSLIB_CLASS_INFO
  using TGraphicControl::TGraphicControl;
  TColor Value() const { return value_; }
  void SetValue(TColor v) { value_ = v; }

 private:
  // The colour a control has when its description does not set Value.
  TColor value_ = clBlack;
};

// The font combo box's stand-in: a control with a FontName.
class TTestFontCombo : public TGraphicControl {
 public:
  CLASSLIB_CLASS_INFO
  using TGraphicControl::TGraphicControl;
  // An empty FontName is what a combo gets when its description does not set one.
  const std::string& FontName() const { return fontName_; }
  void SetFontName(const std::string& v) { fontName_ = v; }

 private:
  std::string fontName_;
};

// A component with a property it stores itself ("Notes", a list of strings) and a collection.
class TTestPanelItem : public TCollectionItem {
 public:
  // Items are made by the collection from its item class, so this class needs no creator and is
  // not registered.
  CLASSLIB_CLASS_INFO
  using TCollectionItem::TCollectionItem;
  // Starts at 50, the same default the class info gives the Width property.
  int Width = 50;
  std::string Text;
};

// Owns its collection and its font, which the destructor deletes, while Partner only refers to
// another component and is never freed here.
class TTestKeeper : public TComponent {
 public:
  CLASSLIB_CLASS_INFO
  explicit TTestKeeper(TComponent* owner) : TComponent(owner) {}
  ~TTestKeeper() override {
    delete panels_;
    delete font_;
  }
  TCollection* Panels() const { return panels_; }
  // Copies the items of v into the collection this component already owns, so the owned pointer
  // never changes and v stays with its caller.
  void SetPanels(TCollection* v) { panels_->Assign(v); }
  // Not a published property: it reaches the stream only through DefineProperties, so it is the
  // property a hidden-properties setting can target.
  std::vector<std::string> Notes;
  TComponent* Partner = nullptr;
  void SetPartner(TComponent* v) { Partner = v; }
  TFont* Font() const { return font_; }
  // Always reads as null, and its setter throws the value away.
  TFont* Missing() const { return nullptr; }
  void SetMissing(TFont*) {}

 protected:
  // Defines "Notes" with both a reader and a writer, which is what the hidden-properties filer
  // needs in order to record it.
  void DefineProperties(TFiler* Filer) override;

 private:
  // The collection is owned by this component and makes TTestPanelItem items.
  TCollection* panels_ = new TCollection(TCollectionItemClass::Of<TTestPanelItem>(), this);
  TFont* font_ = new TFont;
};

// The form key of fmLogo that PS builds from the description: company and software names, no part
// for the empty SoftwareVersion, then the form name. Bound settings lie one level lower, e.g.
// "seFirst.Value" at this key plus "\seFirst", value name "Value".
inline constexpr char kComposerKey[] = "Software\\Halvetra\\Tarnquill\\fmLogo";

// The composer's window as the settings store sees it: its 28 settings in stored order, with
// standard controls and the stand-ins above for the composer's own ones.
class TComposerForm : public TForm {
 public:
  CLASSLIB_CLASS_INFO
  // SaveLocation: pslUser as the composer keeps it, or pslRegistry to save on closing.
  explicit TComposerForm(TComponent* owner, const std::string& saveLocation = "pslUser");

  TLabel* laJokeFile = nullptr;
  TRadioGroup* rgBackground = nullptr;
  // Each field stays null until the constructor's ReadComponentText fills it from the component of
  // the same name.
  TTestColorButton *cbSingleColor = nullptr, *cbFromColor = nullptr, *cbToColor = nullptr;
  TButton* btBitmap = nullptr;
  TCheckBox* cbTiled = nullptr;
  TEdit *edFirst = nullptr, *edLast = nullptr;
  TTestFontCombo *FirstFont = nullptr, *LastFont = nullptr;
  TTestColorButton *FirstFontColor = nullptr, *LastFontColor = nullptr;
  TSpinEdit *seFirst = nullptr, *seLast = nullptr, *seAnimation = nullptr, *seSections = nullptr;
  TRadioGroup *rgFirstEffect = nullptr, *rgLastEffect = nullptr;
  TTestColorButton *cbFirstShadowColor = nullptr, *cbLastShadowColor = nullptr;
  TCheckBox *cbFirstBold = nullptr, *cbFirstItalic = nullptr, *cbLastBold = nullptr, *cbLastItalic = nullptr;
  TTestColorButton *StartColor = nullptr, *EndColor = nullptr;
  // The form's settings component, read last from the description.
  TPFormSettings* PS = nullptr;
};

// Any form from a description given in the test; its components are found by name.
class TDescribedForm : public TForm {
 public:
  CLASSLIB_CLASS_INFO
  TDescribedForm(TComponent* owner, const std::string& description);
  template <class T>
  T* Find(const std::string& name) const {
    // Null when no component has that name, or when the one found is not a T.
    return dynamic_cast<T*>(FindComponent(name));
  }
  // Null unless the description contains a TPFormSettings called "PS".
  TPFormSettings* PS() const { return Find<TPFormSettings>("PS"); }
};

// The bound paths of the composer's settings, in stored order (the 28th is "LogoCheck").
namespace settings_testing {

// Read by TComposerForm after @SAVE@ is replaced. PS reads this list four values at a time (Name,
// BoundProperty, RelAppSetting, Encrypted), giving 27 bound settings with empty names and one free
// setting, "LogoCheck". With MRULength = 0 and FormSaveOpt = [pfsLeft, pfsTop], Left and Top are
// the only placement options kept, and the keys go under HKEY_LOCAL_MACHINE.
inline constexpr char kComposerDescription[] = R"(
object fmLogo: TComposerForm
  Left = 186
  Top = 108
  BorderStyle = bsDialog
  Caption = 'Tarnquill'
  ClientWidth = 592
  ClientHeight = 294
  Font.Name = 'Arial'
  object laJokeFile: TLabel
    Left = 148
    Top = 8
    Width = 120
    Height = 24
    Caption = ''
  end
  object rgBackground: TRadioGroup
    Left = 288
    Top = 8
    Width = 120
    Height = 24
    Items.Strings = ('Single' 'Degraded' 'Bitmap')
    ItemIndex = 0
  end
  object cbSingleColor: TTestColorButton
    Left = 428
    Top = 8
    Width = 120
    Height = 24
    Value = clBlue
  end
  object cbFromColor: TTestColorButton
    Left = 8
    Top = 38
    Width = 120
    Height = 24
    Value = clBlue
  end
  object cbToColor: TTestColorButton
    Left = 148
    Top = 38
    Width = 120
    Height = 24
    Value = clBlack
  end
  object btBitmap: TButton
    Left = 288
    Top = 38
    Width = 120
    Height = 24
    Caption = ''
  end
  object cbTiled: TCheckBox
    Left = 428
    Top = 38
    Width = 120
    Height = 24
    Caption = 'Tiled'
  end
  object FirstFont: TTestFontCombo
    Left = 8
    Top = 68
    Width = 120
    Height = 24
    FontName = 'Arial'
  end
  object seFirst: TSpinEdit
    Left = 148
    Top = 68
    Width = 120
    Height = 24
    MinValue = 8
    MaxValue = 124
    Value = 24
  end
  object FirstFontColor: TTestColorButton
    Left = 288
    Top = 68
    Width = 120
    Height = 24
    Value = clYellow
  end
  object cbFirstBold: TCheckBox
    Left = 428
    Top = 68
    Width = 120
    Height = 24
    Caption = 'Bold'
  end
  object cbFirstItalic: TCheckBox
    Left = 8
    Top = 98
    Width = 120
    Height = 24
    Caption = 'Italic'
  end
  object rgFirstEffect: TRadioGroup
    Left = 148
    Top = 98
    Width = 120
    Height = 24
    Items.Strings = ('Nothing' 'Shadow' '3D')
    ItemIndex = 0
  end
  object cbFirstShadowColor: TTestColorButton
    Left = 288
    Top = 98
    Width = 120
    Height = 24
    Value = clBlack
  end
  object edFirst: TEdit
    Left = 428
    Top = 98
    Width = 120
    Height = 24
    Text = 'This is the default question'
  end
  object LastFont: TTestFontCombo
    Left = 8
    Top = 128
    Width = 120
    Height = 24
    FontName = 'Arial'
  end
  object seLast: TSpinEdit
    Left = 148
    Top = 128
    Width = 120
    Height = 24
    MinValue = 8
    MaxValue = 124
    Value = 16
  end
  object LastFontColor: TTestColorButton
    Left = 288
    Top = 128
    Width = 120
    Height = 24
    Value = clRed
  end
  object cbLastBold: TCheckBox
    Left = 428
    Top = 128
    Width = 120
    Height = 24
    Caption = 'Bold'
  end
  object cbLastItalic: TCheckBox
    Left = 8
    Top = 158
    Width = 120
    Height = 24
    Caption = 'Italic'
  end
  object rgLastEffect: TRadioGroup
    Left = 148
    Top = 158
    Width = 120
    Height = 24
    Items.Strings = ('Nothing' 'Shadow' '3D')
    ItemIndex = 0
  end
  object cbLastShadowColor: TTestColorButton
    Left = 288
    Top = 158
    Width = 120
    Height = 24
    Value = clBlack
  end
  object edLast: TEdit
    Left = 428
    Top = 158
    Width = 120
    Height = 24
    Text = 'This is the default answer'
  end
  object seAnimation: TSpinEdit
    Left = 8
    Top = 188
    Width = 120
    Height = 24
    MinValue = 4
    MaxValue = 32
    Value = 4
  end
  object seSections: TSpinEdit
    Left = 148
    Top = 188
    Width = 120
    Height = 24
    MinValue = 4
    MaxValue = 64
    Value = 4
  end
  object StartColor: TTestColorButton
    Left = 288
    Top = 188
    Width = 120
    Height = 24
    Value = clBlue
  end
  object EndColor: TTestColorButton
    Left = 428
    Top = 188
    Width = 120
    Height = 24
    Value = clNavy
  end
  object PS: TPFormSettings
    CompanyName = 'Halvetra'
    SoftwareName = 'Tarnquill'
    SoftwareVersion = ''
    RegistryRootKey = prkLocalMachine
    FormSaveOpt = [pfsLeft, pfsTop]
    SaveLocation = @SAVE@
    MRULength = 0
    Settings = (
      '' 'laJokeFile.Caption' '' False
      '' 'rgBackground.ItemIndex' '' False
      '' 'cbSingleColor.Value' '' False
      '' 'cbFromColor.Value' '' False
      '' 'cbToColor.Value' '' False
      '' 'btBitmap.Caption' '' False
      '' 'cbTiled.Checked' '' False
      '' 'edFirst.Text' '' False
      '' 'edLast.Text' '' False
      '' 'FirstFont.FontName' '' False
      '' 'FirstFontColor.Value' '' False
      '' 'seFirst.Value' '' False
      '' 'seLast.Value' '' False
      '' 'rgFirstEffect.ItemIndex' '' False
      '' 'rgLastEffect.ItemIndex' '' False
      '' 'cbFirstShadowColor.Value' '' False
      '' 'cbLastShadowColor.Value' '' False
      '' 'cbFirstBold.Checked' '' False
      '' 'cbFirstItalic.Checked' '' False
      '' 'cbLastBold.Checked' '' False
      '' 'cbLastItalic.Checked' '' False
      '' 'LastFont.FontName' '' False
      '' 'LastFontColor.Value' '' False
      '' 'seAnimation.Value' '' False
      '' 'seSections.Value' '' False
      '' 'StartColor.Value' '' False
      '' 'EndColor.Value' '' False
      'LogoCheck' '' '' False)
  end
end
)";

}  // namespace settings_testing

// The 27 bound paths in the description's stored order. "LogoCheck" is left out because it is free
// and bound to no property.
inline const std::vector<std::string> kComposerPaths = {"laJokeFile.Caption",
                                                        "rgBackground.ItemIndex",
                                                        "cbSingleColor.Value",
                                                        "cbFromColor.Value",
                                                        "cbToColor.Value",
                                                        "btBitmap.Caption",
                                                        "cbTiled.Checked",
                                                        "edFirst.Text",
                                                        "edLast.Text",
                                                        "FirstFont.FontName",
                                                        "FirstFontColor.Value",
                                                        "seFirst.Value",
                                                        "seLast.Value",
                                                        "rgFirstEffect.ItemIndex",
                                                        "rgLastEffect.ItemIndex",
                                                        "cbFirstShadowColor.Value",
                                                        "cbLastShadowColor.Value",
                                                        "cbFirstBold.Checked",
                                                        "cbFirstItalic.Checked",
                                                        "cbLastBold.Checked",
                                                        "cbLastItalic.Checked",
                                                        "LastFont.FontName",
                                                        "LastFontColor.Value",
                                                        "seAnimation.Value",
                                                        "seSections.Value",
                                                        "StartColor.Value",
                                                        "EndColor.Value"};

inline TComposerForm::TComposerForm(TComponent* owner, const std::string& saveLocation) : TForm(owner) {
  // Works on a copy so the shared constant stays untouched and each form can get its own
  // SaveLocation.
  std::string text = settings_testing::kComposerDescription;
  // Replaces the 6 characters of "@SAVE@" with the enumerator name. For example, "pslRegistry"
  // gives the line "SaveLocation = pslRegistry".
  text.replace(text.find("@SAVE@"), 6, saveLocation);
  // Each FormField pairs a component name in the description with the field that receives the
  // component read under that name.
  ReadComponentText(text, this,
                    {FormField("laJokeFile", laJokeFile),
                     FormField("rgBackground", rgBackground),
                     FormField("cbSingleColor", cbSingleColor),
                     FormField("cbFromColor", cbFromColor),
                     FormField("cbToColor", cbToColor),
                     FormField("btBitmap", btBitmap),
                     FormField("cbTiled", cbTiled),
                     FormField("edFirst", edFirst),
                     FormField("edLast", edLast),
                     FormField("FirstFont", FirstFont),
                     FormField("LastFont", LastFont),
                     FormField("FirstFontColor", FirstFontColor),
                     FormField("LastFontColor", LastFontColor),
                     FormField("seFirst", seFirst),
                     FormField("seLast", seLast),
                     FormField("seAnimation", seAnimation),
                     FormField("seSections", seSections),
                     FormField("rgFirstEffect", rgFirstEffect),
                     FormField("rgLastEffect", rgLastEffect),
                     FormField("cbFirstShadowColor", cbFirstShadowColor),
                     FormField("cbLastShadowColor", cbLastShadowColor),
                     FormField("cbFirstBold", cbFirstBold),
                     FormField("cbFirstItalic", cbFirstItalic),
                     FormField("cbLastBold", cbLastBold),
                     FormField("cbLastItalic", cbLastItalic),
                     FormField("StartColor", StartColor),
                     FormField("EndColor", EndColor),
                     FormField("PS", PS)});
  // Called only after reading has filled every field, so AfterConstruction runs on a form whose
  // components and settings are all in place.
  AfterConstruction();
}

inline const TClassInfo& TComposerForm::StaticClassInfo() {
  // Holds only the class name and its parent, with no published properties and no creator, because
  // the form is built by its own constructor.
  static const TClassInfo info("TComposerForm", &TForm::StaticClassInfo());
  return info;
}

inline TDescribedForm::TDescribedForm(TComponent* owner, const std::string& description) : TForm(owner) {
  // Reads components, properties and PS's settings list straight from the test's text, with no
  // placeholder to fill.
  ReadComponentText(description, this);
  AfterConstruction();
}

inline const TClassInfo& TDescribedForm::StaticClassInfo() {
  static const TClassInfo info("TDescribedForm", &TForm::StaticClassInfo());
  return info;
}

inline const TClassInfo& TTestColorButton::StaticClassInfo() {
  using C = TTestColorButton;
  // CreateComponent lets the form reader create this control when a description names its class.
  static const TClassInfo info("TTestColorButton", &TGraphicControl::StaticClassInfo(),
                               {OrdProperty<C>("Value", TypeInfo_TColor, &C::Value, &C::SetValue)}, {},
                               CreateComponent<C>);
  return info;
}

inline const TClassInfo& TTestFontCombo::StaticClassInfo() {
  using C = TTestFontCombo;
  static const TClassInfo info("TTestFontCombo", &TGraphicControl::StaticClassInfo(),
                               {StrProperty<C>("FontName", &C::FontName, &C::SetFontName)}, {}, CreateComponent<C>);
  return info;
}

inline const TClassInfo& TTestPanelItem::StaticClassInfo() {
  using C = TTestPanelItem;
  // Width and Text each use the field itself as both getter and setter, so reading and writing go
  // straight to the members.
  static const TClassInfo info("TTestPanelItem", &TCollectionItem::StaticClassInfo(),
                               {OrdProperty<C>("Width", TypeInfo_Integer, &C::Width, &C::Width, 50),
                                StrProperty<C>("Text", &C::Text, &C::Text)});
  return info;
}

inline void TTestKeeper::DefineProperties(TFiler* Filer) {
  // The base class defines its properties first; Notes is added after them.
  TComponent::DefineProperties(Filer);
  Filer->DefineProperty(
      "Notes",
      [this](TReader* Reader) {
        // The list is collected into a local vector and assigned only once it has been read to the
        // end, so a read that raises partway leaves Notes as it was.
        std::vector<std::string> notes;
        Reader->ReadListBegin();
        while (!Reader->EndOfList()) notes.push_back(Reader->ReadString());
        Reader->ReadListEnd();
        Notes = notes;
      },
      [this](TWriter* Writer) {
        Writer->WriteListBegin();
        // The output is one list of strings, the same shape the reader above expects back.
        for (const std::string& note : Notes) Writer->WriteString(note);
        Writer->WriteListEnd();
      },
      !Notes.empty());
}

inline const TClassInfo& TTestKeeper::StaticClassInfo() {
  using C = TTestKeeper;
  static const TClassInfo info("TTestKeeper", &TComponent::StaticClassInfo(),
                               {ObjectProperty<C, TCollection>("Panels", &C::Panels, &C::SetPanels),
                                ObjectProperty<C, TComponent>("Partner", &C::Partner, &C::SetPartner),
                                ObjectProperty<C, TFont>("Font", &C::Font, nullptr),
                                ObjectProperty<C, TFont>("Missing", &C::Missing, &C::SetMissing)},
                               {}, CreateComponent<C>);
  return info;
}

// The comma expression registers the three classes during static initialisation, and as an inline
// variable it is defined once for the whole program, however many sources include the header.
[[maybe_unused]] inline const bool testClassesRegistered = (RegisterClass(TTestColorButton::StaticClassInfo()),
                                                            RegisterClass(TTestFontCombo::StaticClassInfo()),
                                                            RegisterClass(TTestKeeper::StaticClassInfo()), true);
