/*
 * Declares the library's exception tree: one base class over the framework's Exception, and one
 * empty subclass for each kind of error. Every class inherits its constructors unchanged, so a
 * handler tells errors apart by type alone and the only data carried is the message text.
 */
#pragma once
// The library's exceptions; each is raised with a finished message text.
#include "classlib/sysutils.h"

// Catching this type catches every exception below it.
class EPixelGraphic : public Exception {
  using Exception::Exception;
};

class EPGNoPalette : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGInvalidPaletteIndex : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGInvalidBitCountNum : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGInvalidSize : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
// Like the other subclasses, it adds nothing, so a handler must name it to single it out.
class EPGEmpty : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};

// Format registry.
class EPGCanWriteResolutionsEmpty : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGCannotWriteColorRes : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
// These registry errors come from finding or choosing readers and writers, not from decoding.
class EPGFileFormatWritersEmpty : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGUnknownExtension : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGUnknownFileFormat : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGUnknownClipboardFormat : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};

// Codecs; their messages begin with the format's prefix ("BMP: " ...).
class EPGBMPFileFormatReader : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
// A single class covers both the JPEG reader and the writer.
class EPGJPGFileFormatReaderWriter : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGPNGFileFormatReaderWriter : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGPCXFileFormatReader : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGPxMFileFormatReader : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGPxMFileFormatWriter : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGTGAFileFormatReader : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
// TIFF has separate reader and writer classes, so a handler for one does not catch the other.
class EPGTIFFileFormatReader : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
class EPGTIFFileFormatWriter : public EPixelGraphic {
  using EPixelGraphic::EPixelGraphic;
};
