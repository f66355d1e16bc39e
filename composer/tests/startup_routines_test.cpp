/*
 * Tests the startup routines against a machine root: which MSDOS.SYS lines stop startup logos, the
 * box CheckMsdosSys shows, the StartUp shortcut ShortcutToStartup writes, and the one-time logo
 * backup BackupLogo makes. The dialogs are recorded, not shown, so assertions read their text,
 * type, buttons, help context and position. The fixture puts a log-on program on the machine
 * folder path. The one plain test builds its own root without one, so no shortcut can be made
 * there.
 */
#include <gtest/gtest.h>

#include "composer/startup_routines.h"
#include "composer_test_support.h"
#include "host/testing/resource_use.h"
#include "host/testing/time_limits.h"
#include "classlib/testing/dialogs.h"
#include "win32/machine.h"
#include "win32/registry.h"
#include "win32/shell.h"
#include "win32/startup_group.h"
#include "win32/testing/machine_root.h"

namespace {

class StartupRoutinesTest : public MachineRootTest {
 protected:
  // Keeps a log-on program findable for each fixture test, which is what lets ShortcutToStartup
  // succeed here.
  ScopedLogOnProgramOnPath logOnProgram{MACHINE_FOLDER_PROGRAM};
  TDialogRecorder dialogs;
  // Keeps only each recorded dialog's text, in order, so a whole sequence of messages compares in
  // one assertion.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const TDialogRequest& r : dialogs.Calls()) texts.push_back(r.Text);
    return texts;
  }
};

TEST(MsdosSys, OnlyAnUncommentedLogoZeroPreventsLogos) {
  struct TCase {
    const char* Line;
    bool Prevents;
  };
  // Only an uncommented LOGO=0 counts, in any letter case. A trailing comment after it still
  // counts, but "LOGO = 0" with spaces does not.
  const TCase cases[] = {
      {"LOGO=0", true},    {"logo=0", true},  {";LOGO=0", false},   {"LOGO=0 ;x", true},
      {"LOGO = 0", false}, {"LOGO=1", false}, {"BootGUI=1", false}, {"; old: LOGO=0", false},
  };
  // Each line sits inside an [Options] section between other lines, so position in the file does
  // not decide the result.
  for (const TCase& c : cases)
    EXPECT_EQ(MsdosSysPreventsLogos({"[Options]", c.Line, "BootMulti=1"}), c.Prevents) << c.Line;
}

TEST_F(StartupRoutinesTest, CheckMsdosSysWarnsWithTheHelpTopicOrSaysNothing) {
  CheckMsdosSys();  // no file
  EXPECT_TRUE(dialogs.Calls().empty());
  WriteLines(root.DriveC() / "MSDOS.SYS", {"[Options]", "Logo=0", "LOGO=0"});
  CheckMsdosSys();
  ASSERT_EQ(dialogs.Calls().size(), 1u);  // once, however many lines set it
  const TDialogRequest shown = dialogs.Calls()[0];
  EXPECT_EQ(shown.Text,
            "It seems as if your MSDOS.SYS file is preventing startup logos to appear. You should edit this file in "
            "order to correct the problem. Click on the Help button for an explanation of this problem");
  EXPECT_EQ(shown.DlgType, mtInformation);
  EXPECT_TRUE(shown.Buttons == (TMsgDlgButtons{mbOK, mbHelp}));
  EXPECT_EQ(shown.HelpCtx, 5000);

  // A file far larger than the options file can be, or one that is no regular file, is not read.
  constexpr std::uintmax_t kGiant = std::uintmax_t{1} << 30;
  // Grows the file to 1 GiB, far past any real options file.
  std::filesystem::resize_file(root.DriveC() / "MSDOS.SYS", kGiant);
  // Runs in a child process so that its peak memory can be measured. A result of "1" means the
  // earlier dialog is still the only one.
  const ResourceUse giant = MeasureInChild([&] {
    CheckMsdosSys();
    return std::to_string(dialogs.Calls().size());
  });
  EXPECT_EQ(giant.Outcome, "1");
  // A bound well under the file's size shows it was not read whole.
  EXPECT_LT(giant.PeakMiB, 256 * kBuildSkew);
  std::filesystem::remove(root.DriveC() / "MSDOS.SYS");
  // A link to an endless device, not a regular file; the check must return without reading it or
  // adding a dialog.
  std::filesystem::create_symlink("/dev/zero", root.DriveC() / "MSDOS.SYS");
  CheckMsdosSys();
  EXPECT_EQ(dialogs.Calls().size(), 1u);
}

TEST_F(StartupRoutinesTest, TheShortcutStartsTheProgramWithAutoMinimised) {
  const std::string folder = GetStartupFolder();
  ASSERT_FALSE(folder.empty());
  ShortcutToStartup("c:\\tools\\tarnquill.exe", 300, 200);
  ASSERT_EQ(Texts(), std::vector<std::string>{"A shortcut has been successfully created on the StartUp folder"});
  EXPECT_EQ(dialogs.Calls()[0].X, 300);
  EXPECT_EQ(dialogs.Calls()[0].Y, 200);
  const std::optional<shell::Link> link = shell::ReadLink(folder + "\\Tarnquill.LNK");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->Target, "c:\\tools\\tarnquill.exe");
  EXPECT_EQ(link->Arguments, "/AUTO");
  EXPECT_EQ(link->Description, "Tarnquill");
  // 7 is the Win32 show command for minimised without activation.
  EXPECT_EQ(link->ShowCommand, 7);
}

TEST_F(StartupRoutinesTest, WithoutAStartupFolderNothingIsWrittenAndTheErrorShows) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                          KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  // With the Startup value gone, no startup folder can be found.
  ASSERT_EQ(RegDeleteValueA(key, "Startup"), ERROR_SUCCESS);
  RegCloseKey(key);
  ShortcutToStartup("c:\\tools\\tarnquill.exe", 10, 20);
  ASSERT_EQ(Texts(), std::vector<std::string>{"ERROR creating a shortcut to Brevicor on the StartUp folder"});
  EXPECT_EQ(dialogs.Calls()[0].DlgType, mtError);
  // Nothing falls back to the drive's root either.
  EXPECT_FALSE(std::filesystem::exists(root.DriveC() / "Tarnquill.LNK"));
}

// The test program's folder holds no machine folder tool, and PATH names none.
TEST(StartupRoutines, WithoutAToolForTheLogInNoShortcutIsMadeAndTheErrorSaysWhy) {
  ScopedMachineRoot root;
  TDialogRecorder dialogs;
  // Guards the premise: were a log-on program found, this test would check nothing.
  ASSERT_EQ(shell::LogOnProgram(), std::filesystem::path());
  ShortcutToStartup("c:\\tools\\tarnquill.exe", 10, 20);
  ASSERT_EQ(dialogs.Calls().size(), 1u);
  EXPECT_EQ(dialogs.Calls()[0].DlgType, mtError);
  EXPECT_EQ(dialogs.Calls()[0].Text,
            "ERROR creating a shortcut to Brevicor on the StartUp folder\n\n" + shell::NoLogOnProgramReason());
  // Neither a startup shortcut nor a log-on entry file may be left behind.
  EXPECT_TRUE(shell::StartUpShortcuts().empty());
  EXPECT_FALSE(std::filesystem::exists(shell::LogOnEntryFile(root.Path())));
}

TEST_F(StartupRoutinesTest, TheFirstLogoIsBackedUpOnceAndAFailureIsNotSilent) {
  std::filesystem::create_directories(root.DriveC() / "tools");
  BackupLogo("c:\\tools\\", 110, 90, false);  // no logo yet: nothing to copy
  EXPECT_TRUE(dialogs.Calls().empty());
  WriteLines(root.DriveC() / "logo.sys", {"first logo"});
  BackupLogo("c:\\tools\\", 110, 90, false);
  BackupLogo("c:\\tools\\", 110, 90, false);  // the copy is there: silent
  ASSERT_EQ(Texts(), std::vector<std::string>{"A Backup of your existing startup logo has been done"});
  EXPECT_EQ(dialogs.Calls()[0].X, 110);
  EXPECT_EQ(ReadBytes(root.DriveC() / "tools" / "logo.sys"), ReadBytes(root.DriveC() / "logo.sys"));

  // A destination folder that does not exist yields a warning, not silence.
  BackupLogo("c:\\missing folder\\", 110, 90, false);
  ASSERT_EQ(dialogs.Calls().size(), 2u);
  EXPECT_EQ(dialogs.Calls()[1].DlgType, mtWarning);
  EXPECT_NE(dialogs.Calls()[1].Text.find("could not be copied"), std::string::npos);
  testing::internal::CaptureStderr();
  // With the last argument true the same message goes to stderr, and no new dialog is recorded, so
  // the count stays at 2.
  BackupLogo("c:\\missing folder\\", 110, 90, true);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be copied"), std::string::npos);
  EXPECT_EQ(dialogs.Calls().size(), 2u);
}

}  // namespace
