// The installer's "Install" in a process of its own, for tests that run it on a full drive or with
// a registry it cannot write: it starts from its own folder as the installer does (the files to
// install lie beside it), answers each message box at once, writing "box: " and its text (line
// breaks as "|") to standard error, and ends with the installer's status.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "classlib/forms.h"
#include "installer/install_form.h"
#include "runtime/errors.h"
#include "runtime/forms.h"
#include "win32/user.h"

int main() {
  ::setenv("STARTLOGO_DISPLAY", "headless", 1);
  SetMessageBoxAnswer(
      [](HWND, LPCSTR text, LPCSTR, UINT, void*) {
        std::string line = text;
        for (char& c : line)
          if (c == '\n') c = '|';
        std::fprintf(stderr, "box: %s\n", line.c_str());
        return IDOK;
      },
      nullptr);
  Application->Initialize();
  auto* form = new installer::TForm1(Application);
  try {
    form->Command1_Click();
  } catch (const runtime::EndProgram&) {
  }
  return runtime::ExitCode();
}
