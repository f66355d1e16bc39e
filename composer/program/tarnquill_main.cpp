// Tarnquill, the joke startup logo composer.
#include "components/program_icons.h"
#include "composer/logo_form.h"
#include "classlib/system.h"

int main(int argc, char* argv[]) {
  InitParams(argc, argv);
  // With /AUTO the logo is saved without asking anyone, so the missing-desktop refusal is skipped.
  if (!AutoRequested() && RefuseStartWithoutDesktop("tarnquill")) return kNoDesktopExitCode;
  Application->SetTitle("Tarnquill");
  Application->SetHelpFile("tarnquill.hlp");
  components::SetApplicationIcon(components::TProgramIcon::Tarnquill);
  TfmLogo* fmLogo = nullptr;
  Application->CreateForm(fmLogo);
  Application->Run();
  // Status 1 only when the form was made and its /AUTO save failed.
  return fmLogo && fmLogo->AutoSaveFailed() ? 1 : 0;
}
