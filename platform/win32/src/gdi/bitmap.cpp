/*
 * Creates, copies and describes bitmap objects, and moves pixels between them and DIBs held in
 * caller memory. Each bitmap is a BitmapObject that shares ownership of a Surface and carries a
 * flag separating DIB sections from device bitmaps. The creation functions build that Surface
 * (monochrome, screen-compatible, or from a DIB header through ReadDibFormat) and register it with
 * AddBitmap. SetDIBits and GetDIBits lay a full-height DIB view over the caller's scan lines and
 * pass the matching line range to TransferLines. TransferLines copies rows raw when the formats
 * match and otherwise converts them pixel by pixel through colours. The DIB colour-table calls
 * reach the bitmap only through a memory DC's selected bitmap.
 */
#include <algorithm>
#include <cstring>

#include "dc.h"
#include "dib.h"
#include "objects.h"
#include "screen.h"

namespace gdi {

// Every caller in this file checks the result for null before using it.
BitmapObject* FindBitmap(HBITMAP handle) { return Find<BitmapObject>(handle, ObjectKind::Bitmap); }

// The new object shares ownership of the surface; dibSection decides later whether Describe
// reports pixel bits and DIBSECTION data.
HBITMAP AddBitmap(std::shared_ptr<Surface> surface, bool dibSection) {
  auto b = std::make_unique<BitmapObject>();
  b->surface = std::move(surface);
  b->dibSection = dibSection;
  return AddObject(std::move(b));
}

HBITMAP CopyBitmap(HBITMAP source) {
  BitmapObject* b = FindBitmap(source);
  if (!b) return nullptr;
  // The copied Surface's bits still address the source's buffer.
  auto s = std::make_shared<Surface>(*b->surface);
  // Repointing bits at the copy's own storage keeps the two handles from reading and writing the
  // same pixels.
  s->bits = s->storage.data();
  return AddBitmap(std::move(s), b->dibSection);
}

std::shared_ptr<Surface> MonochromeSurface(int width, int height) {
  auto s = std::make_shared<Surface>();
  // The result is 1 bit per pixel with the standard two-entry table, and the monochrome flag marks
  // it for the monochrome rules when blitting.
  s->Allocate(width, height, 1, true);
  s->colorTable = StandardTable(1);
  s->monochrome = true;
  return s;
}

std::shared_ptr<Surface> CompatibleSurface(HDC handle, int width, int height) {
  DeviceContext* dc = FindDC(handle);
  Surface* current = dc ? dc->GetSurface() : nullptr;
  // A zero or negative size gives a 1x1 monochrome surface whatever the DC. An unknown or null DC
  // falls through to the screen format.
  if (width <= 0 || height <= 0) return MonochromeSurface(1, 1);
  // A DC currently drawing into a monochrome surface gets monochrome bitmaps; any other DC gets
  // the screen's depth and colour table.
  if (current && current->monochrome) return MonochromeSurface(width, height);
  const Surface& screen = *ScreenSurface();
  auto s = std::make_shared<Surface>();
  s->Allocate(width, height, screen.bitsPerPixel, true);
  s->colorTable = screen.colorTable;
  return s;
}

// Size is the caller's buffer size and out may be null to ask for the needed size. GetObject
// passes 0 with a null out, so a DIB section then asks for sizeof(BITMAP), not sizeof(DIBSECTION).
int BitmapObject::Describe(int size, void* out) const {
  const Surface& s = *surface;
  // The width in bytes starts as the surface stride, which DIB sections keep and report along with
  // their bits. Device bitmaps leave bmBits null.
  BITMAP bm{0, s.width, s.height, s.stride, 1, static_cast<WORD>(s.bitsPerPixel), nullptr};
  if (dibSection) {
    bm.bmBits = s.bits;
  } else {
    bm.bmWidthBytes =
        static_cast<LONG>(DeviceBitmapStride(s.width, s.bitsPerPixel));  // device bitmaps report WORD rows
  }
  // The full DIBSECTION is written only for a DIB section whose buffer is large enough for one;
  // otherwise a plain BITMAP is written.
  int want = dibSection && size >= static_cast<int>(sizeof(DIBSECTION)) ? static_cast<int>(sizeof(DIBSECTION))
                                                                        : static_cast<int>(sizeof(BITMAP));
  if (!out) return want;
  // A non-null buffer smaller than a BITMAP gets nothing and 0.
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  if (want == static_cast<int>(sizeof(BITMAP))) {
    std::memcpy(out, &bm, sizeof bm);
    return want;
  }
  DIBSECTION ds{};
  ds.dsBm = bm;
  ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
  ds.dsBmih.biWidth = s.width;
  // A negative height marks a top-down DIB.
  ds.dsBmih.biHeight = s.topDown ? -s.height : s.height;
  ds.dsBmih.biPlanes = 1;
  ds.dsBmih.biBitCount = static_cast<WORD>(s.bitsPerPixel);
  // Only the green mask is compared with the constants. Depths other than 16 and 32 are always
  // reported as BI_RGB.
  bool bitfields = (s.bitsPerPixel == 16 && s.greenMask != 0x03E0) || (s.bitsPerPixel == 32 && s.greenMask != 0xFF00);
  ds.dsBmih.biCompression = bitfields ? BI_BITFIELDS : BI_RGB;
  ds.dsBmih.biSizeImage = static_cast<DWORD>(DibImageSize(s));
  // This is the table's entry count, so a surface without a table reports 0.
  ds.dsBmih.biClrUsed = static_cast<DWORD>(s.colorTable.size());
  // Other depths keep the zeroed masks from ds{}.
  if (s.bitsPerPixel == 16 || s.bitsPerPixel == 32) {
    ds.dsBitfields[0] = s.redMask;
    ds.dsBitfields[1] = s.greenMask;
    ds.dsBitfields[2] = s.blueMask;
  }
  std::memcpy(out, &ds, sizeof ds);
  return want;
}

namespace {

// Copies `lines` DIB scan lines (counted from the bottom for bottom-up DIBs) between a DIB in
// memory and a bitmap's surface, converting colours where the formats differ.
void TransferLines(Surface& dib, Surface& bitmap, UINT start, UINT lines, bool toBitmap) {
  // Raw copying needs equal width, depth, masks and colour tables. Table entries are compared on
  // red, green and blue only, and the size test comes first so std::equal never reads past the
  // bitmap's table.
  bool sameFormat = dib.width == bitmap.width && dib.bitsPerPixel == bitmap.bitsPerPixel &&
                    dib.colorTable.size() == bitmap.colorTable.size() &&
                    std::equal(dib.colorTable.begin(), dib.colorTable.end(), bitmap.colorTable.begin(),
                               [](const RGBQUAD& a, const RGBQUAD& b) {
                                 return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
                               }) &&
                    dib.redMask == bitmap.redMask && dib.greenMask == bitmap.greenMask &&
                    dib.blueMask == bitmap.blueMask;
  Surface& from = toBitmap ? dib : bitmap;
  Surface& to = toBitmap ? bitmap : dib;
  // Values are matched against the destination's palette or masks.
  NearestCache nearest(to);
  // At least one element, so a zero-width DIB still has a valid buffer.
  std::vector<DWORD> row(static_cast<std::size_t>(std::max(dib.width, 1)));
  // Columns beyond the narrower of the two widths are left untouched.
  int w = std::min(dib.width, bitmap.width);
  for (UINT i = 0; i < lines; ++i) {
    int scan = static_cast<int>(start + i);
    // For bottom-up DIBs, scan 0 is the last row of each surface. For example, a DIB of height 10
    // and a bitmap of height 8 give yd 9 and yb 7.
    int yd = dib.topDown ? scan : dib.height - 1 - scan;
    int yb = dib.topDown ? scan : bitmap.height - 1 - scan;
    // Scans missing from either surface are skipped, e.g. scan 8 above gives yb -1.
    if (yd < 0 || yd >= dib.height || yb < 0 || yb >= bitmap.height) continue;
    int yFrom = toBitmap ? yd : yb, yTo = toBitmap ? yb : yd;
    if (sameFormat) {
      // Only the shorter stride is copied, so neither row is overrun.
      std::memcpy(to.Row(yTo), from.Row(yFrom), static_cast<std::size_t>(std::min(from.stride, to.stride)));
      continue;
    }
    from.ReadRow(yFrom, 0, w, row.data());
    for (int x = 0; x < w; ++x)
      row[static_cast<std::size_t>(x)] = nearest.ValueOf(from.ColorOf(row[static_cast<std::size_t>(x)]));
    to.WriteRow(yTo, 0, w, row.data());
  }
}

}  // namespace
}  // namespace gdi

using namespace gdi;

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared first so the caller sees null on any failure.
  if (bits) *bits = nullptr;
  auto s = std::make_shared<Surface>();
  // Any non-null section handle makes creation fail.
  if (section || !ReadDibFormat(info, usage, FindDC(dc), *s)) return nullptr;
  // Storage is sized by DibImageSize, and the pointer handed back addresses the surface's own
  // buffer, which lives as long as the bitmap's surface does.
  s->storage = Surface::Storage(DibImageSize(*s));
  s->bits = s->storage.data();
  if (bits) *bits = s->bits;
  return AddBitmap(std::move(s), true);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width < 0 || height < 0 || planes != 1 || bitsPerPixel > 32) return nullptr;
  // A zero dimension is not an error: it yields a 1x1 monochrome bitmap.
  if (width == 0 || height == 0) return AddBitmap(MonochromeSurface(1, 1), false);
  // The pixel count is capped at 2^28 with 64-bit arithmetic; 20000x20000 is 4e8 and fails.
  if (static_cast<std::int64_t>(width) * height > (std::int64_t{1} << 28)) return nullptr;
  std::shared_ptr<Surface> s;
  if (bitsPerPixel <= 1) {
    s = MonochromeSurface(width, height);
  } else {
    // Depths round up to the next supported size: 2 becomes 4, 12 becomes 16, 20 becomes 24, and
    // 25 to 32 become 32.
    int bpp = bitsPerPixel <= 4 ? 4 : bitsPerPixel <= 8 ? 8 : bitsPerPixel <= 16 ? 16 : bitsPerPixel <= 24 ? 24 : 32;
    s = std::make_shared<Surface>();
    s->Allocate(width, height, bpp, true);
    if (bpp <= 8) s->colorTable = StandardTable(bpp);
  }
  if (bits) {
    // Device-bitmap rows are WORD aligned and top-down.
    const auto rowBytes = static_cast<std::size_t>(DeviceBitmapStride(width, s->bitsPerPixel));
    for (int y = 0; y < height; ++y)
      std::memcpy(s->Row(y), static_cast<const BYTE*>(bits) + rowBytes * static_cast<std::size_t>(y), rowBytes);
  }
  return AddBitmap(std::move(s), false);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  // Planes pass through unchanged, so any value other than 1 fails in CreateBitmap.
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  // A null DC is allowed and means the screen format.
  if (dc && !FindDC(dc)) return nullptr;
  // A negative dimension makes the product negative or small, so it passes here, and
  // CompatibleSurface turns it into a 1x1 monochrome surface.
  if (static_cast<std::int64_t>(width) * height > (std::int64_t{1} << 28)) return nullptr;
  return AddBitmap(CompatibleSurface(dc, width, height), false);
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  // INT32_MIN is rejected because negating it would overflow.
  if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN) return nullptr;
  int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  // The bitmap takes the DC's format; the header supplies only its size.
  HBITMAP b = CreateCompatibleBitmap(dc, header->biWidth, height);
  // If SetDIBits transfers no lines, the half-made bitmap is deleted rather than returned.
  if (b && (init & CBM_INIT) && bits && info && !SetDIBits(dc, b, 0, static_cast<UINT>(height), bits, info, usage)) {
    DeleteObject(b);
    return nullptr;
  }
  return b;
}

int SetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  BitmapObject* b = FindBitmap(handle);
  Surface dib;
  if (!b || !bits || !ReadDibFormat(info, usage, FindDC(dc), dib)) return 0;
  // The bits hold scan lines from `start` on; a DIB of full height is laid over them, of which
  // only those lines are touched.
  dib.bits = const_cast<BYTE*>(static_cast<const BYTE*>(bits));
  // This lets line `start` of the full DIB land on the caller's first byte.
  dib.bits -= static_cast<std::ptrdiff_t>(dib.stride) * static_cast<int>(start);
  UINT available = start < static_cast<UINT>(dib.height) ? std::min<UINT>(lines, static_cast<UINT>(dib.height) - start)
                                                         : 0;
  TransferLines(dib, *b->surface, start, available, true);
  return static_cast<int>(available);
}

int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  BitmapObject* b = FindBitmap(handle);
  // The header must be at least a BITMAPINFOHEADER, because fields are written into it.
  if (!b || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const Surface& s = *b->surface;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount == 0) {
    // Only the format is asked.
    h.biWidth = s.width;
    h.biHeight = s.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(s.bitsPerPixel);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibImageSize(s));
    h.biClrUsed = 0;
    // A format query succeeds only when no bits buffer is given.
    return bits ? 0 : 1;
  }
  if (h.biWidth <= 0) h.biWidth = s.width;
  if (h.biHeight == 0) h.biHeight = s.height;
  h.biPlanes = 1;
  // Any compression other than BI_BITFIELDS is forced to BI_RGB.
  if (h.biCompression != BI_BITFIELDS) h.biCompression = BI_RGB;
  // Paletted requests get the bitmap's own table at its own depth, else the standard one.
  if (h.biBitCount <= 8 && usage == DIB_RGB_COLORS) {
    // bmiColors must have room for every entry of the chosen table.
    std::vector<RGBQUAD> table = h.biBitCount == s.bitsPerPixel ? s.colorTable : StandardTable(h.biBitCount);
    h.biClrUsed = 0;
    std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
  }
  Surface dib;
  // The header as amended above now describes the DIB that is written.
  if (!ReadDibFormat(info, usage, FindDC(dc), dib)) return 0;
  h.biSizeImage = static_cast<DWORD>(DibImageSize(dib));
  // With no buffer, only the header and colours are filled in.
  if (!bits) return 1;
  UINT available = start < static_cast<UINT>(dib.height) ? std::min<UINT>(lines, static_cast<UINT>(dib.height) - start)
                                                         : 0;
  dib.bits = static_cast<BYTE*>(bits);
  dib.bits -= static_cast<std::ptrdiff_t>(dib.stride) * static_cast<int>(start);
  // The same offset as in SetDIBits, with the copy now running from the bitmap into the DIB.
  TransferLines(dib, *b->surface, start, available, false);
  return static_cast<int>(available);
}

LONG GetBitmapBits(HBITMAP handle, LONG size, void* bits) {
  BitmapObject* b = FindBitmap(handle);
  if (!b || size < 0) return 0;
  const Surface& s = *b->surface;
  // Rows are returned top-down at the device stride, which may differ from the surface stride.
  const auto rowBytes = static_cast<std::size_t>(DeviceBitmapStride(s.width, s.bitsPerPixel));
  std::size_t total = rowBytes * static_cast<std::size_t>(s.height);
  if (!bits) return static_cast<LONG>(total);
  // A short buffer gets whole rows and then part of one: with 10-byte rows and size 25, it gets
  // rows 0 and 1 and 5 bytes of row 2, and 25 is returned.
  std::size_t n = std::min(total, static_cast<std::size_t>(size));
  for (std::size_t done = 0, y = 0; done < n; done += rowBytes, ++y)
    std::memcpy(static_cast<BYTE*>(bits) + done, s.Row(static_cast<int>(y)), std::min(rowBytes, n - done));
  return static_cast<LONG>(n);
}

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
  DeviceContext* d = FindDC(dc);
  // Only a memory DC's selected bitmap is reached, and only when it is a DIB section.
  BitmapObject* b = d && d->IsMemory() ? FindBitmap(d->state.bitmap) : nullptr;
  if (!b || !b->dibSection || !colors) return 0;
  const std::vector<RGBQUAD>& t = b->surface->colorTable;
  if (start >= t.size()) return 0;
  // The range is clipped to the table: 16 entries, start 10 and count 10 give 6.
  UINT n = std::min<UINT>(count, static_cast<UINT>(t.size()) - start);
  std::copy_n(t.begin() + start, n, colors);
  return n;
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
  DeviceContext* d = FindDC(dc);
  BitmapObject* b = d && d->IsMemory() ? FindBitmap(d->state.bitmap) : nullptr;
  if (!b || !b->dibSection || !colors) return 0;
  std::vector<RGBQUAD>& t = b->surface->colorTable;
  if (start >= t.size()) return 0;
  // The table never grows; entries past its end are not written.
  UINT n = std::min<UINT>(count, static_cast<UINT>(t.size()) - start);
  std::copy_n(colors, n, t.begin() + start);
  return n;
}
