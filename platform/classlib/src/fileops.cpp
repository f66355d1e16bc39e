// File tests and deletion on Windows paths.
#include "classlib/sysutils.h"
#include "win32/kernel.h"

bool FileExists(const std::string& fileName) {
  // True only for an existing entry that is not a directory. If the attributes cannot be read, the
  // result is false.
  const DWORD attributes = GetFileAttributesA(fileName.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(const std::string& fileName) { return DeleteFileA(fileName.c_str()) != FALSE; }
