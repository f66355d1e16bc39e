/*
 * Keeps a per-thread chain of work budgets: each WorkBudget makes itself current when built and
 * restores the outer one when destroyed. ChargeWork and WorkBudgetSpent consult only the innermost
 * budget.
 */
#include "gdi/work_budget.h"

namespace gdi {
namespace {

thread_local WorkBudget* current = nullptr;

}  // namespace

WorkBudget::WorkBudget(std::uint64_t units) : units_(units), outer_(current) { current = this; }

WorkBudget::~WorkBudget() { current = outer_; }

bool ChargeWork(std::uint64_t units) {
  if (!current) return true;
  current->Charge(units);
  return !current->Spent();
}

bool WorkBudgetSpent() { return current && current->Spent(); }

}  // namespace gdi
