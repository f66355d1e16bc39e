// Corvane started on a screen smaller than the one its position was stored on shows whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "host/testing/child_process.h"
#include "host/testing/desktop_program.h"
#include "host/testing/desktop_test.h"
#include "host/testing/time_limits.h"
#include "slots/slot_settings.h"
#include "win32/testing/machine_root.h"

namespace {

constexpr int kStoredLeft = 1000, kStoredTop = 800;  // the lower right of a larger screen

using CorvanePositionDesktop = DesktopTest;

TEST_F(CorvanePositionDesktop, APositionBeyondTheScreenIsBroughtWhollyOntoIt) {
  ScopedMachineRoot root;
  WriteSlotSettings({root.Path().string(), 0, kStoredLeft, kStoredTop});
  const std::filesystem::path folder = root.Path() / "corvane";
  std::filesystem::create_directories(folder);
  const std::filesystem::path program = CopyProgramFolder(CORVANE_PROGRAM, folder, "");
  DesktopProgram corvane(program.string(), "Corvane", folder.string());
  const Spot client = corvane.Client();
  ASSERT_NE(client.x, -1) << "the window manager did not take the main window";
  int width = 0, height = 0;
  ASSERT_TRUE(xtest::WindowSize(corvane.Window(), width, height));
  const std::vector<xtest::XId> screen = xtest::RootProperty("_NET_DESKTOP_GEOMETRY");
  ASSERT_EQ(screen.size(), 2u);
  const int screenWidth = static_cast<int>(screen[0]), screenHeight = static_cast<int>(screen[1]);
  ASSERT_LT(screenWidth, kStoredLeft);
  ASSERT_LT(screenHeight, kStoredTop);
  // The frame the window manager put around it: left, right, top, bottom.
  std::vector<xtest::XId> frame = xtest::Property(corvane.Window(), "_NET_FRAME_EXTENTS");
  frame.resize(4, 0);
  EXPECT_GE(client.x - static_cast<int>(frame[0]), 0);
  EXPECT_GE(client.y - static_cast<int>(frame[2]), 0);
  EXPECT_LE(client.x + width + static_cast<int>(frame[1]), screenWidth);
  EXPECT_LE(client.y + height + static_cast<int>(frame[3]), screenHeight);
}

}  // namespace
