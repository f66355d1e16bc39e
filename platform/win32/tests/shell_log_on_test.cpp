// The log-on: the StartUp group's shortcuts started as Windows starts them, a broken one named
// and passed over; and the machine folder tool that plays it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/testing/child_process.h"
#include "host/testing/desktop_program.h"
#include "host/testing/time_limits.h"
#include "win32/kernel.h"
#include "win32/machine.h"
#include "win32/shell.h"
#include "win32/startup_group.h"
#include "win32/testing/machine_root.h"
#include "win32/user.h"

namespace {

// A Z: path to touch; run with arguments, it creates one empty file per argument in its working
// folder, which is how these tests see that a shortcut really started.
constexpr char kTouch[] = "Z:\\usr\\bin\\touch";
// The working folder of every Touching link; SetUp creates its host folder under drive C.
constexpr char kWork[] = "c:\\work";

// Each test writes shortcuts into the StartUp folders of the machine root, runs shell::LogOn
// through the wrapper below, and keeps the started process ids so TearDown can reap them.
class LogOnTest : public MachineRootTest {
 protected:
  void SetUp() override { std::filesystem::create_directories(root.DriveC() / "work"); }
  void TearDown() override {
    // Made only polls for files and never waits for the children, so they are reaped here; a test
    // that fails early still leaves no child behind.
    for (int child : started_) ::waitpid(child, nullptr, 0);
  }
  static std::string UserStartUp() { return shell::StartUpFolders().front(); }
  // Only the user's group exists by default, so the all-users folder is created on the host before
  // its Windows path is handed out.
  std::string CommonStartUp() {
    std::filesystem::create_directories(root.DriveC() / "windows/All Users/Start Menu/Programs/StartUp");
    return "c:\\windows\\All Users\\Start Menu\\Programs\\StartUp";
  }
  static void Put(const std::string& folder, const std::string& name, const shell::Link& link) {
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed write is reported but
    // the calling test goes on.
    ASSERT_TRUE(shell::WriteLink(folder + "\\" + name, link)) << name;
  }
  static shell::Link Touching(const std::string& arguments) {
    shell::Link link;
    link.Target = kTouch;
    link.Arguments = arguments;
    link.WorkingDirectory = kWork;
    return link;
  }
  shell::LogOnResult LogOn() {
    shell::LogOnResult result = shell::LogOn();
    // Records every started id, whatever the test later asserts, so TearDown waits for all of
    // them.
    started_.insert(started_.end(), result.Started.begin(), result.Started.end());
    return result;
  }
  // Whether the started programs made `file` in the working folder; they are not waited for.
  bool Made(const std::string& file) {
    // The programs run on their own, so the file is polled for up to kDesktopPatience rather than
    // checked once.
    return WaitFor(kDesktopPatience, [&] { return std::filesystem::exists(root.DriveC() / "work" / file); });
  }

  std::vector<int> started_;
};

TEST_F(LogOnTest, EveryShortcutOfBothGroupsStartsWithItsArgumentsInItsWorkingFolder) {
  // The quoted part must reach touch as one argument: two files, "mine" and "with blank", prove
  // both the splitting and the quoting.
  Put(UserStartUp(), "Mine.lnk", Touching("mine \"with blank\""));
  Put(CommonStartUp(), "Everyone's.lnk", Touching("common"));
  // A file that is not a .lnk in the user's group is neither started nor reported, which is why
  // Failures is empty and Started holds two.
  std::ofstream(root.DriveC() / "windows/Start Menu/Programs/StartUp/notes.txt") << "not a shortcut";
  const shell::LogOnResult result = LogOn();
  EXPECT_EQ(result.Failures, std::vector<std::string>{});
  EXPECT_EQ(result.Started.size(), 2u);
  EXPECT_TRUE(Made("mine"));
  EXPECT_TRUE(Made("with blank"));
  EXPECT_TRUE(Made("common"));
}

TEST_F(LogOnTest, ABrokenShortcutIsNamedAndTheOthersStillStart) {
  shell::Link missing = Touching("");
  missing.Target = "c:\\nowhere\\missing.exe";
  shell::Link notAProgram = Touching("");
  notAProgram.Target = "c:\\notes.txt";
  // Marked executable, as every file of a FAT drive is: a shell would run its lines.
  shell::Link script = Touching("");
  script.Target = "c:\\work\\script.txt";
  shell::Link special = Touching("");
  special.Target = "c:\\work\\fifo";
  shell::Link noFolder = Touching("x");
  // The embedded newline checks that a failure stays on one line: the assertion on line breaks
  // below must hold for it too.
  noFolder.WorkingDirectory = "c:\\gone\nline";
  const struct {
    const char* name;
    shell::Link link;
    const char* said;
  } cases[] = {{"Missing.lnk", missing, "\"c:\\nowhere\\missing.exe\": No such file"},
               {"Not a program.lnk", notAProgram, "\"c:\\notes.txt\": "},
               {"Text.lnk", script, "\"c:\\work\\script.txt\": not a program"},
               {"FIFO.lnk", special, "\"c:\\work\\fifo\": not a program"},
               {"Line\nbreak.lnk", noFolder, "working folder "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets an empty machine, so only its own broken shortcut and Zeta are in the group
    // and Failures holds exactly one line.
    ScopedMachineRoot fresh;
    std::filesystem::create_directories(fresh.DriveC() / "work");
    std::ofstream(fresh.DriveC() / "notes.txt") << "no program";
    std::ofstream(fresh.DriveC() / "work/script.txt") << "touch ran\n";
    std::filesystem::permissions(fresh.DriveC() / "work/script.txt", std::filesystem::perms::owner_all);
    // A FIFO with execute bits is not a regular file; it must be refused as "not a program" like
    // the text script.
    ASSERT_EQ(::mkfifo((fresh.DriveC() / "work/fifo").c_str(), 0700), 0);
    Put(UserStartUp(), c.name, c.link);
    // A working shortcut next to each broken one, which must still start and create "after".
    Put(UserStartUp(), "Zeta.lnk", Touching("after"));
    const shell::LogOnResult result = LogOn();
    ASSERT_EQ(result.Failures.size(), 1u);
    const std::string quotedName = "\"" + std::string(UserStartUp() + "\\" + c.name);
    const std::string& line = result.Failures[0];
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // Each line begins with the quoted shortcut path; for the name with a newline only the text
    // before it is compared, e.g. the prefix ending in "\Line".
    EXPECT_EQ(line.rfind(quotedName.substr(0, quotedName.find('\n')), 0), 0u) << line;
    EXPECT_NE(line.find(c.said), std::string::npos) << line;
    EXPECT_EQ(result.Started.size(), 1u);
    EXPECT_TRUE(WaitFor(kDesktopPatience, [&] { return std::filesystem::exists(fresh.DriveC() / "work/after"); }));
  }
  // Written in the test's own root after the loop, where the group is otherwise empty, so this
  // unreadable file is the only failure.
  std::ofstream(root.DriveC() / "windows/Start Menu/Programs/StartUp/Garbled.lnk") << "not a shell link";
  const shell::LogOnResult garbled = LogOn();
  ASSERT_EQ(garbled.Failures.size(), 1u);
  EXPECT_NE(garbled.Failures[0].find("Garbled.lnk\": "), std::string::npos);
}

TEST_F(LogOnTest, TheShortcutsShowCommandReachesTheProgram) {
  shell::Link link;
  link.Target = "Z:\\bin\\sh";
  // The shell writes the STARTLOGO_SHOW_COMMAND environment variable to "shown", so the file shows
  // what LogOn passed to the program.
  link.Arguments = "-c \"printf %s $STARTLOGO_SHOW_COMMAND >shown\"";
  link.WorkingDirectory = kWork;
  link.ShowCommand = SW_SHOWMINNOACTIVE;
  Put(UserStartUp(), "Minimised.lnk", link);
  ASSERT_EQ(LogOn().Started.size(), 1u);
  ::waitpid(started_.back(), nullptr, 0);
  std::ifstream shown(root.DriveC() / "work/shown");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shown), {}), std::to_string(SW_SHOWMINNOACTIVE));
}

// The machine folder tool, run as a session or cron runs it: the machine named on its command line.
TEST_F(LogOnTest, TheToolSaysWhichShortcutFailedAndFailsOnlyWhenNoneStarted) {
  shell::Link missing = Touching("");
  missing.Target = "c:\\nowhere\\missing.exe";
  Put(UserStartUp(), "Missing.lnk", missing);
  ::unsetenv("STARTLOGO_ROOT");  // the folder is named, not inherited
  const std::filesystem::path errors = root.Path() / "errors.txt";
  const std::vector<std::string> logOn{MACHINE_FOLDER_PROGRAM, shell::kLogOnVerb, root.Path().string()};
  ChildRun run = RunWithoutDesktop(logOn, errors, kHungChildSeconds);
  // With only a broken shortcut nothing started, so the tool exits non-zero and writes one
  // "log-on: " line with the full system error text.
  EXPECT_NE(run.Status, 0);
  EXPECT_EQ(run.Errors, "log-on: \"" + UserStartUp() +
                            "\\Missing.lnk\": \"c:\\nowhere\\missing.exe\": No such file or "
                            "directory\n");
  // Adding one working shortcut makes the exit status zero, while the broken one is still named on
  // the error stream.
  Put(UserStartUp(), "Touch.lnk", Touching("by-the-tool"));
  run = RunWithoutDesktop(logOn, errors, kHungChildSeconds);
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Errors.find("Missing.lnk"), std::string::npos);
  EXPECT_TRUE(Made("by-the-tool"));
}

// A large group whose targets are all missing, in a folder as large as the group, with a giant
// sparse shortcut and a FIFO among them: each fails with its own line, and the group takes time in
// proportion to its size.
TEST_F(LogOnTest, ALargeGroupOfBrokenShortcutsFailsLineByLineInLinearTime) {
  constexpr int kShortcuts = 10000;
  constexpr double kMostSeconds = 2;
  shell::Link missing = Touching("");
  // The target lies in the folder of 10,000 shortcuts, so each failed lookup searches that large
  // folder, and the run still has to stay within the time limit.
  missing.Target = UserStartUp() + "\\missing.exe";  // in the folder of the group itself
  Put(UserStartUp(), "0.lnk", missing);
  const std::filesystem::path folder = machine::HostPath(UserStartUp());
  std::ifstream first(folder / "0.lnk", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(first), {}};
  // Copies the bytes of 0.lnk into 1.lnk to 9999.lnk, giving kShortcuts identical broken
  // shortcuts.
  for (int i = 1; i < kShortcuts; ++i) std::ofstream(folder / (std::to_string(i) + ".lnk"), std::ios::binary) << bytes;
  std::ofstream(folder / "giant.lnk").close();
  // A sparse 1 << 30 = 1,073,741,824-byte file: it must be rejected as unreadable within the time
  // limit.
  std::filesystem::resize_file(folder / "giant.lnk", std::uintmax_t{1} << 30);
  // Opening a FIFO for reading blocks until a writer appears, so this entry checks that the tool
  // reports it instead of hanging.
  ASSERT_EQ(::mkfifo((folder / "fifo.lnk").c_str(), 0600), 0);

  const std::filesystem::path errors = root.Path() / "errors.txt";
  const ChildRun run =
      RunWithoutDesktop({MACHINE_FOLDER_PROGRAM, shell::kLogOnVerb, root.Path().string()}, errors, kHungChildSeconds);
  EXPECT_NE(run.Status, 0);
  EXPECT_LT(run.Seconds, BuildSeconds(kMostSeconds));
  std::printf("%d shortcuts: %.2f s\n", kShortcuts, run.Seconds);
  std::istringstream lines(run.Errors);
  int missingTargets = 0, unreadable = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counts lines by their endings: 0.lnk to 9999.lnk give kShortcuts missing targets, while
    // giant.lnk and fifo.lnk are the two unreadable ones.
    missingTargets += line.ends_with("missing.exe\": No such file or directory");
    unreadable += line.ends_with(".lnk\": not a shortcut that can be read");
  }
  EXPECT_EQ(missingTargets, kShortcuts);
  EXPECT_EQ(unreadable, 2);
}

}  // namespace
