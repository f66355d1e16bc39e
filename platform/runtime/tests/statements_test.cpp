/*
 * Checks the run time's statement and function library: numeric conversions with their rounding
 * and range rules, the random generator's fixed sequence and seeding, file statements with their
 * error numbers, skipping failed statements with ResumeNext, settings in the registry, and Declare
 * binding to DLL entry points. File, registry and shell tests run in the RuntimeFiles fixture over
 * an emulated machine root; the conversion and random tests need no fixture. Each expectation
 * compares the error number a statement raises with the run time's error constants.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/conversions.h"
#include "runtime/declare.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/settings.h"
#include "win32/kernel.h"
#include "win32/registry.h"
#include "win32/shell.h"
#include "win32/testing/machine_root.h"

namespace {

// The error number a statement raises, 0 when it completes.
int ErrorOf(const std::function<void()>& statement) {
  try {
    statement();
    return 0;
  } catch (const runtime::RuntimeError& e) {
    return e.Number;
  }
}

TEST(RuntimeConversions, CIntRoundsHalvesToEvenAndChecksRange) {
  // Halves round to the nearest even integer, so 2.5 gives 2 and 3.5 gives 4; the result must fit
  // in -32768..32767.
  const struct {
    double in;
    int out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.4999, 0}, {32767.4, 32767}, {-32768.0, -32768}};
  for (const auto& c : cases) EXPECT_EQ(runtime::CInt(c.in), c.out) << c.in;
  // 32767.5 rounds to 32768, one past the 16-bit maximum; -32768.6 rounds to -32769.
  EXPECT_EQ(ErrorOf([] { runtime::CInt(32767.5); }), runtime::kErrOverflow);
  EXPECT_EQ(ErrorOf([] { runtime::CInt(-32768.6); }), runtime::kErrOverflow);
  // String input accepts a trailing point, trims surrounding spaces (" 6.5 " rounds to even,
  // giving 6) and reads "&h10" as hexadecimal 16.
  EXPECT_EQ(runtime::CInt(std::string("7.")), 7);
  EXPECT_EQ(runtime::CInt(std::string(" 6.5 ")), 6);
  EXPECT_EQ(runtime::CInt(std::string("&h10")), 16);
  // Empty text, words, trailing text and an incomplete exponent are type mismatches, not zero.
  for (const char* bad : {"", "abc", "6 sec", "1e"})
    EXPECT_EQ(ErrorOf([&] { runtime::CInt(std::string(bad)); }), runtime::kErrTypeMismatch) << bad;
  // A valid number out of range is an overflow, which is kept apart from a type mismatch.
  EXPECT_EQ(ErrorOf([] { runtime::CInt(std::string("99999")); }), runtime::kErrOverflow);
}

TEST(RuntimeConversions, IsNumericAndVal) {
  // Accepted forms include signs, leading or trailing points, exponents with e or d, padding
  // spaces and &h or &o prefixes.
  for (const char* yes : {"0", "-3", "+7.", ".5", "1e3", "2.5E-2", " 12 ", "&hFF", "&o17", "1d2"})
    EXPECT_TRUE(runtime::IsNumeric(yes)) << yes;
  // A bare sign, a bare prefix, a bad hex digit, an exponent with no mantissa and trailing letters
  // are all rejected.
  for (const char* no : {"", " ", "abc", "1.2.3", "e5", "&h", "&hG", "12a", "-"})
    EXPECT_FALSE(runtime::IsNumeric(no)) << no;
  // Val skips spaces between digits and stops at the first character that cannot continue the
  // number; text with no number gives 0.
  EXPECT_EQ(runtime::Val(" 1 2 3abc"), 123);
  EXPECT_EQ(runtime::Val("abc"), 0);
  // 2.5e1 is 25; the trailing x is ignored.
  EXPECT_EQ(runtime::Val("2.5e1x"), 25);
  EXPECT_EQ(runtime::Val("&hFF"), 255);
  EXPECT_EQ(runtime::Val("&hFFFF"), -1);  // four digits are a 16-bit value
  EXPECT_EQ(runtime::Val("&h0000FFFF"), 65535);  // more are 32-bit
  EXPECT_EQ(runtime::Val("&hFFFFFFFF"), -1);
  // Int rounds toward negative infinity, unlike CInt, so -2.5 gives -3.
  EXPECT_EQ(runtime::Int(-2.5), -3);
}

TEST(RuntimeRandom, TheRunTimesSequenceAndSeeding) {
  // After a reset the sequence is fixed, so the first two values are known constants.
  runtime::ResetRandomGenerator();
  EXPECT_FLOAT_EQ(runtime::Rnd(), 0.7055475f);
  EXPECT_FLOAT_EQ(runtime::Rnd(), 0.533424f);
  runtime::ResetRandomGenerator();
  // The same seed after a reset gives the same first value, and a different seed gives a different
  // one.
  runtime::Randomize(12345.0);
  const float seeded = runtime::Rnd();
  runtime::ResetRandomGenerator();
  runtime::Randomize(12345.0);
  EXPECT_EQ(runtime::Rnd(), seeded);
  runtime::ResetRandomGenerator();
  runtime::Randomize(54321.0);
  EXPECT_NE(runtime::Rnd(), seeded);
  for (int i = 0; i < 1000; ++i) {
    // RandomIndex(n) stays within 0..n-1 over many draws.
    const int index = runtime::RandomIndex(3);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
  }
  // A count of 0 returns 0.
  EXPECT_EQ(runtime::RandomIndex(0), 0);
}

class RuntimeFiles : public MachineRootTest {
 protected:
  void Write(const std::string& relative, const std::string& text) {
    // Binary mode writes the bytes unchanged, so "12345" is five bytes long.
    std::ofstream(root.DriveC() / relative, std::ios::binary) << text;
  }
};

TEST_F(RuntimeFiles, StatementsAndTheirErrors) {
  Write("a.sys", "12345");
  EXPECT_EQ(runtime::FileLen("c:\\a.sys"), 5);
  EXPECT_EQ(ErrorOf([] { runtime::FileLen("c:\\none.sys"); }), runtime::kErrFileNotFound);
  runtime::FileCopy("c:\\a.sys", "c:\\b.sys");
  runtime::FileCopy("c:\\a.sys", "c:\\b.sys");  // overwrites
  // Looking up B.SYS finds b.sys, because paths match without regard to case.
  EXPECT_EQ(runtime::FileLen("c:\\B.SYS"), 5);
  EXPECT_EQ(ErrorOf([] { runtime::FileCopy("c:\\none.sys", "c:\\c.sys"); }), runtime::kErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { runtime::FileCopy("c:\\a.sys", "c:\\no\\c.sys"); }), runtime::kErrPathNotFound);
  // Copying a folder must fail; which error number it raises is not checked.
  EXPECT_EQ(ErrorOf([] { runtime::FileCopy("c:\\", "c:\\c.sys"); }) != 0, true);

  runtime::MkDir("c:\\logos");
  // Making a folder that exists is a path/file access error; a missing parent is path not found.
  EXPECT_EQ(ErrorOf([] { runtime::MkDir("c:\\logos"); }), runtime::kErrPathFileAccess);
  EXPECT_EQ(ErrorOf([] { runtime::MkDir("c:\\x\\y"); }), runtime::kErrPathNotFound);
  Write("logos/one.sys", "1");
  Write("logos/two.txt", "2");
  // Dir returns the first match's name without its folder, or an empty string when nothing
  // matches.
  EXPECT_EQ(runtime::Dir("c:\\logos\\*.sys"), "one.sys");
  EXPECT_EQ(runtime::Dir("c:\\logos\\*.bmp"), "");
  // A folder that still holds files cannot be removed.
  EXPECT_EQ(ErrorOf([] { runtime::RmDir("c:\\logos"); }), runtime::kErrPathFileAccess);
  // Kill takes a mask; once nothing matches, it raises file not found.
  runtime::Kill("c:\\logos\\*.*");
  EXPECT_EQ(ErrorOf([] { runtime::Kill("c:\\logos\\*.*"); }), runtime::kErrFileNotFound);
  runtime::RmDir("c:\\logos");
  // Removing a folder that is already gone is path not found.
  EXPECT_EQ(ErrorOf([] { runtime::RmDir("c:\\logos"); }), runtime::kErrPathNotFound);
}

TEST_F(RuntimeFiles, KillLeavesHiddenFiles) {
  runtime::MkDir("c:\\lib");
  Write("lib/shown.sys", "1");
  Write("lib/hidden.sys", "2");
  SetFileAttributesA("c:\\lib\\hidden.sys", FILE_ATTRIBUTE_HIDDEN);
  // Skipped where the emulated file system cannot store the hidden attribute.
  if (!(GetFileAttributesA("c:\\lib\\hidden.sys") & FILE_ATTRIBUTE_HIDDEN)) GTEST_SKIP() << "no extended attributes";
  // Kill by mask passes over hidden files, so the folder stays non-empty and RmDir fails.
  runtime::Kill("c:\\lib\\*.*");
  EXPECT_FALSE(std::filesystem::exists(root.DriveC() / "lib/shown.sys"));
  EXPECT_TRUE(std::filesystem::exists(root.DriveC() / "lib/hidden.sys"));
  EXPECT_EQ(ErrorOf([] { runtime::RmDir("c:\\lib"); }), runtime::kErrPathFileAccess);
}

TEST_F(RuntimeFiles, ResumeNextSkipsAFailedStatementAndKeepsTheError) {
  int reached = 0;
  // Err is cleared first, so the error checked later comes from this test.
  runtime::Err().Clear();
  // The body runs as one statement: after Kill raises, the increment never runs, and ResumeNext
  // returns false.
  EXPECT_FALSE(runtime::ResumeNext([&] {
    runtime::Kill("c:\\none.sys");
    ++reached;
  }));
  // A body that completes returns true and leaves the earlier error in Err.
  EXPECT_TRUE(runtime::ResumeNext([&] { ++reached; }));
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(runtime::Err().Number, runtime::kErrFileNotFound);
  EXPECT_EQ(runtime::Err().Description, "File not found");
  // The unhandled-error text puts the number and the description on separate lines.
  EXPECT_EQ(runtime::UnhandledErrorMessage(runtime::RuntimeError(53)), "Run-time error '53':\n\nFile not found");
  // Ending the program is no error to skip.
  EXPECT_THROW(runtime::ResumeNext([] { runtime::End(); }), runtime::EndProgram);
}

TEST_F(RuntimeFiles, SettingsLiveUnderTheRunTimesKey) {
  // A missing value gives the fallback, which is empty when none is passed.
  EXPECT_EQ(runtime::GetSetting("Plumtrey", "Logo", "Time"), "");
  EXPECT_EQ(runtime::GetSetting("Plumtrey", "Logo", "Time", "6"), "6");
  runtime::SaveSetting("Plumtrey", "Logo", "Time", "12");
  // Application, section and value names match without regard to case, as registry names do.
  EXPECT_EQ(runtime::GetSetting("plumtrey", "LOGO", "time"), "12");
  HKEY key = nullptr;
  // Reads the key directly to confirm its fixed path and that the value is stored as a
  // zero-terminated string.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Run-time Program Settings\\Plumtrey\\Logo", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  char data[16] = {};
  DWORD size = sizeof data, type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Time", nullptr, &type, reinterpret_cast<BYTE*>(data), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_STREQ(data, "12");
  RegCloseKey(key);
}

TEST_F(RuntimeFiles, DeclaredProceduresBindByNameAtFirstCall) {
  // The library and entry are looked up by name on the first call, not when the object is built.
  runtime::Declare<long(const char*, const char*, const char*, const char*)> makeLink("STKIT432.DLL",
                                                                                      "fCreateShellLink");
  // The entry returns 1 and leaves a shortcut in the Startup program group.
  EXPECT_EQ(makeLink("Startup", "Logo", "c:\\logos\\logo.exe", ""), 1);
  auto link = shell::ReadLink(shell::ProgramGroupFolder("Startup") + "\\Logo.lnk");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->Target, "c:\\logos\\logo.exe");
  EXPECT_EQ(link->Arguments, "");
  // The Startup group's shortcut lands in the Start menu folder under drive C:'s host folder.
  EXPECT_TRUE(std::filesystem::exists(root.DriveC() / "windows/Start Menu/Programs/StartUp/Logo.lnk"));

  // A library name without its extension is accepted.
  runtime::Declare<LONG(HKEY)> close("advapi32", "RegCloseKey");
  EXPECT_EQ(close(HKEY_CURRENT_USER), ERROR_SUCCESS);
  // Building the object succeeds; the missing library is reported only when it is called.
  runtime::Declare<long()> missingLibrary("nowhere.dll", "f");
  EXPECT_EQ(ErrorOf([&] { missingLibrary(); }), runtime::kErrDllNotFound);
  // Entry names must match exactly, so the lower-case spelling is not found.
  runtime::Declare<long()> missingEntry("advapi32", "regclosekey");
  EXPECT_EQ(ErrorOf([&] { missingEntry(); }), runtime::kErrDllEntryNotFound);
}

}  // namespace
