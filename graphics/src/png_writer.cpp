// The PNG writer: the image's own depth, not interlaced, rows straight from the bottom-up pixel
// store.
#include <vector>

#include "graphics/exceptions.h"
#include "graphics/palettes.h"
#include "graphics/png_format.h"
#include "png_glue.h"
#include "classlib/scope_exit.h"
#include "classlib/typinfo.h"

const TClassInfo& TPNGFileFormatWriter::StaticClassInfo() {
  static const TClassInfo info("TPNGFileFormatWriter", &TFileFormatWriter::StaticClassInfo());
  return info;
}

// All eight resolutions that SaveWithWriter's conversion switch handles are listed.
TPNGFileFormatWriter::TPNGFileFormatWriter() {
  Extension = "png";
  Description = "Portable Network Graphics";
  CanWriteResolutions = {pgcrBlackWhite, pgcr2Colors,  pgcr16Grays,   pgcrSys16,
                         pgcr16Colors,   pgcr256Grays, pgcr256Colors, pgcrTrueColor};
}

// Writing is refused unless both library tags begin with the expected prefixes.
void TPNGFileFormatWriter::Write(TStream* Stream, TPixelGraphic* Graphic) {
  if (PNGLibraryTag().rfind("P090", 0) != 0 || ZLibLibraryTag().rfind("Z104", 0) != 0)
    throw EPGPNGFileFormatReaderWriter(kPNGPrefix + "Invalid library version");
  // Library warnings while writing follow the picture's read warning action.
  TPNGRecords png(true, Stream, Graphic->ReadWarningAction());
  const bool trueColor = Graphic->GetBitCount() == pgbc24;
  // Only a picture identified as pGray256 is written as grey; every other non-24-bit picture, grey
  // palettes of 1 or 4 bits included, is written with a palette.
  const int colorType = trueColor                             ? PNG_COLOR_TYPE_RGB
                        : Graphic->PaletteIdent() == pGray256 ? PNG_COLOR_TYPE_GRAY
                                                              : PNG_COLOR_TYPE_PALETTE;
  // Built before Run, so the body holds only library calls and no C++ object is created in frames
  // the jump could skip.
  std::vector<png_color> palette;
  if (colorType == PNG_COLOR_TYPE_PALETTE)
    for (int i = 0; i < Graphic->PaletteCount(); ++i) {
      const TColor c = Graphic->GetPaletteEntry(i);
      palette.push_back(png_color{static_cast<png_byte>(RedOf(c)), static_cast<png_byte>(GreenOf(c)),
                                  static_cast<png_byte>(BlueOf(c))});
    }
  // The reciprocal matches the reader's 1 / file gamma: a picture gamma of 2.5 writes 0.4.
  const double gamma = static_cast<double>(1 / Graphic->Gamma());
  png.Run([&] {
    png_structp p = png.Png();
    png_infop i = png.Info();
    // True colour takes 8 bits per sample; palette and grey pictures take their bits per pixel as
    // the sample depth.
    png_set_IHDR(p, i, static_cast<png_uint_32>(Graphic->GetWidth()), static_cast<png_uint_32>(Graphic->GetHeight()),
                 trueColor ? 8 : Graphic->GetBitsPerPixel(), colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(p, i, palette.data(), static_cast<int>(palette.size()));
    if (PGPNGWriteGamma) png_set_gAMA(p, i, gamma);
    png_write_info(p, i);
    // Set after the header is written so the rows, passed as stored, are read as blue, green, red.
    png_set_bgr(p);
  });

  // The ScopeExit pairs OnProgressEnd with OnProgressStart even when a row write raises.
  if (Graphic->OnProgressStart) Graphic->OnProgressStart(this);
  {
    ScopeExit endProgress([&] {
      if (Graphic->OnProgressEnd) Graphic->OnProgressEnd(this);
    });
    const int height = Graphic->GetHeight();
    std::uint8_t* bits = Graphic->GetBits();
    const int stride = Graphic->GetStride();
    // The store is bottom-up, so file row n comes from stored row height - n - 1: row 0 is the
    // last stored row.
    for (int n = 0; n < height; ++n) {
      png_bytep row = bits + static_cast<std::ptrdiff_t>(stride) * (height - n - 1);
      png.Run([&] { png_write_rows(png.Png(), &row, 1); });
      bool abort = false;
      if (Graphic->OnProgress) Graphic->OnProgress(this, n, height - 1, abort);
    }
  }
  // Finishes the file only after every row has been passed to the library.
  png.Run([&] { png_write_end(png.Png(), nullptr); });
}
