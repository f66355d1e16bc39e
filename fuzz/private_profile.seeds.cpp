// Profiles written by the platform's writer: new files (CRLF), files begun by hand in LF with
// comments, quotes, keys without values and repeated names, and one longer than a read chunk.
#include <string>

#include "private_profile_files.h"
#include "seeds.h"
#include "win32/kernel.h"

namespace {

// More than one 64 KiB read of the line-by-line reader.
constexpr std::size_t kLongValue = 70000;

struct Write {
  const char* section;
  const char* key;
  std::string value;
};

std::string Written(const ProfileFolder& folder, const std::string& start, const std::vector<Write>& writes) {
  folder.Write("seed.ini", start);
  const std::string file = folder.WindowsPath("seed.ini");
  for (const Write& w : writes) WritePrivateProfileStringA(w.section, w.key, w.value.c_str(), file.c_str());
  return folder.Read("seed.ini");
}

}  // namespace

std::vector<fuzz_seeds::Seed> fuzz_seeds::Seeds() {
  const ProfileFolder folder;
  return {
      {"settings", Written(folder, "",
                           {{"Settings", "LastUsedDir", "C:\\My Documents"},
                            {"Settings", "LastUsedIndex", "3"},
                            {"Window", "Left", "-1"},
                            {"Window", "Maximized", "0"},
                            {"Settings", "Language", "English"}})},
      {"joke-file-lf",
       Written(folder,
               "; a joke file\n"
               "orphan=before any section\n"
               "[Header]\n"
               "  Description =  Knock knock  \n"
               "Quoted=\" spaced \"\n"
               "Single='x'\n"
               "Half=\"open\n"
               ";Hidden=1\n"
               "\n"
               "[Data]\n"
               "Q: Who is there?\n"
               "[header]\n"
               "Format=ignored\n",
               {{"HEADER", "Format", "Q&A"}, {"Header", "Number", " -42 apples"}, {"data", "A", "Nobody"}})},
      {"odd-names", Written(folder, "[]\r\n=no key\r\n[ [nested] ]\r\n[unclosed\r\nk\r\nK=second\r\n[a\tb]\r\nk=v",
                            {{"", "", "empty"}, {"a\tb", "tab", "\t"}, {"new", "k", "'\"'"}})},
      {"longer-than-a-chunk",
       Written(folder, "",
               {{"Big", "Long", std::string(kLongValue, 'x')}, {"Big", "After", "1"}, {"After", "Key", "value"}})},
  };
}
