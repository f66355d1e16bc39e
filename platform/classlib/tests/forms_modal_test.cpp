/*
 * Tests modal showing: the result ShowModal returns, how other windows are disabled and reenabled,
 * and what still runs inside the loop. FormsModalTest shows a main form and readies a dialog whose
 * OnShow records whether the main window is enabled and posts WM_USER to itself. TScriptedForm
 * then runs the test's OnUser from inside the modal loop, which is where each test ends or
 * disturbs it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "forms_fixture.h"
#include "classlib/threads.h"
#include "classlib/timers.h"

namespace {

class FormsModalTest : public FormsTest {
 protected:
  FormsModalTest() {
    main_->SetBounds(0, 0, 200, 100);
    main_->Show();
    dialog_->SetBounds(50, 50, 100, 50);
    // By the time OnShow runs the other windows are already disabled; the posted WM_USER is
    // dispatched by the modal loop itself.
    dialog_->OnShow = [this](TObject*) {
      mainEnabledWhileModal_ = IsWindowEnabled(main_->Handle()) != 0;
      dialog_->Post();
    };
  }
  // Both forms have no owner, so only these deletes free them.
  ~FormsModalTest() override {
    delete dialog_;
    delete main_;
  }

  TScriptedForm* main_ = new TScriptedForm(nullptr);
  TScriptedForm* dialog_ = new TScriptedForm(nullptr);
  // Starts true so the false check fails if OnShow never ran.
  bool mainEnabledWhileModal_ = true;
};

// Sets the form's modal result from a worker thread through Synchronize.
class TModalCloser : public TThread {
 public:
  // Made suspended; the test resumes it from inside the modal loop, so Synchronize is asked for
  // only while ShowModal waits.
  TModalCloser(TCustomForm* form) : TThread(true), form_(form) {}
  ~TModalCloser() override {
    Terminate();
    WaitFor();
  }

 protected:
  void Execute() override {
    // Synchronize runs the lambda on the main thread, which the modal loop serves; setting mrYes
    // there ends ShowModal.
    Synchronize([this] { form_->SetModalResult(mrYes); });
  }

 private:
  TCustomForm* form_;
};

}  // namespace

TEST_F(FormsModalTest, ModalLoopEndsWithTheResultAndReenablesTheOtherWindows) {
  struct TCase {
    const char* Name;
    std::function<void(TScriptedForm*)> Act;
    TModalResult Expected;
  };
  // A result set directly, Close, and a queued WM_CLOSE as a user's close would send; the last two
  // both end with mrCancel.
  const TCase cases[] = {
      {"modal result set", [](TScriptedForm* f) { f->SetModalResult(mrOk); }, mrOk},
      {"closed", [](TScriptedForm* f) { f->Close(); }, mrCancel},
      {"closed by the user", [](TScriptedForm* f) { PostMessageA(f->Handle(), WM_CLOSE, 0, 0); }, mrCancel},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Captures c by reference, valid because ShowModal returns before the loop advances.
    dialog_->OnUser = [&] { c.Act(dialog_); };
    EXPECT_EQ(dialog_->ShowModal(), c.Expected);
    EXPECT_FALSE(mainEnabledWhileModal_);
    EXPECT_FALSE(dialog_->Visible());
    EXPECT_FALSE(dialog_->Modal());
    EXPECT_TRUE(IsWindowEnabled(main_->Handle()));
  }
}

// While it shows, a modal form belongs to the window that was active, so the desktop keeps it in
// front of that window; afterwards it belongs to nobody again.
TEST_F(FormsModalTest, AModalFormIsOwnedByTheActiveWindowWhileItShows) {
  // The dialog takes the window active at ShowModal as its owner, so the main form is activated
  // first.
  SetActiveWindow(main_->Handle());
  HWND ownerWhileModal = nullptr;
  dialog_->OnUser = [&] {
    ownerWhileModal = GetWindow(dialog_->Handle(), GW_OWNER);
    dialog_->SetModalResult(mrOk);
  };
  EXPECT_EQ(dialog_->ShowModal(), mrOk);
  EXPECT_EQ(ownerWhileModal, main_->Handle());
  EXPECT_EQ(GetWindow(dialog_->Handle(), GW_OWNER), nullptr);
}

TEST_F(FormsModalTest, CloseQueryCanRefuseAndOnCloseCanKeepTheFormOpen) {
  int queries = 0;
  dialog_->OnUser = [&] { dialog_->SetModalResult(mrOk); };
  // The first answer is "no": the result is dropped and the loop goes on until asked again.
  dialog_->OnCloseQuery = [&](TObject*, bool& canClose) {
    // The first query refuses and reposts, so OnUser sets mrOk again; the second accepts, making
    // two queries.
    canClose = ++queries > 1;
    if (!canClose) dialog_->Post();
  };
  EXPECT_EQ(dialog_->ShowModal(), mrOk);
  EXPECT_EQ(queries, 2);

  // caNone keeps it open once more.
  int closes = 0;
  dialog_->OnCloseQuery = nullptr;
  // caNone on the first close keeps the dialog open and reposts; the second close leaves the
  // action alone, so mrRetry ends the loop.
  dialog_->OnClose = [&](TObject*, TCloseAction& action) {
    if (++closes == 1) {
      action = caNone;
      dialog_->Post();
    }
  };
  dialog_->OnUser = [&] { dialog_->SetModalResult(mrRetry); };
  EXPECT_EQ(dialog_->ShowModal(), mrRetry);
  EXPECT_EQ(closes, 2);
}

TEST_F(FormsModalTest, TerminateEndsTheModalLoopAndTheApplication) {
  // The fixture's per-test application object keeps this terminated state from the next test.
  dialog_->OnUser = [] { Application->Terminate(); };
  EXPECT_EQ(dialog_->ShowModal(), mrCancel);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(IsWindowEnabled(main_->Handle()));
}

TEST_F(FormsModalTest, ShowingAVisibleFormModallyFails) {
  dialog_->Show();
  EXPECT_THROW(dialog_->ShowModal(), EInvalidOperation);
}

TEST_F(FormsModalTest, TimersRunWhileTheModalLoopWaits) {
  TTimer timer(nullptr);
  // Enabled only from OnUser, so it can fire only while ShowModal waits and dispatches WM_TIMER.
  timer.SetEnabled(false);
  timer.SetInterval(20);
  timer.SetOnTimer([&](TObject*) { dialog_->SetModalResult(mrIgnore); });
  dialog_->OnUser = [&] { timer.SetEnabled(true); };
  EXPECT_EQ(dialog_->ShowModal(), mrIgnore);
}

TEST_F(FormsModalTest, SynchronizeIsServedWhileModal) {
  TModalCloser closer(dialog_);
  dialog_->OnUser = [&] { closer.Resume(); };
  EXPECT_EQ(dialog_->ShowModal(), mrYes);
}

TEST_F(FormsModalTest, TaskWindowsAreDisabledAndEnabledAgainByList) {
  main_->Show();
  dialog_->Show();
  HWND keep = dialog_->Handle();
  // The returned list holds the windows this call disabled, main but not keep; EnableTaskWindows
  // reenables exactly those.
  const TTaskWindowList list = DisableTaskWindows(keep);
  EXPECT_FALSE(IsWindowEnabled(main_->Handle()));
  EXPECT_TRUE(IsWindowEnabled(keep));
  EXPECT_NE(std::find(list.begin(), list.end(), main_->Handle()), list.end());
  EXPECT_EQ(std::find(list.begin(), list.end(), keep), list.end());
  EnableTaskWindows(list);
  EXPECT_TRUE(IsWindowEnabled(main_->Handle()));
  // A window already disabled stays so: it is not on the list.
  EnableWindow(main_->Handle(), FALSE);
  // Already disabled, main is not on the list, so the round trip leaves it disabled; it is
  // reenabled afterwards.
  EnableTaskWindows(DisableTaskWindows(keep));
  EXPECT_FALSE(IsWindowEnabled(main_->Handle()));
  EnableWindow(main_->Handle(), TRUE);
}
