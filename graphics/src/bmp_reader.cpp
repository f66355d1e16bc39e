// The bitmap reader: recognises "BM", checks the header size and hands the DIB to ReadDIB.
#include "bmp_header.h"
#include "graphics/bmp_format.h"
#include "graphics/exceptions.h"
#include "graphics/messages.h"
#include "classlib/typinfo.h"
#include "win32/little_endian.h"

// Built once, on the first call, as a function-local static, so each record's parent pointer is
// ready whatever order static objects start in.
const TClassInfo& TBMPFileFormatReader::StaticClassInfo() {
  static const TClassInfo info("TBMPFileFormatReader", &TFileFormatReader::StaticClassInfo());
  return info;
}
const TClassInfo& TDIBFileFormatReader::StaticClassInfo() {
  static const TClassInfo info("TDIBFileFormatReader", &TBMPFileFormatReader::StaticClassInfo());
  return info;
}
const TClassInfo& TRLEFileFormatReader::StaticClassInfo() {
  static const TClassInfo info("TRLEFileFormatReader", &TBMPFileFormatReader::StaticClassInfo());
  return info;
}

// HasSignature makes FindFileFormatReader choose this reader by CheckHeader before any extension
// is compared.
TBMPFileFormatReader::TBMPFileFormatReader() {
  Extension = "bmp";
  Description = "Bitmap";
  HasSignature = true;
}

// Only the two-byte magic is tested here; the header size is checked later, in ReadHeaderKind.
bool TBMPFileFormatReader::CheckHeader(const std::uint8_t* Header) { return Header[0] == 'B' && Header[1] == 'M'; }

namespace {

// Reads the file header and peeks at the DIB header's size: true for a core header. PixelsAt
// gets the stream position the file header gives the pixels, -1 for none.
bool ReadHeaderKind(TStream* stream, std::int64_t& PixelsAt) {
  const std::int64_t start = stream->Position();
  std::uint8_t bytes[18] = {};
  // Reads the 14-byte file header plus the 4-byte size field that opens the DIB header.
  stream->Read(bytes, sizeof bytes);
  // Steps back over that size field, so the next reader of the stream starts at the DIB header's
  // first byte.
  stream->Seek(-4, soFromCurrent);
  const std::uint32_t offset = ReadLE32(bytes + 10);
  // The offset counts from the "BM" bytes: offset 62 with start 100 gives PixelsAt 162, and offset
  // 0 gives -1.
  PixelsAt = offset == 0 ? -1 : start + offset;
  const std::uint32_t size = ReadLE32(bytes + 14);
  // The core header has its own layout; the four other accepted sizes share the info-header layout
  // and return false, and any other size is refused.
  if (size == bmp::kCoreHeaderSize) return true;
  if (size == bmp::kInfoHeaderSize || size == bmp::kOs2HeaderSize || size == bmp::kV4HeaderSize ||
      size == bmp::kV5HeaderSize)
    return false;
  throw EPGBMPFileFormatReader(kBMPPrefix + PGLangStrS1(pgsInvalidSizeOf, "BitmapInfoHeader/BitmapCoreHeader"));
}

}  // namespace

void TBMPFileFormatReader::Read(TStream* Stream, TPixelGraphic* Graphic, int Index) {
  if (Index != 0) throw EPGBMPFileFormatReader(kBMPPrefix + PGLangStrS1(pgsInvalid, "Index"));
  std::int64_t pixelsAt = -1;
  const bool core = ReadHeaderKind(Stream, pixelsAt);
  // ReadDIB gets the stream at the DIB header, which layout to expect and where the pixels start.
  Graphic->ReadDIB(Stream, core, pixelsAt);
}

void TBMPFileFormatReader::GetInfo(TStream* Stream, int Index, TPGImageInfo& Info) {
  if (Index != 0) throw EPGBMPFileFormatReader(kBMPPrefix + PGLangStrS1(pgsInvalidValue, "Index"));
  Info = TPGImageInfo{};
  Info.ImageCount = 1;
  std::int64_t pixelsAt = -1;
  const bool core = ReadHeaderKind(Stream, pixelsAt);
  const TBMPHeader header = core ? ReadCoreHeader(Stream) : ReadInfoHeader(Stream);
  // Compression and top-down order are reported only for Windows headers; the OS/2 info-header
  // size is told apart by its value.
  if (core || header.Size == bmp::kOs2HeaderSize) {
    Info.SubFormatText = "OS/2";
  } else {
    Info.SubFormatText = "Windows";
    if (header.Compression == BI_RGB) Info.SubFormatText += ", RGB";
    if (header.Compression == BI_RLE8) Info.SubFormatText += ", RLE8";
    if (header.Compression == BI_RLE4) Info.SubFormatText += ", RLE4";
    if (header.Height < 0) Info.SubFormatText += ", Top-Down";
  }
  Info.Width = header.Width;
  Info.Height = header.Height;
  Info.BitsPerPixel = header.BitCount;
  // Any other bit count, such as 24 or 32, is shown as 16.7M colours.
  switch (header.BitCount) {
    case 1: Info.ColorsText = "2"; break;
    case 4: Info.ColorsText = "16"; break;
    case 8: Info.ColorsText = "256"; break;
    case 16: Info.ColorsText = "64K"; break;
    default: Info.ColorsText = "16.7M"; break;
  }
}
