#pragma once
// Finding a host program the way the exec family does, but here, so that what is started is
// always a file the caller saw.
#include <filesystem>
#include <string_view>

namespace shell {

// A regular file the user may execute.
bool IsProgramFile(const std::filesystem::path& file);

// Which folders of $PATH count: all (an empty entry is the current folder), or only those named
// in full, as a program started elsewhere later finds them again.
enum class PathFolders { All, Absolute };

// The first program called `name` in a folder of $PATH (/bin:/usr/bin when unset); empty when none.
std::filesystem::path FindOnPath(std::string_view name, PathFolders which);

}  // namespace shell
