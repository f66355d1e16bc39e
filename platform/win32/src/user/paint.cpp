// Invalidation, WM_PAINT, top-level surfaces and their presentation on the display.
#include "paint.h"

#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/screen.h"
#include "input.h"
#include "queue.h"
#include "win32/kernel.h"
#include "win32/syscolor.h"
#include "win32/text.h"
#include "window_dc.h"

namespace user {
namespace {

// How far an invalidation reaches below a window: not at all, into the children the parent does
// not clip (WS_CLIPCHILDREN) plus its transparent ones at any depth, or into every descendant.
enum Children { kNoChildren, kChildrenByStyle, kAllChildren };

// The client area in its own coordinates: `client` is held in window coordinates, so a client of
// {4,22,196,96} gives {0,0,192,74}.
RECT ClientBox(const Window& w) { return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top}; }

bool HasFrame(const Window& w) {
  // True when the client area does not fill the window, that is, when there is any non-client area
  // to paint.
  return w.client.left || w.client.top || w.client.right != w.Width() || w.client.bottom != w.Height();
}

// `region` is in the window's client coordinates and is clipped to the client area before it joins
// the update region. The desktop and windows that are not really visible gather nothing.
void InvalidateTree(HWND window, gdi::Region region, bool erase, Children children) {
  WindowPtr w = Find(window);
  if (!w || window == Desktop() || !ReallyVisible(window)) return;
  region = gdi::Region::Combine(region, gdi::Region(ClientBox(*w)), RGN_AND);
  if (region.Empty()) return;
  std::vector<HWND> kids;
  {
    // The update region, the erase flag and a copy of the child list are taken under the tree
    // lock. The copy lets the loop below run without the lock, which each recursive call takes
    // again.
    std::lock_guard lock(TreeLock());
    w->update = gdi::Region::Combine(w->update, region, RGN_OR);
    if (erase) w->erasePending = true;
    kids = w->children;
  }
  // The window's queue is woken so that its thread looks for messages again and finds the paint.
  if (w->queue) w->queue->Wake();
  bool descend = children == kAllChildren || (children == kChildrenByStyle && !(w->style & WS_CLIPCHILDREN));
  // What lies beneath a transparent child shows through it, so its invalidation reaches it.
  const bool transparentOnly = !descend && children == kChildrenByStyle;
  // With kNoChildren neither flag is set, so only the window itself was invalidated.
  if (!descend && !transparentOnly) return;
  for (HWND k : kids) {
    WindowPtr c = Find(k);
    if (!c || !c->Visible()) continue;
    if (transparentOnly && !(c->exStyle & WS_EX_TRANSPARENT)) continue;
    // Child rectangles are in the parent's client coordinates, the same as `region`, so they can
    // be intersected directly.
    gdi::Region part = gdi::Region::Combine(region, gdi::Region(c->rect), RGN_AND);
    if (part.Empty()) continue;
    part.Offset(-c->rect.left, -c->rect.top);  // window coordinates of the child
    // A part that reaches outside the child's client area touches its frame, which is then marked
    // to be repainted through WM_NCPAINT.
    if (HasFrame(*c) && !gdi::Region::Combine(part, gdi::Region(c->client), RGN_DIFF).Empty()) c->framePending = true;
    // From window to client coordinates. For example, a child at {10,20,...} with a client offset
    // of (2,2) turns the parent point (15,25) into window point (5,5) and then client point (3,3).
    part.Offset(-c->client.left, -c->client.top);
    InvalidateTree(k, part, erase, children == kAllChildren ? kAllChildren : kChildrenByStyle);
  }
}

gdi::Region RegionOf(const Window& w, const RECT* rect, HRGN rgn) {
  // A valid region handle wins over `rect`; with neither, the whole client area is used.
  if (gdi::RegionObject* r = gdi::FindRegion(rgn)) return r->region;
  return gdi::Region(rect ? *rect : ClientBox(w));
}

// A window needs WM_PAINT while it has an update region or a frame still to draw.
bool NeedsPaint(const Window& w) { return !w.update.Empty() || w.framePending; }

// The calling thread's top-level windows, in the desktop's child order, gathered under the tree
// lock.
std::vector<WindowPtr> ThreadTopLevels() {
  std::vector<WindowPtr> out;
  auto q = CurrentQueue();
  std::lock_guard lock(TreeLock());
  for (HWND h : Find(Desktop())->children)
    if (WindowPtr w = Find(h); w && w->queue == q) out.push_back(w);
  return out;
}

// The part of a top-level window the display shows: a captioned window gets its border and
// caption from the desktop, so what lies inside them (menu bar, client edge, scroll bars and the
// client area) is shown; any other window is shown whole.
RECT ShownPart(const Window& w) {
  // A window without a full caption has no border drawn by the desktop, so all of it is shown.
  if ((w.style & WS_CAPTION) != WS_CAPTION) return RECT{0, 0, w.Width(), w.Height()};
  // Scroll bars and client edges are left out of the insets, so they count as shown. What remains
  // is the border and caption, which the desktop replaces.
  const RECT in =
      NonClientInsets(w.style & ~(WS_VSCROLL | WS_HSCROLL), w.exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  return RECT{in.left, in.top, w.Width() - in.right, w.Height() - in.bottom};
}

// Sends the shown part of the window's surface to the display as rows of 0x00RRGGBB, clipped to
// the surface's size. Nothing is sent when the part is empty.
void Present(Window& w) {
  const gdi::Surface& s = *w.surface;
  RECT part = ShownPart(w);
  part.right = std::min<LONG>(part.right, s.width);
  part.bottom = std::min<LONG>(part.bottom, s.height);
  const int width = part.right - part.left, height = part.bottom - part.top;
  if (width <= 0 || height <= 0) return;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // A 32-bit surface with exactly these masks already holds 0x00RRGGBB pixels, so whole rows are
  // copied. Any other format is converted pixel by pixel.
  const bool direct = s.bitsPerPixel == 32 && s.redMask == 0xFF0000 && s.greenMask == 0xFF00 && s.blueMask == 0xFF;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * width;
    if (direct) {
      std::memcpy(out, s.Row(part.top + y) + part.left * 4, static_cast<std::size_t>(width) * 4);
      continue;
    }
    for (int x = 0; x < width; ++x) {
      COLORREF c = s.ColorOf(s.Get(part.left + x, part.top + y));
      // A COLORREF keeps red in its low byte, so RGB(1,2,3) becomes 0x010203 here.
      out[x] = (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
  // Rows are packed, so the stride passed is the width in pixels.
  host::TheDisplay().Present(w.hostSurface, width, height, pixels.data(), width);
}

// Whether the parent or a sibling beneath a transparent window still waits for its paint.
bool BeneathNeedsPaint(const Window& w) {
  WindowPtr parent = Find(w.parent);
  // Top-level windows have surfaces of their own, so nothing beneath them holds them back.
  if (!parent || IsTopLevel(w)) return false;
  if (NeedsPaint(*parent)) return true;
  std::vector<HWND> siblings;
  {
    std::lock_guard lock(TreeLock());
    siblings = parent->children;
  }
  auto self = std::find(siblings.begin(), siblings.end(), w.handle);
  if (self == siblings.end()) return false;
  // The loop decides overlap from the bounding rectangles only; rectangles that just touch at an
  // edge do not count.
  for (auto it = self + 1; it != siblings.end(); ++it) {  // later siblings lie beneath
    WindowPtr s = Find(*it);
    if (!s || !s->Visible() || !NeedsPaint(*s)) continue;
    const RECT& a = s->rect;
    const RECT& b = w.rect;
    if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) return true;
  }
  return false;
}

}  // namespace

// Builds a WM_PAINT for the first window, in AllWindows order, that belongs to the calling
// thread's queue, needs painting, is really visible and is `filter` or one of its descendants. The
// update region is not cleared here: until BeginPaint or a validation empties it, the same window
// keeps being returned.
bool NextPaintMessage(HWND filter, MSG& out) {
  auto q = CurrentQueue();
  for (const WindowPtr& w : AllWindows()) {
    if (w->queue != q || !NeedsPaint(*w) || !ReallyVisible(w->handle)) continue;
    if (filter && filter != w->handle && !IsChild(filter, w->handle)) continue;
    // A transparent window waits until its parent and the overlapping siblings beneath it are
    // painted, so it draws over a finished background.
    if ((w->exStyle & WS_EX_TRANSPARENT) && BeneathNeedsPaint(*w)) continue;  // painted after them
    out = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), POINT{0, 0}};
    GetCursorPos(&out.pt);
    return true;
  }
  return false;
}

// Only dirty, visible, unminimized top-level windows of this thread that have both a surface and a
// display surface are sent. `dirty` is cleared before presenting, so drawing done meanwhile marks
// the window again.
void PresentDrawnWindows() {
  for (const WindowPtr& w : ThreadTopLevels()) {
    if (!w->dirty || !w->hostSurface || !w->surface || !w->Visible() || (w->style & WS_MINIMIZE)) continue;
    w->dirty = false;
    Present(*w);
  }
}

void Invalidate(HWND window, const gdi::Region& region, bool erase, bool withChildren) {
  // Without `withChildren` only the window itself is invalidated, whatever its clipping style.
  InvalidateTree(window, region, erase, withChildren ? kAllChildren : kNoChildren);
}

// `area` is in the parent's client coordinates and is erased as well as invalidated, down through
// every descendant.
void RepaintArea(HWND parent, const RECT& area) {
  if (parent == Desktop()) return;  // top-level windows have surfaces of their own
  InvalidateTree(parent, gdi::Region(area), true, kAllChildren);
}

void SizeSurface(Window& top) {
  // Sizes are at least 1×1. An unchanged size keeps the surface, its pixels and its dirty flag as
  // they are.
  const int w = std::max(1, top.Width()), h = std::max(1, top.Height());
  if (top.surface && top.surface->width == w && top.surface->height == h) return;
  auto screen = gdi::ScreenSurface();
  auto s = std::make_shared<gdi::Surface>();
  // Byte-aligned pixels, so that child windows can draw through views at any offset.
  const int bits = std::max(8, screen->bitsPerPixel);
  s->Allocate(w, h, bits, true);
  if (bits == 8)
    std::copy_n(screen->colorTable.begin(), std::min(screen->colorTable.size(), s->colorTable.size()),
                s->colorTable.begin());
  // The colour masks are copied only when the depth matches the screen's. A screen below 8 bits
  // gets 8-bit surfaces, so it keeps the masks Allocate gave.
  if (bits == screen->bitsPerPixel) {
    s->redMask = screen->redMask;
    s->greenMask = screen->greenMask;
    s->blueMask = screen->blueMask;
  }
  // The overlapping top-left part of the old pixels carries over. For example, 200×100 resized to
  // 150×120 at 32 bits copies 100 rows of 600 bytes each.
  if (const auto& old = top.surface) {
    const int rows = std::min(h, old->height);
    const std::size_t bytes = static_cast<std::size_t>(std::min(w, old->width)) * (bits / 8);
    for (int y = 0; y < rows; ++y) std::memcpy(s->Row(y), old->Row(y), bytes);
  }
  top.surface = std::move(s);
  // Marked dirty so that the next PresentDrawnWindows sends the new surface.
  top.dirty = true;
}

namespace {

// An icon as the desktop takes it: drawn over black and over white, a pixel that follows the
// background is transparent and one that keeps its colour is opaque (an inverting one shows black).
host::Image DesktopImageOf(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return {};
  BITMAP mask{};
  GetObject(info.hbmMask, sizeof mask, &mask);
  // A monochrome icon has no colour bitmap, and its mask stacks the AND and XOR halves, so the
  // icon is half the mask's height.
  const int width = mask.bmWidth, height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
  // GetIconInfo hands out bitmaps that the caller must delete. They are only needed for the size,
  // so they go at once.
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (width <= 0 || height <= 0 || width > 256 || height > 256) return {};
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so pixel p is row p / width counted from the top.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  const std::uint32_t* over[2] = {};
  HBITMAP bitmaps[2] = {};
  for (int i = 0; i < 2; ++i) {
    void* bits = nullptr;
    bitmaps[i] = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmaps[i]) continue;
    over[i] = static_cast<const std::uint32_t*>(bits);
    HGDIOBJ old = SelectObject(dc, bitmaps[i]);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(i ? WHITE_BRUSH : BLACK_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    SelectObject(dc, old);
  }
  host::Image image;
  // If either DIB failed, the image stays empty with width 0, and callers skip it.
  if (over[0] && over[1]) {
    image.width = width;
    image.height = height;
    for (int p = 0; p < width * height; ++p) {
      // The DIB words are 0x00RRGGBB. A red pixel drawn alike on both backgrounds becomes
      // 0xFFFF0000, and an inverting one (white on black, black on white) differs between the two,
      // so it becomes opaque black.
      const std::uint32_t onBlack = over[0][p] & 0xFFFFFF, onWhite = over[1][p] & 0xFFFFFF;
      if (onBlack == 0 && onWhite == 0xFFFFFF) image.pixels.push_back(0);
      else
        image.pixels.push_back(0xFF000000u | (onBlack == onWhite ? onBlack : 0));
    }
  }
  for (HBITMAP b : bitmaps)
    if (b) DeleteObject(b);
  DeleteDC(dc);
  return image;
}

// A dialog or message box, as the desktop should know it.
bool IsDialog(const Window& w) {
  // Sizable windows and windows without a full caption are never dialogs. Otherwise the modal
  // frame or the standard dialog class "#32770" decides.
  if ((w.style & WS_CAPTION) != WS_CAPTION || (w.style & WS_THICKFRAME)) return false;
  return (w.exStyle & WS_EX_DLGMODALFRAME) || (w.cls && w.cls->name == "#32770");
}

// The display surface of the window's owner, if it has one on the display.
host::SurfaceId OwnerSurface(const Window& w, bool* ownerDisabled) {
  // Reports whether the owner's top-level window is disabled. With no owner it returns 0 and
  // reports false.
  WindowPtr owner = w.owner ? TopLevelOf(w.owner) : nullptr;
  if (ownerDisabled) *ownerDisabled = owner && (owner->style & WS_DISABLED);
  return owner ? owner->hostSurface : 0;
}

}  // namespace

void GiveIconsToDisplay(const Window& top) {
  // The window's own icons, else its class's, else those of the window it belongs to.
  HICON big = nullptr, small = nullptr;
  WindowPtr w = Find(top.handle);
  // The walk stops at the first window that has either icon, and never follows more than 8 owners.
  for (int depth = 0; w && !big && !small && depth < 8; ++depth, w = w->owner ? TopLevelOf(w->owner) : nullptr) {
    big = w->bigIcon ? w->bigIcon : (w->cls ? w->cls->icon : nullptr);
    small = w->smallIcon ? w->smallIcon : (w->cls ? w->cls->smallIcon : nullptr);
  }
  std::vector<host::Image> icons;
  for (HICON icon : {big, small})
    if (host::Image image = DesktopImageOf(icon); image.width) icons.push_back(std::move(image));
  // When both icons convert, the larger one is placed first. `icons` may hold one image or none.
  if (icons.size() == 2 && icons[0].width < icons[1].width) std::swap(icons[0], icons[1]);
  host::TheDisplay().SetIcons(top.hostSurface, icons);
}

void SyncDisplaySurface(Window& top) {
  host::Display& display = host::TheDisplay();
  const bool shown = top.Visible() && !(top.style & WS_MINIMIZE);
  // A hidden or minimized window keeps its display surface, which is only hidden.
  if (!shown) {
    if (top.hostSurface) display.Show(top.hostSurface, false);
    return;
  }
  RECT part = ShownPart(top);
  host::SurfaceDesc desc;
  // The shown part is placed in screen coordinates. For example, a window at (100,50) with a left
  // inset of 4 and a top inset of 22 gives (104,72).
  desc.x = top.rect.left + part.left;
  desc.y = top.rect.top + part.top;
  desc.width = std::max<LONG>(1, part.right - part.left);
  desc.height = std::max<LONG>(1, part.bottom - part.top);
  desc.borderless = (top.style & WS_CAPTION) != WS_CAPTION;
  desc.topmost = (top.exStyle & WS_EX_TOPMOST) != 0;
  // Full screen means topmost, borderless and covering the whole screen.
  desc.fullScreen = desc.topmost && desc.borderless && top.rect.left <= 0 && top.rect.top <= 0 &&
                    top.rect.right >= GetSystemMetrics(SM_CXSCREEN) && top.rect.bottom >= GetSystemMetrics(SM_CYSCREEN);
  desc.title = top.text;
  desc.owner = OwnerSurface(top, &desc.modal);
  // A window shown while its owner is disabled is a modal one: a dialog that goes with its owner.
  // A dialog without an owner is an ordinary top-level window that other windows may cover: a
  // window manager keeps an unowned dialog above every window of its program.
  desc.dialog = (IsDialog(top) && desc.owner) || desc.modal;
  desc.minimizable = (top.style & WS_MINIMIZEBOX) && !desc.modal;
  const host::SurfaceDesc& was = top.shownAs;
  // The code changes these kind fields only by closing the surface and opening a new one. A change
  // of position or size alone moves the surface with Place, and a change of title alone does
  // neither.
  if (top.hostSurface &&
      (was.borderless != desc.borderless || was.topmost != desc.topmost || was.fullScreen != desc.fullScreen ||
       was.dialog != desc.dialog || was.owner != desc.owner || was.minimizable != desc.minimizable)) {
    display.Close(top.hostSurface);
    top.hostSurface = 0;
  }
  if (!top.hostSurface) {
    top.hostSurface = display.Open(desc);
    GiveIconsToDisplay(top);
  } else if (was.x != desc.x || was.y != desc.y || was.width != desc.width || was.height != desc.height) {
    display.Place(top.hostSurface, desc.x, desc.y, desc.width, desc.height);
  }
  top.shownAs = desc;
  display.Show(top.hostSurface, true);
  // Marked dirty so that PresentDrawnWindows sends the pixels to the surface that was just shown,
  // opened or moved.
  top.dirty = true;
}

void FollowDisplayMove(host::SurfaceId surface, POINT at) {
  WindowPtr top = Find(TopLevelOfSurface(surface));
  // A position the window already has is ignored, so a move that this code itself asked for ends
  // here.
  if (!top || (top->shownAs.x == at.x && top->shownAs.y == at.y)) return;
  const RECT part = ShownPart(*top);
  // The surface is there already, so the move is not asked of the display again.
  top->shownAs.x = at.x;
  top->shownAs.y = at.y;
  // Subtracting the shown part's offset turns the surface position back into the window's
  // position, the reverse of SyncDisplaySurface.
  SetWindowPos(top->handle, nullptr, at.x - part.left, at.y - part.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool EraseBackground(HWND window, HDC dc) {
  WindowPtr w = Find(window);
  // False when the class has no brush. BeginPaint then leaves fErase set, so the window's own
  // painting must erase.
  if (!w || !w->cls->background) return false;
  RECT box{};
  GetClipBox(dc, &box);
  FillRect(dc, &box, w->cls->background);
  return true;
}

void PaintFrame(HWND window) {
  WindowPtr w = Find(window);
  if (!w || !HasFrame(*w)) return;
  // The DC is clipped to the window minus its client area, so filling whole rectangles below
  // touches only the non-client area.
  gdi::Region frame =
      gdi::Region::Combine(gdi::Region(RECT{0, 0, w->Width(), w->Height()}), gdi::Region(w->client), RGN_DIFF);
  HDC dc = MakeWindowDC(window, true, false, &frame);
  if (!dc) return;
  RECT r{0, 0, w->Width(), w->Height()};
  // Each step draws a layer and moves `r` inward: the outer frame or border, then the caption, the
  // client edge and the scroll bars.
  if ((w->style & (WS_THICKFRAME | WS_DLGFRAME)) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // DrawEdge with BF_ADJUST already took 2 pixels, so a thick frame of 4 adds 2 more and a
    // dialog frame of 3 adds 1.
    int ring = GetSystemMetrics((w->style & WS_THICKFRAME) ? SM_CXFRAME : SM_CXDLGFRAME) - 2;
    r.left += ring;
    r.top += ring;
    r.right -= ring;
    r.bottom -= ring;
  } else if (w->style & WS_BORDER) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    r.left += 1;
    r.top += 1;
    r.right -= 1;
    r.bottom -= 1;
  }
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    const int height = GetSystemMetrics((w->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    // The caption stops one pixel short of its metric height.
    RECT caption{r.left, r.top, r.right, r.top + height - 1};
    const bool active = GetActiveWindow() == window;
    FillRect(dc, &caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    caption.left += 3;
    DrawTextA(dc, w->text.c_str(), -1, &caption, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    r.top += height;
  }
  if (w->exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  PaintScrollBars(window, dc);
  ReleaseDC(window, dc);
}

}  // namespace user

using namespace user;

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  WindowPtr w = Find(window);
  if (!w || !paint) return nullptr;
  // The frame is painted first, through WM_NCPAINT with wParam 1, before the client update is
  // taken.
  if (w->framePending) {
    w->framePending = false;
    SendMessageA(window, WM_NCPAINT, 1, 0);
  }
  gdi::Region update;
  bool erase;
  {
    std::lock_guard lock(TreeLock());
    // The update region is taken and emptied under the lock, so painting validates it.
    // Invalidations made while painting gather anew. The reset is needed because a moved-from
    // region has no defined value.
    update = std::move(w->update);
    w->update = gdi::Region();
    erase = w->erasePending;
    w->erasePending = false;
  }
  // The DC is clipped to the update region and, with WS_CLIPCHILDREN, also excludes the children.
  HDC dc = MakeWindowDC(window, false, (w->style & WS_CLIPCHILDREN) != 0, &update);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = update.Box();
  paint->fErase = FALSE;
  // fErase is TRUE only when an erase was pending and WM_ERASEBKGND returned 0, leaving the
  // background to the painting code.
  if (dc && erase) paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  // EndPaint only releases the DC. Validation already happened in BeginPaint.
  if (!paint || !paint->hdc) return FALSE;
  ReleaseDC(window, paint->hdc);
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  // A null `rect` invalidates the whole client area. Children are reached as their parent's
  // clipping style decides.
  return RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  // An unknown region handle invalidates the whole client area instead of nothing.
  if (!gdi::FindRegion(region)) return InvalidateRect(window, nullptr, erase);
  return RedrawWindow(window, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND window, const RECT* rect) { return RedrawWindow(window, rect, nullptr, RDW_VALIDATE); }
BOOL ValidateRgn(HWND window, HRGN region) { return RedrawWindow(window, nullptr, region, RDW_VALIDATE); }

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
  WindowPtr w = Find(window);
  if (!w) return FALSE;
  if (rect) *rect = w->update.Box();
  // A pending erase makes this paint at once, through UpdateWindow.
  if (erase && w->erasePending) UpdateWindow(window);
  return w->update.Empty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND window, HRGN region, BOOL) {
  WindowPtr w = Find(window);
  gdi::RegionObject* r = gdi::FindRegion(region);
  if (!w || !r) return ERROR;
  r->region = w->update;
  // The window's update region is copied into the region object and its kind is returned. The
  // erase argument is ignored.
  return r->region.Kind();
}

BOOL UpdateWindow(HWND window) {
  WindowPtr w = Find(window);
  if (!w) return FALSE;
  // WM_PAINT is sent directly, bypassing the queue. Then every child is updated, whatever the
  // clipping style.
  if (NeedsPaint(*w) && ReallyVisible(window)) SendMessageA(window, WM_PAINT, 0, 0);
  std::vector<HWND> kids;
  {
    std::lock_guard lock(TreeLock());
    kids = w->children;
  }
  for (HWND k : kids) UpdateWindow(k);
  return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* update, HRGN region, UINT flags) {
  if (!window) {
    // A null window stands for every top-level window, always with all their children.
    for (HWND h : std::vector<HWND>(Find(Desktop())->children))
      RedrawWindow(h, update, region, flags | RDW_ALLCHILDREN);
    return TRUE;
  }
  WindowPtr w = Find(window);
  if (!w) return FALSE;
  gdi::Region r = RegionOf(*w, update, region);
  // RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither, children are reached as the clipping
  // style decides.
  Children children = (flags & RDW_ALLCHILDREN)  ? kAllChildren
                      : (flags & RDW_NOCHILDREN) ? kNoChildren
                                                 : kChildrenByStyle;
  // Invalidation runs before validation, so both flags in one call validate what was just
  // invalidated.
  if (flags & RDW_INVALIDATE) {
    if ((flags & RDW_FRAME) && HasFrame(*w)) w->framePending = true;
    InvalidateTree(window, r, (flags & RDW_ERASE) != 0, children);
  }
  if (flags & RDW_VALIDATE) {
    std::lock_guard lock(TreeLock());
    w->update = gdi::Region::Combine(w->update, r, RGN_DIFF);
    if (flags & RDW_NOFRAME) w->framePending = false;
    // The erase flag survives a partial validation unless RDW_NOERASE asks otherwise.
    if (w->update.Empty() || (flags & RDW_NOERASE)) w->erasePending = false;
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(window);
  return TRUE;
}

// The scrolled area is the scroll rectangle, or the client area, limited by the clip rectangle and
// the client area. The DC is clipped to that limit, so pixels moved past it are not drawn.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags) {
  WindowPtr w = Find(window);
  if (!w) return ERROR;
  RECT client = ClientBox(*w);
  gdi::Region area(scroll ? *scroll : client);
  gdi::Region limit = gdi::Region::Combine(gdi::Region(clip ? *clip : client), gdi::Region(client), RGN_AND);
  area = gdi::Region::Combine(area, limit, RGN_AND);
  RECT box = area.Box();
  if (HDC dc = MakeWindowDC(window, false, false, &limit)) {
    // Through a copy: the source and the destination overlap.
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (width > 0 && height > 0) {
      HDC mem = CreateCompatibleDC(dc);
      HBITMAP bm = CreateCompatibleBitmap(dc, width, height);
      HGDIOBJ old = SelectObject(mem, bm);
      BitBlt(mem, 0, 0, width, height, dc, box.left, box.top, SRCCOPY);
      BitBlt(dc, box.left + dx, box.top + dy, width, height, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteObject(bm);
      DeleteDC(mem);
    }
    ReleaseDC(window, dc);
  }
  // `uncovered` is the area minus its moved copy. For example, area {0,0,100,100} with dy = -10
  // moves to {0,-10,100,90}, leaving {0,90,100,100} uncovered.
  gdi::Region moved = area;
  moved.Offset(dx, dy);
  gdi::Region uncovered = gdi::Region::Combine(area, moved, RGN_DIFF);
  {
    std::lock_guard lock(TreeLock());
    // The pending update inside the area moves with the pixels and is cut to the limit. The
    // pending update outside the area stays where it was.
    gdi::Region inside = gdi::Region::Combine(w->update, area, RGN_AND);
    inside.Offset(dx, dy);
    w->update = gdi::Region::Combine(gdi::Region::Combine(w->update, area, RGN_DIFF),
                                     gdi::Region::Combine(inside, limit, RGN_AND), RGN_OR);
  }
  if (flags & SW_SCROLLCHILDREN) {
    std::vector<HWND> kids;
    {
      std::lock_guard lock(TreeLock());
      kids = w->children;
    }
    for (HWND k : kids)
      if (WindowPtr c = Find(k))
        SetWindowPos(k, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  if (flags & SW_INVALIDATE) InvalidateTree(window, uncovered, (flags & SW_ERASE) != 0, kChildrenByStyle);
  if (gdi::RegionObject* r = gdi::FindRegion(update)) r->region = uncovered;
  if (updateRect) *updateRect = uncovered.Box();
  // Returns the kind of the uncovered region, or ERROR for an unknown window.
  return uncovered.Kind();
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip) {
  // Scrolling the whole client area also moves the children, while scrolling a rectangle leaves
  // them in place. The uncovered part is always invalidated and erased.
  return ScrollWindowEx(window, dx, dy, scroll, clip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}
