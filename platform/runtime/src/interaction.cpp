// The App object, Command, MsgBox and Shell.
#include "runtime/interaction.h"

#include <vector>

#include "runtime/errors.h"
#include "classlib/dialogs.h"
#include "classlib/system.h"
#include "win32/machine.h"
#include "win32/shell.h"

namespace runtime {

AppObject& App() {
  // A single App object is shared by every caller.
  static AppObject app;
  return app;
}

std::string AppObject::Path() const {
  // "C:\tools\app.exe" gives "C:\tools", "C:\app.exe" gives "C:\", and a name without any
  // backslash comes back whole.
  const std::string exe = ParamStr(0);
  const size_t cut = exe.find_last_of('\\');
  if (cut == std::string::npos) return exe;
  return cut <= 2 ? exe.substr(0, cut + 1) : exe.substr(0, cut);  // "Z:\" keeps its backslash
}

std::string AppObject::EXEName() const {
  // The folder and the last extension are dropped: "C:\tools\setup.exe" gives "setup"; when there
  // is no backslash, npos + 1 wraps to 0 and the whole name is kept.
  std::string name = ParamStr(0).substr(ParamStr(0).find_last_of('\\') + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Command() {
  std::string line;
  // Arguments are joined with single blanks, so any quoting around an argument that contained
  // blanks is lost.
  for (int i = 1; i <= ParamCount(); ++i) line += (i > 1 ? " " : "") + ParamStr(i);
  return line;
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  // buttons is passed on as the message box flags, and the box's answer comes back as kOk, kYes
  // and so on.
  return ::MessageBox(prompt, title.empty() ? App().Title : title, static_cast<UINT>(buttons));
}

// The window style is accepted but not used.
int Shell(const std::string& pathName, int) {
  std::vector<std::string> argv = shell::CommandLineWords(pathName);
  // A command line with no words raises 5.
  if (argv.empty()) Raise(kErrInvalidCall);
  const std::filesystem::path program = machine::HostPath(argv[0]);
  // A first word with no host path raises 53 before any start is tried; a start that returns task
  // 0 raises 53 as well.
  if (program.empty()) Raise(kErrFileNotFound);
  argv[0] = program.string();
  const int task = shell::StartProgram(argv);
  if (task == 0) Raise(kErrFileNotFound);
  return task;
}

}  // namespace runtime
