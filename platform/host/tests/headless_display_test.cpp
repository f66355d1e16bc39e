/*
 * Checks the headless display: Capture returns the presented pixels packed by width, and nothing
 * once the surface is closed; Inject queues input in order and calls the wake handler once per
 * event. TheDisplay is checked to choose the headless back end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/display.h"

namespace {

TEST(HeadlessDisplay, CaptureGivesThePresentedPixelsRowByRow) {
  auto display = host::MakeHeadlessDisplay();
  host::SurfaceId id = display->Open({0, 0, 3, 2, false, false, false, "t"});
  // Stride 4 with a junk column that must not show.
  const std::uint32_t pixels[] = {1, 2, 3, 99, 4, 5, 6, 99};
  display->Present(id, 3, 2, pixels, 4);
  host::Image image = display->Capture(id);
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  // Rows start 4 pixels apart, so row 0 is pixels[0..2] and row 1 is pixels[4..6], and both 99s
  // drop out.
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
  display->Close(id);
  EXPECT_TRUE(display->Capture(id).pixels.empty());
}

TEST(HeadlessDisplay, InjectedInputArrivesInOrderAndWakesTheWaiter) {
  auto display = host::MakeHeadlessDisplay();
  std::atomic<int> wakes{0};
  display->SetWakeHandler([&] { ++wakes; });
  std::thread other([&] {
    host::InputEvent down;
    down.kind = host::InputEvent::Kind::KeyDown;
    down.key = 'A';
    display->Inject(down);
    host::InputEvent up = down;
    up.kind = host::InputEvent::Kind::KeyUp;
    display->Inject(up);
  });
  other.join();
  // Joining first means both Inject calls have returned, so the count must already be 2.
  EXPECT_EQ(wakes.load(), 2);
  host::InputEvent e;
  ASSERT_TRUE(display->Poll(e));
  EXPECT_EQ(e.kind, host::InputEvent::Kind::KeyDown);
  ASSERT_TRUE(display->Poll(e));
  EXPECT_EQ(e.kind, host::InputEvent::Kind::KeyUp);
  // The queue is empty after the two events.
  EXPECT_FALSE(display->Poll(e));
  // Headless input cannot be waited for, only polled.
  EXPECT_FALSE(display->CanAwaitInput());
}

TEST(TheDisplay, IsHeadlessWhenForced) {
  // CTest sets STARTLOGO_DISPLAY=headless for every test.
  EXPECT_STREQ(host::TheDisplay().Name(), "headless");
}

}  // namespace
