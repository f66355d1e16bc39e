/*
 * Tests file streams, file routines, string-list and memory-stream file I/O, and program
 * parameters against a scoped machine root that maps C: to a host folder. HostText reads the host
 * file back byte for byte, so line endings and sizes can be checked exactly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "classlib/streams.h"
#include "classlib/strings.h"
#include "classlib/system.h"
#include "win32/testing/machine_root.h"

namespace {

// Opened in binary mode, so CR and LF bytes come back unchanged.
std::string HostText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(TFileStream, CreatesWritesAndReadsThroughWindowsPaths) {
  ScopedMachineRoot root;
  {
    TFileStream out("c:\\logo.bmp", fmCreate);
    out.WriteBuffer("BM1234", 6);
    EXPECT_EQ(out.Size(), 6);
    // Truncates "BM1234" to its first four bytes.
    out.SetSize(4);
  }
  EXPECT_EQ(HostText(root.DriveC() / "logo.bmp"), "BM12");
  // Different case from the one used to create it; the mapped path still finds the file.
  TFileStream in("C:\\LOGO.BMP", fmOpenReadWrite | fmShareExclusive);
  EXPECT_EQ(in.Seek(2, soFromBeginning), 2);
  char buffer[4] = {};
  // From position 2 of a 4-byte file only 2 bytes remain, so asking for 3 throws.
  EXPECT_THROW(in.ReadBuffer(buffer, 3), EReadError);
  in.SetPosition(0);
  // Overwrites the first two bytes in place, which gives "XY12".
  in.WriteBuffer("XY", 2);
  in.SetPosition(0);
  in.ReadBuffer(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "XY12");
}

TEST(TFileStream, FailuresNameTheFile) {
  ScopedMachineRoot root;
  try {
    TFileStream in("c:\\missing.sys", fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    // The message quotes the path exactly as passed, in its original case.
    EXPECT_EQ(e.Message, "Cannot open file c:\\missing.sys");
  }
  try {
    TFileStream out("c:\\no folder\\logo.sys", fmCreate);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message, "Cannot create file c:\\no folder\\logo.sys");
  }
}

TEST(FileRoutines, FileExistsAndDeleteFile) {
  ScopedMachineRoot root;
  std::ofstream(root.DriveC() / "Jokes.txt") << "x";
  // Case is ignored, and a directory does not count as a file.
  EXPECT_TRUE(FileExists("c:\\jokes.TXT"));
  EXPECT_FALSE(FileExists("c:\\windows"));
  EXPECT_FALSE(FileExists("c:\\other.txt"));
  EXPECT_TRUE(DeleteFile("c:\\jokes.txt"));
  EXPECT_FALSE(FileExists("c:\\jokes.txt"));
  // Deleting a file that is already gone returns false.
  EXPECT_FALSE(DeleteFile("c:\\jokes.txt"));
}

TEST(StringListFiles, SaveAndLoadKeepTheLineRules) {
  ScopedMachineRoot root;
  // The input mixes LF, CRLF and a lone CR; each one ends a line, giving four lines.
  std::ofstream(root.DriveC() / "joke.txt", std::ios::binary) << "[Header]\nFormat=SINGLE\r\n[Data]\rone\r\n";
  TStringList list;
  list.LoadFromFile("c:\\joke.txt");
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(3), "one");
  list.SaveToFile("c:\\copy.txt");
  // Saving writes every line with CRLF.
  EXPECT_EQ(HostText(root.DriveC() / "copy.txt"), "[Header]\r\nFormat=SINGLE\r\n[Data]\r\none\r\n");
  EXPECT_THROW(list.LoadFromFile("c:\\missing.txt"), EFOpenError);

  TMemoryStream memory;
  memory.LoadFromFile("c:\\copy.txt");
  // 10 + 15 + 8 + 5 bytes: "[Header]", "Format=SINGLE", "[Data]" and "one", each with CRLF, give
  // 38.
  EXPECT_EQ(memory.Size(), 38);
  memory.SaveToFile("c:\\again.txt");
  EXPECT_EQ(HostText(root.DriveC() / "again.txt"), HostText(root.DriveC() / "copy.txt"));
}

TEST(ParamStr, ComeFromMainAndParamStrZeroIsTheProgramsZPath) {
  char program[] = "/usr/bin/tarnquill";
  char flag[] = "/AUTO";
  char* argv[] = {program, flag};
  // argv[0] is given here but is not what ParamStr(0) returns.
  InitParams(2, argv);
  EXPECT_EQ(ParamCount(), 1);
  EXPECT_EQ(ParamStr(1), "/AUTO");
  // Indexes past the count, or negative, give an empty string.
  EXPECT_EQ(ParamStr(2), "");
  EXPECT_EQ(ParamStr(-1), "");
  const std::string self = ParamStr(0);
  EXPECT_EQ(self.substr(0, 3), "Z:\\") << self;
  // The test binary's own name is expected rather than argv[0], and the path is under Z:.
  EXPECT_EQ(ExtractFileName(self), "classlib_tests");
}
