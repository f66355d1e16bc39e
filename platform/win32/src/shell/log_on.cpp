// The log-on: every shortcut of the StartUp group started as Windows starts it, none waited for.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "win32/kernel.h"
#include "win32/machine.h"
#include "win32/shell.h"
#include "win32/startup_group.h"

namespace shell {
namespace {

// What starts a file that the kernel runs itself: an ELF program or a script naming its
// interpreter. Anything else (a text file marked executable, as every file of a FAT drive is)
// would be given to a shell by some starters; it is refused here.
constexpr std::string_view kElfMagic =
    "\x7f"
    "ELF";
constexpr std::string_view kScriptMagic = "#!";

// Why `program` is no program the log-on starts, or nothing when it is one.
std::optional<std::string> NotAProgram(const std::filesystem::path& program) {
  const int fd = machine::OpenRegularFile(program, UINT64_MAX);
  if (fd < 0) return std::string(errno == EISDIR || errno == EINVAL ? "not a program" : std::strerror(errno));
  char head[4] = {};
  ssize_t got;
  do got = ::read(fd, head, sizeof head);
  while (got < 0 && errno == EINTR);
  ::close(fd);
  const std::string_view start(head, got > 0 ? static_cast<std::size_t>(got) : 0);
  if (start.starts_with(kElfMagic) || start.starts_with(kScriptMagic)) return std::nullopt;
  return std::string("not a program");
}

// A name in double quotes, each control character and quote as \xHH: no name splits its line.
std::string Quoted(std::string_view name) {
  std::string out = "\"";
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '"') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The same for a whole line that may hold a name unquoted (a working folder in a reason).
std::string OneLine(std::string_view text) {
  const std::string quoted = Quoted(text);
  return quoted.substr(1, quoted.size() - 2);
}

int StartShortcut(const std::string& linkPath, machine::HostPaths& paths, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return 0;
  };
  const std::optional<Link> link = ReadLink(linkPath);
  if (!link) return fail("not a shortcut that can be read");
  if (link->Target.empty()) return fail("the shortcut names no target");
  const std::string target = Quoted(link->Target);
  const std::filesystem::path program = paths.Of(link->Target);
  if (program.empty()) return fail(target + ": no such drive");
  if (const std::optional<std::string> why = NotAProgram(program)) return fail(target + ": " + *why);
  ProgramStart start{{program.string()}, {}, link->ShowCommand};
  for (std::string& word : CommandLineWords(link->Arguments)) start.Argv.push_back(std::move(word));
  if (!link->WorkingDirectory.empty()) start.Folder = paths.Of(link->WorkingDirectory);
  std::string reason;
  const int child = StartProgram(start, &reason);
  return child ? child : fail(target + ": " + OneLine(reason));
}

}  // namespace

int StartShortcut(const std::string& linkPath, std::string* error) {
  machine::HostPaths paths;
  return StartShortcut(linkPath, paths, error);
}

LogOnResult LogOn(const std::function<void(const std::string& failure)>& report) {
  LogOnResult result;
  const std::vector<std::string> shortcuts = StartUpShortcuts();
  if (shortcuts.empty()) UpdateLogOnEntry();
  machine::HostPaths paths;
  for (const std::string& shortcut : shortcuts) {
    std::string error;
    if (const int child = StartShortcut(shortcut, paths, &error)) {
      result.Started.push_back(child);
      continue;
    }
    result.Failures.push_back(Quoted(shortcut) + ": " + error);
    if (report) report(result.Failures.back());
  }
  return result;
}

}  // namespace shell
