// The installer of the logo rotator.
#include "components/program_icons.h"
#include "installer/install_form.h"
#include "runtime/interaction.h"
#include "classlib/system.h"

int main(int argc, char* argv[]) {
  InitParams(argc, argv);
  // With no desktop the installer returns kNoDesktopExitCode before any window is made.
  if (RefuseStartWithoutDesktop("install")) return kNoDesktopExitCode;
  runtime::App().Title = "Install";
  components::SetApplicationIcon(components::TProgramIcon::Install);
  auto* form = new installer::TForm1(Application);
  return runtime::Run(*form);
}
