// Files that are no regular files, or far larger than their kind: a FIFO with no writer, a link to
// /dev/zero, a folder, a sparse giant. Every reader refuses them at once, as it refuses a missing
// file, and reads nothing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "host/testing/resource_use.h"
#include "host/testing/time_limits.h"
#include "kernel_test_files.h"
#include "registry_test_support.h"
#include "win32/kernel.h"
#include "win32/machine.h"
#include "win32/registry.h"
#include "win32/shell.h"
#include "win32/testing/machine_root.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMostSeconds = 1;
constexpr double kMostMiB = 256;

enum class Odd { Fifo, DevZero, Folder, Giant };

const char* NameOf(Odd kind) {
  switch (kind) {
    case Odd::Fifo: return "FIFO";
    case Odd::DevZero: return "link to /dev/zero";
    case Odd::Folder: return "folder";
    case Odd::Giant: return "sparse giant";
  }
  return "";
}

// Puts a file that is no regular one at `path`; a giant is a regular file of `giantBytes` holding no data.
void Make(Odd kind, const fs::path& path, std::uint64_t giantBytes) {
  fs::create_directories(path.parent_path());
  fs::remove_all(path);
  switch (kind) {
    case Odd::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Odd::DevZero: fs::create_symlink("/dev/zero", path); break;
    case Odd::Folder: fs::create_directory(path); break;
    case Odd::Giant: WriteHostFile(path, ""), fs::resize_file(path, giantBytes); break;
  }
}

// A copy that does not stop at a device's end fails at this size instead of filling the disk.
void LimitFileSize() {
  constexpr rlim_t kMostBytes = 1 << 20;
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{kMostBytes, kMostBytes};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

class NonRegularFiles : public MachineRootTest {
 protected:
  // Runs `read` (which gives "refused" when it read nothing) in a child, which must end within the
  // bounds with that outcome.
  void ExpectRefused(Odd kind, const std::string& what, const std::function<std::string()>& read) {
    const ResourceUse use = MeasureInChild(read);
    EXPECT_EQ(use.Outcome, "refused") << what << ", " << NameOf(kind);
    EXPECT_LT(use.Seconds, BuildSeconds(kMostSeconds)) << what << ", " << NameOf(kind);
    EXPECT_LT(use.PeakMiB, kMostMiB * kBuildSkew) << what << ", " << NameOf(kind);
  }
};

TEST_F(NonRegularFiles, FilesAndCopiesAreOnlyRegularFiles) {
  for (Odd kind : {Odd::Fifo, Odd::DevZero, Odd::Folder}) {
    Make(kind, root.DriveC() / "odd.sys", 0);
    ExpectRefused(kind, "open", [] {
      HANDLE file = CreateFileA("c:\\odd.sys", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      if (file == INVALID_HANDLE_VALUE) return std::string("refused");
      CloseHandle(file);
      return std::string("opened");
    });
    ExpectRefused(kind, "copy", [this] {
      LimitFileSize();
      const bool copied = CopyFileA("c:\\odd.sys", "c:\\slot.sys", FALSE);
      return copied || fs::exists(root.DriveC() / "slot.sys") ? std::string("copied") : std::string("refused");
    });
  }
  // A regular file still opens and copies whole.
  WriteHostFile(root.DriveC() / "plain.sys", "contents");
  ASSERT_TRUE(CopyFileA("c:\\plain.sys", "c:\\slot.sys", FALSE));
  EXPECT_EQ(ReadHostFile(root.DriveC() / "slot.sys"), "contents");
}

TEST_F(NonRegularFiles, ProfilesHivesAndShortcutsAreOnlyRegularFilesOfTheirKindsSize) {
  const fs::path hive = HiveFile(root, "HKEY_CURRENT_USER");
  for (Odd kind : {Odd::Fifo, Odd::DevZero, Odd::Folder, Odd::Giant}) {
    Make(kind, root.DriveC() / "jokes.txt", std::uint64_t{1} << 30);
    ExpectRefused(kind, "profile read", [] {
      char value[64];
      GetPrivateProfileStringA("Header", "Format", "refused", value, sizeof value, "c:\\jokes.txt");
      return std::string(value);
    });
    const fs::file_type before = fs::symlink_status(root.DriveC() / "jokes.txt").type();
    ExpectRefused(kind, "profile write", [&] {
      const bool wrote = WritePrivateProfileStringA("Header", "Format", "ML", "c:\\jokes.txt");
      const bool kept = fs::symlink_status(root.DriveC() / "jokes.txt").type() == before;
      return !wrote && kept ? std::string("refused") : std::string("written");
    });

    Make(kind, hive, std::uint64_t{1} << 30);
    ExpectRefused(kind, "hive", [] {
      HKEY key = nullptr;
      const LONG status =
          RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
      if (status == ERROR_SUCCESS) RegCloseKey(key);
      return status == ERROR_SUCCESS ? std::string("opened") : std::string("refused");
    });
    fs::remove_all(hive);

    Make(kind, root.DriveC() / "odd.lnk", std::uint64_t{1} << 30);
    ExpectRefused(kind, "shortcut", [] { return shell::ReadLink("c:\\odd.lnk") ? "read" : "refused"; });
  }
}

}  // namespace
