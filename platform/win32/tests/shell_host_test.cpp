/*
 * Tests how the shell host opens addresses and starts programs. FakeOpener makes a temporary
 * folder the only PATH entry for each test and restores PATH afterwards. Install writes an
 * xdg-open script there that appends each argument, one a line, to an args file and exits with the
 * given code, and Args reads that file back. The tests compare those lines with what
 * shell::OpenAddress and ShellExecuteA were given, and check the errors of shell::StartProgram.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "win32/shell.h"
#include "win32/shellapi.h"

namespace {

// A PATH holding only a stand-in opener that records its arguments, one a line.
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/startlogo-opener-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    folder_ = pattern;
    // An unset PATH is restored as an empty one.
    if (const char* p = ::getenv("PATH")) savedPath_ = p;
    ::setenv("PATH", folder_.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }
  void Install(int exitCode) {
    const std::filesystem::path script = folder_ / "xdg-open";
    // Quoting "$@" keeps each argument whole, so an argument split or run by a shell on the way
    // shows up as extra lines or files.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << (folder_ / "args").string()
                          << "'; done\nexit " << exitCode << "\n";
    ::chmod(script.c_str(), 0755);
  }
  std::string Args() {
    std::ifstream in(folder_ / "args");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::filesystem::path folder_;
  std::string savedPath_;
};

TEST_F(FakeOpener, AddressReachesTheOpenerAsOneArgument) {
  Install(0);
  // The space and ";touch x" would split the address or run touch if it passed through a shell.
  const std::string address = "http://example.org/a b;touch x";
  std::string error;
  EXPECT_TRUE(shell::OpenAddress(address, &error)) << error;
  EXPECT_EQ(Args(), address + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "x"));
}

TEST_F(FakeOpener, FailuresAreReported) {
  std::string error;
  // Install has not run yet, so no xdg-open is on PATH.
  EXPECT_FALSE(shell::OpenAddress("mailto:someone@example.org", &error));  // no opener at all
  EXPECT_NE(error.find("xdg-open"), std::string::npos);
  Install(3);
  error.clear();
  EXPECT_FALSE(shell::OpenAddress("mailto:someone@example.org", &error));
  EXPECT_FALSE(error.empty());
}

// ShellExecuteA returns an instance handle whose value above 32 means success and a small error
// code otherwise.
INT_PTR Execute(LPCSTR verb, LPCSTR file) {
  return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, verb, file, nullptr, nullptr, 0));
}

TEST_F(FakeOpener, ShellExecuteOpensAddressesOnly) {
  Install(0);
  EXPECT_GT(Execute("Open", "http://example.org/tarnquill"), 32);
  EXPECT_GT(Execute(nullptr, "mailto:someone@example.org"), 32);
  // Only opening is accepted: "print" is refused even for an address.
  EXPECT_EQ(Execute("print", "http://example.org/"), SE_ERR_NOASSOC);
  EXPECT_EQ(Execute("open", "c:\\logo.sys"), SE_ERR_NOASSOC);  // a drive letter is no scheme
  EXPECT_EQ(Execute("open", ""), SE_ERR_FILE_NOT_FOUND);
  // Only the two accepted calls reached the opener.
  EXPECT_EQ(Args(), "http://example.org/tarnquill\nmailto:someone@example.org\n");
  Install(1);
  EXPECT_EQ(Execute("open", "http://example.org/"), SE_ERR_NOASSOC);  // the opener failed
}

TEST(ShellStartProgram, StartsOrTellsWhy) {
  std::string error;
  // StartProgram returns 0 on failure with the program's path in the error, and a positive value
  // on success.
  EXPECT_EQ(shell::StartProgram({"/nonexistent/program"}, &error), 0);
  EXPECT_NE(error.find("/nonexistent/program"), std::string::npos);
  EXPECT_GT(shell::StartProgram({"/bin/true"}, &error), 0);
}

// An executable file that is no program, by path or found in PATH, is refused; no shell runs its
// lines in its place.
TEST_F(FakeOpener, AnExecutableTextFileIsNotRunByAShell) {
  const std::filesystem::path notes = folder_ / "notes";
  // The file has no "#!" line, so exec fails with ENOEXEC; StartProgram must report that instead
  // of handing the file to /bin/sh the way execvp does.
  std::ofstream(notes) << "touch '" << (folder_ / "ran").string() << "'\n";
  ::chmod(notes.c_str(), 0755);
  for (const std::string& program : {notes.string(), std::string("notes")}) {
    std::string error;
    EXPECT_EQ(shell::StartProgram({program}, &error), 0) << program;
    EXPECT_NE(error.find(std::strerror(ENOEXEC)), std::string::npos) << error;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "ran"));
}

}  // namespace
