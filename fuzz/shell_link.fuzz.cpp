// Shortcut files' bytes through the shell's decoder. What it reads must survive a round trip:
// encoding the link and decoding that again gives the same link, or a shortcut would change (or
// stop opening) just by being saved again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "win32/shell.h"

namespace {

bool SameLink(const shell::Link& a, const shell::Link& b) {
  return a.Target == b.Target && a.Arguments == b.Arguments && a.WorkingDirectory == b.WorkingDirectory &&
         a.Description == b.Description && a.IconLocation == b.IconLocation && a.IconIndex == b.IconIndex &&
         a.ShowCommand == b.ShowCommand;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto first = shell::DecodeLink(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!first) return 0;
  const std::string stored = shell::EncodeLink(*first);
  const auto second = shell::DecodeLink(stored);
  if (!second) {
    std::fprintf(stderr, "encoded link does not decode (%zu bytes)\n", stored.size());
    std::abort();
  }
  if (!SameLink(*first, *second)) {
    std::fprintf(stderr, "encoded link decodes to another link\n");
    std::abort();
  }
  return 0;
}
