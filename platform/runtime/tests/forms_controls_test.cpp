/*
 * Checks the run time's forms and controls on an emulated machine drive: loading and unloading
 * forms, the exit codes Run returns, unhandled errors in events, and the property rules of check
 * boxes, timers, file lists, text boxes, pictures, AutoRedraw and SSTab. Each fixture test records
 * message boxes and scopes an application object. ErrorOf turns a raised run-time error into its
 * number, so failures compare against the run time's error constants. Windows messages are sent
 * with Perform, or posted and then pumped, so controls react as they would to input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "runtime/controls.h"
#include "runtime/files.h"
#include "runtime/interaction.h"
#include "win32/kernel.h"
#include "classlib/streams.h"
#include "classlib/testing/application.h"
#include "classlib/testing/dialogs.h"
#include "win32/testing/machine_root.h"

namespace {

// Returns 0 when the statement completes, else the number of the RuntimeError it raised; other
// exceptions pass through.
int ErrorOf(const std::function<void()>& statement) {
  try {
    statement();
    return 0;
  } catch (const runtime::RuntimeError& e) {
    return e.Number;
  }
}

class RuntimeForms : public MachineRootTest {
 protected:
  TDialogRecorder dialogs_;  // outlives the application object, whose end may still ask
  TApplicationScope application_;
};

// A form that counts its Form_Load calls and can set an exit code or call End from inside that
// event.
struct ProbeForm : runtime::Form {
  explicit ProbeForm(TComponent* owner) : runtime::Form(owner) {}
  void Form_Load() override {
    ++loads;
    // Records whether the window was already visible when Form_Load ran.
    visibleDuringLoad = IsWindowVisible(Handle());
    if (exitCodeInLoad) runtime::SetExitCode(*exitCodeInLoad);
    if (endInLoad) runtime::End();
  }
  int loads = 0;
  // Starts true, so false can only come from a Form_Load that ran while the window was still
  // hidden.
  bool visibleDuringLoad = true;
  bool endInLoad = false;
  std::optional<int> exitCodeInLoad;
};

TEST_F(RuntimeForms, LoadRunsBeforeTheWindowShowsAndUnloadGivesAFreshForm) {
  int made = 0;
  // FormInstance calls this factory whenever it needs a new form; `made` counts those calls.
  runtime::FormInstance<ProbeForm> form([&] {
    ++made;
    return new ProbeForm(Application);
  });
  EXPECT_FALSE(form.Loaded());
  form->ShowForm();
  EXPECT_EQ(form->loads, 1);
  EXPECT_FALSE(form->visibleDuringLoad);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  // Showing a form that is already loaded does not load it again.
  form->ShowForm();
  EXPECT_EQ(form->loads, 1);
  // Unload discards the form, so the next use through the instance builds another one with the
  // factory.
  form->Unload();
  EXPECT_FALSE(form.Loaded());
  form->ShowForm();
  EXPECT_EQ(made, 2);
  EXPECT_EQ(form->loads, 1);  // a new form, loaded once
}

TEST_F(RuntimeForms, EndInFormLoadShowsNoWindow) {
  auto* form = new ProbeForm(Application);
  form->endInLoad = true;
  // End raised in Form_Load makes Run return at once with exit code 0, without entering the loop.
  EXPECT_EQ(runtime::Run(*form), 0);
  EXPECT_EQ(form->loads, 1);
  // The window may never have been created; either way it must not show.
  EXPECT_FALSE(form->HandleAllocated() && IsWindowVisible(form->Handle()));
}

TEST_F(RuntimeForms, AProgramThatSetsItsExitCodeEndsWithItAndTheNextRunStartsFromZero) {
  auto* failing = new ProbeForm(Application);
  failing->endInLoad = true;
  failing->exitCodeInLoad = 3;
  // The code set before End becomes Run's result.
  EXPECT_EQ(runtime::Run(*failing), 3);
  EXPECT_EQ(runtime::ExitCode(), 3);
  auto* fine = new ProbeForm(Application);
  fine->endInLoad = true;
  // Run resets the code, so this second program returns 0, not 3.
  EXPECT_EQ(runtime::Run(*fine), 0);
}

TEST_F(RuntimeForms, AnUnhandledErrorInAnEventEndsTheProgramWithTheRunTimesMessage) {
  // The title becomes the caption of the error message box.
  runtime::App().Title = "Probe";
  auto* form = new ProbeForm(Application);
  auto* button = new runtime::CommandButton(form);
  button->SetParent(form);
  // Deleting a file that does not exist raises run-time error 53 inside the click handler.
  button->OnClick = [](TObject*) { runtime::Kill("c:\\nothing.sys"); };
  // Errors raised in events during message processing reach only this installed handler.
  runtime::InstallErrorHandling();
  form->ShowForm();
  button->SetBounds(0, 0, 80, 24);
  // A posted down and up at (5, 5) make a click once the queue is processed.
  PostMessageA(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
  PostMessageA(button->Handle(), WM_LBUTTONUP, 0, MAKELONG(5, 5));
  Application->ProcessMessages();
  // Exactly one message box appears: the error is reported once.
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].Text, "Run-time error '53':\n\nFile not found");
  EXPECT_EQ(dialogs_.Calls()[0].Caption, "Probe");
  EXPECT_TRUE(Application->Terminated());
}

// Setting the same value twice fires Click once, and 2 is rejected as an invalid property.
TEST_F(RuntimeForms, CheckBoxValueRunsClickOnlyWhenItChanges) {
  runtime::CheckBox box(nullptr);
  int clicks = 0;
  box.OnClick = [&](TObject*) { ++clicks; };
  box.SetValue(0);
  EXPECT_EQ(clicks, 0);
  box.SetValue(1);
  box.SetValue(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(box.Value(), 1);
  EXPECT_EQ(ErrorOf([&] { box.SetValue(2); }), runtime::kErrInvalidProperty);
}

// 65535 is the largest interval accepted; 65536 and -1 are rejected and leave the interval
// unchanged.
TEST_F(RuntimeForms, TimerIntervalLimit) {
  runtime::Timer timer(nullptr);
  timer.SetIntervalMs(65535);
  EXPECT_EQ(timer.Interval(), 65535u);
  EXPECT_EQ(ErrorOf([&] { timer.SetIntervalMs(65536); }), runtime::kErrInvalidProperty);
  EXPECT_EQ(ErrorOf([&] { timer.SetIntervalMs(-1); }), runtime::kErrInvalidProperty);
  EXPECT_EQ(timer.Interval(), 65535u);
}

TEST_F(RuntimeForms, FileListBoxFollowsItsFolderAndFiresClick) {
  std::filesystem::create_directories(root.DriveC() / "lib");
  // Four files: three match *.sys, and one of those is made hidden.
  for (const char* name : {"b.sys", "A.sys", "c.txt", "h.sys"}) std::ofstream(root.DriveC() / "lib" / name) << "x";
  SetFileAttributesA("c:\\lib\\h.sys", FILE_ATTRIBUTE_HIDDEN);
  // The emulated file system may not keep the hidden attribute, so the expected count depends on
  // whether it stuck.
  const bool hiddenKept = GetFileAttributesA("c:\\lib\\h.sys") & FILE_ATTRIBUTE_HIDDEN;
  runtime::FileListBox list(nullptr);
  list.SetPattern("*.sys");
  list.SetPath("c:\\lib\\");
  // Path drops the trailing backslash it was given.
  EXPECT_EQ(list.Path(), "c:\\lib");
  ASSERT_EQ(list.ListCount(), hiddenKept ? 2 : 3);
  EXPECT_EQ(list.List(0), "A.sys");
  list.SetHidden(true);
  // With hidden files shown, all three .sys files are listed.
  EXPECT_EQ(list.ListCount(), 3);
  // An index past the end returns an empty string, not an error, and nothing is selected at first.
  EXPECT_EQ(list.List(7), "");
  EXPECT_EQ(list.ListIndex(), -1);
  int clicks = 0;
  list.OnClick = [&](TObject*) { ++clicks; };
  list.SetListIndex(1);
  // Selecting the same index again fires no Click.
  list.SetListIndex(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.FileName(), "b.sys");
  // Index 3 is one past the last of the three entries.
  EXPECT_EQ(ErrorOf([&] { list.SetListIndex(3); }), runtime::kErrInvalidProperty);
  // A missing folder is an error and the list stays as it was.
  EXPECT_EQ(ErrorOf([&] { list.SetPath("c:\\missing\\"); }), runtime::kErrPathNotFound);
  EXPECT_EQ(list.Path(), "c:\\lib");
  EXPECT_EQ(list.ListCount(), 3);
}

TEST_F(RuntimeForms, TextBoxTypingRespectsMaxLengthAndLocked) {
  auto* form = new ProbeForm(Application);
  auto* text = new runtime::TextBox(form);
  text->SetParent(form);
  text->SetMaxLength(2);
  text->SetText("");
  // Three characters typed into a box with MaxLength 2: the third is dropped.
  for (char c : std::string("123")) text->Perform(WM_CHAR, static_cast<WPARAM>(c), 0);
  EXPECT_EQ(text->GetText(), "12");
  text->Perform(WM_CHAR, '\b', 0);
  EXPECT_EQ(text->GetText(), "1");
  text->SetLocked(true);
  text->Perform(WM_CHAR, '9', 0);
  EXPECT_EQ(text->GetText(), "1");
  delete form;
}

TEST_F(RuntimeForms, LoadPictureReadsBitmapsByContent) {
  TBitmap bitmap;
  // An 8-bit 32x40 bitmap is saved under a .sys name, so only its content can mark it as a
  // picture.
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetWidth(32);
  bitmap.SetHeight(40);
  {
    TFileStream out("c:\\logo.sys", fmCreate);
    bitmap.SaveToStream(&out);
  }
  // Text under the same extension must be rejected as an invalid picture, not reported as a
  // missing file.
  std::ofstream(root.DriveC() / "notes.sys") << "not a picture";
  auto picture = runtime::LoadPicture("c:\\logo.sys");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 32);
  EXPECT_EQ(ErrorOf([] { runtime::LoadPicture("c:\\missing.sys"); }), runtime::kErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { runtime::LoadPicture("c:\\notes.sys"); }), runtime::kErrInvalidPicture);
  // An empty path gives no picture and raises no error.
  EXPECT_FALSE(runtime::LoadPicture(""));
  runtime::Image image(nullptr);
  image.SetPictureFrom(picture);
  EXPECT_TRUE(image.HasPicture());
  // A null picture clears the image.
  image.SetPictureFrom(nullptr);
  EXPECT_FALSE(image.HasPicture());
}

TEST_F(RuntimeForms, AutoRedrawKeepsWhatLineDraws) {
  auto* form = new ProbeForm(Application);
  form->SetAutoRedraw(true);
  // The filled box covers the top half in twips; pixel row 10 lies inside it and row 80 below it.
  form->SetClientSizeTwips(1500, 1500);
  form->LineBoxFilled(0, 0, 1500, 750, clBlue);
  // With AutoRedraw on, drawing goes into a kept image, which must exist after the first draw.
  ASSERT_TRUE(form->Image());
  EXPECT_EQ(form->Image()->Canvas()->Pixels(50, 10), clBlue);
  EXPECT_NE(form->Image()->Canvas()->Pixels(50, 80), clBlue);
  delete form;
}

TEST_F(RuntimeForms, SSTabShowsOnePageAtATime) {
  runtime::SSTab tabs(nullptr);
  tabs.SetBounds(0, 0, 300, 200);
  // Three tabs across 300 pixels are 100 pixels each.
  tabs.SetTabs({"Start Up ", "Waiting to Shutdown", "Shutdown"});
  EXPECT_TRUE(tabs.Page(0)->Visible());
  EXPECT_FALSE(tabs.Page(1)->Visible());
  // x 150 falls in the second tab, and y 5 lies inside the 20-pixel tab row.
  EXPECT_EQ(tabs.TabAt(150, 5), 1);
  tabs.SetTab(2);
  EXPECT_TRUE(tabs.Page(2)->Visible());
  EXPECT_FALSE(tabs.Page(0)->Visible());
  // Index 3 is past the last of the three tabs.
  EXPECT_EQ(ErrorOf([&] { tabs.SetTab(3); }), runtime::kErrInvalidProperty);
}

}  // namespace
