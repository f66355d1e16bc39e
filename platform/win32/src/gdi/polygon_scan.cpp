// An edge list sorted by top and a list of the edges that cross the current row, so each row
// looks only at its own edges and rows without any are skipped. Each row's crossings, and the steps
// of keeping them in order, are charged to the work budget.
#include "polygon_scan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "work_budget.h"

namespace gdi {

namespace {

struct Edge {
  POINT top, bottom;  // top.y < bottom.y; the edge covers rows [top.y, bottom.y)
  int dir;  // +1 drawn downwards, -1 upwards
  double XAt(double y) const {
    return top.x + (y - top.y) * (bottom.x - top.x) / static_cast<double>(bottom.y - top.y);
  }
};

struct Crossing {
  double x;
  const Edge* edge;
  // By place, then direction, as the spans between crossings are made.
  bool operator<(const Crossing& other) const { return x < other.x || (x == other.x && edge->dir < other.edge->dir); }
};

// Puts the row's crossings in order: by insertion while that takes fewer steps than a sort would,
// else by a sort. The steps taken, crossings counted.
std::uint64_t Order(std::vector<Crossing>& row) {
  const std::uint64_t n = row.size(), sortSteps = n * static_cast<std::uint64_t>(std::bit_width(n));
  std::uint64_t steps = n;
  for (std::size_t i = 1; i < row.size(); ++i)
    for (std::size_t j = i; j > 0 && row[j] < row[j - 1]; --j) {
      std::swap(row[j], row[j - 1]);
      if (++steps > sortSteps) {
        std::sort(row.begin(), row.end());
        return steps + sortSteps;
      }
    }
  return steps;
}

}  // namespace

void ScanPolygons(const std::vector<std::vector<POINT>>& polygons, bool winding,
                  const std::function<void(int y, int x0, int x1)>& span) {
  std::vector<Edge> edges;
  for (const auto& poly : polygons)
    for (std::size_t i = 0; i < poly.size(); ++i) {
      POINT a = poly[i], b = poly[(i + 1) % poly.size()];
      if (a.y == b.y) continue;
      if (a.y < b.y) edges.push_back({a, b, 1});
      else
        edges.push_back({b, a, -1});
    }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top.y < b.top.y; });
  // The edges crossing the row, in the order of their crossings: from one row to the next that
  // order changes only where edges cross, so an insertion sort puts it right in few steps.
  std::vector<Crossing> row;
  std::size_t next = 0;
  long long y = edges.empty() ? 0 : edges.front().top.y;
  while (next < edges.size() || !row.empty()) {
    if (row.empty() && edges[next].top.y > y) y = edges[next].top.y;
    std::erase_if(row, [&](const Crossing& c) { return c.edge->bottom.y <= y; });
    while (next < edges.size() && edges[next].top.y <= y) row.push_back({0, &edges[next++]});
    const double yc = static_cast<double>(y) + 0.5;
    for (Crossing& c : row) c.x = c.edge->XAt(yc);
    if (!ChargeWork(Order(row) * kCrossingWork)) return;
    int count = 0;
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
      count += winding ? row[i].edge->dir : 1;
      bool inside = winding ? count != 0 : (count & 1) != 0;
      if (!inside) continue;
      int x0 = static_cast<int>(std::ceil(row[i].x - 0.5));
      int x1 = static_cast<int>(std::ceil(row[i + 1].x - 0.5));
      span(static_cast<int>(y), x0, x1);
    }
    ++y;
  }
}

}  // namespace gdi
