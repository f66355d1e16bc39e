// The programs' runs that need nobody, as log-on starts them, remove what a kill left in the
// machine's folders and their own, and keep every file of the user's named as a temporary is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/testing/child_process.h"
#include "host/testing/time_limits.h"
#include "win32/machine.h"
#include "win32/testing/left_temporaries.h"
#include "win32/testing/machine_root.h"

namespace {

namespace fs = std::filesystem;

TEST(Temporaries, RunsThatNeedNobodyRemoveWhatAKillLeftAndKeepTheUsersFiles) {
  ScopedMachineRoot root;
  for (const char* folder : {"tarnquill", "logo"}) fs::create_directories(root.Path() / folder);
  const fs::path tarnquill = CopyProgramFolder(TARNQUILL_PROGRAM, root.Path() / "tarnquill", "logo.sys");
  const fs::path logo = CopyProgramFolder(fs::path(STARTLOGO_DISTRIBUTION) / "logo.exe", root.Path() / "logo", "");
  fs::create_directories(root.Path() / "registry");
  const std::vector<std::vector<std::string>> programs = {{tarnquill.string(), "/AUTO"}, {logo.string(), "RUN"}};
  for (const std::vector<std::string>& argv : programs) {
    SCOPED_TRACE(argv.front());
    const LeftTemporaries left({root.Path() / "registry", root.DriveC(), machine::HostPath("c:\\windows"),
                                fs::path(argv.front()).parent_path()});
    const ChildRun run = RunWithoutDesktop(argv, root.Path() / "errors.txt", kHungChildSeconds);
    EXPECT_GE(run.Status, 0) << run.Errors;
    EXPECT_EQ(left.Faults(), "");
  }
}

}  // namespace
