/*
 * Starts the program. It sets up parameters, exits with kNoDesktopExitCode when start is refused
 * without a desktop, and sets the title and icon. It then creates the main, about, view and swap
 * forms in that order and runs the message loop.
 */
#include "corvane/program.h"

#include "components/program_icons.h"
#include "corvane/about_form.h"
#include "corvane/main_form.h"
#include "corvane/swap_form.h"
#include "corvane/view_form.h"
#include "classlib/system.h"

int CorvaneMain(int argc, char* argv[]) {
  InitParams(argc, argv);
  if (RefuseStartWithoutDesktop("corvane")) return kNoDesktopExitCode;
  Application->Initialize();
  Application->SetTitle("Corvane v2.0");
  components::SetApplicationIcon(components::TProgramIcon::Corvane);
  Application->CreateForm(FMain);
  Application->CreateForm(FAbout);
  Application->CreateForm(FView);
  Application->CreateForm(FSwap);
  Application->Run();
  return 0;
}
