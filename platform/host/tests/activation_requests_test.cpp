/*
 * Tests ActivationRequests, which records the windows the back end asked to activate and, each
 * time the window manager reports a focus, returns the surface to ask for again, or 0 to follow
 * that focus. Table cases replay asks and focuses with their ticks and check each answer.
 */
#include "activation_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::ActivationRequests;

// A step: ask for a window ('a'), or the window manager focuses one ('f'); `again` is what the
// back end must ask for again after a focus (0: follow it).
struct Step {
  char what;
  host::SurfaceId surface;
  ActivationRequests::Tick at;
  host::SurfaceId again = 0;
};

struct Case {
  std::string name;
  std::vector<Step> steps;
};

TEST(ActivationRequests, ALateAnswerToAnEarlierRequestAsksAgainForTheLastOnly) {
  // One tick past the patience, so the pending requests count as unanswered and the focus is
  // followed.
  const ActivationRequests::Tick late = ActivationRequests::kAnswerPatienceMs + 1;
  const std::vector<Case> cases = {
      {"answers in order", {{'a', 1, 0}, {'f', 1, 1}, {'a', 2, 2}, {'f', 2, 3}}},
      {"second dropped: the late first answer asks again",
       {{'a', 1, 0}, {'a', 2, 0}, {'f', 1, 1, 2}, {'f', 2, 2}, {'f', 2, 3}}},
      {"both answered late: the second answer settles it",
       {{'a', 1, 0}, {'a', 2, 0}, {'f', 1, 1, 2}, {'f', 2, 2}, {'f', 1, 3}}},
      {"three requests end on the third, never looping",
       {{'a', 1, 0}, {'a', 2, 0}, {'a', 3, 0}, {'f', 1, 1, 3}, {'f', 2, 2, 3}, {'f', 3, 3}, {'f', 1, 4}}},
      {"asking again for a window moves it last", {{'a', 1, 0}, {'a', 2, 0}, {'a', 1, 0}, {'f', 2, 1, 1}}},
      {"the window manager's own choice is followed", {{'a', 1, 0}, {'a', 2, 0}, {'f', 9, 1}, {'f', 1, 2}}},
      {"a refused request is not waited for forever", {{'a', 1, 0}, {'a', 2, 0}, {'f', 1, late}}},
  };
  // A fresh ActivationRequests per case keeps pending requests from leaking between cases.
  for (const Case& c : cases) {
    ActivationRequests requests;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      if (s.what == 'a') {
        requests.Asked(s.surface, s.at);
        continue;
      }
      // For example, after asks for 1 and 2 at tick 0, focusing 1 at tick 1 returns 2, the last
      // request.
      EXPECT_EQ(requests.Focused(s.surface, s.at), s.again) << c.name << ", step " << i;
    }
  }
}

TEST(ActivationRequests, AClosedWindowIsNotAskedForAgain) {
  ActivationRequests requests;
  requests.Asked(1, 0);
  requests.Asked(2, 0);
  // Forgetting 2 leaves only the request for 1 pending, so focusing 1 needs no second ask.
  requests.Forget(2);
  EXPECT_EQ(requests.Focused(1, 1), 0u);
}

}  // namespace
