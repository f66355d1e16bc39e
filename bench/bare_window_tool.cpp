// The least a window program can do on X: a window of Tarnquill's size, mapped and filled with a
// pattern at its first Expose. The anchor of the first-paint benchmark; it ends when killed.
#include <X11/Xlib.h>

namespace {
constexpr int kWidth = 592, kHeight = 294;
constexpr int kStripe = 8;
}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0, 0,
                                            WhitePixel(display, screen));
  XStoreName(display, window, "Bare window");
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, BlackPixel(display, screen));
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type != Expose) continue;
    for (int y = 0; y < kHeight; y += 2 * kStripe) XFillRectangle(display, window, gc, 0, y, kWidth, kStripe);
    XFlush(display);
  }
}
