/*
 * Keeps the slot program's last-used folder, filter index and window position in a key under
 * HKEY_CURRENT_USER. Reading falls back to the caller's defaults for missing or wrongly typed
 * values, and creates the key with starting values on first run. Writing stores all four values.
 */
#include "slots/slot_settings.h"

#include <algorithm>

#include "classlib/registry.h"
#include "win32/kernel.h"

namespace {

// A value that is absent or stored with another type yields Default and is never read.
int IntegerOr(TRegistry& Registry, const char* Name, int Default) {
  if (!Registry.ValueExists(Name) || Registry.GetDataType(Name) != rdInteger) return Default;
  return Registry.ReadInteger(Name);
}

std::string StringOr(TRegistry& Registry, const char* Name, const std::string& Default) {
  if (!Registry.ValueExists(Name) || Registry.GetDataType(Name) != rdString) return Default;
  return Registry.ReadString(Name);
}

}  // namespace

// Keeps a stored index within the filter list: -3 becomes 0, and anything at or past
// kFilterEntryCount becomes the last entry.
int ClampFilterIndex(int Index) { return std::clamp(Index, 0, kFilterEntryCount - 1); }

TSlotSettings ReadSlotSettings(const std::string& StartDir, int DefaultLeft, int DefaultTop) {
  TSlotSettings settings{StartDir, 0, DefaultLeft, DefaultTop};
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  // The key is opened without creating it, so a missing key can be told apart from an existing
  // one.
  if (registry.OpenKey(kSlotSettingsKey, false)) {
    settings.LastUsedDir = StringOr(registry, "LastUsedDir", StartDir);
    settings.LastUsedIndex = ClampFilterIndex(IntegerOr(registry, "LastUsedIndex", 0));
    settings.Left = IntegerOr(registry, "Left", DefaultLeft);
    settings.Top = IntegerOr(registry, "Top", DefaultTop);
  } else if (registry.OpenKey(kSlotSettingsKey, true)) {
    registry.WriteString("LastUsedDir", StartDir);
    registry.WriteInteger("LastUsedIndex", 0);
  }
  registry.CloseKey();
  return settings;
}

void WriteSlotSettings(const TSlotSettings& Settings) {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKey(kSlotSettingsKey, true)) return;
  registry.WriteString("LastUsedDir", Settings.LastUsedDir);
  registry.WriteInteger("LastUsedIndex", Settings.LastUsedIndex);
  registry.WriteInteger("Left", Settings.Left);
  registry.WriteInteger("Top", Settings.Top);
  registry.CloseKey();
}

// An empty name skips the lookup. A path that is gone or names a file falls back to StartDir.
std::string UsableLastDir(const std::string& LastUsedDir, const std::string& StartDir) {
  const DWORD attributes = LastUsedDir.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(LastUsedDir.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return LastUsedDir;
  return StartDir;
}
