// The installer on a desktop while another program holds the logo slots' lock: it waits with its
// window answering, driven with real X input as a user drives it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/testing/desktop_program.h"
#include "host/testing/desktop_test.h"
#include "rotator/settings.h"
#include "win32/machine.h"
#include "win32/testing/machine_root.h"

namespace fs = std::filesystem;

namespace {

// The installer's buttons in its client area.
constexpr int kInstallX = 32 + 48, kInstallY = 160 + 16;
constexpr int kCancelX = 152 + 48, kCancelY = 160 + 16;
constexpr auto kPatience = std::chrono::seconds(30);

// Clicks the button at (x, y) of the client area.
void Click(const Spot& client, int x, int y) { RealInput("mousemove " + At(client.x + x, client.y + y) + " click 1"); }

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "<missing>";
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SlotLockDesktop : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    std::ofstream(root_.DriveC() / "logo.sys", std::ios::binary) << std::string(2000, 'u');
  }

  ScopedMachineRoot root_;
};

TEST_F(SlotLockDesktop, TheInstallerWaitsForTheSlotsWithItsWindowAnswering) {
  std::optional<machine::FolderLocks> held(rotator::LockSlots(std::chrono::steady_clock::now(), {}));
  ASSERT_TRUE(held->Held());
  {
    // Cancel, taken while Install waits, ends the program before it has done anything.
    DesktopProgram installer(fs::path(STARTLOGO_DISTRIBUTION) / "install", "Install For Logo");
    const Spot client = installer.Client();
    ASSERT_NE(client.x, -1) << "the window manager did not take the installer's window";
    Click(client, kInstallX, kInstallY);
    Click(client, kCancelX, kCancelY);
    EXPECT_TRUE(installer.Ended(kPatience)) << "the waiting installer did not answer Cancel";
  }
  EXPECT_FALSE(fs::exists(root_.DriveC() / "logos"));

  // Let go while Install waits, the install goes on and keeps the user's logo.
  DesktopProgram installer(fs::path(STARTLOGO_DISTRIBUTION) / "install", "Install For Logo");
  const Spot client = installer.Client();
  ASSERT_NE(client.x, -1) << "the window manager did not take the installer's window";
  Click(client, kInstallX, kInstallY);
  EXPECT_TRUE(installer.Idle(kPatience));
  EXPECT_FALSE(fs::exists(root_.DriveC() / "logos")) << "installed while the slots were locked";
  held.reset();
  EXPECT_TRUE(WaitFor(kPatience, [&] {
    if (installer.Ended(std::chrono::milliseconds(0))) return true;
    RealInput("key Return");  // its two closing messages
    return false;
  })) << "the installer did not end after the lock was let go";
  EXPECT_EQ(Bytes(root_.DriveC() / "logos/start/originalstart.sys"), std::string(2000, 'u'));
}

}  // namespace
