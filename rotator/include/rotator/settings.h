#pragma once
// The rotator's fixed places and stored settings, shared by its windows and the installer.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "runtime/forms.h"
#include "win32/machine.h"

namespace rotator {

struct Slot {
  const char* file;  // the logo the system shows
  const char* library;  // the folder of logos to pick from
};
inline constexpr Slot kStartSlot{"c:\\logo.sys", "c:\\logos\\start"};
inline constexpr Slot kWaitSlot{"c:\\windows\\logow.sys", "c:\\logos\\wait\\"};
inline constexpr Slot kDownSlot{"c:\\windows\\logos.sys", "c:\\logos\\down\\"};

// The slots' lock: the locks of the slot files' folders, which Corvane's switch and Tarnquill's
// saves take too. Held for the whole of each step that writes a slot or keeps a copy of one.
// Taken by `deadline` or not at all (Held()), `waiting` called between tries.
machine::FolderLocks LockSlots(std::chrono::steady_clock::time_point deadline, const std::function<void()>& waiting);
// Waits as long as another program holds it, the program's windows answering meanwhile; ends the
// program (runtime::End) when one of them ended it meanwhile, before anything is done. `busy`, a
// window whose handler waits, takes no input meanwhile, so that nothing closes it under the handler.
machine::FolderLocks LockSlotsAnswering(runtime::Form* busy = nullptr);

// "Time", "Shut", "Random" and "Oldone" of section "Logo" of application "Plumtrey"; "" when
// never written.
std::string ReadSetting(const std::string& key);
void WriteSetting(const std::string& key, const std::string& value);

// A stored seconds text as a whole number (rounded, halves to even), or none when it is empty,
// not numeric or out of the 16-bit range.
std::optional<int> WholeSeconds(const std::string& text);

}  // namespace rotator
