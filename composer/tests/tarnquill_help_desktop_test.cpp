// The program's help window and its message box on a desktop whose panels keep strips at the top
// and bottom of the screen, driven with real X input: each shows whole, its window manager's frame
// included, inside the work area; the help text then scrolls, and after a click on the help
// window's scroll arrow one click on Close closes it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "host/testing/child_process.h"
#include "host/testing/desktop_test.h"
#include "host/testing/time_limits.h"
#include "host/testing/x_screenshot.h"
#include "tarnquill_desktop.h"
#include "win32/machine.h"
#include "win32/testing/machine_root.h"

namespace {

constexpr int kHelpX = 549, kHelpY = 281;  // the "Help" button, in the main window's client area
constexpr const char* kHelpTitle = "Tarnquill Help";
constexpr const char* kBoxTitle = "Information";  // the box that tells of the startup logo's backup
// The help window's layout: its margin around the pane and the button, and the Close button's size.
constexpr int kMargin = 12, kButtonWidth = 75, kButtonHeight = 23;
constexpr int kPaneEdge = 2, kArrowSize = 16;  // the pane's sunken edge and its scroll bar's arrow
// The panels: the top one large enough that a window centred on the whole screen reaches under it,
// both together leaving less than the help text's height.
constexpr int kTopPanel = 120, kBottomPanel = 40;
constexpr int kPanelAttempts = 3;

struct Box {
  long left = 0, top = 0, right = 0, bottom = 0;
};

// The window's frame on the screen: its pixels, and around them the frame its window manager drew.
bool FrameOnScreen(xtest::XId window, Box& frame) {
  const std::vector<xtest::XId> extents = xtest::Property(window, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
  int x = 0, y = 0, width = 0, height = 0;
  if (extents.size() != 4 || !xtest::ScreenPosition(window, x, y) || !xtest::WindowSize(window, width, height))
    return false;
  frame = Box{x - static_cast<long>(extents[0]), y - static_cast<long>(extents[2]),
              x + width + static_cast<long>(extents[1]), y + height + static_cast<long>(extents[3])};
  return true;
}

// The work area of the first desktop, as the window manager publishes it.
bool WorkArea(Box& area) {
  const std::vector<xtest::XId> values = xtest::RootProperty("_NET_WORKAREA");  // x, y, width, height
  if (values.size() < 4) return false;
  area = Box{static_cast<long>(values[0]), static_cast<long>(values[1]), static_cast<long>(values[0] + values[2]),
             static_cast<long>(values[1] + values[3])};
  return true;
}

// A framed window with this title, shown and framed; 0 while there is none.
xtest::XId FramedWindow(const char* title) {
  const xtest::XId window = xtest::FindByTitle(title);
  Box frame;
  return window && xtest::Shown(window) && FrameOnScreen(window, frame) ? window : 0;
}

void ExpectInside(const char* title, const Box& area) {
  SCOPED_TRACE(title);
  xtest::XId window = 0;
  ASSERT_TRUE(WaitFor(kDesktopPatience, [&] { return (window = FramedWindow(title)) != 0; })) << "it did not show";
  Box frame;
  ASSERT_TRUE(FrameOnScreen(window, frame));
  EXPECT_GE(frame.left, area.left);
  EXPECT_GE(frame.top, area.top);
  EXPECT_LE(frame.right, area.right);
  EXPECT_LE(frame.bottom, area.bottom);
}

void ClickHelp(Tarnquill& program) {
  const Spot client = program.Client();
  ASSERT_NE(client.x, -1) << "the window manager did not take the main window";
  RealInput("mousemove " + At(client.x + kHelpX, client.y + kHelpY) + " click 1");
}

class TarnquillHelpDesktop : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped()) return;
    // A window manager that is still starting may take a dock without its struts: the panels are
    // put up again until the work area the desktop publishes leaves them out.
    for (int attempt = 0; attempt < kPanelAttempts; ++attempt) {
      top_.reset();
      bottom_.reset();
      top_.emplace(xtest::Panel::Edge::Top, kTopPanel);
      bottom_.emplace(xtest::Panel::Edge::Bottom, kBottomPanel);
      if (WaitFor(kDesktopPatience / kPanelAttempts, [&] { return PanelsTakenOff(); })) return;
    }
    FAIL() << "the window manager did not take the panels off the work area: " << area_.left << "," << area_.top
           << " to " << area_.right << "," << area_.bottom;
  }

  // The screen's size and the work area, once the window manager has published both without the panels.
  bool PanelsTakenOff() {
    const std::vector<xtest::XId> screen = xtest::RootProperty("_NET_DESKTOP_GEOMETRY");  // width, height
    return screen.size() == 2 && WorkArea(area_) && area_.top >= kTopPanel &&
           area_.bottom <= static_cast<long>(screen[1]) - kBottomPanel;
  }

  std::optional<xtest::Panel> top_, bottom_;
  Box area_;
  ScopedMachineRoot root_;
};

TEST_F(TarnquillHelpDesktop, TheMessageBoxAndTheHelpWindowShowWholeInsideTheWorkArea) {
  std::ofstream(machine::HostPath("c:\\logo.sys"), std::ios::binary) << "a startup logo to back up";
  const std::filesystem::path folder = root_.Path() / "tarnquill";
  std::filesystem::create_directories(folder);
  Tarnquill program(CopyProgramFolder(TARNQUILL_PROGRAM, folder, "").string());
  ExpectInside(kBoxTitle, area_);
  RealInput("key Return");
  ClickHelp(program);
  ExpectInside(kHelpTitle, area_);
}

TEST_F(TarnquillHelpDesktop, AfterAClickOnTheHelpWindowsScrollArrowOneClickOnCloseClosesIt) {
  Tarnquill program;
  ClickHelp(program);
  xtest::XId help = 0;
  ASSERT_TRUE(WaitFor(kDesktopPatience, [&] { return (help = FramedWindow(kHelpTitle)) != 0; }))
      << "the help window did not show";
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(xtest::ScreenPosition(help, x, y) && xtest::WindowSize(help, width, height));
  // The pane's down arrow at its bottom right, above the button; the button at the bottom right.
  const int paneRight = width - kMargin - kPaneEdge, paneBottom = height - 2 * kMargin - kButtonHeight - kPaneEdge;
  const auto pane = [&] {
    return XScreenShot(x + kMargin, y + kMargin, width - 2 * kMargin, paneBottom - kMargin).pixels;
  };
  const std::vector<std::uint32_t> before = pane();
  RealInput("mousemove " + At(x + paneRight - kArrowSize / 2, y + paneBottom - kArrowSize / 2) + " click 1");
  ASSERT_TRUE(WaitFor(kDesktopPatience, [&] { return pane() != before; })) << "the text did not scroll";
  RealInput("mousemove " + At(x + width - kMargin - kButtonWidth / 2, y + height - kMargin - kButtonHeight / 2) +
            " click 1");
  EXPECT_TRUE(WaitFor(kDesktopPatience, [] { return !FramedWindow(kHelpTitle); }))
      << "one click on Close did not close it";
}

}  // namespace
