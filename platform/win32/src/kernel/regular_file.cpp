// Reading only what a file holds: a FIFO or a device (a link to /dev/zero) would make a reader
// wait for ever or read without end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "win32/machine.h"

namespace machine {
namespace {

constexpr std::size_t kGrowth = 1 << 16;  // for a file that grows while it is read

int Refuse(int fd, int error) {
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

int OpenRegularFile(const std::filesystem::path& host, std::uint64_t mostBytes) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Refuse(fd, errno);
  if (S_ISDIR(st.st_mode)) return Refuse(fd, EISDIR);
  if (!S_ISREG(st.st_mode)) return Refuse(fd, EINVAL);
  if (static_cast<std::uint64_t>(st.st_size) > mostBytes) return Refuse(fd, EFBIG);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& host, std::uint64_t mostBytes) {
  const int fd = OpenRegularFile(host, mostBytes);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  ::fstat(fd, &st);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  int error = 0;
  // A file that grows while it is read is read up to the bound and refused beyond it.
  while (!error) {
    if (done == bytes.size()) {
      if (bytes.size() > mostBytes) error = EFBIG;
      else
        bytes.resize(std::min<std::uint64_t>(mostBytes + 1, bytes.size() + kGrowth + bytes.size() / 2));
      continue;
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n == 0) break;
    if (n > 0) done += static_cast<std::size_t>(n);
    else if (errno != EINTR)
      error = errno;
  }
  ::close(fd);
  if (error) {
    errno = error;
    return std::nullopt;
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace machine
