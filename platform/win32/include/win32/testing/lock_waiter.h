#pragma once
// Test aid: work on a thread of its own that needs a lock the test holds; the test sees the moment
// the thread waits for it (in flock), checks that nothing was done yet, lets go and joins.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

class LockWaiter {
 public:
  explicit LockWaiter(std::function<void()> work)
      : thread_([this, work = std::move(work)] {
          tid_ = static_cast<pid_t>(::syscall(SYS_gettid));
          work();
          done_ = true;
        }) {}
  ~LockWaiter() { Join(); }
  LockWaiter(const LockWaiter&) = delete;
  LockWaiter& operator=(const LockWaiter&) = delete;

  // Whether the thread came to wait in flock within `patience` (false once its work is done).
  bool Waits(std::chrono::milliseconds patience) const {
    for (auto end = std::chrono::steady_clock::now() + patience; std::chrono::steady_clock::now() < end;) {
      if (done_) return false;
      if (tid_ != 0 && InFlock()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  bool Done() const { return done_; }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  bool InFlock() const {
    std::ifstream in("/proc/self/task/" + std::to_string(tid_) + "/syscall");
    long number = -1;
    return in >> number && number == SYS_flock;
  }

  std::atomic<pid_t> tid_{0};
  std::atomic<bool> done_{false};
  std::thread thread_;
};
