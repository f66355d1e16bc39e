/*
 * Provides the case-blind comparisons and the Key operations on sub-keys and values. Sub-keys are
 * kept in a vector sorted by LessNoCase, so lookup and insertion use binary search. Values sit in
 * values_ in the order they were first set, and valueIndex_ maps each name to its position there.
 */
#include <algorithm>

#include "win32/registry_file.h"

namespace registry {
namespace {

// Only ASCII letters are folded; every other byte is compared unchanged.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// One template serves both the const and the non-const FindSubKey.
template <typename KeyT>
auto FindSubKeyIn(KeyT& key, std::string_view name) {
  // Binary search is correct only while subKeys stays sorted by LessNoCase.
  auto it = std::lower_bound(key.subKeys.begin(), key.subKeys.end(), name,
                             [](const Key& k, std::string_view n) { return LessNoCase(k.name, n); });
  return (it != key.subKeys.end() && EqualNoCase(it->name, name)) ? &*it : nullptr;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool LessNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Bytes are compared unsigned, so bytes above 0x7F sort after ASCII.
    return static_cast<unsigned char>(AsciiUpper(x)) < static_cast<unsigned char>(AsciiUpper(y));
  });
}

Key* Key::FindSubKey(std::string_view subKeyName) { return FindSubKeyIn(*this, subKeyName); }
const Key* Key::FindSubKey(std::string_view subKeyName) const { return FindSubKeyIn(*this, subKeyName); }

Key& Key::AddSubKey(std::string_view subKeyName) {
  auto it = std::lower_bound(subKeys.begin(), subKeys.end(), subKeyName,
                             [](const Key& k, std::string_view n) { return LessNoCase(k.name, n); });
  if (it != subKeys.end() && EqualNoCase(it->name, subKeyName)) return *it;
  // Inserting at the found place keeps the order, but it shifts later elements and invalidates
  // pointers into subKeys.
  return *subKeys.insert(it, Key(std::string(subKeyName)));
}

bool Key::RemoveSubKey(std::string_view subKeyName) {
  Key* found = FindSubKey(subKeyName);
  if (!found) return false;
  // The pointer difference gives the element's index.
  subKeys.erase(subKeys.begin() + (found - subKeys.data()));
  return true;
}

const Value* Key::FindValue(std::string_view valueName) const {
  const auto found = valueIndex_.find(valueName);
  return found != valueIndex_.end() ? &values_[found->second] : nullptr;
}

void Key::SetValue(std::string_view valueName, DWORD type, std::vector<BYTE> data) {
  // If the name already exists, its position is kept and only the type and data are replaced, so
  // the value keeps its original place.
  const auto [entry, added] = valueIndex_.try_emplace(std::string(valueName), values_.size());
  if (added) {
    values_.push_back(Value{std::string(valueName), type, std::move(data)});
    return;
  }
  Value& existing = values_[entry->second];
  existing.type = type;
  existing.data = std::move(data);
}

bool Key::RemoveValue(std::string_view valueName) {
  const auto found = valueIndex_.find(valueName);
  if (found == valueIndex_.end()) return false;
  const std::size_t place = found->second;
  valueIndex_.erase(found);
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(place));
  // Positions after the erased slot shift down by one. Removing index 1 of 3 turns the entry for 2
  // into 1.
  for (auto& entry : valueIndex_)
    if (entry.second > place) --entry.second;
  return true;
}

}  // namespace registry
