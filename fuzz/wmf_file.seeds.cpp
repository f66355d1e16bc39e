// Placeable and plain Windows-format metafiles with each kind of record the player draws.
#include "seeds.h"
#include "win32/testing/metafile_workloads.h"
#include "win32/testing/metafile_writer.h"

namespace fuzz_seeds {
namespace {

using metafile_test::WmfWriter;

// Builds one record list that both the placeable and plain seeds share. Each call returns a new
// writer, so Seeds calls it once per seed. New objects take the lowest free slot in the object
// table: the pen takes 0, the brush 1, the font reuses 1 after it is deleted, and the region takes
// 2.
WmfWriter Drawing() {
  WmfWriter w;
  // Dword splits a 32-bit value into two 16-bit words, which records take in order as [0] then
  // [1].
  auto red = WmfWriter::Dword(RGB(255, 0, 0));
  auto rop = WmfWriter::Dword(SRCCOPY);
  w.Record(META_SETMAPMODE, {MM_ANISOTROPIC});
  w.Record(META_SETWINDOWORG, {0, 0});
  w.Record(META_SETWINDOWEXT, {100, 200});
  w.Record(META_CREATEPENINDIRECT, {PS_DASH, 1, 0, red[0], red[1]});
  w.Record(META_CREATEBRUSHINDIRECT, {BS_HATCHED, red[0], red[1], HS_CROSS});
  w.Record(META_SELECTOBJECT, {0});
  w.Record(META_SELECTOBJECT, {1});
  w.Record(META_SAVEDC, {});
  // Metafile records store their parameters in reverse order, so the rectangle is given bottom,
  // right, top, left.
  w.Record(META_INTERSECTCLIPRECT, {90, 190, 5, 5});
  w.Record(META_RECTANGLE, {50, 100, 10, 10});
  w.Record(META_ROUNDRECT, {10, 10, 90, 190, 60, 110});
  w.Record(META_ELLIPSE, {40, 40, 0, 0});
  w.Record(META_PIE, {0, 20, 20, 40, 40, 40, 0, 0});
  w.Record(META_POLYGON, {3, 0, 0, 50, 0, 0, 50});
  // This is two polygons of 3 points each, followed by their 6 points.
  w.Record(META_POLYPOLYGON, {2, 3, 3, 0, 0, 9, 0, 0, 9, 20, 20, 29, 20, 20, 29});
  // 0xFFFF is -1 as a signed word, which restores the state saved just before, so the clip
  // rectangle no longer limits the lines that follow.
  w.Record(META_RESTOREDC, {0xFFFF});
  w.Record(META_MOVETO, {5, 5});
  w.Record(META_LINETO, {80, 150});
  w.Record(META_DELETEOBJECT, {1});
  // 0xFFEC is -20 as a signed word, and a weight of 700 is bold. The face name is packed two
  // characters to a word, low byte first.
  w.Record(META_CREATEFONTINDIRECT, {0xFFEC, 0, 0, 0, 700, 0, 0, 'A' | 'r' << 8, 'i' | 'a' << 8, 'l'});
  w.Record(META_SELECTOBJECT, {1});
  w.Record(META_SETTEXTCOLOR, {red[0], red[1]});
  w.Record(META_SETBKMODE, {TRANSPARENT});
  // The record holds the length 2, the packed "OK", and then y and x.
  w.Record(META_TEXTOUT, {2, 'O' | 'K' << 8, 30, 30});
  // ETO_OPAQUE brings a rectangle before the text, and each of the two characters has an advance
  // of 8.
  w.Record(META_EXTTEXTOUT, {60, 60, 2, ETO_OPAQUE, 0, 0, 100, 100, 'h' | 'i' << 8, 8, 8});
  w.Record(META_STRETCHDIB, {rop[0], rop[1], DIB_RGB_COLORS, 2, 2, 0, 0, 30, 30, 60, 60},
           metafile_test::Dib24({{RGB(1, 2, 3), RGB(200, 0, 0)}, {RGB(0, 200, 0), RGB(0, 0, 200)}}));
  w.Record(META_CREATEREGION, {0, 6, 0, 0, 0, 1, 0, 0, 0, 20, 20, 2, 0, 20, 0, 20, 2});
  w.Record(META_SELECTCLIPREGION, {2});
  w.Record(META_FILLREGION, {2, 0});
  return w;
}

// Copies the bytes unchanged into the string, zero bytes included.
std::string Text(const std::vector<BYTE>& b) { return {b.begin(), b.end()}; }

}  // namespace

// The placeable seed wraps the same records as the plain seed in a header that carries the bounds
// box and 1440.
std::vector<Seed> Seeds() {
  // The other three seeds come from shared workloads, kept small by their count arguments.
  return {{"placeable.wmf", Text(Drawing().FinishPlaceable({0, 0, 200, 100}, 1440))},
          {"plain.wmf", Text(Drawing().Finish())},
          // Small forms of the files whose drawing costs much for what they show.
          {"wide_pen.wmf", Text(metafile_test::WmfWidePenPolyline(12))},
          {"stacked_text.wmf", Text(metafile_test::WmfStackedText(40))},
          {"full_object_table.wmf", Text(metafile_test::WmfFullObjectTable(4, 16))}};
}

}  // namespace fuzz_seeds
