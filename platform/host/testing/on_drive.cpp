// Runs a program with a folder full or read-only, as a full or write-protected drive is, in a
// mount namespace of its own so that nothing outside the program sees the change:
//
//   on-drive full|read-only FOLDER PROGRAM [ARGUMENT...]
//
// A full folder keeps its files and has no byte and no file entry left. Ends with
// kOnDriveCannotMount when the system does not let it mount (no privilege), else as PROGRAM does.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/testing/on_drive.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUsageStatus = 2;
constexpr int kSetUpFailed = 126;  // permitted, yet the folder could not be made full or read-only
constexpr unsigned long long kRoomKiB = 1024;  // beyond the folder's files, for the filler to take
constexpr unsigned long long kAnyInodes = 1'000'000;  // a bound, so that it can be lowered later

bool refused = false;  // the last failure was the system's refusal to mount for us

bool Mount(const char* source, const fs::path& target, const char* type, unsigned long flags,
           const std::string& options = {}) {
  if (::mount(source, target.c_str(), type, flags, options.empty() ? nullptr : options.c_str()) == 0) return true;
  refused = errno == EPERM || errno == EACCES;
  std::perror(("on-drive: mount " + target.string()).c_str());
  return false;
}

int SetUpFailure() { return refused ? kOnDriveCannotMount : kSetUpFailed; }

unsigned long long KiBOf(const fs::path& folder) {
  unsigned long long bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes / 1024 + 1;
}

// A file system of its own over the folder, with a copy of the folder's files, then filled up.
bool MountFull(const fs::path& folder) {
  // The files under the new mount are read through a descriptor of the folder opened before it.
  const int under = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (under < 0) return false;
  const fs::path files = fs::path("/proc/self/fd/" + std::to_string(under)) / ".";
  const std::string size = "size=" + std::to_string(KiBOf(files) + kRoomKiB) + "k";
  if (!Mount("tmpfs", folder, "tmpfs", 0, size + ",nr_inodes=" + std::to_string(kAnyInodes))) return false;
  fs::copy(files, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  ::close(under);
  {
    std::ofstream filler(folder / ".filler", std::ios::binary);
    const std::vector<char> block(4096);
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  struct statvfs stats {};
  if (::statvfs(folder.c_str(), &stats) != 0) return false;
  const auto used = stats.f_files - stats.f_ffree;
  return Mount(nullptr, folder, nullptr, MS_REMOUNT, size + ",nr_inodes=" + std::to_string(used));
}

bool MountReadOnly(const fs::path& folder) {
  return Mount(folder.c_str(), folder, nullptr, MS_BIND) &&
         Mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) return kUsageStatus;
  const std::string state = argv[1];
  const fs::path folder = argv[2];
  if (state != "full" && state != "read-only") return kUsageStatus;
  if (::unshare(CLONE_NEWNS) != 0) {
    refused = errno == EPERM;
    std::perror("on-drive: unshare");
    return SetUpFailure();
  }
  if (!Mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE)) return SetUpFailure();
  if (!(state == "full" ? MountFull(folder) : MountReadOnly(folder))) return SetUpFailure();
  ::execv(argv[3], argv + 3);
  std::perror("on-drive: exec");
  return kSetUpFailed;
}
