#pragma once
// How long tests let work take. Under the sanitizers the same work runs several times slower, and
// the suite runs many tests side by side: a limit that means "at once" scales with the build, and a
// child is stopped only after a wait that no working run comes near.
#include <chrono>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr double kBuildSlowdown = 10;  // AddressSanitizer and UndefinedBehaviorSanitizer at -O0
// How far the instrumentation tilts one piece of work's cost against another's, and how much more
// memory it holds (freed blocks wait in quarantine).
inline constexpr double kBuildSkew = 2;
#else
inline constexpr double kBuildSlowdown = 1;
inline constexpr double kBuildSkew = 1;
#endif

// The limit in this build for work that an optimised build does within `seconds`.
constexpr double BuildSeconds(double seconds) { return seconds * kBuildSlowdown; }

// How long a child may run before a test takes it for hung and stops it.
inline constexpr double kHungChildSeconds = 120;

// How long a test waits for the desktop to show or do what it expects. Only a failing run waits
// this long; a busy machine can take seconds to bring a window up or answer a click.
inline constexpr std::chrono::seconds kDesktopPatience{60};
