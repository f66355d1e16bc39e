#pragma once
// Test aid: while it lives, no file of this process can grow, as on a full drive: writes fail
// (EFBIG) instead of raising a signal. The process's own limit, so it holds for whoever runs the test.
#include <sys/resource.h>

#include <csignal>

class NoRoomToWrite {
 public:
  NoRoomToWrite() : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit none{0, before_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoRoomToWrite() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signal_);
  }
  NoRoomToWrite(const NoRoomToWrite&) = delete;
  NoRoomToWrite& operator=(const NoRoomToWrite&) = delete;

 private:
  rlimit before_{};
  void (*signal_)(int);
};
