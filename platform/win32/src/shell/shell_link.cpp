// Shortcut files: the header, the link information block and the string data of the Shell Link
// binary format. We write ANSI strings and no item-id list: the shell finds the target through the
// link information's local base path.
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "win32/kernel.h"
#include "win32/machine.h"
#include "win32/shell.h"
#include "win32/startup_group.h"

namespace shell {
namespace {

// The fixed header is 0x4C bytes. Its size and identifier take 20 bytes, then come the flags at 20
// and the attributes at 24, three 8-byte times up to 52, and the target size. The icon index
// follows at 56, the show command at 60 and the hot key at 64. Ten reserved bytes bring it to 76.
constexpr DWORD kHeaderSize = 0x4C;
constexpr BYTE kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// Header flags. The strings they mark are written and read in the order of these bits, from name
// to icon location.
constexpr DWORD HasLinkTargetIDList = 0x01;
constexpr DWORD HasLinkInfo = 0x02;
constexpr DWORD HasName = 0x04;
constexpr DWORD HasRelativePath = 0x08;
constexpr DWORD HasWorkingDir = 0x10;
constexpr DWORD HasArguments = 0x20;
constexpr DWORD HasIconLocation = 0x40;
constexpr DWORD IsUnicode = 0x80;
constexpr DWORD VolumeIDAndLocalBasePath = 0x01;
constexpr DWORD kLinkInfoHeaderSize = 0x1C;
constexpr DWORD kDriveFixed = 3;
// Five strings of at most 65,535 UTF-16 characters and the blocks before them fit in well under this.
constexpr std::uint64_t kMostLinkBytes = 1u << 20;

// Little-endian: Put32 of 0x12345678 appends 78 56 34 12.
void Put32(std::string& out, DWORD v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, WORD v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// Reads little-endian fields with bounds checks; any read past the end marks the reader failed.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  // The check compares the bytes left rather than adding to `at`, so a huge offset cannot wrap. A
  // failed read yields 0 and leaves ok() false, for the caller to check after a run of reads.
  DWORD U32(size_t at) {
    if (at > bytes_.size() || bytes_.size() - at < 4) return Fail();
    DWORD v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<BYTE>(bytes_[at + static_cast<size_t>(i)]);
    return v;
  }
  WORD U16(size_t at) {
    if (at > bytes_.size() || bytes_.size() - at < 2) return static_cast<WORD>(Fail());
    return static_cast<WORD>(static_cast<BYTE>(bytes_[at]) | (static_cast<BYTE>(bytes_[at + 1]) << 8));
  }
  // A NUL-terminated string starting at `at`, which must end before `limit`.
  std::string CString(size_t at, size_t limit) {
    // The terminator must lie in [at, limit). A string that reaches the limit fails, even if a NUL
    // follows later.
    if (limit > bytes_.size() || at >= limit) return Fail(), std::string();
    size_t end = bytes_.find('\0', at);
    if (end == std::string_view::npos || end >= limit) return Fail(), std::string();
    return std::string(bytes_.substr(at, end - at));
  }
  std::string_view Span(size_t at, size_t count) {
    if (at > bytes_.size() || bytes_.size() - at < count) return Fail(), std::string_view();
    return bytes_.substr(at, count);
  }
  bool ok() const { return ok_; }

 private:
  DWORD Fail() {
    ok_ = false;
    return 0;
  }
  std::string_view bytes_;
  bool ok_ = true;
};

// The volume block is 17 bytes, so after the 28-byte header the base path starts at 45. A
// 4-character target puts the empty suffix at 50 and makes the block 51 bytes.
std::string LinkInfo(const std::string& target) {
  std::string volume;
  Put32(volume, 0x10 + 1);  // VolumeIDSize: the fields and an empty label
  Put32(volume, kDriveFixed);
  Put32(volume, 0);  // serial number unknown
  Put32(volume, 0x10);  // the label follows the fields
  volume.push_back('\0');

  const DWORD volumeOffset = kLinkInfoHeaderSize;
  const DWORD basePathOffset = volumeOffset + static_cast<DWORD>(volume.size());
  const DWORD suffixOffset = basePathOffset + static_cast<DWORD>(target.size()) + 1;
  const DWORD size = suffixOffset + 1;
  std::string info;
  Put32(info, size);
  Put32(info, kLinkInfoHeaderSize);
  Put32(info, VolumeIDAndLocalBasePath);
  Put32(info, volumeOffset);
  Put32(info, basePathOffset);
  Put32(info, 0);  // no network location
  Put32(info, suffixOffset);
  info += volume;
  info += target;
  info.push_back('\0');
  info.push_back('\0');  // empty common path suffix
  return info;
}

// A 16-bit character count, then the bytes with no terminator, which matches the ANSI branch of
// DecodeLink.
void PutString(std::string& out, const std::string& s) {
  Put16(out, static_cast<WORD>(s.size()));
  out += s;
}

}  // namespace

// Link information is always written; an item-id list and a relative path never are. Each optional
// string gets its flag only when it is not empty, and the PutString calls must keep DecodeLink's
// order.
std::string EncodeLink(const Link& link) {
  DWORD flags = HasLinkInfo;
  if (!link.Description.empty()) flags |= HasName;
  if (!link.WorkingDirectory.empty()) flags |= HasWorkingDir;
  if (!link.Arguments.empty()) flags |= HasArguments;
  if (!link.IconLocation.empty()) flags |= HasIconLocation;

  std::string out;
  Put32(out, kHeaderSize);
  out.append(reinterpret_cast<const char*>(kLinkClsid), sizeof kLinkClsid);
  Put32(out, flags);
  Put32(out, FILE_ATTRIBUTE_ARCHIVE);
  out.append(24, '\0');  // creation, access and write times unknown
  Put32(out, 0);  // target size unknown
  Put32(out, static_cast<DWORD>(link.IconIndex));
  Put32(out, static_cast<DWORD>(link.ShowCommand));
  Put16(out, 0);  // no hot key
  out.append(10, '\0');
  out += LinkInfo(link.Target);
  if (flags & HasName) PutString(out, link.Description);
  if (flags & HasWorkingDir) PutString(out, link.WorkingDirectory);
  if (flags & HasArguments) PutString(out, link.Arguments);
  if (flags & HasIconLocation) PutString(out, link.IconLocation);
  Put32(out, 0);  // terminal block
  return out;
}

// Bytes whose size field or identifier differ from what EncodeLink writes are rejected. The
// item-id list is skipped by its 16-bit size, and the link information by its own declared size.
std::optional<Link> DecodeLink(std::string_view bytes) {
  Reader r(bytes);
  if (r.U32(0) != kHeaderSize || r.Span(4, 16) != std::string_view(reinterpret_cast<const char*>(kLinkClsid), 16))
    return std::nullopt;
  const DWORD flags = r.U32(20);
  Link link;
  link.IconIndex = static_cast<int>(r.U32(56));
  link.ShowCommand = static_cast<int>(r.U32(60));
  if (!r.ok()) return std::nullopt;
  size_t at = kHeaderSize;
  if (flags & HasLinkTargetIDList) at += 2 + size_t{r.U16(at)};
  if (flags & HasLinkInfo) {
    const size_t size = r.U32(at);
    const DWORD infoFlags = r.U32(at + 8);
    // The declared size must cover its header and fit in the bytes left, so the base path is read
    // only inside the block.
    if (!r.ok() || size < kLinkInfoHeaderSize || size > bytes.size() - at) return std::nullopt;
    if (infoFlags & VolumeIDAndLocalBasePath) {
      const size_t base = r.U32(at + 16);
      if (base >= size) return std::nullopt;
      link.Target = r.CString(at + base, at + size);
    }
    at += size;
  }
  const bool unicode = flags & IsUnicode;
  // Reads one counted string when its flag is set and nothing has failed yet. With IsUnicode the
  // count is of 2-byte units, so 3 means 6 bytes. A unit with a nonzero high byte becomes '?'.
  auto string = [&](DWORD flag, std::string& into) {
    if (!(flags & flag) || !r.ok()) return;
    const size_t count = r.U16(at);
    std::string_view chars = r.Span(at + 2, unicode ? 2 * count : count);
    at += 2 + chars.size();
    if (!unicode) into = std::string(chars);
    else
      for (size_t i = 0; i + 1 < chars.size(); i += 2)  // our strings are Latin-1
        into.push_back(chars[i + 1] ? '?' : chars[i]);
  };
  // Read only to move `at` past it, since a Link has no field for it.
  std::string relativePath;
  string(HasName, link.Description);
  string(HasRelativePath, relativePath);
  string(HasWorkingDir, link.WorkingDirectory);
  string(HasArguments, link.Arguments);
  string(HasIconLocation, link.IconLocation);
  if (!r.ok()) return std::nullopt;
  return link;
}

// Errors are reported through the last error: an unmapped path or ENOENT as path not found,
// anything else as access denied. After a write, StartUpFileChanged refreshes the log-in entry
// when the file is a .lnk in a StartUp folder.
bool WriteLink(const std::string& linkPath, const Link& link) {
  const std::filesystem::path host = machine::HostPath(linkPath);
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (!machine::ReplaceFileAtomically(host, EncodeLink(link))) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    return false;
  }
  StartUpFileChanged(host);
  return true;
}

// Reads at most kMostLinkBytes. An unmapped or missing file sets file not found, another read
// failure sets access denied, and bytes DecodeLink rejects set invalid parameter.
std::optional<Link> ReadLink(const std::string& linkPath) {
  const std::filesystem::path host = machine::HostPath(linkPath);
  const std::optional<std::string> bytes = host.empty() ? std::nullopt : machine::ReadRegularFile(host, kMostLinkBytes);
  if (!bytes) {
    SetLastError(host.empty() || errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  std::optional<Link> link = DecodeLink(*bytes);
  if (!link) SetLastError(ERROR_INVALID_PARAMETER);
  return link;
}

}  // namespace shell
