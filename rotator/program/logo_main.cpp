// The logo rotator.
#include "components/program_icons.h"
#include "host/display.h"
#include "rotator/main_form.h"
#include "runtime/interaction.h"
#include "classlib/system.h"

int main(int argc, char* argv[]) {
  InitParams(argc, argv);
  // Under "RUN" the program runs without a desktop; any other start is refused without one,
  // returning kNoDesktopExitCode.
  if (runtime::Command() == "RUN") host::NeedNoDesktop();
  else if (RefuseStartWithoutDesktop("logo.exe"))
    return kNoDesktopExitCode;
  runtime::App().Title = "Logo";
  // These three numbers become the About box's version text, here "Version 3.0.4".
  runtime::App().Major = 3;
  runtime::App().Minor = 0;
  runtime::App().Revision = 4;
  components::SetApplicationIcon(components::TProgramIcon::Logo);
  auto* form = new rotator::TForm1(Application);
  return runtime::Run(*form);
}
