// Painting: a windowed control paints itself, then its window-less children on its own device
// context, each offset to its place and clipped to its bounds.
#include <algorithm>
#include <vector>

#include "classlib/controls.h"
#include "classlib/scope_exit.h"

namespace {

// Control canvases holding a device context outside painting; given back when idle.
std::vector<TControlCanvas*>& LiveCanvases() {
  static std::vector<TControlCanvas*> list;
  return list;
}

// True when the rectangle meets the DC's clip box; a failed or empty clip means nothing is
// painted. Edges are half-open, so a rectangle whose right is 10 misses a clip box whose left is
// 10.
bool Overlaps(HDC dc, const TRect& r) {
  RECT clip;
  int kind = GetClipBox(dc, &clip);
  if (kind == ERROR || kind == NULLREGION) return false;
  return r.left < clip.right && clip.left < r.right && r.top < clip.bottom && clip.top < r.bottom;
}

// When a DC comes in WParam, as when a parent paints a child into its own DC, that DC is used and
// window stays null, so EndPaint never runs. Otherwise BeginPaint is paired with EndPaint in the
// destructor. paint is declared before dc, so it is zeroed before BeginPaint fills it.
struct TPaintScope {
  HWND window = nullptr;
  PAINTSTRUCT paint{};
  HDC dc = nullptr;
  TPaintScope(HWND w, HDC given) : window(given ? nullptr : w), dc(given ? given : BeginPaint(w, &paint)) {}
  ~TPaintScope() {
    if (window) EndPaint(window, &paint);
  }
  // A copy would run EndPaint twice.
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;
};

}  // namespace

void TWinControl::PaintHandler(TMessage& Message) {
  FreeDeviceContexts();
  TPaintScope scope(handle_, reinterpret_cast<HDC>(Message.WParam));
  HDC dc = scope.dc;
  if (controls_.empty()) return PaintWindow(dc);
  // Saving and restoring keeps the opaque-child exclusions to PaintWindow only; the children are
  // then painted with the full clip.
  int saved = SaveDC(dc);
  // Opaque children cover their place: the window need not paint under them.
  for (TControl* c : controls_)
    if (c->Visible() && c->ControlStyle().Contains(csOpaque)) {
      TRect r = c->BoundsRect();
      ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
  {
    // Restores the DC even if PaintWindow throws, and before the children paint.
    ScopeExit restoreDC([&] { RestoreDC(dc, saved); });
    PaintWindow(dc);
  }
  PaintControls(dc, nullptr);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  auto start = First ? std::find(controls_.begin(), controls_.end(), First) : controls_.begin();
  // An unknown First paints all children.
  if (start == controls_.end()) start = controls_.begin();
  // List order is paint order, so later children draw over earlier ones; ControlAtPos searches
  // from the back to match.
  for (auto it = start; it != controls_.end(); ++it) {
    TControl* c = *it;
    if (!c->Visible()) continue;
    TRect r = c->BoundsRect();
    if (!Overlaps(DC, r)) continue;
    int saved = SaveDC(DC);
    IntersectClipRect(DC, r.left, r.top, r.right, r.bottom);
    // Clips to the child's bounds and moves the origin, so a child at (40,20) draws its own (0,0)
    // at the parent's (40,20). The DC is restored after each child.
    OffsetViewportOrgEx(DC, r.left, r.top, nullptr);
    {
      ScopeExit restoreDC([&] { RestoreDC(DC, saved); });
      c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
  }
}

void TWinControl::PaintWindow(HDC DC) {
  // Only a window whose class procedure is not plain DefWindowProcA gets the default WM_PAINT,
  // with the DC in WParam.
  if (DefWndProc && DefWndProc != DefWindowProcA) {
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefaultHandler(m);
  }
}

void TWinControl::EraseBackground(TMessage& Message) {
  TRect r = ClientRect();
  FillRect(reinterpret_cast<HDC>(Message.WParam), &r, brush_->Handle());
  // A nonzero result tells Windows the background was erased.
  Message.Result = 1;
}

// ---- TControlCanvas ---------------------------------------------------------------------------
TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* AControl) {
  if (control_ == AControl) return;
  // The DC belongs to the old control's window, so it is released before switching.
  FreeHandle();
  control_ = AControl;
}

void TControlCanvas::CreateHandle() {
  if (!control_) return;
  TWinControl* windowed = dynamic_cast<TWinControl*>(control_);
  // A window-less control draws on its parent's window DC, clipped to its bounds and with its
  // origin at its top-left. Without a parent window this throws.
  TWinControl* owner = windowed ? windowed : control_->Parent();
  if (!owner) throw EInvalidOperation(Format("Control '%s' has no parent window", {control_->Name()}));
  window_ = owner->Handle();
  deviceContext_ = GetDC(window_);
  if (!windowed) {
    TRect r = control_->BoundsRect();
    IntersectClipRect(deviceContext_, r.left, r.top, r.right, r.bottom);
    SetViewportOrgEx(deviceContext_, r.left, r.top, nullptr);
  }
  // Recorded so FreeDeviceContexts can give the DC back later.
  LiveCanvases().push_back(this);
  SetHandle(deviceContext_);
}

void TControlCanvas::FreeHandle() {
  if (!deviceContext_) return;
  HDC dc = deviceContext_;
  // Cleared first so a repeated call returns at once. The canvas handle is reset only if it still
  // holds this DC.
  deviceContext_ = nullptr;
  auto& live = LiveCanvases();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (Handle() == dc) SetHandle(nullptr);
  ReleaseDC(window_, dc);
  window_ = nullptr;
}

void FreeDeviceContexts() {
  // Copied because FreeHandle removes entries while the loop runs. Locked canvases, which are
  // painting, keep their DC.
  std::vector<TControlCanvas*> live = LiveCanvases();
  for (TControlCanvas* canvas : live)
    if (canvas->LockCount() == 0) canvas->FreeHandle();
}

// ---- TGraphicControl and TCustomControl -----------------------------------------------------------
TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), canvas_(new TControlCanvas) {
  canvas_->SetControl(this);
}

TGraphicControl::~TGraphicControl() { delete canvas_; }

void TGraphicControl::WndProc(TMessage& Message) {
  // Only a WM_PAINT carrying a DC, as PaintControls sends, paints through the canvas.
  if (Message.Msg != WM_PAINT || !Message.WParam) return TControl::WndProc(Message);
  // Releases the canvas's own DC and locks the canvas, so FreeDeviceContexts skips it during
  // Paint. The borrowed DC is never released here, since deviceContext_ stays null. ScopeExit
  // clears and unlocks even if Paint throws.
  canvas_->FreeHandle();
  canvas_->Lock();
  canvas_->SetHandle(reinterpret_cast<HDC>(Message.WParam));
  {
    ScopeExit unlock([&] {
      canvas_->SetHandle(nullptr);
      canvas_->Unlock();
    });
    Paint();
  }
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), canvas_(new TControlCanvas) {
  canvas_->SetControl(this);
}

TCustomControl::~TCustomControl() { delete canvas_; }

// Borrows the DC from PaintHandler in the same way as TGraphicControl::WndProc.
void TCustomControl::PaintWindow(HDC DC) {
  canvas_->FreeHandle();
  canvas_->Lock();
  canvas_->SetHandle(DC);
  {
    ScopeExit unlock([&] {
      canvas_->SetHandle(nullptr);
      canvas_->Unlock();
    });
    Paint();
  }
}
