// The machine's log-on on a desktop, driven with real X input as a user drives it: Tarnquill's
// "Install in Startup Group" and the installer, each run from a folder of its own, bring the
// desktop's log-in entry, which runs the machine folder tool beside them; a session that runs that
// entry starts the StartUp group of the machine it names, and the entry goes with the group's last
// shortcut. Without the tool beside them they make no shortcut and say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop_answers.h"
#include "host/testing/child_process.h"
#include "host/testing/desktop_program.h"
#include "host/testing/desktop_test.h"
#include "host/testing/outside_tools.h"
#include "host/testing/time_limits.h"
#include "runtime/settings.h"
#include "win32/kernel.h"
#include "win32/machine.h"
#include "win32/shell.h"
#include "win32/startup_group.h"
#include "win32/testing/desktop_entry.h"
#include "win32/testing/machine_root.h"

namespace fs = std::filesystem;

namespace {

// Where the user clicks, in the client areas: Tarnquill's "Install in Startup Group", the
// installer's "Install", the rotator's "Options" and its dialog's "Uninstall Logo".
constexpr int kStartupButtonX = 427 + 80, kStartupButtonY = 244 + 11;
constexpr int kInstallX = 32 + 48, kInstallY = 160 + 16;
constexpr int kOptionsX = 16 + 72, kOptionsY = 96 + 16;
constexpr int kUninstallX = 16 + 92, kUninstallY = 140 + 14;
constexpr char kRotatorTime[] = "1";  // seconds the rotator's window stays

class LogOnDesktop : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped()) return;
    if (!HaveTool("desktop-file-validate")) GTEST_SKIP() << "no desktop-file-validate";
    tarnquill_ = CopyProgramFolder(TARNQUILL_PROGRAM, root_.DriveC() / "tarnquill", "logo.sys");
    installer_ = CopyProgramFolder(fs::path(STARTLOGO_DISTRIBUTION) / "install", root_.Path() / "cd", "");
    fs::create_directories(root_.Path() / "home");
  }

  // The program that the entry's Exec line runs.
  fs::path EntryProgram() const {
    const std::vector<std::string> argv = SessionArguments(EntryValue(EntryText(Entry()), "Exec"));
    return argv.empty() ? fs::path() : fs::path(argv.front());
  }

  fs::path Entry() const { return shell::LogOnEntryFile(root_.Path()); }
  fs::path Host(const char* windowsPath) const { return machine::HostPath(windowsPath); }

  // What `desktop-file-validate` says of the entry beyond its status.
  std::string Validation() const {
    return ToolOutput("desktop-file-validate '" + Entry().string() + "' 2>&1; echo status $?");
  }

  // Runs the entry's Exec line as a session does: its words, no shell, in the session's own
  // environment, which names no machine.
  ChildRun LogIn() const {
    const std::vector<std::string> argv = SessionArguments(EntryValue(EntryText(Entry()), "Exec"));
    const std::vector<std::string> session = {std::string("DISPLAY=") + std::getenv("DISPLAY"),
                                              "HOME=" + (root_.Path() / "home").string(), "PATH=/usr/bin:/bin",
                                              "XDG_CONFIG_HOME=" + root_.Autostart().parent_path().string()};
    return RunInEnvironment(session, argv, root_.Path() / "log-on-errors.txt", kHungChildSeconds);
  }

  ScopedMachineRoot root_;
  fs::path tarnquill_, installer_;
};

TEST_F(LogOnDesktop, TheSessionsEntryRunsTheStartUpGroupUntilItsLastShortcutGoes) {
  {
    DesktopProgram tarnquill(tarnquill_.string(), "Tarnquill");
    const Spot client = tarnquill.Client();
    ASSERT_NE(client.x, -1) << "the window manager did not take Tarnquill's window";
    RealInput("mousemove " + At(client.x + kStartupButtonX, client.y + kStartupButtonY) + " click 1");
    ASSERT_TRUE(Answer("Information")) << "no message after the click, or Return left it";
  }
  ASSERT_TRUE(fs::exists(Entry())) << "no log-in entry in " << Entry().parent_path();
  EXPECT_EQ(Validation(), "status 0\n");
  EXPECT_EQ(EntryProgram(), tarnquill_.parent_path() / shell::kLogOnProgram);

  // The session's log-in: Tarnquill's "/AUTO" saves a new logo in the named machine, unseen.
  fs::remove(Host("c:\\logo.sys"));
  ChildRun run = LogIn();
  EXPECT_EQ(run.Status, 0) << run.Errors;
  bool windowShown = false;
  EXPECT_TRUE(WaitFor(kPatience * 2, [&] {
    windowShown |= ShownWindow("Tarnquill") != 0;
    return !ProgramRunning(tarnquill_);
  })) << "\"/AUTO\" did not end";
  EXPECT_FALSE(windowShown);
  EXPECT_TRUE(fs::exists(Host("c:\\logo.sys"))) << run.Errors;
  EXPECT_EQ(xtest::FindByTitle("Tarnquill"), 0u) << "a window was left";

  {
    DesktopProgram installer(installer_.string(), "Install For Logo");
    const Spot client = installer.Client();
    ASSERT_NE(client.x, -1) << "the window manager did not take the installer's window";
    RealInput("mousemove " + At(client.x + kInstallX, client.y + kInstallY) + " click 1");
    ASSERT_TRUE(AnswerUntilEnded(installer, "Install")) << "the installer did not end after its messages";
  }
  const fs::path rotator = Host("c:\\logos\\logo.exe");
  ASSERT_TRUE(fs::exists(rotator));
  EXPECT_EQ(EntryProgram(), installer_.parent_path() / shell::kLogOnProgram);
  // Tarnquill keeps a copy of the first logo it finds beside itself and says so in a box; it has one.
  fs::copy_file(Host("c:\\logo.sys"), tarnquill_.parent_path() / "logo.sys");
  runtime::SaveSetting("Plumtrey", "Logo", "Time", kRotatorTime);
  runtime::SaveSetting("Plumtrey", "Logo", "Shut", "Yes");
  run = LogIn();
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_TRUE(WaitFor(kPatience, [] { return ShownWindow("Logo") != 0; })) << "the rotator's window did not show";
  EXPECT_TRUE(WaitFor(kPatience * 2, [&] { return !ProgramRunning(rotator); })) << "the rotator did not close itself";
  EXPECT_EQ(xtest::FindByTitle("Logo"), 0u);
  EXPECT_TRUE(WaitFor(kPatience * 2, [&] { return !ProgramRunning(tarnquill_); }));

  // The rotator's "Uninstall Logo" takes its shortcut; Tarnquill's, deleted by the user, the entry.
  runtime::SaveSetting("Plumtrey", "Logo", "Shut", "No");
  {
    DesktopProgram logo(rotator.string(), "Logo");
    const Spot client = logo.Client();
    ASSERT_NE(client.x, -1) << "the window manager did not take the rotator's window";
    RealInput("mousemove " + At(client.x + kOptionsX, client.y + kOptionsY) + " click 1");
    xtest::XId options = 0;
    ASSERT_TRUE(WaitFor(kPatience, [&] { return (options = ShownWindow("Options")) != 0; })) << "Options did not show";
    Spot at;
    ASSERT_TRUE(xtest::ScreenPosition(options, at.x, at.y));
    RealInput("mousemove " + At(at.x + kUninstallX, at.y + kUninstallY) + " click 1");
    xtest::XId confirmation = 0;
    ASSERT_TRUE(WaitFor(kPatience, [&] { return (confirmation = ShownWindow("Logo", {logo.Window()})) != 0; }))
        << "no confirmation";
    RealInput("key y");
    EXPECT_TRUE(Answer("Logo", {logo.Window(), confirmation})) << "no message after the uninstall, or Return left it";
  }
  const std::string startUp = shell::ProgramGroupFolder("Startup");
  EXPECT_FALSE(fs::exists(machine::HostPath(startUp + "\\Logo.lnk")));
  EXPECT_TRUE(fs::exists(Entry())) << "Tarnquill's shortcut is still in the group";
  ASSERT_TRUE(DeleteFileA((startUp + "\\Tarnquill.LNK").c_str()));
  EXPECT_FALSE(fs::exists(Entry()));
}

TEST_F(LogOnDesktop, WithoutTheToolBesideThemTheProgramsMakeNoShortcutAndSaySo) {
  struct KeptPath {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ~KeptPath() { ::setenv("PATH", path.c_str(), 1); }
  } kept;
  ::setenv("PATH", "/usr/bin:/bin", 1);  // names no machine folder tool
  fs::remove(tarnquill_.parent_path() / shell::kLogOnProgram);
  fs::remove(installer_.parent_path() / shell::kLogOnProgram);
  {
    DesktopProgram tarnquill(tarnquill_.string(), "Tarnquill");
    const Spot client = tarnquill.Client();
    ASSERT_NE(client.x, -1) << "the window manager did not take Tarnquill's window";
    RealInput("mousemove " + At(client.x + kStartupButtonX, client.y + kStartupButtonY) + " click 1");
    EXPECT_TRUE(Answer("Error")) << "no error after the click, or Return left it";
  }
  {
    DesktopProgram installer(installer_.string(), "Install For Logo");
    const Spot client = installer.Client();
    ASSERT_NE(client.x, -1) << "the window manager did not take the installer's window";
    RealInput("mousemove " + At(client.x + kInstallX, client.y + kInstallY) + " click 1");
    ASSERT_TRUE(AnswerUntilEnded(installer, "Install")) << "the installer did not end after its messages";
  }
  EXPECT_TRUE(fs::exists(Host("c:\\logos\\logo.exe"))) << "the installer stopped short";
  EXPECT_EQ(shell::StartUpShortcuts(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(Entry()));
}

}  // namespace
