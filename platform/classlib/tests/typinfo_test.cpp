/*
 * Declares small classes with published property tables and runs type-info lookups on them. The
 * lookups cover listing properties, finding them by name, typed reads and writes, enums and sets
 * by name, dotted paths, binding events to handlers, creating registered classes and integer
 * constant names. Each StaticClassInfo builds a function-local static TClassInfo that points to
 * its parent's info, so the lists start with inherited properties.
 */
#include <gtest/gtest.h>

#include "classlib/components.h"
#include "classlib/typinfo.h"

enum TAlign { alNone, alTop, alBottom, alClient };
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// The names are listed in the enumerators' order, so "alClient" maps to the value alClient.
const TTypeInfo TypeInfo_TAlign{"TAlign", tkEnumeration, {"alNone", "alTop", "alBottom", "alClient"}};
const TTypeInfo TypeInfo_TFontStyles{"TFontStyles", tkSet, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
// An integer type without names; identifiers for its values are registered later with
// RegisterIntegerConsts.
const TTypeInfo TypeInfo_TColor{"TColor", tkInteger};

class TTestFont : public TPersistent {
 public:
  // Declares the StaticClassInfo defined below.
  CLASSLIB_CLASS_INFO
  int Color = 0;
  TFontStyles Style;
  std::string FaceName = "Arial";
  void SetFaceName(const std::string& v) { FaceName = v; }
};

// Color and Style are read and written straight from their fields, given twice. "Name" uses the
// FaceName field with the SetFaceName setter, so the published name differs from the member's.
const TClassInfo& TTestFont::StaticClassInfo() {
  static const TClassInfo info(
      "TTestFont", &TPersistent::StaticClassInfo(),
      {OrdProperty<TTestFont>("Color", TypeInfo_TColor, &TTestFont::Color, &TTestFont::Color, 0),
       OrdProperty<TTestFont>("Style", TypeInfo_TFontStyles, &TTestFont::Style, &TTestFont::Style, 0),
       StrProperty<TTestFont>("Name", &TTestFont::FaceName, &TTestFont::SetFaceName)});
  return info;
}

class TTestLabel : public TComponent {
 public:
  CLASSLIB_CLASS_INFO
  explicit TTestLabel(TComponent* owner) : TComponent(owner) {}

  TAlign Align() const { return align_; }
  void SetAlign(TAlign v) { align_ = v; }
  TTestFont* Font() { return &font_; }
  // The setter for the Font property copies only Color into the embedded font. The getter hands
  // out the embedded font_ itself.
  void SetFont(TTestFont* v) { font_.Color = v->Color; }
  std::string Caption;
  bool Checked = false;
  long double Ratio = 1.5L;
  TNotifyEvent OnClick;

 private:
  TAlign align_ = alNone;
  TTestFont font_;
};

// Ratio has no setter, so SetFloatProp on it throws. CreateComponent is the factory that
// FindClass(...).Create() returns.
const TClassInfo& TTestLabel::StaticClassInfo() {
  static const TClassInfo info(
      "TTestLabel", &TComponent::StaticClassInfo(),
      {OrdProperty<TTestLabel>("Align", TypeInfo_TAlign, &TTestLabel::Align, &TTestLabel::SetAlign, alNone),
       StrProperty<TTestLabel>("Caption", &TTestLabel::Caption, &TTestLabel::Caption),
       OrdProperty<TTestLabel>("Checked", TypeInfo_Boolean, &TTestLabel::Checked, &TTestLabel::Checked, 0),
       FloatProperty<TTestLabel>("Ratio", TypeInfo_Extended, &TTestLabel::Ratio, nullptr),
       ObjectProperty<TTestLabel, TTestFont>("Font", &TTestLabel::Font, &TTestLabel::SetFont),
       EventProperty<TTestLabel>("OnClick", TypeInfo_TNotifyEvent, &TTestLabel::OnClick)},
      {}, &CreateComponent<TTestLabel>);
  return info;
}

class TTestForm : public TComponent {
 public:
  CLASSLIB_CLASS_INFO
  using TComponent::TComponent;
  void btLogoClick(TObject* sender) { clickedBy = sender; }
  void Resized(TObject*, int) {}
  TObject* clickedBy = nullptr;
};

// Publishes no properties, only handlers by name. Resized does not fit a TNotifyEvent.
const TClassInfo& TTestForm::StaticClassInfo() {
  static const TClassInfo info(
      "TTestForm", &TComponent::StaticClassInfo(), {},
      {Handler<TTestForm>("btLogoClick", &TTestForm::btLogoClick), Handler<TTestForm>("Resized", &TTestForm::Resized)});
  return info;
}

// A chain link whose published "Next" is of its own class.
class TTestLink : public TPersistent {
 public:
  CLASSLIB_CLASS_INFO
  TTestLink* Next() const { return next_; }
  void SetNext(TTestLink* v) { next_ = v; }
  int Value = 0;

 private:
  TTestLink* next_ = nullptr;
};

// Next names its own class while that class's info is still being built; a test below checks that
// its ClassType is this very info.
const TClassInfo& TTestLink::StaticClassInfo() {
  static const TClassInfo info(
      "TTestLink", &TPersistent::StaticClassInfo(),
      {ObjectProperty<TTestLink, TTestLink>("Next", &TTestLink::Next, &TTestLink::SetNext),
       OrdProperty<TTestLink>("Value", TypeInfo_Integer, &TTestLink::Value, &TTestLink::Value, 0)});
  return info;
}

TEST(TypInfo, ListsPublishedPropertiesAncestorsFirst) {
  TTestLabel label(nullptr);
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(label)) names.push_back(p->Name);
  // Name and Tag, inherited from TComponent, come before TTestLabel's own properties.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Name", "Tag", "Align", "Caption", "Checked", "Ratio", "Font", "OnClick"}));
  // Lookup ignores letter case, and a name that is not found gives null.
  EXPECT_EQ(GetPropInfo(label, "caption"), GetPropInfo(label, "Caption"));
  EXPECT_EQ(GetPropInfo(label, "Missing"), nullptr);
  EXPECT_EQ(GetPropInfo(label, "Tag")->Default, 0);
  EXPECT_TRUE(label.ClassInfo().InheritsFrom(TComponent::StaticClassInfo()));
}

TEST(TypInfo, ReadsAndWritesByKind) {
  TTestLabel label(nullptr);
  SetStrProp(label, *GetPropInfo(label, "Name"), "laJokeFile");
  EXPECT_EQ(label.Name(), "laJokeFile");
  SetOrdProp(label, *GetPropInfo(label, "Tag"), 46371);
  EXPECT_EQ(label.Tag(), 46371);
  SetStrProp(label, *GetPropInfo(label, "Caption"), "c:\\jokes.txt");
  EXPECT_EQ(GetStrProp(label, *GetPropInfo(label, "Caption")), "c:\\jokes.txt");
  EXPECT_EQ(GetFloatProp(label, *GetPropInfo(label, "Ratio")), 1.5L);
  EXPECT_EQ(GetObjectProp(label, *GetPropInfo(label, "Font")), label.Font());

  // Each typed accessor throws EPropertyError in four cases: a read-only property, a string
  // written to an ordinal, an ordinal read from a string, or an object that is not of the
  // property's class.
  EXPECT_THROW(SetFloatProp(label, *GetPropInfo(label, "Ratio"), 2), EPropertyError);
  EXPECT_THROW(SetStrProp(label, *GetPropInfo(label, "Tag"), "1"), EPropertyError);
  EXPECT_THROW(GetOrdProp(label, *GetPropInfo(label, "Caption")), EPropertyError);
  TComponent notAFont(nullptr);
  EXPECT_THROW(SetObjectProp(label, *GetPropInfo(label, "Font"), &notAFont), EPropertyError);
}

TEST(TypInfo, EnumerationsAndSetsByName) {
  TTestLabel label(nullptr);
  const TPropInfo& align = *GetPropInfo(label, "Align");
  // Enum names are matched regardless of case and read back in their declared spelling; Boolean
  // properties take "True".
  SetEnumProp(label, align, "ALCLIENT");
  EXPECT_EQ(label.Align(), alClient);
  EXPECT_EQ(GetEnumProp(label, align), "alClient");
  EXPECT_THROW(SetEnumProp(label, align, "alLeft"), EPropertyError);
  EXPECT_EQ(GetEnumValue(TypeInfo_TAlign, "alLeft"), -1);

  const TPropInfo& checked = *GetPropInfo(label, "Checked");
  SetEnumProp(label, checked, "True");
  EXPECT_TRUE(label.Checked);
  EXPECT_EQ(GetEnumProp(label, checked), "True");

  const TPropPath style = FindPropPath(label, "Font.Style");
  ASSERT_EQ(style.Instance, label.Font());
  // Set text is comma-separated names, with spaces and any case allowed. It is written back in
  // enumerator order without spaces, and "[]" is the empty set.
  SetSetProp(*style.Instance, *style.Prop, "fsItalic, FSBOLD");
  EXPECT_EQ(label.Font()->Style, (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(GetSetProp(*style.Instance, *style.Prop), "fsBold,fsItalic");
  SetSetProp(*style.Instance, *style.Prop, "[]");
  EXPECT_TRUE(label.Font()->Style.Empty());
  // Any unknown name in the list makes the whole assignment throw.
  EXPECT_THROW(SetSetProp(*style.Instance, *style.Prop, "fsBold,fsWide"), EPropertyError);
}

TEST(TypInfo, DottedPathsGoThroughObjectProperties) {
  TTestLabel label(nullptr);
  // Each segment but the last must name an object property, and matching ignores case.
  const TPropPath color = FindPropPath(label, "font.color");
  ASSERT_NE(color.Prop, nullptr);
  SetOrdProp(*color.Instance, *color.Prop, 255);
  EXPECT_EQ(label.Font()->Color, 255);
  const TPropPath name = FindPropPath(label, "Font.Name");
  EXPECT_EQ(GetStrProp(*name.Instance, *name.Prop), "Arial");
  // "Caption.Length" fails because Caption is a string. "Font." and "" fail for their empty
  // segment.
  for (const char* missing : {"Font.Size", "Caption.Length", "Nothing", "Font.", ""})
    EXPECT_EQ(FindPropPath(label, missing).Prop, nullptr) << missing;
}

TEST(TypInfo, AnObjectPropertyMayBeOfItsOwnClass) {
  TTestLink first, second;
  const TPropInfo* next = GetPropInfo(first, "Next");
  ASSERT_NE(next, nullptr);
  // The Next property has kind tkClass and points back to TTestLink's own info.
  EXPECT_EQ(next->Kind(), tkClass);
  EXPECT_EQ(next->PropType().ClassType, &TTestLink::StaticClassInfo());
  SetObjectProp(first, *next, &second);
  EXPECT_EQ(first.Next(), &second);
  const TPropPath value = FindPropPath(first, "Next.Value");
  ASSERT_EQ(value.Instance, &second);
  SetOrdProp(*value.Instance, *value.Prop, 7);
  EXPECT_EQ(second.Value, 7);
  TTestFont notALink;
  // A TTestFont is refused because it is not a TTestLink.
  EXPECT_THROW(SetObjectProp(first, *next, &notALink), EPropertyError);
}

TEST(TypInfo, EventsBindToPublishedHandlersByName) {
  TTestForm form(nullptr);
  TTestLabel* button = new TTestLabel(&form);
  const TPropInfo& onClick = *GetPropInfo(*button, "OnClick");
  // The handler is found by name regardless of case and bound, with the form as its target.
  SetMethodProp(*button, onClick, form, "BTLOGOCLICK");
  ASSERT_TRUE(button->OnClick);
  button->OnClick(button);
  EXPECT_EQ(form.clickedBy, button);
  EXPECT_THROW(SetMethodProp(*button, onClick, form, "NoSuchHandler"), EPropertyError);
  // A handler of another signature does not fit the event.
  EXPECT_THROW(SetMethodProp(*button, onClick, form, "Resized"), EPropertyError);
}

TEST(TypInfo, RegisteredClassesAreCreatedByName) {
  RegisterClass(TTestLabel::StaticClassInfo());
  // GetClass ignores letter case and returns null for unknown names; FindClass throws for them
  // instead.
  EXPECT_EQ(GetClass("TTESTLABEL"), &TTestLabel::StaticClassInfo());
  EXPECT_EQ(GetClass("TUnknown"), nullptr);
  EXPECT_THROW(FindClass("TUnknown"), EClassNotFound);
  TComponent owner(nullptr);
  // Create() gives the registered factory, which builds a component under the given owner; the
  // owner then lists it.
  TComponent* made = FindClass("TTestLabel").Create()(&owner);
  EXPECT_EQ(made->ClassName(), "TTestLabel");
  EXPECT_EQ(owner.Components(0), made);
}

TEST(TypInfo, IntegerConstantsByType) {
  // Nothing is registered for TColor yet, so the lookup is null.
  EXPECT_EQ(FindIdentToInt(TypeInfo_TColor), nullptr);
  RegisterIntegerConsts(
      TypeInfo_TColor,
      [](const std::string& ident, std::int64_t& value) {
        if (!SameText(ident, "clRed")) return false;
        value = 255;
        return true;
      },
      [](std::int64_t value, std::string& ident) {
        if (value != 255) return false;
        ident = "clRed";
        return true;
      });
  std::int64_t value = 0;
  ASSERT_NE(FindIdentToInt(TypeInfo_TColor), nullptr);
  // The registered functions are looked up by type info: ident to value, and value to ident.
  EXPECT_TRUE((*FindIdentToInt(TypeInfo_TColor))("CLRED", value));
  EXPECT_EQ(value, 255);
  std::string ident;
  EXPECT_TRUE((*FindIntToIdent(TypeInfo_TColor))(255, ident));
  EXPECT_EQ(ident, "clRed");
  // TypeInfo_Integer has no constants of its own.
  EXPECT_EQ(FindIntToIdent(TypeInfo_Integer), nullptr);
}
