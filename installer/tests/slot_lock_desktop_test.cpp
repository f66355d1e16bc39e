// The installer on a desktop while another program holds the logo slots' lock: it waits with its
// window answering, driven with real X input as a user drives it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "desktop_answers.h"
#include "host/testing/child_process.h"
#include "host/testing/desktop_program.h"
#include "host/testing/desktop_test.h"
#include "host/testing/time_limits.h"
#include "rotator/settings.h"
#include "win32/machine.h"
#include "win32/registry.h"
#include "win32/testing/machine_root.h"

namespace fs = std::filesystem;

namespace {

// The buttons in the client areas: the installer's, the rotator's main window's and its
// options dialog's "Uninstall Logo".
constexpr int kInstallX = 32 + 48, kInstallY = 160 + 16;
constexpr int kCancelX = 152 + 48, kCancelY = 160 + 16;
constexpr int kOptionsX = 16 + 72, kOptionsY = 96 + 16;
constexpr int kAboutX = 16 + 72, kAboutY = 136 + 16;
constexpr int kUninstallX = 16 + 92, kUninstallY = 140 + 14;
constexpr int kAsideX = 320;  // beyond the main window's right edge
const std::string kUsersLogo(2000, 'u');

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
    std::ofstream(root_.DriveC() / "logo.sys", std::ios::binary) << kUsersLogo;
  }
  // Installed by the installer run in a process of its own, nobody at its window.
  void Installed() {
    const fs::path media = root_.Path() / "media";
    CopyProgramFolder(STARTLOGO_DISTRIBUTION "/install", media, "install");
    fs::copy_file(INSTALL_RUN, media / "install-run");
    const ChildRun run =
        RunWithoutDesktop({(media / "install-run").string()}, root_.Path() / "errors.txt", kHungChildSeconds);
    ASSERT_EQ(run.Status, 0) << run.Errors;
  }
  // Rotates until the startup slot holds the start library's sample.
  void RotateToTheSample() {
    const std::string sample = Bytes(root_.DriveC() / "logos/start/vorrelstart.sys");
    for (int run = 0; run < 60 && Bytes(root_.DriveC() / "logo.sys") != sample; ++run) {
      ASSERT_EQ(RunWithoutDesktop({(root_.DriveC() / "logos/logo.exe").string(), "RUN"}).Status, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(15));  // the clock seeds each run
    }
    ASSERT_EQ(Bytes(root_.DriveC() / "logo.sys"), sample);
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
  EXPECT_TRUE(AnswerUntilEnded(installer, "Install")) << "the installer did not end after the lock was let go";
  EXPECT_EQ(Bytes(root_.DriveC() / "logos/start/originalstart.sys"), kUsersLogo);
}

// "Uninstall Logo" with "Oldone" gone while another program holds the slots: the rotator's windows
// answer while it waits (About opens), and once the slots are free the user's startup logo goes
// back over the library's.
TEST_F(SlotLockDesktop, TheUninstallWaitsWithItsWindowsAnsweringAndPutsTheUsersLogoBack) {
  Installed();
  RotateToTheSample();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Run-time Program Settings\\Plumtrey\\Logo", 0, KEY_WRITE, &key),
            ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueA(key, "Oldone"), ERROR_SUCCESS);
  RegCloseKey(key);

  std::optional<machine::FolderLocks> held(rotator::LockSlots(std::chrono::steady_clock::now(), {}));
  ASSERT_TRUE(held->Held());
  DesktopProgram logo((root_.DriveC() / "logos/logo.exe").string(), "Logo");
  const Spot client = logo.Client();
  ASSERT_NE(client.x, -1) << "the window manager did not take the rotator's window";
  Click(client, kOptionsX, kOptionsY);
  xtest::XId options = 0;
  ASSERT_TRUE(WaitFor(kPatience, [&] { return (options = ShownWindow("Options")) != 0; })) << "Options did not show";
  Spot at;
  ASSERT_TRUE(xtest::ScreenPosition(options, at.x, at.y));
  Click(at, kUninstallX, kUninstallY);
  xtest::XId confirmation = 0;
  ASSERT_TRUE(WaitFor(kPatience, [&] { return (confirmation = ShownWindow("Logo", {logo.Window()})) != 0; }))
      << "no confirmation";
  RealInput("key y");
  ASSERT_TRUE(WaitFor(kPatience, [&] { return !xtest::Shown(confirmation); }));
  // The dialog, over the main window, is moved aside; the main window answers its About button.
  RealInput("windowmove --sync " + std::to_string(options) + " " + At(client.x + kAsideX, client.y));
  Click(client, kAboutX, kAboutY);
  EXPECT_TRUE(WaitFor(kPatience, [] { return ShownWindow("About Logo") != 0; }))
      << "the main window did not answer while the uninstall waited";
  EXPECT_EQ(Bytes(root_.DriveC() / "logo.sys"), Bytes(root_.DriveC() / "logos/start/vorrelstart.sys"))
      << "uninstalled while the slots were locked";
  held.reset();
  EXPECT_TRUE(Answer("Logo", {logo.Window(), confirmation})) << "no message after the uninstall";
  EXPECT_EQ(Bytes(root_.DriveC() / "logo.sys"), kUsersLogo);
  EXPECT_FALSE(fs::exists(root_.DriveC() / "logos/start"));
}

}  // namespace
