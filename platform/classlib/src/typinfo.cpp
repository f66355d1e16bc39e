// Published properties by name, the class registry and the integer-constant registry.
#include <map>

#include "classlib/typinfo.h"

// These shared type descriptions are compared by address in the integer-constant registry below.
// Boolean is an enumeration whose names sit at ordinals 0 and 1.
const TTypeInfo TypeInfo_Integer{"Integer", tkInteger};
const TTypeInfo TypeInfo_Char{"Char", tkChar};
const TTypeInfo TypeInfo_Boolean{"Boolean", tkEnumeration, {"False", "True"}};
const TTypeInfo TypeInfo_String{"string", tkString};
const TTypeInfo TypeInfo_Extended{"Extended", tkFloat};
const TTypeInfo TypeInfo_TNotifyEvent{"TNotifyEvent", tkMethod};

// The class's own TTypeInfo points back at this object, so a tkClass type leads to its class
// description.
TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, std::vector<TPropInfo> properties,
                       std::vector<TMethodEntry> methods, TFactory create)
    : type_{std::move(name), tkClass, {}, this},
      parent_(parent),
      properties_(std::move(properties)),
      methods_(std::move(methods)),
      create_(std::move(create)) {}

// The walk starts at the class itself, so every class inherits from itself.
bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const {
  for (const TClassInfo* c = this; c; c = c->parent_)
    if (c == &ancestor) return true;
  return false;
}

// Ancestors' properties come first, by recursion to the root. The pointers refer into each class's
// own vector, so they stay valid only while those TClassInfo objects live.
std::vector<const TPropInfo*> TClassInfo::Properties() const {
  std::vector<const TPropInfo*> list = parent_ ? parent_->Properties() : std::vector<const TPropInfo*>{};
  for (const TPropInfo& p : properties_) list.push_back(&p);
  return list;
}

// Matching is case-insensitive, and the nearest class is searched first, so a descendant's
// property hides an ancestor's property of the same name.
const TPropInfo* TClassInfo::FindProperty(const std::string& name) const {
  for (const TClassInfo* c = this; c; c = c->parent_)
    for (const TPropInfo& p : c->properties_)
      if (SameText(p.Name, name)) return &p;
  return nullptr;
}

// Handlers are looked up the same way as properties: case-insensitively, nearest class first.
const TMethodEntry* TClassInfo::FindMethod(const std::string& name) const {
  for (const TClassInfo* c = this; c; c = c->parent_)
    for (const TMethodEntry& m : c->methods_)
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

const TPropInfo* GetPropInfo(const TObject& instance, const std::string& name) {
  return instance.ClassInfo().FindProperty(name);
}

std::vector<const TPropInfo*> GetPropList(const TObject& instance) { return instance.ClassInfo().Properties(); }

namespace {

[[noreturn]] void WrongType(const TPropInfo& prop) {
  throw EPropertyError("Invalid property type: %s", {prop.PropType().Name});
}

// For a getter, only the accessor's presence is checked. A property of the wrong kind has no
// accessor of that kind, so its absence is reported as a type error.
template <class F>
const F& Getter(const TPropInfo& prop, const F& accessor) {
  if (!accessor) WrongType(prop);
  return accessor;
}

// The kind is checked before the accessor, so a wrong-kind property reports a type error even when
// it is also read-only.
template <class F>
const F& Setter(const TPropInfo& prop, const F& accessor, bool kindFits) {
  if (!kindFits) WrongType(prop);
  if (!accessor) throw EPropertyError("Property is read-only");
  return accessor;
}

// Enumerations and sets count as ordinal because their values travel through the integer
// accessors: an ordinal for an enumeration, a bit mask for a set.
bool Ordinal(const TPropInfo& prop) {
  const TTypeKind k = prop.Kind();
  return k == tkInteger || k == tkChar || k == tkEnumeration || k == tkSet;
}

}  // namespace

std::int64_t GetOrdProp(TObject& instance, const TPropInfo& prop) { return Getter(prop, prop.GetOrd)(instance); }

void SetOrdProp(TObject& instance, const TPropInfo& prop, std::int64_t value) {
  Setter(prop, prop.SetOrd, Ordinal(prop))(instance, value);
}

std::string GetStrProp(TObject& instance, const TPropInfo& prop) { return Getter(prop, prop.GetStr)(instance); }

void SetStrProp(TObject& instance, const TPropInfo& prop, const std::string& value) {
  Setter(prop, prop.SetStr, prop.Kind() == tkString)(instance, value);
}

long double GetFloatProp(TObject& instance, const TPropInfo& prop) { return Getter(prop, prop.GetFloat)(instance); }

void SetFloatProp(TObject& instance, const TPropInfo& prop, long double value) {
  Setter(prop, prop.SetFloat, prop.Kind() == tkFloat)(instance, value);
}

TObject* GetObjectProp(TObject& instance, const TPropInfo& prop) { return Getter(prop, prop.GetObject)(instance); }

void SetObjectProp(TObject& instance, const TPropInfo& prop, TObject* value) {
  Setter(prop, prop.SetObject, prop.Kind() == tkClass)(instance, value);
}

std::string GetEnumProp(TObject& instance, const TPropInfo& prop) {
  if (prop.Kind() != tkEnumeration) WrongType(prop);
  // An ordinal outside the type's name list yields an empty string rather than an error.
  return GetEnumName(prop.PropType(), GetOrdProp(instance, prop));
}

void SetEnumProp(TObject& instance, const TPropInfo& prop, const std::string& name) {
  if (prop.Kind() != tkEnumeration) WrongType(prop);
  // The name is matched case-insensitively, so "true" sets a Boolean to 1. An unknown name gives
  // -1, which is rejected before anything is written.
  const int value = GetEnumValue(prop.PropType(), name);
  if (value < 0) throw EPropertyError("Invalid property value");
  SetOrdProp(instance, prop, value);
}

std::string GetSetProp(TObject& instance, const TPropInfo& prop) {
  if (prop.Kind() != tkSet) WrongType(prop);
  // The stored value is a bit mask. Only its low 32 bits are read.
  return SetToString(prop.PropType(), static_cast<std::uint32_t>(GetOrdProp(instance, prop)));
}

void SetSetProp(TObject& instance, const TPropInfo& prop, const std::string& text) {
  if (prop.Kind() != tkSet) WrongType(prop);
  SetOrdProp(instance, prop, StringToSet(prop.PropType(), text));
}

void SetMethodProp(TObject& instance, const TPropInfo& prop, TObject& handlerOwner, const std::string& handlerName) {
  // The setter is fetched first, so a kind or read-only error is raised before the handler name is
  // looked up.
  const auto& set = Setter(prop, prop.SetMethod, prop.Kind() == tkMethod);
  // The handler is searched in handlerOwner's class chain and bound to handlerOwner, which need
  // not be the instance whose property is set.
  const TMethodEntry* method = handlerOwner.ClassInfo().FindMethod(handlerName);
  if (!method) throw EPropertyError("Invalid property value");
  set(instance, method->Bind(handlerOwner));
}

std::string GetEnumName(const TTypeInfo& type, std::int64_t value) {
  if (value < 0 || value >= static_cast<std::int64_t>(type.Names.size())) return {};
  return type.Names[static_cast<std::size_t>(value)];
}

int GetEnumValue(const TTypeInfo& type, const std::string& name) {
  for (std::size_t i = 0; i < type.Names.size(); ++i)
    if (SameText(type.Names[i], name)) return static_cast<int>(i);
  return -1;
}

// Bit i names element i. Elements are joined by bare commas, with no brackets. For example, with
// names {A, B, C}, bits 5 gives "A,C". Bits at or above the name count, or above 31, are dropped.
std::string SetToString(const TTypeInfo& type, std::uint32_t bits) {
  std::string text;
  for (std::size_t i = 0; i < type.Names.size() && i < 32; ++i) {
    if (!(bits & (std::uint32_t{1} << i))) continue;
    if (!text.empty()) text += ',';
    text += type.Names[i];
  }
  return text;
}

std::uint32_t StringToSet(const TTypeInfo& type, const std::string& text) {
  // Surrounding brackets and blanks are optional, so "[A, C]" and "A,C" both give 5 with the names
  // above.
  std::string body = Trim(text);
  if (!body.empty() && body.front() == '[') body.erase(0, 1);
  if (!body.empty() && body.back() == ']') body.pop_back();
  std::uint32_t bits = 0;
  std::size_t start = 0;
  // The <= lets the text after the last comma be read. An empty body runs once, finds an empty
  // name and returns 0. Empty items such as those in "A,,C" are skipped, and an unknown name
  // throws.
  while (start <= body.size()) {
    std::size_t comma = body.find(',', start);
    if (comma == std::string::npos) comma = body.size();
    const std::string name = Trim(body.substr(start, comma - start));
    if (!name.empty()) {
      const int ordinal = GetEnumValue(type, name);
      if (ordinal < 0 || ordinal >= 32) throw EPropertyError("Invalid property element: %s", {name});
      bits |= std::uint32_t{1} << ordinal;
    }
    start = comma + 1;
  }
  return bits;
}

// A dotted path walks object-valued properties. For "Font.Color", Font is found on root and must
// be of class kind, its object is fetched, and Color is looked up on that object. The result is
// the last object and its property. An unknown name, a non-object step or a null object midway all
// give an empty result.
TPropPath FindPropPath(TObject& root, const std::string& path) {
  TObject* current = &root;
  std::size_t start = 0;
  while (current) {
    const std::size_t dot = path.find('.', start);
    // When no dot remains, dot is npos and substr takes the rest of the path.
    const TPropInfo* prop = GetPropInfo(*current, path.substr(start, dot - start));
    if (!prop) return {};
    if (dot == std::string::npos) return {current, prop};
    if (prop->Kind() != tkClass) return {};
    current = GetObjectProp(*current, *prop);
    start = dot + 1;
  }
  return {};
}

namespace {

// The map is created on first use, so a registration made from another file's static initialiser
// always finds it constructed.
std::map<std::string, const TClassInfo*>& Classes() {
  static std::map<std::string, const TClassInfo*> classes;
  return classes;
}

struct TIntConsts {
  TIdentToInt IdentToInt;
  TIntToIdent IntToIdent;
};

std::map<const TTypeInfo*, TIntConsts>& IntConsts() {
  static std::map<const TTypeInfo*, TIntConsts> consts;
  return consts;
}

}  // namespace

// Names are stored upper-cased, so lookups ignore case. Registering a second class under the same
// name replaces the first.
void RegisterClass(const TClassInfo& info) { Classes()[UpperCase(info.Name())] = &info; }

const TClassInfo* GetClass(const std::string& name) {
  const auto found = Classes().find(UpperCase(name));
  return found == Classes().end() ? nullptr : found->second;
}

const TClassInfo& FindClass(const std::string& name) {
  const TClassInfo* info = GetClass(name);
  if (!info) throw EClassNotFound("Class %s not found", {name});
  return *info;
}

// The key is the address of the type description, so lookups must pass the same TTypeInfo object.
// Registering again replaces both converters together.
void RegisterIntegerConsts(const TTypeInfo& type, TIdentToInt identToInt, TIntToIdent intToIdent) {
  IntConsts()[&type] = {std::move(identToInt), std::move(intToIdent)};
}

// The returned pointer refers into the map's node, which std::map keeps in place while other
// entries are added.
const TIdentToInt* FindIdentToInt(const TTypeInfo& type) {
  const auto found = IntConsts().find(&type);
  return found == IntConsts().end() ? nullptr : &found->second.IdentToInt;
}

const TIntToIdent* FindIntToIdent(const TTypeInfo& type) {
  const auto found = IntConsts().find(&type);
  return found == IntConsts().end() ? nullptr : &found->second.IntToIdent;
}
