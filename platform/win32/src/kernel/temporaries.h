#pragma once
// The temporary of a replace, as owned_files.cpp makes it: marked as this process's, and unnamed
// until it is whole where the file system allows, so that a kill while it is written leaves nothing.
#include <filesystem>

namespace machine {

// A new temporary in `folder`, open for writing; `named` is its name, or empty while it has none.
// -1 (errno set) on failure.
int OpenTemporary(const std::filesystem::path& folder, std::filesystem::path& named);
// Gives the temporary a name in `folder` when it has none yet; false (errno set) on failure.
bool NameTemporary(int fd, const std::filesystem::path& folder, std::filesystem::path& named);
// Takes the temporary's mark off the file that took its place.
void Unmark(const std::filesystem::path& path);

}  // namespace machine
