// The message loop of the thread that reads the desktop's input sleeps on the X connection; what
// another thread gives it (a posted message, a timer) wakes it there. Run in a fresh process (the
// test binary has chosen the headless display already) on an X server without a window manager,
// so no X event wakes the loop in their place.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "host/display.h"
#include "host/testing/hang_watch.h"
#include "host/testing/xvfb.h"
#include "win32/user.h"

namespace {

constexpr UINT kFromWorker = WM_USER + 1;
constexpr UINT_PTR kWorkerTimer = 7;

// Whether the thread has been asleep at each of a few looks: waiting, not about to.
bool Asleep(DWORD thread) {
  constexpr int kLooks = 5;
  for (int look = 0; look < kLooks; ++look) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos || end + 2 >= line.size() || line[end + 2] != 'S') return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void WhenAsleep(DWORD thread) {
  while (!Asleep(thread)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The next message the loop takes that is not the desktop's own.
UINT NextOwnMessage(HWND window) {
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    if (m.hwnd == window && (m.message == kFromWorker || m.message == WM_TIMER)) return m.message;
    DispatchMessageA(&m);
  }
  return WM_QUIT;
}

std::string WakeFromAnotherThread() {
  HWND window = CreateWindowExA(0, "STATIC", "waiting loop", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20, 120, 80,
                                nullptr, nullptr, nullptr, nullptr);
  if (!window) return "no window";
  const DWORD loop = GetCurrentThreadId();
  std::thread worker([&] {
    WhenAsleep(loop);
    PostMessageA(window, kFromWorker, 0, 0);
    WhenAsleep(loop);
    SetTimer(window, kWorkerTimer, 10, nullptr);
  });
  std::string faults;
  if (NextOwnMessage(window) != kFromWorker) faults += "the post did not come; ";
  if (NextOwnMessage(window) != WM_TIMER) faults += "the timer did not come; ";
  worker.join();
  KillTimer(window, kWorkerTimer);
  DestroyWindow(window);
  return faults;
}

TEST(UserDesktopWait, APostOrATimerFromAnotherThreadWakesTheLoopSleepingOnTheDesktop) {
  ScopedXServer server;
  if (!server.Available()) GTEST_SKIP() << "no X display and no Xvfb";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* forcedValue = std::getenv("STARTLOGO_DISPLAY");
  const std::string forced = forcedValue ? forcedValue : "";
  ::unsetenv("STARTLOGO_DISPLAY");
  EXPECT_EXIT(
      {
        WatchForAHang();
        const std::string faults = std::string(host::TheDisplay().Name()) == "headless"
                                       ? "the SDL2 back end did not start"
                                       : WakeFromAnotherThread();
        std::fputs(faults.c_str(), stderr);
        std::_Exit(faults.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  if (!forced.empty()) ::setenv("STARTLOGO_DISPLAY", forced.c_str(), 1);
}

}  // namespace
