// The rotator's modeless windows on a desktop: ordinary top-level windows that the main window
// covers when the user turns to it, with no minimise or maximise button on a dialog border.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/desktop_program.h"
#include "host/testing/desktop_test.h"
#include "host/testing/time_limits.h"
#include "win32/testing/machine_root.h"

namespace {

// The Motif hints' functions and decorations that minimise and maximise.
constexpr xtest::XId kMwmFunctionsMinMax = 8 | 16, kMwmDecorMinMax = 32 | 64;
constexpr int kButtonX = 16 + 72;  // the main window's button column, in its client area

struct Window {
  const char* title;
  int buttonY;  // of the main window's button that opens it
};

bool Managed(xtest::XId w) { return w && xtest::Shown(w) && !xtest::Property(w, "_NET_WM_ALLOWED_ACTIONS").empty(); }

using RotatorDialogsDesktop = DesktopTest;

TEST_F(RotatorDialogsDesktop, TheMainWindowTurnedToFromOutsideComesAboveEachDialog) {
  ScopedMachineRoot root;
  DesktopProgram logo(LOGO_PROGRAM, "Logo");
  const Spot client = logo.Client();
  ASSERT_NE(client.x, -1) << "the window manager did not take the main window";
  const xtest::XId main = logo.Window();
  // The window manager offers minimising on every window it frames, whatever the window asks.
  const bool offersMinimiseAlways = manager_.Name() == "openbox";

  for (const Window& dialog :
       {Window{"Options", 96 + 16}, Window{"Manually Pick", 56 + 16}, Window{"About Logo", 136 + 16}}) {
    SCOPED_TRACE(dialog.title);
    ASSERT_TRUE(logo.Idle(kDesktopPatience));
    RealInput("mousemove " + At(client.x + kButtonX, client.y + dialog.buttonY) + " click 1");
    xtest::XId w = 0;
    ASSERT_TRUE(WaitFor(kDesktopPatience, [&] { return Managed(w = xtest::FindByTitle(dialog.title)); }));
    EXPECT_EQ(xtest::TransientFor(w), 0u);
    EXPECT_FALSE(xtest::HasAtom(xtest::Property(w, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_DIALOG"));
    const std::vector<xtest::XId> motif = xtest::Property(w, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    EXPECT_EQ(motif[1] & kMwmFunctionsMinMax, 0u);
    EXPECT_EQ(motif[2] & kMwmDecorMinMax, 0u);
    const std::vector<xtest::XId> actions = xtest::Property(w, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* never : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
      EXPECT_FALSE(xtest::HasAtom(actions, never)) << never;
    EXPECT_TRUE(offersMinimiseAlways || !xtest::HasAtom(actions, "_NET_WM_ACTION_MINIMIZE"));

    ASSERT_TRUE(WaitFor(kDesktopPatience, [&] { return xtest::StackingPlace(w) > xtest::StackingPlace(main); }))
        << "the new window does not show in front";
    RealInput("windowactivate " + std::to_string(main));  // as a panel or pager does
    ASSERT_TRUE(WaitFor(kDesktopPatience, [&] { return xtest::StackingPlace(main) > xtest::StackingPlace(w); }))
        << "the main window stays behind";
  }
}

}  // namespace
