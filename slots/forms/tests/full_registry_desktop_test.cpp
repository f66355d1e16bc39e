// Corvane on a desktop with its registry folder on a full drive, closed with real X input: Ctrl+Q
// and Alt+F4 each tell once that the settings could not be stored, and the window closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/testing/child_process.h"
#include "host/testing/desktop_program.h"
#include "host/testing/desktop_test.h"
#include "host/testing/on_drive.h"
#include "host/testing/time_limits.h"
#include "slots/slot_settings.h"
#include "win32/testing/machine_root.h"

namespace {

namespace fs = std::filesystem;

constexpr char kMainTitle[] = "Corvane";
constexpr char kBoxTitle[] = "Corvane v2.0";  // the application's title, which its message boxes carry

bool BoxShown() {
  const xtest::XId box = xtest::FindByTitle(kBoxTitle);
  return box && xtest::Shown(box) && !xtest::Property(box, "_NET_WM_ALLOWED_ACTIONS").empty();
}

// A program that starts Corvane with `folder` full: what the test's desktop runs.
fs::path OnFullFolder(const fs::path& folder, const fs::path& program, const fs::path& script) {
  std::ofstream(script) << "#!/bin/sh\nexec '" << ON_DRIVE << "' full '" << folder.string() << "' '" << program.string()
                        << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

using CorvaneFullRegistryDesktop = DesktopTest;

TEST_F(CorvaneFullRegistryDesktop, EachWayOfClosingTellsOnceAndCloses) {
  ScopedMachineRoot root;
  WriteSlotSettings({"C:\\", 0, 40, 40});  // stored before, so that the start only reads them
  const fs::path registry = root.Path() / "registry";
  if (RunWithoutDesktop({ON_DRIVE, "full", registry.string(), "/bin/true"}).Status == kOnDriveCannotMount)
    GTEST_SKIP() << "no mount allowed here";
  const fs::path folder = root.Path() / "corvane";
  fs::create_directories(folder);
  const fs::path program = OnFullFolder(registry, CopyProgramFolder(CORVANE_PROGRAM, folder, ""), folder / "run");

  for (const char* keys : {"ctrl+q", "alt+F4"}) {
    SCOPED_TRACE(keys);
    DesktopProgram corvane(program.string(), kMainTitle, folder.string());
    ASSERT_NE(corvane.Client().x, -1) << "the window manager did not take the main window";
    ASSERT_TRUE(corvane.Idle(kDesktopPatience)) << "the start did not end";
    RealInput("windowactivate --sync " + std::to_string(corvane.Window()) + " key " + keys);
    ASSERT_TRUE(WaitFor(kDesktopPatience, BoxShown)) << "no message that the settings were not stored";
    RealInput("windowactivate --sync " + std::to_string(xtest::FindByTitle(kBoxTitle)) + " key Return");
    EXPECT_TRUE(corvane.Ended(kDesktopPatience)) << "the window stayed after the message";
  }
}

}  // namespace
