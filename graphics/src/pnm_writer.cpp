// The portable bitmap writer: the kind its extension names, ASCII unless the binary setting is on.
// The whole header stays in the buffer until the checks have passed.
#include <cstring>

#include "codec_progress.h"
#include "graphics/exceptions.h"
#include "graphics/messages.h"
#include "graphics/pnm_format.h"
#include "classlib/typinfo.h"

// Read once at the start of each Write: when true the magic digit grows by 3 (P4, P5, P6) and
// samples go out as raw bytes, otherwise as decimal text separated by spaces and newlines.
bool PGPxMWriteBinary = false;

// TPXMFileFormatWriter derives from TFileFormatWriter, and each of the three kinds below names it
// as its parent.
const TClassInfo& TPXMFileFormatWriter::StaticClassInfo() {
  static const TClassInfo info("TPXMFileFormatWriter", &TFileFormatWriter::StaticClassInfo());
  return info;
}
const TClassInfo& TPBMFileFormatWriter::StaticClassInfo() {
  static const TClassInfo info("TPBMFileFormatWriter", &TPXMFileFormatWriter::StaticClassInfo());
  return info;
}
const TClassInfo& TPGMFileFormatWriter::StaticClassInfo() {
  static const TClassInfo info("TPGMFileFormatWriter", &TPXMFileFormatWriter::StaticClassInfo());
  return info;
}
const TClassInfo& TPPMFileFormatWriter::StaticClassInfo() {
  static const TClassInfo info("TPPMFileFormatWriter", &TPXMFileFormatWriter::StaticClassInfo());
  return info;
}

// Write picks the PNM kind from Extension alone, so the extension set here decides what is
// written.
TPBMFileFormatWriter::TPBMFileFormatWriter() {
  Extension = "pbm";
  Description = "Portable Bitmap";
  CanWriteResolutions = {pgcrBlackWhite};
}
TPGMFileFormatWriter::TPGMFileFormatWriter() {
  Extension = "pgm";
  Description = "Portable Graymap";
  CanWriteResolutions = {pgcr256Grays};
}
TPPMFileFormatWriter::TPPMFileFormatWriter() {
  Extension = "ppm";
  Description = "Portable Pixelmap";
  CanWriteResolutions = {pgcrTrueColor};
}

namespace {

// Collects bytes in a 1024-byte buffer and hands them to the stream only when it is full or on
// Flush, so the caller must Flush at the end or up to 1024 trailing bytes never reach the stream.
class TPxMOutput {
 public:
  explicit TPxMOutput(TStream* Stream) : stream_(Stream) {}
  void Byte(std::uint8_t b) {
    // Flushing before storing keeps fill_ within 0..1024; a full buffer is written only when one
    // more byte arrives.
    if (fill_ == sizeof buffer_) Flush();
    buffer_[fill_++] = b;
  }
  void Text(const std::string& s) {
    for (char c : s) Byte(static_cast<std::uint8_t>(c));
  }
  void Number(int v) { Text(std::to_string(v)); }
  void Flush() {
    if (fill_ > 0) stream_->WriteBuffer(buffer_, fill_);
    fill_ = 0;
  }

 private:
  TStream* stream_;
  std::uint8_t buffer_[1024] = {};
  int fill_ = 0;
};

}  // namespace

void TPXMFileFormatWriter::Write(TStream* Stream, TPixelGraphic* Graphic) {
  const std::string prefix = "PBM, PGM, PPM: ";
  int digit = 0;
  int bitsPerPixel = 0;
  std::string kindPrefix;
  // digit is the magic number's ASCII form and bitsPerPixel the depth the graphic must have: 1 for
  // PBM, 8 for PGM, 24 for PPM.
  if (Extension == "pbm") digit = 1, bitsPerPixel = 1, kindPrefix = "PBM: ";
  if (Extension == "pgm") digit = 2, bitsPerPixel = 8, kindPrefix = "PGM: ";
  if (Extension == "ppm") digit = 3, bitsPerPixel = 24, kindPrefix = "PPM: ";
  // digit stays 0 when the extension is none of the three names.
  if (digit == 0) throw EPGPxMFileFormatWriter(prefix + PGLangStrS1(pgsUnknownExtension, Extension));
  const int width = Graphic->GetWidth();
  const int height = Graphic->GetHeight();
  if (width < 1 || height < 1) throw EPGPxMFileFormatWriter(prefix + PGLangStr(pgsZeroSize));
  const bool binary = PGPxMWriteBinary;

  TPxMOutput out(Stream);
  // For example a binary PPM of 640 by 480 starts with "P6\n640 480\n", followed by "255\n" as the
  // maximum sample.
  out.Text("P" + std::to_string(digit + (binary ? 3 : 0)) + "\n" + std::to_string(width) + " " +
           std::to_string(height) + "\n");
  // PBM headers carry no maximum value.
  if (digit != 1) out.Text("255\n");
  if (Graphic->GetBitsPerPixel() != bitsPerPixel)
    throw EPGPxMFileFormatWriter(kindPrefix + PGLangStr(pgsInvalidColorResolution));

  TCodecProgress progress(Graphic, Graphic);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = Graphic->ScanLine(y);
    if (digit == 1 && binary) {
      // Binary PBM copies the packed row, (width + 7) / 8 bytes (2 for a width of 10), with every
      // bit inverted, because in PBM a set bit means black.
      for (int i = 0; i < (width + 7) / 8; ++i) out.Byte(static_cast<std::uint8_t>(~row[i]));
    } else {
      for (int x = 0; x < width; ++x) {
        if (digit == 1) {
          // As in the binary branch, a nonzero pixel becomes PBM's '0' and a zero pixel '1'.
          out.Byte(Graphic->GetPixel(x, y) != 0 ? '0' : '1');
        } else if (digit == 2) {
          if (binary) out.Byte(row[x]);
          else
            out.Number(row[x]);
        } else if (binary) {
          // The stored pixel holds blue, green, red at 3x, 3x+1, 3x+2; PPM wants red first, so the
          // order is reversed.
          out.Byte(row[3 * x + 2]), out.Byte(row[3 * x + 1]), out.Byte(row[3 * x]);
        } else {
          out.Number(row[3 * x + 2]), out.Byte(' '), out.Number(row[3 * x + 1]), out.Byte(' '), out.Number(row[3 * x]);
        }
        // ASCII rows end with a newline and separate pixels with a space, e.g. a 3-pixel PGM row
        // "0 128 255\n".
        if (!binary) out.Byte(x == width - 1 ? '\n' : ' ');
      }
    }
    // The writer has nothing to undo, so an abort is not acted on.
    progress.Aborted(y, height);
  }
  out.Flush();
  progress.Finish();
}
