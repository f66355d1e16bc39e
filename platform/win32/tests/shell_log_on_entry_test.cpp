// The desktop's log-in entry of a machine folder: there while the StartUp group holds a shortcut,
// valid for the desktop's own checker, and its Exec line names the machine folder exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/testing/outside_tools.h"
#include "win32/kernel.h"
#include "win32/machine.h"
#include "win32/shell.h"
#include "win32/startup_group.h"
#include "win32/testing/desktop_entry.h"
#include "win32/testing/machine_root.h"

namespace {

// The space in this path makes the Exec line quote the program.
constexpr char kProgram[] = "/opt/start logo/machine-folder";

std::string ExecValue(const std::string& entry) { return EntryValue(entry, "Exec"); }

// Raw strings show the file's bytes: a plain folder stays unquoted, one with a space is quoted,
// "%" is doubled, and "$", "\", "\"" and "`" inside quotes get a backslash that the file then
// doubles, e.g. "/m/a$b" becomes "/m/a\\$b".
TEST(LogOnEntry, TheExecLineGivesTheMachineFolderBackExactly) {
  const struct {
    const char* folder;
    const char* exec;  // as written in the file
  } cases[] = {
      {"/home/u/.local/share/startlogo", R"("/opt/start logo/machine-folder" log-on /home/u/.local/share/startlogo)"},
      {"/home/u/My machine", R"("/opt/start logo/machine-folder" log-on "/home/u/My machine")"},
      {"/m/100%", R"("/opt/start logo/machine-folder" log-on /m/100%%)"},
      {"/m/a$b", R"("/opt/start logo/machine-folder" log-on "/m/a\\$b")"},
      {"/m/back\\slash", R"("/opt/start logo/machine-folder" log-on "/m/back\\\\slash")"},
      {"/m/quo\"te's", R"("/opt/start logo/machine-folder" log-on "/m/quo\\"te's")"},
      {"/m/`x` & (y);~#*?<>|", R"("/opt/start logo/machine-folder" log-on "/m/\\`x\\` & (y);~#*?<>|")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string exec = ExecValue(shell::LogOnEntry(c.folder, kProgram));
    EXPECT_EQ(exec, c.exec);
    // SessionArguments undoes both escapings, so each folder comes back unchanged as the third
    // argument.
    EXPECT_EQ(SessionArguments(exec), (std::vector<std::string>{kProgram, shell::kLogOnVerb, c.folder}));
  }
}

// The reading the tests compare with: a field code stands for nothing at a log-in.
TEST(LogOnEntry, TheSessionsReadingOfAnExecValueDropsFieldCodes) {
  // Field codes vanish even inside a word, "x%fy" giving "xy", and "%%" gives "%"; the third line
  // holds /a\\b and \"c\" after the file's unescaping, and /a\b "c" as one argument after
  // unquoting.
  const struct {
    const char* exec;
    std::vector<std::string> arguments;
  } cases[] = {
      {R"(prog %U "a b" 100%%)", {"prog", "a b", "100%"}},
      {R"(prog x%fy %i %c %k)", {"prog", "xy"}},
      {R"("/a\\\\b \\"c\\"")", {"/a\\b \"c\""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SessionArguments(c.exec), c.arguments) << c.exec;
}

// "/home/u/a-b" and "/home/u/a/b" differ only where one has "-" and the other "/", so names that
// merely turned slashes into dashes would collide; the 300-character folder must still give a file
// name under 200 characters.
TEST(LogOnEntry, EachMachineFolderHasAnEntryOfItsOwn) {
  const std::vector<std::filesystem::path> folders = {"/home/u/.local/share/startlogo", "/home/u/a-b", "/home/u/a/b",
                                                      "/home/u/My machine", "/" + std::string(300, 'x')};
  std::vector<std::string> names;
  for (const auto& folder : folders) {
    const std::filesystem::path file = shell::LogOnEntryFile(folder);
    EXPECT_EQ(file.extension(), ".desktop");
    EXPECT_LT(file.filename().string().size(), 200u);
    // A name may hold no space or slash.
    EXPECT_EQ(file.filename().string().find_first_of(" /"), std::string::npos) << file;
    for (const std::string& other : names) EXPECT_NE(file.filename().string(), other);
    names.push_back(file.filename().string());
  }
  // The first name still shows its folder, with slashes turned to dashes.
  EXPECT_NE(names[0].find("home-u-.local-share-startlogo"), std::string::npos) << names[0];
}

TEST(LogOnEntry, TheDesktopsCheckerFindsNothingWrong) {
  // Skipped where the validator is not installed.
  if (!HaveTool("desktop-file-validate")) GTEST_SKIP() << "no desktop-file-validate";
  ScopedMachineRoot scratch;
  // Folders with a space, a percent sign, a dollar, a backslash, a quote and a non-ASCII letter.
  for (const char* folder : {"/home/u/.local/share/startlogo", "/home/u/My machine", "/m/100% $x\\y \"z\"", "/m/é"}) {
    SCOPED_TRACE(folder);
    const std::filesystem::path file = scratch.Path() / "startlogo-log-on-check.desktop";
    std::ofstream(file) << shell::LogOnEntry(folder, kProgram);
    // With 2>&1 merging the validator's messages into the output, a clean run prints only the
    // echoed "status 0".
    const std::string said = ToolOutput("desktop-file-validate '" + file.string() + "' 2>&1; echo status $?");
    EXPECT_EQ(said, "status 0\n");
  }
}

// The test program's folder holds no machine folder tool; PATH is searched only in folders named
// in full, and a tool found there is named in full.
TEST(LogOnProgram, IsFoundBesideTheProgramOrInAFullPathOfPath) {
  ScopedMachineRoot root;
  const std::filesystem::path folder = std::filesystem::path(MACHINE_FOLDER_PROGRAM).parent_path();
  const char* was = std::getenv("PATH");
  const std::string previous = was ? was : "";
  struct Case {
    std::string path;
    std::filesystem::path found;
  };
  // The standard folders lack the tool; ".", a relative path to the tool's folder and empty
  // entries are not searched, even though the relative one leads to the tool; a full path written
  // with "/./" finds it, and the result must equal MACHINE_FOLDER_PROGRAM without the "/./".
  const Case cases[] = {
      {"/usr/bin:/bin", {}},
      {".:" + std::filesystem::relative(folder).string() + "::", {}},
      {"/nowhere:" + folder.string() + "/./:/usr/bin", MACHINE_FOLDER_PROGRAM},
  };
  for (const Case& c : cases) {
    ::setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(shell::LogOnProgram(), c.found) << c.path;
  }
  // Without one, a StartUp shortcut brings no entry that could not run.
  ::setenv("PATH", "/usr/bin:/bin", 1);
  // With no tool found, UpdateLogOnEntry returns false and writes no entry, although StartUp holds
  // a shortcut.
  shell::Link link;
  link.Target = "c:\\logos\\logo.exe";
  EXPECT_TRUE(shell::WriteLink(shell::StartUpFolders().front() + "\\Logo.lnk", link));
  EXPECT_FALSE(shell::UpdateLogOnEntry());
  EXPECT_FALSE(std::filesystem::exists(shell::LogOnEntryFile(machine::Root())));
  ::setenv("PATH", previous.c_str(), 1);
}

class LogOnEntryFile : public MachineRootTest {
 protected:
  // Every test of this fixture has the tool on PATH, so entries can be written.
  ScopedLogOnProgramOnPath logOnProgram{MACHINE_FOLDER_PROGRAM};
  std::filesystem::path Entry() { return shell::LogOnEntryFile(machine::Root()); }
  // An ASSERT here ends only Put; the caller continues.
  static void Put(const std::string& path) {
    shell::Link link;
    link.Target = "c:\\logos\\logo.exe";
    ASSERT_TRUE(shell::WriteLink(path, link)) << path;
  }
};

TEST_F(LogOnEntryFile, ComesWithTheFirstStartUpShortcutAndGoesWithTheLast) {
  const std::string startUp = shell::StartUpFolders().front();
  std::filesystem::create_directories(root.DriveC() / "windows/Start Menu/Programs/Accessories");
  // A shortcut in another group, and a file in StartUp that is no shortcut, even one copied
  // through CopyFileA, bring no entry.
  Put(shell::ProgramGroupFolder("Accessories") + "\\Other.lnk");
  EXPECT_FALSE(std::filesystem::exists(Entry())) << "a shortcut of another group";
  std::ofstream(root.DriveC() / "windows/Start Menu/Programs/StartUp/readme.txt") << "no shortcut";
  ASSERT_TRUE(CopyFileA("c:\\windows\\Start Menu\\Programs\\StartUp\\readme.txt", "c:\\windows\\x.txt", FALSE));
  EXPECT_FALSE(std::filesystem::exists(Entry()));

  // The first StartUp shortcut creates the entry in the autostart folder, and its Exec line names
  // the tool, the log-on verb and the machine folder.
  Put(startUp + "\\Logo.lnk");
  ASSERT_TRUE(std::filesystem::exists(Entry()));
  EXPECT_EQ(Entry().parent_path(), root.Autostart());
  const std::string entry = EntryText(Entry());
  EXPECT_EQ(SessionArguments(ExecValue(entry)),
            (std::vector<std::string>{MACHINE_FOLDER_PROGRAM, shell::kLogOnVerb, machine::Root().string()}));
  // Adding a second shortcut before deleting the first keeps the group non-empty, so the entry
  // stays until the last one goes.
  Put(startUp + "\\Second.lnk");
  ASSERT_TRUE(DeleteFileA((startUp + "\\Logo.lnk").c_str()));
  EXPECT_TRUE(std::filesystem::exists(Entry())) << "the group still holds a shortcut";
  ASSERT_TRUE(DeleteFileA((startUp + "\\Second.lnk").c_str()));
  EXPECT_FALSE(std::filesystem::exists(Entry()));

  // The common group counts as well; a shortcut removed by other means goes at the next log-on.
  std::filesystem::create_directories(root.DriveC() / "windows/All Users/Start Menu/Programs/StartUp");
  // A shortcut in the common group also creates the entry.
  Put("c:\\windows\\All Users\\Start Menu\\Programs\\StartUp\\Everyone.lnk");
  ASSERT_TRUE(std::filesystem::exists(Entry()));
  // Removed through std::filesystem rather than the Win32 calls, the shortcut leaves the entry in
  // place until LogOn runs, which must report no failures and remove it.
  std::filesystem::remove(root.DriveC() / "windows/All Users/Start Menu/Programs/StartUp/Everyone.lnk");
  EXPECT_EQ(shell::LogOn().Failures, std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(Entry()));
}

}  // namespace
