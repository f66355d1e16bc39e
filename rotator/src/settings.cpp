#include "rotator/settings.h"

#include "runtime/conversions.h"
#include "runtime/errors.h"
#include "runtime/settings.h"

namespace rotator {

std::string ReadSetting(const std::string& key) { return runtime::GetSetting("Plumtrey", "Logo", key); }
void WriteSetting(const std::string& key, const std::string& value) {
  runtime::SaveSetting("Plumtrey", "Logo", key, value);
}

std::optional<int> WholeSeconds(const std::string& text) {
  try {
    return runtime::CInt(text);
  } catch (const runtime::RuntimeError&) {
    return std::nullopt;
  }
}

}  // namespace rotator
