/*
 * Checks that the registry keeps a hive file consistent when several processes or threads use it
 * at once, notices changes made on disk, sets aside malformed hives, and survives saves killed
 * midway. Children forks test processes that block on a shared pipe until Release closes it, so
 * they all start together, and it turns their exit statuses into a failure count. The children
 * read and write through the same Win32 registry calls as the parent. The parent then checks the
 * results both through those calls and by parsing the hive file under the fixture's `root` with
 * registry::ParseHive.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

#include "host/display.h"
#include "kernel_test_files.h"
#include "registry_test_support.h"
#include "win32/testing/dialogs.h"
#include "win32/registry_file.h"

namespace fs = std::filesystem;

namespace {

using RegistrySharing = MachineRootTest;

// Starts `child` in a new process that waits until `Release` before it runs; returns its pid.
class Children {
 public:
  // The pipe is the start gate: children block reading its read end, and only end-of-file, once
  // every copy of the write end is closed, lets them go.
  Children() { EXPECT_EQ(::pipe(gate_), 0); }
  // Releasing on destruction means no child is left blocked on the gate, even when a test returns
  // early after a failed assertion.
  ~Children() { Release(); }

  void Start(const std::function<int()>& child) {
    // Flushing first keeps output buffered in the parent from being written a second time by the
    // child.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // An ASSERT in a void method only returns from Start, so the test carries on without this
    // child.
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate_[1]);
      char byte;
      // The child closed its own copy of the write end just above, since an open copy anywhere
      // would keep read from ever seeing end-of-file; read is retried only on error, such as an
      // interrupted call, and returns 0 on release, after which _exit ends the child with
      // child()'s result without running the parent's exit handlers or test teardown.
      while (::read(gate_[0], &byte, 1) < 0) {
      }
      ::_exit(child());
    }
    pids_.push_back(pid);
  }

  // Lets every child run at once and returns how many failed.
  int Release() {
    // Closing both ends in the parent is what releases every child at once; the -1 marks make a
    // second Release, as from the destructor, close nothing.
    if (gate_[1] >= 0) ::close(gate_[1]);
    if (gate_[0] >= 0) ::close(gate_[0]);
    gate_[0] = gate_[1] = -1;
    int failed = 0;
    for (pid_t pid : pids_) {
      int status = 0;
      // A child counts as failed if it cannot be reaped, was ended by a signal, or exited nonzero,
      // as a body returning 1 does.
      if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    // Clearing the pids lets a later Release return 0 instead of waiting on children already
    // reaped.
    pids_.clear();
    return failed;
  }

 private:
  // gate_[0] is the read end and gate_[1] the write end; -1 means closed or never opened.
  int gate_[2] = {-1, -1};
  std::vector<pid_t> pids_;
};

// Names are unique per writer and index, e.g. writer 2, n 7 gives "writer2-value7".
std::string ValueName(int writer, int n) { return "writer" + std::to_string(writer) + "-value" + std::to_string(n); }
// Data encodes both numbers, e.g. writer 2, n 7 gives "2007", unique while n stays below 1000.
std::string ValueData(int writer, int n) { return std::to_string(writer * 1000 + n); }

TEST_F(RegistrySharing, ProcessesWritingTheSameHiveAtOnceLoseNothing) {
  // Six processes each add 40 values to one shared key, so 240 values must survive, and each
  // overwrites one value of its own subkey 40 times.
  constexpr int kWriters = 6, kValues = 40;
  Children children;
  for (int writer = 0; writer < kWriters; ++writer) {
    children.Start([writer] {
      int failures = 0;
      HKEY shared = nullptr, own = nullptr;
      // Every child opens or creates the same key, so whichever gets there first creates it and
      // the others must find it.
      if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &shared,
                          nullptr) != ERROR_SUCCESS ||
          RegCreateKeyA(shared, ("Writer" + std::to_string(writer)).c_str(), &own) != ERROR_SUCCESS)
        return 1;
      for (int n = 0; n < kValues; ++n) {
        // A failed call adds 1 through the bool-to-int conversion; the child fails if any of its
        // 80 writes failed.
        failures += SetString(shared, ValueName(writer, n).c_str(), ValueData(writer, n)) != ERROR_SUCCESS;
        failures += SetString(own, "Last", ValueData(writer, n)) != ERROR_SUCCESS;
      }
      return failures ? 1 : 0;
    });
  }
  // Release starts all six writers together, so their saves overlap, and waits for them all.
  ASSERT_EQ(children.Release(), 0);

  HKEY shared = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, &shared), ERROR_SUCCESS);
  DWORD values = 0, subKeys = 0;
  ASSERT_EQ(RegQueryInfoKeyA(shared, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  // A save built on a stale copy of the hive would drop other writers' values and leave this count
  // short of 240.
  EXPECT_EQ(values, static_cast<DWORD>(kWriters * kValues));
  EXPECT_EQ(subKeys, static_cast<DWORD>(kWriters));
  for (int writer = 0; writer < kWriters; ++writer) {
    for (int n = 0; n < kValues; ++n)
      EXPECT_EQ(QueryString(shared, ValueName(writer, n).c_str()), ValueData(writer, n)) << ValueName(writer, n);
    HKEY own = nullptr;
    // The subkey was created as "Writer…" and is opened as "writer…", so this expects key names to
    // match regardless of case.
    ASSERT_EQ(RegOpenKeyA(shared, ("writer" + std::to_string(writer)).c_str(), &own), ERROR_SUCCESS);
    // Each writer set Last in order, so the value left must be its final one, e.g. "2039" for
    // writer 2.
    EXPECT_EQ(QueryString(own, "Last"), ValueData(writer, kValues - 1));
    RegCloseKey(own);
  }
  RegCloseKey(shared);
  // The startup folder seeded by whichever writer came first is there once.
  EXPECT_EQ(registry::ParseHive(FileText(HiveFile(root, "HKEY_CURRENT_USER")), "HKEY_CURRENT_USER")
                .root.FindSubKey("Software")
                ->subKeys.size(),
            2u);
  // The registry folder must end with only the hive and its lock file, with no temporary left by
  // any writer.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(root.Path() / "registry")) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
}

TEST_F(RegistrySharing, ThreadsShareTheKeyTable) {
  // Six threads of this one process each create, write, read back and close their own key 25
  // times, sharing the process's key table.
  constexpr int kThreads = 6, kValues = 25;
  // Atomic because every thread adds to it.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int n = 0; n < kValues; ++n) {
        HKEY key = nullptr;
        if (RegCreateKeyA(HKEY_LOCAL_MACHINE, ("Software\\Threads\\T" + std::to_string(t)).c_str(), &key) !=
                ERROR_SUCCESS ||
            SetString(key, ValueName(t, n).c_str(), ValueData(t, n)) != ERROR_SUCCESS ||
            QueryString(key, ValueName(t, n).c_str()) != ValueData(t, n) || RegCloseKey(key) != ERROR_SUCCESS)
          ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  HKEY threadsKey = nullptr;
  ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "Software\\Threads", &threadsKey), ERROR_SUCCESS);
  for (int t = 0; t < kThreads; ++t) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyA(threadsKey, ("T" + std::to_string(t)).c_str(), &key), ERROR_SUCCESS);
    DWORD values = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    // Each thread's key must end with all 25 of its values, none lost to another thread's work.
    EXPECT_EQ(values, static_cast<DWORD>(kValues));
    RegCloseKey(key);
  }
  RegCloseKey(threadsKey);
}

TEST_F(RegistrySharing, AHiveChangedOnDiskIsReadAgain) {
  const fs::path file = HiveFile(root, "HKEY_CURRENT_USER");
  // The parent keeps this handle open throughout, so each later read shows whether the hive was
  // read again under it.
  HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\Ostrelle\\Corvane 2.0");
  ASSERT_EQ(SetString(key, "LastUsedDir", "C:\\first"), ERROR_SUCCESS);
  ASSERT_EQ(QueryString(key, "LastUsedDir"), "C:\\first");

  // Another program writes a value of the same size.
  Children children;
  children.Start([] {
    HKEY other = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Ostrelle\\Corvane 2.0", 0, KEY_ALL_ACCESS, &other) != ERROR_SUCCESS)
      return 1;
    return SetString(other, "LastUsedDir", "C:\\secnd") == ERROR_SUCCESS ? 0 : 1;
  });
  ASSERT_EQ(children.Release(), 0);
  // The parent sees the child's write through its already open handle, although only the bytes of
  // the value changed, not its length.
  EXPECT_EQ(QueryString(key, "LastUsedDir"), "C:\\secnd");

  // The user edits the file by hand.
  std::string text = FileText(file);
  // Replacing five characters with five others keeps the file's length unchanged.
  const std::size_t at = text.find("secnd");
  ASSERT_NE(at, std::string::npos);
  WriteFileText(file, text.replace(at, 5, "third"));
  EXPECT_EQ(QueryString(key, "LastUsedDir"), "C:\\third");

  // This program's next write builds on what is on disk.
  ASSERT_EQ(SetString(key, "Left", "5"), ERROR_SUCCESS);
  // After Left is written, the file is parsed on its own to show that the save kept the
  // hand-edited value rather than putting back a cached one.
  const auto stored = registry::ParseHive(FileText(file), "HKEY_CURRENT_USER");
  ASSERT_FALSE(stored.error);
  const registry::Value* dir =
      stored.root.FindSubKey("Software")->FindSubKey("Ostrelle")->FindSubKey("Corvane 2.0")->FindValue("LastUsedDir");
  ASSERT_NE(dir, nullptr);
  // Nine bytes: the eight characters of "C:\third" plus the terminating NUL stored with the
  // string.
  EXPECT_EQ(std::string(dir->data.begin(), dir->data.end()), std::string("C:\\third", 9));

  // A hive deleted on disk starts afresh.
  fs::remove(file);
  // With the file gone, the handle's key no longer exists, so even a query for Left, just written,
  // reports ERROR_KEY_DELETED.
  EXPECT_EQ(RegQueryValueExA(key, "Left", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  RegCloseKey(key);
}

// One damaged hive: `what` labels failure messages and `text` becomes the hive file's whole
// content.
struct MalformedHive {
  const char* what;
  std::string text;
};

TEST(RegistryMalformedHive, IsKeptAsideReportedOnceAndNeverOverwritten) {
  // The first literal is split after its hex escape so the escape does not take in the letters
  // that follow; the other cases are registry text with sections of the wrong root, a dword that
  // is not hex, and a file ending inside a string.
  const std::vector<MalformedHive> cases = {
      {"not a hive",
       "\x7f"
       "ELF\x02\x01"},
      {"another root's sections", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n"},
      {"a broken value", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Ostrelle]\r\n\"Left\"=dword:zz\r\n"},
      {"cut off in a string", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Ostrelle]\r\n\"LastUsedDir\"=\"C:\\\\Wi"},
  };
  for (const MalformedHive& c : cases) {
    // Each case gets a fresh machine folder, so one case's set-aside file cannot be counted in the
    // next.
    ScopedMachineRoot root;
    const fs::path file = HiveFile(root, "HKEY_CURRENT_USER");
    fs::create_directories(file.parent_path());
    WriteFileText(file, c.text);

    // The recorder answers the single expected warning box with OK.
    TMessageBoxRecorder boxes(MB_OK | MB_ICONWARNING);
    boxes.answers = {IDOK};
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    // The damaged hive is not loaded, so a key it names is not found.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Ostrelle", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
        << c.what;
    HKEY folders = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                            0, KEY_READ, &folders),
              ERROR_SUCCESS)
        << c.what << ": the new hive is seeded like any new one";
    RegCloseKey(folders);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(file.string()), std::string::npos) << c.what << ": " << report;
    EXPECT_NE(report.find("malformed"), std::string::npos) << c.what << ": " << report;
    // Exactly one newline, at the end; an empty report would also pass this line but fails the
    // checks above.
    EXPECT_EQ(report.find('\n'), report.size() - 1) << c.what << ": one line, once: " << report;

    std::vector<fs::path> aside;
    // Set-aside copies sit beside the hive under this prefix; exactly one must exist.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      if (entry.path().filename().string().starts_with("HKEY_CURRENT_USER.reg.bad-")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u) << c.what;
    EXPECT_NE(report.find(aside[0].filename().string()), std::string::npos) << c.what << ": " << report;
    EXPECT_EQ(FileText(aside[0]), c.text) << c.what;
    ASSERT_EQ(boxes.asked.size(), 1u) << c.what << ": one box, once";
    EXPECT_TRUE(boxes.asked[0].starts_with("Registry: The settings file " + file.string() + " was damaged"))
        << boxes.asked[0];
    EXPECT_NE(boxes.asked[0].find("It was kept as " + aside[0].string() + ","), std::string::npos) << boxes.asked[0];

    // Using the hive again must write nothing to standard error, leave the copy as it was and save
    // a hive that parses, so the report comes only once and the copy is never overwritten.
    testing::internal::CaptureStderr();
    HKEY created = CreateKey(HKEY_CURRENT_USER, "Software\\Ostrelle");
    EXPECT_EQ(SetString(created, "Left", "1"), ERROR_SUCCESS);
    RegCloseKey(created);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
    EXPECT_EQ(FileText(aside[0]), c.text) << c.what;
    EXPECT_FALSE(registry::ParseHive(FileText(file), "HKEY_CURRENT_USER").error) << c.what;
  }
}

// Where nobody could see a box (headless, nothing driving it) standard error alone tells, once.
TEST_F(RegistrySharing, AnUnattendedProcessIsToldOfAHiveKeptAsideOnStandardErrorOnly) {
  const fs::path file = HiveFile(root, "HKEY_CURRENT_USER");
  fs::create_directories(file.parent_path());
  WriteFileText(file, "not a hive");
  int errors[2];
  ASSERT_EQ(::pipe(errors), 0);
  // A child process lets its standard error go to a pipe and keeps the headless setting it changes
  // out of the test process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(errors[1], STDERR_FILENO);
    // With headless driving off, the child is expected to count as unattended, and its exit status
    // reports whether it did.
    host::SetHeadlessDriven(false);
    HKEY key = nullptr;
    // Opening any key loads the malformed hive, which triggers the report.
    RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key);
    ::_exit(host::Unattended() ? 0 : 1);
  }
  ::close(errors[1]);
  std::string report;
  char buffer[512];
  // Reading stops at end-of-file, which comes once the child exits, since the parent closed its
  // own write end above.
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(errors[0]);
  int status = -1;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child was not unattended";
  // The report starts with this fixed prefix and the hive file's path.
  EXPECT_TRUE(report.starts_with("registry: " + file.string() + " is malformed")) << report;
  EXPECT_EQ(report.find('\n'), report.size() - 1) << "one line: " << report;
}

TEST_F(RegistrySharing, AHiveThatCannotBeReadIsNotReplaced) {
  // A folder where the hive file should be: unreadable as a file, whoever runs the test.
  const fs::path file = HiveFile(root, "HKEY_LOCAL_MACHINE");
  // A directory with content at the hive path cannot be read as a file, whatever the permissions.
  fs::create_directories(file / "inside");
  HKEY key = nullptr;
  // Creating a key and setting a value both fail with ERROR_REGISTRY_IO_FAILED instead of starting
  // a fresh hive.
  EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(RegSetValueExA(HKEY_LOCAL_MACHINE, "x", 0, REG_BINARY, nullptr, 0), ERROR_REGISTRY_IO_FAILED);
  // The directory and its content still exist, so nothing replaced them.
  EXPECT_TRUE(fs::is_directory(file / "inside"));
}

// Saves killed in the middle, again and again: the hive is always one that was saved, whole, and
// the next start of any program finds no temporary of theirs in the registry folder.
TEST_F(RegistrySharing, ASaveKilledInTheMiddleLeavesNoTemporaryPastTheNextStart) {
  constexpr int kKills = 12;
  // 1 << 20 is 1,048,576 bytes, and every save of the hive writes this value.
  constexpr int kLargeBytes = 1 << 20;  // a hive of some megabytes, whose save takes a while
  HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\Saved");
  const std::vector<BYTE> large(kLargeBytes, 0x5a);
  ASSERT_EQ(RegSetValueExA(key, "Large", 0, REG_BINARY, large.data(), kLargeBytes), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, "Count", "0"), ERROR_SUCCESS);
  const fs::path folder = root.Path() / "registry";

  for (int kill = 0; kill < kKills; ++kill) {
    std::fflush(nullptr);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      // The saver rewrites Count as fast as it can, each save writing the whole hive with the
      // large value; it leaves the loop, with status 1, only if a write fails.
      for (int n = 1; SetString(key, "Count", std::to_string(n)) == ERROR_SUCCESS; ++n) {
      }
      ::_exit(1);
    }
    // The parent polls until WritingTemporaryIn reports the saver writing a temporary in the
    // folder, or until the saver has exited; WNOHANG keeps waitpid from blocking.
    bool ended = false;
    while (!WritingTemporaryIn(saver, folder) && !ended) ended = ::waitpid(saver, nullptr, WNOHANG) == saver;
    // A saver that ended on its own means a write failed; otherwise it is killed with SIGKILL in
    // the middle of a save, with no chance to clean up, and then reaped.
    ASSERT_FALSE(ended) << "the saver failed";
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    // The next program start must remove the killed saver's temporaries, so none may remain.
    StartAProgram();
    EXPECT_EQ(std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                            [](const fs::directory_entry& e) { return IsTemporaryName(e.path().filename().string()); }),
              0)
        << "after kill " << kill;
    // Count still reads as some value, so the hive left is a whole one.
    EXPECT_FALSE(QueryString(key, "Count").empty()) << "after kill " << kill;
  }
  RegCloseKey(key);
}

}  // namespace
