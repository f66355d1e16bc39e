#include "activation_requests.h"

#include <algorithm>

namespace host {

void ActivationRequests::Asked(SurfaceId surface, Tick now) {
  Forget(surface);
  unanswered_.push_back(Request{surface, now});
  DropStale(now);
}

SurfaceId ActivationRequests::Focused(SurfaceId surface, Tick now) {
  DropStale(now);
  auto answered =
      std::find_if(unanswered_.begin(), unanswered_.end(), [&](const Request& r) { return r.surface == surface; });
  if (answered == unanswered_.end() || answered + 1 == unanswered_.end()) {
    // The window manager's own choice, or the answer to the last request.
    unanswered_.clear();
    return 0;
  }
  // Each late answer retires at least one request, so asking again always ends.
  unanswered_.erase(unanswered_.begin(), answered + 1);
  const SurfaceId last = unanswered_.back().surface;
  unanswered_.back().at = now;
  return last;
}

void ActivationRequests::Forget(SurfaceId surface) {
  std::erase_if(unanswered_, [&](const Request& r) { return r.surface == surface; });
}

void ActivationRequests::DropStale(Tick now) {
  std::erase_if(unanswered_, [&](const Request& r) { return now - r.at > kAnswerPatienceMs; });
}

}  // namespace host
