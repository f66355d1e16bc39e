/*
 * Holds the rotator's shared helpers: locking the folders that hold the three logo slots, reading
 * and writing stored settings under one fixed application and section, and turning setting text
 * into whole seconds. LockSlotsAnswering disables the given form and waits for the folder locks
 * while still pumping messages. Its ScopeExit enables the form again whether the wait returns or
 * throws.
 */
#include "rotator/settings.h"

#include <vector>

#include "classlib/forms.h"
#include "classlib/scope_exit.h"
#include "runtime/conversions.h"
#include "runtime/errors.h"
#include "runtime/settings.h"

namespace rotator {

machine::FolderLocks LockSlots(std::chrono::steady_clock::time_point deadline, const std::function<void()>& waiting) {
  std::vector<std::filesystem::path> folders;
  for (const Slot* slot : {&kStartSlot, &kWaitSlot, &kDownSlot})
    folders.push_back(machine::HostPath(slot->file).parent_path());
  return machine::FolderLocks(folders, deadline, waiting);
}

machine::FolderLocks LockSlotsAnswering(runtime::Form* busy) {
  if (busy) busy->SetEnabled(false);
  ScopeExit enabled([busy] {
    if (busy) busy->SetEnabled(true);
  });
  // With a deadline of time_point::max() there is no time limit, so the callback keeps the window
  // responsive however long another holder keeps the folders.
  return LockSlots(std::chrono::steady_clock::time_point::max(), [] {
    Application->ProcessMessages();
    if (Application->Terminated()) runtime::End();  // the user ended the program meanwhile
  });
}

std::string ReadSetting(const std::string& key) { return runtime::GetSetting("Plumtrey", "Logo", key); }
void WriteSetting(const std::string& key, const std::string& value) {
  runtime::SaveSetting("Plumtrey", "Logo", key, value);
}

// Text that CInt rejects yields nullopt instead of the runtime error.
std::optional<int> WholeSeconds(const std::string& text) {
  try {
    return runtime::CInt(text);
  } catch (const runtime::RuntimeError&) {
    return std::nullopt;
  }
}

}  // namespace rotator
