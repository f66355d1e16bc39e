// The rotator on an X server without a window manager, driven with real X input: a click on a
// button whose hint shows, the pointer having rested on it since the window appeared, acts.
#include <gtest/gtest.h>

#include <string>

#include "host/testing/desktop_program.h"
#include "host/testing/outside_tools.h"
#include "host/testing/time_limits.h"
#include "host/testing/window_manager.h"
#include "host/testing/xvfb.h"
#include "win32/testing/machine_root.h"

namespace {

constexpr int kOptionsX = 16 + 72, kOptionsY = 96 + 16;  // in the main window's client area
constexpr int kRuns = 3;

bool Showing(const char* title, Spot* at = nullptr) {
  const xtest::XId w = xtest::FindByTitle(title);
  Spot s;
  if (!w || !xtest::Shown(w) || !xtest::ScreenPosition(w, s.x, s.y)) return false;
  if (at) *at = s;
  return true;
}

TEST(RotatorBareDesktop, AClickOnAButtonShowingItsHintActs) {
  ScopedXServer server(ScopedXServer::Use::Own);
  if (!server.Available()) GTEST_SKIP() << "no Xvfb";
  if (!HaveTool("xdotool")) GTEST_SKIP() << "no xdotool for real X input";
  xtest::HeldConnection held;
  ASSERT_FALSE(xtest::WindowManagerPresent());
  ScopedMachineRoot root;
  Spot client;
  {
    DesktopProgram logo(LOGO_PROGRAM, "Logo");
    ASSERT_TRUE(WaitFor(kDesktopPatience, [&] { return Showing("Logo", &client); }));
  }
  ASSERT_TRUE(WaitFor(kDesktopPatience, [] { return !Showing("Logo"); }));
  int lost = 0;
  for (int run = 0; run < kRuns; ++run) {
    // The pointer rests on "Options" from before the window shows (in the same place again).
    RealInput("mousemove " + At(client.x + kOptionsX, client.y + kOptionsY));
    DesktopProgram logo(LOGO_PROGRAM, "Logo");
    ASSERT_TRUE(WaitFor(kDesktopPatience, [] { return Showing("Configures Options"); })) << "no hint, run " << run;
    ASSERT_TRUE(logo.Idle(kDesktopPatience));
    RealInput("click 1");
    if (!WaitFor(kDesktopPatience, [] { return Showing("Options"); })) ++lost;
  }
  EXPECT_EQ(lost, 0) << "clicks on \"Options\" with its hint showing that opened nothing, of " << kRuns;
  held.Release();
}

}  // namespace
