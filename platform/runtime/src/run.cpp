// The program's life under the run time: the start-up form, the loop, End and unhandled errors.
#include "runtime/forms.h"
#include "runtime/interaction.h"

namespace runtime {
namespace {

// The value Run returns: Run resets it to 0, ShowUnhandled sets it to 1, and SetExitCode sets any
// value.
int gExitCode = 0;

// Reports an error nobody handled and marks the program as failed with exit code 1.
void ShowUnhandled(const std::string& text) {
  MsgBox(text, kCritical);
  gExitCode = 1;
}

}  // namespace

void InstallErrorHandling() {
  Application->OnException = [](TObject*, Exception& e) {
    // End raises EndProgram, which ends the program with no message and keeps whatever exit code
    // was set before it.
    if (dynamic_cast<EndProgram*>(&e)) {
    } else if (auto* error = dynamic_cast<RuntimeError*>(&e)) {
      ShowUnhandled(UnhandledErrorMessage(*error));
    } else {
      ShowUnhandled(e.Message);
    }
    // Every exception that reaches this handler stops the message loop, so an unhandled error in
    // an event ends the program.
    Application->Terminate();
  };
}

void SetExitCode(int code) { gExitCode = code; }
int ExitCode() { return gExitCode; }

int Run(Form& startup) {
  InstallErrorHandling();
  // Reset on each run, so a code set by an earlier run does not carry over.
  gExitCode = 0;
  try {
    // Errors thrown while the start-up form loads arrive here directly, not through OnException;
    // End in Form_Load returns before the loop ever runs.
    startup.ShowForm();
  } catch (const EndProgram&) {
    return gExitCode;
  } catch (const RuntimeError& e) {
    ShowUnhandled(UnhandledErrorMessage(e));
    return gExitCode;
  }
  while (!Application->Terminated()) Application->HandleMessage();
  // Reached once Terminate has stopped the loop, either from End or from an unhandled error.
  return gExitCode;
}

}  // namespace runtime
