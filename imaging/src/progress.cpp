#include "imaging/progress.h"

#include <algorithm>

#include "classlib/system.h"

void TRowProgress::Recompute(std::int64_t Done) {
  percent_ = static_cast<int>(Trunc(Done * step_));
  // The whole part cannot grow before (percent_ + 1) x height / 100 rows; one row earlier leaves
  // room for the rounding of the product.
  recheck_ = std::max<std::int64_t>(Done + 1, (percent_ + 1) * height_ / 100 - 1);
}
