/*
 * Turns brushes into pixel values for one surface and paints spans through them with a ROP2 under
 * the work budget. BrushPattern resolves a brush's colours for a DC once, and At then gives the
 * value for each device pixel. SpanPainter clips each span to the DC's drawable region, charges
 * the budget, and either fills whole runs when a solid value is copied or reads, combines and
 * writes back the row.
 */
#include "raster.h"

#include "work_budget.h"

namespace gdi {
namespace {

// 8x8 hatches, one bit per pixel (bit 7 = x 0), set where the hatch line is.
constexpr BYTE kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // HS_HORIZONTAL
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// Modulo that is never negative: Wrap(-3, 8) is 5, so pixels left of or above the brush origin
// still tile.
int Wrap(int v, int n) {
  int m = v % n;
  return m < 0 ? m + n : m;
}

}  // namespace

BrushPattern::BrushPattern(DeviceContext& dc, HBRUSH handle) {
  BrushObject* b = FindBrush(handle);
  Surface* s = dc.GetSurface();
  // A missing brush, no surface or BS_NULL leaves the pattern null, and Span then paints nothing
  // with it.
  if (!b || !s || b->brush.lbStyle == BS_NULL) return;
  null_ = false;
  style_ = b->brush.lbStyle;
  origin_ = dc.state.brushOrg;
  switch (style_) {
    case BS_SOLID: solid_ = PixelValue(dc, b->brush.lbColor); break;
    case BS_HATCHED:
      solid_ = PixelValue(dc, b->brush.lbColor);
      background_ = PixelValue(dc, dc.state.bkColor);
      transparentGaps_ = dc.state.bkMode == TRANSPARENT;
      hatch_ = static_cast<int>(b->brush.lbHatch);
      break;
    // Other styles use the brush's pattern surface, converted here once per pixel: monochrome onto
    // colour maps nonzero bits to the background colour and zero to the text colour, monochrome
    // onto monochrome keeps the bit, and colour goes to the nearest surface value.
    default: {
      pattern_ = b->pattern;
      const Surface& p = *pattern_;
      NearestCache nearest(*s);
      DWORD text = PixelValue(dc, dc.state.textColor), back = PixelValue(dc, dc.state.bkColor);
      patternValues_.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
          DWORD v = p.Get(x, y);
          DWORD out = p.monochrome && !s->monochrome  ? (v ? back : text)
                      : p.monochrome && s->monochrome ? v
                                                      : nearest.ValueOf(p.ColorOf(v));
          patternValues_[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                         static_cast<std::size_t>(x)] = out;
        }
    }
  }
}

bool BrushPattern::At(int x, int y, DWORD& value) const {
  switch (style_) {
    case BS_SOLID: value = solid_; return true;
    case BS_HATCHED: {
      // Positions are taken from the brush origin; bit 7 - px of row py marks the hatch line, e.g.
      // px 2 reads bit 5.
      int px = Wrap(x - origin_.x, 8), py = Wrap(y - origin_.y, 8);
      if ((kHatches[hatch_][py] >> (7 - px)) & 1) {
        value = solid_;
        return true;
      }
      value = background_;
      // False makes Run leave the destination pixel as it was read.
      return !transparentGaps_;
    }
    case BS_PATTERN: {
      int px = Wrap(x - origin_.x, pattern_->width), py = Wrap(y - origin_.y, pattern_->height);
      value = patternValues_[static_cast<std::size_t>(py) * static_cast<std::size_t>(pattern_->width) +
                             static_cast<std::size_t>(px)];
      return true;
    }
    default: return false;
  }
}

SpanPainter::SpanPainter(DeviceContext& dc, DWORD value, int rop2)
    : dc_(dc), surface_(dc.GetSurface()), value_(value), rop2_(rop2), mask_(surface_ ? surface_->ValueMask() : 0) {}

SpanPainter::SpanPainter(DeviceContext& dc, const BrushPattern& brush, int rop2)
    : dc_(dc), surface_(dc.GetSurface()), brush_(&brush), rop2_(rop2), mask_(surface_ ? surface_->ValueMask() : 0) {}

void SpanPainter::Span(int y, int x0, int x1) {
  // No surface, an empty span, R2_NOP or a null brush paints nothing and charges nothing.
  if (!surface_ || x0 >= x1 || rop2_ == R2_NOP || (brush_ && brush_->Null())) return;
  // A flat charge per span, then one per visible run: whole-run fills by pixel count and depth,
  // ROP runs per pixel; a refused charge skips just that run.
  if (!ChargeWork(kSpanWork)) return;
  const bool plain = Plain();
  dc_.Drawable().ForSpan(y, x0, x1, [&](int a, int b) {
    const auto pixels = static_cast<std::uint64_t>(b - a);
    if (ChargeWork(plain ? FillWork(pixels, surface_->bitsPerPixel) : kRopPixelWork * pixels)) Run(y, a, b);
  });
}

void SpanPainter::Run(int y, int x0, int x1) {
  // A solid copy fills the run directly, masked to the surface's value bits.
  if (Plain()) return surface_->FillRow(y, x0, x1, (brush_ ? brush_->SolidValue() : value_) & mask_);
  // Read first, so pixels the pattern leaves alone are written back as they were.
  row_.resize(static_cast<std::size_t>(x1 - x0));
  surface_->ReadRow(y, x0, x1, row_.data());
  for (int x = x0; x < x1; ++x) {
    DWORD& d = row_[static_cast<std::size_t>(x - x0)];
    DWORD p = value_;
    if (brush_ && !brush_->At(x, y, p)) continue;
    // Masking keeps bits beyond the surface's pixel depth clear.
    d = Rop2(rop2_, p, d) & mask_;
  }
  surface_->WriteRow(y, x0, x1, row_.data());
}

}  // namespace gdi
