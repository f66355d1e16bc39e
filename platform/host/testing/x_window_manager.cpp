// Kept apart from the tests: Xlib's macros clash with GoogleTest's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "host/testing/window_manager.h"

namespace xtest {
namespace {

// A window asked about may be gone by the time the server answers (a program's window closing
// or made again): the question then fails instead of Xlib's default handler ending the tests.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

// One connection per question: the tests ask few.
struct Connection {
  // `x` is null when no server can be reached, and every caller checks it. IgnoreError stays
  // installed for the object's life, and the previous handler is put back after closing.
  Connection() : x(XOpenDisplay(nullptr)), previous(XSetErrorHandler(IgnoreError)) {}
  ~Connection() {
    if (x) {
      // Syncing first makes errors from the questions reach IgnoreError while it is still
      // installed.
      XSync(x, False);
      XCloseDisplay(x);
    }
    XSetErrorHandler(previous);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ::Display* x;
  XErrorHandler previous;
};

// Depth first from `from`, collecting every window whose WM_NAME equals `title`, in tree order. A
// window gone meanwhile fails XQueryTree, and its branch is skipped.
void Search(::Display* x, ::Window from, const std::string& title, std::vector<XId>& found) {
  char* name = nullptr;
  if (XFetchName(x, from, &name) && name) {
    const bool same = title == name;
    XFree(name);
    if (same) found.push_back(from);
  }
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(x, from, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) Search(x, children[i], title, found);
  if (children) XFree(children);
}

// Reads up to 1<<20 items of any type. Only 32-bit items are kept, so a missing property or one of
// another format gives an empty list.
std::vector<XId> Read(::Display* x, ::Window w, const char* name) {
  std::vector<XId> values;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, w, XInternAtom(x, name, False), 0, 1 << 20, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    // Xlib hands 32-bit items out as longs, sign-extended.
    if (format == 32)
      for (unsigned long i = 0; i < count; ++i)
        values.push_back(reinterpret_cast<unsigned long*>(data)[i] & 0xFFFFFFFFul);
    XFree(data);
  }
  return values;
}

}  // namespace

std::vector<XId> FindAllByTitle(const std::string& title) {
  Connection c;
  std::vector<XId> found;
  if (c.x) Search(c.x, DefaultRootWindow(c.x), title, found);
  return found;
}

// The first match in search order, or 0 when there is none or no server.
XId FindByTitle(const std::string& title) {
  const std::vector<XId> found = FindAllByTitle(title);
  return found.empty() ? 0 : found.front();
}

std::vector<XId> Property(XId window, const char* name) {
  Connection c;
  return c.x ? Read(c.x, window, name) : std::vector<XId>{};
}

std::vector<XId> RootProperty(const char* name) {
  Connection c;
  return c.x ? Read(c.x, DefaultRootWindow(c.x), name) : std::vector<XId>{};
}

// Atoms are the server's, so the number interned here matches those read from Property.
bool HasAtom(const std::vector<XId>& atoms, const char* name) {
  Connection c;
  if (!c.x) return false;
  const Atom wanted = XInternAtom(c.x, name, False);
  for (XId a : atoms)
    if (a == wanted) return true;
  return false;
}

// 0 when the window has no WM_TRANSIENT_FOR or there is no server.
XId TransientFor(XId window) {
  Connection c;
  ::Window owner = 0;
  return c.x && XGetTransientForHint(c.x, window, &owner) ? owner : 0;
}

// Fixed only when both minimum and maximum are given and equal in both dimensions.
bool FixedSize(XId window) {
  Connection c;
  XSizeHints hints{};
  long supplied = 0;
  if (!c.x || !XGetWMNormalHints(c.x, window, &hints, &supplied)) return false;
  return (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == hints.max_width &&
         hints.min_height == hints.max_height;
}

// XQueryTree lists a parent's children from bottom to top, so a larger place is further to the
// front. The result is -1 on any failure.
long StackingPlace(XId window) {
  Connection c;
  if (!c.x) return -1;
  // The child of the root that holds the window: its frame, or the window itself.
  ::Window top = window, root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  for (;;) {
    if (!XQueryTree(c.x, top, &root, &parent, &children, &count)) return -1;
    if (children) XFree(children);
    if (!parent || parent == root) break;
    top = parent;
  }
  // A null parent means the window given was the root itself.
  if (!parent || !XQueryTree(c.x, root, &root, &parent, &children, &count)) return -1;
  long place = -1;
  for (unsigned int i = 0; i < count; ++i)
    if (children[i] == top) place = i;
  if (children) XFree(children);
  return place;
}

bool ScreenPosition(XId window, int& x, int& y) {
  Connection c;
  ::Window child = 0;
  // The window's origin in the root window's coordinates.
  return c.x && XTranslateCoordinates(c.x, window, DefaultRootWindow(c.x), 0, 0, &x, &y, &child);
}

bool Shown(XId window) {
  Connection c;
  XWindowAttributes a{};
  // IsViewable needs the window and all its ancestors mapped.
  return c.x && XGetWindowAttributes(c.x, window, &a) && a.map_state == IsViewable;
}

bool WindowSize(XId window, int& width, int& height) {
  Connection c;
  XWindowAttributes a{};
  if (!c.x || !XGetWindowAttributes(c.x, window, &a)) return false;
  width = a.width;
  height = a.height;
  return true;
}

void ResizeFromOutside(XId window, int width, int height) {
  Connection c;
  if (!c.x) return;
  XResizeWindow(c.x, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Waits until the server has handled the resize.
  XSync(c.x, False);
}

namespace {

// Whether the window is a window manager's frame: one that holds a client (fluxbox makes its frames
// override-redirect windows, as pop-ups are).
bool HoldsAClient(::Display* x, ::Window window) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(x, window, &root, &parent, &children, &count)) return false;
  const Atom state = XInternAtom(x, "WM_STATE", False);
  bool holds = false;
  for (unsigned int i = 0; i < count && !holds; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A length of 0 asks only whether WM_STATE exists: an absent property has type None.
    if (XGetWindowProperty(x, children[i], state, 0, 0, False, AnyPropertyType, &type, &format, &items, &after,
                           &data) == Success)
      holds = type != None;
    if (data) XFree(data);
    // Looks deeper too, so a client nested under several frame windows is found.
    holds = holds || HoldsAClient(x, children[i]);
  }
  if (children) XFree(children);
  return holds;
}

}  // namespace

// Finds the front-most viewable override-redirect child of the root that is larger than `minimum`
// in both dimensions and holds no client, and gives its geometry.
bool FrontPopUp(int minimum, int& x, int& y, int& width, int& height) {
  Connection c;
  if (!c.x) return false;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(c.x, DefaultRootWindow(c.x), &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned int i = count; i-- > 0 && !found;) {  // front first
    XWindowAttributes a{};
    if (!XGetWindowAttributes(c.x, children[i], &a) || a.map_state != IsViewable || !a.override_redirect ||
        a.width <= minimum || a.height <= minimum || HoldsAClient(c.x, children[i]))
      continue;
    x = a.x;
    y = a.y;
    width = a.width;
    height = a.height;
    found = true;
  }
  if (children) XFree(children);
  return found;
}

// An EWMH window manager sets _NET_SUPPORTING_WM_CHECK on the root window.
bool WindowManagerPresent() { return !RootProperty("_NET_SUPPORTING_WM_CHECK").empty(); }

HeldConnection::HeldConnection() : display_(XOpenDisplay(nullptr)) {}

// Closes the connection early; a second call does nothing.
void HeldConnection::Release() {
  if (display_) XCloseDisplay(static_cast<::Display*>(display_));
  display_ = nullptr;
}

// The window lives on a connection of its own, kept until destruction.
OtherClientWindow::OtherClientWindow(const std::string& title, int x, int y, int width, int height,
                                     bool takesKeyboard) {
  ::Display* d = XOpenDisplay(nullptr);
  display_ = d;
  if (!d) return;
  window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, 0, WhitePixel(d, DefaultScreen(d)));
  XStoreName(d, window_, title.c_str());
  XWMHints hints{};
  hints.flags = InputHint;
  // The input hint tells the window manager whether to give this window keyboard focus.
  hints.input = takesKeyboard ? True : False;
  XSetWMHints(d, window_, &hints);
  XSizeHints place{};
  // USPosition and USSize mark the place and size as the user's own choice.
  place.flags = USPosition | USSize;
  place.x = x;
  place.y = y;
  place.width = width;
  place.height = height;
  XSetWMNormalHints(d, window_, &place);
  XMapRaised(d, window_);
  // The window is created and mapped at the server before the constructor returns.
  XSync(d, False);
}

OtherClientWindow::~OtherClientWindow() {
  auto* d = static_cast<::Display*>(display_);
  if (!d) return;
  if (window_) XDestroyWindow(d, window_);
  XCloseDisplay(d);
}

bool OtherClientWindow::Focused() const {
  auto* d = static_cast<::Display*>(display_);
  if (!d) return false;
  ::Window focus = 0;
  int revert = 0;
  // The server's current focus holder is compared with this window.
  XGetInputFocus(d, &focus, &revert);
  return focus == window_;
}

// _NET_WM_STRUT_PARTIAL: the strip kept at each edge (left, right, top, bottom), then where along its
// edge each strip starts and ends; the older _NET_WM_STRUT is its first four items.
constexpr int kStrutItems = 12, kOldStrutItems = 4;
// Indices into the array: the top and bottom strip widths, then the end x of each; the start x at
// 8 and 10 stay 0, so a strip spans the whole edge.
constexpr int kTopStrut = 2, kBottomStrut = 3, kTopEndX = 9, kBottomEndX = 11;

// On a 640x480 screen, Bottom with thickness 30 places the window at y=450 and sets bottom=30 and
// bottom_end_x=639.
Panel::Panel(Edge edge, int thickness) {
  ::Display* d = XOpenDisplay(nullptr);
  display_ = d;
  if (!d) return;
  const int width = DisplayWidth(d, DefaultScreen(d)), height = DisplayHeight(d, DefaultScreen(d));
  const int top = edge == Edge::Top ? 0 : height - thickness;
  window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, top, static_cast<unsigned>(width),
                                static_cast<unsigned>(thickness), 0, 0, BlackPixel(d, DefaultScreen(d)));
  Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dock), 1);
  // Xlib takes 32-bit property items as longs.
  long strut[kStrutItems] = {};
  strut[edge == Edge::Top ? kTopStrut : kBottomStrut] = thickness;
  strut[edge == Edge::Top ? kTopEndX : kBottomEndX] = width - 1;
  XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(strut), kStrutItems);
  // The older property reuses the same array's first four items.
  XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(strut), kOldStrutItems);
  XMapRaised(d, window_);
  XSync(d, False);
}

Panel::~Panel() {
  auto* d = static_cast<::Display*>(display_);
  if (!d) return;
  if (window_) XDestroyWindow(d, window_);
  XCloseDisplay(d);
}

}  // namespace xtest
