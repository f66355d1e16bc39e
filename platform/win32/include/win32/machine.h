#pragma once
// The emulated Windows machine: one host folder whose drive_c/ is drive C:, with drive Z: the host
// root. Every part of the Win32 layer that touches the host's file system goes through these.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace machine {

// $STARTLOGO_ROOT, else $XDG_DATA_HOME/startlogo, else ~/.local/share/startlogo. Created on first
// use together with drive_c/windows and the Start menu's StartUp folder.
std::filesystem::path Root();

// The host folder of a drive letter (any case): C: is Root()/drive_c, Z: the host root, any other
// letter Root()/drive_<letter> when that folder or link exists. Empty for a drive not mapped.
std::filesystem::path DriveFolder(char driveLetter);

// The absolute, normalised Windows path ("C:\WINDOWS\logo.sys"): separators become "\", "." and
// ".." are applied, a relative path is taken against the current directory. The drive letter is
// upper-cased; the other components are kept as written. Empty for a path that names no drive.
std::string FullWindowsPath(std::string_view windowsPath);

// Maps a Windows path ("c:\logo.sys", "Z:\usr\bin", "logo.sys" against the current directory) to
// the host path. Each component that does not exist with its exact name is matched without regard
// to case; components that match nothing are kept as given (so a new file can be created).
// Returns an empty path for a drive that is not mapped.
std::filesystem::path HostPath(std::string_view windowsPath);

// HostPath for many paths in the same folders (a group of shortcuts): each folder is listed once
// for the names it does not hold with their exact case, not once per such name. Folders are taken
// as they were when first listed.
class HostPaths {
 public:
  std::filesystem::path Of(std::string_view windowsPath);

 private:
  // Per folder: each entry's name in lower case, to the first such entry in name order.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> folders_;
};

// The Windows path of a host path: under a mapped drive folder it is that drive's path, else the
// Z: path.
std::string WindowsPath(const std::filesystem::path& hostPath);

// The current directory as a Windows path; initially the Windows path of the process's host cwd.
std::string CurrentDirectory();
// Makes an existing folder the current directory; false (errno set) when it is not one.
bool ChangeCurrentDirectory(std::string_view windowsPath);

// Whether a file name matches a mask ("*.sys", "logo.?ys") without regard to case. As on Windows
// "*.*" matches every name, "name.*" also "name" and "*." the names without an extension.
bool MatchesMask(std::string_view name, std::string_view mask);

// Forgets the cached root and current directory, so a test can point $STARTLOGO_ROOT elsewhere.
void Reset();

// Replaces (or creates) the host file `target` so that a crash or a full disk never leaves half a
// file: `write` fills a temporary file in the target's folder (given as an open descriptor, returns
// false on failure with errno set), which is flushed to disk and renamed over the target. The
// temporary has no name while it is written where the file system allows, so a kill then leaves
// nothing; its name (".~<pid>.<start>.<random>.tmp") names its owner, as its mark does, and never
// matches the target's name or its extension; the temporaries in the folder whose owner has ended
// (a kill) are removed first. A read-only target (no owner write permission) is refused with EACCES, as a file create
// over it is, unless `readOnly` says to replace it too (the temporary takes its permissions and
// attributes before it takes its place). On failure the target is untouched, the temporary
// removed, errno tells why and false is returned.
enum class ReadOnlyTarget { Refuse, Replace };
bool ReplaceFileAtomically(const std::filesystem::path& target, const std::function<bool(int fd)>& write,
                           ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);
// The same for a file whose whole content is at hand.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view content,
                           ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);

// Opens an existing host file for reading without waiting for anything (a FIFO's writer, a
// device): a descriptor (close on exec, blocking reads) only for a regular file of at most
// `mostBytes`; else -1 with errno set: ENOENT and the like from the open, EISDIR for a folder,
// EINVAL for another file that is no regular file, EFBIG for one too large.
int OpenRegularFile(const std::filesystem::path& host, std::uint64_t mostBytes);
// The whole of such a file; nothing, errno set as above or from the read, when it cannot be had.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& host, std::uint64_t mostBytes);

// Files kept only while a process works carry their owner, its process id and start time, so that
// a file left by a kill is known once its owner has ended (a later process with the same id is not
// taken for it).
//
// Creates `path` exclusively, marked as this process's own. On failure errno and the thread's last
// error tell why (EEXIST and ERROR_FILE_EXISTS when the name is taken).
bool CreateOwnedFile(const std::filesystem::path& path);
// Removes `path` when it is marked as a process's own and that process has ended; a file without
// the mark (a user's own) is never removed.
bool RemoveIfOrphaned(const std::filesystem::path& path);
// A new temporary ".~<pid>.<start>.<random>.tmp" in `folder`, marked as this process's, open for
// writing (-1, errno set, on failure).
int CreateOwnedTemporary(const std::filesystem::path& folder, std::filesystem::path& created);
// Removes the temporaries of `folder` whose owner has ended: files named and marked as one. Other
// files, a user's named alike included, are never touched. Every program's first use of the
// machine folder does it for the registry folder, drive C:'s Windows and Start menu folders and
// the program's own.
void RemoveOrphanedTemporaries(const std::filesystem::path& folder);
// Gives the open file `to` the owner mark `from` carries, if any.
void KeepOwnerMark(const std::filesystem::path& from, int to);

// Whose file `path` itself is: unmarked (a user's own, and so are a link, a folder and a missing
// file), this process's, a running process's, or one whose owner has ended.
enum class FileOwner { None, Self, Running, Ended };
FileOwner OwnerOf(const std::filesystem::path& path);

// An exclusive advisory lock on a folder, for work on several of its files that no other process
// taking the same lock may see half done. Held from construction to destruction; the end of the
// process lets it go. Not held when the folder cannot be opened. A process takes one lock of a
// folder at a time (a second would wait for the first).
class FolderLock {
 public:
  // Waits as long as another holder keeps it.
  explicit FolderLock(const std::filesystem::path& folder);
  // Takes it only when no other holder has it; Busy() then tells that one had.
  FolderLock(const std::filesystem::path& folder, std::try_to_lock_t);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  bool Busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

// The locks of several folders, each taken once and in the order given, so that takers of
// overlapping sets in the same order never wait on each other in a circle. Folders that cannot be
// opened are passed over, as FolderLock does.
class FolderLocks {
 public:
  // Waits as long as other holders keep them.
  explicit FolderLocks(const std::vector<std::filesystem::path>& folders);
  // All or none: tries until `deadline`, letting go of the ones taken while another is busy, and
  // calls `waiting` between tries (where a window answers its messages). Held() tells the outcome.
  FolderLocks(const std::vector<std::filesystem::path>& folders, std::chrono::steady_clock::time_point deadline,
              const std::function<void()>& waiting);
  bool Held() const { return held_; }

 private:
  std::vector<std::unique_ptr<FolderLock>> locks_;
  bool held_ = true;
};

}  // namespace machine
