/*
 * Encodes one row of palette indexes into BMP run-length data at 8 or 4 bits per pixel, and
 * decodes whole run-length images into a 24-bit bitmap through a colour table. EncodeRow finds
 * repeats of two or more equal indexes and emits them through the codec's Run. It emits the pixels
 * between repeats through the codec's Literal and ends each row with the end-of-line pair. Rle8
 * and Rle4 differ only in how they pack these records, and Decode's template flag picks the
 * matching nibble handling when reading them back.
 */
#include "imaging/bitmap_rows.h"
#include "imaging/bmp_codec.h"

#include <algorithm>
#include <cstring>

#include "classlib/system.h"

namespace {

constexpr int kMaxRun = 255;

// Colour table entries go into the bitmap in blue, green, red byte order.
void PutEntry(std::uint8_t* p, const TColorTriple& c) {
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
}

struct Rle8 {
  static std::uint8_t* Run(std::uint8_t* out, int count, std::uint8_t index) {
    *out++ = static_cast<std::uint8_t>(count);
    *out++ = index;
    return out;
  }
  static std::uint8_t* Literal(std::uint8_t* out, const std::uint8_t* p, int k) {
    // Absolute mode cannot carry one or two pixels, because a zero byte followed by 1 or 2 is the
    // end-of-bitmap or delta escape that Decode acts on, so each such pixel becomes a run of one.
    if (k <= 2) {
      for (int i = 0; i < k; ++i) out = Run(out, 1, p[i]);
      return out;
    }
    *out++ = 0;
    *out++ = static_cast<std::uint8_t>(k);
    std::memcpy(out, p, static_cast<std::size_t>(k));
    out += k;
    // Absolute data is padded to an even byte count, and Decode skips the same pad.
    if (k & 1) *out++ = 0;
    return out;
  }
};

struct Rle4 {
  static std::uint8_t Pair(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint8_t>((high & 15) << 4 | (low & 15));
  }
  static std::uint8_t* Run(std::uint8_t* out, int count, std::uint8_t index) {
    *out++ = static_cast<std::uint8_t>(count);
    *out++ = Pair(index, index);
    return out;
  }
  static std::uint8_t* Literal(std::uint8_t* out, const std::uint8_t* p, int k) {
    // One or two pixels go out as an encoded run, whose byte alternates high and low nibble, so
    // Pair(p[0], p[1]) with count 2 yields exactly those two pixels.
    if (k == 1) {
      *out++ = 1;
      *out++ = Pair(p[0], 0);
      return out;
    }
    if (k == 2) {
      *out++ = 2;
      *out++ = Pair(p[0], p[1]);
      return out;
    }
    *out++ = 0;
    *out++ = static_cast<std::uint8_t>(k);
    int bytes = (k + 1) / 2;
    // For odd k the last byte's low nibble is 0, so k = 5 packs into 3 bytes followed by one pad
    // byte.
    for (int i = 0; i < bytes; ++i) *out++ = Pair(p[2 * i], 2 * i + 1 < k ? p[2 * i + 1] : 0);
    if (bytes & 1) *out++ = 0;
    return out;
  }
};

template <typename Codec>
std::size_t EncodeRow(const std::uint8_t* row, int n, std::uint8_t* out) {
  // Example: the row 5,5,5,7,8 gives run bytes 3,5, then the literal 7,8 as runs 1,7 and 1,8 in
  // RLE8, then 0,0, which is eight bytes in all.
  std::uint8_t* start = out;
  int literal = 0, p = 0;
  while (p < n) {
    // A count byte holds at most 255, so a literal that reaches that length is flushed before more
    // pixels join it.
    if (p - literal == kMaxRun) {
      out = Codec::Literal(out, row + literal, p - literal);
      literal = p;
    }
    // No pair of equal indexes starts here, so the pixel stays in the pending literal.
    if (p == n - 1 || row[p] != row[p + 1]) {
      ++p;
      continue;
    }
    if (p > literal) out = Codec::Literal(out, row + literal, p - literal);
    int end = p + 1;
    while (end < n && end - p < kMaxRun && row[end] == row[p]) ++end;
    out = Codec::Run(out, end - p, row[p]);
    literal = p = end;
  }
  if (p > literal) out = Codec::Literal(out, row + literal, p - literal);
  *out++ = 0;
  *out++ = 0;
  return static_cast<std::size_t>(out - start);
}

// Walks run-length data from the bottom row up, handing each pixel's index to `put`. Everything
// outside the picture is dropped and nothing is read past the data.
template <bool Nibbles>
void Decode(TBitmap& bitmap, const std::uint8_t* data, std::size_t size, const TProgressRec& progress,
            const TColorTriple* table) {
  const int width = bitmap.Width(), height = bitmap.Height();
  if (bitmap.PixelFormat() != pf24bit || width < 1) return;
  const PixelRows rows = RowsOf(bitmap);
  // What a delta, an early end of line or the end of the data skips is palette entry 0.
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < width; ++i) PutEntry(rows.Row(y) + 3 * i, table[0]);
  int x = 0, row = 0;  // row counts from the bottom
  // put drops pixels past the right edge, so an over-long run or absolute block cannot spill into
  // the next row.
  auto put = [&](std::uint8_t index) {
    if (x >= width) return;
    PutEntry(rows.Row(height - 1 - row) + 3 * x, table[index]);
    ++x;
  };
  // Even positions take the high nibble and odd ones the low nibble, so a run of 5 with byte 0x3A
  // gives 3, A, 3, A, 3.
  auto nibble = [](std::uint8_t byte, int i) { return static_cast<std::uint8_t>(i & 1 ? byte & 15 : byte >> 4); };
  std::size_t i = 0;
  // Each record needs two bytes, so decoding stops at a lone trailing byte or once the top row is
  // passed.
  while (i + 1 < size && row < height) {
    const int count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      for (int k = 0; k < count && x < width; ++k)
        put(Nibbles ? nibble(static_cast<std::uint8_t>(value), k) : static_cast<std::uint8_t>(value));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
      if (progress) progress.Report(static_cast<int>(Trunc(row * 100.0L / height)));
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta
      if (i + 1 >= size) break;
      // Offsets are clamped: x at width makes put ignore the rest of the line, and row at height
      // ends the loop.
      x = std::min(x + data[i], width);
      row = std::min(row + data[i + 1], height);
      i += 2;
    } else {  // absolute run
      const std::size_t bytes = Nibbles ? (static_cast<std::size_t>(value) + 1) / 2 : static_cast<std::size_t>(value);
      for (int k = 0; k < value; ++k) {
        std::size_t at = i + (Nibbles ? static_cast<std::size_t>(k) / 2 : static_cast<std::size_t>(k));
        if (at >= size) break;
        put(Nibbles ? nibble(data[at], k) : data[at]);
      }
      // The position moves by the packed byte count rounded up to even, so an RLE4 block of 5
      // pixels takes 3 bytes plus one pad byte.
      i += bytes + (bytes & 1);
    }
  }
}

}  // namespace

std::size_t BMPEncodeRLE8Row(const std::uint8_t* row, int count, std::uint8_t* out) {
  return EncodeRow<Rle8>(row, count, out);
}

std::size_t BMPEncodeRLE4Row(const std::uint8_t* row, int count, std::uint8_t* out) {
  return EncodeRow<Rle4>(row, count, out);
}

void BMPDecodeRLE8(TBitmap& Bitmap, const std::uint8_t* data, std::size_t size, const TProgressRec& Progress,
                   const TColorTriple* colorTable) {
  Decode<false>(Bitmap, data, size, Progress, colorTable);
}

void BMPDecodeRLE4(TBitmap& Bitmap, const std::uint8_t* data, std::size_t size, const TProgressRec& Progress,
                   const TColorTriple* colorTable) {
  Decode<true>(Bitmap, data, size, Progress, colorTable);
}
