#pragma once
// A bound on the drawing work of one caller on this thread (a metafile's play): the painters,
// blits, glyphs, region operations and polygon scans charge what they do, in units of about a
// nanosecond of this work as measured on an ordinary machine (region and scan bookkeeping, which
// only hostile files do much of, at twice that), and once the budget is spent they stop painting,
// so one call cannot run on past it.
#include <cstdint>

namespace gdi {

// What work costs, in those units.
constexpr std::uint64_t kSpanWork = 32;  // finding a span's pieces in the clip region and starting a run
constexpr std::uint64_t kFillBytesPerWork = 8;  // a plain run writes whole rows at the memory's pace
constexpr std::uint64_t kRopPixelWork = 5;  // a pixel read, combined and written back
constexpr std::uint64_t kRectangleWork = 48;  // one rectangle of a region made
constexpr std::uint64_t kBlitPixelWork = 6;  // a pixel sampled, converted and put by the blit core
constexpr std::uint64_t kCrossingWork = 16;  // an edge crossing a row, or a step of keeping a row's crossings in order

// A plain run of `pixels` pixels of `bitsPerPixel` bits, beside its span's kSpanWork.
constexpr std::uint64_t FillWork(std::uint64_t pixels, int bitsPerPixel) {
  return 1 + pixels * static_cast<std::uint64_t>(bitsPerPixel) / (8 * kFillBytesPerWork);
}

class WorkBudget {
 public:
  // In force on this thread until destroyed; budgets nest, the innermost counting.
  explicit WorkBudget(std::uint64_t units);
  ~WorkBudget();
  WorkBudget(const WorkBudget&) = delete;
  WorkBudget& operator=(const WorkBudget&) = delete;

  bool Spent() const { return used_ > units_; }
  std::uint64_t Used() const { return used_; }
  void Charge(std::uint64_t units) { used_ += units; }

 private:
  std::uint64_t units_;
  std::uint64_t used_ = 0;
  WorkBudget* outer_;
};

// Counts work against this thread's budget; false when the budget is spent (always true without one).
bool ChargeWork(std::uint64_t units);
// Whether this thread's budget is spent, without charging.
bool WorkBudgetSpent();

}  // namespace gdi
