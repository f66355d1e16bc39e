/*
 * Builds small JPEG files in memory with libjpeg so the codec's tests can read them back. A
 * TJPEGFile holds the picture's size, component count, colour space, progressive flag, JFIF and
 * Adobe marker flags and quality. Bytes compresses a picture drawn sample by sample from Sample.
 * FillJPEGStream puts such bytes into a memory stream and rewinds it. LargestDifference compares
 * two decoded images channel by channel to measure the loss.
 */
#pragma once
// JPEG files made in code through libjpeg, for the codec's tests.
#include <cstdio>
#include <string>

#include "graphics/pixel_graphic.h"
#include "classlib/streams.h"

#include <jpeglib.h>

// Pixels by position: Components samples each, in the colour space's own order.
struct TJPEGFile {
  int Width = 8;
  int Height = 8;
  int Components = 3;
  J_COLOR_SPACE Space = JCS_RGB;
  bool Progressive = false;
  bool WriteJFIF = true;
  bool WriteAdobe = false;
  int Quality = 95;
  // The default picture ramps the first component with x and the second with y, and holds the rest
  // at 128. At the default 8 by 8 size, x*30 tops out at 210. Past x = 8 the unsigned char cast
  // wraps, so x = 9 gives 270 - 256 = 14.
  unsigned char (*Sample)(int x, int y, int c) = [](int x, int y, int c) {
    return static_cast<unsigned char>(c == 0 ? x * 30 : c == 1 ? y * 30 : 128);
  };

  std::string Bytes() const {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(Width);
    info.image_height = static_cast<JDIMENSION>(Height);
    info.input_components = Components;
    info.in_color_space = Space;
    // jpeg_set_defaults reads in_color_space, so size, components and space must be set before it.
    // The marker flags and quality must come after it, or it would overwrite them.
    jpeg_set_defaults(&info);
    info.write_JFIF_header = WriteJFIF;
    info.write_Adobe_marker = WriteAdobe;
    // TRUE forces baseline-compatible quantisation tables, keeping every entry within 8 bits.
    jpeg_set_quality(&info, Quality, TRUE);
    if (Progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // One scanline buffer is reused for every row, Width*Components bytes long, with samples
    // interleaved per pixel.
    std::string row(static_cast<std::size_t>(Width * Components), '\0');
    // jpeg_write_scanlines advances next_scanline by one per row written, so the loop ends after
    // exactly Height rows.
    while (info.next_scanline < info.image_height) {
      const int y = static_cast<int>(info.next_scanline);
      for (int x = 0; x < Width; ++x)
        for (int c = 0; c < Components; ++c)
          row[static_cast<std::size_t>(x * Components + c)] = static_cast<char>(Sample(x, y, c));
      JSAMPROW pointer = reinterpret_cast<JSAMPROW>(row.data());
      jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The memory destination only fills buffer and size once jpeg_finish_compress has run. The
    // bytes are copied out before the malloc'd buffer is freed.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
  }
};

// Clears old contents first, then rewinds to 0 so a reader starts at the first byte of the file
// rather than the end of the write.
inline void FillJPEGStream(TMemoryStream& stream, const std::string& bytes) {
  stream.Clear();
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
}

// The largest channel difference between two images of one size.
inline int LargestDifference(TPixelGraphic& a, TPixelGraphic& b) {
  // Only a's size is walked, so b must be at least as large. Pixels in b beyond that are ignored.
  int worst = 0;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x) {
      const TColor p = a.GetPixelColor(x, y), q = b.GetPixelColor(x, y);
      // Shifts 0, 8 and 16 take the three low bytes of each TColor; anything above bit 23 is
      // ignored. For example, 0x102030 against 0x102833 gives differences 3, 8 and 0, so 8 is the
      // result.
      for (int shift = 0; shift < 24; shift += 8)
        worst =
            std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
    }
  return worst;
}
