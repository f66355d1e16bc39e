// The program's parameters, as main received them.
#include <filesystem>
#include <system_error>
#include <vector>

#include "classlib/system.h"
#include "win32/machine.h"

namespace {

std::vector<std::string>& Params() {
  static std::vector<std::string> params;
  return params;
}

}  // namespace

// Must run before ParamCount or ParamStr. Until then both see no parameters.
void InitParams(int argc, char* argv[]) { Params().assign(argv, argv + argc); }

// argv[0] is not counted. For argv {"prog","a"} this gives 1, and an empty list gives 0.
int ParamCount() { return Params().empty() ? 0 : static_cast<int>(Params().size()) - 1; }

// Index 0 reads the running binary from /proc/self/exe rather than argv[0] and converts it to a
// Windows path. On error it returns an empty string. Any index out of range also gives an empty
// string, for example ParamStr(2) with one parameter.
std::string ParamStr(int index) {
  if (index == 0) {
    std::error_code error;
    const auto binary = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : machine::WindowsPath(binary);
  }
  return index > 0 && index < static_cast<int>(Params().size()) ? Params()[static_cast<std::size_t>(index)]
                                                                : std::string();
}
