#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <thread>

#include "kernel_test_files.h"
#include "win32/kernel.h"
#include "win32/machine.h"
#include "win32/testing/machine_root.h"

namespace {

namespace fs = std::filesystem;

bool HasTemporary(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (IsTemporaryName(entry.path().filename().string())) return true;
  return false;
}

// A copy over the slot killed while it writes: the slot keeps its old content, whole, and no
// temporary outlives the next start of a program.
TEST(KernelAtomicReplace, KilledCopyLeavesTheOldFileWhole) {
  ScopedMachineRoot root;
  const std::string oldContent(1 << 20, 'o');
  const std::string newContent(96 << 20, 'n');  // large enough for the copy to be caught in flight
  WriteHostFile(root.DriveC() / "logo.bmp", newContent);

  bool caughtInFlight = false;
  for (int attempt = 0; attempt < 8 && !caughtInFlight; ++attempt) {
    WriteHostFile(root.DriveC() / "logo.sys", oldContent);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CopyFileA("c:\\logo.bmp", "c:\\logo.sys", FALSE);
      ::_exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(caughtInFlight = WritingTemporaryIn(child, root.DriveC())) &&
           std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(child, nullptr, WNOHANG) == child) break;  // finished before it was seen
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  ASSERT_TRUE(caughtInFlight) << "the copy always finished before it could be killed";

  EXPECT_EQ(ReadHostFile(machine::HostPath("c:\\logo.sys")), oldContent);
  StartAProgram();
  EXPECT_FALSE(HasTemporary(root.DriveC()));
  WIN32_FIND_DATAA found;
  for (const char* mask : {"c:\\logo.*", "c:\\*.sys", "c:\\*.bmp"}) {
    HANDLE find = FindFirstFileA(mask, &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << mask;
    int count = 1;
    while (FindNextFileA(find, &found)) ++count;
    FindClose(find);
    EXPECT_EQ(count, std::string(mask) == "c:\\logo.*" ? 2 : 1) << mask;
  }
  ASSERT_TRUE(CopyFileA("c:\\logo.bmp", "c:\\logo.sys", FALSE));
  EXPECT_EQ(fs::file_size(root.DriveC() / "logo.sys"), newContent.size());
  EXPECT_FALSE(HasTemporary(root.DriveC()));
}

// A child process that has run `work` and waits until it is killed, at the latest by the
// destructor, which waits until it is gone.
class RunningChild {
 public:
  template <class Work>
  explicit RunningChild(Work work) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      work();
      (void)!::write(ready[1], "x", 1);
      ::pause();
      ::_exit(0);
    }
    char done;
    if (pid_ < 0 || ::read(ready[0], &done, 1) != 1) ADD_FAILURE() << "the child did not get ready";
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~RunningChild() { Kill(); }
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;
  void Kill() {
    if (pid_ <= 0) return;  // no child: kill(-1) would reach every process
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Runs `work` in a child process that is then killed, and waits until it is gone.
template <class Work>
void InKilledChild(Work work) {
  RunningChild child(work);
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The name with other random digits: another temporary of the same owner.
std::string OtherDigits(const std::string& temporary) {
  return temporary.substr(0, temporary.rfind('.', temporary.size() - 5) + 1) + "0a1b2c3d4e5f.tmp";
}

// What a kill left (a temporary named and not yet in place, or one of a process that had this
// process's id before) is removed by the next replace in its folder and by the next start of any
// program; a temporary whose owner runs, and every file of the user's, whatever its name, stay.
TEST(KernelAtomicReplace, OnlyTheTemporariesOfEndedOwnersAreRemoved) {
  const std::pair<const char*, std::function<void(const fs::path&)>> sweeps[] = {
      {"the next replace",
       [](const fs::path& folder) {
         ASSERT_TRUE(machine::ReplaceFileAtomically(folder / "hive.reg", std::string_view("content")));
       }},
      {"the next start", [](const fs::path&) { StartAProgram(); }}};
  for (const auto& [sweep, run] : sweeps) {
    SCOPED_TRACE(sweep);
    ScopedMachineRoot root;
    const fs::path folder = root.DriveC();
    InKilledChild([&] {
      fs::path made;
      ::close(machine::CreateOwnedTemporary(folder, made));
    });
    const std::set<std::string> left = Names(folder);
    const auto killed = std::find_if(left.begin(), left.end(), IsTemporaryName);
    ASSERT_NE(killed, left.end()) << "the killed child made no temporary";
    fs::path live;
    ::close(machine::CreateOwnedTemporary(folder, live));
    // This process's id with another start time: a process that had the id before.
    const std::string name = live.filename().string();
    const std::size_t start = name.find('.', 2) + 1;
    const std::string otherStart = name.substr(0, start) + "1" + name.substr(start);
    const fs::path reused = folder / OtherDigits(otherStart);
    WriteHostFile(reused, "older");
    const std::string mark = otherStart.substr(2, otherStart.find('.', start) - 2);
    ASSERT_EQ(::setxattr(reused.c_str(), "user.startlogo.temporary", mark.data(), mark.size(), 0), 0) << mark;
    const std::vector<std::string> users = {".~0a1b2c3d4e5f.tmp",
                                            ".~1.2.tmp",
                                            ".~x.1.0a1b2c3d4e5f.tmp",
                                            "logo.tmp",
                                            otherStart,  // a running process's id, another start
                                            ".~2147483647.1.0a1b2c3d4e5f.tmp",  // no such process
                                            OtherDigits(*killed)};  // one that ended
    for (const std::string& user : users) WriteHostFile(folder / user, "mine");

    run(folder);
    std::set<std::string> expected(users.begin(), users.end());
    expected.insert({"windows", live.filename().string()});
    if (std::string(sweep) == "the next replace") expected.insert("hive.reg");
    EXPECT_EQ(Names(folder), expected);
    for (const std::string& user : users) EXPECT_EQ(ReadHostFile(folder / user), "mine") << user;
  }
}

TEST(KernelAtomicReplace, AReadOnlyTargetIsRefusedAndKept) {
  ScopedMachineRoot root;
  const fs::path target = root.DriveC() / "logo.sys";
  WriteHostFile(target, "before");
  ASSERT_TRUE(SetFileAttributesA("c:\\logo.sys", FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(machine::ReplaceFileAtomically(target, std::string_view("after")));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(ReadHostFile(target), "before");
  EXPECT_FALSE(HasTemporary(root.DriveC()));
}

TEST(KernelOwnedFiles, CreatedExclusivelyAndRemovedOnlyOnceTheirOwnerHasEnded) {
  ScopedMachineRoot root;
  const fs::path mine = root.DriveC() / "logo.bmp", left = root.DriveC() / "logo~1.bmp",
                 users = root.DriveC() / "logo~2.bmp";
  ASSERT_TRUE(machine::CreateOwnedFile(mine));
  EXPECT_FALSE(machine::CreateOwnedFile(mine));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  InKilledChild([&] { machine::CreateOwnedFile(left); });
  WriteHostFile(users, "a user's picture");
  EXPECT_FALSE(HasTemporary(root.DriveC()));

  EXPECT_FALSE(machine::RemoveIfOrphaned(mine));  // its owner is running
  EXPECT_TRUE(machine::RemoveIfOrphaned(left));
  EXPECT_FALSE(machine::RemoveIfOrphaned(users));
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_FALSE(fs::exists(left));
  EXPECT_EQ(ReadHostFile(users), "a user's picture");
  // The mark goes along when the file is replaced, as a save replaces its intermediate file.
  ASSERT_TRUE(machine::ReplaceFileAtomically(mine, std::string_view("picture")));
  InKilledChild([&] { machine::ReplaceFileAtomically(left, std::string_view("picture")); });
  EXPECT_TRUE(fs::exists(left));
  fs::path marked = root.DriveC() / "marked.bmp";
  InKilledChild([&] {
    machine::CreateOwnedFile(marked);
    machine::ReplaceFileAtomically(marked, std::string_view("picture"));
  });
  EXPECT_FALSE(machine::RemoveIfOrphaned(left));  // replaced by a process, never marked
  EXPECT_TRUE(machine::RemoveIfOrphaned(marked));
}

TEST(KernelAtomicReplace, FailedWriterLeavesTargetAndNoTemporary) {
  ScopedMachineRoot root;
  const fs::path target = root.DriveC() / "hive.reg";
  WriteHostFile(target, "before");
  EXPECT_FALSE(machine::ReplaceFileAtomically(target, [](int fd) {
    (void)!::write(fd, "half", 4);
    errno = ENOSPC;
    return false;
  }));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(ReadHostFile(target), "before");
  EXPECT_FALSE(HasTemporary(root.DriveC()));
  ASSERT_TRUE(machine::ReplaceFileAtomically(target, std::string_view("after")));
  EXPECT_EQ(ReadHostFile(target), "after");
  EXPECT_FALSE(HasTemporary(root.DriveC()));
}

TEST(KernelAtomicReplace, ReplacedFileKeepsPermissionsAndAttributes) {
  ScopedMachineRoot root;
  const fs::path target = root.DriveC() / "jokes.ini";
  WriteHostFile(target, "before");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(SetFileAttributesA("c:\\jokes.ini", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_TRUE(machine::ReplaceFileAtomically(target, std::string_view("after")));
  EXPECT_EQ(ReadHostFile(target), "after");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(GetFileAttributesA("c:\\jokes.ini"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
}

// Only the file itself counts: a link to a marked file, a folder or a missing file is no one's.
TEST(KernelOwnedFiles, TheOwnerOfAFileIsThisProcessARunningOneOrOneThatHasEnded) {
  ScopedMachineRoot root;
  const fs::path mine = root.DriveC() / "mine.tmp", running = root.DriveC() / "running.tmp",
                 ended = root.DriveC() / "ended.tmp", users = root.DriveC() / "users.tmp",
                 link = root.DriveC() / "link.tmp", folder = root.DriveC() / "folder.tmp";
  ASSERT_TRUE(machine::CreateOwnedFile(mine));
  RunningChild child([&] { machine::CreateOwnedFile(running); });
  InKilledChild([&] { machine::CreateOwnedFile(ended); });
  WriteHostFile(users, "a user's own");
  fs::create_symlink(mine, link);
  fs::create_directory(folder);
  const std::pair<fs::path, machine::FileOwner> cases[] = {{mine, machine::FileOwner::Self},
                                                           {running, machine::FileOwner::Running},
                                                           {ended, machine::FileOwner::Ended},
                                                           {users, machine::FileOwner::None},
                                                           {link, machine::FileOwner::None},
                                                           {folder, machine::FileOwner::None},
                                                           {root.DriveC() / "missing.tmp", machine::FileOwner::None}};
  for (const auto& [path, owner] : cases) EXPECT_EQ(machine::OwnerOf(path), owner) << path;
  child.Kill();
  EXPECT_EQ(machine::OwnerOf(running), machine::FileOwner::Ended);
  fs::remove(ended);
  fs::create_symlink(running, ended);
  EXPECT_FALSE(machine::RemoveIfOrphaned(ended)) << "a link to an orphan is no orphan";
  EXPECT_TRUE(fs::is_symlink(ended));
}

TEST(KernelFolderLock, AnotherProcessWaitsForTheLockUntilItsHolderLetsGoOrEnds) {
  ScopedMachineRoot root;
  const fs::path folder = root.DriveC();
  const auto freeNow = [&] {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
  };
  {
    const machine::FolderLock lock(folder);
    ASSERT_TRUE(lock.Held());
    EXPECT_FALSE(freeNow()) << "held against another open of the folder";
  }
  EXPECT_TRUE(freeNow());
  std::optional<machine::FolderLock> held;
  RunningChild holder([&] { held.emplace(folder); });
  EXPECT_FALSE(freeNow()) << "held by the child";
  holder.Kill();
  const machine::FolderLock after(folder);  // would wait for ever were it not let go
  EXPECT_TRUE(after.Held());
  EXPECT_FALSE(machine::FolderLock(folder / "missing").Held());
}

}  // namespace

// A taker of several folder locks with a deadline takes all or none: while another process holds
// one, it keeps none of the others and is told each time round; once that one is let go, it has all.
TEST(KernelFolderLocks, ADeadlineTakerHoldsAllOrNoneAndIsToldWhileItWaits) {
  ScopedMachineRoot root;
  const fs::path first = root.DriveC(), second = root.DriveC() / "windows";
  const auto busyNow = [](const fs::path& folder) { return machine::FolderLock(folder, std::try_to_lock).Busy(); };
  auto holder = std::make_unique<RunningChild>([&] { static machine::FolderLock lock(second); });
  int waited = 0;
  {
    const machine::FolderLocks none({first, second}, std::chrono::steady_clock::now(), [&] { ++waited; });
    EXPECT_FALSE(none.Held());
    EXPECT_FALSE(busyNow(first)) << "kept while another was busy";
  }
  EXPECT_EQ(waited, 0) << "no wait past the deadline";
  const machine::FolderLocks all({first, second, first}, std::chrono::steady_clock::time_point::max(), [&] {
    EXPECT_FALSE(busyNow(first)) << "kept while another was busy";
    if (++waited == 3) holder.reset();
  });
  EXPECT_TRUE(all.Held());
  EXPECT_EQ(waited, 3);
  EXPECT_TRUE(busyNow(first) && busyNow(second));
  EXPECT_FALSE(machine::FolderLock(root.DriveC() / "missing", std::try_to_lock).Busy());
}
