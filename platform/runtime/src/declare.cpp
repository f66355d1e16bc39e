// The procedures a Declare can bind to, by library and name.
#include "runtime/declare.h"

#include <algorithm>
#include <map>

#include "runtime/errors.h"
#include "win32/kernel.h"
#include "win32/registry.h"
#include "win32/shell.h"

namespace runtime {
namespace {

std::string LibraryKey(std::string name) {
  // Names are lower-cased and a trailing ".dll" is cut, so "ADVAPI32.DLL" and "advapi32" find the
  // same library; the name ".dll" alone keeps its suffix because of the length test.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name.size() > 4 && name.ends_with(".dll")) name.resize(name.size() - 4);
  return name;
}

template <class F>
void* Address(F* function) {
  // Procedures of different signatures share one table as void*; a caller must cast the result
  // back to the procedure's exact type before calling it.
  return reinterpret_cast<void*>(function);
}

const std::map<std::string, std::map<std::string, void*>>& Libraries() {
  // The table is built once, on first use, with keys already in LibraryKey form.
  static const std::map<std::string, std::map<std::string, void*>> libraries = {
      {"advapi32",
       {{"RegOpenKeyExA", Address(&RegOpenKeyExA)},
        {"RegQueryValueExA", Address(&RegQueryValueExA)},
        {"RegCloseKey", Address(&RegCloseKey)}}},
      {"stkit432", {{"fCreateShellLink", Address(&fCreateShellLink)}}},
  };
  return libraries;
}

}  // namespace

void* FindDeclared(const std::string& library, const std::string& procedure) {
  const auto found = Libraries().find(LibraryKey(library));
  // An unknown library raises 48; a known library without the procedure raises 453.
  if (found == Libraries().end()) Raise(kErrDllNotFound);
  const auto entry = found->second.find(procedure);  // entry names are case-sensitive
  if (entry == found->second.end()) Raise(kErrDllEntryNotFound);
  return entry->second;
}

long fCreateShellLink(const char* folder, const char* linkName, const char* target, const char* arguments) {
  // Null arguments count as empty strings.
  const std::string group = shell::ProgramGroupFolder(folder ? folder : "");
  CreateDirectoryA(group.c_str(), nullptr);  // a new program group; an existing one stays
  shell::Link link;
  link.Target = target ? target : "";
  link.Arguments = arguments ? arguments : "";
  const size_t cut = link.Target.find_last_of('\\');
  // The target's folder becomes the working directory: "c:\app\run.exe" gives "c:\app"; a target
  // without a backslash sets none.
  if (cut != std::string::npos) link.WorkingDirectory = link.Target.substr(0, cut);
  // The link is "<group>\<linkName>.lnk"; the result is 1 when WriteLink succeeds and 0 otherwise,
  // and nothing is raised.
  return shell::WriteLink(group + "\\" + (linkName ? linkName : "") + ".lnk", link) ? 1 : 0;
}

}  // namespace runtime
