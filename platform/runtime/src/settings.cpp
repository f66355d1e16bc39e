// GetSetting and SaveSetting over the registry.
#include "runtime/settings.h"

#include <vector>

#include "runtime/errors.h"
#include "win32/registry.h"

namespace runtime {
namespace {

// Key path under HKEY_CURRENT_USER: the fixed prefix, then the application, then the section, e.g.
// "App" and "Logo" end in "\App\Logo". Registry key names ignore case, so lookups written in
// another case find the same key.
std::string SectionKey(const std::string& application, const std::string& section) {
  return "Software\\Run-time Program Settings\\" + application + "\\" + section;
}

}  // namespace

std::string GetSetting(const std::string& application, const std::string& section, const std::string& key,
                       const std::string& fallback) {
  HKEY handle = nullptr;
  // A missing key is not an error: the fallback comes back.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey(application, section).c_str(), 0, KEY_QUERY_VALUE, &handle) !=
      ERROR_SUCCESS)
    return fallback;
  DWORD type = 0, size = 0;
  std::string value = fallback;
  // This first query asks only for the type and size; a value that is not a string keeps the
  // fallback.
  if (RegQueryValueExA(handle, key.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    // One extra zero byte guarantees a terminator even when the stored data lacks one.
    std::vector<BYTE> data(size + 1, 0);
    if (RegQueryValueExA(handle, key.c_str(), nullptr, &type, data.data(), &size) == ERROR_SUCCESS)
      value = std::string(reinterpret_cast<const char*>(data.data()));
  }
  RegCloseKey(handle);
  return value;
}

void SaveSetting(const std::string& application, const std::string& section, const std::string& key,
                 const std::string& value) {
  HKEY handle = nullptr;
  // Creates any missing keys along the path; if it cannot be opened or created, the invalid-call
  // error is raised.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, SectionKey(application, section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
    Raise(kErrInvalidCall);
  const LONG result = RegSetValueExA(handle, key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>(value.size() + 1));
  // The handle is closed before any error is raised, so a failed write does not leave it open.
  RegCloseKey(handle);
  if (result != ERROR_SUCCESS) Raise(kErrInvalidCall);
}

}  // namespace runtime
