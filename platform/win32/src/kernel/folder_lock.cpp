#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "win32/machine.h"

namespace machine {
namespace {

// Between tries of a lock that is busy: short enough for a waiting window to answer at once.
constexpr std::chrono::milliseconds kRetryInterval{25};

// The folder opened for its lock, or -1. A descriptor of its own per lock: one inherited over fork
// would share its lock with the parent.
int OpenFolder(const std::filesystem::path& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// flock restarted after signals; the errno of its failure otherwise.
int Flock(int fd, int operation) {
  while (::flock(fd, operation) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) : fd_(OpenFolder(folder)) {
  if (fd_ >= 0 && Flock(fd_, LOCK_EX) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FolderLock::FolderLock(const std::filesystem::path& folder, std::try_to_lock_t) : fd_(OpenFolder(folder)) {
  if (fd_ < 0) return;
  if (const int error = Flock(fd_, LOCK_EX | LOCK_NB); error != 0) {
    busy_ = error == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

namespace {

std::vector<std::filesystem::path> EachOnce(const std::vector<std::filesystem::path>& folders) {
  std::vector<std::filesystem::path> once;
  for (const std::filesystem::path& folder : folders)
    if (std::find(once.begin(), once.end(), folder) == once.end()) once.push_back(folder);
  return once;
}

}  // namespace

FolderLocks::FolderLocks(const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : EachOnce(folders)) locks_.push_back(std::make_unique<FolderLock>(folder));
}

FolderLocks::FolderLocks(const std::vector<std::filesystem::path>& folders,
                         std::chrono::steady_clock::time_point deadline, const std::function<void()>& waiting) {
  const std::vector<std::filesystem::path> once = EachOnce(folders);
  for (;;) {
    bool busy = false;
    for (const std::filesystem::path& folder : once) {
      auto lock = std::make_unique<FolderLock>(folder, std::try_to_lock);
      if (lock->Busy()) {
        busy = true;
        break;
      }
      locks_.push_back(std::move(lock));
    }
    if (!busy) return;
    locks_.clear();  // holding some while waiting for the rest would keep their other takers out
    if (std::chrono::steady_clock::now() >= deadline) {
      held_ = false;
      return;
    }
    if (waiting) waiting();
    std::this_thread::sleep_for(kRetryInterval);
  }
}

}  // namespace machine
