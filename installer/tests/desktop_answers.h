#pragma once
// The installer's and the rotator's windows and message boxes on a test desktop, found and
// answered with real X input.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "host/testing/desktop_program.h"
#include "host/testing/window_manager.h"

inline constexpr auto kPatience = std::chrono::seconds(30);

// A shown window with this title that the window manager has taken and that is none of `known`;
// 0 when there is none.
inline xtest::XId ShownWindow(const std::string& title, const std::vector<xtest::XId>& known = {}) {
  for (xtest::XId w : xtest::FindAllByTitle(title))
    if (xtest::Shown(w) && !xtest::Property(w, "_NET_WM_ALLOWED_ACTIONS").empty() &&
        std::find(known.begin(), known.end(), w) == known.end())
      return w;
  return 0;
}

// Answers the message box with this title with Return; false when none showed or it stayed.
inline bool Answer(const std::string& title, const std::vector<xtest::XId>& known = {}) {
  xtest::XId box = 0;
  if (!WaitFor(kPatience, [&] { return (box = ShownWindow(title, known)) != 0; })) return false;
  RealInput("key Return");
  return WaitFor(kPatience, [&] { return !xtest::Shown(box); });
}

// Answers each message box titled `title` with Return while the program runs.
inline bool AnswerUntilEnded(DesktopProgram& program, const std::string& title) {
  const auto ended = [&] { return program.Ended(std::chrono::milliseconds(0)); };
  return WaitFor(kPatience * 2, [&] {
    if (const xtest::XId box = ShownWindow(title)) {
      RealInput("key Return");
      WaitFor(kPatience, [&] { return !xtest::Shown(box) || ended(); });
    }
    return ended();
  });
}
