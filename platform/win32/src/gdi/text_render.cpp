/*
 * Paints a measured run of glyphs onto a device context along the font's escapement direction.
 * MeasuredRun builds the run's cumulative advances, RunAdvance turns a run width into a pen
 * displacement, and DrawRun works out the baseline start from the TA_* alignment flags. DrawRun
 * then paints, in order, an optional background box, each glyph's ink, the underline and
 * strike-out bars, and the bar under the one "&"-marked character. All painting goes through a
 * local Painter, which clips spans to an optional rectangle and limits box scans to the drawable
 * area. Glyph ink is charged to the thread's work budget, and glyphs stop being drawn once that
 * budget is spent.
 */
#include "gdi/text_render.h"

#include <algorithm>
#include <cmath>

#include "gdi/work_budget.h"

namespace fonts {
namespace {

// An orthonormal pair of unit vectors: (ux, uy) runs along the baseline and (vx, vy) points
// towards the descenders. Box relies on the pair being orthonormal, which lets it map a device
// point back into the baseline frame with two dot products.
struct Direction {
  double ux, uy;  // along the baseline, device axes (y down)
  double vx, vy;  // towards the descenders
};

// The baseline direction is (cos a, -sin a) because device y grows downward, and v is that
// direction turned a quarter turn towards the descenders. For example, a = 0 gives u = (1, 0) and
// v = (0, 1); a = pi/2 gives u = (0, -1) and v = (1, 0), so the text runs up the screen with its
// descenders to the right.
Direction DirectionOf(const FontFace& face) {
  const double a = face.EscapementRadians();
  double c = std::cos(a), s = std::sin(a);
  // Exact quarter turns, so 90-degree text stays on whole pixels.
  if (std::abs(c) < 1e-12) c = 0;
  if (std::abs(s) < 1e-12) s = 0;
  return {c, -s, s, c};
}

// Holds references to the device context and to the caller's optional clip, so both must outlive
// the painter.
class Painter {
 public:
  Painter(gdi::DeviceContext& dc, const std::optional<RECT>& clip) : dc_(dc), clip_(clip) {}

  // Drops rows outside [top, bottom) and narrows the span to [left, right). For example, with left
  // 10 and right 20, a span from 5 to 25 becomes 10 to 20, and a span from 25 to 30 becomes empty
  // and is skipped.
  void Span(int y, int x0, int x1, DWORD value) {
    if (clip_) {
      if (y < clip_->top || y >= clip_->bottom) return;
      x0 = std::max<int>(x0, clip_->left);
      x1 = std::min<int>(x1, clip_->right);
    }
    if (x0 < x1) gdi::FillDeviceSpan(dc_, y, x0, x1, value);
  }

  // The pixels whose centres lie in [u0, u1) x [v0, v1) of the baseline frame at `origin`. Only
  // the drawable part is visited: a wide run or a far reference point can reach far past it.
  void Box(const Direction& d, double ox, double oy, double u0, double u1, double v0, double v1, DWORD value) {
    if (u0 >= u1 || v0 >= v1) return;
    const RECT area = dc_.Drawable().Box();
    auto within = [](double v, LONG low, LONG high) {
      return static_cast<int>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
    };
    // When there is no rotation, u maps only to x and v only to y, so the box is a device
    // rectangle. Its rounded corners give whole rows directly: ox 10.4 with u from 0 to 5 covers x
    // from 10 to 15.
    if (d.uy == 0 && d.vx == 0) {  // upright or upside down: whole rows
      const double xa = ox + d.ux * u0, xb = ox + d.ux * u1, ya = oy + d.vy * v0, yb = oy + d.vy * v1;
      const int x0 = within(std::round(std::min(xa, xb)), area.left, area.right);
      const int x1 = within(std::round(std::max(xa, xb)), area.left, area.right);
      const int y0 = within(std::round(std::min(ya, yb)), area.top, area.bottom);
      const int y1 = within(std::round(std::max(ya, yb)), area.top, area.bottom);
      for (int y = y0; y < y1; ++y) Span(y, x0, x1, value);
      return;
    }
    // For any other angle, the scan takes the device bounding box of the four corners and tests
    // every pixel centre in it.
    double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
    for (double u : {u0, u1})
      for (double v : {v0, v1}) {
        const double x = ox + d.ux * u + d.vx * v, y = oy + d.uy * u + d.vy * v;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    const int y0 = within(std::floor(minY), area.top, area.bottom);
    // The extra pixel past the ceiling keeps pixels whose centres lie near the far edge inside the
    // scanned range. Clamping to the drawable area bounds the loop however far the corners reach.
    const int y1 = within(std::ceil(maxY) + 1, area.top, area.bottom);
    const int x0 = within(std::floor(minX), area.left, area.right);
    const int x1 = within(std::ceil(maxX) + 1, area.left, area.right);
    for (int y = y0; y < y1; ++y) {
      int start = 0;
      bool inside = false;
      for (int x = x0; x < x1; ++x) {
        const double px = x + 0.5 - ox, py = y + 0.5 - oy;
        // The centre's offset from the origin is projected onto u and v. This inverts the corner
        // mapping above because the two axes are orthonormal.
        const double u = px * d.ux + py * d.uy, v = px * d.vx + py * d.vy;
        const bool in = u >= u0 && u < u1 && v >= v0 && v < v1;
        // Consecutive inside pixels are gathered into one span. A run still open at the right edge
        // is flushed after the loop.
        if (in && !inside) start = x;
        if (!in && inside) Span(y, start, x, value);
        inside = in;
      }
      if (inside) Span(y, start, x1, value);
    }
  }

  // Whether any of the device box can be painted.
  bool Meets(const RECT& box) {
    // The paintable area is the intersection of the drawable box and the clip. If the two are
    // disjoint, that area is empty and nothing meets it. The edges of box are exclusive.
    RECT area = dc_.Drawable().Box();
    if (clip_)
      area = {std::max(area.left, clip_->left), std::max(area.top, clip_->top), std::min(area.right, clip_->right),
              std::min(area.bottom, clip_->bottom)};
    return box.left < area.right && box.right > area.left && box.top < area.bottom && box.bottom > area.top;
  }

  // Glyph coverage is one byte per pixel, stored row by row, width bytes per row. Any nonzero byte
  // is painted at full value with no blending, and each run of nonzero bytes becomes one span
  // offset from the pen by left and top.
  void Ink(const Glyph& g, int penX, int penY, DWORD value) {
    for (int y = 0; y < g.height; ++y) {
      const std::uint8_t* row = g.ink.data() + static_cast<std::size_t>(y) * g.width;
      for (int x = 0; x < g.width;) {
        if (!row[x]) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < g.width && row[x]) ++x;
        Span(penY + g.top + y, penX + g.left + start, penX + g.left + x, value);
      }
    }
  }

 private:
  gdi::DeviceContext& dc_;
  const std::optional<RECT>& clip_;
};

}  // namespace

// positions ends up with one entry more than chars: positions[i] is where character i starts, and
// the last entry is the run's width. For example, advances of 5 and 7 give {0, 5, 12}. chars is
// moved into the run only after the loop has read it.
GlyphRun MeasuredRun(FontFace& face, std::u32string chars) {
  GlyphRun run;
  run.positions.assign(chars.size() + 1, 0);
  for (std::size_t i = 0; i < chars.size(); ++i) run.positions[i + 1] = run.positions[i] + face.Advance(chars[i]);
  run.chars = std::move(chars);
  return run;
}

// The pen displacement after a run of this width, rounded to whole pixels. For example, a width of
// 10 at 90 degrees gives (0, -10).
POINT RunAdvance(const FontFace& face, int width) {
  const Direction d = DirectionOf(face);
  return {static_cast<LONG>(std::lround(d.ux * width)), static_cast<LONG>(std::lround(d.uy * width))};
}

void DrawRun(gdi::DeviceContext& dc, FontFace& face, const GlyphRun& run, POINT reference, UINT align, bool opaque,
             const std::optional<RECT>& clip) {
  const TEXTMETRICA& m = face.Metrics();
  const Direction d = DirectionOf(face);
  const int width = run.positions.empty() ? 0 : run.positions.back();
  int along = 0, across = 0;
  // TA_CENTER contains TA_RIGHT's bit, so it must be tested whole and first. For example, a width
  // of 41 centred gives along = -20.
  if ((align & TA_CENTER) == TA_CENTER) along = -(width / 2);
  else if (align & TA_RIGHT)
    along = -width;
  // The same holds for TA_BASELINE, which contains TA_BOTTOM's bit. across is the distance from
  // the reference point to the baseline along v. With neither flag (top alignment), the baseline
  // lies one ascent below the reference point.
  if ((align & TA_BASELINE) == TA_BASELINE) across = 0;
  else if (align & TA_BOTTOM)
    across = -m.tmDescent;
  else
    across = m.tmAscent;
  // The start of the baseline.
  const double ox = reference.x + d.ux * along + d.vx * across;
  const double oy = reference.y + d.uy * along + d.vy * across;

  Painter paint(dc, clip);
  // The background spans the full cell height, from ascent above the baseline to descent below it,
  // and it is painted before the glyphs so their ink lands on top of it.
  if (opaque) paint.Box(d, ox, oy, 0, width, -m.tmAscent, m.tmDescent, gdi::PixelValue(dc, dc.state.bkColor));
  const DWORD ink = gdi::PixelValue(dc, dc.state.textColor);
  // No glyph's ink lies further than this from its pen position, so glyphs whose pen is further
  // from what can be painted are not even rendered.
  const int reach = 2 * (m.tmHeight + m.tmMaxCharWidth);
  for (std::size_t i = 0; i < run.chars.size(); ++i) {
    const double at = run.positions[i];
    const int penX = static_cast<int>(std::lround(ox + d.ux * at)),
              penY = static_cast<int>(std::lround(oy + d.uy * at));
    // This cheap square test around the pen comes before GlyphOf, so glyphs far outside the
    // paintable area are never rendered.
    if (!paint.Meets({penX - reach, penY - reach, penX + reach, penY + reach})) continue;
    const Glyph& g = face.GlyphOf(run.chars[i]);
    if (g.ink.empty() || !paint.Meets({penX + g.left, penY + g.top, penX + g.left + g.width, penY + g.top + g.height}))
      continue;
    // A glyph is charged by its ink area. Once the budget is spent, the remaining glyphs are
    // skipped, but the underline and strike-out boxes below are still painted.
    if (!gdi::ChargeWork(static_cast<std::uint64_t>(g.width) * static_cast<std::uint64_t>(g.height))) break;
    paint.Ink(g, penX, penY, ink);
  }
  const LineMetrics under = face.Underline(), strike = face.StrikeOut();
  if (face.Underlined()) paint.Box(d, ox, oy, 0, width, under.offset, under.offset + under.thickness, ink);
  if (face.StruckOut()) paint.Box(d, ox, oy, 0, width, strike.offset, strike.offset + strike.thickness, ink);
  // This relies on positions having one more entry than chars, as MeasuredRun builds it, so
  // positions[u + 1] exists for any u that passes the bounds check.
  if (run.underlined >= 0 && static_cast<std::size_t>(run.underlined) < run.chars.size()) {
    const auto u = static_cast<std::size_t>(run.underlined);
    paint.Box(d, ox, oy, run.positions[u], run.positions[u + 1], under.offset, under.offset + under.thickness, ink);
  }
}

}  // namespace fonts
