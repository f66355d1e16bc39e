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
#include "win32/testing/windows.h"

namespace {

int ErrorOf(const std::function<void()>& statement) {
  try {
    statement();
    return 0;
  } catch (const runtime::RuntimeError& e) {
    return e.Number;
  }
}

class VbForms : public MachineRootTest {
 protected:
  TDialogRecorder dialogs_;  // outlives the application object, whose end may still ask
  TApplicationScope application_;
};

struct ProbeForm : runtime::Form {
  explicit ProbeForm(TComponent* owner) : runtime::Form(owner) {}
  void Form_Load() override {
    ++loads;
    visibleDuringLoad = IsWindowVisible(Handle());
    if (exitCodeInLoad) runtime::SetExitCode(*exitCodeInLoad);
    if (endInLoad) runtime::End();
  }
  int loads = 0;
  bool visibleDuringLoad = true;
  bool endInLoad = false;
  std::optional<int> exitCodeInLoad;
};

// A scroll bar showing progress in a picture box, as the installer's: the box's border lies
// outside the area its controls are placed in, and the bar has its arrows and a thumb that moves.
TEST_F(VbForms, AScrollBarInAPictureBoxFillsTheBoxAndShowsItsValue) {
  auto* form = new runtime::Form(Application);
  auto* box = new runtime::PictureBox(form);
  box->SetParent(form);
  runtime::Place(box, 0, 0, 3255, 375);
  auto* bar = new runtime::HScrollBar(form);
  bar->SetParent(box);
  runtime::Place(bar, 30, 30, 3165, 285);
  bar->SetRange(0, 15);
  form->Show();
  PumpMessages();
  RECT inside{};
  GetClientRect(box->Handle(), &inside);
  EXPECT_EQ(inside.right, box->Width() - 4);
  EXPECT_EQ(bar->Left() + bar->Width(), inside.right);
  EXPECT_EQ(bar->Top() + bar->Height(), inside.bottom);

  const std::uint32_t face = 0xC0C0C0;
  const int h = bar->Height(), w = bar->Width();
  auto thumbAt = [&](const host::Image& shot, int x) {
    return shot.At(x, h / 2) == face && shot.At(x + 1, h / 2) == face;
  };
  auto inked = [&](const host::Image& shot, int left) {
    int dark = 0;
    for (int y = 2; y < h - 2; ++y)
      for (int x = left + 2; x < left + h - 2; ++x) dark += shot.At(x, y) == 0;
    return dark;
  };
  const host::Image first = CaptureClient(bar->Handle());
  ASSERT_EQ(first.width, w);
  EXPECT_GT(inked(first, 0), 0) << "the left arrow";
  EXPECT_GT(inked(first, w - h), 0) << "the right arrow";
  EXPECT_TRUE(thumbAt(first, h + h / 2));
  EXPECT_FALSE(thumbAt(first, w - h - h / 2));
  bar->SetValue(15);
  PumpMessages();
  const host::Image last = CaptureClient(bar->Handle());
  EXPECT_FALSE(thumbAt(last, h + h / 2));
  EXPECT_TRUE(thumbAt(last, w - h - h / 2));
  delete form;
}

TEST_F(VbForms, LoadRunsBeforeTheWindowShowsAndUnloadGivesAFreshForm) {
  int made = 0;
  runtime::FormInstance<ProbeForm> form([&] {
    ++made;
    return new ProbeForm(Application);
  });
  EXPECT_FALSE(form.Loaded());
  form->ShowForm();
  EXPECT_EQ(form->loads, 1);
  EXPECT_FALSE(form->visibleDuringLoad);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  form->ShowForm();
  EXPECT_EQ(form->loads, 1);
  form->Unload();
  EXPECT_FALSE(form.Loaded());
  form->ShowForm();
  EXPECT_EQ(made, 2);
  EXPECT_EQ(form->loads, 1);  // a new form, loaded once
}

TEST_F(VbForms, EndInFormLoadShowsNoWindow) {
  auto* form = new ProbeForm(Application);
  form->endInLoad = true;
  EXPECT_EQ(runtime::Run(*form), 0);
  EXPECT_EQ(form->loads, 1);
  EXPECT_FALSE(form->HandleAllocated() && IsWindowVisible(form->Handle()));
}

TEST_F(VbForms, AProgramThatSetsItsExitCodeEndsWithItAndTheNextRunStartsFromZero) {
  auto* failing = new ProbeForm(Application);
  failing->endInLoad = true;
  failing->exitCodeInLoad = 3;
  EXPECT_EQ(runtime::Run(*failing), 3);
  EXPECT_EQ(runtime::ExitCode(), 3);
  auto* fine = new ProbeForm(Application);
  fine->endInLoad = true;
  EXPECT_EQ(runtime::Run(*fine), 0);
}

TEST_F(VbForms, AnUnhandledErrorInAnEventEndsTheProgramWithTheRunTimesMessage) {
  runtime::App().Title = "Probe";
  auto* form = new ProbeForm(Application);
  auto* button = new runtime::CommandButton(form);
  button->SetParent(form);
  button->OnClick = [](TObject*) { runtime::Kill("c:\\nothing.sys"); };
  runtime::InstallErrorHandling();
  form->ShowForm();
  button->SetBounds(0, 0, 80, 24);
  PostMessageA(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
  PostMessageA(button->Handle(), WM_LBUTTONUP, 0, MAKELONG(5, 5));
  Application->ProcessMessages();
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].Text, "Run-time error '53':\n\nFile not found");
  EXPECT_EQ(dialogs_.Calls()[0].Caption, "Probe");
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(VbForms, CheckBoxValueRunsClickOnlyWhenItChanges) {
  runtime::CheckBox box(nullptr);
  int clicks = 0;
  box.OnClick = [&](TObject*) { ++clicks; };
  box.SetValue(0);
  EXPECT_EQ(clicks, 0);
  box.SetValue(1);
  box.SetValue(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(box.Value(), 1);
  EXPECT_EQ(ErrorOf([&] { box.SetValue(2); }), runtime::vbErrInvalidProperty);
}

TEST_F(VbForms, TimerIntervalLimit) {
  runtime::Timer timer(nullptr);
  timer.SetIntervalMs(65535);
  EXPECT_EQ(timer.Interval(), 65535u);
  EXPECT_EQ(ErrorOf([&] { timer.SetIntervalMs(65536); }), runtime::vbErrInvalidProperty);
  EXPECT_EQ(ErrorOf([&] { timer.SetIntervalMs(-1); }), runtime::vbErrInvalidProperty);
  EXPECT_EQ(timer.Interval(), 65535u);
}

TEST_F(VbForms, FileListBoxFollowsItsFolderAndFiresClick) {
  std::filesystem::create_directories(root.DriveC() / "lib");
  for (const char* name : {"b.sys", "A.sys", "c.txt", "h.sys"}) std::ofstream(root.DriveC() / "lib" / name) << "x";
  SetFileAttributesA("c:\\lib\\h.sys", FILE_ATTRIBUTE_HIDDEN);
  const bool hiddenKept = GetFileAttributesA("c:\\lib\\h.sys") & FILE_ATTRIBUTE_HIDDEN;
  runtime::FileListBox list(nullptr);
  list.SetPattern("*.sys");
  list.SetPath("c:\\lib\\");
  EXPECT_EQ(list.Path(), "c:\\lib");
  ASSERT_EQ(list.ListCount(), hiddenKept ? 2 : 3);
  EXPECT_EQ(list.List(0), "A.sys");
  list.SetHidden(true);
  EXPECT_EQ(list.ListCount(), 3);
  EXPECT_EQ(list.List(7), "");
  EXPECT_EQ(list.ListIndex(), -1);
  int clicks = 0;
  list.OnClick = [&](TObject*) { ++clicks; };
  list.SetListIndex(1);
  list.SetListIndex(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.FileName(), "b.sys");
  EXPECT_EQ(ErrorOf([&] { list.SetListIndex(3); }), runtime::vbErrInvalidProperty);
  // A missing folder is an error and the list stays as it was.
  EXPECT_EQ(ErrorOf([&] { list.SetPath("c:\\missing\\"); }), runtime::vbErrPathNotFound);
  EXPECT_EQ(list.Path(), "c:\\lib");
  EXPECT_EQ(list.ListCount(), 3);
}

TEST_F(VbForms, TextBoxTypingRespectsMaxLengthAndLocked) {
  auto* form = new ProbeForm(Application);
  auto* text = new runtime::TextBox(form);
  text->SetParent(form);
  text->SetMaxLength(2);
  text->SetText("");
  for (char c : std::string("123")) text->Perform(WM_CHAR, static_cast<WPARAM>(c), 0);
  EXPECT_EQ(text->GetText(), "12");
  text->Perform(WM_CHAR, '\b', 0);
  EXPECT_EQ(text->GetText(), "1");
  text->SetLocked(true);
  text->Perform(WM_CHAR, '9', 0);
  EXPECT_EQ(text->GetText(), "1");
  delete form;
}

TEST_F(VbForms, LoadPictureReadsBitmapsByContent) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetWidth(32);
  bitmap.SetHeight(40);
  {
    TFileStream out("c:\\logo.sys", fmCreate);
    bitmap.SaveToStream(&out);
  }
  std::ofstream(root.DriveC() / "notes.sys") << "not a picture";
  auto picture = runtime::LoadPicture("c:\\logo.sys");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 32);
  EXPECT_EQ(ErrorOf([] { runtime::LoadPicture("c:\\missing.sys"); }), runtime::vbErrFileNotFound);
  EXPECT_EQ(ErrorOf([] { runtime::LoadPicture("c:\\notes.sys"); }), runtime::vbErrInvalidPicture);
  EXPECT_FALSE(runtime::LoadPicture(""));
  runtime::Image image(nullptr);
  image.SetPictureFrom(picture);
  EXPECT_TRUE(image.HasPicture());
  image.SetPictureFrom(nullptr);
  EXPECT_FALSE(image.HasPicture());
}

TEST_F(VbForms, AutoRedrawKeepsWhatLineDraws) {
  auto* form = new ProbeForm(Application);
  form->SetAutoRedraw(true);
  form->SetClientSizeTwips(1500, 1500);
  form->LineBoxFilled(0, 0, 1500, 750, clBlue);
  ASSERT_TRUE(form->Image());
  EXPECT_EQ(form->Image()->Canvas()->Pixels(50, 10), clBlue);
  EXPECT_NE(form->Image()->Canvas()->Pixels(50, 80), clBlue);
  delete form;
}

TEST_F(VbForms, SSTabShowsOnePageAtATime) {
  runtime::SSTab tabs(nullptr);
  tabs.SetBounds(0, 0, 300, 200);
  tabs.SetTabs({"Start Up ", "Waiting to Shutdown", "Shutdown"});
  EXPECT_TRUE(tabs.Page(0)->Visible());
  EXPECT_FALSE(tabs.Page(1)->Visible());
  EXPECT_EQ(tabs.TabAt(150, 5), 1);
  tabs.SetTab(2);
  EXPECT_TRUE(tabs.Page(2)->Visible());
  EXPECT_FALSE(tabs.Page(0)->Visible());
  EXPECT_EQ(ErrorOf([&] { tabs.SetTab(3); }), runtime::vbErrInvalidProperty);
}

}  // namespace
