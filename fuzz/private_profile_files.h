#pragma once
// A folder of this process's own for the private profile target and its seeds, named by its Z:
// path so that no machine folder is needed, removed when the process ends. Every write of a
// profile is flushed to disk, so the folder lies in memory where the host has a place for it.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

struct ProfileFolder {
  std::filesystem::path host = Base() / ("private_profile_fuzz_" + std::to_string(getpid()));
  static std::filesystem::path Base() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
  }
  ProfileFolder() { std::filesystem::create_directories(host); }
  ~ProfileFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(host, ignored);
  }
  std::string WindowsPath(const std::string& name) const {
    std::string path = "Z:" + (host / name).string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(host / name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(host / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Remove(const std::string& name) const {
    std::error_code ignored;
    std::filesystem::remove(host / name, ignored);
  }
};
