// The component reader over the binary form format.
#include "classlib/formreader.h"

#include <cstring>
#include <limits>

#include "classlib/collections.h"
#include "classlib/scope_exit.h"
#include "classlib/typinfo.h"
#include "win32/little_endian.h"

// ReadFloat copies exactly 10 stream bytes into a long double, and ConvertNumber writes the first
// 10 bytes of one. The two only agree when long double is the 80-bit extended type with a 64-bit
// mantissa, so any other layout stops the build here.
static_assert(std::numeric_limits<long double>::digits == 64, "the 10-byte extended needs x87 long double");

namespace {

// Every binary description must begin with these four bytes. ReadRootComponent compares them with
// memcmp, and TTextConverter::Convert writes the same four characters.
constexpr char kSignature[4] = {'T', 'P', 'F', '0'};

}  // namespace

// Every read goes through Stream at its current position. ReadRootComponent expects it to sit on
// the signature.
TReader::TReader(TStream* Stream) : stream_(Stream) {}

// ---- Values -----------------------------------------------------------------------------------

void TReader::Read(void* Buffer, std::int64_t Count) {
  // A short read counts as malformed data, not as end of input. Each caller therefore either gets
  // all Count bytes or an EReadError.
  if (stream_->Read(Buffer, Count) != Count) throw EReadError("Invalid stream format");
}

std::uint8_t TReader::ReadByte() {
  std::uint8_t b = 0;
  Read(&b, 1);
  return b;
}

// The one-byte length limits a short string to 0–255 characters. A zero length byte gives an empty
// string, which ReadSetNames and SkipValue treat as the end of a set.
std::string TReader::ReadShortString() {
  std::string s(ReadByte(), '\0');
  if (!s.empty()) Read(s.data(), static_cast<std::int64_t>(s.size()));
  return s;
}

// The 4-byte little-endian count is checked against the bytes left in the stream. For example, a
// count of 1000 with 40 bytes remaining throws here, before ReadString or DefineBinaryProperty
// sizes a buffer for it.
std::int64_t TReader::ReadCount() {
  std::uint8_t b[4];
  Read(b, 4);
  const std::int64_t count = ReadLE32(b);
  // The data must be there before anything is allocated for it.
  if (count > stream_->Size() - stream_->Position()) throw EReadError("Invalid stream format");
  return count;
}

// Always throws. Callers rely on that in switch defaults that have no return after the call.
void TReader::ValueError() { throw EReadError("Invalid property value"); }

// The tag byte is cast without a range check. Unknown tags reach the default branches of the
// callers.
TValueType TReader::ReadValue() { return static_cast<TValueType>(ReadByte()); }

// Peeks by reading the tag and seeking back one byte, so the stream must be seekable. At the end
// of the stream the read itself throws, so peeking past the last byte raises EReadError.
TValueType TReader::NextValue() {
  const TValueType v = ReadValue();
  stream_->Seek(-1, soFromCurrent);
  return v;
}

// A vaNull tag ends property lists, child lists, list values and collections. It is left in the
// stream for ReadListEnd to consume.
bool TReader::EndOfList() { return NextValue() == vaNull; }

void TReader::ReadListBegin() {
  if (ReadValue() != vaList) ValueError();
}

void TReader::ReadListEnd() {
  if (ReadValue() != vaNull) ValueError();
}

// Integers arrive in the smallest width the writer chose and are sign-extended back to 64 bits.
// For example, vaInt16 followed by the bytes 0x18 0xFC gives 0xFC18, which reads as -1000.
std::int64_t TReader::ReadInt64() {
  switch (ReadValue()) {
    case vaInt8: {
      std::int8_t v;
      Read(&v, 1);
      return v;
    }
    case vaInt16: {
      std::uint8_t b[2];
      Read(b, 2);
      return static_cast<std::int16_t>(ReadLE16(b));
    }
    case vaInt32: {
      std::uint8_t b[4];
      Read(b, 4);
      return static_cast<std::int32_t>(ReadLE32(b));
    }
    case vaInt64: {
      std::uint8_t b[8];
      Read(b, 8);
      // The 64-bit value is assembled from two little-endian 32-bit halves, low half first.
      return static_cast<std::int64_t>(ReadLE32(b) | std::uint64_t{ReadLE32(b + 4)} << 32);
    }
    default: ValueError();
  }
}

// Accepts any stored width but rejects values outside the int32 range. For example, a vaInt64
// holding 2147483648 raises "Invalid property value".
int TReader::ReadInteger() {
  const std::int64_t v = ReadInt64();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) ValueError();
  return static_cast<int>(v);
}

bool TReader::ReadBoolean() {
  const TValueType v = ReadValue();
  if (v != vaTrue && v != vaFalse) ValueError();
  return v == vaTrue;
}

// An integer tag is accepted and converted, so a float property written as 3 reads as 3.0. Only
// vaExtended carries the 10-byte float.
long double TReader::ReadFloat() {
  if (NextValue() != vaExtended) return static_cast<long double>(ReadInt64());
  // Consumes the vaExtended tag that NextValue only peeked.
  ReadValue();
  long double v = 0;
  // Only the first 10 bytes of v are filled. The zero initialisation keeps any remaining bytes
  // defined.
  Read(&v, 10);
  return v;
}

// Short strings carry a one-byte length. vaLString carries a 4-byte count, which ReadCount
// validates before the string is allocated.
std::string TReader::ReadString() {
  switch (ReadValue()) {
    case vaString: return ReadShortString();
    case vaLString: {
      std::string s(static_cast<std::size_t>(ReadCount()), '\0');
      if (!s.empty()) Read(s.data(), static_cast<std::int64_t>(s.size()));
      return s;
    }
    default: ValueError();
  }
}

// The converter stores True, False and nil under their own tags. They are turned back into text
// here so that enumeration reads, such as Boolean, can look them up by name.
std::string TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent: return ReadShortString();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    default: ValueError();
  }
}

// Used for tkChar properties written as a quoted string. The string must be exactly one character
// long.
char TReader::ReadChar() {
  const std::string s = ReadString();
  if (s.size() != 1) ValueError();
  return s[0];
}

// After the vaSet tag come short-string names up to an empty one. For example, "[a, b]" is stored
// as the tag, 1 'a', 1 'b', 0.
std::vector<std::string> TReader::ReadSetNames() {
  if (ReadValue() != vaSet) ValueError();
  std::vector<std::string> names;
  for (std::string name = ReadShortString(); !name.empty(); name = ReadShortString()) names.push_back(name);
  return names;
}

// Moves past one value of any kind without interpreting it. It recurses into lists and
// collections, following the same layouts that TTextConverter writes.
void TReader::SkipValue() {
  switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: break;
    case vaList:
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    case vaInt8: stream_->Seek(1, soFromCurrent); break;
    case vaInt16: stream_->Seek(2, soFromCurrent); break;
    case vaInt32: stream_->Seek(4, soFromCurrent); break;
    case vaInt64: stream_->Seek(8, soFromCurrent); break;
    case vaExtended: stream_->Seek(10, soFromCurrent); break;
    case vaString:
    case vaIdent: ReadShortString(); break;
    case vaLString:
    // Long strings and binary blocks both carry a 4-byte count. ReadCount checks that count
    // against the bytes left before the seek.
    case vaBinary: stream_->Seek(ReadCount(), soFromCurrent); break;
    case vaSet:
      // The empty body is intended: the condition itself consumes names up to the empty
      // terminator.
      while (!ReadShortString().empty()) {
      }
      break;
    case vaCollection:
      while (!EndOfList()) {
        // An item may carry an integer index before its property list.
        if (NextValue() != vaList) ReadInt64();
        ReadListBegin();
        while (!EndOfList()) {
          ReadShortString();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      break;
    default: throw EReadError("Invalid stream format");
  }
}

// ---- Defined properties -----------------------------------------------------------------------

void TReader::DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc, bool) {
  // Only answers while ReadPropertyAt has stored an unknown property name and the object defines
  // one with the same name, compared case-insensitively. Clearing the name tells ReadPropertyAt
  // that the value was consumed. It also keeps a second definition with the same name from reading
  // again.
  if (definedPropName_.empty() || !ReadData || !SameText(Name, definedPropName_)) return;
  definedPropName_.clear();
  ReadData(this);
}

void TReader::DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc, bool) {
  if (definedPropName_.empty() || !ReadData || !SameText(Name, definedPropName_)) return;
  definedPropName_.clear();
  // The value must be a vaBinary block. Its bytes are copied into a memory stream rewound to 0, so
  // ReadData reads from the start of the data rather than from the reader's stream.
  if (ReadValue() != vaBinary) ValueError();
  TMemoryStream data;
  data.SetSize(ReadCount());
  if (data.Size() > 0) Read(data.Memory(), data.Size());
  data.SetPosition(0);
  ReadData(&data);
}

// ---- Components -------------------------------------------------------------------------------

void TReader::ReadRootComponent(TComponent* Root, const std::vector<TFormField>& Fields) {
  // All per-read state is reset, so one reader can read several roots. fields_ points at the
  // caller's vector, which must stay alive for the whole call.
  root_ = Root;
  fields_ = &Fields;
  fieldBound_.assign(Fields.size(), false);
  loaded_.clear();
  fixups_.clear();

  char signature[4];
  Read(signature, 4);
  if (std::memcmp(signature, kSignature, 4) != 0) throw EReadError("Invalid stream format");

  // itemPosition_ marks where the current item starts. ReadComponentText maps it to a source line
  // when a read fails.
  itemPosition_ = stream_->Position();
  // A first byte whose high nibble is 0xF0 is a flags prefix. For the root it is consumed, and
  // only the child position that follows it is read and dropped.
  const std::uint8_t prefix = NextValue();
  if ((prefix & 0xF0) == 0xF0) {
    ReadByte();
    if (prefix & ffChildPos) ReadInteger();
  }
  ReadShortString();  // the root's class: the root exists already
  const std::string name = ReadShortString();
  // The loading flags are set before any property is read. Setters such as SetStoredClientWidth
  // and SetActiveControl depend on csLoading while the description is applied.
  Root->state_.Include(csLoading).Include(csReading);
  // The root goes first in loaded_, so Loaded runs on it before its children, in the order they
  // were read.
  loaded_.push_back(Root);
  if (!name.empty()) Root->SetName(name);
  ReadComponentData(Root);
  // References are bound only after the whole tree is read. A property can therefore name a
  // component that appears later in the description.
  ResolveFixups();

  // Each field passed in must have been bound to a component of the same name, or the read fails.
  for (std::size_t i = 0; i < Fields.size(); ++i)
    if (!fieldBound_[i])
      throw EReadError("Field %s of %s has no component in the form description", {Fields[i].Name, Root->ClassName()});
  // csReading is cleared on each component before its Loaded call. Loaded runs only once all
  // fields and references are in place.
  for (TComponent* component : loaded_) {
    component->state_.Exclude(csReading);
    component->Loaded();
  }
}

// The header has the same layout as the root's: an optional flags byte, then the class name and
// the component name, followed by the property list and the child list.
void TReader::ReadComponent(TComponent* ParentComponent) {
  itemPosition_ = stream_->Position();
  std::uint8_t flags = 0;
  if ((NextValue() & 0xF0) == 0xF0) {
    flags = ReadByte() & 0x0F;
    // The child position is read and dropped.
    if (flags & ffChildPos) ReadInteger();
  }
  const std::string className = ReadShortString();
  const std::string name = ReadShortString();

  TComponent* component = nullptr;
  // An inherited component already exists under the root and is found by name. Any other component
  // is created from the registered class, with the root as its owner.
  if (flags & ffInherited) {
    component = root_->FindComponent(name);
    if (!component) throw EReadError("Ancestor for '%s' not found", {name});
  } else {
    const TClassInfo& info = FindClass(className);
    // Classes registered without a factory cannot be created from a description.
    if (!info.Create()) throw EReadError("Class %s cannot be created from a form description", {className});
    component = info.Create()(root_);
    component->state_.Include(csLoading).Include(csReading);
    component->SetName(name);
  }
  // Both paths end with the component flagged as loading and reading, and queued in loaded_ for
  // Loaded.
  component->state_.Include(csLoading).Include(csReading);
  loaded_.push_back(component);
  // The field is bound and the parent set before any property is read.
  BindField(component);
  if (auto* child = dynamic_cast<IChildComponent*>(component)) child->SetParentComponent(ParentComponent);
  ReadComponentData(component);
}

// The order of the two vaNull-terminated lists, properties first and then children, is the same as
// the order ConvertObject writes them.
void TReader::ReadComponentData(TComponent* Instance) {
  while (!EndOfList()) ReadProperty(Instance);
  ReadListEnd();
  while (!EndOfList()) ReadComponent(Instance);
  ReadListEnd();
}

// Fields match by case-insensitive name. A field whose Bind rejects the component's type raises.
// Every field with that name is bound, not just the first.
void TReader::BindField(TComponent* Component) {
  for (std::size_t i = 0; i < fields_->size(); ++i) {
    const TFormField& field = (*fields_)[i];
    if (!SameText(field.Name, Component->Name())) continue;
    if (!field.Bind(Component)) throw EReadError("Field %s does not fit a %s", {field.Name, Component->ClassName()});
    fieldBound_[i] = true;
  }
}

// itemPosition_ is saved before the name is read, so a failure maps to the property's own line.
// The caught exception is rethrown as the same object, so its type survives with the prefixed
// message.
void TReader::ReadProperty(TComponent* Component) {
  itemPosition_ = stream_->Position();
  const std::string path = ReadShortString();
  try {
    ReadPropertyAt(*Component, path, Component->Name() + "." + path);
  } catch (Exception& e) {
    e.Message = Format("Error reading %s.%s: %s", {Component->Name(), path, e.Message});
    throw;
  }
}

// Dotted paths walk through class-typed sub-objects. For example, "Font.Name" finds the tkClass
// property Font, takes its object, and sets Name on that object. Each intermediate object must
// exist and be assigned.
void TReader::ReadPropertyAt(TObject& Instance, const std::string& Path, const std::string& FullPath) {
  TObject* instance = &Instance;
  std::size_t start = 0;
  for (std::size_t dot = Path.find('.'); dot != std::string::npos; dot = Path.find('.', start)) {
    const std::string part = Path.substr(start, dot - start);
    const TPropInfo* prop = instance->ClassInfo().FindProperty(part);
    if (!prop || prop->Kind() != tkClass)
      throw EReadError("Property %s does not exist in %s", {part, instance->ClassName()});
    TObject* next = GetObjectProp(*instance, *prop);
    if (!next) throw EReadError("Property %s of %s is not assigned", {part, instance->ClassName()});
    instance = next;
    start = dot + 1;
  }
  // The last part is either a published property or a defined one.
  const std::string name = Path.substr(start);
  if (const TPropInfo* prop = instance->ClassInfo().FindProperty(name)) {
    ReadPropValue(*instance, *prop, FullPath);
    return;
  }
  // The object is asked to define its properties. DefineProperty or DefineBinaryProperty reads the
  // value and clears the name if one matches.
  definedPropName_ = name;
  if (auto* persistent = dynamic_cast<TPersistent*>(instance)) DefinePropertiesOf(persistent);
  if (definedPropName_.empty()) return;
  // The stale name is cleared so no later DefineProperty call can match it.
  definedPropName_.clear();
  throw EReadError("Property %s does not exist in %s", {name, instance->ClassName()});
}

// Reads a collection's items, using its class name as the path prefix in error messages.
void TReader::ReadCollection(TCollection* Collection) { ReadCollectionItems(*Collection, Collection->ClassName()); }

// The existing items are cleared and rebuilt in stream order. ScopeExit guarantees EndUpdate even
// when an item read throws.
void TReader::ReadCollectionItems(TCollection& Collection, const std::string& Path) {
  Collection.BeginUpdate();
  {
    ScopeExit endUpdate([&] { Collection.EndUpdate(); });
    Collection.Clear();
    while (!EndOfList()) {
      // The index an item may carry ("item [2]") is where it stood when written; order decides.
      if (NextValue() != vaList) ReadInteger();
      // The path uses the new item's own index. For example, the third item of "Columns" gives
      // "Columns[2]".
      TCollectionItem* item = Collection.Add();
      const std::string itemPath = Format("%s[%d]", {Path, item->Index()});
      ReadListBegin();
      while (!EndOfList()) {
        // Each item property records its own start, so a failure maps to that property's line.
        itemPosition_ = stream_->Position();
        const std::string name = ReadShortString();
        ReadPropertyAt(*item, name, itemPath + "." + name);
      }
      ReadListEnd();
    }
    ReadListEnd();
  }
}

void TReader::ReadPropValue(TObject& Instance, const TPropInfo& Prop, const std::string& Path) {
  const TTypeInfo& type = Prop.PropType();
  switch (Prop.Kind()) {
    case tkInteger: return SetOrdProp(Instance, Prop, ReadIntegerValue(type));
    case tkChar:
      return SetOrdProp(Instance, Prop,
                        NextValue() == vaString ? static_cast<unsigned char>(ReadChar()) : ReadInteger());
    case tkEnumeration: return SetOrdProp(Instance, Prop, ReadEnumValue(type));
    case tkSet: return SetOrdProp(Instance, Prop, ReadSetValue(type));
    case tkFloat: return SetFloatProp(Instance, Prop, ReadFloat());
    case tkString: return SetStrProp(Instance, Prop, ReadString());
    case tkClass: return ReadObjectProp(Instance, Prop, Path);
    case tkMethod: return ReadMethodProp(Instance, Prop);
    default: throw EReadError("Property %s cannot be read", {Prop.Name});
  }
}

// A number, or an identifier the type's own table turns into one.
std::int64_t TReader::ReadIntegerValue(const TTypeInfo& Type) {
  // For example, an integer property written as a name is converted by the table registered for
  // its type. A name with no table, or one the table does not know, raises.
  if (NextValue() != vaIdent) return ReadInt64();
  const std::string ident = ReadIdent();
  std::int64_t value = 0;
  const TIdentToInt* identToInt = FindIdentToInt(Type);
  if (!identToInt || !(*identToInt)(ident, value)) throw EReadError("Invalid property value: %s", {ident});
  return value;
}

int TReader::ReadEnumValue(const TTypeInfo& Type) {
  const std::string ident = ReadIdent();
  const int value = GetEnumValue(Type, ident);
  // GetEnumValue returns a negative value for an unknown name.
  if (value < 0) throw EReadError("Invalid property value: %s", {ident});
  return value;
}

// Each element name becomes a bit at its ordinal. For example, TBorderIcons [biSystemMenu,
// biMaximize] has ordinals 0 and 2, giving 5. Ordinals of 32 or more do not fit the 32-bit result
// and raise.
std::uint32_t TReader::ReadSetValue(const TTypeInfo& Type) {
  std::uint32_t bits = 0;
  for (const std::string& name : ReadSetNames()) {
    const int ordinal = GetEnumValue(Type, name);
    if (ordinal < 0 || ordinal >= 32) throw EReadError("Invalid property element: %s", {name});
    bits |= std::uint32_t{1} << ordinal;
  }
  return bits;
}

// A collection's items, nil, or the name of a component.
void TReader::ReadObjectProp(TObject& Instance, const TPropInfo& Prop, const std::string& Path) {
  // The property must already hold a TCollection. Its items are replaced in place; no new object
  // is assigned.
  if (NextValue() == vaCollection) {
    auto* collection = dynamic_cast<TCollection*>(GetObjectProp(Instance, Prop));
    if (!collection) ValueError();
    ReadValue();
    ReadCollectionItems(*collection, Path);
  } else if (NextValue() == vaNil) {
    ReadValue();
    SetObjectProp(Instance, Prop, nullptr);
  } else {
    // The component may come later in the description: bound once all are read.
    if (NextValue() != vaIdent) ValueError();
    // root_ is set only by ReadRootComponent. References read outside a root read have nothing to
    // be resolved against.
    if (!root_) throw EReadError("Component references are read only with their form");
    // The item position is kept so that a failed binding later still reports this property's line.
    const std::int64_t position = itemPosition_;
    // The name may be dotted, as in "fmLogo.btLogo". ResolveFixups resolves it once every
    // component exists.
    fixups_.push_back({&Instance, &Prop, ReadIdent(), Path, position});
  }
}

// nil, or the name of a handler of the form being read.
void TReader::ReadMethodProp(TObject& Instance, const TPropInfo& Prop) {
  // A nil handler is consumed and the property is left as it was.
  if (NextValue() == vaNil) {
    ReadValue();
    return;
  }
  const std::string handler = ReadIdent();
  if (!root_) throw EReadError("Events are read only with their form");
  // The handler must be a published method of the root's class. SetMethodProp binds it to the root
  // instance.
  if (!root_->ClassInfo().FindMethod(handler))
    throw EReadError("Handler %s not found in %s", {handler, root_->ClassName()});
  SetMethodProp(Instance, Prop, *root_, handler);
}

// Fixups are resolved in the order they were recorded. With a root named "fmMain", "fmMain.btOk"
// becomes "btOk". The bare root name refers to the root itself. The length check keeps "fmMain."
// from being stripped to an empty name.
void TReader::ResolveFixups() {
  for (const TFixup& fixup : fixups_) {
    std::string name = fixup.ComponentName;
    const std::string rootPrefix = root_->Name() + ".";
    if (!root_->Name().empty() && name.size() > rootPrefix.size() &&
        SameText(name.substr(0, rootPrefix.size()), rootPrefix))
      name.erase(0, rootPrefix.size());
    TComponent* component = SameText(name, root_->Name()) ? root_ : root_->FindComponent(name);
    if (!component) {
      // Resets the position to the referencing property, so the reported line is that property's,
      // not the end of the text.
      itemPosition_ = fixup.Position;
      throw EReadError("Error reading %s: component %s not found", {fixup.PropPath, fixup.ComponentName});
    }
    try {
      SetObjectProp(*fixup.Instance, *fixup.Prop, component);
    } catch (Exception& e) {
      itemPosition_ = fixup.Position;
      e.Message = Format("Error reading %s: %s", {fixup.PropPath, e.Message});
      throw;
    }
  }
}
