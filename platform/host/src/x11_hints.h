#pragma once
// What SDL has no call for, told to the window manager as X window properties through SDL's
// window information. On other video drivers these do nothing (and report it).
#include <SDL.h>

#include <vector>

#include "host/display.h"

namespace host {

// Before the window is first shown: the actions it allows (moving and closing, minimising when
// the surface may be minimised; never resizing or maximising) and, for a modal one, its state.
void SetAllowedActions(SDL_Window* window, const SurfaceDesc& desc);
// The icons in all their sizes; false when the window is no X window.
bool SetIconProperty(SDL_Window* window, const std::vector<Image>& icons);
// Before the window is first shown: the window manager is to put the window's own pixels where
// they are asked for and its frame around them (static gravity), when it maps the window and
// whenever it is moved. Without this the frame goes where the window was asked to be, and a
// window placed where it was last seen comes back lower by the frame's height.
void KeepWhereAsked(SDL_Window* window);
// Puts the window's pixels at a screen point with a size it keeps, its frame around them; false
// when the window is no X window. SDL's own calls are not used for this: they move the window by
// the frame from where SDL last saw it.
bool PlaceWhereAsked(SDL_Window* window, int x, int y, int width, int height);
// Asks the window manager to activate the window as of now (_NET_ACTIVE_WINDOW with no time).
// SDL's request carries the time of the window's first property change, and a window manager
// that focuses with the request's time has the X server ignore it once the focus moved later than
// that; false when the window is no X window.
bool AskActivation(SDL_Window* window);
// The X bell; false when the window is no X window.
bool RingBell(SDL_Window* window);
// Whether the X keyboard focus is on one of the windows (or inside one); true when they are no X
// windows, as nothing can tell otherwise there.
bool KeyboardFocusAmong(const std::vector<SDL_Window*>& windows);
// The frame the window manager gives a framed window, asked of it for a window that is never
// shown (_NET_REQUEST_FRAME_EXTENTS); false when there is no X display, no window manager that
// answers such a request, or no answer in a moment.
bool AskFrameExtents(Insets& frame);
// The frame the window manager put around a window it has taken (_NET_FRAME_EXTENTS); false
// when it gave none or the window is no X window.
bool FrameExtentsOf(SDL_Window* window, Insets& frame);
// Blocks until the X connection behind the window has events to read, `wakeFd` is readable or
// `timeoutMs` (-1: none) passes; returns at once when Xlib already read events it holds. Output
// waiting in Xlib's buffer is sent first, as the server would otherwise never answer it. False,
// without waiting, when the window is no X window.
bool AwaitXInput(SDL_Window* window, int wakeFd, int timeoutMs);
// The X keyboard focus and how it reverts, as they are before a pop-up is shown.
struct XFocus {
  unsigned long window = 0;
  int revert = 0;
};
XFocus FocusBefore(SDL_Window* window);
// Gives the keyboard back when showing the pop-up took it: without a window manager SDL gives
// every window it shows the keyboard, and it goes nowhere once the pop-up hides.
void GiveFocusBack(SDL_Window* popUp, const XFocus& before);
// Every press first comes to the root window (a passive grab, which lets each go on once seen), or
// no longer; false when that cannot be (another client holds such a grab, or no X).
bool WatchRootPresses(SDL_Window* any, bool on);
// A press that came through that grab, let go on to its window; true for one on none of `ours`,
// with its screen point and button (1 left, 2 middle, 3 right).
bool TakeRootPress(const SDL_SysWMmsg& message, const std::vector<SDL_Window*>& ours, int& x, int& y, int& button);
// From now on a lost X connection (the server ended, the user logged out) ends the process at
// once with kDesktopLostStatus and one line on standard error. Xlib's own handler calls exit(),
// whose destructors then wait on the dead connection for ever.
void EndWhenDesktopLost();

}  // namespace host
