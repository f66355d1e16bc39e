// The installer's window: the gradient background and the install steps.
#include "installer/install_form.h"

#include "installer/gradient.h"
#include "rotator/settings.h"
#include "runtime/declare.h"
#include "runtime/files.h"
#include "runtime/forms.h"
#include "runtime/interaction.h"
#include "runtime/settings.h"
#include "win32/kernel.h"
#include "win32/startup_group.h"

namespace installer {
namespace {

runtime::Declare<long(const char*, const char*, const char*, const char*)> fCreateShellLink("STKIT432.DLL",
                                                                                            "fCreateShellLink");

constexpr const char* kOriginalStart = "c:\\logos\\start\\originalstart.sys";

bool FolderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Copies unless the target exists: the originals first saved are the user's, later ones may be
// logos the rotator put in the slots. Fails only where a logo was there to keep.
bool KeepOriginal(const std::string& slot, const std::string& original) {
  if (!runtime::Dir(original).empty()) return true;
  return runtime::ResumeNext([&] { runtime::FileCopy(slot, original); }) || runtime::Dir(slot).empty();
}

}  // namespace

TForm1::TForm1(TComponent* owner) : runtime::Form(owner) {
  SetCaption("Install For Logo");
  SetAutoRedraw(true);
  SetClientSizeTwips(6000, 3600);
  auto label = [this](int top, const char* caption) {
    auto* l = new runtime::Label(this);
    l->SetParent(this);
    l->SetCaption(caption);
    l->SetForeColor(clWhite);
    runtime::Place(l, 480, top, 2400, 255);
    return l;
  };
  Label1 = label(360, "Installation Directory:");
  Text1 = new runtime::TextBox(this);
  Text1->SetParent(this);
  Text1->SetText("c:\\logos");
  runtime::Place(Text1, 480, 660, 3255, 315);
  Label2 = label(1140, "Status:");
  Picture1 = new runtime::PictureBox(this);
  Picture1->SetParent(this);
  runtime::Place(Picture1, 480, 1440, 3255, 375);
  bar1 = new runtime::HScrollBar(this);
  bar1->SetParent(Picture1);
  runtime::Place(bar1, 30, 30, 3195, 315);  // fills the picture box inside its sunken edge
  bar1->SetRange(0, 15);
  Picture2 = new runtime::PictureBox(this);
  Picture2->SetParent(this);
  Picture2->SetColor(static_cast<TColor>(0x800000));
  runtime::Place(Picture2, 4080, 360, 1440, 1455);
  const int frame[4][4] = {
      {240, 240, 5760, 240}, {5760, 240, 5760, 3360}, {5760, 3360, 240, 3360}, {240, 3360, 240, 240}};
  for (int i = 0; i < 4; ++i) {
    Lines[i] = new runtime::Line(this);
    Lines[i]->SetParent(this);
    Lines[i]->SetBorderColor(clWhite);
    Lines[i]->SetPoints(frame[i][0], frame[i][1], frame[i][2], frame[i][3]);
  }
  Command1 = new runtime::CommandButton(this);
  Command1->SetParent(this);
  Command1->SetCaption("Install");
  runtime::Place(Command1, 480, 2400, 1455, 495);
  Command1->OnClick = [this](TObject*) { Command1_Click(); };
  Command2 = new runtime::CommandButton(this);
  Command2->SetParent(this);
  Command2->SetCaption("Cancel");
  runtime::Place(Command2, 2280, 2400, 1455, 495);
  Command2->OnClick = [this](TObject*) { Command2_Click(); };
}

void TForm1::Form_Load() { PaintGradient(*this, 0, 0, 255, 1); }
void TForm1::Form_Resize() { PaintGradient(*this, 0, 0, 255, 1); }

void TForm1::Command2_Click() { runtime::End(); }

std::string SourceFolder(const std::string& appPath) { return appPath.ends_with("\\") ? appPath : appPath + "\\"; }

std::vector<std::string> TForm1::InstallSteps(const std::string& appPath) {
  std::vector<std::string> failed;
  auto step = [&](const std::function<void()>& statement) {
    runtime::ResumeNext(statement);
    runtime::ResumeNext([&] { bar1->SetValue(bar1->Value() + 1); });
    bar1->Update();
  };
  // No other program changes a slot until the user's logos are kept and the install is done.
  Command1->SetEnabled(false);
  const machine::FolderLocks lock = rotator::LockSlotsAnswering();
  for (const char* folder : {"c:\\logos", "c:\\logos\\wait", "c:\\logos\\down", "c:\\logos\\start"}) {
    step([&] { runtime::MkDir(folder); });
    if (!FolderExists(folder)) failed.push_back(std::string("creating ") + folder);
  }
  // The user's logos are kept before anything else takes room on the drive.
  // "Yes": the uninstall puts the saved startup logo back; "No": it may delete the startup logo.
  // A real logo (over 100 bytes) is put back; no logo, or a stub, is not. "Oldone" describes the
  // saved original: the one kept from an earlier install, else the logo saved now. Judging a kept
  // one again gives what that install stored, and mends a value that no longer matches it.
  step([&] {
    const bool keptOriginal = !runtime::Dir(kOriginalStart).empty();
    bool real = false;
    runtime::ResumeNext([&] { real = runtime::FileLen(keptOriginal ? kOriginalStart : "c:\\logo.sys") > 100; });
    if (!runtime::ResumeNext([&] { runtime::SaveSetting("Plumtrey", "Logo", "Oldone", real ? "Yes" : "No"); }))
      failed.push_back("storing \"Oldone\" (whether the uninstall puts c:\\logo.sys back)");
  });
  const struct {
    const char *slot, *original;
  } originals[] = {{"c:\\logo.sys", kOriginalStart},
                   {"c:\\windows\\logos.sys", "c:\\logos\\down\\originaldown.sys"},
                   {"c:\\windows\\logow.sys", "c:\\logos\\wait\\originalwait.sys"}};
  for (const auto& o : originals)
    step([&] {
      if (!KeepOriginal(o.slot, o.original)) failed.push_back(std::string("keeping ") + o.slot + " as " + o.original);
    });
  std::string source;
  step([&] { source = SourceFolder(appPath); });
  step([&] {
    if (!runtime::ResumeNext([&] { runtime::FileCopy(source + "logo.exe", "c:\\logos\\logo.exe"); }))
      failed.push_back("copying logo.exe to c:\\logos");
  });
  step([&] { runtime::FileCopy(source + "readme.txt", "c:\\logos\\readme.txt"); });
  step([&] { runtime::FileCopy(source + "vorrelstart.sys", "c:\\logos\\start\\vorrelstart.sys"); });
  step([&] { runtime::FileCopy(source + "vorrelwait.sys", "c:\\logos\\wait\\vorrelwait.sys"); });
  step([&] { runtime::FileCopy(source + "vorreldown.sys", "c:\\logos\\down\\vorreldown.sys"); });
  // After a failure no log-on is to rotate: a slot may have no copy, or the program not be there.
  step([&] {
    if (!failed.empty()) {
      failed.push_back("the StartUp shortcut (not made after the failures above)");
      return;
    }
    // A shortcut that the log-in cannot start would only seem to work.
    if (shell::LogOnProgram().empty()) {
      failed.push_back("the StartUp shortcut: " + shell::NoLogOnProgramReason());
      return;
    }
    long made = 0;
    runtime::ResumeNext([&] { made = fCreateShellLink("Startup", "Logo", "c:\\logos\\logo.exe", ""); });
    if (!made) failed.push_back("the StartUp shortcut");
  });
  return failed;
}

void TForm1::Command1_Click() {
  const std::vector<std::string> failed = InstallSteps(runtime::App().Path());
  std::string message = "The program Logo has been installed!";
  if (!failed.empty()) {
    message = "The program Logo has NOT been installed completely!\n\nThese steps failed:";
    for (const std::string& what : failed) message += "\n- " + what;
    runtime::SetExitCode(kInstallFailedExitCode);
  }
  runtime::MsgBox(message, runtime::kOkOnly);
  runtime::MsgBox("Thank you!", runtime::kOkOnly);
  runtime::End();
}

}  // namespace installer
