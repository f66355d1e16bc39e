/*
 * Wraps the Win32 registry API in two layers. TRegistry keeps one open current key, with its path
 * text, under a root key: OpenKey switches it, CloseKey releases it, and the value readers and
 * writers act on whichever key is current, translating registry types to TRegDataType. Reads first
 * ask GetDataInfo for a value's type and size, then fetch the bytes with GetData; writes go
 * through PutData, and both throw ERegistryException when the API call fails. TRegIniFile adds an
 * INI-style view on top, in which each section is a subkey that InSection makes current for the
 * length of one read or write.
 */
#include "classlib/registry.h"

#include <vector>

#include "classlib/scope_exit.h"
#include "classlib/strings.h"

namespace {

// Any registry type other than these four, for example REG_MULTI_SZ, comes back as rdUnknown.
// ReadBinaryData accepts rdUnknown, so such values can still be read as raw bytes.
TRegDataType DataTypeToRegData(DWORD type) {
  switch (type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    default: return rdUnknown;
  }
}

DWORD RegDataToDataType(TRegDataType data) {
  switch (data) {
    case rdString: return REG_SZ;
    case rdExpandString: return REG_EXPAND_SZ;
    case rdInteger: return REG_DWORD;
    case rdBinary: return REG_BINARY;
    default: return REG_NONE;
  }
}

// An empty key counts as relative and names the base key itself. A leading backslash makes the key
// absolute: the backslash is dropped, and the rest is opened from GetBaseKey(false). For example,
// "\Software\X" is opened as "Software\X".
bool IsRelative(const std::string& key) { return key.empty() || key[0] != '\\'; }

// Shared by the typed readers when the stored type does not match the one the caller asked for.
[[noreturn]] void ReadError(const std::string& name) { throw ERegistryException("Invalid data type for '%s'", {name}); }

}  // namespace

TRegistry::~TRegistry() { CloseKey(); }

// The open current key belongs to the old root, so it is closed before the root is replaced.
// Setting the same root again keeps the current key open.
void TRegistry::SetRootKey(HKEY Value) {
  if (Value == rootKey_) return;
  CloseKey();
  rootKey_ = Value;
}

void TRegistry::ChangeKey(HKEY Value, const std::string& Path) {
  CloseKey();
  currentKey_ = Value;
  currentPath_ = Path;
}

// Creation is attempted only when CanCreate is set and a subkey is named. An empty name just
// reopens the base key. On failure the current key and its path stay as they were.
bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
  const bool relative = IsRelative(Key);
  const std::string subKey = relative ? Key : Key.substr(1);
  HKEY opened = nullptr;
  const LONG result = !CanCreate || subKey.empty()
                          ? RegOpenKeyExA(GetBaseKey(relative), subKey.c_str(), 0, KEY_ALL_ACCESS, &opened)
                          : RegCreateKeyExA(GetBaseKey(relative), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                            KEY_ALL_ACCESS, nullptr, &opened, nullptr);
  if (result != ERROR_SUCCESS) return false;
  // The path must be built before ChangeKey runs, because ChangeKey calls CloseKey, which clears
  // currentPath_. For example, a current path "Software" and Key "App" give "Software\App". An
  // absolute key keeps just its own text.
  std::string path = subKey;
  if (currentKey_ && relative) path = subKey.empty() ? currentPath_ : currentPath_ + "\\" + subKey;
  ChangeKey(opened, path);
  return true;
}

void TRegistry::CloseKey() {
  if (!currentKey_) return;
  RegCloseKey(currentKey_);
  currentKey_ = nullptr;
  currentPath_.clear();
}

// The caller owns the returned handle and must close it with RegCloseKey. Returns nullptr when the
// key cannot be opened. The current key is left untouched.
HKEY TRegistry::GetKey(const std::string& Key) {
  const bool relative = IsRelative(Key);
  const std::string subKey = relative ? Key : Key.substr(1);
  HKEY opened = nullptr;
  if (RegOpenKeyExA(GetBaseKey(relative), subKey.c_str(), 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS) return nullptr;
  return opened;
}

// Opens the key only to test it, then closes the handle straight away.
bool TRegistry::KeyExists(const std::string& Key) {
  HKEY key = GetKey(Key);
  if (key) RegCloseKey(key);
  return key != nullptr;
}

bool TRegistry::DeleteKey(const std::string& Key) {
  const bool relative = IsRelative(Key);
  return RegDeleteKeyA(GetBaseKey(relative), (relative ? Key : Key.substr(1)).c_str()) == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const std::string& Name) {
  return RegDeleteValueA(currentKey_, Name.c_str()) == ERROR_SUCCESS;
}

// Value is reset first, so on failure the caller sees rdUnknown and size 0. The query passes no
// buffer, so only the type and the byte size are fetched.
bool TRegistry::GetDataInfo(const std::string& ValueName, TRegDataInfo& Value) {
  DWORD type = REG_NONE, size = 0;
  Value = {};
  if (RegQueryValueExA(currentKey_, ValueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  Value.RegData = DataTypeToRegData(type);
  Value.DataSize = static_cast<int>(size);
  return true;
}

bool TRegistry::ValueExists(const std::string& Name) {
  TRegDataInfo info;
  return GetDataInfo(Name, info);
}

// Returns -1 when the value is missing, which keeps that case apart from a real size of 0.
int TRegistry::GetDataSize(const std::string& ValueName) {
  TRegDataInfo info;
  return GetDataInfo(ValueName, info) ? info.DataSize : -1;
}

TRegDataType TRegistry::GetDataType(const std::string& ValueName) {
  TRegDataInfo info;
  return GetDataInfo(ValueName, info) ? info.RegData : rdUnknown;
}

// The five counts are copied into TRegKeyInfo in the order NumSubKeys, MaxSubKeyLen, NumValues,
// MaxValueLen, MaxDataLen. On failure Value stays all zero.
bool TRegistry::GetKeyInfo(TRegKeyInfo& Value) {
  DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueLen = 0, maxDataLen = 0;
  Value = {};
  if (RegQueryInfoKeyA(currentKey_, nullptr, nullptr, nullptr, &subKeys, &maxSubKeyLen, nullptr, &values, &maxValueLen,
                       &maxDataLen, nullptr, nullptr) != ERROR_SUCCESS)
    return false;
  Value = {static_cast<int>(subKeys), static_cast<int>(maxSubKeyLen), static_cast<int>(values),
           static_cast<int>(maxValueLen), static_cast<int>(maxDataLen)};
  return true;
}

bool TRegistry::HasSubKeys() {
  TRegKeyInfo info;
  return GetKeyInfo(info) && info.NumSubKeys > 0;
}

void TRegistry::GetKeyNames(TStrings* Strings) {
  Strings->BeginUpdate();
  Strings->Clear();
  TRegKeyInfo info;
  if (GetKeyInfo(info)) {
    // The longest name length reported by the API leaves out the terminating NUL, hence the extra
    // byte.
    std::vector<char> name(static_cast<std::size_t>(info.MaxSubKeyLen) + 1);
    for (int i = 0; i < info.NumSubKeys; ++i) {
      // length is reset on every pass because RegEnumKeyExA overwrites it with the length of the
      // name it just wrote. An index that fails to enumerate is skipped, not treated as the end.
      DWORD length = static_cast<DWORD>(name.size());
      if (RegEnumKeyExA(currentKey_, static_cast<DWORD>(i), name.data(), &length, nullptr, nullptr, nullptr, nullptr) ==
          ERROR_SUCCESS)
        Strings->Add(std::string(name.data(), length));
    }
  }
  Strings->EndUpdate();
}

void TRegistry::GetValueNames(TStrings* Strings) {
  Strings->BeginUpdate();
  Strings->Clear();
  TRegKeyInfo info;
  if (GetKeyInfo(info)) {
    std::vector<char> name(static_cast<std::size_t>(info.MaxValueLen) + 1);
    for (int i = 0; i < info.NumValues; ++i) {
      DWORD length = static_cast<DWORD>(name.size());
      if (RegEnumValueA(currentKey_, static_cast<DWORD>(i), name.data(), &length, nullptr, nullptr, nullptr, nullptr) ==
          ERROR_SUCCESS)
        Strings->Add(std::string(name.data(), length));
    }
  }
  Strings->EndUpdate();
}

// BufSize is the buffer's capacity on input. The return value is the number of bytes actually
// written. Any API failure throws, including a buffer that is too small for the data.
int TRegistry::GetData(const std::string& Name, void* Buffer, int BufSize, TRegDataType& RegData) {
  DWORD type = REG_NONE, size = static_cast<DWORD>(BufSize);
  if (RegQueryValueExA(currentKey_, Name.c_str(), nullptr, &type, static_cast<LPBYTE>(Buffer), &size) != ERROR_SUCCESS)
    throw ERegistryException("Failed to get data for '%s'", {Name});
  RegData = DataTypeToRegData(type);
  return static_cast<int>(size);
}

void TRegistry::PutData(const std::string& Name, const void* Buffer, int BufSize, TRegDataType RegData) {
  if (RegSetValueExA(currentKey_, Name.c_str(), 0, RegDataToDataType(RegData), static_cast<const BYTE*>(Buffer),
                     static_cast<DWORD>(BufSize)) != ERROR_SUCCESS)
    throw ERegistryException("Failed to set data for '%s'", {Name});
}

// A missing value or a zero-length value gives an empty string without an error. Integer and
// binary values throw through ReadError.
std::string TRegistry::ReadString(const std::string& Name) {
  TRegDataInfo info;
  if (!GetDataInfo(Name, info) || info.DataSize <= 0) return {};
  if (info.RegData != rdString && info.RegData != rdExpandString) ReadError(Name);
  std::string text(static_cast<std::size_t>(info.DataSize), '\0');
  TRegDataType type = rdUnknown;
  // The string is sized to the reported byte count and then cut to the count GetData actually
  // returned. Stored text includes its terminator, so "abc" arrives as 4 bytes and is cut at the
  // NUL to 3.
  text.resize(static_cast<std::size_t>(GetData(Name, text.data(), info.DataSize, type)));
  // The stored text ends at its NUL.
  const auto nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

int TRegistry::ReadInteger(const std::string& Name) {
  TRegDataInfo info;
  std::int32_t value = 0;
  TRegDataType type = rdUnknown;
  // A missing value passes this check. It then reaches GetData, which throws "Failed to get data".
  if (GetDataInfo(Name, info) && info.RegData != rdInteger) ReadError(Name);
  GetData(Name, &value, sizeof value, type);
  return value;
}

bool TRegistry::ReadBool(const std::string& Name) { return ReadInteger(Name) != 0; }

int TRegistry::ReadBinaryData(const std::string& Name, void* Buffer, int BufSize) {
  TRegDataInfo info;
  if (!GetDataInfo(Name, info)) return 0;
  // The buffer must hold the whole value. A 20-byte value read into a 16-byte buffer throws rather
  // than returning a partial read.
  if ((info.RegData != rdBinary && info.RegData != rdUnknown) || info.DataSize > BufSize) ReadError(Name);
  TRegDataType type = rdUnknown;
  return GetData(Name, Buffer, info.DataSize, type);
}

// The size includes the terminating NUL, so "abc" is stored as 4 bytes, matching what ReadString
// expects.
void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
  PutData(Name, Value.c_str(), static_cast<int>(Value.size()) + 1, rdString);
}

void TRegistry::WriteInteger(const std::string& Name, int Value) {
  const std::int32_t value = Value;
  PutData(Name, &value, sizeof value, rdInteger);
}

void TRegistry::WriteBool(const std::string& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

void TRegistry::WriteBinaryData(const std::string& Name, const void* Buffer, int BufSize) {
  PutData(Name, Buffer, BufSize, rdBinary);
}

// Opens, or creates, the key named by FileName and makes it current. Sections are then looked up
// through GetBaseKey, as in OpenKey.
TRegIniFile::TRegIniFile(const std::string& FileName) : fileName_(FileName) { OpenKey(FileName, true); }

// Makes the section's key current only while body runs, then restores the previous key and closes
// the section key through the ScopeExit lambda. When create is false, a missing section returns
// false without calling body. When create is true, the section key is created if it is absent.
template <class Body>
bool TRegIniFile::InSection(const std::string& section, bool create, Body body) {
  HKEY key = nullptr;
  if (create) {
    const bool relative = IsRelative(section);
    if (RegCreateKeyExA(GetBaseKey(relative), (relative ? section : section.substr(1)).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
      key = nullptr;
  } else {
    key = GetKey(section);
  }
  if (!key) return false;
  const HKEY previous = CurrentKey();
  SetCurrentKey(key);
  {
    ScopeExit restoreKey([&] {
      SetCurrentKey(previous);
      RegCloseKey(key);
    });
    body();
  }
  return true;
}

// Default is returned when the section or the value is missing.
std::string TRegIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) {
  std::string result = Default;
  InSection(Section, false, [&] {
    if (ValueExists(Ident)) result = TRegistry::ReadString(Ident);
  });
  return result;
}

int TRegIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
  int result = Default;
  InSection(Section, false, [&] {
    if (!ValueExists(Ident)) return;
    // Values written by WriteInteger are stored as strings, so string values are parsed. For
    // example, "42" gives 42, and text that is not a number gives Default. Values stored as DWORD
    // are read directly.
    result = GetDataType(Ident) == rdString ? StrToIntDef(TRegistry::ReadString(Ident), Default)
                                            : TRegistry::ReadInteger(Ident);
  });
  return result;
}

bool TRegIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

// Unlike the readers, a write creates the section if needed and throws when the section key cannot
// be created.
void TRegIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  if (!InSection(Section, true, [&] { TRegistry::WriteString(Ident, Value); }))
    throw ERegistryException("Failed to set data for '%s'", {Ident});
}

// The integer is stored as its decimal text, for example 42 as "42". ReadInteger parses it back.
void TRegIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
  WriteString(Section, Ident, IntToStr(Value));
}

void TRegIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

// A missing section leaves Strings empty instead of throwing.
void TRegIniFile::ReadSection(const std::string& Section, TStrings* Strings) {
  if (!InSection(Section, false, [&] { GetValueNames(Strings); })) Strings->Clear();
}

// Sections are the subkeys of the current key.
void TRegIniFile::ReadSections(TStrings* Strings) { GetKeyNames(Strings); }

void TRegIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings) {
  TStringList names;
  ReadSection(Section, &names);
  Strings->BeginUpdate();
  Strings->Clear();
  // Builds one "name=value" line per value. For example, a value Width holding "640" gives
  // "Width=640".
  for (int i = 0; i < names.Count(); ++i) Strings->Add(names.Get(i) + "=" + ReadString(Section, names.Get(i), ""));
  Strings->EndUpdate();
}

void TRegIniFile::EraseSection(const std::string& Section) { TRegistry::DeleteKey(Section); }

// A missing section is ignored. DeleteValue's result is not reported.
void TRegIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  InSection(Section, false, [&] { DeleteValue(Ident); });
}
