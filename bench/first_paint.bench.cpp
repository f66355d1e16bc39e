// From the start of a window program to its window on the screen with its pixels painted, on the
// X server of DISPLAY or, when none is set, an Xvfb of the benchmark's own: Tarnquill, Corvane, the rotator and
// the installer, each beside a bare Xlib window and xmessage measured in the same run. "ours" is
// the program as it ships; "ours_gl_surface" the same with SDL's GL-backed window surface asked
// for through its environment, the cost the back end avoids.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/testing/xvfb.h"
#include "win32/testing/machine_root.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr auto kPatience = std::chrono::seconds(30);
constexpr auto kPollStep = std::chrono::milliseconds(2);

struct Launch {
  std::vector<std::string> argv;
  std::string title;  // of the window that shows
  bool glSurface = false;
};

// The X server asked through one connection: a new one for each look would fill the server's
// table of clients faster than it empties it, and the program started could not connect.
struct Watcher {
  // A window may go between two questions about it: the question then fails.
  Watcher() : x(XOpenDisplay(nullptr)) {
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  }
  ~Watcher() {
    if (x) XCloseDisplay(x);
  }
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  // A shown window with the title, searched through the whole tree; 0 when there is none.
  Window Find(Window from, const std::string& title) {
    char* name = nullptr;
    const bool named = XFetchName(x, from, &name) && name && title == name;
    if (name) XFree(name);
    XWindowAttributes attributes;
    if (named && XGetWindowAttributes(x, from, &attributes) && attributes.map_state == IsViewable) return from;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(x, from, &root, &parent, &children, &count))
      for (unsigned i = 0; i < count && !found; ++i) found = Find(children[i], title);
    if (children) XFree(children);
    return found;
  }

  // Whether the window shows with more than one colour in it: painted.
  bool Painted(const std::string& title) {
    const Window window = Find(DefaultRootWindow(x), title);
    XWindowAttributes a;
    if (!window || !XGetWindowAttributes(x, window, &a)) return false;
    XImage* image =
        XGetImage(x, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool painted = false;
    for (int y = 0; y < a.height && !painted; ++y)
      for (int i = 0; i < a.width && !painted; ++i) painted = XGetPixel(image, i, y) != first;
    XDestroyImage(image);
    return painted;
  }

  ::Display* x;
};

// Seconds from the fork to the painted window; negative when it did not show in time.
double SecondsToFirstPaint(Watcher& watcher, const Launch& launch) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::unsetenv("STARTLOGO_DISPLAY");
    if (launch.glSurface) ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
    std::vector<char*> args;
    for (const std::string& a : launch.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  double seconds = -1;
  while (std::chrono::steady_clock::now() - start < kPatience) {
    if (watcher.Painted(launch.title)) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(kPollStep);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return seconds;
}

void FirstPaint(benchmark::State& state, const Launch& launch) {
  ScopedXServer server;
  if (!server.Available()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  ScopedMachineRoot root;
  Watcher watcher;
  for (auto _ : state) {
    const double seconds = SecondsToFirstPaint(watcher, launch);
    if (seconds < 0) {
      state.SkipWithError((launch.title + " did not show").c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}

struct Program {
  const char* name;
  const char* path;
  const char* title;
};
constexpr Program kPrograms[] = {{"tarnquill", TARNQUILL_PROGRAM, "Tarnquill"},
                                 {"corvane", CORVANE_PROGRAM, "Corvane"},
                                 {"logo", LOGO_PROGRAM, "Logo"},
                                 {"install", INSTALL_PROGRAM, "Install For Logo"}};

// Each program's case holds its own anchors, so the ratios come from one run side by side.
const bool registered = [] {
  const Launch bare{{BARE_WINDOW_TOOL}, "Bare window"};
  const Launch xmessage{{"xmessage", "-center", "The program has started."}, "xmessage"};
  for (const Program& p : kPrograms) {
    const std::string name = std::string("first_paint_") + p.name;
    const Launch ours{{p.path}, p.title};
    const Launch gl{{p.path}, p.title, true};
    for (const auto& [impl, launch] : {std::pair{"ours", ours}, std::pair{"ours_gl_surface", gl},
                                       std::pair{"xlib_window", bare}, std::pair{"xmessage", xmessage}})
      benchmark::RegisterBenchmark((name + "/" + impl).c_str(), FirstPaint, launch)
          ->UseManualTime()
          ->Iterations(5)
          ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
