// Shortcuts as the shell writes them, and the same links in the shapes other writers use: an item
// id list before the link information, a relative path, strings in UTF-16.
#include <cstdint>
#include <string>

#include "seeds.h"
#include "win32/shell.h"

namespace {

constexpr std::size_t kHeaderSize = 0x4C;
constexpr std::size_t kFlagsAt = 20;
constexpr std::uint32_t kHasIdList = 0x01;
constexpr std::uint32_t kHasRelativePath = 0x08;
constexpr std::uint32_t kIsUnicode = 0x80;

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

void Set32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutString(std::string& out, const std::string& s, bool unicode) {
  Put16(out, static_cast<std::uint16_t>(s.size()));
  for (char c : s) {
    out.push_back(c);
    if (unicode) out.push_back('\0');
  }
}

// The writer's header and link information, then an optional item id list and the strings again
// (with a relative path) in the chosen encoding.
std::string Rewritten(const shell::Link& link, bool idList, bool unicode) {
  const std::string written = shell::EncodeLink(link);
  std::string header = written.substr(0, kHeaderSize);
  const std::string info = written.substr(kHeaderSize, Get32(written, kHeaderSize));
  Set32(header, kFlagsAt,
        Get32(header, kFlagsAt) | kHasRelativePath | (idList ? kHasIdList : 0) | (unicode ? kIsUnicode : 0));
  std::string out = header;
  if (idList) {
    const std::string items("\x14\x00\x1f\x50\xe0\x4f\xd0\x20\xea\x3a\x69\x10\xa2\xd8\x08\x00\x2b\x30\x30\x9d\x00\x00",
                            22);  // one item (size 0x14) and the list's end
    Put16(out, static_cast<std::uint16_t>(items.size()));
    out += items;
  }
  out += info;
  if (!link.Description.empty()) PutString(out, link.Description, unicode);
  PutString(out, "..\\logos\\logo.exe", unicode);
  if (!link.WorkingDirectory.empty()) PutString(out, link.WorkingDirectory, unicode);
  if (!link.Arguments.empty()) PutString(out, link.Arguments, unicode);
  if (!link.IconLocation.empty()) PutString(out, link.IconLocation, unicode);
  out.append(4, '\0');
  return out;
}

shell::Link Full() {
  shell::Link link;
  link.Target = "C:\\LOGOS\\LOGO.EXE";
  link.Arguments = "/rotate \"C:\\My Documents\\logos\"";
  link.WorkingDirectory = "C:\\LOGOS";
  link.Description = "Rotate the startup logo";
  link.IconLocation = "C:\\LOGOS\\LOGO.EXE";
  link.IconIndex = 2;
  link.ShowCommand = 7;
  return link;
}

}  // namespace

std::vector<fuzz_seeds::Seed> fuzz_seeds::Seeds() {
  shell::Link bare;
  bare.Target = "C:\\WINDOWS\\NOTEPAD.EXE";
  return {
      {"bare", shell::EncodeLink(bare)},           {"empty-target", shell::EncodeLink(shell::Link{})},
      {"full", shell::EncodeLink(Full())},         {"id-list", Rewritten(Full(), true, false)},
      {"unicode", Rewritten(Full(), false, true)}, {"id-list-unicode", Rewritten(bare, true, true)},
  };
}
