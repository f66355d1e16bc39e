// Private profiles (INI files) through the calls programs read them with. What they read must
// survive being written: copied entry by entry into a new profile, and written back in place, the
// profile reads the same, or a program's settings would change just by being saved.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "private_profile_files.h"
#include "win32/kernel.h"

namespace {

// Each lookup reads the whole file, and each write replaces it on disk.
constexpr std::size_t kMostLookups = 16;
constexpr std::size_t kMostCopies = 8;
constexpr DWORD kFirstBuffer = 256;

struct Entry {
  std::string section, key, value;
  bool operator==(const Entry&) const = default;
};

struct Model {
  std::vector<std::string> sections;
  std::vector<std::vector<std::string>> keys;  // per section
  std::vector<Entry> entries;  // the first kMostLookups, in file order
  bool operator==(const Model&) const = default;
};

// A NUL-separated list read whole: `call(buffer, size)` gives its length, size - 2 when cut.
template <class Call>
std::vector<std::string> ReadList(Call call) {
  for (DWORD size = kFirstBuffer;; size *= 2) {
    std::string buffer(size, '\0');
    const DWORD length = call(buffer.data(), size);
    if (length + 2 == size) continue;
    std::vector<std::string> items;
    for (std::size_t at = 0; at < length;) {
      const std::size_t end = buffer.find('\0', at);
      items.push_back(buffer.substr(at, end - at));
      at = end + 1;
    }
    return items;
  }
}

std::string ReadValue(const std::string& file, const std::string& section, const std::string& key,
                      const char* fallback = "") {
  for (DWORD size = kFirstBuffer;; size *= 2) {
    std::string buffer(size, '\0');
    const DWORD length =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback, buffer.data(), size, file.c_str());
    if (length + 1 == size) continue;
    return buffer.c_str();  // as a program sees it
  }
}

Model Read(const std::string& file) {
  Model model;
  model.sections = ReadList([&](char* b, DWORD n) { return GetPrivateProfileSectionNamesA(b, n, file.c_str()); });
  for (const std::string& section : model.sections) {
    model.keys.push_back(ReadList(
        [&](char* b, DWORD n) { return GetPrivateProfileStringA(section.c_str(), nullptr, "", b, n, file.c_str()); }));
    ReadList([&](char* b, DWORD n) { return GetPrivateProfileSectionA(section.c_str(), b, n, file.c_str()); });
    for (const std::string& key : model.keys.back()) {
      if (model.entries.size() == kMostLookups) return model;
      model.entries.push_back({section, key, ReadValue(file, section, key)});
    }
  }
  return model;
}

bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Whether writing the value gives it back: reads strip blanks at the ends and one pair of quotes,
// and the writer adds none, so such values change on every save, as they do on Windows.
bool ReadsBackAsWritten(const std::string& value) {
  if (value.empty()) return true;
  const char first = value.front(), last = value.back();
  if (first == ' ' || first == '\t' || last == ' ' || last == '\t') return false;
  return !(value.size() >= 2 && first == last && (first == '"' || first == '\''));
}

// The writer refuses line breaks and names that would read back as other lines. Read names are
// never such, but a NUL splits a name into list items that may be.
bool Writable(const Entry& e) {
  const std::size_t start = e.key.find_first_not_of(" \t");
  const bool keyLooksLikeAnotherLine = start != std::string::npos && (e.key[start] == '[' || e.key[start] == ';');
  return !HasLineBreak(e.section) && !HasLineBreak(e.key) && !HasLineBreak(e.value) && !keyLooksLikeAnotherLine &&
         e.key.find('=') == std::string::npos && e.section.find(']') == std::string::npos;
}

// An entry whose key the file holds (not one made up by a NUL cutting a name in two).
bool Exists(const std::string& file, const Entry& e) { return ReadValue(file, e.section, e.key, "\x01") == e.value; }

[[noreturn]] void Finding(const char* what, const Entry& e, const std::string& profile) {
  std::fprintf(stderr, "%s: [%s] %s=%s\nprofile:\n%s\n", what, e.section.c_str(), e.key.c_str(), e.value.c_str(),
               profile.c_str());
  std::abort();
}

void Write(const std::string& file, const Entry& e, const ProfileFolder& folder, const char* name) {
  if (!WritePrivateProfileStringA(e.section.c_str(), e.key.c_str(), e.value.c_str(), file.c_str()))
    Finding("write refused", e, folder.Read(name));
}

void CheckCopy(const Model& model, const ProfileFolder& folder) {
  const std::string copy = folder.WindowsPath("copy.ini");
  folder.Remove("copy.ini");
  std::vector<Entry> written;
  std::vector<std::string> sections;
  for (const Entry& e : model.entries) {
    if (written.size() == kMostCopies) break;
    if (!Writable(e) || !ReadsBackAsWritten(e.value)) continue;
    Write(copy, e, folder, "copy.ini");
    written.push_back(e);
    // A NUL in a section's name lists it as two names, which may repeat a section's.
    if (std::none_of(sections.begin(), sections.end(), [&](const auto& s) { return SameName(s, e.section); }))
      sections.push_back(e.section);
  }
  for (const Entry& e : written)
    if (ReadValue(copy, e.section, e.key) != e.value)
      Finding("copied entry reads otherwise", e, folder.Read("copy.ini"));
  if (!written.empty() &&
      ReadList([&](char* b, DWORD n) { return GetPrivateProfileSectionNamesA(b, n, copy.c_str()); }) != sections)
    Finding("copy has other sections", written.front(), folder.Read("copy.ini"));
}

void CheckRewrite(const Model& model, const std::string& file, const ProfileFolder& folder) {
  for (const Entry& e : model.entries) {
    if (!Writable(e) || !ReadsBackAsWritten(e.value) || !Exists(file, e)) continue;
    const std::string before = folder.Read("input.ini");
    Write(file, e, folder, "input.ini");
    if (Read(file) != model) Finding("profile reads otherwise after writing back", e, before);
    return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ProfileFolder folder;
  folder.Write("input.ini", std::string(reinterpret_cast<const char*>(data), size));
  const std::string file = folder.WindowsPath("input.ini");
  const Model model = Read(file);
  if (!model.entries.empty()) {
    const Entry& e = model.entries.front();
    GetPrivateProfileIntA(e.section.c_str(), e.key.c_str(), 0, file.c_str());
  }
  CheckCopy(model, folder);
  CheckRewrite(model, file, folder);
  return 0;
}
