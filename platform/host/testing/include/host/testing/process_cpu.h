#pragma once
// The processor time a running process has spent, and waiting until it spends none: on a busy
// machine a program may still be busy with its start long after its window shows.
#include <sys/types.h>

#include <chrono>

// User and system time of a running process so far, from /proc.
double CpuSecondsOf(pid_t process);

// What the threads of a running process have spent and done so far, from /proc: processor time to
// the nanosecond, and how often they gave up the processor to wait (each such wait is a wake-up
// after it).
struct ThreadsUse {
  double cpuSeconds = 0;
  long waits = 0;
};
ThreadsUse ThreadsUseOf(pid_t process);

// Waits until `process` has spent no processor time for a while; false when it was still busy
// after `patience`.
bool WaitUntilIdle(pid_t process, std::chrono::milliseconds patience);
