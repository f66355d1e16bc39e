#pragma once
// The rotator's start-up window: silent rotation with "RUN", the stored settings at an ordinary
// start, the self-close timer that any button disarms.
#include <chrono>

#include "runtime/controls.h"

namespace rotator {

class TForm5;
class TForm6;
class TfrmAbout;

// A random file of the list copied over the slot file; with `noneRule` a picked "none.sys"
// deletes the slot file instead. Failures raise.
void CopyRandomPick(runtime::FileListBox& list, const std::string& slotFile, bool noneRule);
// Where "RUN" changed no slot at all: one line on standard error with why (the last failure),
// and this exit code.
inline constexpr int kNothingRotatedExitCode = 1;
void ReportNothingRotated(const std::string& why);
// Each slot "RUN" did not fill: a line on standard error naming it and why; the same exit code.
void ReportSlotNotFilled(const std::string& slotFile, const std::string& why);
// How long "RUN" waits while another program works on the slots; then it says so, changes
// nothing and ends with the same exit code.
inline constexpr std::chrono::seconds kRunLockWait{10};
void ReportSlotsBusy();

class TForm1 : public runtime::Form {
 public:
  explicit TForm1(TComponent* owner);
  ~TForm1() override;

  void Command1_Click();  // Exit
  void Command2_Click();  // Random Logo
  void Command3_Click();  // Manually Pick
  void Command4_Click();  // About
  void Command6_Click();  // Options
  void Timer1_Timer();

  runtime::Frame* Frame1;
  runtime::CommandButton *Command1, *Command2, *Command3, *Command4, *Command6;
  runtime::FileListBox *File1, *File2, *File3;
  runtime::Timer* Timer1;

  runtime::FormInstance<TForm5> Form5;
  runtime::FormInstance<TForm6> Form6;
  runtime::FormInstance<TfrmAbout> frmAbout;

 protected:
  void Form_Load() override;

 private:
  // Pointing the lists at their libraries; a list whose library is missing is not used.
  bool pointed_[3] = {false, false, false};
};

}  // namespace rotator
