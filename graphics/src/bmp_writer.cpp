// The bitmap writer: a 14-byte file header, then the packed DIB of the image as it is stored.
#include "graphics/bmp_format.h"
#include "classlib/typinfo.h"
#include "win32/little_endian.h"

const TClassInfo& TBMPFileFormatWriter::StaticClassInfo() {
  static const TClassInfo info("TBMPFileFormatWriter", &TFileFormatWriter::StaticClassInfo());
  return info;
}
const TClassInfo& TDIBFileFormatWriter::StaticClassInfo() {
  static const TClassInfo info("TDIBFileFormatWriter", &TBMPFileFormatWriter::StaticClassInfo());
  return info;
}

// ResolutionWritten picks from this set when an image's own resolution is not in it.
TBMPFileFormatWriter::TBMPFileFormatWriter() {
  Extension = "bmp";
  Description = "Bitmap";
  CanWriteResolutions = {pgcrBlackWhite, pgcr2Colors,  pgcr16Grays,   pgcrSys16,
                         pgcr16Colors,   pgcr256Grays, pgcr256Colors, pgcrTrueColor};
}

void TBMPFileFormatWriter::Write(TStream* Stream, TPixelGraphic* Graphic) {
  // 54 is the 14-byte file header plus the 40-byte info header that WriteDIB writes, then 4 bytes
  // per colour entry; 256 entries put the pixels at 54 + 1024 = 1078.
  const std::uint32_t offBits = 54 + 4 * static_cast<std::uint32_t>(Graphic->DIBColorTableEntries());
  std::string header = "BM";
  AppendLE32(header, offBits + static_cast<std::uint32_t>(Graphic->ImageSize()));
  // The two reserved 16-bit fields, written as one zero.
  AppendLE32(header, 0);
  AppendLE32(header, offBits);
  Stream->WriteBuffer(header.data(), static_cast<std::int64_t>(header.size()));
  Graphic->WriteDIB(Stream);
}

// Write places the pixels using this same count, so it must match the table that WriteDIB writes.
int TPixelGraphic::DIBColorTableEntries() const {
  if (format_ == pgbc24) return 0;
  // An empty table would be read as one of the capacity's entries: write those, black.
  return paletteCount_ > 0 ? paletteCount_ : GetPaletteCapacity();
}

void TPixelGraphic::WriteDIB(TStream* Stream) {
  FlushGdi();
  const int entries = DIBColorTableEntries();
  std::string out;
  out.reserve(40 + 4 * static_cast<std::size_t>(entries));
  AppendLE32(out, 40);
  AppendLE32(out, static_cast<std::uint32_t>(width_));
  AppendLE32(out, static_cast<std::uint32_t>(height_));
  AppendLE16(out, 1);
  AppendLE16(out, static_cast<std::uint32_t>(GetBitsPerPixel()));
  AppendLE32(out, BI_RGB);
  AppendLE32(out, static_cast<std::uint32_t>(imageSize_));
  // The resolution fields stay zero; the used-colours count is the table size, and the
  // important-colours count is zero.
  AppendLE32(out, 0);
  AppendLE32(out, 0);
  AppendLE32(out, static_cast<std::uint32_t>(entries));
  AppendLE32(out, 0);
  for (int i = 0; i < entries; ++i) {
    // The table entries are blue, green, red, zero; palette_ keeps blue in bits 16-23 and red in
    // the low byte, so 0x00FF0000 is written as FF 00 00 00. Entries past paletteCount_ are black.
    auto c = static_cast<std::uint32_t>(i < paletteCount_ ? palette_[static_cast<std::size_t>(i)] : 0);
    out += static_cast<char>((c >> 16) & 0xFF);
    out += static_cast<char>((c >> 8) & 0xFF);
    out += static_cast<char>(c & 0xFF);
    out += '\0';
  }
  Stream->WriteBuffer(out.data(), static_cast<std::int64_t>(out.size()));
  // An empty or unallocated image leaves only the headers in the stream.
  if (imageSize_ > 0 && bits_) Stream->WriteBuffer(bits_, imageSize_);
}
