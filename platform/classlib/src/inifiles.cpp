/*
 * Reads and writes one INI file through the Win32 private-profile calls, naming the file in every
 * call. String reads use a buffer that grows fourfold until the result fits, and the integer and
 * boolean reads are built on that string read. Name lists come from the same call with a null
 * section or key, and ReadNames splits them at the NULs into a TStrings. The existence checks and
 * ReadSectionValues all start from that key list. Every write goes through Write, which turns a
 * failed call into an exception naming the file.
 */
#include "classlib/inifiles.h"

#include <vector>

#include "classlib/strings.h"
#include "win32/kernel.h"

namespace {

// The NUL-separated names the private-profile calls list for a null section or key.
void ReadNames(const char* section, const std::string& fileName, TStrings* strings) {
  std::vector<char> buffer(16384);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD n = GetPrivateProfileStringA(section, nullptr, nullptr, buffer.data(), size, fileName.c_str());
    // The call returns size minus 2 when the list was cut, so any shorter count is the whole list;
    // empty names are skipped.
    if (n + 2 < size) {
      strings->BeginUpdate();
      strings->Clear();
      for (DWORD i = 0; i < n;) {
        const std::string name(buffer.data() + i);
        if (!name.empty()) strings->Add(name);
        i += static_cast<DWORD>(name.size()) + 1;
      }
      strings->EndUpdate();
      return;
    }
    // A full buffer cuts the list: ask again with a larger one.
    buffer.resize(buffer.size() * 4);
  }
}

}  // namespace

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const {
  std::vector<char> buffer(2048);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD n = GetPrivateProfileStringA(Section.c_str(), Ident.c_str(), Default.c_str(), buffer.data(), size,
                                             fileName_.c_str());
    // A cut value comes back as size minus 1 characters, so the buffer grows from 2048 to 8192,
    // then 32768, until the value fits.
    if (n + 1 < size) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 4);
  }
}

int TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) const {
  std::string text = ReadString(Section, Ident, "");
  // A value of "0x1F" reaches StrToIntDef as "$1F"; a bare "0x" is left as it is, and text that
  // does not parse yields Default.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
  return StrToIntDef(text, Default);
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const {
  // Any non-zero number reads as true; words such as "true" do not parse and give Default.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::Write(const char* section, const char* ident, const char* value) {
  if (!WritePrivateProfileStringA(section, ident, value, fileName_.c_str()))
    throw Exception("Unable to write to %s", {fileName_});
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  Write(Section.c_str(), Ident.c_str(), Value.c_str());
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
  WriteString(Section, Ident, IntToStr(Value));
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

void TIniFile::ReadSections(TStrings* Strings) const { ReadNames(nullptr, fileName_, Strings); }

void TIniFile::ReadSection(const std::string& Section, TStrings* Strings) const {
  ReadNames(Section.c_str(), fileName_, Strings);
}

void TIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings) const {
  TStringList keys;
  ReadSection(Section, &keys);
  Strings->BeginUpdate();
  Strings->Clear();
  // Each key costs one more read, and the pair is stored as Name=Value.
  for (int i = 0; i < keys.Count(); ++i) Strings->Add(keys.Get(i) + "=" + ReadString(Section, keys.Get(i), ""));
  Strings->EndUpdate();
}

bool TIniFile::SectionExists(const std::string& Section) const {
  TStringList keys;
  ReadSection(Section, &keys);
  // A section that exists but holds no keys counts as absent.
  return keys.Count() > 0;
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
  TStringList keys;
  ReadSection(Section, &keys);
  return keys.IndexOf(Ident) >= 0;
}

// A null key removes the whole section; in DeleteKey a null value removes only that key.
void TIniFile::EraseSection(const std::string& Section) { Write(Section.c_str(), nullptr, nullptr); }

void TIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  Write(Section.c_str(), Ident.c_str(), nullptr);
}
