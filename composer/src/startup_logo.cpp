/*
 * Provides file and pixel helpers for writing the start-up logo. CreateDraft picks the first free
 * name from a fixed list of drafts, after removing orphaned ones. ReplaceKeepingAttributes reads a
 * draft whole, puts its bytes in place of the target atomically, and deletes the draft.
 * PatchImportantColors rewrites one field of a bitmap's info header in place, and
 * DrawLogoAnimationBar fills the bar rows with palette indices.
 */
#include "composer/startup_logo.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bar_sections.h"
#include "classlib/filectrl.h"
#include "classlib/streams.h"
#include "classlib/sysutils.h"
#include "win32/kernel.h"
#include "win32/machine.h"

namespace {

// The bar covers rows 380 to 399, which is 20 rows above the logo's height of 400.
constexpr int kBarTop = 380;
constexpr int kLogoHeight = 400;

// GetLastError is read first, before string building can change it, and is carried both in the
// message and as the exception's code.
[[noreturn]] void RaiseIOError(const std::string& What) {
  const DWORD code = GetLastError();
  throw EInOutError(What + " (error " + std::to_string(code) + ")", static_cast<int>(code));
}

class KernelFile {
 public:
  // A share mode of 0 keeps other handles off the file while it is patched, and OPEN_EXISTING
  // never creates a file.
  explicit KernelFile(const char* Name)
      : handle_(CreateFileA(Name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) RaiseIOError(std::string("Cannot open ") + Name);
  }
  ~KernelFile() { CloseHandle(handle_); }
  KernelFile(const KernelFile&) = delete;
  KernelFile& operator=(const KernelFile&) = delete;
  // Returns the count actually read. A short read at the end of the file is not an error.
  DWORD Read(void* Buffer, DWORD Count) {
    DWORD got = 0;
    if (!ReadFile(handle_, Buffer, Count, &got, nullptr)) RaiseIOError("Cannot read the logo file");
    return got;
  }
  void Seek(LONG Offset) {
    if (SetFilePointer(handle_, Offset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
      RaiseIOError("Cannot seek in the logo file");
  }
  void Write(const void* Buffer, DWORD Count) {
    DWORD put = 0;
    // A partial write counts as a failure, just like a failed call.
    if (!WriteFile(handle_, Buffer, Count, &put, nullptr) || put != Count) RaiseIOError("Cannot write the logo file");
  }

 private:
  HANDLE handle_;
};

// Returns 100 names: kStartupLogoDraft first, then c:\logo~1.bmp through c:\logo~99.bmp.
std::vector<std::string> DraftNames() {
  constexpr int kMaxDraftNumber = 99;
  std::vector<std::string> names{kStartupLogoDraft};
  for (int n = 1; n <= kMaxDraftNumber; ++n) names.push_back("c:\\logo~" + std::to_string(n) + ".bmp");
  return names;
}

}  // namespace

// Writes one byte per pixel, so the image is 8-bit indexed. Section k is filled with index 255 - N
// + k; for example, with N = 16, section 0 gets 239 and section 15 gets 254. Empty sections are
// skipped.
void DrawLogoAnimationBar(TPixelGraphic* Image, int N, int S) {
  const int width = Image->GetWidth();
  ForEachBarSection(width, S, N, [&](int x0, int x1, int k) {
    const auto index = static_cast<std::uint8_t>(255 - N + k);
    for (int y = kBarTop; y < kLogoHeight; ++y)
      if (x1 > x0) std::memset(Image->ScanLine(y) + x0, index, static_cast<size_t>(x1 - x0));
  });
}

// Sets biClrImportant, which is at offset 36 of the 40-byte bitmap info header, to Count in
// little-endian order. For example, 16 becomes 10 00 00 00. A file shorter than 54 bytes is left
// untouched, and only the info header is rewritten, at offset 14.
void PatchImportantColors(const char* FileName, DWORD Count) {
  KernelFile file(FileName);
  BYTE fileHeader[14];
  BYTE infoHeader[40];
  if (file.Read(fileHeader, sizeof fileHeader) != sizeof fileHeader) return;
  if (file.Read(infoHeader, sizeof infoHeader) != sizeof infoHeader) return;
  for (int i = 0; i < 4; ++i) infoHeader[36 + i] = static_cast<BYTE>(Count >> (8 * i));
  file.Seek(sizeof fileHeader);
  file.Write(infoHeader, sizeof infoHeader);
}

void ReplaceKeepingAttributes(const char* Draft, const char* Target) {
  std::string content;
  {
    // The stream is closed at the end of this block, before the draft is deleted below.
    TFileStream draft(Draft, fmOpenRead);
    content.resize(static_cast<std::size_t>(draft.Size()));
    draft.ReadBuffer(content.data(), static_cast<std::int64_t>(content.size()));
  }
  // The new logo takes the old one's permissions and attributes before it takes its place, so a
  // kill leaves either whole with them; the old file (or a link's target) is never changed. The
  // slot's lock keeps the other programs that write or keep the slots out meanwhile.
  const std::filesystem::path target = machine::HostPath(Target);
  const machine::FolderLock lock(target.parent_path());
  const bool replaced = machine::ReplaceFileAtomically(target, content, machine::ReadOnlyTarget::Replace);
  // errno is saved before DeleteFileA, which could change it.
  const int error = errno;
  // The draft is deleted whether or not the replacement succeeded.
  DeleteFileA(Draft);
  if (!replaced) throw EInOutError(std::string("Cannot replace ") + Target + ": " + std::strerror(error), error);
}

std::string CreateDraft() {
  const std::vector<std::string> names = DraftNames();
  // Orphaned drafts are removed across all names first, so stale files do not use up the list.
  for (const std::string& name : names) machine::RemoveIfOrphaned(machine::HostPath(name));
  for (const std::string& name : names) {
    if (machine::CreateOwnedFile(machine::HostPath(name))) return name;
    // An existing name moves on to the next one; any other failure throws at once.
    if (GetLastError() != ERROR_FILE_EXISTS) RaiseIOError("Cannot create " + name);
  }
  throw EInOutError("No free name for the logo's intermediate file beside c:\\logo.bmp", 0);
}
