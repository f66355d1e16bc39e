/*
 * Loads pictures into the component's work bitmap by file extension and saves that bitmap as BMP.
 * LoadFromFile picks a loader from the lower-cased extension. Each loader fills the bitmap and the
 * params record, then AfterLoad stores the file name, passes the record's resolution to any
 * attached view and refreshes it. Metafiles are bounded by an A0 page at screen resolution and
 * drawn at their own size over the background colour. That colour lives in the attached view when
 * there is one and in the component otherwise.
 */
#include "imaging/velmora_io.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "imaging/bitmap_rows.h"
#include "imaging/bmp_codec.h"
#include "classlib/graphics_images.h"
#include "classlib/metafile.h"
#include "imaging/screen_dpi.h"
#include "win32/icons.h"
#include "win32/machine.h"

namespace {

using Loader = std::function<void(TVelmoraIO*, const std::string&)>;
struct LoaderRow {
  const char* extension;
  Loader load;
};

// A few bytes of metafile can declare any size, so no measure of its data bounds the picture:
// the largest drawing taken is an A0 page, either way up, at the screen's resolution.
constexpr long double kA0ShortSideMm = 841, kA0LongSideMm = 1189, kMmPerInch = 25.4L;

// At 96 dpi the short side allows ceil(841 × 96 / 25.4) = 3179 pixels and the long side 4494. So
// 3000×4000 fits upright, 4400×3100 fits sideways, and 4000×4000 fits neither way.
bool FitsA0(int width, int height) {
  const auto pixels = [](long double mm, int dpi) { return std::ceil(mm * dpi / kMmPerInch); };
  const auto fits = [&](long double acrossMm, long double downMm) {
    return width <= pixels(acrossMm, ScreenDpiX()) && height <= pixels(downMm, ScreenDpiY());
  };
  return fits(kA0ShortSideMm, kA0LongSideMm) || fits(kA0LongSideMm, kA0ShortSideMm);
}

// Draws the metafile at its own size; a play that fails (its work ran past the player's budget,
// or a record did not fit) is no picture.
void Play(TCanvas& canvas, TMetafile& metafile) {
  // Playing into exactly the reported size draws the metafile at 1:1.
  const RECT frame{0, 0, metafile.Width(), metafile.Height()};
  if (!PlayEnhMetaFile(canvas.Handle(), metafile.Handle(), &frame)) throw EInvalidGraphic("metafile not played");
}

// The metafile at its own size on a bitmap one pixel smaller: its right and bottom edges fall
// outside the picture.
void DrawMetafile(TVelmoraIO* io, const std::string& FileName) {
  TBitmap* bitmap = io->WorkBitmap();
  try {
    TMetafile metafile;
    metafile.LoadFromFile(FileName);
    if (!FitsA0(metafile.Width(), metafile.Height())) throw EInvalidGraphic("larger than an A0 page");
    // A metafile one pixel wide gives a width of 0, and the play below is then skipped.
    Reshape(*bitmap, pf24bit, metafile.Width() - 1, metafile.Height() - 1);
    TVelmoraIOParams& params = io->Params();
    params.FileName = FileName;
    params.BitsPerSample = 8;
    params.SamplesPerPixel = 3;
    params.Width = bitmap->Width();
    params.Height = bitmap->Height();
    params.DpiX = ScreenDpiX();
    params.DpiY = ScreenDpiY();
    // The result is 24-bit, so any colour map left from an earlier load is dropped.
    params.FreeColorMap();
    // The background goes down first so that areas the metafile leaves unpainted show it.
    io->FillBackground();
    if (!bitmap->Empty()) Play(*bitmap->Canvas(), metafile);
  } catch (const std::exception&) {
    // Every error caught as std::exception leaves with this one message.
    throw EInvalidGraphic("unrecognized WMF or EMF");
  }
}

}  // namespace

TVelmoraIO::TVelmoraIO(TComponent* AOwner) : TComponent(AOwner), params_(this) {}

// An attached view owns the colour; without one, the component's own field does.
COLORREF TVelmoraIO::Background() const { return attached_.Get() ? attached_.Get()->Background() : background_; }

void TVelmoraIO::SetBackground(COLORREF Value) {
  if (attached_.Get()) attached_.Get()->SetBackground(Value);
  else
    background_ = Value;
}

void TVelmoraIO::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove) attached_.Removed(AComponent);
}

void TVelmoraIO::LoadFromFile(const std::string& FileName) {
  // The GIF loader's returned count is discarded through Loader's void signature.
  static const LoaderRow kLoaders[] = {
      {".jpg", &TVelmoraIO::LoadJPEGFile},  {".jpeg", &TVelmoraIO::LoadJPEGFile}, {".tif", &TVelmoraIO::LoadTIFFFile},
      {".tiff", &TVelmoraIO::LoadTIFFFile}, {".pcx", &TVelmoraIO::LoadPCXFile},   {".gif", &TVelmoraIO::LoadGIFFile},
      {".bmp", &TVelmoraIO::LoadBMPFile},   {".cur", &TVelmoraIO::LoadCURFile},   {".ico", &TVelmoraIO::LoadICOFile},
  };
  if (!WorkBitmap()) return;
  // Lower-casing lets "PHOTO.JPG" match ".jpg". An extension found in neither list returns with no
  // load and no error.
  const std::string extension = LowerCase(ExtractFileExt(FileName));
  if (extension == ".wmf" || extension == ".emf") {
    DrawMetafile(this, FileName);
    // The table's loaders call AfterLoad themselves; DrawMetafile does not, so it is called here.
    return AfterLoad(FileName);
  }
  for (const LoaderRow& row : kLoaders)
    if (extension == row.extension) return row.load(this, FileName);
}

void TVelmoraIO::AfterLoad(const std::string& FileName) {
  params_.FileName = FileName;
  // The view is given the resolution the loader stored before it redraws.
  if (TVelmoraPicture* view = attached_.Get()) view->SetDpi(params_.DpiX, params_.DpiY);
  attached_.Refresh();
}

void TVelmoraIO::LoadBMPFile(const std::string& FileName) {
  TBitmap* bitmap = WorkBitmap();
  if (!bitmap) return;
  try {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    BMPReadStream(&stream, *bitmap, stream.Size(), Progress(), params_);
  } catch (const std::exception&) {
    throw EInvalidGraphic("unrecognized BMP");
  }
  AfterLoad(FileName);
}

void TVelmoraIO::LoadICOFile(const std::string& FileName) {
  LoadIconLike(FileName, IMAGE_ICON, params_.IcoWidth, params_.IcoHeight, "unrecognized ICO");
}

void TVelmoraIO::LoadCURFile(const std::string& FileName) {
  LoadIconLike(FileName, IMAGE_CURSOR, params_.CurWidth, params_.CurHeight, "unrecognized CUR");
}

void TVelmoraIO::LoadIconLike(const std::string& FileName, UINT type, int width, int height, const char* error) {
  TBitmap* bitmap = WorkBitmap();
  if (!bitmap) return;
  // The icon or cursor is loaded straight from the file at the requested size.
  HICON icon = static_cast<HICON>(LoadImageA(nullptr, FileName.c_str(), type, width, height, LR_LOADFROMFILE));
  if (!icon) throw EInvalidGraphic(error);
  // The bitmap takes that same size, the image is drawn with its mask at the origin, and the
  // handle is freed after use.
  Reshape(*bitmap, pf24bit, width, height);
  params_.FileName = FileName;
  params_.BitsPerSample = 8;
  params_.SamplesPerPixel = 3;
  params_.Width = bitmap->Width();
  params_.Height = bitmap->Height();
  params_.DpiX = ScreenDpiX();
  params_.DpiY = ScreenDpiY();
  params_.FreeColorMap();
  if (!bitmap->Empty()) {
    DrawIconEx(bitmap->Canvas()->Handle(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
  }
  DestroyIcon(icon);
  AfterLoad(FileName);
}

void TVelmoraIO::SaveBMPFile(const std::string& FileName) {
  TBitmap* bitmap = WorkBitmap();
  if (!bitmap) return;
  // The BMP is encoded into memory first, so a failed encode leaves any existing file untouched;
  // the bytes then replace the target in one step.
  TMemoryStream file;
  BMPWriteStream(&file, *bitmap, params_, Progress());
  const std::filesystem::path target = machine::HostPath(FileName);
  std::string_view content(static_cast<const char*>(file.Memory()), static_cast<std::size_t>(file.Size()));
  // A name with no host path, or a replace that fails, is reported as a create error.
  if (target.empty() || !machine::ReplaceFileAtomically(target, content))
    throw EFCreateError(Format("Cannot create file %s", {FileName}));
}

void TVelmoraIO::FillBackground() {
  if (TBitmap* bitmap = WorkBitmap()) FillBitmap(*bitmap, Background());
}
