// The rotator run as a program of its own on a desktop, its window shown and nothing happening:
// it sleeps until something does, costing no more than a clock program beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "host/testing/desktop_program.h"
#include "host/testing/desktop_test.h"
#include "host/testing/outside_tools.h"
#include "host/testing/process_cpu.h"
#include "host/testing/time_limits.h"
#include "win32/testing/machine_root.h"

namespace {

// Measured over a span and scaled to a minute: a loop that looks for input every 10 ms spends
// about half a second a minute, one that waits for it next to nothing.
constexpr auto kSpan = std::chrono::seconds(10);
constexpr double kMinute = 60;
constexpr double kBudgetPerMinute = 0.05;
// Waking for a hint that shows and hides, or for a late event of the start, is not waking to look.
constexpr long kWakesAllowed = 10;

using IdleDesktop = DesktopTest;

TEST_F(IdleDesktop, AShownWindowWithNothingHappeningCostsNextToNothing) {
  if (!HaveTool("xclock")) GTEST_SKIP() << "no xclock to measure beside";
  std::string xclock = ToolOutput("command -v xclock");
  xclock.erase(xclock.find_last_not_of('\n') + 1);
  // The pointer rests away from both windows, as a user's does on another program.
  int width = 0, height = 0;
  std::istringstream(ToolOutput("xdotool getdisplaygeometry")) >> width >> height;
  ASSERT_TRUE(RealInput("mousemove " + At(width - 1, height - 1)));

  ScopedMachineRoot root;
  DesktopProgram logo(LOGO_PROGRAM, "Logo");
  DesktopProgram clock(xclock, "xclock");
  ASSERT_NE(logo.Client().x, -1) << "the window manager did not take the rotator's window";
  ASSERT_NE(clock.Client().x, -1) << "the window manager did not take xclock's window";
  ASSERT_TRUE(logo.Idle(kDesktopPatience)) << "the rotator was still busy with its start";
  ASSERT_TRUE(clock.Idle(kDesktopPatience)) << "xclock was still busy with its start";

  const ThreadsUse logoBefore = ThreadsUseOf(logo.Process()), clockBefore = ThreadsUseOf(clock.Process());
  std::this_thread::sleep_for(kSpan);
  const ThreadsUse logoAfter = ThreadsUseOf(logo.Process()), clockAfter = ThreadsUseOf(clock.Process());

  const double toMinute = kMinute / static_cast<double>(kSpan.count());
  const double logoPerMinute = (logoAfter.cpuSeconds - logoBefore.cpuSeconds) * toMinute;
  const double clockPerMinute = (clockAfter.cpuSeconds - clockBefore.cpuSeconds) * toMinute;
  const long logoWakes = logoAfter.waits - logoBefore.waits, clockWakes = clockAfter.waits - clockBefore.waits;
  EXPECT_LT(logoPerMinute, kBuildSkew * kBudgetPerMinute + clockPerMinute)
      << "processor seconds a minute; xclock beside it " << clockPerMinute;
  EXPECT_LE(logoWakes, kWakesAllowed + clockWakes)
      << "wake-ups in " << kSpan.count() << " s; xclock beside it " << clockWakes;
}

}  // namespace
