// Enhanced metafiles with each kind of record the player draws, in both point sizes, and paths.
#include "seeds.h"
#include "win32/testing/metafile_workloads.h"
#include "win32/testing/metafile_writer.h"

namespace fuzz_seeds {
namespace {

using metafile_test::EmfWriter;

std::string Drawing(bool mapped) {
  EmfWriter w;
  if (mapped) {
    w.Record(EMR_SETMAPMODE, {MM_ANISOTROPIC});
    w.Record(EMR_SETWINDOWEXTEX, {1000, 500});
    w.Record(EMR_SETVIEWPORTEXTEX, {96, 48});
    w.Record(EMR_MODIFYWORLDTRANSFORM, {EmfWriter::F(1), EmfWriter::F(0.5f), 0, EmfWriter::F(1), 0, 0, 2});
  }
  // The pen gets object index 1 and the brush index 2. Later records select or delete these
  // objects by the same indices.
  w.Record(EMR_CREATEPEN, {1, PS_SOLID, 3, 0, RGB(0, 0, 255)});
  w.Record(EMR_SELECTOBJECT, {1});
  w.Record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(0, 255, 0), 0});
  w.Record(EMR_SELECTOBJECT, {2});
  // The save here is popped by the restore below (-1 means the most recent save). So the clip
  // region applies only to the rectangle, round rectangle, ellipse, arc and chord between them.
  w.Record(EMR_SAVEDC, {});
  // 48 is the byte count of the region data that follows: twelve 4-byte values.
  w.Record(EMR_EXTSELECTCLIPRGN, {48, RGN_AND, 32, 3, 1, 16, 0, 0, 90, 90, 0, 0, 90, 90});
  w.Record(EMR_RECTANGLE, {10, 10, 60, 40});
  w.Record(EMR_ROUNDRECT, {5, 5, 90, 90, 20, 20});
  w.Record(EMR_ELLIPSE, {0, 0, 40, 40});
  w.Record(EMR_ARC, {0, 0, 40, 40, 40, 20, 20, 0});
  w.Record(EMR_CHORD, {0, 0, 40, 40, 40, 20, 20, 0});
  w.Record(EMR_RESTOREDC, {EmfWriter::I(-1)});
  // The bounds are left as zeros, and the count 3 is followed by three packed 16-bit points.
  w.Record(EMR_POLYGON16, {0, 0, 0, 0, 3, EmfWriter::Pt16(0, 0), EmfWriter::Pt16(50, 0), EmfWriter::Pt16(0, 50)});
  w.Record(EMR_POLYLINE, {0, 0, 0, 0, 2, 0, 0, 90, 90});
  w.Record(EMR_POLYBEZIER16, {0, 0, 0, 0, 4, EmfWriter::Pt16(0, 0), EmfWriter::Pt16(30, 90), EmfWriter::Pt16(60, -30),
                              EmfWriter::Pt16(90, 60)});
  // There are two polygons of 3 points each, 6 points in all, given as 32-bit coordinate pairs,
  // unlike the 16-bit records around it.
  w.Record(EMR_POLYPOLYGON, {0, 0, 0, 0, 2, 6, 3, 3, 0, 0, 9, 0, 0, 9, 20, 20, 29, 20, 20, 29});
  w.Record(EMR_MOVETOEX, {5, 80});
  w.Record(EMR_LINETO, {80, 5});
  std::vector<BYTE> face = metafile_test::Utf16(u"Arial");
  // The face name is padded with zeros to 64 bytes, which is the fixed 32-character UTF-16 face
  // field of the font record.
  face.resize(64, 0);
  w.Record(EMR_EXTCREATEFONTINDIRECTW, {3, EmfWriter::I(-12), 0, 0, 0, 400, 0, 0}, face);
  w.Record(EMR_SELECTOBJECT, {3});
  w.Record(EMR_SETTEXTCOLOR, {RGB(255, 0, 0)});
  w.Record(EMR_SETTEXTALIGN, {TA_BASELINE | TA_CENTER});
  // The string starts right after the record's fixed fields, at offset 76. Its two UTF-16
  // characters take 4 bytes, so the spacing array, with 7 for each character, begins at offset 80.
  w.Record(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 40, 40, 2, 76, ETO_OPAQUE, 0, 0, 50, 50, 80},
           {'O', 0, 'K', 0, 7, 0, 0, 0, 7, 0, 0, 0});
  std::vector<BYTE> dib = metafile_test::Dib24({{RGB(1, 2, 3), RGB(200, 0, 0)}, {RGB(0, 200, 0), RGB(0, 0, 200)}});
  // The bitmap info sits at offset 80, just past the fixed fields. It is 40 bytes long, so the
  // pixels start at 120 and their size is whatever dib holds past that header. The 2 by 2 source
  // is stretched to 30 by 30.
  w.Record(EMR_STRETCHDIBITS,
           {0, 0, 0, 0, 50, 50, 0, 0, 2, 2, 80, 40, 120, static_cast<DWORD>(dib.size() - 40), DIB_RGB_COLORS, SRCCOPY,
            30, 30},
           dib);
  // The brush deleted here is still selected, so the player must cope with drawing state whose
  // object is gone. The high bit on the next record marks a stock object rather than an index.
  w.Record(EMR_DELETEOBJECT, {2});
  w.Record(EMR_SELECTOBJECT, {0x80000000u | GRAY_BRUSH});
  // As with the clip above, 48 counts the twelve region values that follow the stock brush.
  w.Record(EMR_FILLRGN, {0, 0, 0, 0, 48, 0x80000000u | BLACK_BRUSH, 32, 3, 1, 16, 0, 0, 9, 9, 0, 0, 9, 9});
  std::vector<BYTE> bytes = w.Finish({0, 0, 2540, 1270});
  return {bytes.begin(), bytes.end()};
}

// Every path record, with lines, curves and shapes recorded into paths.
std::string Paths() {
  EmfWriter w;
  w.Record(EMR_CREATEPEN, {1, PS_SOLID, 5, 0, RGB(0, 0, 255)});
  w.Record(EMR_SELECTOBJECT, {1});
  w.Record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(0, 255, 0), 0});
  w.Record(EMR_SELECTOBJECT, {2});
  // The winding fill mode decides which overlapping parts of the figures below are filled.
  w.Record(EMR_SETPOLYFILLMODE, {WINDING});
  w.Record(EMR_BEGINPATH, {});
  w.Record(EMR_MOVETOEX, {40, 5});
  w.Record(EMR_POLYBEZIERTO16,
           {0, 0, 0, 0, 3, EmfWriter::Pt16(60, 5), EmfWriter::Pt16(75, 20), EmfWriter::Pt16(75, 40)});
  w.Record(EMR_POLYLINETO, {0, 0, 0, 0, 2, 40, 40, 5, 20});
  w.Record(EMR_LINETO, {40, 5});
  w.Record(EMR_CLOSEFIGURE, {});
  w.Record(EMR_RECTANGLE, {10, 10, 60, 40});
  w.Record(EMR_ELLIPSE, {0, 0, 40, 40});
  w.Record(EMR_ROUNDRECT, {5, 5, 90, 45, 20, 20});
  w.Record(EMR_ARCTO, {0, 0, 40, 40, 40, 20, 20, 0});
  w.Record(EMR_PIE, {50, 0, 90, 40, 90, 20, 70, 0});
  w.Record(EMR_POLYPOLYGON16,
           {0, 0, 0, 0, 2, 6, 3, 3, EmfWriter::Pt16(0, 0), EmfWriter::Pt16(9, 0), EmfWriter::Pt16(0, 9),
            EmfWriter::Pt16(20, 20), EmfWriter::Pt16(29, 20), EmfWriter::Pt16(20, 29)});
  w.Record(EMR_ENDPATH, {});
  // Flattening turns the bezier, arcs and rounded corners of this path into lines before it is
  // stroked and filled.
  w.Record(EMR_FLATTENPATH, {});
  w.Record(EMR_STROKEANDFILLPATH, {0, 0, 90, 45});
  w.Record(EMR_BEGINPATH, {});
  w.Record(EMR_POLYLINE16, {0, 0, 0, 0, 3, EmfWriter::Pt16(5, 40), EmfWriter::Pt16(45, 5), EmfWriter::Pt16(85, 40)});
  w.Record(EMR_ARC, {0, 0, 40, 40, 40, 20, 20, 0});
  w.Record(EMR_ENDPATH, {});
  // The second path is widened by the 5-wide pen before filling, so the fill covers the outline
  // rather than the shape.
  w.Record(EMR_WIDENPATH, {});
  w.Record(EMR_FILLPATH, {0, 0, 90, 45});
  w.Record(EMR_BEGINPATH, {});
  w.Record(EMR_CHORD, {10, 0, 80, 45, 80, 20, 10, 20});
  w.Record(EMR_ENDPATH, {});
  // The chord's path becomes the clip, intersected with the current one, and clips everything
  // drawn afterwards.
  w.Record(EMR_SELECTCLIPPATH, {RGN_AND});
  w.Record(EMR_BEGINPATH, {});
  w.Record(EMR_RECTANGLE, {0, 0, 20, 20});
  // The rectangle's path is discarded, so the stroke that follows finds no path to draw, and the
  // last rectangle draws through the chord clip.
  w.Record(EMR_ABORTPATH, {});
  w.Record(EMR_STROKEPATH, {0, 0, 90, 45});
  w.Record(EMR_RECTANGLE, {0, 0, 90, 45});
  std::vector<BYTE> bytes = w.Finish({0, 0, 2540, 1270});
  return {bytes.begin(), bytes.end()};
}

// A square over the frame, in the header of the frame and reference device given.
std::string Square(RECTL frame, const metafile_test::EmfReference& device) {
  EmfWriter w;
  w.Record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, RGB(200, 0, 0), 0});
  w.Record(EMR_SELECTOBJECT, {1});
  // The square covers 0 to 100 however the frame and reference device given to Finish describe the
  // picture.
  w.Record(EMR_RECTANGLE, {0, 0, 100, 100});
  std::vector<BYTE> bytes = w.Finish(frame, device);
  return {bytes.begin(), bytes.end()};
}

// Text copies the bytes of the workload builders into a seed's string.
std::string Text(const std::vector<BYTE>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

// Beside the drawings: the 108-byte header with the reference device in micrometres, and a frame
// that declares a picture millions of pixels wide.
std::vector<Seed> Seeds() {
  // Most builders get small counts, so each seed exercises its costly path without making runs
  // slow.
  return {{"plain.emf", Drawing(false)},
          {"mapped.emf", Drawing(true)},
          {"paths.emf", Paths()},
          {"micrometres.emf", Square({0, 0, 4993, 2347}, {.bounds = {0, 0, 188, 88},
                                                          .pixels = {189, 89},
                                                          .millimetres = {49, 23},
                                                          .micrometres = {49940, 23480}})},
          {"far_left_frame.emf", Square({-117440512, 0, 2540, 1270}, {.millimetres = {0, 65278}})},
          // Small forms of the files whose drawing costs much for what they show.
          {"wide_pen.emf", Text(metafile_test::EmfWidePenPolyline(12))},
          {"text_off_the_page.emf", Text(metafile_test::EmfHugeText(40))},
          {"stacked_text.emf", Text(metafile_test::EmfStackedText(40))},
          {"many_clip_rectangles.emf", Text(metafile_test::EmfClipOfManyRectangles(60))},
          {"excluded_rectangles.emf", Text(metafile_test::EmfManyExcludedRectangles(60))},
          {"saw_tooth_clip.emf", Text(metafile_test::EmfSawToothClipPath(30))},
          {"page_fills.emf", Text(metafile_test::EmfPageFills(4))},
          {"page_bitmaps.emf", Text(metafile_test::EmfPageBitmaps(4))},
          {"xor_ellipses.emf", Text(metafile_test::EmfXorEllipses(4))},
          {"save_dc.emf", Text(metafile_test::EmfDeepSaveDC(200))},
          {"radial_gradient.emf", Text(metafile_test::EmfRadialGradient(6))},
          {"page_pictures.emf", Text(metafile_test::EmfPagePictures(2))},
          {"poly_bezier.emf", Text(metafile_test::EmfPolyBezier(31))},
          {"many_fonts.emf", Text(metafile_test::EmfManyFonts(6))},
          {"combs.emf", Text(metafile_test::EmfCombs(2, 12))}};
}

}  // namespace fuzz_seeds
