// The X properties of the desktop back end's windows.
#include "x11_hints.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <chrono>

namespace host {
namespace {

// The X connection and window behind an SDL window; none on other video drivers.
struct XWindow {
  ::Display* display = nullptr;
  ::Window window = 0;
};
XWindow XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

// The Motif window manager hints: the functions and the frame's parts the desktop's buttons follow
// (some window managers read only one of the two).
constexpr long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr long kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncClose = 32;
constexpr long kMwmDecorBorder = 2, kMwmDecorTitle = 8, kMwmDecorMenu = 16, kMwmDecorMinimize = 32;

// The source of an activation request (_NET_ACTIVE_WINDOW).
constexpr long kFromAnApplication = 1;

// A window manager that answers a frame request does so within milliseconds.
constexpr std::chrono::milliseconds kFramePatience{500};

// Whether the window manager lists the hint among those it supports.
bool Supports(::Display* display, const char* hint) {
  const Atom wanted = XInternAtom(display, hint, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False), 0,
                         ~0L >> 1, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    found = std::find(atoms, atoms + count, wanted) != atoms + count;
  }
  if (data) XFree(data);
  return found;
}

// _NET_FRAME_EXTENTS: left, right, top, bottom.
bool ReadFrameExtents(::Display* display, ::Window window, Insets& frame) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool read = XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                                       XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
                    type == XA_CARDINAL && format == 32 && count == 4;
  if (read) {
    const long* v = reinterpret_cast<const long*>(data);
    frame = Insets{static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3])};
  }
  if (data) XFree(data);
  return read;
}

// Waits until a property of the window changes or the patience runs out.
bool AwaitPropertyChange(::Display* display, ::Window window, std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  for (;;) {
    XEvent event;
    if (XCheckTypedWindowEvent(display, window, PropertyNotify, &event)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, static_cast<int>(left.count()));
  }
}

int EndProgram(::Display* display) {
  std::fprintf(stderr, "%s: the desktop at DISPLAY=%s was lost; the program ends.\n", program_invocation_short_name,
               DisplayString(display));
  // Nothing may touch the dead connection: no destructor runs, files being replaced keep their
  // old contents.
  ::_exit(kDesktopLostStatus);
}

}  // namespace

void EndWhenDesktopLost() { XSetIOErrorHandler(EndProgram); }

void SetAllowedActions(SDL_Window* window, const SurfaceDesc& d) {
  const XWindow x = XWindowOf(window);
  if (!x.display) return;
  const Atom hints = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
  long value[5] = {kMwmHintsFunctions | kMwmHintsDecorations,
                   kMwmFuncMove | kMwmFuncClose | (d.minimizable ? kMwmFuncMinimize : 0),
                   kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu | (d.minimizable ? kMwmDecorMinimize : 0), 0, 0};
  XChangeProperty(x.display, x.window, hints, hints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(value), 5);
  if (d.modal) {
    const Atom state = XInternAtom(x.display, "_NET_WM_STATE", False);
    Atom modal = XInternAtom(x.display, "_NET_WM_STATE_MODAL", False);
    XChangeProperty(x.display, x.window, state, XA_ATOM, 32, PropModeAppend, reinterpret_cast<unsigned char*>(&modal),
                    1);
  }
}

// _NET_WM_ICON: for each size its width, height and ARGB pixels, as 32-bit items (longs in Xlib).
bool SetIconProperty(SDL_Window* window, const std::vector<Image>& icons) {
  const XWindow x = XWindowOf(window);
  if (!x.display) return false;
  const Atom property = XInternAtom(x.display, "_NET_WM_ICON", False);
  std::vector<long> data;
  for (const Image& icon : icons) {
    data.push_back(icon.width);
    data.push_back(icon.height);
    for (std::uint32_t p : icon.pixels) data.push_back(static_cast<long>(p));
  }
  if (data.empty()) XDeleteProperty(x.display, x.window, property);
  else
    XChangeProperty(x.display, x.window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
  XFlush(x.display);
  return true;
}

void KeepWhereAsked(SDL_Window* window) {
  const XWindow x = XWindowOf(window);
  if (!x.display) return;
  XSizeHints hints{};
  long supplied = 0;
  XGetWMNormalHints(x.display, x.window, &hints, &supplied);
  hints.flags |= PWinGravity;
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(x.display, x.window, &hints);
}

bool PlaceWhereAsked(SDL_Window* window, int left, int top, int width, int height) {
  const XWindow x = XWindowOf(window);
  if (!x.display) return false;
  XSizeHints hints{};
  long supplied = 0;
  XGetWMNormalHints(x.display, x.window, &hints, &supplied);
  hints.flags |= PMinSize | PMaxSize | PWinGravity;
  hints.min_width = hints.max_width = width;
  hints.min_height = hints.max_height = height;
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(x.display, x.window, &hints);
  XMoveResizeWindow(x.display, x.window, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(x.display);
  return true;
}

bool AskFrameExtents(Insets& frame) {
  ::Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool answered = false;
  if (Supports(display, "_NET_REQUEST_FRAME_EXTENTS")) {
    const ::Window root = DefaultRootWindow(display);
    const ::Window probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, probe, PropertyChangeMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    AwaitPropertyChange(display, probe, kFramePatience);
    answered = ReadFrameExtents(display, probe, frame);
    XDestroyWindow(display, probe);
  }
  XCloseDisplay(display);
  return answered;
}

bool FrameExtentsOf(SDL_Window* window, Insets& frame) {
  const XWindow x = XWindowOf(window);
  return x.display && ReadFrameExtents(x.display, x.window, frame);
}

bool AskActivation(SDL_Window* window) {
  const XWindow x = XWindowOf(window);
  if (!x.display) return false;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = x.window;
  request.xclient.message_type = XInternAtom(x.display, "_NET_ACTIVE_WINDOW", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = kFromAnApplication;
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &request);
  XFlush(x.display);
  return true;
}

bool AwaitXInput(SDL_Window* window, int wakeFd, int timeoutMs) {
  const XWindow x = XWindowOf(window);
  if (!x.display) return false;
  XFlush(x.display);
  if (XEventsQueued(x.display, QueuedAlready) > 0) return true;
  pollfd watched[] = {{ConnectionNumber(x.display), POLLIN, 0}, {wakeFd, POLLIN, 0}};
  ::poll(watched, 2, timeoutMs);
  return true;
}

bool RingBell(SDL_Window* window) {
  const XWindow x = XWindowOf(window);
  if (!x.display) return false;
  XBell(x.display, 0);
  XFlush(x.display);
  return true;
}

XFocus FocusBefore(SDL_Window* window) {
  const XWindow x = XWindowOf(window);
  XFocus before;
  if (!x.display) return before;
  ::Window focus = 0;
  XGetInputFocus(x.display, &focus, &before.revert);
  before.window = focus;
  return before;
}

void GiveFocusBack(SDL_Window* popUp, const XFocus& before) {
  const XWindow x = XWindowOf(popUp);
  // With the keyboard nowhere before (None, PointerRoot) there is nothing to give back, and
  // sending it there would read as the keyboard leaving the program, cancelling the pop-up.
  if (!x.display || before.window == x.window || before.window <= PointerRoot) return;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(x.display, &focus, &revert);
  if (focus != x.window) return;
  XSetInputFocus(x.display, before.window, before.revert, CurrentTime);
  XFlush(x.display);
}

namespace {
bool gGrabRefused = false;
int NoteRefusal(::Display*, XErrorEvent*) {
  gGrabRefused = true;
  return 0;
}
}  // namespace

bool WatchRootPresses(SDL_Window* any, bool on) {
  const XWindow x = XWindowOf(any);
  if (!x.display) return false;
  const ::Window root = DefaultRootWindow(x.display);
  if (!on) {
    XUngrabButton(x.display, AnyButton, AnyModifier, root);
    XFlush(x.display);
    return true;
  }
  // Refused when another client grabs the same presses; Xlib's handler would end the program.
  XSync(x.display, False);
  gGrabRefused = false;
  const XErrorHandler previous = XSetErrorHandler(NoteRefusal);
  XGrabButton(x.display, AnyButton, AnyModifier, root, False, ButtonPressMask, GrabModeSync, GrabModeAsync, None, None);
  XSync(x.display, False);
  XSetErrorHandler(previous);
  return !gGrabRefused;
}

namespace {
// The child of the root that holds the window: its frame, or the window itself.
::Window TopOf(::Display* display, ::Window window) {
  for (::Window at = window;;) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, at, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || !parent) return at;
    at = parent;
  }
}
}  // namespace

bool TakeRootPress(const SDL_SysWMmsg& message, const std::vector<SDL_Window*>& ours, int& x, int& y, int& button) {
  if (message.subsystem != SDL_SYSWM_X11) return false;
  const XEvent& e = message.msg.x11.event;
  if (e.type != ButtonPress || e.xbutton.window != e.xbutton.root) return false;
  // The pointer waits for this: the press goes on to the window under it as if never seen.
  XAllowEvents(e.xbutton.display, ReplayPointer, e.xbutton.time);
  XFlush(e.xbutton.display);
  for (SDL_Window* w : ours)
    if (const XWindow our = XWindowOf(w); our.display && TopOf(our.display, our.window) == e.xbutton.subwindow)
      return false;  // it comes to that window as its own
  x = e.xbutton.x_root;
  y = e.xbutton.y_root;
  button = static_cast<int>(e.xbutton.button);
  return true;
}

bool KeyboardFocusAmong(const std::vector<SDL_Window*>& windows) {
  std::vector<::Window> ours;
  ::Display* display = nullptr;
  for (SDL_Window* w : windows) {
    const XWindow x = XWindowOf(w);
    if (!x.display) return true;
    display = x.display;
    ours.push_back(x.window);
  }
  if (!display) return false;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // PointerRoot (1) and None (0) are no window of ours; a focused window inside ours counts.
  for (::Window at = focus; at > PointerRoot;) {
    if (std::find(ours.begin(), ours.end(), at) != ours.end()) return true;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, at, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == root) return false;
    at = parent;
  }
  return false;
}

}  // namespace host
