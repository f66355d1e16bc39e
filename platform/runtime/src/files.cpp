// File statements over the kernel calls, with the run time's error numbers.
#include "runtime/files.h"

#include <vector>

#include "runtime/errors.h"
#include "win32/kernel.h"

namespace runtime {
namespace {

[[noreturn]] void RaiseForLastError(int otherwise) {
  // GetLastError must still hold the failing call's code: a missing file maps to 53, a missing
  // path or drive to 76, a sharing violation to 70, and anything else to the caller's number.
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND: Raise(kErrFileNotFound);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: Raise(kErrPathNotFound);
    case ERROR_SHARING_VIOLATION: Raise(kErrPermissionDenied);
    default: Raise(otherwise);
  }
}

std::string FolderOf(const std::string& path) {
  // Everything up to and including the last \, / or : is kept: "c:\logos\down\*.*" gives
  // "c:\logos\down\" and "c:x.txt" gives "c:"; with no separator the result is "".
  const size_t cut = path.find_last_of("\\/:");
  if (cut == std::string::npos) return "";
  return path.substr(0, cut + 1);
}

// The ordinary files (not folders, not hidden or system) that match.
std::vector<std::string> OrdinaryFiles(const std::string& pathName) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pathName.c_str(), &data);
  // A mask with no match, or one the search rejects, gives an empty list; callers decide whether
  // that is an error.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
      names.emplace_back(data.cFileName);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return names;
}

}  // namespace

void FileCopy(const std::string& source, const std::string& destination) {
  // FALSE lets the copy overwrite an existing target.
  if (!CopyFileA(source.c_str(), destination.c_str(), FALSE)) RaiseForLastError(kErrPathFileAccess);
}

void Kill(const std::string& pathName) {
  const std::vector<std::string> names = OrdinaryFiles(pathName);
  // Every match is listed before anything is deleted; the search returns bare names, so each one
  // is joined to the mask's folder.
  if (names.empty()) Raise(kErrFileNotFound);
  const std::string folder = FolderOf(pathName);
  for (const std::string& name : names)
    if (!DeleteFileA((folder + name).c_str())) RaiseForLastError(kErrPathFileAccess);
}

void MkDir(const std::string& path) {
  if (CreateDirectoryA(path.c_str(), nullptr)) return;
  // Only a missing parent folder gives 76; an existing folder or any other refusal gives 75.
  if (GetLastError() == static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) Raise(kErrPathNotFound);
  Raise(kErrPathFileAccess);
}

void RmDir(const std::string& path) {
  if (RemoveDirectoryA(path.c_str())) return;
  const DWORD error = GetLastError();
  // A missing folder, reported as either path or file not found, gives 76; a folder that is not
  // empty, or any other refusal, gives 75.
  if (error == static_cast<DWORD>(ERROR_PATH_NOT_FOUND) || error == static_cast<DWORD>(ERROR_FILE_NOT_FOUND))
    Raise(kErrPathNotFound);
  Raise(kErrPathFileAccess);
}

long FileLen(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // A folder counts as a missing file.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) Raise(kErrFileNotFound);
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) RaiseForLastError(kErrPathFileAccess);
  // With no high part requested, only the low 32 bits of the size come back.
  const DWORD size = GetFileSize(file, nullptr);
  CloseHandle(file);
  return static_cast<long>(size);
}

std::string Dir(const std::string& pathName) {
  const std::vector<std::string> names = OrdinaryFiles(pathName);
  // Only the first match, in the order the search returns, is given, and without its folder.
  return names.empty() ? std::string() : names.front();
}

}  // namespace runtime
