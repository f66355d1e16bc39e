/*
 * Allocates zeroed pixel memory and reads, writes and converts the pixels of a Surface. Small
 * stores come from calloc and large ones from an anonymous mapping trimmed to huge-page
 * boundaries; FreePixelMemory must get the same byte count so it takes the same path. Allocate
 * sets size, stride, storage, colour table and masks. Every accessor then finds its row through
 * Row, which handles bottom-up layout, and unpacks the value by bitsPerPixel. ValueOf and ColorOf
 * convert between COLORREFs and pixel values, and NearestCache memoises the palette searches.
 */
#include "surface.h"

#include <sys/mman.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace gdi {

namespace {

// 2 MiB: the mapping is aligned to this and its length rounded up to it.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this the allocator's own memory, reused from picture to picture, is cheaper.
constexpr std::size_t kKernelPixelMemory = std::size_t{4} << 20;

// Rounds up to whole huge pages: 5 MiB becomes 6 MiB, and 4 MiB stays 4 MiB. Allocation and free
// both call it, so munmap gets exactly the length that was kept.
std::size_t KernelBytes(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
  // This threshold picks the path for both allocation and free, so the caller's byte count must
  // match between the two.
  if (bytes < kKernelPixelMemory) {
    // calloc gives the zeroed bytes the allocator's empty construct relies on. A zero size asks
    // for one byte, so a null result can only mean failure.
    if (void* p = std::calloc(bytes ? bytes : 1, 1)) return p;
    throw std::bad_alloc();
  }
  // Mapped with a huge page of slack and trimmed to a huge-page boundary at both ends.
  const std::size_t size = KernelBytes(bytes);
  // One extra huge page lets a 2 MiB-aligned run of size bytes fit wherever the kernel places the
  // mapping. Anonymous pages read as zero.
  void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  // Example: a mapping at 3 MiB with size 6 MiB spans 3 to 11 MiB. aligned is 4 MiB, so the head
  // from 3 to 4 MiB and the tail from 10 to 11 MiB are unmapped, leaving exactly size bytes.
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  // Only advice, and its result is not checked, so the memory is used the same way with ordinary
  // pages.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void FreePixelMemory(void* memory, std::size_t bytes) {
  if (!memory) return;
  // bytes must be the size given to AllocatePixelMemory. It decides between free and munmap, and
  // sets the unmap length.
  if (bytes < kKernelPixelMemory) std::free(memory);
  else
    munmap(memory, KernelBytes(bytes));
}

void Surface::Allocate(int w, int h, int bpp, bool topDownRows) {
  // The check comes before any field changes, so a rejected size throws and leaves the surface as
  // it was.
  if (!FitsDib(w, h, bpp)) throw std::bad_alloc();
  width = w;
  height = h;
  bitsPerPixel = bpp;
  topDown = topDownRows;
  stride = static_cast<int>(DibStride(w, bpp));
  // Assigning a new Storage releases the old store, so bits is repointed on the next line.
  storage = Storage(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
  bits = storage.data();
  // 1u << bpp gives 2, 16 or 256 black entries for 1, 4 or 8 bits.
  colorTable.assign(Paletted() ? (1u << bpp) : 0u, RGBQUAD{0, 0, 0, 0});
  if (bpp == 16) {
    // The default masks give 5 bits per channel at 16 bits and 8 at 32 bits; other depths have no
    // masks.
    redMask = 0x7C00, greenMask = 0x03E0, blueMask = 0x001F;
  } else if (bpp == 32) {
    redMask = 0xFF0000, greenMask = 0x00FF00, blueMask = 0x0000FF;
  } else {
    redMask = greenMask = blueMask = 0;
  }
}

DWORD Surface::ValueMask() const {
  switch (bitsPerPixel) {
    case 1: return 0x1;
    case 4: return 0xF;
    case 8: return 0xFF;
    case 16: return 0xFFFF;
    case 24: return 0xFFFFFF;
    // 32 bits with the default masks gives 0xFFFFFF, so the top byte is not part of a value.
    default: return redMask | greenMask | blueMask;
  }
}

DWORD Surface::Get(int x, int y) const {
  const BYTE* row = Row(y);
  switch (bitsPerPixel) {
    // Bits are most-significant first: pixel 0 of a 1-bit row is bit 7 of byte 0, and at 4 bits an
    // even x is the high nibble.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0xF : row[x >> 1] >> 4;
    case 8: return row[x];
    // Multi-byte values are little-endian: 24-bit bytes 11 22 33 read as 0x332211.
    case 16: return static_cast<DWORD>(row[2 * x] | (row[2 * x + 1] << 8));
    case 24: return static_cast<DWORD>(row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16));
    default: {
      const BYTE* p = row + 4 * x;
      return static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24));
    }
  }
}

void Surface::Put(int x, int y, DWORD v) {
  BYTE* row = Row(y);
  switch (bitsPerPixel) {
    case 1: {
      BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
      // Packed formats change only their own bits and keep the other pixels sharing the byte.
      row[x >> 3] = static_cast<BYTE>((v & 1) ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    case 4:
      row[x >> 1] =
          static_cast<BYTE>((x & 1) ? (row[x >> 1] & 0xF0) | (v & 0xF) : (row[x >> 1] & 0x0F) | ((v & 0xF) << 4));
      break;
    case 8: row[x] = static_cast<BYTE>(v); break;
    case 16:
      row[2 * x] = static_cast<BYTE>(v);
      row[2 * x + 1] = static_cast<BYTE>(v >> 8);
      break;
    case 24:
      row[3 * x] = static_cast<BYTE>(v);
      row[3 * x + 1] = static_cast<BYTE>(v >> 8);
      row[3 * x + 2] = static_cast<BYTE>(v >> 16);
      break;
    default: {
      BYTE* p = row + 4 * x;
      p[0] = static_cast<BYTE>(v);
      p[1] = static_cast<BYTE>(v >> 8);
      p[2] = static_cast<BYTE>(v >> 16);
      p[3] = static_cast<BYTE>(v >> 24);
    }
  }
}

void Surface::ReadRow(int y, int x0, int x1, DWORD* out) const {
  // 32 and 24 bits unpack straight from a moving pointer; other depths call Get per pixel. out
  // needs room for x1 - x0 values.
  if (bitsPerPixel == 32) {
    const BYTE* p = Row(y) + 4 * x0;
    for (int x = x0; x < x1; ++x, p += 4)
      *out++ = static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24));
  } else if (bitsPerPixel == 24) {
    const BYTE* p = Row(y) + 3 * x0;
    for (int x = x0; x < x1; ++x, p += 3) *out++ = static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16));
  } else {
    for (int x = x0; x < x1; ++x) *out++ = Get(x, y);
  }
}

void Surface::WriteRow(int y, int x0, int x1, const DWORD* in) {
  // Only 24 bits has a direct path here; the other depths write through Put.
  if (bitsPerPixel == 24) {
    BYTE* p = Row(y) + 3 * x0;
    for (int x = x0; x < x1; ++x, p += 3, ++in) {
      p[0] = static_cast<BYTE>(*in);
      p[1] = static_cast<BYTE>(*in >> 8);
      p[2] = static_cast<BYTE>(*in >> 16);
    }
  } else {
    for (int x = x0; x < x1; ++x) Put(x, y, *in++);
  }
}

namespace {

// Repeats the pixel at `p` until `count` pixels are there, copying what is written in doubling
// blocks: a few copies per row in place of a store per byte.
void RepeatPixel(BYTE* p, std::size_t pixelBytes, std::size_t count) {
  // Blocks double and never overlap their source, which keeps memcpy valid. For 3-byte pixels and
  // count 5 (15 bytes), it copies 3, then 6, then the last 3.
  const std::size_t total = pixelBytes * count;
  for (std::size_t filled = pixelBytes; filled < total;) {
    const std::size_t block = std::min(filled, total - filled);
    std::memcpy(p + filled, p, block);
    filled += block;
  }
}

}  // namespace

void Surface::FillRow(int y, int x0, int x1, DWORD v) {
  // An empty or reversed span returns before Row is touched.
  if (x0 >= x1) return;
  BYTE* row = Row(y);
  const auto n = static_cast<std::size_t>(x1 - x0);
  const BYTE pixel[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                         static_cast<BYTE>(v >> 24)};
  switch (bitsPerPixel) {
    // Each 8-bit pixel is one byte, so memset fills the span.
    case 8: std::memset(row + x0, pixel[0], n); break;
    case 16:
    case 24:
    case 32: {
      const std::size_t bytes = static_cast<std::size_t>(bitsPerPixel / 8);
      BYTE* start = row + bytes * static_cast<std::size_t>(x0);
      // The first pixel is written from v's little-endian bytes, then repeated across the span.
      std::memcpy(start, pixel, bytes);
      RepeatPixel(start, bytes, n);
      break;
    }
    default:
      // 1 and 4 bits share bytes between pixels, so they go through Put.
      for (int x = x0; x < x1; ++x) Put(x, y, v);
  }
}

namespace {

// Scales a colour channel of 8 bits into a mask's field and back.
DWORD ToField(BYTE c, DWORD mask) {
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  DWORD max = mask >> shift;
  // Rounds to nearest. For mask 0x7C00 (shift 10, max 31), c = 128 gives (3968 + 127) / 255 = 16,
  // and 255 gives 31; an empty mask gives 0.
  return ((static_cast<DWORD>(c) * max + 127) / 255) << shift;
}
BYTE FromField(DWORD v, DWORD mask) {
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  DWORD max = mask >> shift;
  // The inverse with rounding: field 16 of max 31 gives (4080 + 15) / 31 = 132.
  return static_cast<BYTE>((((v & mask) >> shift) * 255 + max / 2) / max);
}

}  // namespace

int NearestEntry(const RGBQUAD* table, int count, COLORREF color) {
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < count; ++i) {
    long dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
    long d = dr * dr + dg * dg + db * db;
    // A bestDistance of -1 means no candidate yet. Strict < keeps the earliest of equal distances,
    // and an exact match ends the scan; a count of 0 returns 0.
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
      if (d == 0) break;
    }
  }
  return best;
}

DWORD Surface::ValueOf(COLORREF color) const {
  BYTE r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8: return static_cast<DWORD>(NearestEntry(colorTable.data(), static_cast<int>(colorTable.size()), color));
    // Red goes in the high byte, matching memory order B, G, R as Get reads it.
    case 24: return static_cast<DWORD>(b | (g << 8) | (r << 16));
    default: return ToField(r, redMask) | ToField(g, greenMask) | ToField(b, blueMask);
  }
}

COLORREF Surface::ColorOf(DWORD v) const {
  switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8: {
      // An index past the table reads as black rather than past the vector.
      if (v >= colorTable.size()) return RGB(0, 0, 0);
      const RGBQUAD& q = colorTable[v];
      return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    case 24: return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
    default: return RGB(FromField(v, redMask), FromField(v, greenMask), FromField(v, blueMask));
  }
}

DWORD NearestCache::ValueOf(COLORREF color) {
  if (!surface_.Paletted()) return surface_.ValueOf(color);
  // Direct-mapped: each colour has one slot, and a new colour overwrites it, with used_ telling
  // empty slots apart. Cached values stay right only while the surface's colour table is
  // unchanged.
  std::size_t slot = ((color * 2654435761u) >> 22) % kSize;
  if (used_[slot] && keys_[slot] == color) return values_[slot];
  used_[slot] = true;
  keys_[slot] = color;
  values_[slot] = surface_.ValueOf(color);
  return values_[slot];
}

}  // namespace gdi
