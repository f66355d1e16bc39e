// Storage, sizing, pixel access, palette entries and change notification of TPixelGraphic.
#include "graphics/pixel_graphic.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "graphics/exceptions.h"
#include "graphics/messages.h"
#include "graphics/pg_canvas.h"
#include "classlib/scope_exit.h"
#include "classlib/typinfo.h"
#include "win32/dib_limits.h"

namespace {

// Both tables are indexed by TPGBitCount in the order pgbc1, pgbc4, pgbc8, pgbc24; a 24-bit image
// has no colour table, so its capacity is 0.
constexpr int kBitsPerPixel[4] = {1, 4, 8, 24};
constexpr int kCapacity[4] = {2, 16, 256, 0};

// The low byte of the colour goes to rgbRed and bits 16–23 to rgbBlue. For example, 0x0000FF
// becomes a quad with red 255 and blue 0.
RGBQUAD QuadOf(TColor color) {
  auto c = static_cast<std::uint32_t>(color);
  return RGBQUAD{static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 0};
}

}  // namespace

// The static local is built once, on first call, with TGraphic's class info as its parent.
const TClassInfo& TPixelGraphic::StaticClassInfo() {
  static const TClassInfo info("TPixelGraphic", &TGraphic::StaticClassInfo());
  return info;
}

TPixelGraphic::TPixelGraphic() = default;

TPixelGraphic::~TPixelGraphic() {
  // Flushing first lets any GDI drawing still queued against the section finish before the section
  // and its canvas are destroyed.
  FlushGdi();
  FreeDitherBuffers();
  FreeColorMap();
  delete canvas_;  // before the palette and the section it has selected
  if (paletteHandle_) DeleteObject(paletteHandle_);
  DeleteStorage();
}

// Every direct access to bits_ calls this first, so pixels read or written here include GDI output
// that has been queued but not yet done.
void TPixelGraphic::FlushGdi() {
  if (!gdiFlushPending_) return;
  GdiFlush();
  gdiFlushPending_ = false;
}

// bits_ points into memory owned by the section, so both are cleared together. Emptying
// bitmapInfo_ makes BitmapInfo return null and makes the palette setters skip the colour table.
void TPixelGraphic::DeleteStorage() {
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bits_ = nullptr;
  bitmapInfo_.clear();
}

// ---- Copying ----------------------------------------------------------------------------

void TPixelGraphic::Assign(TPersistent* Source) {
  if (Source == this) return;  // the same-size SetSize below would clear the pixels first
  // A non-pixel source is passed to the base class. A null source empties this image to 0×0 at 24
  // bits.
  auto* source = dynamic_cast<TPixelGraphic*>(Source);
  if (Source && !source) {
    TGraphic::Assign(Source);
    return;
  }
  // While the update count is raised, the Changed calls from SetSize and the palette setters are
  // held back. ScopeExit runs EndUpdate even if SetSize throws, giving one notification.
  BeginUpdate();
  ScopeExit endUpdate([&] { EndUpdate(); });
  FlushGdi();
  if (!source) {
    SetSize(0, 0, pgbc24);
  } else {
    // The source is flushed too, so the copied bytes include its queued drawing.
    source->FlushGdi();
    SetSize(source->width_, source->height_, source->format_);
    // SetSize with the source's width, height and format gives the same imageSize_, so the copy
    // covers the whole image. Either bits_ is null when its image is empty.
    if (bits_ && source->bits_) std::memcpy(bits_, source->bits_, static_cast<std::size_t>(imageSize_));
    // The count is set after the ident. When the count changes, SetPaletteCount moves the ident to
    // pUnknown, which lets the SetPaletteEntry calls below accept entries.
    SetPaletteIdent(source->paletteIdent_);
    SetPaletteCount(source->paletteCount_);
    backGroundValue_ = source->backGroundValue_;
    dither_ = source->dither_;
    ditherErrorLimit_ = source->ditherErrorLimit_;
    ditherErrorLimitAuto_ = source->ditherErrorLimitAuto_;
    ditherErrorLimitSoft_ = source->ditherErrorLimitSoft_;
    useColorMap_ = source->useColorMap_;
    gamma_ = source->gamma_;
    rgbWeighting_ = source->rgbWeighting_;
    stretchMode_ = source->stretchMode_;
    readWarningAction_ = source->readWarningAction_;
    transparent_ = source->transparent_;
    saveColorResWarningAction_ = source->saveColorResWarningAction_;
    for (int i = 0; i < source->paletteCount_; ++i) SetPaletteEntry(i, source->palette_[static_cast<std::size_t>(i)]);
    DetectPaletteIdent();
  }
}

// Entries are always stored in palette_. Only indices below this format's capacity also reach the
// DIB colour table.
void TPixelGraphic::CopyPaletteFrom(TPixelGraphic* Source) {
  SetPaletteCount(Source->paletteCount_);
  for (int i = 0; i < Source->paletteCount_; ++i) SetPaletteEntry(i, Source->palette_[static_cast<std::size_t>(i)]);
  DetectPaletteIdent();
}

// ---- Size and format ----------------------------------------------------------------------

int TPixelGraphic::GetBitsPerPixel() const { return kBitsPerPixel[format_]; }
int TPixelGraphic::GetPaletteCapacity() const { return kCapacity[format_]; }

// Only 1, 4, 8 and 24 are accepted; 16, for instance, throws.
TPGBitCount TPixelGraphic::BitCountToFormat(int N) {
  switch (N) {
    case 1: return pgbc1;
    case 4: return pgbc4;
    case 8: return pgbc8;
    case 24: return pgbc24;
    default: throw EPGInvalidBitCountNum(PGLangStrS1(pgsInvalidValue, "BitCountNum"));
  }
}

void TPixelGraphic::SetSize(int AWidth, int AHeight, TPGBitCount AFormat) {
  if (AWidth < 0) throw EPGInvalidSize(PGLangStr(pgsNegativeWidth));
  if (AHeight < 0) throw EPGInvalidSize(PGLangStr(pgsNegativeHeight));
  if (AFormat > pgbc24) throw EPGInvalidBitCountNum(PGLangStrS1(pgsInvalidValue, "BitCountNum"));
  // Calling with unchanged size and format only refills with the background and keeps the storage.
  // This is why Assign returns early for itself and the single-dimension setters skip equal
  // values.
  if (AWidth == width_ && AHeight == height_ && AFormat == format_) {
    Clear();
    return;
  }
  width_ = AWidth;
  height_ = AHeight;
  format_ = AFormat;
  // The canvas has the section selected, so its handle is released before DeleteStorage frees the
  // section.
  FlushGdi();
  ReleaseCanvasHandle();
  DeleteStorage();
  const std::int64_t stride = DibStride(width_, kBitsPerPixel[format_]);
  // The DIB section's limit is the image's; checked here too so that the sizes below fit 32 bits.
  if (!FitsDib(width_, height_, kBitsPerPixel[format_])) {
    // The new format_ stays, but the image is left empty and consistent.
    width_ = height_ = stride_ = imageSize_ = 0;
    throw EPixelGraphic(PGLangStrS1(pgsFailed, "CreateDIBSection"));
  }
  stride_ = static_cast<int>(stride);
  imageSize_ = static_cast<int>(stride * height_);
  // A zero width or height creates no section: bits_ stays null and Changed still fires.
  if (imageSize_ > 0) {
    // The palette is cut to the new capacity before the table is built, e.g. 256 entries become 16
    // when the format becomes pgbc4.
    if (paletteCount_ > GetPaletteCapacity()) SetPaletteCount(GetPaletteCapacity());
    if (format_ == pgbc24) paletteIdent_ = pTrueColor;
    // CreateDIBSection takes its header and colour table from bitmapInfo_, so the table must be
    // built first.
    BuildBitmapInfo();
    void* bits = nullptr;
    // With DIB_RGB_COLORS the table holds RGB values. The system allocates the pixel memory and
    // returns its address through bits.
    bitmap_ = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(bitmapInfo_.data()), DIB_RGB_COLORS, &bits,
                               nullptr, 0);
    if (!bitmap_ || !bits) {
      // Leave a usable empty image rather than a size without pixels.
      DeleteStorage();
      width_ = height_ = stride_ = imageSize_ = 0;
      throw EPixelGraphic(PGLangStrS1(pgsFailed, "CreateDIBSection"));
    }
    bits_ = static_cast<std::uint8_t*>(bits);
  }
  Changed();
}

// The table always holds the format's full capacity. Slots past paletteCount_ repeat entry 0, or
// are black when there is no palette: with capacity 16 and 3 entries, slots 3–15 copy entry 0. A
// positive biHeight makes the DIB bottom-up.
void TPixelGraphic::BuildBitmapInfo() {
  int capacity = GetPaletteCapacity();
  bitmapInfo_.assign(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * static_cast<std::size_t>(capacity), 0);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width_;
  header.biHeight = height_;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(GetBitsPerPixel());
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(imageSize_);
  header.biClrUsed = static_cast<DWORD>(capacity);
  std::memcpy(bitmapInfo_.data(), &header, sizeof header);
  for (int i = 0; i < capacity; ++i) {
    TColor color = i < paletteCount_ ? palette_[static_cast<std::size_t>(i)] : paletteCount_ > 0 ? palette_[0] : 0;
    RGBQUAD quad = QuadOf(color);
    std::memcpy(bitmapInfo_.data() + sizeof header + sizeof(RGBQUAD) * static_cast<std::size_t>(i), &quad, sizeof quad);
  }
}

// Returns null whenever no storage has been built.
const BITMAPINFO* TPixelGraphic::BitmapInfo() const {
  return bitmapInfo_.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(bitmapInfo_.data());
}

void TPixelGraphic::SetWidthImpl(int Value) {
  if (Value != width_) SetSize(Value, height_, format_);
}

void TPixelGraphic::SetHeightImpl(int Value) {
  if (Value != height_) SetSize(width_, Value, format_);
}

void TPixelGraphic::SetBitCount(TPGBitCount Value) {
  if (Value != format_) SetSize(width_, height_, Value);
}

std::uint8_t* TPixelGraphic::GetBits() {
  FlushGdi();
  return bits_;
}

// Rows are stored bottom-up: with height 10, Y = 0 lies at 9 × stride_. Y is not range-checked
// here.
std::uint8_t* TPixelGraphic::ScanLine(int Y) {
  FlushGdi();
  if (!bits_) return nullptr;
  return bits_ + static_cast<std::ptrdiff_t>(stride_) * (height_ - 1 - Y);
}

// ---- Pixels ---------------------------------------------------------------------------------

std::uint32_t TPixelGraphic::GetPixel(int X, int Y) {
  FlushGdi();
  // Reads outside the image, or from an empty image, return the background value.
  if (!bits_ || X < 0 || X >= width_ || Y < 0 || Y >= height_) return backGroundValue_;
  const std::uint8_t* row = bits_ + static_cast<std::ptrdiff_t>(stride_) * (height_ - 1 - Y);
  switch (format_) {
    // Bits are most significant first: X = 10 reads byte 1, bit 7 − 2 = 5.
    case pgbc1: return (row[X >> 3] >> (7 - (X & 7))) & 1;
    // An even X is the high nibble and an odd X the low one.
    case pgbc4: return X & 1 ? row[X >> 1] & 0x0F : row[X >> 1] >> 4;
    case pgbc8: return row[X];
    default: {
      // DIB memory holds blue, green, red. The value is rebuilt with red in the low byte, matching
      // TColor.
      const std::uint8_t* p = row + 3 * X;
      return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
  }
}

void TPixelGraphic::SetPixel(int X, int Y, std::uint32_t Value) {
  FlushGdi();
  // Writes outside the image are silently ignored.
  if (!bits_ || X < 0 || X >= width_ || Y < 0 || Y >= height_) return;
  std::uint8_t* row = bits_ + static_cast<std::ptrdiff_t>(stride_) * (height_ - 1 - Y);
  switch (format_) {
    case pgbc1: {
      auto mask = static_cast<std::uint8_t>(0x80 >> (X & 7));
      // Only Value == 1 sets the bit; any other value clears it.
      if (Value == 1) row[X >> 3] |= mask;
      else
        row[X >> 3] &= static_cast<std::uint8_t>(~mask);
      break;
    }
    case pgbc4: {
      std::uint8_t& b = row[X >> 1];
      auto nibble = static_cast<std::uint8_t>(Value & 0x0F);
      // The other pixel's nibble is kept; Value is masked to 4 bits.
      b = X & 1 ? static_cast<std::uint8_t>((b & 0xF0) | nibble) : static_cast<std::uint8_t>((b & 0x0F) | nibble << 4);
      break;
    }
    case pgbc8: row[X] = static_cast<std::uint8_t>(Value); break;
    default: {
      std::uint8_t* p = row + 3 * X;
      p[0] = static_cast<std::uint8_t>(Value >> 16);
      p[1] = static_cast<std::uint8_t>(Value >> 8);
      p[2] = static_cast<std::uint8_t>(Value);
    }
  }
}

TColor TPixelGraphic::GetPixelColor(int X, int Y) {
  std::uint32_t value = GetPixel(X, Y);
  // In palette formats, an index at or past paletteCount_ throws from GetPaletteEntry, unless the
  // ident is pTrueColor.
  return format_ == pgbc24 ? static_cast<TColor>(value) : GetPaletteEntry(static_cast<int>(value));
}

void TPixelGraphic::SetPixelColor(int X, int Y, TColor Color) {
  SetPixel(X, Y,
           format_ == pgbc24 ? static_cast<std::uint32_t>(Color) : static_cast<std::uint32_t>(ColorToIndex(Color)));
}

// ---- Palette entries ------------------------------------------------------------------------

TColor TPixelGraphic::GetPaletteEntry(int Index) const {
  // A true-colour ident returns the index itself as the colour.
  if (paletteIdent_ == pTrueColor) return Index;
  if (Index < 0 || Index >= paletteCount_) throw EPGInvalidPaletteIndex(PGLangStr(pgsInvalidPaletteIndex));
  return palette_[static_cast<std::size_t>(Index)];
}

void TPixelGraphic::SetPaletteCount(int Count) {
  // Negative counts are clamped to 0. The colour map and the HPALETTE are invalidated even when
  // the count is unchanged.
  Count = std::max(Count, 0);
  if (Count != paletteCount_) {
    FlushGdi();
    ReleaseCanvasHandle();
    palette_.resize(static_cast<std::size_t>(Count), 0);
    paletteCount_ = Count;
    paletteIdent_ = Count > 0 ? pUnknown : pNone;
    InvalidateLastQuery();
    // biClrUsed is patched in place, capped at capacity because the table has no more slots.
    if (!bitmapInfo_.empty()) {
      // The colour table has room for the format's capacity only.
      DWORD used = static_cast<DWORD>(std::min(Count, GetPaletteCapacity()));
      std::memcpy(bitmapInfo_.data() + offsetof(BITMAPINFOHEADER, biClrUsed), &used, sizeof used);
    }
  }
  paletteChanged_ = true;
  FreeColorMap();
}

void TPixelGraphic::SetPaletteEntry(int Index, TColor Color) {
  if (paletteIdent_ == pNone || paletteIdent_ == pTrueColor) throw EPGNoPalette(PGLangStr(pgsNoPalette));
  if (Index < 0 || Index >= paletteCount_) throw EPGInvalidPaletteIndex(PGLangStr(pgsInvalidPaletteIndex));
  ReleaseCanvasHandle();  // the next canvas use installs the new colour table
  // Indices at or past the capacity are kept only in palette_.
  if (!bitmapInfo_.empty() && Index < GetPaletteCapacity()) {
    RGBQUAD quad = QuadOf(Color);
    std::memcpy(bitmapInfo_.data() + sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * static_cast<std::size_t>(Index),
                &quad, sizeof quad);
  }
  palette_[static_cast<std::size_t>(Index)] = Color;
  paletteIdent_ = pUnknown;
  InvalidateLastQuery();
  paletteChanged_ = true;
  FreeColorMap();
}

// The HPALETTE is rebuilt lazily and owned by this object. It is deleted on rebuild and in the
// destructor, so callers must not delete it. None is made for a true-colour ident or an empty
// palette.
HPALETTE TPixelGraphic::GetPalette() {
  if (paletteChanged_) {
    if (paletteHandle_) DeleteObject(paletteHandle_);
    paletteHandle_ = nullptr;
    if (paletteIdent_ != pTrueColor && paletteCount_ > 0) {
      std::vector<std::uint8_t> block(offsetof(LOGPALETTE, palPalEntry) +
                                      sizeof(PALETTEENTRY) * static_cast<std::size_t>(paletteCount_));
      auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
      log->palVersion = 0x300;
      log->palNumEntries = static_cast<WORD>(paletteCount_);
      for (int i = 0; i < paletteCount_; ++i) {
        auto c = static_cast<std::uint32_t>(palette_[static_cast<std::size_t>(i)]);
        // PALETTEENTRY order is red, green, blue, so the low byte of the colour becomes peRed.
        PALETTEENTRY entry{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
        std::memcpy(
            block.data() + offsetof(LOGPALETTE, palPalEntry) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(i),
            &entry, sizeof entry);
      }
      paletteHandle_ = CreatePalette(log);
    }
    paletteChanged_ = false;
  }
  return paletteHandle_;
}

// ---- Background and clearing ----------------------------------------------------------------

void TPixelGraphic::SetBackGroundColor(TColor Color) {
  // The raw value is stored for the current format and is not converted if the format changes
  // later.
  backGroundValue_ = format_ == pgbc24 ? static_cast<std::uint32_t>(Color)
                                       : static_cast<std::uint32_t>(ColorToIndex(Color));
}

TColor TPixelGraphic::GetBackGroundColor() const {
  return format_ == pgbc24 ? static_cast<TColor>(backGroundValue_)
                           : GetPaletteEntry(static_cast<int>(backGroundValue_));
}

void TPixelGraphic::Clear() {
  FlushGdi();
  if (!bits_ || width_ <= 0 || height_ <= 0) return;
  // A zero background is filled with one memset over imageSize_, padding included. 8-bit rows get
  // width_ bytes each. Other formats go pixel by pixel through SetPixel.
  if (backGroundValue_ == 0) {
    std::memset(bits_, 0, static_cast<std::size_t>(imageSize_));
  } else if (format_ == pgbc8) {
    for (int y = 0; y < height_; ++y)
      std::memset(bits_ + static_cast<std::ptrdiff_t>(stride_) * y, static_cast<std::uint8_t>(backGroundValue_),
                  static_cast<std::size_t>(width_));
  } else {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) SetPixel(x, y, backGroundValue_);
  }
  Changed();
}

// ---- Change notification --------------------------------------------------------------------

void TPixelGraphic::EndUpdate() {
  // Changed fires only once the count is back to 0, so nested updates give one notification at the
  // outermost EndUpdate.
  --updateCount_;
  Changed();
}

void TPixelGraphic::Changed() {
  if (updateCount_ == 0) TGraphic::Changed(this);
}
