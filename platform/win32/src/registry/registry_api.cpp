/*
 * Implements the ANSI registry functions on hive trees. Each call resolves its HKEY to a root and
 * a key path with ResolveKeyHandle, then runs a lambda on the tree through WithHive, which writes
 * the hive back only when the lambda sets `changed`. The key is looked up again by its path on
 * every call, so a key removed since its handle was opened gives ERROR_KEY_DELETED. OpenOrCreate
 * walks and, when asked, creates sub-keys, and adds a handle only after that work succeeds. Class
 * names, last-write times and security descriptors are reported empty or zero.
 */
#include <algorithm>
#include <cstring>
#include <string_view>

#include "key_handles.h"
#include "win32/registry.h"

using registry::Key;
using registry::KeyRef;
using registry::Value;

namespace {

// Key and value names containing CR or LF are refused with ERROR_INVALID_PARAMETER.
bool HasLineBreak(std::string_view name) { return name.find_first_of("\r\n") != std::string_view::npos; }

// The names of a "\"-separated sub-key path; a trailing "\" is allowed.
LONG SplitSubKey(LPCSTR subKey, std::vector<std::string>& names) {
  // A null or empty path yields no names, meaning the key itself; "A\\B\\" gives A and B, while
  // "A\\\\B" or a leading "\\" gives ERROR_BAD_PATHNAME.
  std::string_view path = subKey ? subKey : "";
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return ERROR_SUCCESS;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('\\', start);
    std::string_view name = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (name.empty()) return ERROR_BAD_PATHNAME;
    if (HasLineBreak(name)) return ERROR_INVALID_PARAMETER;
    names.emplace_back(name);
    if (end == std::string_view::npos) return ERROR_SUCCESS;
    start = end + 1;
  }
}

// Null as soon as one name is missing; an empty path gives the tree itself.
Key* FindKey(Key& tree, const std::vector<std::string>& path) {
  Key* key = &tree;
  for (const std::string& name : path)
    if (!(key = key->FindSubKey(name))) return nullptr;
  return key;
}

// Runs `work` on the key behind an open handle, under its hive's lock.
LONG WithKey(HKEY hKey, const std::function<LONG(Key& key, bool& changed)>& work) {
  // The handle is checked first; its path is only looked up once the hive is held.
  const auto ref = registry::ResolveKeyHandle(hKey);
  if (!ref) return ERROR_INVALID_HANDLE;
  return registry::WithHive(ref->root, [&](Key& tree, bool& changed) {
    Key* key = FindKey(tree, ref->path);
    return key ? work(*key, changed) : ERROR_KEY_DELETED;
  });
}

// Opens (or with `create`, creates) the sub-key and adds a handle for it.
LONG OpenOrCreate(HKEY hKey, LPCSTR lpSubKey, bool create, PHKEY phkResult, LPDWORD lpdwDisposition) {
  // Cleared first, so every failure below leaves the caller's handle null.
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  std::vector<std::string> names;
  if (const LONG status = SplitSubKey(lpSubKey, names); status != ERROR_SUCCESS) return status;
  auto ref = registry::ResolveKeyHandle(hKey);
  if (!ref) return ERROR_INVALID_HANDLE;
  // The depth limit counts the handle's own path as well: a handle 3 keys deep plus 2 new names
  // must stay within kMaxKeyDepth.
  if (ref->path.size() + names.size() > registry::kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  bool created = false;
  const LONG status = registry::WithHive(ref->root, [&](Key& tree, bool& changed) {
    Key* key = FindKey(tree, ref->path);
    if (!key) return ERROR_KEY_DELETED;
    for (const std::string& name : names) {
      Key* sub = key->FindSubKey(name);
      if (!sub) {
        if (!create) return ERROR_FILE_NOT_FOUND;
        sub = &key->AddSubKey(name);
        created = true;
      }
      // The new handle records each name as the tree stores it, not as the caller spelled it.
      ref->path.push_back(sub->name);
      key = sub;
    }
    // Only a newly created key makes the hive be written; opening existing keys leaves the file
    // alone.
    changed = created;
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return status;
  // The disposition and the new handle are given only after the hive work succeeded.
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *phkResult = registry::AddKeyHandle(std::move(*ref));
  return ERROR_SUCCESS;
}

// Copies a name with its NUL into a buffer of *size characters; *size becomes its length.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD size) {
  // The buffer needs room for the NUL: "abcde" needs *size of at least 6 and then leaves *size at
  // 5; when too small, nothing is copied and *size is unchanged.
  if (*size <= name.size()) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Copies value data into a buffer of *size bytes (none: only the size is asked for); *size
// becomes the data's size.
LONG CopyData(const Value& value, LPBYTE buffer, LPDWORD size) {
  // With a null buffer only the size is asked for, which succeeds; a too small buffer gets
  // nothing, but *size still becomes the needed size.
  const DWORD needed = static_cast<DWORD>(value.data.size());
  const bool fits = !buffer || *size >= needed;
  if (buffer && fits) std::copy(value.data.begin(), value.data.end(), buffer);
  *size = needed;
  return fits ? ERROR_SUCCESS : ERROR_MORE_DATA;
}

void ClearTime(PFILETIME time) {
  if (time) *time = FILETIME{0, 0};
}

}  // namespace

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  return OpenOrCreate(hKey, lpSubKey, false, phkResult, nullptr);
}

LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  // An empty sub-key hands back the same handle rather than a new one, after checking that it
  // resolves.
  if (phkResult && (!lpSubKey || !*lpSubKey)) {
    *phkResult = registry::ResolveKeyHandle(hKey) ? hKey : nullptr;
    return *phkResult ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  }
  return OpenOrCreate(hKey, lpSubKey, false, phkResult, nullptr);
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD dwOptions, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY phkResult, LPDWORD lpdwDisposition) {
  // Volatile keys are refused.
  if (dwOptions & REG_OPTION_VOLATILE) return ERROR_INVALID_PARAMETER;
  return OpenOrCreate(hKey, lpSubKey, true, phkResult, lpdwDisposition);
}

LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  // An empty sub-key opens the handle's own key instead of creating anything.
  if (phkResult && (!lpSubKey || !*lpSubKey)) return RegOpenKeyA(hKey, lpSubKey, phkResult);
  return OpenOrCreate(hKey, lpSubKey, true, phkResult, nullptr);
}

LONG RegCloseKey(HKEY hKey) { return registry::CloseKeyHandle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE; }

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  // Data without a size is refused; with no size pointer only the type is reported.
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  return WithKey(hKey, [&](Key& key, bool&) {
    const Value* value = key.FindValue(lpValueName ? lpValueName : "");
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (lpType) *lpType = value->type;
    return lpcbData ? CopyData(*value, lpData, lpcbData) : ERROR_SUCCESS;
  });
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  const std::string_view name = lpValueName ? lpValueName : "";
  // Null data with a non-zero size is refused; null data with size zero stores an empty value.
  if (HasLineBreak(name) || (!lpData && cbData)) return ERROR_INVALID_PARAMETER;
  return WithKey(hKey, [&](Key& key, bool& changed) {
    key.SetValue(name, dwType, std::vector<BYTE>(lpData, lpData + cbData));
    // Every set rewrites the hive, even when the value is unchanged.
    changed = true;
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  return WithKey(hKey, [&](Key& key, bool& changed) {
    // Only a value actually removed rewrites the hive.
    changed = key.RemoveValue(lpValueName ? lpValueName : "");
    return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  std::vector<std::string> names;
  if (const LONG status = SplitSubKey(lpSubKey, names); status != ERROR_SUCCESS) return status;
  // An empty path is refused: a handle's own key cannot be deleted through this call.
  if (names.empty()) return ERROR_INVALID_PARAMETER;
  const std::string last = names.back();
  names.pop_back();
  return WithKey(hKey, [&](Key& key, bool& changed) {
    // The path is looked up relative to the handle's key.
    Key* parent = FindKey(key, names);
    Key* target = parent ? parent->FindSubKey(last) : nullptr;
    if (!target) return ERROR_FILE_NOT_FOUND;
    // Only keys without sub-keys are deleted; a key with any is refused with ERROR_ACCESS_DENIED.
    if (!target->subKeys.empty()) return ERROR_ACCESS_DENIED;
    changed = parent->RemoveSubKey(last);
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                   LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
  return WithKey(hKey, [&](Key& key, bool&) {
    // Indices follow the order in which the tree holds its sub-keys.
    if (dwIndex >= key.subKeys.size()) return ERROR_NO_MORE_ITEMS;
    if (const LONG status = CopyName(key.subKeys[dwIndex].name, lpName, lpcchName); status != ERROR_SUCCESS)
      return status;
    if (lpcchClass) {
      // Class names are always empty.
      if (lpClass && *lpcchClass) *lpClass = '\0';
      *lpcchClass = 0;
    }
    ClearTime(lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  return RegEnumKeyExA(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                   LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  return WithKey(hKey, [&](Key& key, bool&) {
    if (dwIndex >= key.Values().size()) return ERROR_NO_MORE_ITEMS;
    const Value& value = key.Values()[dwIndex];
    if (lpType) *lpType = value.type;
    if (lpcbData) {
      // Data is copied before the name: when the data does not fit, ERROR_MORE_DATA is returned
      // and the name buffer and its size stay untouched.
      if (const LONG status = CopyData(value, lpData, lpcbData); status != ERROR_SUCCESS) return status;
    }
    return CopyName(value.name, lpValueName, lpcchValueName);
  });
}

LONG RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                      LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                      LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
  return WithKey(hKey, [&](Key& key, bool&) {
    // The maxima are lengths without a terminating NUL, in characters for names and bytes for
    // data.
    std::size_t maxSubKey = 0, maxValueName = 0, maxValueData = 0;
    for (const Key& sub : key.subKeys) maxSubKey = std::max(maxSubKey, sub.name.size());
    for (const Value& value : key.Values()) {
      maxValueName = std::max(maxValueName, value.name.size());
      maxValueData = std::max(maxValueData, value.data.size());
    }
    if (lpcchClass) {
      if (lpClass && *lpcchClass) *lpClass = '\0';
      *lpcchClass = 0;
    }
    if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key.subKeys.size());
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = static_cast<DWORD>(maxSubKey);
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcValues) *lpcValues = static_cast<DWORD>(key.Values().size());
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = static_cast<DWORD>(maxValueName);
    if (lpcbMaxValueLen) *lpcbMaxValueLen = static_cast<DWORD>(maxValueData);
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    ClearTime(lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}

LONG RegFlushKey(HKEY hKey) {
  // Only checks that the handle resolves and its key still exists; changes are already written by
  // each call that makes them, and this lambda sets no change.
  return WithKey(hKey, [](Key&, bool&) { return ERROR_SUCCESS; });
}
