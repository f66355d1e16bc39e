/*
 * Turns the DC's selected pen into painted pixels, falling back to the stock black pen when its
 * handle is unknown. The constructor sets up either a dash pattern for width 1 or a round dab for
 * wider pens. Width-1 pixels from Segment and Pixel go straight to the pen or background painter,
 * while wide pixels and segments gather as row spans in a SpanSet. Dash state lives in the object,
 * so one pattern runs on across every segment fed to it. Finish is the last call and paints what a
 * wide pen gathered.
 */
#include "pen_path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "work_budget.h"

namespace gdi {

// Empty or reversed runs are dropped, so every stored row holds at least one span, which Paint
// relies on when it reads s[0].
void SpanSet::Add(int y, int x0, int x1) {
  if (x0 >= x1) return;
  rows_[y].emplace_back(x0, x1);
  ++size_;
}

// Each row's spans are sorted by start and merged where they overlap or touch, so each pixel is
// painted once; e.g. [0,4), [3,6), [8,9) paint [0,6) and [8,9).
void SpanSet::Paint(SpanPainter& painter) const {
  for (const auto& [y, spans] : rows_) {
    std::vector<std::pair<int, int>> s = spans;
    std::sort(s.begin(), s.end());
    int a = s[0].first, b = s[0].second;
    for (std::size_t i = 1; i < s.size(); ++i) {
      if (s[i].first <= b) {
        b = std::max(b, s[i].second);
      } else {
        painter.Span(y, a, b);
        a = s[i].first;
        b = s[i].second;
      }
    }
    painter.Span(y, a, b);
  }
}

namespace {

// Spans a wide pen gathers before it paints them (about 8 MiB); past this a call's overlaps may
// be painted twice, which only a ROP2 that is not idempotent shows.
constexpr std::size_t kMaxGatheredSpans = std::size_t{1} << 20;

const PenObject& PenOf(const DeviceContext& dc) {
  PenObject* p = FindPen(dc.state.pen);
  return p ? *p : *FindPen(StockObject(BLACK_PEN));
}

}  // namespace

PenPath::PenPath(DeviceContext& dc)
    : dc_(dc),
      pen_(dc, PixelValue(dc, PenOf(dc).pen.lopnColor), dc.state.rop2),
      gap_(dc, PixelValue(dc, dc.state.bkColor), dc.state.rop2) {
  const PenObject& p = PenOf(dc);
  null_ = p.Style() == PS_NULL;
  width_ = p.Width();
  // Styles dash only at width 1, so wider pens are always solid; lengths are pixels, alternating
  // on and off.
  if (width_ == 1) {
    switch (p.Style()) {
      case PS_DASH: dashes_ = {18, 6}; break;
      case PS_DOT: dashes_ = {3, 3}; break;
      case PS_DASHDOT: dashes_ = {9, 6, 3, 6}; break;
      case PS_DASHDOTDOT: dashes_ = {9, 3, 3, 3, 3, 3}; break;
      default: break;
    }
  }
  if (!dashes_.empty()) dashLeft_ = dashes_[0];
  opaqueGaps_ = dc.state.bkMode == OPAQUE;
  if (width_ > 1) {
    // Rows lo_..hi around the centre; width 3 gives lo_ = -1, hi = 1, r = 1.5, c = 0, and runs
    // [0,1), [-1,2), [0,1), a plus shape.
    lo_ = -(width_ - 1) / 2;
    const int hi = width_ / 2;
    const double r = width_ / 2.0, c = (lo_ + hi) / 2.0;
    for (int dy = lo_; dy <= hi; ++dy) {
      const double yy = dy - c;
      const int half = static_cast<int>(std::sqrt(std::max(0.0, r * r - yy * yy)) - 0.5 + 1e-9);
      const int cx = static_cast<int>(c);
      dab_.emplace_back(std::max(lo_, cx - half), std::min(hi, cx + half) + 1);
    }
  }
}

template <class F>
void PenPath::Walk(POINT a, POINT b, F&& pixel) {
  int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
  int x = a.x, y = a.y;
  if (dx >= dy) {
    // Bresenham along the major axis, err starting at half so minor steps fall midway; the loop
    // runs dx times, so b is left out and a == b draws nothing.
    int err = dx / 2;
    for (int i = 0; i < dx; ++i) {
      pixel(x, y);
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    }
  } else {
    int err = dy / 2;
    for (int i = 0; i < dy; ++i) {
      pixel(x, y);
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    }
  }
}

void PenPath::Pixel(int x, int y) {
  if (null_) return;
  if (width_ > 1) {
    for (std::size_t k = 0; k < dab_.size(); ++k)
      wide_.Add(y + lo_ + static_cast<int>(k), x + dab_[k].first, x + dab_[k].second);
    // Wide pixels are only gathered here; PaintWhenFull or Finish paints them.
    return PaintWhenFull();
  }
  bool on = true;
  if (!dashes_.empty()) {
    // An even dash index means on, and the count carries on from the previous pixel, so with
    // PS_DOT pixels 1 to 3 are on and 4 to 6 off even across segments.
    on = dashIndex_ % 2 == 0;
    if (--dashLeft_ == 0) {
      dashIndex_ = (dashIndex_ + 1) % static_cast<int>(dashes_.size());
      dashLeft_ = dashes_[static_cast<std::size_t>(dashIndex_)];
    }
  }
  // Off pixels are painted in the background colour only in OPAQUE mode.
  if (on) pen_.Span(y, x, x + 1);
  else if (opaqueGaps_)
    gap_.Span(y, x, x + 1);
}

void PenPath::Segment(POINT a, POINT b) {
  if (null_) return;
  if (width_ > 1) return WideSegment(a, b);
  Walk(a, b, [this](int x, int y) { Pixel(x, y); });
}

// Consecutive dabs overlap or touch on every row they share, so on each row the segment's dabs
// make one run: its ends are all that is kept.
void PenPath::WideSegment(POINT a, POINT b) {
  const std::size_t steps = static_cast<std::size_t>(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)));
  // A zero-length segment or a refused charge draws nothing.
  if (steps == 0 || !ChargeWork(steps * dab_.size())) return;
  const int top = std::min(a.y, b.y) + lo_;
  // From the top dab row of the upper end to the bottom dab row of the lower end.
  const std::size_t rows = static_cast<std::size_t>(std::abs(b.y - a.y)) + dab_.size();
  std::vector<int> left(rows, std::numeric_limits<int>::max()), right(rows, std::numeric_limits<int>::min());
  Walk(a, b, [&](int x, int y) {
    // Slot in left/right of this pixel's first dab row.
    const auto first = static_cast<std::size_t>(y + lo_ - top);
    for (std::size_t k = 0; k < dab_.size(); ++k) {
      left[first + k] = std::min(left[first + k], x + dab_[k].first);
      right[first + k] = std::max(right[first + k], x + dab_[k].second);
    }
  });
  for (std::size_t r = 0; r < rows; ++r) wide_.Add(top + static_cast<int>(r), left[r], right[r]);
  PaintWhenFull();
}

void PenPath::PaintWhenFull() {
  // Paints early only once the bound is reached, then starts a fresh set.
  if (wide_.Size() < kMaxGatheredSpans) return;
  wide_.Paint(pen_);
  wide_.Clear();
}

void PenPath::Finish() {
  // Width-1 pens paint as they go, so only wide pens have gathered spans.
  if (width_ > 1) wide_.Paint(pen_);
  wide_.Clear();
}

}  // namespace gdi
