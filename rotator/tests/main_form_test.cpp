/*
 * Tests the rotator's main window on a temporary machine root from the RotatorTest fixture, whose
 * Put, Content, Host and Setting helpers seed and inspect files and stored settings. Each test
 * builds a fresh form through Loaded, which runs Load. Load arms the self-close timer from the
 * stored Time and Shut settings and, when Random asks for it, rotates each slot from its library.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "rotator/main_form.h"
#include "rotator_fixture.h"
#include "runtime/errors.h"
#include "classlib/testing/hints.h"
#include "win32/testing/windows.h"

namespace {

class MainForm : public RotatorTest {
 protected:
  // One logo per library and a different older content in each slot, so every Content check can
  // tell a rotated slot from an untouched one.
  void Libraries() {
    Put("logos/start/a.sys", "start a");
    Put("logos/wait/w.sys", "wait w");
    Put("logos/down/d.sys", "down d");
    Put("logo.sys", "old start");
    Put("windows/logow.sys", "old wait");
    Put("windows/logos.sys", "old down");
  }
  rotator::TForm1* Loaded() {
    auto* form = new rotator::TForm1(Application);
    form->Load();
    return form;
  }
};

TEST_F(MainForm, TimeAndShutArmTheSelfCloseTimer) {
  const struct {
    const char* time;
    const char* shut;
    bool armed;
    unsigned interval;
  } cases[] = {
      {"", "", false, 6000},      {"", "Yes", true, 6000},     {"65", "Yes", true, 65000}, {"66", "Yes", true, 6000},
      {"99", "Yes", true, 6000},  {"0", "Yes", true, 6000},    {"-3", "Yes", true, 6000},  {"abc", "Yes", true, 6000},
      {"7.5", "Yes", true, 8000}, {"12", "yes", false, 12000}, {"12", "No", false, 12000}, {"", "", false, 6000},
  };
  // Reading the table: a Time of 65 gives 65000 ms, while 66, 99, 0, -3 and "abc" fall back to
  // 6000, and "7.5" gives 8000. Only the exact "Yes" arms the timer, yet "12" with "yes" or "No"
  // still sets the interval to 12000.
  for (const auto& c : cases) {
    rotator::WriteSetting("Time", c.time);
    rotator::WriteSetting("Shut", c.shut);
    auto* form = Loaded();
    EXPECT_EQ(form->Timer1->Enabled(), c.armed) << c.time << "/" << c.shut;
    EXPECT_EQ(form->Timer1->Interval(), c.interval) << c.time << "/" << c.shut;
    delete form;
  }
}

TEST_F(MainForm, AnOrdinaryStartRotatesOnlyWhenAsked) {
  Libraries();
  delete Loaded();
  EXPECT_EQ(Content("logo.sys"), "old start");  // no settings: nothing rotates
  EXPECT_EQ(Setting("Random"), "");  // and nothing is written

  Put("logos/start/none.sys", "none");
  // With a.sys gone, none.sys is the start library's only logo, so a rotation can only pick it.
  std::filesystem::remove(Host("logos/start/a.sys"));
  rotator::WriteSetting("Random", "Yes");
  delete Loaded();
  EXPECT_EQ(Content("logo.sys"), "none");  // no "none.sys" rule at an ordinary start
  EXPECT_EQ(Content("windows/logow.sys"), "wait w");
  EXPECT_EQ(Content("windows/logos.sys"), "down d");
}

TEST_F(MainForm, AnyButtonDisarmsTheTimer) {
  Libraries();
  rotator::WriteSetting("Shut", "Yes");
  auto* form = Loaded();
  // The four handlers other than Command1; the timer is re-armed before each, so every one is seen
  // to disarm it on its own.
  void (rotator::TForm1::*handlers[])() = {&rotator::TForm1::Command2_Click, &rotator::TForm1::Command3_Click,
                                           &rotator::TForm1::Command4_Click, &rotator::TForm1::Command6_Click};
  for (auto handler : handlers) {
    form->Timer1->SetEnabled(true);
    (form->*handler)();
    EXPECT_FALSE(form->Timer1->Enabled());
  }
  form->Timer1->SetEnabled(true);
  // Command1 and the timer's tick both end the program by throwing EndProgram, and the click
  // disarms the timer before that.
  EXPECT_THROW(form->Command1_Click(), runtime::EndProgram);
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_THROW(form->Timer1_Timer(), runtime::EndProgram);
}

TEST_F(MainForm, RandomLogoFillsEachSlotOnItsOwn) {
  Libraries();
  std::filesystem::remove(Host("logos/wait/w.sys"));  // an empty wait library
  auto* form = Loaded();
  form->Command2_Click();
  EXPECT_EQ(Content("logo.sys"), "start a");
  EXPECT_EQ(Content("windows/logow.sys"), "old wait");
  EXPECT_EQ(Content("windows/logos.sys"), "down d");
  delete form;
}

TEST_F(MainForm, AMissingLibraryLeavesItsSlotAlone) {
  Libraries();
  std::filesystem::remove_all(Host("logos/start"));
  Put("stray.sys", "stray");  // a folder the list could otherwise still show
  rotator::WriteSetting("Random", "Yes");
  auto* form = Loaded();
  EXPECT_EQ(Content("logo.sys"), "old start");
  EXPECT_EQ(Content("windows/logow.sys"), "wait w");
  form->Command2_Click();
  EXPECT_EQ(Content("logo.sys"), "old start");
  delete form;
}

TEST_F(MainForm, ButtonTooltipsShowUnderTheMouse) {
  auto* form = Loaded();
  form->Show();
  Application->SetHintPause(10);
  const struct {
    runtime::CommandButton* button;
    const char* tip;
  } cases[] = {
      {form->Command2, "Picks random logos"},       {form->Command3, "Allows you to choose your own logos"},
      {form->Command6, "Configures Options"},       {form->Command4, "Tells you about the program"},
      {form->Command1, "What do you think it is?"},
  };
  for (const auto& c : cases) {
    // A point ten pixels inside the button's top-left corner, in screen coordinates, so the
    // injected move lands on that button.
    const TPoint p = c.button->ClientToScreen({10, 10});
    InjectMouseMove(p.x, p.y);
    PumpUntil([&] { return ShownHintText() == c.tip; });
    EXPECT_EQ(ShownHintText(), c.tip);
  }
  delete form;
}

// A library logo that is a FIFO or a link to a device is never copied into a slot: the rotation
// neither waits for a writer nor copies without end. The file size limit turns a copy without end
// into a failure here, not a full disk.
TEST_F(MainForm, ALibraryLogoThatIsNoRegularFileIsNeverCopied) {
  Libraries();
  std::filesystem::remove(Host("logos/start/a.sys"));
  // The start library's only logo becomes a FIFO and the down library's a link to /dev/zero; the
  // wait library keeps a regular file as the control case.
  ASSERT_EQ(::mkfifo(Host("logos/start/a.sys").c_str(), 0600), 0);
  std::filesystem::remove(Host("logos/down/d.sys"));
  std::filesystem::create_symlink("/dev/zero", Host("logos/down/d.sys"));
  rotator::WriteSetting("Random", "Yes");
  rlimit kept{};
  ::getrlimit(RLIMIT_FSIZE, &kept);
  // SIGXFSZ is ignored so a write past the limit fails rather than killing the test process; only
  // the soft limit drops, to 1 << 20 bytes, and the hard one is kept.
  const auto keptSignal = ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{1 << 20, kept.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  auto* form = Loaded();
  ::setrlimit(RLIMIT_FSIZE, &kept);
  ::signal(SIGXFSZ, keptSignal);
  // Limit and signal action were restored right after Load, where the rotation ran; only the wait
  // slot now holds a rotated logo.
  EXPECT_EQ(Content("logo.sys"), "old start");
  EXPECT_EQ(Content("windows/logow.sys"), "wait w");
  EXPECT_EQ(Content("windows/logos.sys"), "old down");
  delete form;
}

}  // namespace
