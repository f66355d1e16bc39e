// The shared player state and its drawing operations on the target DC.
#include "metafile/player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gdi/region.h"
#include "metafile/clip_geometry.h"
#include "metafile/shape_outlines.h"

namespace metafile {

namespace {

// Plays metafile records onto a target DC. It maps logical points through the world, page and fit
// matrices, clips geometry to a box slightly larger than the target's clip, and charges each step
// against a work budget sized from that clip. Recorded state (pen, brush, font, clip, position)
// lives in `state` and is pushed to the DC lazily by the Realize steps, which cache what was last
// selected. An object table hands out the lowest free slot first. Shapes go either to the DC or
// into the recorded path, depending on whether a path is open. The constructor saves the DC, and
// the destructor restores it.
constexpr double kCoordinateLimit = 1 << 24;
constexpr int kMaxPenWidth = 64;
constexpr int kMaxFontHeight = 1024;
constexpr int kMargin = kMaxPenWidth + 8;  // geometry clipped this far outside stays unseen
constexpr int kReach = 2048;  // shapes and text further out than this are dropped
constexpr int kMaxBlitExtent = 1 << 15;
// Edges times rows they cross: what scanning polygons costs, and bounds the spans of a clip path.
constexpr std::size_t kMaxCrossings = 1 << 23;
// The work of one play: this many times the pixels of the target's clip box, and never less than
// the floor, for small targets. A page covered by a hundred and more full-page layers, or a
// gradient of a few hundred steps over it, is still drawn; at A0 that is under a second.
constexpr std::uint64_t kWorkPerPixel = 56;
constexpr std::uint64_t kWorkFloor = std::uint64_t{1} << 27;
constexpr std::uint64_t kRecordWork = 16;  // reading a record and changing the state
constexpr std::uint64_t kObjectWork = 256;  // making a pen, brush, font or region object
constexpr std::uint64_t kFontWork = 1 << 19;  // finding and sizing a face for a font not made before
constexpr std::uint64_t kPointWork = 64;  // a point mapped, clipped and handed to the painters
// Fonts the play keeps made, so that text switching between a few fonts finds them again.
constexpr std::size_t kKeptFonts = 64;
// SaveDC levels kept, as the system's own DCs have a depth limit; further saves are refused.
constexpr std::size_t kMaxSavedStates = 4096;

// Clamps to ±2^24 before rounding, so the cast cannot overflow. NaN fails both tests and ends at
// -2^24, and +infinity ends at +2^24.
int ToInt(double v) {
  if (!(v > -kCoordinateLimit)) v = -kCoordinateLimit;
  if (!(v < kCoordinateLimit)) v = kCoordinateLimit;
  return static_cast<int>(std::lround(v));
}

// The result can be inverted when the inputs do not overlap; callers test it with Empty.
RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Stock objects get a deleter that does nothing, because they must never be passed to
// DeleteObject.
SharedHandle Stock(int index) {
  return SharedHandle(GetStockObject(index), [](void*) {});
}

// Example: a 1000×1000 clip box gives 56,000,000 units. That is below the floor of 2^27
// (134,217,728), so the floor is used.
std::uint64_t WorkFor(HDC dc) {
  RECT box{};
  GetClipBox(dc, &box);
  const std::uint64_t pixels = static_cast<std::uint64_t>(std::max(0L, static_cast<long>(box.right) - box.left)) *
                               static_cast<std::uint64_t>(std::max(0L, static_cast<long>(box.bottom) - box.top));
  return std::max(kWorkFloor, kWorkPerPixel * pixels);
}

}  // namespace

// The handle owns the object and deletes it when the last copy goes. A null handle stays null, so
// failed creations need no check here.
SharedHandle Player::Own(HGDIOBJ object) {
  if (!object) return nullptr;
  return SharedHandle(object, [](void* h) { DeleteObject(h); });
}

// freeSlots_ is ordered with std::greater, so the lowest free index comes out first. The DC is
// saved before the origins and clip are changed, so the destructor can undo all of it.
Player::Player(HDC dc, const Matrix& fit, std::size_t objectSlots)
    : dc_(dc), fit_(fit), budget_(WorkFor(dc)), objects_(objectSlots) {
  std::vector<std::size_t> all(objectSlots);
  for (std::size_t i = 0; i < objectSlots; ++i) all[i] = i;
  freeSlots_ = decltype(freeSlots_)(std::greater<>(), std::move(all));
  savedLevel_ = SaveDC(dc_);
  SetViewportOrgEx(dc_, 0, 0, nullptr);
  SetWindowOrgEx(dc_, 0, 0, nullptr);
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 only when the DC already has a clip region. Otherwise initialClip_ stays
  // null, which ApplyClip treats as no clip at all.
  if (GetClipRgn(dc_, clip) == 1) initialClip_ = Own(clip);
  else
    DeleteObject(clip);
  RECT box{};
  GetClipBox(dc_, &box);
  // Widen the clip box by kMargin (72), so pen edges and clipped geometry just outside stay out of
  // sight.
  limit_ = {box.left - kMargin, box.top - kMargin, box.right + kMargin, box.bottom + kMargin};
  state.brush = Stock(WHITE_BRUSH);
  state.font.stockIndex = SYSTEM_FONT;
}

// Stock objects are selected before RestoreDC, so pens, brushes and fonts owned by this player are
// no longer selected when their handles delete them.
Player::~Player() {
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  SelectObject(dc_, GetStockObject(WHITE_BRUSH));
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  RestoreDC(dc_, savedLevel_);
}

// ---- object table ----

TableObject* Player::NewObject() {
  // Slots filled by NewObjectAt or reused can still sit in the heap. They are skipped here lazily,
  // instead of being removed when taken.
  gdi::ChargeWork(kObjectWork);
  while (!freeSlots_.empty() && objects_[freeSlots_.top()].kind != TableObject::Empty) freeSlots_.pop();
  if (freeSlots_.empty()) {
    Malformed();
    return nullptr;
  }
  TableObject* slot = &objects_[freeSlots_.top()];
  freeSlots_.pop();
  return slot;
}

// Clears the slot but leaves its index in the heap; NewObject discards it later once the slot is
// no longer Empty.
TableObject* Player::NewObjectAt(std::size_t index) {
  gdi::ChargeWork(kObjectWork);
  TableObject* slot = Slot(index);
  if (slot) *slot = TableObject{};
  return slot;
}

// Freeing an empty or out-of-range slot does nothing, so the same index is never pushed twice by
// this path.
void Player::FreeObject(std::size_t index) {
  TableObject* slot = Slot(index);
  if (!slot || slot->kind == TableObject::Empty) return;
  *slot = TableObject{};
  freeSlots_.push(index);
}

TableObject* Player::Slot(std::size_t index) {
  if (index >= objects_.size()) {
    Malformed();
    return nullptr;
  }
  return &objects_[index];
}

// Regions replace the clip as RGN_COPY would, and palettes are ignored. Selecting an empty slot
// counts as malformed input.
void Player::Select(const TableObject& object) {
  switch (object.kind) {
    case TableObject::Pen: state.pen = object.pen; break;
    case TableObject::Brush: state.brush = object.brush; break;
    case TableObject::Font: state.font = object.font; break;
    case TableObject::Palette: break;
    case TableObject::Region: SelectClip(&object.region, false, RGN_COPY); break;
    case TableObject::Empty: Malformed(); break;
  }
}

// Stock pens are stored as LOGPEN specs, so Realize creates them like any other pen. Stock fonts
// keep only their index.
void Player::SelectStock(int index) {
  if (index >= WHITE_BRUSH && index <= NULL_BRUSH) state.brush = Stock(index);
  else if (index == WHITE_PEN)
    state.pen = {PS_SOLID, {0, 0}, RGB(255, 255, 255)};
  else if (index == BLACK_PEN)
    state.pen = {PS_SOLID, {0, 0}, RGB(0, 0, 0)};
  else if (index == NULL_PEN)
    state.pen = {PS_NULL, {0, 0}, RGB(0, 0, 0)};
  else if (index == DEFAULT_PALETTE)
    return;
  else if (index >= OEM_FIXED_FONT && index <= DEFAULT_GUI_FONT)
    state.font = FontSpec{{}, index};
  else
    Malformed();
}

// ---- state ----

void Player::Save() {
  if (saved_.size() < kMaxSavedStates) saved_.push_back(state);
}

// Returns whatever gdi::ChargeWork reports for one record's worth of work.
bool Player::NextRecord() { return gdi::ChargeWork(kRecordWork); }

bool Player::ChargePoints(std::size_t count) { return gdi::ChargeWork(kPointWork * count); }

// Negative levels count back from the top, positive ones are absolute. With 3 saved states, level
// -2 gives keep = 1, as does level 2. Either way state becomes saved_[1], and only saved_[0] is
// left on the stack. Level 0, or a level deeper than the stack, changes nothing.
void Player::Restore(int level) {
  std::size_t keep;
  if (level < 0) {
    if (static_cast<std::size_t>(-static_cast<long long>(level)) > saved_.size()) return;
    keep = saved_.size() - static_cast<std::size_t>(-static_cast<long long>(level));
  } else {
    if (level == 0 || static_cast<std::size_t>(level) > saved_.size()) return;
    keep = static_cast<std::size_t>(level) - 1;
  }
  state = saved_[keep];
  saved_.resize(keep);
  ApplyClip();
}

// World transform first, then the page mapping, then the fit to the target.
Matrix Player::LogicalToDevice() const { return state.world.Then(state.page.ToDevice()).Then(fit_); }

POINT Player::Device(DPoint logical) const {
  DPoint d = LogicalToDevice().Apply(logical);
  return {ToInt(d.x), ToInt(d.y)};
}

RECT Player::DeviceRect(DPoint a, DPoint b) const {
  POINT p = Device(a), q = Device(b);
  return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

// Accepts boxes lying within kReach (2048) pixels of the limit box. Shapes beyond that are dropped
// by the callers.
bool Player::Reasonable(const RECT& box) const {
  return box.left >= limit_.left - kReach && box.top >= limit_.top - kReach && box.right <= limit_.right + kReach &&
         box.bottom <= limit_.bottom + kReach;
}

// Each rectangle is mapped by its two corners only. A rotating matrix therefore yields the
// axis-aligned box of those corners, not the rotated shape.
HRGN Player::RegionOf(const std::vector<RECT>& rects, const Matrix& m) const {
  std::vector<RECT> device;
  device.reserve(rects.size());
  for (const RECT& r : rects) {
    DPoint a = m.Apply({static_cast<double>(r.left), static_cast<double>(r.top)});
    DPoint b = m.Apply({static_cast<double>(r.right), static_cast<double>(r.bottom)});
    RECT d = Intersect({std::min(ToInt(a.x), ToInt(b.x)), std::min(ToInt(a.y), ToInt(b.y)),
                        std::max(ToInt(a.x), ToInt(b.x)), std::max(ToInt(a.y), ToInt(b.y))},
                       limit_);
    if (!Empty(d)) device.push_back(d);
  }
  // All at once: ORing them in one at a time costs the square of their number.
  auto region = std::make_unique<gdi::RegionObject>();
  region->region = gdi::Region::FromRects(device);
  return static_cast<HRGN>(gdi::AddObject(std::move(region)));
}

// The clip handle takes ownership of region.
void Player::SetClip(HRGN region) {
  state.clip = Own(region);
  ApplyClip();
}

// The recorded clip is always ANDed with the clip the DC had on entry, so playback never paints
// outside the caller's clip. SelectClipRgn copies the region, so the temporary can be deleted
// right after.
void Player::ApplyClip() {
  if (!state.clip) {
    SelectClipRgn(dc_, static_cast<HRGN>(initialClip_.get()));
    return;
  }
  if (!initialClip_) {
    SelectClipRgn(dc_, static_cast<HRGN>(state.clip.get()));
    return;
  }
  HRGN both = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(both, static_cast<HRGN>(initialClip_.get()), static_cast<HRGN>(state.clip.get()), RGN_AND);
  SelectClipRgn(dc_, both);
  DeleteObject(both);
}

// The new rectangle is clamped to the limit box, then intersected with the current clip if there
// is one.
void Player::IntersectClip(DPoint a, DPoint b) {
  RECT r = Intersect(DeviceRect(a, b), limit_);
  HRGN region = CreateRectRgnIndirect(&r);
  if (state.clip) CombineRgn(region, region, static_cast<HRGN>(state.clip.get()), RGN_AND);
  SetClip(region);
}

// With no clip yet, the limit box stands for "everything", and the hole is cut out of it.
void Player::ExcludeClip(DPoint a, DPoint b) {
  RECT r = Intersect(DeviceRect(a, b), limit_);
  HRGN region = CreateRectRgnIndirect(&limit_);
  if (state.clip) CombineRgn(region, static_cast<HRGN>(state.clip.get()), nullptr, RGN_COPY);
  HRGN hole = CreateRectRgnIndirect(&r);
  CombineRgn(region, region, hole, RGN_DIFF);
  DeleteObject(hole);
  SetClip(region);
}

// A null list is only valid with RGN_COPY, and it resets the clip to the entry clip. Reference
// units map the rectangles through fit_ alone, skipping the world and page transforms.
void Player::SelectClip(const std::vector<RECT>* rects, bool referenceUnits, int mode) {
  if (!rects) {
    if (mode != RGN_COPY) return Malformed();
    state.clip = nullptr;
    return ApplyClip();
  }
  if (mode < RGN_AND || mode > RGN_COPY) return Malformed();
  CombineClip(RegionOf(*rects, referenceUnits ? fit_ : LogicalToDevice()), mode);
}

// With RGN_COPY, region becomes the clip. Otherwise it is combined into a copy of the current
// clip, or into the limit box when there is no clip, and then deleted.
void Player::CombineClip(HRGN region, int mode) {
  if (mode == RGN_COPY) return SetClip(region);
  HRGN current = CreateRectRgnIndirect(&limit_);
  if (state.clip) CombineRgn(current, static_cast<HRGN>(state.clip.get()), nullptr, RGN_COPY);
  CombineRgn(current, current, region, mode);
  DeleteObject(region);
  SetClip(current);
}

// ---- drawing ----

int Player::PenPixels() const {
  // Example: a logical width of 3 at scale 2.5 gives 7.5, which lround makes 8. The result is kept
  // within 1 to 64 pixels.
  double width = std::fabs(static_cast<double>(state.pen.lopnWidth.x)) * LogicalToDevice().ScaleX();
  return std::clamp(ToInt(width), 1, kMaxPenWidth);
}

// A new pen is created only when the masked spec differs from the last one. Width 0 stays 0
// (cosmetic), and any other width becomes device pixels. Brushes are compared by handle. The
// colour, mode and ROP settings are reapplied on every call.
void Player::Realize(bool withPen, bool withBrush) {
  if (withPen) {
    LOGPEN wanted = state.pen;
    wanted.lopnStyle &= PS_STYLE_MASK;
    wanted.lopnWidth = {wanted.lopnWidth.x == 0 ? 0 : PenPixels(), 0};
    if (!realizedPen_ || std::memcmp(&wanted, &realizedPenSpec_, sizeof wanted) != 0) {
      SharedHandle pen = Own(CreatePenIndirect(&wanted));
      SelectObject(dc_, pen.get());
      realizedPen_ = pen;
      realizedPenSpec_ = wanted;
    }
  }
  if (withBrush && realizedBrush_ != state.brush) {
    SelectObject(dc_, state.brush.get());
    realizedBrush_ = state.brush;
  }
  SetTextColor(dc_, state.textColor);
  SetBkColor(dc_, state.bkColor);
  SetBkMode(dc_, state.bkMode);
  SetROP2(dc_, state.rop2);
  SetPolyFillMode(dc_, state.polyFillMode);
  SetStretchBltMode(dc_, state.stretchMode);
}

std::vector<DPoint> Player::ToDevice(const std::vector<DPoint>& logical) const {
  ChargePoints(logical.size());  // once spent, the play ends after this record
  Matrix m = LogicalToDevice();
  std::vector<DPoint> device;
  device.reserve(logical.size());
  for (DPoint p : logical) device.push_back(m.Apply(p));
  return device;
}

// Curves are flattened using the larger of the two scales, so neither axis gets too few segments.
double Player::PixelsPerUnit() const {
  Matrix m = LogicalToDevice();
  return std::max(m.ScaleX(), m.ScaleY());
}

DBox Player::LimitBox() const {
  return {double(limit_.left), double(limit_.top), double(limit_.right), double(limit_.bottom)};
}

// Clipped points are inside the limit box; what is not finite is put on its edge.
POINT Player::Pixel(DPoint p) const {
  return {std::clamp(ToInt(p.x), limit_.left, limit_.right), std::clamp(ToInt(p.y), limit_.top, limit_.bottom)};
}

void Player::AddToPath(bool fits) {
  if (!fits) Malformed();  // the path grew beyond its bound and was dropped
}

void Player::MoveTo(DPoint p) {
  state.position = p;
  if (path_.Recording()) path_.MoveTo();
}

void Player::LineTo(DPoint p) { PolylineTo({p}); }

// In path mode, the segment starts from the mapped current position. In both modes, the current
// position ends at the last point given.
void Player::PolylineTo(const std::vector<DPoint>& points) {
  if (points.empty()) return;
  if (path_.Recording()) {
    AddToPath(path_.LinesFrom(LogicalToDevice().Apply(state.position), ToDevice(points)));
  } else {
    std::vector<DPoint> line{state.position};
    line.insert(line.end(), points.begin(), points.end());
    StrokeDevice(ToDevice(line));
  }
  state.position = points.back();
}

void Player::Polyline(const std::vector<DPoint>& points) {
  if (points.size() < 2) return;
  if (path_.Recording()) return AddToPath(path_.AddFigure(ToDevice(points), false));
  StrokeDevice(ToDevice(points));
}

// When recording a path, figures of fewer than two points are skipped instead of added.
void Player::Polygons(const std::vector<std::vector<DPoint>>& polygons) {
  std::vector<std::vector<DPoint>> device;
  for (const auto& polygon : polygons) device.push_back(ToDevice(polygon));
  if (!path_.Recording()) return FillDevice(device, true, FillMode());
  for (auto& polygon : device)
    if (polygon.size() >= 2) AddToPath(path_.AddFigure(std::move(polygon), true));
}

// The line is split into runs that stay inside the limit box, and each run becomes its own GDI
// polyline.
void Player::StrokeDevice(const std::vector<DPoint>& line) {
  if (line.size() < 2) return;
  Realize(true, false);
  for (const auto& run : ClipPolyline(line, LimitBox())) {
    std::vector<POINT> pts;
    for (DPoint p : run) pts.push_back(Pixel(p));
    ::Polyline(dc_, pts.data(), static_cast<int>(pts.size()));
  }
}

// Crossings add up |dy| in pixels for each edge, starting from the closing edge. Example: (0,0),
// (10,100), (20,0) gives 0 + 100 + 100 = 200. Above kMaxCrossings, the whole set is dropped as
// malformed.
Player::PolyPoints Player::Clipped(const std::vector<std::vector<DPoint>>& polygons) {
  PolyPoints out;
  std::size_t crossings = 0;
  for (const auto& polygon : polygons) {
    std::vector<DPoint> clipped = ClipPolygon(polygon, LimitBox());
    if (clipped.size() < 2) continue;
    POINT previous = Pixel(clipped.back());
    for (DPoint p : clipped) {
      POINT q = Pixel(p);
      crossings += static_cast<std::size_t>(std::abs(q.y - previous.y));
      out.points.push_back(previous = q);
    }
    out.counts.push_back(static_cast<INT>(clipped.size()));
  }
  if (crossings > kMaxCrossings) {
    Malformed();
    return {};
  }
  return out;
}

// Without an outline, the NULL pen is selected and realizedPen_ is cleared, so the next stroke
// selects a real pen again.
void Player::FillDevice(const std::vector<std::vector<DPoint>>& polygons, bool outline, int fillMode) {
  PolyPoints poly = Clipped(polygons);
  if (poly.counts.empty()) return;
  Realize(outline, true);
  SetPolyFillMode(dc_, fillMode);
  if (!outline) {
    SelectObject(dc_, GetStockObject(NULL_PEN));
    realizedPen_ = nullptr;
  }
  ::PolyPolygon(dc_, poly.points.data(), poly.counts.data(), static_cast<int>(poly.counts.size()));
}

// An oversized rectangle is clamped to the limit box instead of dropped. Its straight edges beyond
// the margin are never seen anyway.
void Player::Rectangle(DPoint a, DPoint b) {
  if (path_.Recording()) return AddToPath(path_.AddFigure(ToDevice(RectangleOutline(a, b)), true));
  RECT r = DeviceRect(a, b);
  if (!Reasonable(r)) r = Intersect(r, limit_);
  if (Empty(r)) return;
  Realize(true, true);
  ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
}

void Player::RoundRect(DPoint a, DPoint b, DPoint corner) {
  if (path_.Recording())
    return AddToPath(path_.AddFigure(ToDevice(RoundRectOutline(a, b, corner, PixelsPerUnit())), true));
  // Unlike rectangles, round rectangles beyond reach are dropped, since clamping would change
  // their curves.
  RECT r = DeviceRect(a, b);
  if (!Reasonable(r)) return;
  Matrix m = LogicalToDevice();
  Realize(true, true);
  ::RoundRect(dc_, r.left, r.top, r.right, r.bottom, ToInt(std::fabs(corner.x) * m.ScaleX()),
              ToInt(std::fabs(corner.y) * m.ScaleY()));
}

void Player::Ellipse(DPoint a, DPoint b) {
  if (path_.Recording()) return AddToPath(path_.AddFigure(ToDevice(EllipseOutline(a, b, PixelsPerUnit())), true));
  RECT r = DeviceRect(a, b);
  if (!Reasonable(r)) return;
  Realize(true, true);
  ::Ellipse(dc_, r.left, r.top, r.right, r.bottom);
}

// In path mode, a pie starts at the centre so that closing it draws both radii. A chord just
// closes the arc. A plain arc stays open.
void Player::ArcShape(ArcKind kind, DPoint a, DPoint b, DPoint start, DPoint end) {
  if (path_.Recording()) {
    std::vector<DPoint> arc = ArcOutline(a, b, start, end, PixelsPerUnit());
    if (kind == ArcKind::Pie) arc.insert(arc.begin(), Centre(a, b));
    return AddToPath(path_.AddFigure(ToDevice(arc), kind != ArcKind::Arc));
  }
  RECT r = DeviceRect(a, b);
  if (!Reasonable(r)) return;
  POINT s = Device(start), e = Device(end);
  Matrix m = LogicalToDevice();
  // Arcs run counter-clockwise in logical space: a flipped axis turns that round on the device.
  if (m.m11 * m.m22 - m.m12 * m.m21 < 0) std::swap(s, e);
  Realize(true, kind != ArcKind::Arc);
  switch (kind) {
    case ArcKind::Arc: ::Arc(dc_, r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y); break;
    case ArcKind::Chord: ::Chord(dc_, r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y); break;
    case ArcKind::Pie: ::Pie(dc_, r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y); break;
  }
}

// The arc is flattened in logical units and drawn as lines from the current position, which moves
// to the arc's end.
void Player::ArcTo(DPoint a, DPoint b, DPoint start, DPoint end) {
  std::vector<DPoint> arc = ArcOutline(a, b, start, end, PixelsPerUnit());
  PolylineTo(arc);
}

// ---- path ----

int Player::FillMode() const { return state.polyFillMode == WINDING ? WINDING : ALTERNATE; }

// The path's UnionFill flag forces WINDING regardless of the recorded fill mode.
int Player::PathFillMode() const { return path_.UnionFill() ? WINDING : FillMode(); }

void Player::DrawPath(bool fill, bool stroke) {
  if (!path_.Ready()) return;  // nothing ended to draw: the GDI fails the call and draws nothing
  if (fill) FillDevice(path_.Polygons(), false, PathFillMode());
  if (stroke)
    for (const Figure& f : path_.Figures()) {
      std::vector<DPoint> line = f.points;
      // Closed figures repeat their first point, so the stroke also draws the closing edge.
      if (f.closed) line.push_back(f.points.front());
      StrokeDevice(line);
    }
  path_.Clear();
}

// A failed widen is reported as malformed input.
void Player::WidenPath() {
  if (state.pen.lopnWidth.x == 0) return;  // cosmetic pens widen nothing; the path stays as it is
  if (!path_.Widen(PenPixels())) Malformed();
}

// A path that clips to nothing still yields an empty region. With RGN_COPY or RGN_AND that hides
// everything, instead of leaving the clip as it was.
void Player::SelectClipPath(int mode) {
  if (!path_.Ready()) return;
  if (mode < RGN_AND || mode > RGN_COPY) return Malformed();
  PolyPoints poly = Clipped(path_.Polygons());
  HRGN region = poly.counts.empty() ? nullptr
                                    : CreatePolyPolygonRgn(poly.points.data(), poly.counts.data(),
                                                           static_cast<int>(poly.counts.size()), PathFillMode());
  path_.Clear();
  CombineClip(region ? region : CreateRectRgn(0, 0, 0, 0), mode);
}

void Player::SetPixel(DPoint p, COLORREF color) {
  POINT d = Device(p);
  Realize(false, false);
  SetPixelV(dc_, d.x, d.y, color);
}

// The block is clamped to the limit box before blitting, so huge extents cost no more than the
// visible area.
void Player::PatBlt(DPoint a, DPoint size, DWORD rop) {
  RECT r = Intersect(DeviceRect(a, {a.x + size.x, a.y + size.y}), limit_);
  if (Empty(r)) return;
  Realize(false, true);
  ::PatBlt(dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, rop);
}

// The brush is the caller's, and the temporary region is deleted here.
void Player::FillRegion(const std::vector<RECT>& logicalRects, HBRUSH brush) {
  HRGN region = RegionOf(logicalRects, LogicalToDevice());
  Realize(false, false);
  FillRgn(dc_, region, brush);
  DeleteObject(region);
}

// The raw LOGFONTA bytes form the cache key. kFontWork is charged only on a miss. When 64 fonts
// are kept, the whole cache is emptied, though the selected font lives on through realizedFont_.
SharedHandle Player::MadeFont(const LOGFONTA& font) {
  std::string key(reinterpret_cast<const char*>(&font), sizeof font);
  if (auto kept = fonts_.find(key); kept != fonts_.end()) return kept->second;
  gdi::ChargeWork(kFontWork);
  if (fonts_.size() >= kKeptFonts) fonts_.clear();
  SharedHandle made = Own(CreateFontIndirectA(&font));
  fonts_.emplace(std::move(key), made);
  return made;
}

// With TA_UPDATECP, text is drawn at the tracked position. The flag is then stripped from the DC's
// alignment, because this player, not the DC, tracks that position.
void Player::Text(DPoint at, UINT options, const RECT* logicalRect, const std::string& text,
                  const std::vector<int>& dx) {
  Matrix m = LogicalToDevice();
  if (state.textAlign & TA_UPDATECP) at = state.position;
  POINT p = Device(at);
  if (!Reasonable(RECT{p.x, p.y, p.x, p.y})) return;
  FontSpec wanted = state.font;
  if (wanted.stockIndex < 0) {
    LOGFONTA& f = wanted.font;
    // Scales a size while keeping its sign, since a negative height selects by character height.
    // Example: -12 at scale 0.5 gives -6. Zero stays zero (the default size), and magnitudes are
    // clamped to 1 through 1024.
    auto scale = [](LONG v, double s, int limit) {
      if (v == 0) return LONG{0};
      int scaled = std::clamp(ToInt(std::fabs(static_cast<double>(v)) * s), 1, limit);
      return static_cast<LONG>(v < 0 ? -scaled : scaled);
    };
    f.lfHeight = scale(f.lfHeight, m.ScaleY(), kMaxFontHeight);
    f.lfWidth = scale(f.lfWidth, m.ScaleX(), kMaxFontHeight);
  }
  // A font is reselected only when the stock index or the scaled LOGFONTA differs from the one
  // last selected.
  if (!realizedFont_ || wanted.stockIndex != realizedFontStock_ ||
      (wanted.stockIndex < 0 && std::memcmp(&wanted.font, &realizedFontSpec_, sizeof wanted.font) != 0)) {
    SharedHandle font = wanted.stockIndex >= 0 ? Stock(wanted.stockIndex) : MadeFont(wanted.font);
    SelectObject(dc_, font.get());
    realizedFont_ = font;
    realizedFontSpec_ = wanted.font;
    realizedFontStock_ = wanted.stockIndex;
  }
  Realize(false, false);
  SetTextAlign(dc_, state.textAlign & ~TA_UPDATECP);
  RECT rect{};
  if (logicalRect)
    rect = Intersect(DeviceRect({double(logicalRect->left), double(logicalRect->top)},
                                {double(logicalRect->right), double(logicalRect->bottom)}),
                     limit_);
  std::vector<INT> spacing;
  // The per-character advances are passed only when there is exactly one per byte of text.
  for (int d : dx) spacing.push_back(ToInt(d * m.ScaleX()));
  ExtTextOutA(dc_, p.x, p.y, options & (ETO_OPAQUE | ETO_CLIPPED), logicalRect ? &rect : nullptr, text.data(),
              static_cast<UINT>(text.size()),
              spacing.size() == text.size() && !spacing.empty() ? spacing.data() : nullptr);
}

// Both the destination size and the source values are bounded (32768 and 131072 pixels). A zero
// width or height draws nothing. Negative extents pass through, so the image can be mirrored.
void Player::StretchDib(DPoint a, DPoint size, int xSrc, int ySrc, int srcWidth, int srcHeight, const BITMAPINFO* info,
                        const void* bits, DWORD rop) {
  POINT p = Device(a), q = Device({a.x + size.x, a.y + size.y});
  long long w = static_cast<long long>(q.x) - p.x, h = static_cast<long long>(q.y) - p.y;
  if (w == 0 || h == 0 || std::llabs(w) > kMaxBlitExtent || std::llabs(h) > kMaxBlitExtent) return;
  for (int v : {xSrc, ySrc, srcWidth, srcHeight})
    if (v < -kMaxBlitExtent * 4 || v > kMaxBlitExtent * 4) return;
  if (!Reasonable(DeviceRect(a, {a.x + size.x, a.y + size.y}))) return;
  Realize(false, true);
  StretchDIBits(dc_, p.x, p.y, static_cast<int>(w), static_cast<int>(h), xSrc, ySrc, srcWidth, srcHeight, bits, info,
                DIB_RGB_COLORS, rop);
}

}  // namespace metafile
