#pragma once
// Test aid: in each folder, a temporary that a process left when it ended in the middle of a
// replace, and files of the user's named as temporaries are (after a running process, after one
// that has ended, after no process at all). `Faults` says afterwards which leftover is still there
// and which file of the user's is gone or changed.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win32/machine.h"

class LeftTemporaries {
 public:
  explicit LeftTemporaries(const std::vector<std::filesystem::path>& folders) {
    for (const std::filesystem::path& folder : folders) {
      const std::string left = LeftBy(folder);
      if (left.empty()) {
        faults_ += "no temporary could be left in " + folder.string() + "; ";
        continue;
      }
      lefts_.push_back(folder / left);
      // The same names with other random digits, or another start time, are no one's but the user's.
      const std::string digits = "0a1b2c3d4e5f.tmp";
      const std::string ended = left.substr(0, left.rfind('.', left.size() - 5) + 1) + digits;
      const std::string running = ".~" + std::to_string(::getpid()) + ".1." + digits;
      for (const std::string& name : {ended, running, ".~2147483647.1." + digits}) {
        users_.push_back(folder / name);
        std::ofstream(users_.back(), std::ios::binary) << kUsers;
      }
    }
  }

  std::string Faults() const {
    std::string faults = faults_;
    for (const std::filesystem::path& left : lefts_)
      if (std::filesystem::exists(left)) faults += "left: " + left.string() + "; ";
    for (const std::filesystem::path& user : users_) {
      std::ifstream in(user, std::ios::binary);
      std::stringstream content;
      content << in.rdbuf();
      if (content.str() != kUsers) faults += "the user's file is gone: " + user.string() + "; ";
    }
    return faults;
  }

 private:
  static constexpr const char* kUsers = "the user's own";

  // The name of a temporary that a process made in `folder` before it ended.
  static std::string LeftBy(const std::filesystem::path& folder) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
      std::filesystem::path made;
      const int fd = machine::CreateOwnedTemporary(folder, made);
      const std::string name = fd >= 0 ? made.filename().string() : "";
      const bool told = ::write(pipe[1], name.data(), name.size()) == static_cast<ssize_t>(name.size());
      ::_exit(told ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string name;
    char buffer[256];
    for (ssize_t n; child > 0 && (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
      name.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return name;
  }

  std::vector<std::filesystem::path> lefts_;
  std::vector<std::filesystem::path> users_;
  std::string faults_;
};
