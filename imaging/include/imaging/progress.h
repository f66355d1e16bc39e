#pragma once
// Progress reports of the processing and I/O components: a percentage with its Sender.
#include <cstdint>
#include <functional>

#include "classlib/objects.h"

using TProgressEvent = std::function<void(TObject* Sender, int per)>;

struct TProgressRec {
  TProgressEvent OnProgress;
  TObject* Sender = nullptr;

  explicit operator bool() const { return static_cast<bool>(OnProgress); }
  void Report(int per) const {
    if (OnProgress) OnProgress(Sender, per);
  }
};

// A reader's progress by rows: rows done times 100 / height, truncated. The product is worked out
// only where its whole part may change, so a picture of millions of one-pixel rows is not slowed.
class TRowProgress {
 public:
  TRowProgress(const TProgressRec& Rec, std::int64_t Height) : rec_(Rec), height_(Height), step_(100.0L / Height) {}
  void Report(std::int64_t Done) {
    if (!rec_) return;
    if (Done >= recheck_) Recompute(Done);
    rec_.Report(percent_);
  }

 private:
  void Recompute(std::int64_t Done);

  const TProgressRec& rec_;
  std::int64_t height_;
  long double step_;
  std::int64_t recheck_ = 0;  // rows below this give percent_
  int percent_ = 0;
};
