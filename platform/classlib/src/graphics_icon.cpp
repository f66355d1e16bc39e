// TIcon: an icon handle drawn through DrawIconEx, read from icon files.
#include <algorithm>

#include "classlib/graphics_images.h"
#include "classlib/streams.h"
#include "win32/icons.h"
#include "win32/little_endian.h"

namespace {

// An icon file starts with a 6-byte header holding its image count at offset 4, followed by one
// 16-byte directory entry per image.
constexpr std::int64_t kDirectoryHeader = 6;
constexpr std::int64_t kDirectoryEntry = 16;

[[noreturn]] void InvalidIcon() { throw EInvalidGraphic("Icon image is not valid"); }

// An icon file's bytes from the stream's position: its directory tells where its last image
// ends, so data after the icon (a stored picture's next property) stays in the stream.
std::string ReadIconFile(TStream* Stream) {
  // Every read is checked against the bytes left in the stream first. A truncated icon therefore
  // throws EInvalidGraphic before ReadBuffer is asked for more than remains.
  const std::int64_t available = Stream->Size() - Stream->Position();
  if (available < kDirectoryHeader) InvalidIcon();
  std::string data(static_cast<std::size_t>(kDirectoryHeader), '\0');
  Stream->ReadBuffer(data.data(), kDirectoryHeader);
  const std::int64_t count = ReadLE16(reinterpret_cast<const BYTE*>(data.data()) + 4);
  const std::int64_t directory = kDirectoryHeader + kDirectoryEntry * count;
  if (directory > available) InvalidIcon();
  data.resize(static_cast<std::size_t>(directory));
  Stream->ReadBuffer(data.data() + kDirectoryHeader, directory - kDirectoryHeader);
  std::int64_t end = directory;
  for (std::int64_t i = 0; i < count; ++i) {
    const BYTE* entry = reinterpret_cast<const BYTE*>(data.data()) + kDirectoryHeader + kDirectoryEntry * i;
    // Each entry's image size is at offset 8 and its file offset at 12. The file ends at the
    // furthest image end: a 744-byte image at offset 22 ends it at 766. Both fields are 32-bit, so
    // their 64-bit sum cannot overflow.
    end = std::max(end, std::int64_t{ReadLE32(entry + 12)} + ReadLE32(entry + 8));
  }
  if (end > available) InvalidIcon();
  data.resize(static_cast<std::size_t>(end));
  Stream->ReadBuffer(data.data() + directory, end - directory);
  return data;
}

}  // namespace

const TClassInfo& TIcon::StaticClassInfo() {
  static const TClassInfo info("TIcon", &TGraphic::StaticClassInfo());
  return info;
}

// The icon owns handle_ and destroys it here; ReleaseHandle is the way to take the handle out
// without destroying it.
TIcon::~TIcon() {
  if (handle_) DestroyIcon(handle_);
}

// A handle set from outside has no file bytes behind it, so fileData_ is dropped and SaveToStream
// will refuse to write it. Setting the current handle again does nothing, which keeps it from
// being destroyed and then adopted.
void TIcon::SetHandle(HICON Value) {
  if (Value == handle_) return;
  fileData_.clear();
  TakeHandle(Value);
}

// Takes ownership and destroys any previous handle first. The size falls back to 32 by 32 when
// there is no handle or GetIconInfo fails; otherwise it comes from the mask bitmap. GetIconInfo
// hands out bitmaps the caller must delete, hence the DeleteObject calls.
void TIcon::TakeHandle(HICON Value) {
  if (handle_) DestroyIcon(handle_);
  handle_ = Value;
  width_ = height_ = 32;
  ICONINFO info{};
  if (handle_ && GetIconInfo(handle_, &info)) {
    BITMAP bm{};
    GetObject(info.hbmMask, sizeof bm, &bm);
    width_ = bm.bmWidth;
    // A monochrome icon's mask holds the image below the mask.
    height_ = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  Changed(this);
}

// Ownership passes to the caller: the handle is not destroyed here, and the file bytes are
// dropped.
HICON TIcon::ReleaseHandle() {
  HICON released = handle_;
  handle_ = nullptr;
  fileData_.clear();
  Changed(this);
  return released;
}

// A null source clears the icon, and a non-icon source goes to TGraphic::Assign. The handle is
// duplicated with CopyIcon so each icon destroys only its own. The file bytes are copied too, so
// the copy can still be saved.
void TIcon::Assign(TPersistent* Source) {
  if (!Source) return SetHandle(nullptr);
  auto* source = dynamic_cast<TIcon*>(Source);
  if (!source) return TGraphic::Assign(Source);
  if (source == this) return;
  fileData_ = source->fileData_;
  TakeHandle(source->handle_ ? CopyIcon(source->handle_) : nullptr);
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!handle_) return;
  DrawIconEx(ACanvas->Handle(), Rect.left, Rect.top, handle_, Rect.right - Rect.left, Rect.bottom - Rect.top, 0,
             nullptr, DI_NORMAL);
}

// An icon keeps the size of its image, so both size setters throw.
void TIcon::SetWidthImpl(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }
void TIcon::SetHeightImpl(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }

// The icon's contents change only after a handle is made. On failure the icon keeps its old
// contents, though the stream has already moved past the icon's bytes.
void TIcon::LoadFromStream(TStream* Stream) {
  std::string data = ReadIconFile(Stream);
  HICON icon = icons::IconFromFileData(reinterpret_cast<const BYTE*>(data.data()), data.size(), IMAGE_ICON, 0, 0,
                                       LR_DEFAULTSIZE);
  if (!icon) InvalidIcon();
  fileData_ = std::move(data);
  TakeHandle(icon);
}

// An empty icon writes nothing; otherwise the exact bytes it was loaded from are written back.
void TIcon::SaveToStream(TStream* Stream) {
  if (!handle_) return;
  if (fileData_.empty()) throw EInvalidGraphicOperation("An icon made from a handle cannot be written");
  Stream->WriteBuffer(fileData_.data(), static_cast<std::int64_t>(fileData_.size()));
}

void TIcon::LoadFromClipboardFormat(WORD, HANDLE, HPALETTE) { throw EInvalidGraphic("Unsupported clipboard format"); }
void TIcon::SaveToClipboardFormat(WORD&, HANDLE&, HPALETTE&) { throw EInvalidGraphic("Unsupported clipboard format"); }
