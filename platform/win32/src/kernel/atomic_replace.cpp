/*
 * Replaces a file by writing a temporary in the same folder and renaming it over the target. The
 * temporary first takes over the target's mode bits, its DOS attribute xattr and its owner mark.
 * The writer callback then fills it, and it is synced, named and closed before being renamed; the
 * folder is synced after the rename. On failure the temporary is unlinked and errno holds the
 * first error. The second overload writes a fixed string through the first.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "temporaries.h"
#include "win32/machine.h"

namespace fs = std::filesystem;

namespace machine {
namespace {

constexpr const char* kDosAttributeName = "user.DOSATTRIB";

// A replaced file keeps its permissions and DOS attributes unless the writer sets others.
void TakeOverMetadata(const fs::path& target, int fd) {
  struct stat st {};
  // If the target does not exist yet, there is nothing to take over.
  if (::stat(target.c_str(), &st) != 0) return;
  ::fchmod(fd, st.st_mode & 07777);
  char value[64];
  // Attribute values longer than the 64-byte buffer, or a missing attribute, make getxattr return
  // -1, and the copy is skipped.
  const ssize_t size = ::getxattr(target.c_str(), kDosAttributeName, value, sizeof value);
  if (size > 0) ::fsetxattr(fd, kDosAttributeName, value, static_cast<size_t>(size), 0);
  KeepOwnerMark(target, fd);
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool ReplaceFileAtomically(const fs::path& target, const std::function<bool(int fd)>& write, ReadOnlyTarget readOnly) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  struct stat st {};
  if (readOnly == ReadOnlyTarget::Refuse && ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      !(st.st_mode & S_IWUSR)) {
    errno = EACCES;  // read-only, as a file create over it is refused
    return false;
  }
  RemoveOrphanedTemporaries(folder);
  fs::path temporary;
  const int fd = OpenTemporary(folder, temporary);
  if (fd < 0) return false;
  TakeOverMetadata(target, fd);
  // The steps short-circuit in order. errno is captured straight away because close may overwrite
  // it.
  bool ok = write(fd) && ::fsync(fd) == 0 && NameTemporary(fd, folder, temporary);
  int error = errno;
  // A failure to close counts only when everything before it succeeded, so the first error is the
  // one reported.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    // The temporary is unlinked only if a path was recorded for it.
    if (!temporary.empty()) ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
  Unmark(target);
  // Syncing the folder makes the rename itself durable, not just the file's data.
  SyncFolder(folder);
  return true;
}

bool ReplaceFileAtomically(const fs::path& target, std::string_view content, ReadOnlyTarget readOnly) {
  return ReplaceFileAtomically(
      target,
      [content](int fd) {
        std::size_t done = 0;
        // Short writes continue from where they stopped, and EINTR is retried.
        while (done < content.size()) {
          const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
          if (n < 0) {
            if (errno == EINTR) continue;
            return false;
          }
          done += static_cast<std::size_t>(n);
        }
        return true;
      },
      readOnly);
}

}  // namespace machine
