// The activations asked of the window manager and not yet answered. A window manager answers late,
// and one may drop a request for the window it still believes focused while its answer to an
// earlier request is on the way: the focus then arrives on the earlier window and stays there.
// Seeing that late answer, the back end asks again for the window asked for last.
#pragma once

#include <cstdint>
#include <vector>

#include "host/display.h"

namespace host {

class ActivationRequests {
 public:
  using Tick = std::uint64_t;

  // A request unanswered this long is taken as refused (a window manager may refuse one).
  static constexpr Tick kAnswerPatienceMs = 5000;

  void Asked(SurfaceId surface, Tick now);
  // The window manager gave `surface` the focus. Returns the window to ask for again when this is
  // the late answer to an earlier request, 0 when the focus is to be followed.
  SurfaceId Focused(SurfaceId surface, Tick now);
  void Forget(SurfaceId surface);

 private:
  struct Request {
    SurfaceId surface;
    Tick at;
  };
  void DropStale(Tick now);
  std::vector<Request> unanswered_;  // oldest first, one per window
};

}  // namespace host
