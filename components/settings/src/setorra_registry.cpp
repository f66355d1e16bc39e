// A setting's registry value: the formats by kind, the scrambled block and the checks of what is
// read back.
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "settings/hidden_props.h"
#include "settings/setorra.h"
#include "settings/setorra_block.h"
#include "setorra_binding.h"
#include "classlib/scope_exit.h"
#include "classlib/collections.h"
#include "classlib/formreader.h"
#include "classlib/formwriter.h"
#include "classlib/streams.h"
#include "classlib/system.h"
#include "win32/little_endian.h"

namespace {

// The exponent bias of the 80-bit extended format: an exponent field of 16383 stands for 2^0.
constexpr int kExtendedBias = 16383;
// An all-ones exponent field, used only by infinity and NaN.
constexpr int kExtendedMaxExponent = 0x7FFF;

// The 32-bit field at the start of a value's data.
std::uint32_t FirstU32(const std::string& in) { return ReadLE32(reinterpret_cast<const std::uint8_t*>(in.data())); }

// The layout is a 32-bit little-endian length followed by the characters, which is what
// GetCountedText expects; for example "ab" becomes 02 00 00 00 'a' 'b'.
void PutCountedText(std::string& out, const std::string& text) {
  AppendLE32(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

// The text of "length, characters" filling all of data; none when the sizes disagree.
bool GetCountedText(const std::string& data, std::string& text) {
  // Fewer than 4 bytes cannot even hold the length field.
  if (data.size() < 4) return false;
  const std::uint32_t n = FirstU32(data);
  // The length must match the rest exactly. A declared length of 5 with only 3 characters fails,
  // and so do trailing bytes after the text.
  if (data.size() - 4 != n) return false;
  text = data.substr(4);
  return true;
}

// Copies the whole stream from its start, whatever the current position is.
std::string StreamBytes(TMemoryStream& stream) {
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// Copies the bytes from offset from onward into a fresh stream and then rewinds it, so a reader
// starts at the first copied byte. If nothing lies past from, the stream stays empty.
void FillStream(TMemoryStream& stream, const std::string& bytes, std::size_t from) {
  if (bytes.size() > from) stream.WriteBuffer(bytes.data() + from, static_cast<std::int64_t>(bytes.size() - from));
  stream.SetPosition(0);
}

}  // namespace

// ---- The extended format ----------------------------------------------------------------------

void ExtendedToBytes(long double Value, std::uint8_t Bytes[10]) {
  // The 80-bit layout: bytes 0-7 hold the 64-bit mantissa with an explicit leading 1 bit, and
  // bytes 8-9 hold the 15-bit exponent with the sign in the top bit, all little-endian.
  std::uint64_t mantissa = 0;
  int exponent = 0;
  // signbit keeps the sign of -0. Zero skips every branch below and is written with exponent 0 and
  // mantissa 0.
  const bool negative = std::signbit(Value);
  if (std::isnan(Value)) {
    exponent = kExtendedMaxExponent;
    // NaN is written with the top two mantissa bits set.
    mantissa = 0xC000000000000000ULL;
  } else if (std::isinf(Value)) {
    exponent = kExtendedMaxExponent;
    // Infinity is written with only the explicit integer bit set.
    mantissa = 0x8000000000000000ULL;
  } else if (Value != 0) {
    int e = 0;
    // frexp gives |Value| = m·2^e, which is 1.f·2^(e-1), hence the -1. For 1.0, m=0.5 and e=1, so
    // the field is 16383 and the mantissa is 2^63.
    const long double m = std::frexp(std::fabs(Value), &e);  // m in [0.5, 1)
    exponent = e - 1 + kExtendedBias;
    // A denormal is shifted right by the missing exponent: mantissa = m·2^(63+exponent). A field
    // of 0 gives m·2^63, which is half the normal m·2^64.
    if (exponent <= 0) {
      // Too small for a normal number: a denormal with the exponent field 0.
      mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64 + exponent - 1));
      exponent = 0;
    } else if (exponent >= kExtendedMaxExponent) {
      exponent = kExtendedMaxExponent;
      mantissa = 0x8000000000000000ULL;
    } else {
      // Scaling by 2^64 puts m's leading 1 in bit 63; for m=0.5 the mantissa is
      // 0x8000000000000000.
      mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64));
    }
  }
  for (int i = 0; i < 8; ++i) Bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  const unsigned top = static_cast<unsigned>(exponent) | (negative ? 0x8000u : 0u);
  Bytes[8] = static_cast<std::uint8_t>(top);
  Bytes[9] = static_cast<std::uint8_t>(top >> 8);
}

// The inverse of ExtendedToBytes.
long double BytesToExtended(const std::uint8_t Bytes[10]) {
  std::uint64_t mantissa = 0;
  // Reading from byte 7 down to byte 0 leaves byte 0 as the lowest byte of the mantissa.
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | Bytes[i];
  const unsigned top = Bytes[8] | (Bytes[9] << 8);
  const bool negative = (top & 0x8000u) != 0;
  const int exponent = static_cast<int>(top & 0x7FFFu);
  long double value;
  if (exponent == kExtendedMaxExponent) {
    // The shift drops the explicit integer bit, so only a zero fraction means infinity.
    // 0x8000000000000000 reads as infinity and 0xC000000000000000 as NaN.
    value = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                 : std::numeric_limits<long double>::quiet_NaN();
  } else {
    // value = mantissa·2^(field-16383-63). A field of 0 is read as 1, which undoes the encoder's
    // denormal shift. For example, field 16383 with mantissa 2^63 gives exactly 1.
    const int scale = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
    value = std::ldexp(static_cast<long double>(mantissa), scale);
  }
  return negative ? -value : value;
}

// ---- Plain data -------------------------------------------------------------------------------

std::string TSetorra::PlainData() {
  // The layout is a 32-bit kind followed by that kind's payload. ReadPlainData accepts only this
  // same layout.
  std::string data;
  AppendLE32(data, value_.Kind);
  switch (value_.Kind) {
    case skNone: break;
    case skString:
    case skVariant:
    // All three text kinds share the counted-text form.
    case skStrings: PutCountedText(data, value_.Text); break;
    // The integer is stored as its 32-bit bit pattern; the reader turns it back into a signed
    // value.
    case skInteger: AppendLE32(data, static_cast<std::uint32_t>(value_.Integer)); break;
    case skFloat:
    // A date-time uses the same 10-byte extended form as a float.
    case skDateTime: {
      std::uint8_t bytes[10];
      ExtendedToBytes(value_.Float, bytes);
      data.append(reinterpret_cast<const char*>(bytes), 10);
      break;
    }
    case skBoolean: data += static_cast<char>(value_.Boolean ? 1 : 0); break;
    case skHiddenProps: {
      TMemoryStream stream;
      // The payload is whatever the hidden-props helper writes for the last part of the bound
      // path, which is the name of the self-stored property.
      const TPHiddenPropsUse hidden(dynamic_cast<TPersistent*>(value_.Object));
      hidden.WriteProp(SplitPath(boundProperty_).back(), &stream);
      data += StreamBytes(stream);
      break;
    }
    case skCollection: {
      TMemoryStream stream;
      TWriter writer(&stream);
      // ReadCollectionData expects this payload to begin with a vaCollection byte, which it skips
      // before reading.
      writer.WriteCollection(static_cast<TCollection*>(value_.Object));
      data += StreamBytes(stream);
      break;
    }
  }
  return data;
}

// The counted text must fill Rest exactly. CheckSettable is reached only after that check passes,
// so malformed data returns false first.
bool TSetorra::ReadStringsData(const std::string& Rest) {
  std::string text;
  if (!GetCountedText(Rest, text)) return false;
  CheckSettable();
  StoreAndWrite(KindValue(skStrings, &TSetorraValue::Text, text));
  return true;
}

bool TSetorra::ReadHiddenPropsData(const std::string& Rest) {
  // Reading is true here, so the last part of the path may resolve to a property the object stores
  // itself.
  const TBinding binding = ResolveBinding(Root(), boundProperty_, true);
  if (binding.What != TBinding::Hidden) return false;
  TMemoryStream stream;
  FillStream(stream, Rest, 0);
  const TPHiddenPropsUse hidden(dynamic_cast<TPersistent*>(binding.Instance));
  // The helper must succeed and consume every byte; leftover bytes count as a failure too.
  if (!hidden.ReadProp(binding.HiddenName, &stream) || stream.Position() != stream.Size()) return false;
  // The value refers to the owning object itself.
  Store(KindValue(skHiddenProps, &TSetorraValue::Object, binding.Instance));
  return true;
}

bool TSetorra::ReadCollectionData(const std::string& Rest) {
  const TBinding binding = ResolveBinding(Root(), boundProperty_, true);
  // Only a published property of class type can hold a collection.
  if (binding.What != TBinding::Property || binding.Prop->Kind() != tkClass) return false;
  auto* collection = dynamic_cast<TCollection*>(GetObjectProp(*binding.Instance, *binding.Prop));
  // It fails on a null or non-collection object, an empty payload, or a first byte other than
  // vaCollection.
  if (!collection || Rest.empty() || static_cast<std::uint8_t>(Rest[0]) != vaCollection) return false;
  // Read once into a scratch collection, so that damaged data leaves the real one as it was.
  {
    TMemoryStream stream;
    FillStream(stream, Rest, 1);
    TCollection scratch(collection->ItemClass());
    TReader reader(&stream);
    reader.ReadCollection(&scratch);
    // Bytes left after the collection also reject the data.
    if (stream.Position() != stream.Size()) return false;
  }
  // The second pass reads the same bytes from a new stream, this time into the real collection.
  TMemoryStream stream;
  FillStream(stream, Rest, 1);
  TReader reader(&stream);
  reader.ReadCollection(collection);
  Store(KindValue(skCollection, &TSetorraValue::Object, collection));
  return true;
}

// The kind comes first. A payload whose size does not fit the kind returns false before anything
// is stored.
bool TSetorra::ReadPlainData(const std::string& Data) {
  if (Data.size() < 4) return false;
  const std::uint32_t kind = FirstU32(Data);
  const std::string rest = Data.substr(4);
  std::string text;
  switch (kind) {
    case skNone:
      // The none kind carries no payload.
      if (!rest.empty()) return false;
      Store({});
      return true;
    case skString:
      if (!GetCountedText(rest, text)) return false;
      // Simple kinds go through the typed setters rather than Store.
      SetAsString(text);
      return true;
    case skInteger:
      if (rest.size() != 4) return false;
      // Read as signed, so FF FF FF FF becomes -1.
      SetAsInteger(static_cast<std::int32_t>(FirstU32(rest)));
      return true;
    case skFloat:
    case skDateTime: {
      if (rest.size() != 10) return false;
      const long double value = BytesToExtended(reinterpret_cast<const std::uint8_t*>(rest.data()));
      if (kind == skFloat) SetAsFloat(value);
      else
        SetAsDateTime(value);
      return true;
    }
    case skBoolean:
      if (rest.size() != 1) return false;
      SetAsBoolean(rest[0] != 0);
      return true;
    case skVariant:
      if (!GetCountedText(rest, text)) return false;
      SetAsVariant(TVariant(text));
      return true;
    case skStrings: return ReadStringsData(rest);
    case skHiddenProps: return ReadHiddenPropsData(rest);
    case skCollection: return ReadCollectionData(rest);
    // Kinds outside the known set are rejected.
    default: return false;
  }
}

// ---- Writing and reading ----------------------------------------------------------------------

void TSetorra::WriteToRegistry(TRegistry* Registry, const std::string& FormKey) {
  // Settings with relAppSetting_ set, and anonymous ones, are skipped here; ReadFromRegistry skips
  // them the same way.
  if (!relAppSetting_.empty() || Anonymous()) return;
  // Takes the property's current value first, so the data written is up to date.
  RefreshFromProperty();
  const auto [key, valueName] = GetRegistryLocation(FormKey);
  // A modified setting writes its value. An unmodified one writes nothing and instead deletes any
  // earlier stored value.
  if (IsModified()) {
    if (!Registry->OpenKey("\\" + key, true)) throw ERegistryException("Failed to create key '%s'", {key});
    // CloseKey runs on every way out, including the early return and any exception.
    ScopeExit closing([&] { Registry->CloseKey(); });
    if (encrypted_) {
      // An encrypted setting is always written as binary: the marker plus the plain data,
      // scrambled with UniqueName and a random byte from 0 to 255. DecodeStoredValue strips the
      // marker again.
      Randomize();
      const std::string block =
          ScrambleBlock(ScrambleMarker() + PlainData(), UniqueName(), static_cast<std::uint8_t>(Random(256)));
      Registry->WriteBinaryData(valueName, block.data(), static_cast<int>(block.size()));
      return;
    }
    switch (value_.Kind) {
      // For the none kind nothing is written, so a value already stored under valueName stays.
      case skNone: break;
      // Strings and integers use the native registry types, which DecodeStoredValue reads back as
      // rdString and rdInteger.
      case skString: Registry->WriteString(valueName, value_.Text); break;
      case skInteger: Registry->WriteInteger(valueName, value_.Integer); break;
      default: {
        // Every other kind is stored as binary plain data that starts with its kind.
        const std::string data = PlainData();
        Registry->WriteBinaryData(valueName, data.data(), static_cast<int>(data.size()));
        break;
      }
    }
    return;
  }
  // A missing key means nothing is stored; the key is not created.
  if (!Registry->OpenKey("\\" + key, false)) return;
  bool empty = false;
  {
    ScopeExit closing([&] { Registry->CloseKey(); });
    // The emptiness check runs while the key is still open. The scope closes the key before
    // DeleteKey runs.
    if (Registry->ValueExists(valueName)) Registry->DeleteValue(valueName);
    TRegKeyInfo info;
    empty = Registry->GetKeyInfo(info) && info.NumValues == 0 && info.NumSubKeys == 0;
  }
  // Only an empty key is removed, so other values and subkeys in it survive.
  if (empty) Registry->DeleteKey("\\" + key);
}

void TSetorra::DecodeStoredValue(TRegDataType Type, const std::string& Data) {
  if (encrypted_) {
    std::optional<std::string> plain;
    // Only binary data can hold a scrambled block. Any other type leaves plain empty and ends in
    // Store({}).
    if (Type == rdBinary) plain = UnscrambleBlock(Data, UniqueName());
    bool read = false;
    if (plain) {
      try {
        // The marker's bytes are skipped here without being compared. A block shorter than the
        // marker makes substr throw, which is handled like a failed parse.
        read = ReadPlainData(plain->substr(ScrambleMarker().size()));
      } catch (const std::exception&) {
        read = false;
      }
    }
    // When the read fails, the value is cleared to none rather than kept.
    if (!read) Store({});
    return;
  }
  switch (Type) {
    case rdString:
    // An expandable string is taken as it is, without expansion.
    case rdExpandString: SetAsString(Data); break;
    case rdInteger:
      // Integer data of any size other than 4 bytes is ignored.
      if (Data.size() == 4) SetAsInteger(static_cast<std::int32_t>(FirstU32(Data)));
      break;
    // A false result from ReadPlainData is ignored here; its size checks fail before anything is
    // stored.
    case rdBinary:
      // Kinds 1 and 2 are stored as text and number, never as bytes.
      if (Data.size() >= 4 && FirstU32(Data) >= skFloat && FirstU32(Data) <= skCollection) ReadPlainData(Data);
      break;
    default: break;
  }
}

void TSetorra::ReadStoredValue(TRegDataType Type, const std::string& Data) {
  // Both DecodeStoredValue and WriteToProperty can throw after value_ has changed. The copy
  // restores value_ only.
  const TSetorraValue had = value_;
  try {
    DecodeStoredValue(Type, Data);
    WriteToProperty();
  } catch (const std::exception&) {
    value_ = had;  // unreadable or unconvertible: the setting keeps what it had
  }
}

void TSetorra::ReadFromRegistry(TRegistry* Registry, const std::string& FormKey) {
  if (!relAppSetting_.empty() || Anonymous()) return;
  const auto [key, valueName] = GetRegistryLocation(FormKey);
  // Without the key, neither the setting nor the property changes.
  if (!Registry->OpenKey("\\" + key, false)) return;
  ScopeExit closing([&] { Registry->CloseKey(); });
  TRegDataInfo info;
  // The bound property is updated from the setting's value, whether a value was read or none was
  // stored.
  if (!Registry->GetDataInfo(valueName, info)) {
    // Nothing stored: the property gets the setting's value.
    try {
      WriteToProperty();
    } catch (const std::exception&) {
      // a value the property cannot take leaves it as it was
    }
    return;
  }
  std::string data;
  try {
    switch (info.RegData) {
      case rdString:
      case rdExpandString: data = Registry->ReadString(valueName); break;
      // The integer is turned back into 4 little-endian bytes, so DecodeStoredValue handles one
      // byte form for it.
      case rdInteger: AppendLE32(data, static_cast<std::uint32_t>(Registry->ReadInteger(valueName))); break;
      case rdBinary:
        // The buffer is sized by the reported size and then cut down to the count actually read.
        data.resize(static_cast<std::size_t>(info.DataSize));
        data.resize(static_cast<std::size_t>(Registry->ReadBinaryData(valueName, data.data(), info.DataSize)));
        break;
      default: break;
    }
  } catch (const std::exception&) {
    // A failed read leaves both the setting and the property untouched.
    return;
  }
  ReadStoredValue(info.RegData, data);
}
