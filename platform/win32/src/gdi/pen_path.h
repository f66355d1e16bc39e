#pragma once
// Drawing with the DC's pen: segments that leave out their end point (so a polyline draws every
// joint once), styled dashes at width 1 that run on across the segments of one call, and wide pens
// as the union of round dabs so each pixel is painted once whatever the ROP2. A wide segment is
// gathered as one span a row (its dabs' union is one run on each row), and what a call gathers is
// painted when it ends or, for calls past a bound, when the bound is reached.
#include <map>

#include "raster.h"

namespace gdi {

// Pixels of a shape, gathered before they are painted once.
class SpanSet {
 public:
  void Add(int y, int x0, int x1);  // [x0, x1)
  void Paint(SpanPainter& painter) const;
  std::size_t Size() const { return size_; }
  void Clear() {
    rows_.clear();
    size_ = 0;
  }

 private:
  std::map<int, std::vector<std::pair<int, int>>> rows_;
  std::size_t size_ = 0;
};

class PenPath {
 public:
  explicit PenPath(DeviceContext& dc);
  bool Null() const { return null_; }
  // Device coordinates; the end point is not drawn.
  void Segment(POINT from, POINT to);
  void Pixel(int x, int y);
  // Paints what wide pens gathered.
  void Finish();

 private:
  // Calls pixel(x, y) for the pixels of the line from `a` to `b`, `b` left out.
  template <class F>
  static void Walk(POINT a, POINT b, F&& pixel);
  void WideSegment(POINT from, POINT to);
  void PaintWhenFull();

  DeviceContext& dc_;
  bool null_ = true;
  int width_ = 1;
  std::vector<int> dashes_;  // on, off, on, off ... lengths; empty = solid
  int dashIndex_ = 0, dashLeft_ = 0;
  bool opaqueGaps_ = false;
  SpanPainter pen_, gap_;
  // A wide pen's round dab: for rows lo_, lo_ + 1 ... below its centre, the run [first, second)
  // from the centre's x.
  int lo_ = 0;
  std::vector<std::pair<int, int>> dab_;
  SpanSet wide_;
};

}  // namespace gdi
