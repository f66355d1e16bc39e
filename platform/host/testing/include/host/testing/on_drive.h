#pragma once
// The on-drive tool (ON_DRIVE in the tests that use it): a program run with a folder full or
// read-only, as on a full or write-protected drive.

// Its status when the system does not let it mount (no privilege): the test cannot be made.
inline constexpr int kOnDriveCannotMount = 125;
