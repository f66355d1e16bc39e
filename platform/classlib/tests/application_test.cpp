/*
 * Exercises the application object's message loop, exception boxes, help, hints, title and Run
 * through a borderless 100 by 100 form that holds a 20 by 20 graphic control at (10,10). The
 * fixture's Click posts a press and release at (15,15), which is inside that control, and then
 * drains the queue. Each test therefore sets box_->OnClick first and checks the outcome
 * afterwards. Message boxes are not shown to a user; tests read them back with TakeDialogs and
 * check their text, caption and flags. The help tests write a temporary help file in which each
 * topic begins with a bracketed context number, and they free the help window and remove the file
 * at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "forms_fixture.h"
#include "classlib/forms_scrolling.h"
#include "classlib/help.h"
#include "classlib/stdctrls.h"
#include "classlib/system.h"
#include "classlib/timers.h"
#include "win32/machine.h"
#include "win32/testing/windows.h"

namespace {

class ApplicationTest : public FormsTest {
 protected:
  // The box spans 10 to 30 on both axes, so the point (15,15) used by Click lands on it and not on
  // the bare form.
  ApplicationTest() {
    form_.SetBorderStyle(bsNone);
    form_.SetBounds(0, 0, 100, 100);
    box_->SetBounds(10, 10, 20, 20);
    box_->SetParent(&form_);
    form_.Show();
  }
  // The press and release are posted rather than sent, so they reach the control only when
  // ProcessMessages dispatches them, inside the application's own handling of exceptions.
  void Click() {
    PostMessageA(form_.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
    PostMessageA(form_.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
    Application->ProcessMessages();
  }

  TForm form_{nullptr};
  // form_ is passed as the owner; the fixture itself never deletes the box.
  TGraphicControl* box_ = new TGraphicControl(&form_);
};

}  // namespace

TEST_F(ApplicationTest, UncaughtExceptionInAHandlerIsShownAndTheProgramGoesOn) {
  Application->SetTitle("Logo Tool");
  struct TCase {
    std::function<void()> Raise;
    std::string Shown;
  };
  // The shown text gets a trailing period unless the message already ends with one, as the third
  // case shows. A std::runtime_error is reported the same way as an Exception.
  const TCase cases[] = {
      {[] { throw Exception("Cannot open file"); }, "Cannot open file."},
      {[] { throw EConvertError("'x' is not a valid integer value"); }, "'x' is not a valid integer value."},
      {[] { throw Exception("Done."); }, "Done."},
      {[] { throw std::runtime_error("host failure"); }, "host failure."},
  };
  int clicks = 0;
  for (const TCase& c : cases) {
    // The handler is replaced on each pass and captures c by reference; this holds because the
    // handler runs inside Click, before the loop moves on.
    box_->OnClick = [&](TObject*) {
      ++clicks;
      c.Raise();
    };
    Click();
    std::vector<TDialogRequest> shown = TakeDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, c.Shown);
    EXPECT_EQ(shown[0].Caption, "Logo Tool");
    // Every box uses the application title as its caption, with an OK button and a stop icon.
    EXPECT_EQ(shown[0].Flags, MB_OK | MB_ICONSTOP);
  }
  // Each of the four clicks threw, yet each one still reached the handler, so the loop went on
  // after every failure.
  EXPECT_EQ(clicks, 4);
  // The form still answers.
  box_->OnClick = [&](TObject*) { ++clicks; };
  Click();
  EXPECT_EQ(clicks, 5);
}

TEST_F(ApplicationTest, OnExceptionTakesTheExceptionInsteadOfTheBox) {
  std::string seen;
  TObject* sender = nullptr;
  // OnException receives the sender and the exception in place of the default box.
  Application->OnException = [&](TObject* s, Exception& e) {
    seen = e.Message;
    sender = s;
  };
  box_->OnClick = [](TObject*) { throw Exception("handled elsewhere"); };
  Click();
  EXPECT_EQ(seen, "handled elsewhere");
  EXPECT_EQ(sender, &form_);  // the window whose message was being handled
  EXPECT_TRUE(TakeDialogs().empty());

  // A handler that fails itself: its exception is shown.
  Application->OnException = [](TObject*, Exception&) { throw Exception("handler broke"); };
  // The exception thrown by OnException itself goes to the default box, with the period added.
  Click();
  std::vector<TDialogRequest> shown = TakeDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "handler broke.");
}

// Only the first tick throws. PumpUntil succeeds only if a second tick still comes, and exactly
// one box results.
TEST_F(ApplicationTest, ExceptionInATimerEventIsShownAndTheTimerGoesOn) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(5);
  timer.SetOnTimer([&](TObject*) {
    if (++ticks == 1) throw Exception("tick failed");
  });
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }));
  // The timer is disabled before the dialogs are taken, so no later tick can add one.
  timer.SetEnabled(false);
  std::vector<TDialogRequest> shown = TakeDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "tick failed.");
}

// The help file cannot be read here, so HelpContext and HelpCommand both return false, and each
// shows one box captioned with the title.
TEST_F(ApplicationTest, HelpTellsTheUserThatThereIsNone) {
  Application->SetHelpFile("LOGO.HLP");
  EXPECT_FALSE(Application->HelpContext(5000));
  EXPECT_FALSE(Application->HelpCommand(8, 0));
  std::vector<TDialogRequest> shown = TakeDialogs();
  ASSERT_EQ(shown.size(), 2u);
  for (const TDialogRequest& r : shown) {
    EXPECT_EQ(r.Text, "Help is not available.");
    EXPECT_EQ(r.Caption, Application->Title());
  }
}

TEST_F(ApplicationTest, HelpShowsTheContextsTopicInTheHelpWindow) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "startlogo-help-test.hlp";
  // A line starting with ';' before any topic is skipped, and '[n] title' starts topic n. CR LF
  // line ends come out as LF, so topic 5000's text is two lines, with the ';' inside it kept.
  // Topic 0's text stops at the next header, and its trailing blank line is dropped.
  std::ofstream(file) << "; help of the test\n[0] The window\nWhat it does.\n\n[5000] LOGO=0\r\n"
                         "A line ;LOGO=0 keeps logos.\r\nSecond line.\r\n\r\n";
  Application->SetHelpFile(machine::WindowsPath(file));
  ASSERT_TRUE(Application->HelpContext(5000));
  // The help window is found by name among the application's components; the test frees it itself
  // at the end.
  auto* window = static_cast<TForm*>(Application->FindComponent("HelpWindow"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Visible());
  // The caption is the title followed by " Help".
  EXPECT_EQ(window->Caption(), Application->Title() + " Help");
  EXPECT_EQ(static_cast<TLabel*>(window->FindComponent("TopicTitle"))->Caption(), "LOGO=0");
  EXPECT_EQ(static_cast<TLabel*>(window->FindComponent("TopicText"))->Caption(),
            "A line ;LOGO=0 keeps logos.\nSecond line.");
  // The same window shows the next topic; HELP_QUIT puts it away.
  ASSERT_TRUE(Application->HelpCommand(HELP_CONTENTS, 0));
  // HELP_CONTENTS shows topic 0 in the same window instead of opening a new one.
  EXPECT_EQ(Application->FindComponent("HelpWindow"), window);
  EXPECT_EQ(static_cast<TLabel*>(window->FindComponent("TopicText"))->Caption(), "What it does.");
  EXPECT_TRUE(TakeDialogs().empty());
  // An unknown context returns false and shows one box, while the window stays as it was.
  EXPECT_FALSE(Application->HelpContext(7));  // no such topic
  ASSERT_EQ(TakeDialogs().size(), 1u);
  EXPECT_TRUE(Application->HelpCommand(HELP_QUIT, 0));
  EXPECT_FALSE(window->Visible());
  // HELP_QUIT only hides the window. It is deleted here, and the help file is cleared, so later
  // tests start without either.
  delete window;
  Application->SetHelpFile("");
  std::filesystem::remove(file);
}

// A topic taller than the screen: the window fits the screen, and the text scrolls in its pane with
// the bar, the wheel and the arrow and page keys.
TEST_F(ApplicationTest, ALongTopicScrollsInAWindowTheScreenHolds) {
  // Topic 0 gets 150 long lines, each of which wraps, which makes the text taller than the screen.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "startlogo-long-help-test.hlp";
  {
    std::ofstream out(file);
    out << "[0] A long topic\n";
    for (int i = 0; i < 150; ++i)
      out << "Line " << i << " of a topic that wraps once it is long enough, and this one is long enough to wrap.\n";
  }
  Application->SetHelpFile(machine::WindowsPath(file));
  ASSERT_TRUE(Application->HelpContext(0));
  auto* window = static_cast<TForm*>(Application->FindComponent("HelpWindow"));
  ASSERT_NE(window, nullptr);
  auto* pane = static_cast<TScrollBox*>(window->FindComponent("TopicPane"));
  auto* text = static_cast<TLabel*>(window->FindComponent("TopicText"));
  // The window is limited to the screen even though its text is not.
  EXPECT_LE(window->Top() + window->Height(), Screen->Height());
  EXPECT_GT(text->Height(), Screen->Height()) << "the topic is taller than the screen";
  // Wrapping is at the pane's width, so the label spans most of the pane's client area.
  EXPECT_GT(text->Width(), pane->ClientWidth() * 3 / 4) << "wrapped at the pane's width";
  TControlScrollBar* bar = pane->VertScrollBar();
  ASSERT_TRUE(bar->IsScrollBarVisible());
  // The bar's range reaches at least the bottom of the label, so the end of the text can be
  // scrolled into view.
  EXPECT_GE(bar->Range(), text->Top() + text->Height());

  const int textTop = text->Top();
  const TPoint middle = pane->ClientToScreen({pane->ClientWidth() / 2, pane->ClientHeight() / 2});
  // This is how far the label has moved up from where it started, and it should equal the bar's
  // position.
  const auto scrolled = [&] { return textTop - text->Top(); };
  // The window takes focus first so that the injected keys go to it.
  window->SetFocus();
  PumpMessages();
  // A wheel value of -2 means two notches towards the end of the text.
  host::InputEvent wheel{.kind = host::InputEvent::Kind::Wheel, .x = middle.x, .y = middle.y, .wheel = -2};
  host::TheDisplay().Inject(wheel);
  PumpMessages();
  const int line = text->Canvas()->TextHeight("Ag");
  // Each notch scrolls three lines: 2 notches times 3 lines gives 6 line heights.
  EXPECT_EQ(scrolled(), 2 * 3 * line) << "two notches down, three lines each";
  EXPECT_EQ(bar->Position(), scrolled());
  const auto press = [](int key) {
    InjectKey(key, true);
    InjectKey(key, false);
    PumpMessages();
  };
  press(VK_DOWN);
  // One arrow press adds a single line: 6 + 1 = 7 line heights.
  EXPECT_EQ(scrolled(), 7 * line);
  press(VK_NEXT);
  // A page is the pane's client height less one line, so one line stays in view.
  EXPECT_EQ(scrolled(), 7 * line + pane->ClientHeight() - line) << "a page less a line";
  press(VK_END);
  EXPECT_EQ(bar->Position(), bar->MaxPosition());
  // At the end, the bottom of the text lines up with the bottom of the pane.
  EXPECT_EQ(pane->ClientHeight() + scrolled(), bar->Range()) << "the end of the text at the pane's bottom";
  press(VK_UP);
  // Up from the end moves back exactly one line.
  EXPECT_EQ(bar->Position(), bar->MaxPosition() - line);
  press(VK_HOME);
  EXPECT_EQ(scrolled(), 0);
  delete window;
  Application->SetHelpFile("");
  std::filesystem::remove(file);
}

// A press and release on the pane's scroll bar leaves nothing held: the next click is the button's.
TEST_F(ApplicationTest, AfterTheScrollBarOneClickOnCloseClosesTheHelpWindow) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "startlogo-help-click-test.hlp";
  {
    std::ofstream out(file);
    out << "[0] A long topic\n";
    for (int i = 0; i < 150; ++i) out << "Line " << i << " of a long topic.\n";
  }
  Application->SetHelpFile(machine::WindowsPath(file));
  // The arrow height and edge width place the press on the pane's vertical bar from the outside of
  // its window rectangle.
  const int arrow = GetSystemMetrics(SM_CYVSCROLL), edge = GetSystemMetrics(SM_CXEDGE);
  struct Spot {
    const char* part;
    int fromBottom;  // above the bar's bottom end
  };
  // The first press is half an arrow above the bar's bottom, on the down arrow. The second is
  // three arrows up, in the track, where a press pages down.
  for (const Spot& spot : {Spot{"down arrow", arrow / 2}, Spot{"track", 3 * arrow}}) {
    SCOPED_TRACE(spot.part);
    // This runs on each pass; the second pass finds the window that Close hid in the first.
    ASSERT_TRUE(Application->HelpContext(0));
    auto* window = static_cast<TForm*>(Application->FindComponent("HelpWindow"));
    ASSERT_NE(window, nullptr);
    PumpMessages();
    auto* pane = static_cast<TScrollBox*>(window->FindComponent("TopicPane"));
    RECT r{};
    GetWindowRect(pane->Handle(), &r);
    // The x value is the middle of the vertical bar, and both coordinates sit just inside the
    // window's edge.
    const int x = r.right - edge - GetSystemMetrics(SM_CXVSCROLL) / 2, y = r.bottom - edge - spot.fromBottom;
    InjectMouseMove(x, y);
    InjectMouseButton(host::InputEvent::Left, true, x, y);
    InjectMouseButton(host::InputEvent::Left, false, x, y);
    PumpMessages();
    EXPECT_GT(pane->VertScrollBar()->Position(), 0) << "the press scrolled";
    // The bar must release the mouse capture, or the Close button would not get the next click.
    EXPECT_EQ(GetCapture(), nullptr);
    auto* close = static_cast<TButton*>(window->FindComponent("Close"));
    const TPoint c = close->ClientToScreen({close->Width() / 2, close->Height() / 2});
    InjectMouseMove(c.x, c.y);
    InjectMouseButton(host::InputEvent::Left, true, c.x, c.y);
    InjectMouseButton(host::InputEvent::Left, false, c.x, c.y);
    PumpMessages();
    // A single press and release on Close hides the window.
    EXPECT_FALSE(window->Visible()) << "one click on Close";
  }
  // The window is freed once, after both passes.
  delete Application->FindComponent("HelpWindow");
  Application->SetHelpFile("");
  std::filesystem::remove(file);
}

TEST(HelpFile, TopicsAreFoundByTheirNumber) {
  // "[20]Two" is a header even without a space, and the blank line after it is dropped from the
  // text. "[x]" and "[3 broken" are not headers, so they stay in topic 20's text. No topic 0 or 3
  // exists.
  const std::string text = "; comment\n[1] One\nfirst\n[20]Two\n\nsecond\n\n[x] not a topic\n[3 broken\n";
  struct TCase {
    int Context;
    bool Found;
    std::string Title, Text;
  };
  const TCase cases[] = {
      {1, true, "One", "first"},
      {20, true, "Two", "second\n\n[x] not a topic\n[3 broken"},
      {0, false, "", ""},
      {3, false, "", ""},
  };
  for (const TCase& c : cases) {
    std::optional<THelpTopic> topic = FindHelpTopic(text, c.Context);
    ASSERT_EQ(topic.has_value(), c.Found) << c.Context;
    if (!topic) continue;
    EXPECT_EQ(topic->Title, c.Title);
    EXPECT_EQ(topic->Text, c.Text);
  }
  // A file that cannot be opened yields no topic, not an exception.
  EXPECT_FALSE(ReadHelpTopic("c:\\no such folder\\none.hlp", 0));
}

TEST_F(ApplicationTest, RunShowsNoMainFormWhenTerminateCameFirst) {
  TForm* main = nullptr;
  // CreateForm fills main through its reference, and the first form created becomes the main form.
  Application->CreateForm(main);
  Application->Terminate();
  // Terminate was called before Run, so Run returns without showing the main form.
  Application->Run();
  EXPECT_FALSE(main->Visible());
  delete main;
}

// Only the part after '|' becomes Application->Hint. OnHint fires only when that hint changes. The
// first two moves change it; the third finds the cleared box, falls back to the form's hint and
// leaves the count at 2.
TEST_F(ApplicationTest, HintFollowsTheControlUnderTheMouse) {
  form_.SetHint("Main window|The logo composer");
  box_->SetHint("Logo|Click to pick a logo");
  int hints = 0;
  Application->OnHint = [&](TObject*) { ++hints; };
  SendMessageA(form_.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(15, 15));
  EXPECT_EQ(Application->Hint(), "Click to pick a logo");
  SendMessageA(form_.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
  EXPECT_EQ(Application->Hint(), "The logo composer");
  box_->SetHint("");
  SendMessageA(form_.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(15, 15));
  EXPECT_EQ(Application->Hint(), "The logo composer");  // a control without a hint shows its parent's
  EXPECT_EQ(hints, 2);
  // GetShortHint keeps the text before '|'; GetLongHint of a string without '|' returns the whole
  // string.
  EXPECT_EQ(GetShortHint("Logo|Click"), "Logo");
  EXPECT_EQ(GetLongHint("Logo"), "Logo");
}

TEST_F(ApplicationTest, TitleDefaultsToTheProgramName) {
  EXPECT_EQ(Application->ExeName(), ParamStr(0));
  // The default title is the program's file name without its extension.
  EXPECT_EQ(Application->Title(), ChangeFileExt(ExtractFileName(ParamStr(0)), ""));
  Application->SetTitle("Corvane");
  EXPECT_EQ(Application->Title(), "Corvane");
  // ApplicationTitle reads the same value as Application->Title.
  EXPECT_EQ(ApplicationTitle(), "Corvane");
}

TEST_F(FormsTest, RunShowsTheMainFormAndReturnsOnTerminate) {
  TScriptedForm* main = nullptr;
  Application->CreateForm(main);
  bool shownInRun = false;
  // The Post made from OnShow ends in OnUser, which terminates. Run can therefore return only
  // after it has shown the form and its loop has handled messages.
  main->OnShow = [&](TObject*) {
    shownInRun = true;
    main->Post();
  };
  main->OnUser = [] { Application->Terminate(); };
  Application->Run();
  EXPECT_TRUE(shownInRun);
  EXPECT_TRUE(Application->Terminated());
}

namespace {

// A form whose OnCreate fails, as one whose settings cannot be read.
class TFailingCreateForm : public TForm {
 public:
  // The failing handler is set in the constructor, so it is in place before CreateForm runs
  // OnCreate.
  explicit TFailingCreateForm(TComponent* AOwner) : TForm(AOwner) {
    OnCreate = [](TObject*) { throw Exception("no settings"); };
  }
};

}  // namespace

// The OnCreate exception is passed to OnException instead of aborting CreateForm. The form is
// still made and becomes the main form.
TEST_F(FormsTest, AnOnCreateExceptionGoesToTheApplicationAndTheFormIsMade) {
  std::string seen;
  Application->OnException = [&](TObject*, Exception& e) { seen = e.Message; };
  TFailingCreateForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(seen, "no settings");
  EXPECT_EQ(Application->MainForm(), form);
  // OnException is cleared so later tests get the default box again.
  Application->OnException = nullptr;
}

TEST_F(FormsTest, SplitCursorsAreTheLibrarysOwn) {
  const HCURSOR vsplit = Screen->Cursors(crVSplit), hsplit = Screen->Cursors(crHSplit);
  ASSERT_NE(vsplit, nullptr);
  ASSERT_NE(hsplit, nullptr);
  EXPECT_NE(vsplit, hsplit);
  EXPECT_NE(vsplit, Screen->Cursors(crArrow));
  // A second request returns the same handle, so each cursor is made only once.
  EXPECT_EQ(Screen->Cursors(crVSplit), vsplit);  // made once
}
