#pragma once
// Host-side file helpers for the kernel tests: fixtures are written and checked behind the
// kernel's back.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win32/machine.h"

inline void WriteHostFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

inline bool IsTemporaryName(const std::string& name) { return name.starts_with(".~"); }

// Whether process `pid` is writing a temporary in `folder`: a file open there that is named as one,
// or has no name yet ("#<inode> (deleted)").
inline bool WritingTemporaryIn(pid_t pid, const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::filesystem::path open = std::filesystem::read_symlink(fd.path(), ec);
    const std::string name = open.filename().string();
    if (!ec && open.parent_path() == folder && (IsTemporaryName(name) || name.starts_with("#"))) return true;
  }
  return false;
}

// What any program does first when it starts: it finds its machine folder.
inline void StartAProgram() {
  const pid_t child = ::fork();
  if (child == 0) {
    machine::Reset();
    machine::Root();
    ::_exit(0);
  }
  if (child > 0) ::waitpid(child, nullptr, 0);
}
