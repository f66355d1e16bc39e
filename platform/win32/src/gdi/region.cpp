/*
 * Regions are rectangle lists in bands: rectangles of one band share top and bottom and sit in x
 * order, and bands are in order of top. Combine walks both operands band by band with BandCursor,
 * cuts rows wherever either operand's band changes, merges each pair of bands' x edges in
 * CombineSpans, and lengthens the last written band when the next one has the same spans and
 * touches it. FromRects builds by pairwise OR and FromRows from row-by-row spans. Lookups
 * binary-search the band, then the rectangle within it.
 */
#include "region.h"

#include "work_budget.h"

#include <algorithm>

namespace gdi {
namespace {

// Truth for one point; any mode other than AND, OR or XOR acts as DIFF.
bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    default: return a && !b;  // RGN_DIFF
  }
}

// A band's rectangles, [first, last).
struct BandRef {
  const RECT* first = nullptr;
  const RECT* last = nullptr;
};

// The x edges of one band of each operand, merged, and the spans where the mode holds.
void CombineSpans(BandRef a, BandRef b, int mode, std::vector<std::pair<int, int>>& out) {
  // Edge 2k is the left and 2k+1 the right of rectangle k; all edges at one x flip their operand
  // together, so a span ending where the next begins never closes a run. E.g. AND of A [0,5) with
  // B [3,8): at 3 both are inside, start 3; at 5 A leaves, giving [3,5).
  out.clear();
  const std::size_t na = static_cast<std::size_t>(a.last - a.first) * 2,
                    nb = static_cast<std::size_t>(b.last - b.first) * 2;
  auto edge = [](BandRef band, std::size_t k) { return k % 2 ? band.first[k / 2].right : band.first[k / 2].left; };
  std::size_t i = 0, j = 0;
  bool inA = false, inB = false, inside = false;
  int start = 0;
  while (i < na || j < nb) {
    const int x = j >= nb || (i < na && edge(a, i) <= edge(b, j)) ? edge(a, i) : edge(b, j);
    while (i < na && edge(a, i) == x) inA = !inA, ++i;
    while (j < nb && edge(b, j) == x) inB = !inB, ++j;
    const bool now = Apply(mode, inA, inB);
    if (now && !inside) start = x;
    if (!now && inside) out.emplace_back(start, x);
    inside = now;
  }
}

// Walks one operand's bands in order.
class BandCursor {
 public:
  explicit BandCursor(const std::vector<RECT>& rects) : begin_(rects.data()), end_(rects.data() + rects.size()) {
    // On an empty list Settle gets end_ and leaves an empty band, so Done is true at once.
    Settle(begin_);
  }
  bool Done() const { return band_.first == end_; }
  int Top() const { return band_.first->top; }
  int Bottom() const { return band_.first->bottom; }
  BandRef Band() const { return band_; }
  bool Covers(int y) const { return !Done() && Top() <= y; }
  // Moves to the first band that ends below y.
  void SkipTo(int y) {
    if (Done() || Bottom() > y) return;
    // Bands ending at or above y are skipped by binary search, which needs bands in order of
    // bottom as well as top.
    Settle(std::partition_point(band_.last, end_, [y](const RECT& r) { return r.bottom <= y; }));
  }

 private:
  void Settle(const RECT* first) {
    band_.first = first;
    band_.last = first;
    while (band_.last != end_ && band_.last->top == first->top) ++band_.last;
  }
  const RECT* begin_;
  const RECT* end_;
  BandRef band_;
};

// Marks no band; it sorts after every real row, so two empty operands give y = kNoRow and the loop
// stops at once.
constexpr int kNoRow = 0x7FFFFFFF;

}  // namespace

Region::Region(const RECT& r) {
  if (r.left < r.right && r.top < r.bottom) rects_.push_back(r);
}

RECT Region::Box() const {
  // An empty region's box is all zero.
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  // The front rectangle already has the least top, since bands are in order of top, so only left,
  // right and bottom need the scan.
  RECT box = rects_.front();
  for (const RECT& r : rects_) {
    box.left = std::min(box.left, r.left);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

int Region::Kind() const { return rects_.empty() ? NULLREGION : rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION; }

bool Region::Contains(int x, int y) const {
  // A y outside every band gives an empty range, so r == last and the point is outside; within a
  // band, the first rectangle whose right is past x holds x if its left is at or before x.
  auto [first, last] = BandOf(y);
  const RECT* r = FirstEndingAfter(first, last, x);
  return r != last && r->left <= x;
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

bool Region::operator==(const Region& other) const {
  if (rects_.size() != other.rects_.size()) return false;
  for (std::size_t i = 0; i < rects_.size(); ++i) {
    const RECT &a = rects_[i], &b = other.rects_[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
  }
  return true;
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
  Region out;
  BandCursor ca(a.rects_), cb(b.rects_);
  std::vector<std::pair<int, int>> band, previous;
  std::size_t previousStart = 0;  // first rectangle of the last band written
  int previousBottom = kNoRow;
  // Start at the higher of the two first tops.
  int y = std::min(ca.Done() ? kNoRow : ca.Top(), cb.Done() ? kNoRow : cb.Top());
  while (true) {
    ca.SkipTo(y);
    cb.SkipTo(y);
    const bool endA = ca.Done(), endB = cb.Done();
    // Past this nothing more can come: AND needs both operands, DIFF needs A, OR and XOR need
    // either.
    if (mode == RGN_AND ? endA || endB : mode == RGN_DIFF ? endA : endA && endB) break;
    const bool inA = ca.Covers(y), inB = cb.Covers(y);
    const int topA = endA ? kNoRow : ca.Top(), topB = endB ? kNoRow : cb.Top();
    const bool gives = mode == RGN_AND ? inA && inB : mode == RGN_DIFF ? inA : inA || inB;
    if (!gives) {  // on to the next row where something can come of the bands
      // Jumps to the next row where a band can start, without writing an empty band: the later of
      // the two tops for AND, A's next top for DIFF, else the earlier top.
      y = mode == RGN_AND ? std::max(inA ? y : topA, inB ? y : topB) : mode == RGN_DIFF ? topA : std::min(topA, topB);
      continue;
    }
    // The output band ends where either operand's band ends or the other's next band begins, so
    // both inputs are uniform across it.
    const int bottom = std::min(inA ? ca.Bottom() : topA, inB ? cb.Bottom() : topB);
    CombineSpans(inA ? ca.Band() : BandRef{}, inB ? cb.Band() : BandRef{}, mode, band);
    if (!band.empty()) {
      // Same spans directly below the last band: its rectangles are lengthened rather than a new
      // band being written.
      if (band == previous && previousBottom == y) {
        for (std::size_t k = previousStart; k < out.rects_.size(); ++k) out.rects_[k].bottom = bottom;
      } else {
        previousStart = out.rects_.size();
        for (auto [l, r] : band) out.rects_.push_back(RECT{l, y, r, bottom});
        previous.swap(band);
      }
      previousBottom = bottom;
    }
    // An empty result still moves y on to the band's bottom.
    y = bottom;
  }
  // Work is charged by output size; the region is returned whether or not the charge is granted.
  ChargeWork(kRectangleWork * out.rects_.size());
  return out;
}

Region Region::FromRects(const std::vector<RECT>& rects) {
  // Each rectangle becomes a one-rectangle region, then pairs are ORed level by level, with an odd
  // last region moving up as it is; e.g. 5 rectangles go 5, 3, 2, 1.
  std::vector<Region> level;
  for (const RECT& r : rects)
    if (r.left < r.right && r.top < r.bottom) level.emplace_back(r);
  while (level.size() > 1) {
    std::vector<Region> next;
    for (std::size_t i = 0; i < level.size(); i += 2)
      next.push_back(i + 1 < level.size() ? Combine(level[i], level[i + 1], RGN_OR) : std::move(level[i]));
    level.swap(next);
  }
  return level.empty() ? Region() : std::move(level.front());
}

std::pair<const RECT*, const RECT*> Region::BandOf(int y) const {
  const RECT* end = rects_.data() + rects_.size();
  // First rectangle ending below y; if it also starts below y, then y falls in a gap between
  // bands.
  const RECT* first = std::partition_point(rects_.data(), end, [y](const RECT& r) { return r.bottom <= y; });
  if (first == end || first->top > y) return {end, end};
  // The band ends at the first rectangle starting below y.
  return {first, std::partition_point(first, end, [y](const RECT& r) { return r.top <= y; })};
}

const RECT* Region::FirstEndingAfter(const RECT* first, const RECT* last, int x) {
  return std::partition_point(first, last, [x](const RECT& r) { return r.right <= x; });
}

// A row's spans must come together, rows in rising y and spans within a row in rising x: each span
// is merged only with the last one kept, when they overlap or touch.
Region Region::FromRows(const std::function<void(const std::function<void(int y, int x0, int x1)>&)>& add) {
  Region out;
  std::vector<std::pair<int, int>> band, previous;
  int bandY = 0, previousBottom = 0;
  std::size_t previousStart = 0;  // first rectangle of the last band written
  auto flush = [&] {
    if (band.empty()) return;
    if (band == previous && previousBottom == bandY && !out.rects_.empty()) {
      // Same spans as the row just above, so the previous band's rectangles grow by one row.
      for (std::size_t k = previousStart; k < out.rects_.size(); ++k) out.rects_[k].bottom = bandY + 1;
    } else {
      previousStart = out.rects_.size();
      for (auto [l, r] : band) out.rects_.push_back(RECT{l, bandY, r, bandY + 1});
      previous = band;
    }
    previousBottom = bandY + 1;
    band.clear();
  };
  add([&](int y, int x0, int x1) {
    // A new y closes the row gathered so far.
    if (y != bandY) flush();
    bandY = y;
    // An empty span still sets the row, so a row of only empty spans writes nothing.
    if (x0 >= x1) return;
    if (!band.empty() && band.back().second >= x0) band.back().second = std::max(band.back().second, x1);
    else
      band.emplace_back(x0, x1);
  });
  flush();
  ChargeWork(kRectangleWork * out.rects_.size());
  return out;
}

RegionObject* FindRegion(HRGN handle) { return Find<RegionObject>(handle, ObjectKind::Region); }

}  // namespace gdi
