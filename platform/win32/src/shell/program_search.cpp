/*
 * Checks whether a path is a regular file the user may execute, and walks $PATH entry by entry,
 * returning the first match in normalized form or an empty path.
 */
#include "shell/program_search.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace shell {

bool IsProgramFile(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

std::filesystem::path FindOnPath(std::string_view name, PathFolders which) {
  const char* path = std::getenv("PATH");
  const std::string_view folders = path && *path ? path : "/bin:/usr/bin";
  // Using `<=` lets a trailing colon add a final empty entry, so "a:" tries "a" and then the
  // current folder; Absolute skips that entry.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string_view::npos) end = folders.size();
    const std::string_view folder = folders.substr(start, end - start);
    start = end + 1;
    if (which == PathFolders::Absolute && (folder.empty() || folder.front() != '/')) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / name;
    if (IsProgramFile(candidate)) return candidate.lexically_normal();
  }
  return {};
}

}  // namespace shell
