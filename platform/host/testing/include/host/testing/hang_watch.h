#pragma once
// A test's child process that hangs tells where, and ends, in place of leaving the test to the
// suite's time-out with nothing to show.
#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "host/testing/time_limits.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

// Longer than a desktop scenario takes, however busy the machine, even when each of its waits fails.
inline constexpr unsigned kScenarioPatienceSeconds = 4 * kDesktopPatience.count();

namespace hang_watch_detail {

inline void TellWhereItHung(int) {
  constexpr char kText[] = "the process hung, in:\n";
  if (::write(STDERR_FILENO, kText, sizeof kText - 1) < 0) std::_Exit(3);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_print_stack_trace();
#else
  void* frames[64];
  ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), STDERR_FILENO);
#endif
  std::_Exit(3);
}

}  // namespace hang_watch_detail

// After `seconds`, the process prints its main thread's stack and ends with status 3.
inline void WatchForAHang(unsigned seconds = kScenarioPatienceSeconds) {
  void* frame = nullptr;
  ::backtrace(&frame, 1);  // loads what backtrace needs now, not in the signal handler
  std::signal(SIGALRM, hang_watch_detail::TellWhereItHung);
  ::alarm(seconds);
}
