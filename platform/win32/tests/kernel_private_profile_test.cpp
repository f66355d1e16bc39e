/*
 * Exercises the private-profile calls (string, integer, section and section-name reads, and string
 * writes) against an INI file on the emulated C: drive. Before each test the fixture writes the
 * file from the host side. Each test then calls the kernel functions with the Windows path and
 * checks either the values returned or the host file's bytes, read back with ReadHostFile. The
 * write tests expect each edit to change only the touched line and to keep every other byte.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kernel_test_files.h"
#include "win32/kernel.h"
#include "win32/testing/machine_root.h"

using namespace std::string_literals;

namespace {

// The Windows name of the fixture file; Host() gives the same file as the host sees it, under
// root.DriveC().
constexpr const char* kIni = "c:\\jokes\\Jokes.txt";

class KernelPrivateProfile : public MachineRootTest {
 protected:
  void SetUp() override {
    // Each line tests one reading rule: a comment line, spaces around key and value, double and
    // single quotes, an unmatched quote, a commented-out key, digits followed by text, an empty
    // value, a blank line ending a section, and section lines that have no '='.
    WriteHostFile(Host(),
                  "; a joke file\r\n"
                  "[Header]\r\n"
                  "  Description =  Knock knock  \r\n"
                  "Format=Q&A\r\n"
                  "Quoted=\" spaced \"\r\n"
                  "Single='x'\r\n"
                  "Half=\"open\r\n"
                  ";Hidden=1\r\n"
                  "Number= -42 apples\r\n"
                  "Empty=\r\n"
                  "\r\n"
                  "[Data]\r\n"
                  "Q: Who is there?\r\n"
                  "A: Nobody = nothing\r\n");
  }
  std::filesystem::path Host() { return root.DriveC() / "jokes" / "Jokes.txt"; }
  // The result goes into a fixed 256-byte buffer whatever `size` says, so callers must not pass
  // more than 256. The returned count is checked against strlen, so the count excludes the
  // terminator.
  std::string Get(const char* section, const char* key, const char* fallback = "def", DWORD size = 256) {
    char buffer[256];
    const DWORD n = GetPrivateProfileStringA(section, key, fallback, buffer, size, kIni);
    EXPECT_EQ(n, std::strlen(buffer));
    return buffer;
  }
  // Keeps embedded NULs so that double-NUL-terminated lists compare whole; callers pass n + 1 to
  // include the final terminator.
  static std::string List(const char* buffer, DWORD length) { return std::string(buffer, length); }
};

TEST_F(KernelPrivateProfile, ReadsValuesByWindowsRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // Section and key names match without regard to case. One matching pair of quotes is removed, so
  // " spaced " keeps its inner spaces, while an unmatched quote stays. A ';' line is a comment
  // under either key name. An empty value returns "" rather than the fallback. In [Data] the key
  // is the trimmed text before the first '=', "A: Nobody".
  const Case cases[] = {
      {"header", "DESCRIPTION", "Knock knock"},
      {"HEADER", "format", "Q&A"},
      {"Header", "Quoted", " spaced "},
      {"Header", "Single", "x"},
      {"Header", "Half", "\"open"},
      {"Header", ";Hidden", "def"},
      {"Header", "Hidden", "def"},
      {"Header", "Empty", ""},
      {"Header", "Missing", "def"},
      {"Missing", "Format", "def"},
      {"Data", "A: Nobody", "nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.section, c.key), c.value) << c.section << "/" << c.key;
  // Trailing spaces are trimmed from the fallback too.
  EXPECT_EQ(Get("Header", "Missing", "fallback  "), "fallback");
  EXPECT_EQ(Get("Header", "Missing", nullptr), "");
}

TEST_F(KernelPrivateProfile, CutsToTheBuffer) {
  // With size 5 there is room for 4 characters and the NUL, so "Knock knock" becomes "Knoc".
  EXPECT_EQ(Get("Header", "Description", "", 5), "Knoc");
  EXPECT_EQ(Get("Header", "Missing", "fallback", 4), "fal");
  char buffer[16];
  // A 16-byte buffer holds "Description\0", which is 12 bytes, then only "Fo" plus two NULs. That
  // fills all 16 bytes, and the call returns 14, the size minus the two terminators.
  const DWORD full = GetPrivateProfileStringA("Header", nullptr, "", buffer, sizeof buffer, kIni);
  EXPECT_EQ(full, sizeof buffer - 2);
  EXPECT_EQ(List(buffer, sizeof buffer), "Description\0Fo\0\0"s);
}

TEST_F(KernelPrivateProfile, ListsKeysSectionsAndSectionLines) {
  char buffer[512];
  DWORD n = GetPrivateProfileStringA("header", nullptr, "", buffer, sizeof buffer, kIni);
  // Number is listed though its value is not a clean integer; the commented ;Hidden line is not.
  EXPECT_EQ(List(buffer, n + 1), "Description\0Format\0Quoted\0Single\0Half\0Number\0Empty\0\0"s);
  // A null section lists the section names, matching GetPrivateProfileSectionNamesA below.
  n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, kIni);
  EXPECT_EQ(List(buffer, n + 1), "Header\0Data\0\0"s);
  n = GetPrivateProfileSectionNamesA(buffer, sizeof buffer, kIni);
  EXPECT_EQ(List(buffer, n + 1), "Header\0Data\0\0"s);
  n = GetPrivateProfileSectionA("DATA", buffer, sizeof buffer, kIni);
  // Lines without '=' come back whole, and spaces around '=' are dropped: "A: Nobody = nothing"
  // becomes "A: Nobody=nothing".
  EXPECT_EQ(List(buffer, n + 1), "Q: Who is there?\0A: Nobody=nothing\0\0"s);
  n = GetPrivateProfileSectionA("missing", buffer, sizeof buffer, kIni);
  // A missing section returns 0 but still writes two NULs, an empty list.
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(List(buffer, 2), "\0\0"s);
}

TEST_F(KernelPrivateProfile, ReadsIntegers) {
  // Leading space and sign are read and text after the digits is ignored; -42 comes back wrapped
  // as a UINT.
  EXPECT_EQ(GetPrivateProfileIntA("Header", "Number", 7, kIni), static_cast<UINT>(-42));
  // A value with no leading digits gives 0, not the default; only an empty or missing value gives
  // the default.
  EXPECT_EQ(GetPrivateProfileIntA("Header", "Format", 7, kIni), 0u);
  EXPECT_EQ(GetPrivateProfileIntA("Header", "Empty", 7, kIni), 7u);
  EXPECT_EQ(GetPrivateProfileIntA("Header", "Missing", 7, kIni), 7u);
  EXPECT_EQ(GetPrivateProfileIntA("Header", "Number", 7, "c:\\missing.ini"), 7u);
}

TEST_F(KernelPrivateProfile, WritesKeepEveryOtherLine) {
  const std::string before = ReadHostFile(Host());
  ASSERT_TRUE(WritePrivateProfileStringA("HEADER", "format", "ML", kIni));
  std::string expected = before;
  // 10 is the length of "Format=Q&A". The key is rewritten in the caller's spelling, "format".
  expected.replace(expected.find("Format=Q&A"), 10, "format=ML");
  EXPECT_EQ(ReadHostFile(Host()), expected);

  ASSERT_TRUE(WritePrivateProfileStringA("Header", "Author", "me", kIni));  // after the last line, before the blank
  // The new key goes after the section's last non-blank line, before the blank line; + 2 steps
  // past the CRLF that ends that line.
  expected.insert(expected.find("\r\n\r\n[Data]") + 2, "Author=me\r\n");
  EXPECT_EQ(ReadHostFile(Host()), expected);

  ASSERT_TRUE(WritePrivateProfileStringA("Header", "quoted", nullptr, kIni));
  // A null value deletes the whole line. 19 is the length of "Quoted=" plus the quoted value and
  // CRLF.
  expected.erase(expected.find("Quoted="), 19);
  EXPECT_EQ(ReadHostFile(Host()), expected);

  ASSERT_TRUE(WritePrivateProfileStringA("New", "Key", "Value", kIni));
  // A new section is appended at the end, after a blank line.
  expected += "\r\n[New]\r\nKey=Value\r\n";
  EXPECT_EQ(ReadHostFile(Host()), expected);

  ASSERT_TRUE(WritePrivateProfileStringA("data", nullptr, nullptr, kIni));
  // A null key deletes the section from its header up to and including the blank line before
  // [New].
  expected.erase(expected.find("[Data]"), expected.find("\r\n[New]") + 2 - expected.find("[Data]"));
  EXPECT_EQ(ReadHostFile(Host()), expected);
  EXPECT_EQ(Get("New", "key"), "Value");

  // Deleting a key or section that is not there still succeeds and leaves the file untouched.
  EXPECT_TRUE(WritePrivateProfileStringA("Header", "Missing", nullptr, kIni));
  EXPECT_TRUE(WritePrivateProfileStringA("Missing", nullptr, nullptr, kIni));
  EXPECT_EQ(ReadHostFile(Host()), expected);
}

TEST_F(KernelPrivateProfile, WritesNewFilesAndRefusesBadOnes) {
  ASSERT_TRUE(WritePrivateProfileStringA("Options", "Sound", "1", "c:\\new.ini"));
  // A new file is created with CRLF line ends.
  EXPECT_EQ(ReadHostFile(root.DriveC() / "new.ini"), "[Options]\r\nSound=1\r\n");
  // A bare name lies in the Windows folder.
  ASSERT_TRUE(WritePrivateProfileStringA("Options", "Sound", "2", "startlogo.ini"));
  EXPECT_EQ(ReadHostFile(root.DriveC() / "windows" / "startlogo.ini"), "[Options]\r\nSound=2\r\n");
  // Reading finds the same file with a name in another case and no folder.
  EXPECT_EQ(GetPrivateProfileIntA("options", "sound", 0, "STARTLOGO.INI"), 2u);

  EXPECT_FALSE(WritePrivateProfileStringA("Options", "Sound", "1", "c:\\missing\\new.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A CR LF inside a value would start a new line in the file, so the write is refused.
  EXPECT_FALSE(WritePrivateProfileStringA("Options", "Sound", "1\r\n[Injected]", "c:\\new.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ASSERT_TRUE(SetFileAttributesA("c:\\new.ini", FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(WritePrivateProfileStringA("Options", "Sound", "3", "c:\\new.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Neither failed write changed the file.
  EXPECT_EQ(ReadHostFile(root.DriveC() / "new.ini"), "[Options]\r\nSound=1\r\n");
}

// A name the file cannot hold as a name would come back as another line: a key read as a section
// header or comment, a key or section cut short.
TEST_F(KernelPrivateProfile, RefusesNamesThatWouldReadAsOtherLines) {
  const std::string before = ReadHostFile(Host());
  struct Case {
    const char* section;
    const char* key;
  };
  // The section "Data]x" would be written as "[Data]x]", which reads back as the header "[Data]".
  const Case refused[] = {{"Header", "[]"},  {"Header", " [Injected]"}, {"Header", "; note"},
                          {"Header", "a=b"}, {"Data]x", "Format"},      {"Header", "line\rbreak"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.section) + " / " + c.key);
    // Cleared first, so the check proves that each refusal sets the error code itself.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, "1", kIni));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(ReadHostFile(Host()), before);

  // The same characters inside a name are kept.
  ASSERT_TRUE(WritePrivateProfileStringA("Header", "a[b];c]", "1", kIni));
  ASSERT_TRUE(WritePrivateProfileStringA("[Data", "Format", "2", kIni));
  EXPECT_EQ(Get("Header", "a[b];c]"), "1");
  EXPECT_EQ(Get("[Data", "Format"), "2");
  // "[Data" is a section of its own, and writing to it left [Header] as it was.
  EXPECT_EQ(Get("Header", "Format"), "Q&A");
}

TEST_F(KernelPrivateProfile, KeepsLineEndingsOfTheFile) {
  WriteHostFile(root.DriveC() / "unix.ini", "[A]\nx=1");
  ASSERT_TRUE(WritePrivateProfileStringA("A", "y", "2", "c:\\unix.ini"));
  // A file with only LF endings keeps them, and its unterminated last line gains an LF before the
  // new line.
  EXPECT_EQ(ReadHostFile(root.DriveC() / "unix.ini"), "[A]\nx=1\ny=2\n");
}

}  // namespace
