/*
 * Decides from a file's extension, compared in lower case, whether a picture can be read, and
 * loads it through the I/O component once the GIF and TIFF LZW decoders are plugged into its
 * parameters.
 */
#include "slots/picture_load.h"

#include <algorithm>
#include <iterator>

#include "imaging/gif_lzw.h"
#include "imaging/tiff_lzw.h"
#include "classlib/graphics_images.h"
#include "classlib/sysutils.h"

namespace {

// The extensions of the I/O component's own table; ".sys" is added here.
const char* const kReadByComponent[] = {".jpg", ".jpeg", ".tif", ".tiff", ".pcx", ".gif",
                                        ".wmf", ".emf",  ".bmp", ".cur",  ".ico"};
const char kLogoExtension[] = ".sys";

std::string ExtensionOf(const std::string& FileName) { return LowerCase(ExtractFileExt(FileName)); }

// Sets the record's GIF and TIFF LZW decoder routines.
void PlugLzwDecoders(TVelmoraIOParams& Params) {
  Params.GifLzwDecoder = GifLzwDecode;
  Params.TiffLzwDecoder = TiffLzwDecode;
}

}  // namespace

bool HasPictureReader(const std::string& FileName) {
  const std::string extension = ExtensionOf(FileName);
  return extension == kLogoExtension ||
         std::find(std::begin(kReadByComponent), std::end(kReadByComponent), extension) != std::end(kReadByComponent);
}

void LoadPicture(TVelmoraIO& IO, const std::string& FileName) {
  // Without a work bitmap nothing loads and nothing is raised, even for an unknown extension.
  if (!IO.WorkBitmap()) return;
  if (!HasPictureReader(FileName)) throw EInvalidGraphic("unrecognized file type");
  PlugLzwDecoders(IO.Params());
  // "LOGO.SYS" lowers to ".sys" and is read as a bitmap; "a.JPG" lowers to ".jpg" and goes to the
  // component's own loader.
  if (ExtensionOf(FileName) == kLogoExtension) IO.LoadBMPFile(FileName);
  else
    IO.LoadFromFile(FileName);
}
