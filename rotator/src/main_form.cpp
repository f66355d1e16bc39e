// The rotator's main window.
#include "rotator/main_form.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "rotator/about_form.h"
#include "rotator/options_form.h"
#include "rotator/pick_form.h"
#include "rotator/settings.h"
#include "runtime/conversions.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/forms.h"
#include "runtime/interaction.h"

namespace rotator {

// Copies a randomly chosen file of the list's folder over the slot file; with noneRule, a pick
// named "none.sys" deletes the slot file instead, leaving that slot with no logo.
void CopyRandomPick(runtime::FileListBox& list, const std::string& slotFile, bool noneRule) {
  const std::string name = list.List(runtime::RandomIndex(list.ListCount()));
  if (noneRule && name == "none.sys") runtime::Kill(slotFile);
  else
    runtime::FileCopy(list.Path() + "\\" + name, slotFile);
}

// Both reports go to standard error and set the same failure exit code, so one failed slot is
// enough to mark the run.
void ReportNothingRotated(const std::string& why) {
  std::fprintf(stderr, "logo.exe RUN: no logo could be put into any slot (%s)\n", why.c_str());
  runtime::SetExitCode(kNothingRotatedExitCode);
}

void ReportSlotNotFilled(const std::string& slotFile, const std::string& why) {
  std::fprintf(stderr, "logo.exe RUN: %s was not changed (%s)\n", slotFile.c_str(), why.c_str());
  runtime::SetExitCode(kNothingRotatedExitCode);
}

namespace {

// Returns the reason of the last slot that has one, searching from the shutdown slot back: {"a",
// "", "c"} gives "c", and with only why[0] set, or none, it gives why[0].
const std::string& LastFailure(const std::string (&why)[3]) {
  for (int i = 2; i > 0; --i)
    if (!why[i].empty()) return why[i];
  return why[0];
}

}  // namespace

void ReportSlotsBusy() {
  std::fprintf(stderr,
               "logo.exe RUN: the logo slots stayed in use by another program for %lld s; no logo was changed\n",
               static_cast<long long>(kRunLockWait.count()));
  runtime::SetExitCode(kNothingRotatedExitCode);
}

// The three dialogs are each given a function that builds them with Application as owner; the pick
// dialog also gets this window so it can show it again.
TForm1::TForm1(TComponent* owner)
    : runtime::Form(owner),
      Form5([this] { return new TForm5(Application); }),
      Form6([this] { return new TForm6(Application, this); }),
      frmAbout([this] { return new TfrmAbout(Application); }) {
  SetCaption("Logo");
  SetBorderStyle(bsSingle);
  SetBorderIcons({biSystemMenu, biMinimize});
  SetClientSizeTwips(2640, 3375);
  Frame1 = new runtime::Frame(this);
  Frame1->SetParent(this);
  runtime::Place(Frame1, 120, 60, 2415, 3210);
  struct Button {
    runtime::CommandButton*& control;
    const char* caption;
    int top;
    const char* tip;
    void (TForm1::*handler)();
  };
  // Each entry binds a button pointer member by reference, so the loop below fills the five
  // Command members.
  const Button buttons[] = {
      {Command2, "Random Logo", 240, "Picks random logos", &TForm1::Command2_Click},
      {Command3, "Manually Pick", 840, "Allows you to choose your own logos", &TForm1::Command3_Click},
      {Command6, "Options", 1440, "Configures Options", &TForm1::Command6_Click},
      {Command4, "About", 2040, "Tells you about the program", &TForm1::Command4_Click},
      {Command1, "Exit", 2640, "What do you think it is?", &TForm1::Command1_Click},
  };
  for (const Button& b : buttons) {
    b.control = new runtime::CommandButton(this);
    b.control->SetParent(this);
    b.control->SetCaption(b.caption);
    b.control->SetColor(static_cast<TColor>(0xC0C0C0));
    runtime::SetToolTipText(b.control, b.tip);
    runtime::Place(b.control, 240, b.top, 2175, 495);
    auto handler = b.handler;
    b.control->OnClick = [this, handler](TObject*) { (this->*handler)(); };
  }
  // The lists only enumerate the libraries: they lie outside the window's client area.
  runtime::FileListBox** lists[] = {&File1, &File2, &File3};
  for (int i = 0; i < 3; ++i) {
    *lists[i] = new runtime::FileListBox(this);
    (*lists[i])->SetParent(this);
    (*lists[i])->SetPattern("*.sys");
    (*lists[i])->SetHidden(true);
    (*lists[i])->SetSystem(true);
    runtime::Place(*lists[i], 4000 + 1300 * i, 240, 1215, 1000);
  }
  // A tick ends the program; the timer starts disabled and only a "Shut" setting of "Yes" enables
  // it.
  Timer1 = new runtime::Timer(this);
  Timer1->SetIntervalMs(6000);
  Timer1->SetEnabled(false);
  Timer1->SetOnTimer([this](TObject*) { Timer1_Timer(); });
}

TForm1::~TForm1() = default;

void TForm1::Form_Load() {
  // Under "RUN" the window does its rotation at load and ends without waiting for the user.
  const bool silent = runtime::Command() == "RUN";
  // Held from the look at the libraries to the last copy, waiting a bounded time.
  std::optional<machine::FolderLocks> lock;
  // The wait is bounded by kRunLockWait with no callback, since no window needs to answer during a
  // silent run.
  if (silent && !lock.emplace(LockSlots(std::chrono::steady_clock::now() + kRunLockWait, {})).Held()) {
    ReportSlotsBusy();
    runtime::End();
  }
  runtime::ResumeNext([] { runtime::Randomize(); });
  runtime::FileListBox* lists[] = {File1, File2, File3};
  const Slot* slots[] = {&kStartSlot, &kWaitSlot, &kDownSlot};
  std::string why[3];
  for (int i = 0; i < 3; ++i) {
    // pointed_ records which lists reached their library; later picks skip the others, whose
    // reason is kept in why.
    pointed_[i] = runtime::ResumeNext([&] { lists[i]->SetPath(slots[i]->library); });
    if (!pointed_[i]) why[i] = "no library " + std::string(slots[i]->library) + ": " + runtime::Err().Description;
  }

  if (silent) {
    int updated = 0;
    for (int i = 0; i < 3; ++i) {
      // Only the start slot follows the "none.sys" rule here; a slot that could not be filled
      // keeps the error's description as its reason.
      if (pointed_[i] && runtime::ResumeNext([&] { CopyRandomPick(*lists[i], slots[i]->file, i == 0); })) ++updated;
      else if (pointed_[i])
        why[i] = runtime::Err().Description;
    }
    // Each unfilled slot is also reported on its own, after the all-failed line when no slot
    // changed.
    if (updated == 0) ReportNothingRotated(LastFailure(why));
    for (int i = 0; i < 3; ++i)
      if (!why[i].empty()) ReportSlotNotFilled(slots[i]->file, why[i]);
    runtime::End();
  }

  // The timer's limit refuses more than 65 seconds; the interval then stays at 6 seconds.
  if (auto seconds = WholeSeconds(ReadSetting("Time")); seconds && *seconds >= 1)
    runtime::ResumeNext([&] { Timer1->SetIntervalMs(*seconds * 1000L); });
  // An empty "Shut" keeps the timer as it was built; "Yes" enables it and any other text disables
  // it.
  if (const std::string shut = ReadSetting("Shut"); !shut.empty()) Timer1->SetEnabled(shut == "Yes");
  if (ReadSetting("Random") == "Yes") {
    // The lock is held until the three copies are done, and the windows keep answering while it is
    // awaited.
    const machine::FolderLocks rotating = LockSlotsAnswering();
    for (int i = 0; i < 3; ++i)
      if (pointed_[i]) runtime::ResumeNext([&] { CopyRandomPick(*lists[i], slots[i]->file, false); });
  }
}

void TForm1::Timer1_Timer() { runtime::End(); }

// Every button handler stops the timer first, so the timed close cannot end the program while the
// user works.
void TForm1::Command1_Click() {
  Timer1->SetEnabled(false);
  runtime::End();
}

void TForm1::Command2_Click() {
  Timer1->SetEnabled(false);
  const machine::FolderLocks lock = LockSlotsAnswering();
  runtime::FileListBox* lists[] = {File1, File2, File3};
  const Slot* slots[] = {&kStartSlot, &kWaitSlot, &kDownSlot};
  for (int i = 0; i < 3; ++i) {
    // The generator is reseeded before the wait and shutdown picks, and each failure to reseed is
    // ignored.
    if (i > 0) runtime::ResumeNext([] { runtime::Randomize(); });
    if (pointed_[i]) runtime::ResumeNext([&] { CopyRandomPick(*lists[i], slots[i]->file, false); });
  }
}

void TForm1::Command3_Click() {
  Timer1->SetEnabled(false);
  Form6->ShowForm();
}

void TForm1::Command4_Click() {
  Timer1->SetEnabled(false);
  frmAbout->ShowForm();
}

void TForm1::Command6_Click() {
  Timer1->SetEnabled(false);
  Form5->ShowForm();
}

}  // namespace rotator
