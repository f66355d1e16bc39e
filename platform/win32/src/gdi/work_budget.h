#pragma once
// A bound on the drawing work of one caller on this thread (a metafile's play): the painters,
// blits, glyphs and region operations charge what they do, in units of about one pixel written,
// and once the budget is spent they stop painting, so one call cannot run on past it.
#include <cstdint>

namespace gdi {

// What work costs beside a pixel written, in those units.
constexpr std::uint64_t kSpanWork = 4;  // finding a span's pieces in the clip region
constexpr std::uint64_t kRectangleWork = 16;  // one rectangle of a region made
constexpr std::uint64_t kBlitPixelWork = 4;  // a pixel sampled, converted and put by the blit core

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
