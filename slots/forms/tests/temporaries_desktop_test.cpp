// Corvane started and closed on a desktop removes what a kill left in the machine's folders and its
// own, and keeps every file of the user's named as a temporary is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/testing/child_process.h"
#include "host/testing/desktop_program.h"
#include "host/testing/desktop_test.h"
#include "host/testing/time_limits.h"
#include "win32/machine.h"
#include "win32/testing/left_temporaries.h"
#include "win32/testing/machine_root.h"

namespace {

namespace fs = std::filesystem;

using CorvaneTemporariesDesktop = DesktopTest;

TEST_F(CorvaneTemporariesDesktop, ARunRemovesWhatAKillLeftAndKeepsTheUsersFiles) {
  ScopedMachineRoot root;
  const fs::path folder = root.Path() / "corvane";
  fs::create_directories(folder);
  fs::create_directories(root.Path() / "registry");
  const fs::path program = CopyProgramFolder(CORVANE_PROGRAM, folder, "");
  const LeftTemporaries left({root.Path() / "registry", root.DriveC(), machine::HostPath("c:\\windows"), folder});
  {
    DesktopProgram corvane(program.string(), "Corvane", folder.string());
    ASSERT_NE(corvane.Client().x, -1) << "the window manager did not take the main window";
    ASSERT_TRUE(corvane.Idle(kDesktopPatience)) << "the start did not end";
    RealInput("windowactivate --sync " + std::to_string(corvane.Window()) + " key ctrl+q");
    ASSERT_TRUE(corvane.Ended(kDesktopPatience)) << "Ctrl+Q did not end the program";
  }
  EXPECT_EQ(left.Faults(), "");
}

}  // namespace
