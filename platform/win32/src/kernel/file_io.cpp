/*
 * Implements the Win32 file-handle calls over POSIX descriptors. CreateFileA resolves the Windows
 * path to a host path and checks the creation disposition, the DOS attributes and the file type.
 * It then opens or creates the file and registers a FileObject holding the descriptor, the access
 * and share masks, and the device and inode. ReadFile, WriteFile, SetFilePointer, SetEndOfFile,
 * FlushFileBuffers, GetFileSize and CloseHandle look that object up from the handle and act on its
 * descriptor. They report failures through SetLastError, with Win32 codes mapped from errno.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kernel_internal.h"

namespace {

// These are the only attribute bits CreateFileA takes from dwFlagsAndAttributes for a new or
// overwritten file; FILE_FLAG_* bits are ignored.
constexpr DWORD kAttributeFlags = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE;

// Maps the access mask to an open mode. A mask with neither GENERIC_READ nor GENERIC_WRITE opens
// read-only. O_CLOEXEC keeps the descriptor out of exec'd children.
int OpenFlags(DWORD access) {
  const bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
  return (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY) | O_CLOEXEC;
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  // The Win32 dispositions run contiguously from CREATE_NEW (1) to TRUNCATE_EXISTING (5), so a
  // single range check rejects anything else.
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING)
    return Fail(ERROR_INVALID_PARAMETER);
  if (dwCreationDisposition == TRUNCATE_EXISTING && !(dwDesiredAccess & GENERIC_WRITE))
    return Fail(ERROR_INVALID_PARAMETER);
  const auto host = kernel::Resolve(lpFileName);
  if (!host) return INVALID_HANDLE_VALUE;

  const DWORD existing = kernel::AttributesOf(*host);
  const bool exists = existing != INVALID_FILE_ATTRIBUTES;
  // Only ENOENT means the file is absent. Any other reason AttributesOf could not read it, such as
  // a permission error, fails the call.
  if (!exists && errno != ENOENT) return Fail(kernel::ErrorFromErrno(errno));
  if (exists && (existing & FILE_ATTRIBUTE_DIRECTORY)) return Fail(ERROR_ACCESS_DENIED);
  if (exists && dwCreationDisposition == CREATE_NEW) return Fail(ERROR_FILE_EXISTS);
  if (!exists && (dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING))
    return Fail(kernel::MissingError(*host));

  // CREATE_ALWAYS on an existing file both overwrites and truncates, TRUNCATE_EXISTING only
  // truncates, and OPEN_ALWAYS or OPEN_EXISTING does neither.
  const bool overwrite = exists && dwCreationDisposition == CREATE_ALWAYS;
  const bool truncate = overwrite || (exists && dwCreationDisposition == TRUNCATE_EXISTING);
  if (exists) {
    // Root could write anyway; the read-only attribute must hold for everyone as on Windows.
    if ((existing & FILE_ATTRIBUTE_READONLY) && (dwDesiredAccess & GENERIC_WRITE || truncate))
      return Fail(ERROR_ACCESS_DENIED);
    const DWORD kept = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // An overwrite must keep the target's hidden and system bits. For example, an existing hidden
    // file opened with FILE_ATTRIBUTE_NORMAL leaves HIDDEN in kept and is refused.
    if (overwrite && (kept & ~dwFlagsAndAttributes)) return Fail(ERROR_ACCESS_DENIED);
  }

  // Opening a FIFO (or a device) waits for its other end unless non-blocking; and only a regular
  // file has an end a reader can count on (a FIFO or /dev/zero may give bytes without end).
  const int fd = exists ? ::open(host->c_str(), OpenFlags(dwDesiredAccess) | O_NONBLOCK | O_NOCTTY)
                        : ::open(host->c_str(), OpenFlags(dwDesiredAccess) | O_CREAT | O_EXCL, 0666);
  // O_EXCL makes the create fail if the file appeared after the check above, and that failure is
  // mapped like any other errno. Mode 0666 is then narrowed by the umask.
  if (fd < 0) return Fail(errno == ENOENT ? kernel::MissingError(*host) : kernel::ErrorFromErrno(errno));
  struct stat st {};
  // Any non-regular file is closed and refused, whether or not the open would have blocked.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(ERROR_ACCESS_DENIED);
  }
  // Blocking mode is restored so that later reads and writes wait as usual.
  if (exists) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  auto file = std::make_shared<kernel::FileObject>();
  file->fd = fd;
  file->access = dwDesiredAccess;
  file->share = dwShareMode;
  file->device = st.st_dev;
  file->inode = st.st_ino;

  const bool created = !exists;
  // On a registration failure, only a file that this call created is removed.
  HANDLE handle = kernel::RegisterFile(file);
  if (handle == INVALID_HANDLE_VALUE) {
    if (created) ::unlink(host->c_str());
    return handle;
  }
  // Truncation and attribute setting happen after registration, so a failure closes the file
  // through its handle. errno is saved first because CloseFile may change it.
  if ((truncate && ::ftruncate(fd, 0) != 0) ||
      ((created || overwrite) &&
       !kernel::ApplyAttributes(fd, (dwFlagsAndAttributes & kAttributeFlags) | FILE_ATTRIBUTE_ARCHIVE))) {
    const int error = errno;
    kernel::CloseFile(handle);
    return Fail(kernel::ErrorFromErrno(error));
  }
  // After a successful call the last error still distinguishes the cases: an existing file opened
  // under CREATE_ALWAYS or OPEN_ALWAYS reports ERROR_ALREADY_EXISTS.
  SetLastError(exists && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped) {
  // The count is zeroed first, so every failure leaves it at 0.
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  if (lpOverlapped) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  const auto file = kernel::FileOf(hFile);
  if (!file) return FALSE;
  if (!(file->access & GENERIC_READ)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DWORD done = 0;
  // Reads repeat until the request is filled or the end of the file is reached. A count below the
  // request therefore means end of file, and reading at the end returns TRUE with 0 bytes.
  while (done < nNumberOfBytesToRead) {
    const ssize_t n = ::read(file->fd, static_cast<char*>(lpBuffer) + done, nNumberOfBytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(ERROR_READ_FAULT);
      return FALSE;
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
  return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  if (lpOverlapped) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  const auto file = kernel::FileOf(hFile);
  if (!file) return FALSE;
  if (!(file->access & GENERIC_WRITE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DWORD done = 0;
  while (done < nNumberOfBytesToWrite) {
    // Short writes continue from where they stopped, and EINTR is retried.
    const ssize_t n = ::write(file->fd, static_cast<const char*>(lpBuffer) + done, nNumberOfBytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // On a failure, the bytes already written are still reported.
      if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
      SetLastError(errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  const auto file = kernel::FileOf(hFile);
  if (!file) return INVALID_SET_FILE_POINTER;
  // An unknown move method maps to -1 and is rejected.
  const int whence = dwMoveMethod == FILE_BEGIN     ? SEEK_SET
                     : dwMoveMethod == FILE_CURRENT ? SEEK_CUR
                     : dwMoveMethod == FILE_END     ? SEEK_END
                                                    : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // Without a high part the distance is a signed 32-bit value.
  const off_t distance =
      lpDistanceToMoveHigh
          ? static_cast<off_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                               static_cast<std::uint32_t>(lDistanceToMove))
          : static_cast<off_t>(lDistanceToMove);
  // The base is found separately so that a negative target is rejected before the file position
  // moves; SEEK_SET needs no lseek at all.
  const off_t base = whence == SEEK_SET ? 0 : ::lseek(file->fd, 0, whence);
  if (base < 0 || base + distance < 0) {
    SetLastError(base < 0 ? kernel::ErrorFromErrno(errno) : ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // For example, a final position of 0x100000010 returns 0x10 and writes 1 to the high part.
  const off_t position = ::lseek(file->fd, base + distance, SEEK_SET);
  if (position < 0) {
    SetLastError(kernel::ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
  SetLastError(ERROR_SUCCESS);  // tells a real position 0xFFFFFFFF from a failure
  return static_cast<DWORD>(position & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE hFile) {
  const auto file = kernel::FileOf(hFile);
  if (!file) return FALSE;
  if (!(file->access & GENERIC_WRITE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // ftruncate both shortens and extends the file, so the end moves to the current position either
  // way.
  const off_t position = ::lseek(file->fd, 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(file->fd, position) != 0) {
    SetLastError(kernel::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
  const auto file = kernel::FileOf(hFile);
  if (!file) return FALSE;
  if (::fsync(file->fd) != 0) {
    SetLastError(kernel::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// The size is split into 32-bit halves. For example, 5 GiB (0x140000000) returns 0x40000000 and
// writes 1 to the high part. Without lpFileSizeHigh, the high bits are dropped.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  const auto file = kernel::FileOf(hFile);
  struct stat st {};
  if (!file || ::fstat(file->fd, &st) != 0) {
    if (file) SetLastError(kernel::ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFF);
}

// Every handle is passed to CloseFile; the result only becomes BOOL.
BOOL CloseHandle(HANDLE hObject) { return kernel::CloseFile(hObject) ? TRUE : FALSE; }
