// The records of Windows-format metafiles (16-bit coordinates, parameters mostly in reverse order).
// The window that the picture shows is fitted to its frame, so the viewport records, which only
// make sense on the writer's device, are left alone.

#include "metafile/metafile_object.h"
#include "metafile/object_records.h"
#include "metafile/record_reader.h"

namespace metafile {

namespace {

// The record starts with its size in words (a DWORD) and its function (a WORD), so parameter word
// i sits at byte 6 + 2i of the record.
constexpr std::size_t kParams = 6;  // after the size (DWORD) and the function (WORD)

// Built anew for each record in PlayWindowsFormat: it reads that one record through r_ and turns
// it into calls on the Player, whose state and object table persist from record to record.
class WindowsFormatPlayer {
 public:
  WindowsFormatPlayer(Player& p, RecordReader& r) : p_(p), r_(r) {}
  void Play(WORD function);

 private:
  // W, S and D read parameter word i as unsigned, as signed (widened to double) and as a DWORD
  // over words i and i+1; the callers check r_.Bad() after reading before they act on the values.
  WORD W(int i) { return r_.U16(kParams + 2 * static_cast<std::size_t>(i)); }
  double S(int i) { return r_.S16(kParams + 2 * static_cast<std::size_t>(i)); }
  DWORD D(int i) { return r_.U32(kParams + 2 * static_cast<std::size_t>(i)); }
  // A point stored y first, then x, from word i.
  DPoint YX(int i) { return {S(i + 1), S(i)}; }
  // The record's length in 16-bit words, header included; Blit compares it with the function's
  // parameter count.
  std::size_t Words() const { return r_.Size() / 2; }

  // Reads `count` points stored x then y, 4 bytes each, from byte `at`; when the array does not
  // fit, the record is marked bad and the result is empty, so callers must test Bad before
  // drawing.
  std::vector<DPoint> Points(std::size_t at, std::size_t count) {
    std::vector<DPoint> points;
    if (!r_.HasArray(at, count, 4)) return r_.MarkBad(), points;
    for (std::size_t i = 0; i < count; ++i)
      points.push_back({double(r_.S16(at + 4 * i)), double(r_.S16(at + 4 * i + 2))});
    return points;
  }
  // Box from left, top, right, bottom stored as bottom, right, top, left at word i.
  void Box(int i, DPoint& a, DPoint& b) {
    // Words i..i+3 hold bottom, right, top, left: for words 3, 4, 1, 2 this gives a = (2, 1) and b
    // = (4, 3).
    b = {S(i + 1), S(i)};
    a = {S(i + 3), S(i + 2)};
  }

  // In the Windows format a create record takes the lowest free slot, not an index from the
  // record.
  TableObject* NewObject() { return p_.NewObject(); }
  void OffsetWindowOrg();
  void ScaleWindowExt();
  void ArcShape(ArcKind kind);
  void Polygon();
  void Polyline();
  void PolyPolygon();
  void Text(bool extended);
  void Blit(WORD function);
  void CreatePen();
  void CreateBrush();
  void CreateDibPatternBrush();
  void CreatePatternBrush();
  void CreateFont();
  void CreatePalette();
  void CreateRegion();
  void SelectObject();
  void DeleteObject();
  void SelectClipRegion();
  void FillRegion();

  Player& p_;
  RecordReader& r_;
};

// Five signed words (height, width, escapement, orientation, weight), then eight single bytes from
// byte kParams + 10, then the face name up to its NUL.
void WindowsFormatPlayer::CreateFont() {
  LOGFONTA f{};
  f.lfHeight = static_cast<LONG>(S(0));
  f.lfWidth = static_cast<LONG>(S(1));
  f.lfEscapement = static_cast<LONG>(S(2));
  f.lfOrientation = static_cast<LONG>(S(3));
  f.lfWeight = static_cast<LONG>(S(4));
  const std::size_t b = kParams + 10;
  f.lfItalic = r_.U8(b), f.lfUnderline = r_.U8(b + 1), f.lfStrikeOut = r_.U8(b + 2), f.lfCharSet = r_.U8(b + 3);
  f.lfOutPrecision = r_.U8(b + 4), f.lfClipPrecision = r_.U8(b + 5), f.lfQuality = r_.U8(b + 6);
  f.lfPitchAndFamily = r_.U8(b + 7);
  // Stops at a NUL, at the record's end or after LF_FACESIZE - 1 characters, so the
  // zero-initialised lfFaceName always keeps a terminating NUL; a name that runs to the record's
  // end is not an error.
  for (std::size_t i = 0; i + 1 < LF_FACESIZE && r_.Has(b + 8 + i, 1) && r_.U8(b + 8 + i) != 0; ++i)
    f.lfFaceName[i] = static_cast<char>(r_.U8(b + 8 + i));
  // A bad read creates no object, so no slot is filled.
  if (r_.Bad()) return;
  if (TableObject* o = NewObject()) {
    o->kind = TableObject::Font;
    o->font = FontSpec{f, -1};
  }
}

// A region object: a header, then scans of a top, a bottom and pairs of left and right.
void WindowsFormatPlayer::CreateRegion() {
  // Word 5 of the region header is the scan count; the scans begin after the 11-word header, at
  // byte kParams + 22.
  std::size_t scans = W(5);
  std::size_t at = kParams + 22;
  std::vector<RECT> rects;
  for (std::size_t s = 0; s < scans && !r_.Bad(); ++s) {
    // A scan is a count word, top, bottom, `count` words of left/right pairs and a trailing copy
    // of the count: 6 + 2 * count + 2 bytes, so count 2 takes 12 bytes. HasArray checks the pairs
    // and the trailing word together.
    std::size_t count = r_.U16(at);
    LONG top = r_.S16(at + 2), bottom = r_.S16(at + 4);
    if (count % 2 != 0 || !r_.HasArray(at + 6, count + 1, 2)) return r_.MarkBad();
    for (std::size_t i = 0; i < count / 2; ++i) {
      LONG left = r_.S16(at + 6 + 4 * i), right = r_.S16(at + 8 + 4 * i);
      // Empty or inverted spans are dropped and add no rectangle.
      if (left < right && top < bottom) rects.push_back({left, top, right, bottom});
    }
    at += 6 + 2 * count + 2;
  }
  // A bad scan anywhere discards the whole region; no slot is taken.
  if (r_.Bad()) return;
  if (TableObject* o = NewObject()) {
    o->kind = TableObject::Region;
    o->region = std::move(rects);
  }
}

void WindowsFormatPlayer::PolyPolygon() {
  // Word 0 is the polygon count, then one point count per polygon, then every polygon's points
  // back to back: for 2 polygons of 3 and 4 points, the counts are at bytes 8 and 10 and the
  // points start at byte 12, the second polygon at 24.
  std::size_t polygons = W(0);
  std::size_t countsAt = kParams + 2;
  if (!r_.HasArray(countsAt, polygons, 2)) return r_.MarkBad();
  std::size_t at = countsAt + 2 * polygons;
  std::vector<std::vector<DPoint>> all;
  // Points marks the record bad when a polygon does not fit, which ends the loop and suppresses
  // the drawing.
  for (std::size_t i = 0; i < polygons && !r_.Bad(); ++i) {
    std::size_t n = r_.U16(countsAt + 2 * i);
    all.push_back(Points(at, n));
    at += 4 * n;
  }
  if (!r_.Bad()) p_.Polygons(all);
}

// ExtTextOut stores y, x, count and options, then a rectangle of four words only when ETO_OPAQUE
// or ETO_CLIPPED is set, then the string padded to even length and optional dx words; TextOut
// stores count, the padded string, then y and x.
void WindowsFormatPlayer::Text(bool extended) {
  DPoint at;
  std::size_t count, textAt;
  UINT options = 0;
  RECT rect{};
  if (extended) {
    at = YX(0);
    count = W(2);
    options = W(3);
    textAt = kParams + 8;
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
      // Unlike most parameters, the clipping rectangle is stored in left, top, right, bottom
      // order.
      rect = {static_cast<LONG>(S(4)), static_cast<LONG>(S(5)), static_cast<LONG>(S(6)), static_cast<LONG>(S(7))};
      textAt += 8;
    }
  } else {
    count = W(0);
    textAt = kParams + 2;
    // The string is padded to an even byte count: 5 characters take 6 bytes, so y lies at byte 14
    // and x at byte 16.
    std::size_t after = textAt + ((count + 1) & ~std::size_t{1});
    at = {double(r_.S16(after + 2)), double(r_.S16(after))};
  }
  // Checked after the position has been read, so a truncated TextOut record is marked bad instead
  // of drawn.
  if (r_.Bad() || !r_.Has(textAt, count)) return r_.MarkBad();
  std::string text(reinterpret_cast<const char*>(r_.At(textAt)), count);
  std::vector<int> dx;
  std::size_t dxAt = textAt + ((count + 1) & ~std::size_t{1});
  // The dx array is optional: it is used only when one word per byte fits, and its absence does
  // not mark the record bad.
  if (extended && r_.HasArray(dxAt, count, 2))
    for (std::size_t i = 0; i < count; ++i) dx.push_back(r_.S16(dxAt + 2 * i));
  p_.Text(at, options, options & (ETO_OPAQUE | ETO_CLIPPED) ? &rect : nullptr, text, dx);
}

// Plays the three DIB transfer records; the forms without a bitmap become PatBlt with the same
// raster operation.
void WindowsFormatPlayer::Blit(WORD function) {
  DWORD rop = D(0);
  // The forms without a bitmap have one word more than the function's parameter count says.
  bool noBitmap = Words() == 3u + (function >> 8);
  DPoint src, srcSize, dest, destSize;
  std::size_t dibAt = 0;
  switch (function) {
    case META_DIBBITBLT:
      if (noBitmap) return p_.PatBlt(YX(7), YX(5), rop);
      // DIBBITBLT stores no source extent; the source is as large as the destination.
      src = YX(2), destSize = YX(4), dest = YX(6), srcSize = destSize;
      dibAt = kParams + 16;
      break;
    case META_DIBSTRETCHBLT:
      if (noBitmap) return p_.PatBlt(YX(9), YX(7), rop);
      srcSize = YX(2), src = YX(4), destSize = YX(6), dest = YX(8);
      dibAt = kParams + 20;
      break;
    default:  // META_STRETCHDIB
      // A STRETCHDIB whose colours are not DIB_RGB_COLORS is skipped without being marked bad.
      if (W(2) != DIB_RGB_COLORS) return;
      srcSize = YX(3), src = YX(5), destSize = YX(7), dest = YX(9);
      dibAt = kParams + 22;
      break;
  }
  if (r_.Bad()) return;
  std::optional<DibSource> dib = ReadPackedDib(r_, dibAt);
  // A packed DIB that fails validation marks the record bad and draws nothing.
  if (!dib) return r_.MarkBad();
  // Source coordinates are truncated to whole pixels.
  p_.StretchDib(dest, destSize, int(src.x), int(src.y), int(srcSize.x), int(srcSize.y), dib->Info(), dib->bits, rop);
}

void WindowsFormatPlayer::OffsetWindowOrg() {
  // Both offsets are added to the current window origin; the record stores y before x.
  DPoint d = YX(0);
  DPoint& org = p_.state.page.windowOrg;
  org.x += d.x, org.y += d.y;
}

void WindowsFormatPlayer::ScaleWindowExt() {
  // The words are y denominator, y numerator, x denominator, x numerator: an extent of 100 x 200
  // scaled by 3/2 in x and 1/4 in y becomes 150 x 50.
  double yDenom = S(0), yNum = S(1), xDenom = S(2), xNum = S(3);
  // A zero denominator leaves the extent unchanged and marks the play malformed.
  if (xDenom == 0 || yDenom == 0) return p_.Malformed();
  DPoint& ext = p_.state.page.windowExt;
  ext.x = ext.x * xNum / xDenom;
  ext.y = ext.y * yNum / yDenom;
}

void WindowsFormatPlayer::ArcShape(ArcKind kind) {
  DPoint a, b;
  // The bounding box is at words 4..7, the start point at words 2..3 and the end point at words
  // 0..1, the reverse of the call's order.
  Box(4, a, b);
  p_.ArcShape(kind, a, b, YX(2), YX(0));
}

void WindowsFormatPlayer::Polygon() {
  auto points = Points(kParams + 2, W(0));
  if (!r_.Bad()) p_.Polygons({points});
}

void WindowsFormatPlayer::Polyline() {
  auto points = Points(kParams + 2, W(0));
  if (!r_.Bad()) p_.Polyline(points);
}

void WindowsFormatPlayer::CreatePen() {
  // Style in word 0, width in words 1..2 (only its x is meaningful to the GDI), colour as a DWORD
  // in words 3..4.
  LOGPEN pen{W(0), {static_cast<LONG>(S(1)), static_cast<LONG>(S(2))}, D(3)};
  if (r_.Bad()) return;
  if (TableObject* o = NewObject()) o->kind = TableObject::Pen, o->pen = pen;
}

void WindowsFormatPlayer::CreateBrush() {
  UINT style = W(0);
  // Style in word 0, colour as a DWORD in words 1..2, hatch in word 3.
  COLORREF color = D(1);
  WORD hatch = W(3);
  if (r_.Bad()) return;
  if (TableObject* o = NewObject()) o->kind = TableObject::Brush, o->brush = MakeBrush(style, color, hatch);
}

void WindowsFormatPlayer::CreateDibPatternBrush() {
  // The packed DIB follows two words, at byte kParams + 4.
  std::optional<DibSource> dib = ReadPackedDib(r_, kParams + 4);
  if (!dib) return r_.MarkBad();
  if (TableObject* o = NewObject()) o->kind = TableObject::Brush, o->brush = MakePatternBrush(*dib);
}

// A device-dependent pattern: kept as a hollow brush in its slot.
void WindowsFormatPlayer::CreatePatternBrush() {
  // It still takes a slot, so the slot numbers of later records stay in line.
  if (TableObject* o = NewObject()) o->kind = TableObject::Brush, o->brush = MakeBrush(BS_NULL, 0, 0);
}

void WindowsFormatPlayer::CreatePalette() {
  // The slot is taken only to keep the numbering; palettes have no effect on the picture.
  if (TableObject* o = NewObject()) o->kind = TableObject::Palette;
}

void WindowsFormatPlayer::SelectObject() {
  // Slot marks the play malformed for an index out of range; nothing is selected then.
  if (TableObject* o = p_.Slot(W(0)); o && !r_.Bad()) p_.Select(*o);
}

void WindowsFormatPlayer::DeleteObject() {
  WORD index = W(0);
  if (!r_.Bad()) p_.FreeObject(index);
}

void WindowsFormatPlayer::SelectClipRegion() {
  // A slot that holds no region passes null, which with RGN_COPY removes the metafile's own clip
  // region.
  if (TableObject* o = p_.Slot(W(0)); o && !r_.Bad())
    p_.SelectClip(o->kind == TableObject::Region ? &o->region : nullptr, false, RGN_COPY);
}

void WindowsFormatPlayer::FillRegion() {
  // Region slot in word 0, brush slot in word 1; slots of the wrong kinds mark the play malformed
  // and draw nothing.
  TableObject* region = p_.Slot(W(0));
  TableObject* brush = p_.Slot(W(1));
  if (!region || !brush || r_.Bad()) return;
  if (region->kind != TableObject::Region || brush->kind != TableObject::Brush) return p_.Malformed();
  p_.FillRegion(region->region, static_cast<HBRUSH>(brush->brush.get()));
}

void WindowsFormatPlayer::Play(WORD function) {
  // State records write the shared PlayState directly; drawing and object records are decoded and
  // forwarded to the Player.
  PlayState& s = p_.state;
  DPoint a, b;
  switch (function) {
    case META_SETBKCOLOR: s.bkColor = D(0); break;
    case META_SETTEXTCOLOR: s.textColor = D(0); break;
    case META_SETBKMODE: s.bkMode = W(0); break;
    case META_SETROP2: s.rop2 = W(0); break;
    case META_SETPOLYFILLMODE: s.polyFillMode = W(0); break;
    case META_SETSTRETCHBLTMODE: s.stretchMode = W(0); break;
    case META_SETTEXTALIGN: s.textAlign = W(0); break;
    // Any mode but isotropic plays as anisotropic, since the window is always fitted to the frame.
    case META_SETMAPMODE: s.page.SetMode(W(0) == MM_ISOTROPIC ? MM_ISOTROPIC : MM_ANISOTROPIC); break;
    case META_SETWINDOWORG: s.page.windowOrg = YX(0); break;
    case META_SETWINDOWEXT: s.page.windowExt = YX(0); break;
    case META_OFFSETWINDOWORG: OffsetWindowOrg(); break;
    case META_SCALEWINDOWEXT: ScaleWindowExt(); break;
    case META_SAVEDC: p_.Save(); break;
    // A negative level restores relative to the current one.
    case META_RESTOREDC: p_.Restore(static_cast<int>(S(0))); break;
    case META_MOVETO: p_.MoveTo(YX(0)); break;
    case META_LINETO: p_.LineTo(YX(0)); break;
    case META_RECTANGLE: Box(0, a, b), p_.Rectangle(a, b); break;
    case META_ELLIPSE: Box(0, a, b), p_.Ellipse(a, b); break;
    // The corner's size is in words 0..1 and the box in words 2..5.
    case META_ROUNDRECT: Box(2, a, b), p_.RoundRect(a, b, YX(0)); break;
    case META_ARC: ArcShape(ArcKind::Arc); break;
    case META_CHORD: ArcShape(ArcKind::Chord); break;
    case META_PIE: ArcShape(ArcKind::Pie); break;
    case META_POLYGON: Polygon(); break;
    case META_POLYLINE: Polyline(); break;
    case META_POLYPOLYGON: PolyPolygon(); break;
    // The colour DWORD comes first, then the point at words 2..3.
    case META_SETPIXEL: p_.SetPixel(YX(2), D(0)); break;
    // The raster operation DWORD is in words 0..1, the size at words 2..3 and the position at
    // words 4..5.
    case META_PATBLT: p_.PatBlt(YX(4), YX(2), D(0)); break;
    case META_TEXTOUT: Text(false); break;
    case META_EXTTEXTOUT: Text(true); break;
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB: Blit(function); break;
    case META_INTERSECTCLIPRECT: Box(0, a, b), p_.IntersectClip(a, b); break;
    case META_EXCLUDECLIPRECT: Box(0, a, b), p_.ExcludeClip(a, b); break;
    case META_CREATEPENINDIRECT: CreatePen(); break;
    case META_CREATEBRUSHINDIRECT: CreateBrush(); break;
    case META_DIBCREATEPATTERNBRUSH: CreateDibPatternBrush(); break;
    case META_CREATEPATTERNBRUSH: CreatePatternBrush(); break;
    case META_CREATEFONTINDIRECT: CreateFont(); break;
    case META_CREATEPALETTE: CreatePalette(); break;
    case META_CREATEREGION: CreateRegion(); break;
    case META_SELECTOBJECT: SelectObject(); break;
    case META_DELETEOBJECT: DeleteObject(); break;
    case META_SELECTCLIPREGION: SelectClipRegion(); break;
    case META_FILLREGION: FillRegion(); break;
    default: break;  // records without a picture of their own (palettes, escapes) or not known
  }
}

}  // namespace

// Sets up the mapping from the metafile's window to its frame, then plays records until META_EOF,
// the end of the bytes or the end of the record budget.
bool PlayWindowsFormat(HDC dc, const MetafileObject& m, const Matrix& fit) {
  Player player(dc, fit, m.objectSlots);
  const ENHMETAHEADER& h = m.header;
  // The picture's window in its frame, measured in reference pixels.
  PageMapping& page = player.state.page;
  page.mode = MM_ANISOTROPIC;
  const double pxPerMmX = m.pixelsPerMm.x, pxPerMmY = m.pixelsPerMm.y;
  // The frame is in hundredths of a millimetre: a right edge of 2000 (20 mm) at 4 pixels per mm
  // gives a viewport width of 80 reference pixels.
  page.viewportExt = {h.rclFrame.right * pxPerMmX / 100, h.rclFrame.bottom * pxPerMmY / 100};
  page.windowOrg = m.windowOrg;
  // Without a window extent of its own (either component zero), the window takes the viewport's
  // extent, mapping one logical unit to one reference pixel.
  page.windowExt = m.windowExt.x != 0 && m.windowExt.y != 0 ? m.windowExt : page.viewportExt;

  std::size_t at = sizeof(METAHEADER);
  while (at < m.bytes.size() && player.NextRecord()) {
    RecordReader r(m.bytes.data() + at, m.bytes.size() - at);
    // The size field counts 16-bit words.
    std::size_t bytes = std::size_t{r.U32(0)} * 2;
    WORD function = r.U16(4);
    if (function == META_EOF) break;
    // This reader covers only the current record, so reads past its declared size do not reach
    // into the next record.
    RecordReader record(m.bytes.data() + at, bytes);
    WindowsFormatPlayer(player, record).Play(function);
    // A bad record marks the play malformed but the play goes on with the next record.
    if (record.Bad()) player.Malformed();
    at += bytes;
  }
  // False when any record was malformed or the budget ran out.
  return player.Ok();
}

}  // namespace metafile
