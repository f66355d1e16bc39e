#pragma once
// Metafiles that make the player work hard for what they hold (wide pens, huge and stacked text,
// clip regions of many rectangles, full-page fills repeated, deep SaveDC, a full object table, a
// long Bezier curve, many fonts, combs), drawings of many full-page layers that are still drawn
// (posters, pictures, gradients), an ordinary A0 drawing to hold the pictures of real files to, and
// the one-rectangle A0 page that costs are compared with. Counts are parameters, so fuzz seeds take
// small versions of the same files.
#include <cmath>
#include <string>
#include <vector>

#include "win32/testing/metafile_writer.h"

namespace metafile_test {

// An A0 page upright, in 0.01 mm, and in pixels of the 96-dpi reference device.
constexpr RECTL kA0Frame{0, 0, 84100, 118900};
constexpr int kA0Width = 3179, kA0Height = 4494;

struct Workload {
  std::string name;  // a file name, its extension telling the format
  std::vector<BYTE> bytes;
};

namespace workload_detail {

inline DWORD U(int v) { return static_cast<DWORD>(v); }

inline void SolidBrush(EmfWriter& w, DWORD slot, COLORREF color) {
  w.Record(EMR_CREATEBRUSHINDIRECT, {slot, BS_SOLID, color, 0});
  w.Record(EMR_SELECTOBJECT, {slot});
}

inline void Pen(EmfWriter& w, DWORD slot, int width, COLORREF color) {
  w.Record(EMR_CREATEPEN, {slot, PS_SOLID, U(width), 0, color});
  w.Record(EMR_SELECTOBJECT, {slot});
}

inline void Font(EmfWriter& w, DWORD slot, int height) {
  std::vector<BYTE> face = Utf16(u"Arial");
  face.resize(64, 0);
  w.Record(EMR_EXTCREATEFONTINDIRECTW, {slot, U(-height), 0, 0, 0, 400, 0, 0}, face);
  w.Record(EMR_SELECTOBJECT, {slot});
}

// ExtTextOutW of `text` at (x, y); `dx` empty or one advance per character.
inline void Text(EmfWriter& w, int x, int y, const std::u16string& text, const std::vector<int>& dx) {
  const DWORD count = static_cast<DWORD>(text.size());
  const DWORD stringBytes = (count * 2 + 3) & ~DWORD{3};
  std::vector<BYTE> tail = Utf16(text);
  tail.resize(stringBytes, 0);
  for (int d : dx) Put32(tail, U(d));
  w.Record(EMR_EXTTEXTOUTW,
           {0, 0, 0, 0, 1, 0, 0, U(x), U(y), count, 76, 0, 0, 0, 0, 0, dx.empty() ? 0 : 76 + stringBytes}, tail);
}

inline void StretchDib(EmfWriter& w, const std::vector<BYTE>& dib, int srcW, int srcH, RECT to) {
  w.Record(EMR_STRETCHDIBITS,
           {0, 0, 0, 0, U(to.left), U(to.top), 0, 0, U(srcW), U(srcH), 80, 40, 120, static_cast<DWORD>(dib.size() - 40),
            DIB_RGB_COLORS, SRCCOPY, U(to.right - to.left), U(to.bottom - to.top)},
           dib);
}

// EMR_EXTSELECTCLIPRGN of the rectangles (reference pixels).
inline void SelectClip(EmfWriter& w, const std::vector<RECT>& rects, int mode) {
  const DWORD data = 32 + 16 * static_cast<DWORD>(rects.size());
  std::vector<DWORD> values{data, U(mode), 32, 1, static_cast<DWORD>(rects.size()), data - 32, 0, 0, 0, 0};
  for (const RECT& r : rects) values.insert(values.end(), {U(r.left), U(r.top), U(r.right), U(r.bottom)});
  w.Record(EMR_EXTSELECTCLIPRGN, values);
}

inline std::vector<BYTE> A0(const EmfWriter& w) { return w.Finish(kA0Frame); }

// A rectangle over the whole page in the selected brush.
inline void FillPage(EmfWriter& w) { w.Record(EMR_RECTANGLE, {0, 0, U(kA0Width), U(kA0Height)}); }

// A WMF whose window is the A0 page in pixels of a 96-dpi screen.
inline void A0Window(WmfWriter& w) { w.Record(META_SETWINDOWEXT, {kA0Height, kA0Width}); }

// A 24-bit DIB of side x side in bands of colour.
inline std::vector<BYTE> Bands(int side, int seed) {
  std::vector<std::vector<COLORREF>> rows(static_cast<std::size_t>(side));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      rows[static_cast<std::size_t>(y)].push_back(
          RGB((x * 40 + seed * 70) & 0xFF, (y * 30 + seed * 20) & 0xFF, ((x + y) * 25 + seed * 90) & 0xFF));
  return Dib24(rows);
}

// A zigzag of `points` points between the page's left and right edges, top to bottom.
inline std::vector<DWORD> Zigzag16(int points) {
  std::vector<DWORD> values{0, 0, 0, 0, U(points)};
  for (int i = 0; i < points; ++i)
    values.push_back(EmfWriter::Pt16(i % 2 ? kA0Width : 0, static_cast<int>(i * (kA0Height - 1L) / points)));
  return values;
}

}  // namespace workload_detail

// The control: one filled rectangle on an A0 page.
inline std::vector<BYTE> A0OneRectangle() {
  using namespace workload_detail;
  EmfWriter w;
  SolidBrush(w, 1, RGB(30, 90, 200));
  w.Record(EMR_RECTANGLE, {100, 100, 1100, 700});
  return A0(w);
}

// A polyline of `points` points zigzagging across an A0 page with a 64-pixel pen.
inline std::vector<BYTE> EmfWidePenPolyline(int points) {
  using namespace workload_detail;
  EmfWriter w;
  Pen(w, 1, 64, RGB(200, 0, 0));
  w.Record(EMR_POLYLINE16, Zigzag16(points));
  return A0(w);
}

inline std::vector<BYTE> WmfWidePenPolyline(int points) {
  using namespace workload_detail;
  WmfWriter w;
  A0Window(w);
  w.Record(META_CREATEPENINDIRECT, {PS_SOLID, 64, 0, 200, 0});
  w.Record(META_SELECTOBJECT, {0});
  std::vector<int> words{points};
  for (int i = 0; i < points; ++i)
    words.insert(words.end(), {i % 2 ? kA0Width : 0, static_cast<int>(i * (kA0Height - 1L) / points)});
  w.Record(META_POLYLINE, words);
  return w.Finish();
}

// `glyphs` characters of a 1,024-pixel font in one record, most of them far off the page.
inline std::vector<BYTE> EmfHugeText(int glyphs) {
  using namespace workload_detail;
  EmfWriter w;
  Font(w, 1, 1024);
  std::u16string text;
  for (int i = 0; i < glyphs; ++i) text += static_cast<char16_t>(u'A' + i % 26);
  Text(w, 0, 1200, text, {});
  return A0(w);
}

// `glyphs` characters of a 1,024-pixel font all on one spot (every advance zero).
inline std::vector<BYTE> EmfStackedText(int glyphs) {
  using namespace workload_detail;
  EmfWriter w;
  Font(w, 1, 1024);
  std::u16string text;
  for (int i = 0; i < glyphs; ++i) text += static_cast<char16_t>(u'A' + i % 26);
  Text(w, 500, 1200, text, std::vector<int>(static_cast<std::size_t>(glyphs), 0));
  return A0(w);
}

inline std::vector<BYTE> WmfStackedText(int glyphs) {
  using namespace workload_detail;
  WmfWriter w;
  A0Window(w);
  std::vector<BYTE> font{0, 0, 0, 0, 0, 0, 0, 0, 'A', 'r', 'i', 'a', 'l', 0};
  w.Record(META_CREATEFONTINDIRECT, {-1024, 0, 0, 0, 400}, font);
  w.Record(META_SELECTOBJECT, {0});
  std::vector<BYTE> tail;
  for (int i = 0; i < glyphs; ++i) tail.push_back(static_cast<BYTE>('A' + i % 26));
  if (tail.size() % 2) tail.push_back(0);
  for (int i = 0; i < glyphs; ++i) Put16(tail, 0);
  w.Record(META_EXTTEXTOUT, {1200, 500, glyphs, 0}, tail);
  return w.Finish();
}

// A clip region of `count` small rectangles over the page, then the page filled through it.
inline std::vector<BYTE> EmfClipOfManyRectangles(int count) {
  using namespace workload_detail;
  EmfWriter w;
  std::vector<RECT> rects;
  const int columns = 100;
  for (int i = 0; i < count; ++i) {
    const int x = (i % columns) * 31, y = (i / columns) * 22 % kA0Height;
    rects.push_back({x, y, x + 20, y + 10});
  }
  SelectClip(w, rects, RGN_COPY);
  SolidBrush(w, 1, RGB(0, 120, 0));
  FillPage(w);
  return A0(w);
}

// `count` rectangles excluded from the clip one record at a time, then the page filled.
inline std::vector<BYTE> EmfManyExcludedRectangles(int count) {
  using namespace workload_detail;
  EmfWriter w;
  const int columns = 150;
  for (int i = 0; i < count; ++i) {
    const int x = (i % columns) * 21, y = (i / columns) * 22 % kA0Height;
    w.Record(EMR_EXCLUDECLIPRECT, {U(x), U(y), U(x + 10), U(y + 10)});
  }
  SolidBrush(w, 1, RGB(0, 0, 120));
  FillPage(w);
  return A0(w);
}

// A clip path of `teeth` teeth, each the page's height, then the page filled through it.
inline std::vector<BYTE> EmfSawToothClipPath(int teeth) {
  using namespace workload_detail;
  EmfWriter w;
  w.Record(EMR_BEGINPATH, {});
  std::vector<DWORD> values{0, 0, 0, 0, U(2 * teeth)};
  for (int i = 0; i < teeth; ++i) {
    const int x = static_cast<int>(i * static_cast<long>(kA0Width) / teeth);
    values.push_back(EmfWriter::Pt16(x, 0));
    values.push_back(EmfWriter::Pt16(x + 1, kA0Height));
  }
  w.Record(EMR_POLYGON16, values);
  w.Record(EMR_ENDPATH, {});
  w.Record(EMR_SELECTCLIPPATH, {RGN_COPY});
  SolidBrush(w, 1, RGB(120, 0, 120));
  FillPage(w);
  return A0(w);
}

// `count` rectangles each covering the page.
inline std::vector<BYTE> EmfPageFills(int count) {
  using namespace workload_detail;
  EmfWriter w;
  for (int i = 0; i < count; ++i) {
    SolidBrush(w, 1 + i % 2, RGB(i & 0xFF, 100, 200));
    FillPage(w);
  }
  return A0(w);
}

// `count` small bitmaps each stretched over the page.
inline std::vector<BYTE> EmfPageBitmaps(int count) {
  using namespace workload_detail;
  EmfWriter w;
  const std::vector<BYTE> dib = Bands(4, 1);
  for (int i = 0; i < count; ++i) StretchDib(w, dib, 4, 4, {0, 0, kA0Width, kA0Height});
  return A0(w);
}

// `count` ellipses over the page drawn with an XOR pen and brush.
inline std::vector<BYTE> EmfXorEllipses(int count) {
  using namespace workload_detail;
  EmfWriter w;
  w.Record(EMR_SETROP2, {R2_XORPEN});
  SolidBrush(w, 1, RGB(90, 160, 30));
  for (int i = 0; i < count; ++i) w.Record(EMR_ELLIPSE, {U(i), U(i), U(kA0Width - i), U(kA0Height - i)});
  return A0(w);
}

// One polygon of `points` points round the page's inscribed ellipse.
inline std::vector<BYTE> EmfPolygonOfManyPoints(int points) {
  using namespace workload_detail;
  EmfWriter w;
  SolidBrush(w, 1, RGB(200, 200, 0));
  std::vector<DWORD> values{0, 0, 0, 0, U(points)};
  const double kTurn = 6.283185307179586;
  for (int i = 0; i < points; ++i) {
    const double a = kTurn * i / points;
    values.push_back(EmfWriter::Pt16(static_cast<int>(kA0Width / 2.0 * (1 + std::cos(a))),
                                     static_cast<int>(kA0Height / 2.0 * (1 + std::sin(a)))));
  }
  w.Record(EMR_POLYGON16, values);
  return A0(w);
}

// `count` SaveDC records on a 99 x 99 picture.
inline std::vector<BYTE> EmfDeepSaveDC(int count) {
  EmfWriter w;
  for (int i = 0; i < count; ++i) w.Record(EMR_SAVEDC, {});
  w.Record(EMR_RECTANGLE, {10, 10, 90, 90});
  return w.Finish({0, 0, 2619, 2619});
}

// An A0 drawing of the kind people make: about 300 shapes with pens one to five pixels wide,
// a page of text and ten bitmaps, some of it clipped.
inline std::vector<BYTE> EmfOrdinaryA0Page() {
  using namespace workload_detail;
  EmfWriter w(16);
  unsigned seed = 12345;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
  };
  SolidBrush(w, 2, RGB(255, 255, 240));
  FillPage(w);
  for (int i = 0; i < 300; ++i) {
    Pen(w, 1, 1 + i % 5, RGB(next(256), next(256), next(256)));
    SolidBrush(w, 2, RGB(next(256), next(256), next(256)));
    const int x = next(kA0Width - 300), y = next(kA0Height - 300), cx = 20 + next(280), cy = 20 + next(280);
    switch (i % 6) {
      case 0: w.Record(EMR_RECTANGLE, {U(x), U(y), U(x + cx), U(y + cy)}); break;
      case 1: w.Record(EMR_ELLIPSE, {U(x), U(y), U(x + cx), U(y + cy)}); break;
      case 2: w.Record(EMR_ROUNDRECT, {U(x), U(y), U(x + cx), U(y + cy), 30, 20}); break;
      case 3:
        w.Record(EMR_PIE, {U(x), U(y), U(x + cx), U(y + cy), U(x + cx), U(y + cy / 2), U(x + cx / 2), U(y)});
        break;
      case 4:
        w.Record(EMR_POLYGON16, {0, 0, 0, 0, 3, EmfWriter::Pt16(x, y + cy), EmfWriter::Pt16(x + cx / 2, y),
                                 EmfWriter::Pt16(x + cx, y + cy)});
        break;
      default:
        w.Record(EMR_POLYLINE16, {0, 0, 0, 0, 4, EmfWriter::Pt16(x, y), EmfWriter::Pt16(x + cx, y + cy / 3),
                                  EmfWriter::Pt16(x, y + 2 * cy / 3), EmfWriter::Pt16(x + cx, y + cy)});
    }
  }
  w.Record(EMR_SAVEDC, {});
  w.Record(EMR_INTERSECTCLIPRECT, {200, 200, 3000, 4300});
  w.Record(EMR_EXCLUDECLIPRECT, {1500, 2000, 1700, 2300});
  Font(w, 3, 40);
  w.Record(EMR_SETBKMODE, {TRANSPARENT});
  w.Record(EMR_SETTEXTCOLOR, {RGB(20, 20, 120)});
  for (int line = 0; line < 90; ++line) {
    std::u16string text = u"Line ";
    text += static_cast<char16_t>(u'0' + line / 10);
    text += static_cast<char16_t>(u'0' + line % 10);
    text += u": the quick brown fox jumps over the lazy dog, 0123456789 times.";
    Text(w, 180, 200 + line * 46, text, {});
  }
  w.Record(EMR_RESTOREDC, {EmfWriter::I(-1)});
  for (int i = 0; i < 10; ++i) {
    const int x = 100 + (i % 5) * 600, y = 3600 + (i / 5) * 420;
    StretchDib(w, Bands(6 + i, i), 6 + i, 6 + i, {x, y, x + 400 + 10 * i, y + 380});
  }
  return A0(w);
}

// A page size: its frame in 0.01 mm and its pixels on the 96-dpi reference device.
struct Page {
  RECTL frame;
  int width, height;
};
constexpr Page kA0Page{kA0Frame, kA0Width, kA0Height};
constexpr Page kA1Page{{0, 0, 59400, 84100}, 2245, 3179};

// The colour of step `i` of the gradients below: the last step's is the one on top.
inline COLORREF GradientColor(int i) { return RGB(i * 7 & 0xFF, 255 - (i * 3 & 0xFF), 60 + (i & 0x7F)); }

// A radial gradient as drawing programs export one: `steps` circles round the page's centre,
// outlined by no pen, each one smaller and drawn over the last; the first covers the page.
inline std::vector<BYTE> EmfRadialGradient(int steps, const Page& page = kA0Page) {
  using namespace workload_detail;
  EmfWriter w;
  w.Record(EMR_SELECTOBJECT, {0x80000000u | NULL_PEN});
  const int cx = page.width / 2, cy = page.height / 2;
  const double outer = std::hypot(cx, cy) + 1;
  for (int i = 0; i < steps; ++i) {
    const int r = static_cast<int>(outer * (steps - i) / steps);
    SolidBrush(w, 1 + i % 2, GradientColor(i));
    w.Record(EMR_ELLIPSE, {U(cx - r), U(cy - r), U(cx + r), U(cy + r)});
  }
  return w.Finish(page.frame);
}

// `count` pictures of 64 x 64 pixels each stretched over the whole page, the last on top.
inline std::vector<BYTE> EmfPagePictures(int count) {
  using namespace workload_detail;
  EmfWriter w;
  for (int i = 0; i < count; ++i) StretchDib(w, Bands(64, i), 64, 64, {0, 0, kA0Width, kA0Height});
  return A0(w);
}

// A Windows-format table of `slots` slots (the most there can be, unless given) nearly filled with
// pens, then `churn` times the last pen deleted and another made: each one goes into the one free
// slot, at the table's end.
inline std::vector<BYTE> WmfFullObjectTable(int churn, int slots = 0xFFFF) {
  WmfWriter w(static_cast<WORD>(slots));
  workload_detail::A0Window(w);
  for (int i = 0; i < slots - 1; ++i) w.Record(META_CREATEPENINDIRECT, {PS_SOLID, 1, 0, i & 0xFF, 0});
  for (int i = 0; i < churn; ++i) {
    w.Record(META_DELETEOBJECT, {slots - 2});
    w.Record(META_CREATEPENINDIRECT, {PS_SOLID, 1, 0, i & 0xFF, 0});
  }
  w.Record(META_SELECTOBJECT, {slots - 2});
  w.Record(META_LINETO, {100, 100});
  return w.Finish();
}

// One Bezier curve of `points` points (a start, then three per piece) zigzagging over the page.
inline std::vector<BYTE> EmfPolyBezier(int points) {
  using namespace workload_detail;
  EmfWriter w;
  w.Record(EMR_POLYBEZIER16, Zigzag16(points));
  return A0(w);
}

// `count` distinct fonts of small sizes, each made, chosen and used for one word.
inline std::vector<BYTE> EmfManyFonts(int count) {
  using namespace workload_detail;
  EmfWriter w;
  std::vector<BYTE> face = Utf16(u"Arial");
  face.resize(64, 0);
  for (int i = 0; i < count; ++i) {
    w.Record(EMR_EXTCREATEFONTINDIRECTW, {1, U(-(8 + i % 32)), U(1 + i / 32), 0, 0, 400, 0, 0}, face);
    w.Record(EMR_SELECTOBJECT, {1});
    Text(w, 40 * (i % 64), 60 * (i / 64 % 64), u"Ab", {});
    w.Record(EMR_DELETEOBJECT, {1});
  }
  return A0(w);
}

// `count` combs over the page: each a polygon of `teeth` teeth the page's height, so that every
// row of the page crosses two edges per tooth.
inline std::vector<BYTE> EmfCombs(int count, int teeth) {
  using namespace workload_detail;
  EmfWriter w;
  SolidBrush(w, 1, RGB(10, 140, 90));
  for (int c = 0; c < count; ++c) {
    std::vector<DWORD> values{0, 0, 0, 0, U(2 * teeth + 2)};
    for (int i = 0; i < teeth; ++i) {
      const int x = static_cast<int>(static_cast<long>(i) * kA0Width / teeth) + c % 2;
      values.push_back(EmfWriter::Pt16(x, kA0Height));
      values.push_back(EmfWriter::Pt16(x + 1, 0));
    }
    values.push_back(EmfWriter::Pt16(kA0Width, kA0Height + 8));
    values.push_back(EmfWriter::Pt16(0, kA0Height + 8));
    w.Record(EMR_POLYGON16, values);
  }
  return A0(w);
}

// Every workload at the size that shows its cost, with the control first.
inline std::vector<Workload> CostlyMetafiles() {
  return {{"a0_one_rectangle.emf", A0OneRectangle()},
          {"wide_pen_polyline.emf", EmfWidePenPolyline(400)},
          {"wide_pen_polyline.wmf", WmfWidePenPolyline(400)},
          {"huge_text.emf", EmfHugeText(10000)},
          {"stacked_text.emf", EmfStackedText(60000)},
          {"stacked_text.wmf", WmfStackedText(30000)},
          {"clip_of_many_rectangles.emf", EmfClipOfManyRectangles(20000)},
          {"many_excluded_rectangles.emf", EmfManyExcludedRectangles(30000)},
          {"saw_tooth_clip_path.emf", EmfSawToothClipPath(900)},
          {"page_fills.emf", EmfPageFills(200)},
          {"page_bitmaps.emf", EmfPageBitmaps(200)},
          {"xor_ellipses.emf", EmfXorEllipses(120)},
          {"polygon_of_many_points.emf", EmfPolygonOfManyPoints(1000000)},
          {"deep_save_dc.emf", EmfDeepSaveDC(1000000)},
          {"radial_gradient.emf", EmfRadialGradient(256)},
          {"page_pictures.emf", EmfPagePictures(8)},
          {"full_object_table.wmf", WmfFullObjectTable(40000)},
          {"poly_bezier.emf", EmfPolyBezier(1000000)},
          {"many_fonts.emf", EmfManyFonts(8000)},
          {"combs.emf", EmfCombs(40, 900)},
          {"ordinary_a0_page.emf", EmfOrdinaryA0Page()}};
}

}  // namespace metafile_test
