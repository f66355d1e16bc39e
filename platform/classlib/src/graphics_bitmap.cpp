// TBitmap: an image in one DIB section, with a canvas over a memory DC.
#include <algorithm>
#include <cstring>
#include <map>

#include "graphics_dib.h"
#include "classlib/graphics_images.h"
#include "classlib/scope_exit.h"
#include "win32/clipboard.h"
#include "win32/globalmem.h"

// Keeps a bitmap as one DIB section (dib_) with its pixel pointer, size, pixel format, colour
// table and row stride. Rows are stored bottom-up. NewImage is the only place that rebuilds these
// members. Resize, Convert, ReleaseHandle, SetPaletteImpl, Assign and the loaders first copy the
// old pixels and then call NewImage to build a fresh section from them. The canvas creates a
// memory DC on demand with the DIB and the palette selected into it. The palette is built on
// demand from the colour table. Because of this, FreeContext runs before those GDI objects are
// deleted or replaced. ddb_ records whether the bitmap is reported as device-dependent.
const TTypeInfo TypeInfo_TPixelFormat{
    "TPixelFormat",
    tkEnumeration,
    {"pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit", "pfCustom"}};
const TTypeInfo TypeInfo_TTransparentMode{"TTransparentMode", tkEnumeration, {"tmAuto", "tmFixed"}};

// The canvas of a bitmap: a memory DC with the DIB section (and its palette) selected.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* Bitmap) : bitmap_(Bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }

  // The objects that were originally in the DC are selected back before it is deleted, so the DIB
  // and the palette are never deleted while still selected.
  void FreeContext() {
    if (!HandleAllocated()) return;
    HDC dc = Handle();
    SetHandle(nullptr);
    if (oldBitmap_) SelectObject(dc, oldBitmap_);
    if (oldPalette_) SelectPalette(dc, oldPalette_, TRUE);
    oldBitmap_ = oldPalette_ = nullptr;
    DeleteDC(dc);
  }

 protected:
  // The DIB is selected only when one exists, so an empty bitmap gets a bare memory DC. The
  // palette is realized so that paletted pixels map to the right colours.
  void CreateHandle() override {
    HDC dc = CreateCompatibleDC(nullptr);
    if (HBITMAP bitmap = bitmap_->Handle()) oldBitmap_ = SelectObject(dc, bitmap);
    if (HPALETTE palette = bitmap_->GetPalette()) {
      oldPalette_ = SelectPalette(dc, palette, TRUE);
      RealizePalette(dc);
    }
    SetHandle(dc);
  }

 private:
  TBitmap* bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
  HGDIOBJ oldPalette_ = nullptr;
};

namespace {

// A registry of named BMP images held in memory. Keys are upper-cased, so lookups ignore case.
// Only the pointer and the size are stored, so the registered memory must outlive every load from
// it.
std::map<std::string, std::pair<const void*, std::size_t>>& Resources() {
  static std::map<std::string, std::pair<const void*, std::size_t>> resources;
  return resources;
}

// Reads any bitmap into bottom-up rows of the format.
std::vector<BYTE> BitsOf(HBITMAP Bitmap, int Width, int Height, TPixelFormat Format,
                         const std::vector<RGBQUAD>& Colors) {
  // The BITMAPINFO describes the target format and colours, so GetDIBits converts the source
  // pixels into that layout. The result holds stride × height bytes.
  std::vector<BYTE> info = dib::MakeBitmapInfo(Width, Height, Format, Colors);
  std::vector<BYTE> bits(static_cast<std::size_t>(dib::Stride(Width, Format)) * Height);
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, Bitmap, 0, static_cast<UINT>(Height), bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()),
            DIB_RGB_COLORS);
  DeleteDC(dc);
  return bits;
}

}  // namespace

// Registering the same name again replaces the earlier entry.
void RegisterBitmapResource(const std::string& Name, const void* Bmp, std::size_t Size) {
  Resources()[UpperCase(Name)] = {Bmp, Size};
}

const TClassInfo& TBitmap::StaticClassInfo() {
  static const TClassInfo info("TBitmap", &TGraphic::StaticClassInfo());
  return info;
}

TBitmap::TBitmap() : format_(dib::DeviceFormat()) {}

TBitmap::~TBitmap() {
  delete canvas_;
  FreeHandles();
}

void TBitmap::FreeContext() {
  if (canvas_) canvas_->FreeContext();
}

void TBitmap::FreeHandles() {
  if (dib_) DeleteObject(dib_);
  if (palette_) DeleteObject(palette_);
  dib_ = nullptr;
  bits_ = nullptr;
  palette_ = nullptr;
}

// When Bits is given, it must hold stride × height bytes in bottom-up order. Without it, the new
// picture is filled with white. Negative sizes are clamped to 0.
void TBitmap::NewImage(int Width, int Height, TPixelFormat Format, std::vector<RGBQUAD> Colors, const void* Bits) {
  FreeContext();
  FreeHandles();
  width_ = std::max(Width, 0);
  height_ = std::max(Height, 0);
  format_ = Format;
  colors_ = std::move(Colors);
  // Only a stride that a DIB section may have is kept; an empty picture's is never used.
  const std::int64_t stride = dib::Stride(width_, format_);
  // A stride above kMaxDibBytes is stored as 0, so the size computations that follow do not
  // overflow an int.
  stride_ = stride <= kMaxDibBytes ? static_cast<int>(stride) : 0;
  if (GetEmpty()) return;
  const std::vector<BYTE> info = dib::MakeBitmapInfo(width_, height_, format_, colors_);
  void* bits = nullptr;
  dib_ = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
  // On failure the picture is left empty with no handle, and the call throws.
  if (!dib_ || !bits) {
    width_ = height_ = 0;
    dib_ = nullptr;
    throw EOutOfResources("Out of system resources");
  }
  bits_ = static_cast<BYTE*>(bits);
  const std::size_t size = static_cast<std::size_t>(stride_) * height_;
  if (Bits) {
    std::memcpy(bits_, Bits, size);
  } else if (format_ == pf15bit || dib::Paletted(format_)) {
    // White is looked up once and one row of it copied to the others.
    dib::SetPixelColor(bits_, 0, format_, colors_, {255, 255, 255, 0});
    const std::uint32_t white = dib::PixelValue(bits_, 0, format_);
    for (int x = 1; x < width_; ++x) dib::SetPixelValue(bits_, x, format_, white);
    for (int y = 1; y < height_; ++y) std::memcpy(bits_ + static_cast<std::size_t>(stride_) * y, bits_, stride_);
  } else {
    // In the formats that reach this branch, every bit set gives white.
    std::memset(bits_, 0xFF, size);
  }
}

void TBitmap::Clear() {
  NewImage(0, 0, format_, {}, nullptr);
  Changed(this);
}

void TBitmap::Resize(int Width, int Height) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  if (Width == width_ && Height == height_) return;
  const int oldWidth = width_, oldHeight = height_, oldStride = stride_;
  // A snapshot of the old pixels is needed, because NewImage frees the section they live in.
  const std::vector<BYTE> old(bits_, bits_ + static_cast<std::size_t>(stride_) * height_);
  std::vector<RGBQUAD> colors = colors_;
  if (colors.empty()) colors = dib::StandardColors(format_);
  NewImage(Width, Height, format_, std::move(colors), nullptr);
  // The top-left part stays; rows are bottom-up, so row y from the top is row height-1-y. A picture
  // without columns has no pixel memory even when its height is kept, so there is nothing to copy.
  const int columns = std::min(oldWidth, width_);
  // For example, going from 4×3 to 2×5 copies 2 columns of 3 rows, and old row 2−y lands in new
  // row 4−y. Formats under 8 bits per pixel are copied pixel by pixel, since their rows do not
  // split on byte boundaries.
  for (int y = 0; columns > 0 && y < std::min(oldHeight, height_); ++y) {
    const BYTE* from = old.data() + static_cast<std::size_t>(oldStride) * (oldHeight - 1 - y);
    BYTE* to = bits_ + static_cast<std::size_t>(stride_) * (height_ - 1 - y);
    if (dib::BitsPerPixel(format_) >= 8)
      std::memcpy(to, from, static_cast<std::size_t>(columns) * dib::BitsPerPixel(format_) / 8);
    else
      for (int x = 0; x < columns; ++x) dib::SetPixelValue(to, x, format_, dib::PixelValue(from, x, format_));
  }
  Changed(this);
}

void TBitmap::Convert(TPixelFormat Format, const std::vector<RGBQUAD>& Colors) {
  std::vector<RGBQUAD> colors = Colors;
  // The old table is reused when both formats are paletted, no colours were given, and the table
  // fits the new depth. For example, a 16-entry pf8bit table fits pf4bit, so pixel indexes are
  // copied unchanged. Otherwise each pixel goes through its RGB colour.
  const bool keepTable = colors.empty() && dib::Paletted(Format) && dib::Paletted(format_) && !colors_.empty() &&
                         colors_.size() <= (std::size_t{1} << dib::BitsPerPixel(Format));
  if (keepTable) colors = colors_;
  else if (colors.empty())
    colors = dib::StandardColors(Format);
  const TPixelFormat oldFormat = format_;
  const std::vector<RGBQUAD> oldColors = colors_;
  const int oldStride = stride_;
  const std::vector<BYTE> old(bits_, bits_ + static_cast<std::size_t>(stride_) * height_);
  NewImage(width_, height_, Format, colors, nullptr);
  // The height does not change, so rows are copied in memory order with no flip.
  for (int y = 0; y < height_; ++y) {
    const BYTE* from = old.data() + static_cast<std::size_t>(oldStride) * y;
    BYTE* to = bits_ + static_cast<std::size_t>(stride_) * y;
    for (int x = 0; x < width_; ++x) {
      if (keepTable) dib::SetPixelValue(to, x, format_, dib::PixelValue(from, x, oldFormat));
      else
        dib::SetPixelColor(to, x, format_, colors_, dib::PixelColor(from, x, oldFormat, oldColors));
    }
  }
}

// The canvas is created on first use, and drawing on it raises this bitmap's Changed.
TCanvas* TBitmap::Canvas() {
  if (!canvas_) {
    canvas_ = new TBitmapCanvas(this);
    canvas_->OnChange = [this](TObject*) { Changed(this); };
  }
  return canvas_;
}

HBITMAP TBitmap::Handle() { return dib_; }

// The bitmap takes ownership of Value: the image is copied into a new DIB section and the handle
// is then deleted. A null handle clears the picture.
void TBitmap::SetHandle(HBITMAP Value) {
  if (Value == dib_) return;
  if (!Value) return Clear();
  CopyImage(Value);
  DeleteObject(Value);
  Changed(this);
}

void TBitmap::CopyImage(HBITMAP Value) {
  DIBSECTION ds{};
  // GetObject returns the full DIBSECTION size only for a DIB section and less for a
  // device-dependent bitmap. Both the colour table and ddb_ depend on this result.
  const int size = GetObject(Value, sizeof ds, &ds);
  if (size < static_cast<int>(sizeof(BITMAP))) throw EInvalidGraphic("Bitmap image is not valid");
  TPixelFormat format;
  switch (ds.dsBm.bmBitsPixel * ds.dsBm.bmPlanes) {
    case 1: format = pf1bit; break;
    case 4: format = pf4bit; break;
    case 8: format = pf8bit; break;
    case 16:
      // A 16-bit DIB counts as pf16bit only when its green mask is the 5-6-5 value 0x07E0. Any
      // other 16-bit bitmap is treated as pf15bit.
      format = size == sizeof ds && ds.dsBmih.biCompression == BI_BITFIELDS && ds.dsBitfields[1] == 0x07E0 ? pf16bit
                                                                                                           : pf15bit;
      break;
    case 24: format = pf24bit; break;
    default: format = pf32bit; break;
  }
  std::vector<RGBQUAD> colors = dib::StandardColors(format);
  if (dib::Paletted(format) && size == sizeof ds) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Value);
    colors.resize(GetDIBColorTable(dc, 0, static_cast<UINT>(colors.size()), colors.data()));
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  // A negative height means top-down rows, so its absolute value is used.
  const int width = ds.dsBm.bmWidth, height = ds.dsBm.bmHeight < 0 ? -ds.dsBm.bmHeight : ds.dsBm.bmHeight;
  const std::vector<BYTE> bits = BitsOf(Value, width, height, format, colors);
  NewImage(width, height, format, std::move(colors), bits.data());
  ddb_ = size != sizeof ds;
}

HBITMAP TBitmap::ReleaseHandle() {
  FreeContext();
  HBITMAP released = dib_;
  if (!released) return nullptr;
  const std::vector<BYTE> copy(bits_, bits_ + static_cast<std::size_t>(stride_) * height_);
  // The handle is cleared first so that NewImage does not delete the released section. The bitmap
  // keeps its image in a freshly created copy.
  dib_ = nullptr;
  NewImage(width_, height_, format_, colors_, copy.data());
  return released;
}

// Frees the DC and the palette but keeps the pixels. The palette is rebuilt by the next GetPalette
// call.
void TBitmap::Dormant() {
  FreeContext();
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
}

void TBitmap::SetHandleType(TBitmapHandleType Value) {
  if (Value == HandleType()) return;
  if (Value == bmDDB && format_ != dib::DeviceFormat()) Convert(dib::DeviceFormat(), {});
  ddb_ = Value == bmDDB;
  Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  // pfDevice is not a stored format. It means switching to a DDB.
  if (Value == pfDevice) return SetHandleType(bmDDB);
  if (Value == pfCustom) throw EInvalidGraphic("Invalid pixel format");
  // When the format is already the requested one, only a pending ddb_ flag still needs clearing.
  if (Value == format_ && !ddb_) return;
  if (Value != format_) Convert(Value, {});
  ddb_ = false;
  Changed(this);
}

bool TBitmap::Monochrome() const {
  auto is = [](const RGBQUAD& c, BYTE v) { return c.rgbRed == v && c.rgbGreen == v && c.rgbBlue == v; };
  // True only for a two-entry pf1bit table that is exactly black followed by white.
  return format_ == pf1bit && colors_.size() == 2 && is(colors_[0], 0) && is(colors_[1], 255);
}

void TBitmap::SetMonochrome(bool Value) {
  if (Value == Monochrome()) return;
  if (Value) {
    Convert(pf1bit, dib::StandardColors(pf1bit));
  } else {
    Convert(dib::DeviceFormat(), {});
    ddb_ = true;
  }
  Changed(this);
}

void* TBitmap::ScanLine(int Y) {
  if (Y < 0 || Y >= height_) throw EInvalidGraphicOperation("Scan line index out of range");
  // GdiFlush makes pending GDI drawing reach memory before the caller touches the row. Y counts
  // from the top, so with a height of 10, Y 0 returns memory row 9.
  GdiFlush();
  ddb_ = false;
  return bits_ + static_cast<std::size_t>(stride_) * (height_ - 1 - Y);
}

HPALETTE TBitmap::GetPalette() {
  if (!palette_ && dib::Paletted(format_) && !colors_.empty()) {
    std::vector<BYTE> block(sizeof(LOGPALETTE) + colors_.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(colors_.size());
    for (std::size_t i = 0; i < colors_.size(); ++i)
      lp->palPalEntry[i] = {colors_[i].rgbRed, colors_[i].rgbGreen, colors_[i].rgbBlue, 0};
    palette_ = CreatePalette(lp);
  }
  return palette_;
}

void TBitmap::SetPaletteImpl(HPALETTE Value) {
  if (Value == palette_) return;
  if (Value && dib::Paletted(format_)) {
    PALETTEENTRY entries[256];
    // The capacity is at most 256 for 8-bit formats, which matches the size of the entries buffer.
    const UINT capacity = 1u << dib::BitsPerPixel(format_);
    const UINT count = GetPaletteEntries(Value, 0, capacity, entries);
    std::vector<RGBQUAD> colors(count);
    for (UINT i = 0; i < count; ++i) colors[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    // The pixels keep their indexes; only the colours they stand for change.
    const std::vector<BYTE> bits(bits_, bits_ + static_cast<std::size_t>(stride_) * height_);
    // NewImage frees the old palette_ through FreeHandles. The palette_ assignment below then
    // makes the bitmap own Value.
    NewImage(width_, height_, format_, std::move(colors), bits_ ? bits.data() : nullptr);
  } else {
    FreeContext();
    if (palette_) DeleteObject(palette_);
  }
  palette_ = Value;
  Changed(this);
}

// Hands the palette to the caller and forgets it, after freeing the DC so that it is no longer
// selected.
HPALETTE TBitmap::ReleasePalette() {
  HPALETTE palette = GetPalette();
  FreeContext();
  palette_ = nullptr;
  return palette;
}

TColor TBitmap::TransparentColor() {
  // In tmAuto the colour comes from the bottom-left pixel, which is the first pixel in memory.
  if (transparentMode_ == tmFixed) return transparentColor_;
  if (GetEmpty()) return clDefault;
  // Rows are bottom-up: the bottom-left pixel is the first of the first row.
  const RGBQUAD c = dib::PixelColor(bits_, 0, format_, colors_);
  return static_cast<TColor>(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
}

void TBitmap::SetTransparentColor(TColor Value) {
  // clDefault always means tmAuto, and any other colour means tmFixed. The early return applies
  // only when both the colour and the mode already agree.
  if (Value == transparentColor_ && (Value == clDefault) == (transparentMode_ == tmAuto)) return;
  transparentColor_ = Value;
  transparentMode_ = Value == clDefault ? tmAuto : tmFixed;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == transparentMode_) return;
  if (Value == tmAuto) SetTransparentColor(clDefault);
  else
    SetTransparentColor(TransparentColor());
}

void TBitmap::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TBitmap*>(Source);
  if (!Source || !source) {
    if (!Source) return Clear();
    return TGraphic::Assign(Source);
  }
  // Assigning to itself is skipped, because NewImage would free the source pixels before copying
  // them.
  if (source == this) return;
  NewImage(source->width_, source->height_, source->format_, source->colors_, source->bits_);
  ddb_ = source->ddb_;
  transparentColor_ = source->transparentColor_;
  transparentMode_ = source->transparentMode_;
  SetTransparent(source->Transparent());
  Changed(this);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (GetEmpty()) return;
  if (Transparent()) return DrawMasked(ACanvas, Rect, {0, 0, width_, height_}, TransparentColor(), kMaskTransparent);
  HDC dest = ACanvas->Handle();
  HPALETTE oldPalette = nullptr;
  // The palette is selected into the destination only for the duration of the blit, and the old
  // one is restored afterwards.
  if (HPALETTE palette = GetPalette()) {
    oldPalette = SelectPalette(dest, palette, TRUE);
    RealizePalette(dest);
  }
  StretchBlt(dest, Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top, Canvas()->Handle(), 0, 0,
             width_, height_, static_cast<DWORD>(ACanvas->CopyMode()));
  if (oldPalette) SelectPalette(dest, oldPalette, TRUE);
}

void TBitmap::DrawMasked(TCanvas* ACanvas, const TRect& Dest, const TRect& Source, TColor Color, TMaskUse Use) {
  if (GetEmpty()) return;
  const int w = Source.right - Source.left, h = Source.bottom - Source.top;
  const int dw = Dest.right - Dest.left, dh = Dest.bottom - Dest.top;
  if (w <= 0 || h <= 0) return;
  HDC source = Canvas()->Handle();
  HDC dest = ACanvas->Handle();
  // 1 where the source shows Color.
  HDC maskDC = CreateCompatibleDC(nullptr);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(maskDC, mask);
  const COLORREF sourceBk = SetBkColor(source, ColorToRGB(Color));
  // When copying colour to monochrome, pixels that match the source background colour become 1, so
  // transparent pixels map to 1.
  BitBlt(maskDC, 0, 0, w, h, source, Source.left, Source.top, SRCCOPY);
  SetBkColor(source, sourceBk);
  // Mask bits draw as the destination's text colour (0) and background colour (1).
  const COLORREF destText = SetTextColor(dest, RGB(0, 0, 0));
  const COLORREF destBk = SetBkColor(dest, RGB(255, 255, 255));
  if (Use == kMaskTakesBrush) {
    StretchBlt(dest, Dest.left, Dest.top, dw, dh, source, Source.left, Source.top, w, h, SRCCOPY);
    // Where the mask is 1 the brush, elsewhere the destination (ROP3 DSPDxax).
    StretchBlt(dest, Dest.left, Dest.top, dw, dh, maskDC, 0, 0, w, h, 0x00E20746);
  } else {
    // The source with its transparent pixels black, ORed into a destination cleared where the
    // source is opaque.
    HDC imageDC = CreateCompatibleDC(nullptr);
    HBITMAP image = CreateCompatibleBitmap(source, w, h);
    HGDIOBJ oldImage = SelectObject(imageDC, image);
    BitBlt(imageDC, 0, 0, w, h, source, Source.left, Source.top, SRCCOPY);
    // With these colours, DSna clears the image wherever the mask is 1. SRCAND then keeps the
    // destination only under transparent pixels, and SRCPAINT ORs the opaque image into it.
    SetTextColor(imageDC, RGB(0, 0, 0));
    SetBkColor(imageDC, RGB(255, 255, 255));
    BitBlt(imageDC, 0, 0, w, h, maskDC, 0, 0, 0x00220326);  // DSna
    StretchBlt(dest, Dest.left, Dest.top, dw, dh, maskDC, 0, 0, w, h, SRCAND);
    StretchBlt(dest, Dest.left, Dest.top, dw, dh, imageDC, 0, 0, w, h, SRCPAINT);
    SelectObject(imageDC, oldImage);
    DeleteObject(image);
    DeleteDC(imageDC);
  }
  SetTextColor(dest, destText);
  SetBkColor(dest, destBk);
  SelectObject(maskDC, oldMask);
  DeleteObject(mask);
  DeleteDC(maskDC);
}

void TBitmap::LoadFromStream(TStream* Stream) {
  // A stream that is already at its end loads as an empty picture.
  if (Stream->Position() >= Stream->Size()) return Clear();
  dib::TDibImage image = dib::ReadBmp(Stream);
  NewImage(image.Width, image.Height, image.Format, std::move(image.Colors), image.Bits.data());
  ddb_ = false;
  Changed(this);
}

void TBitmap::SaveToStream(TStream* Stream) {
  if (GetEmpty()) return;
  GdiFlush();
  dib::WriteBmp(Stream, width_, height_, format_, colors_, bits_);
}

void TBitmap::ReadData(TStream* Stream) {
  DWORD size = 0;
  Stream->ReadBuffer(&size, sizeof size);
  // The 4-byte size prefix bounds the image. For example, a size of 500 read at position 100 gives
  // an end of 600. The position is then set to the end whatever the BMP reader consumed.
  const std::int64_t end = Stream->Position() + size;
  if (end > Stream->Size()) throw EInvalidGraphic("Bitmap image is not valid");
  if (size == 0) Clear();
  else
    LoadFromStream(Stream);
  Stream->SetPosition(end);
}

// An empty bitmap writes a size of 0, which ReadData turns back into Clear.
void TBitmap::WriteData(TStream* Stream) {
  TMemoryStream image;
  SaveToStream(&image);
  const DWORD size = static_cast<DWORD>(image.Size());
  Stream->WriteBuffer(&size, sizeof size);
  Stream->WriteBuffer(image.Memory(), size);
}

void TBitmap::LoadFromClipboardFormat(WORD AFormat, HANDLE AData, HPALETTE) {
  if (AFormat == CF_BITMAP && AData) {
    // The clipboard keeps its bitmap.
    CopyImage(AData);
    return Changed(this);
  }
  if (AFormat != CF_DIB || !AData) throw EInvalidGraphic("Unsupported clipboard format");
  const void* block = GlobalLock(AData);
  if (!block) throw EInvalidGraphic("Bitmap image is not valid");
  {
    // The unlock runs even if parsing throws. The block scope also makes it run before Changed is
    // called.
    ScopeExit unlock([&] { GlobalUnlock(AData); });
    dib::TDibImage image = dib::ReadPackedDib(static_cast<const BYTE*>(block), GlobalSize(AData));
    NewImage(image.Width, image.Height, image.Format, std::move(image.Colors), image.Bits.data());
  }
  ddb_ = false;
  Changed(this);
}

void TBitmap::SaveToClipboardFormat(WORD& AFormat, HANDLE& AData, HPALETTE& APalette) {
  TMemoryStream packed;
  if (!GetEmpty()) dib::WritePackedDib(&packed, width_, height_, format_, colors_, bits_);
  // An empty picture produces a zero-size block. The caller owns the returned handle.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(packed.Size()));
  if (!block) throw EOutOfResources("Out of system resources");
  std::memcpy(GlobalLock(block), packed.Memory(), static_cast<std::size_t>(packed.Size()));
  GlobalUnlock(block);
  AFormat = CF_DIB;
  AData = block;
  APalette = nullptr;
}

// The instance handle is ignored, and the image comes only from the in-memory registry.
void TBitmap::LoadFromResourceName(HINSTANCE, const std::string& ResName) {
  const auto found = Resources().find(UpperCase(ResName));
  if (found == Resources().end()) throw EResNotFound("Resource %s not found", {ResName});
  TCustomMemoryStream stream;
  // The stream reads the registered memory in place.
  stream.SetPointer(const_cast<void*>(found->second.first), static_cast<std::int64_t>(found->second.second));
  LoadFromStream(&stream);
}
