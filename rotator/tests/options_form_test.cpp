/*
 * Tests the rotator's Options dialog: how it shows and saves the Time, Shut and Random settings,
 * and how Uninstall puts original logos back and removes the libraries. Opened builds a fresh
 * dialog and runs Load. Installed lays out an installed tree whose start slot holds a copy of a
 * library logo. The fixture's dialogs_ records every message box and supplies the next answer, so
 * each test checks both the files left behind and the exact text shown to the user.
 */
#include "rotator/options_form.h"
#include "host/testing/resource_use.h"
#include "host/testing/time_limits.h"
#include "rotator_fixture.h"
#include "runtime/forms.h"
#include "win32/kernel.h"
#include "win32/machine.h"

namespace {

class Options : public RotatorTest {
 protected:
  rotator::TForm5* Opened() {
    auto* form = new rotator::TForm5(Application);
    form->Load();
    return form;
  }
  void Installed() {
    Put("logos/readme.txt", "read me");
    Put("logos/logo.exe", "program");
    Put("logos/start/originalstart.sys", "original start");
    // Same content as logo.sys, so Uninstall can find the startup logo among the library's logos.
    Put("logos/start/vorrelstart.sys", "sample");
    Put("logos/wait/originalwait.sys", "original wait");
    Put("logos/down/originaldown.sys", "original down");
    Put("logo.sys", "sample");  // rotated there from the library
    Put("windows/logow.sys", "rotated wait");
    Put("windows/logos.sys", "rotated down");
  }
};

TEST_F(Options, OpeningShowsTheStoredValues) {
  auto* form = Opened();
  // With no settings stored, the box shows the default of 6 and both check boxes are clear.
  EXPECT_EQ(form->Text1->GetText(), "6");
  EXPECT_EQ(form->Check1->Value(), 0);
  EXPECT_EQ(form->Check2->Value(), 0);
  EXPECT_TRUE(form->Text1->Enabled());
  EXPECT_EQ(Setting("Random"), "");  // opening writes nothing
  delete form;

  rotator::WriteSetting("Time", "12");
  rotator::WriteSetting("Shut", "Yes");
  rotator::WriteSetting("Random", "Yes");
  form = Opened();
  EXPECT_EQ(form->Text1->GetText(), "12");
  EXPECT_EQ(form->Check1->Value(), 1);
  EXPECT_EQ(form->Check2->Value(), 1);
  delete form;

  // A stored time that is no number counts as none.
  rotator::WriteSetting("Time", "soon");
  rotator::WriteSetting("Shut", "No");
  form = Opened();
  EXPECT_EQ(form->Text1->GetText(), "6");
  EXPECT_TRUE(form->Text1->Enabled());  // "No" changes nothing, so no click ran
  delete form;
}

TEST_F(Options, OkSavesTimeOnlyForAWholeNumberOfAtLeastOne) {
  rotator::WriteSetting("Time", "20");
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"0", "20"}, {"", "20"}, {"7.", "7."}, {"45", "45"}};
  // A typed 0 or an empty box keeps the stored 20, while "7." is stored exactly as typed, not
  // reduced to 7.
  for (const auto& c : cases) {
    auto* form = Opened();
    form->Check1->SetValue(1);
    form->Check2->SetValue(1);
    form->Text1->SetText(c.typed);
    form->Command2_Click();
    EXPECT_EQ(Setting("Time"), c.stored) << c.typed;
    EXPECT_EQ(Setting("Shut"), "Yes");
    EXPECT_EQ(Setting("Random"), "Yes");  // the box's value, read before the dialog went
    // The test deletes no form after OK; it pumps pending messages before the next one opens.
    Application->ProcessMessages();
  }
}

TEST_F(Options, ImmediateSavesAndCancel) {
  auto* form = Opened();
  form->Check2->SetValue(1);
  // Ticking Random writes the setting at once, and the Cancel that follows keeps the "No" written
  // when the box was cleared.
  EXPECT_EQ(Setting("Random"), "Yes");
  form->Check2->SetValue(0);
  form->Command3_Click();
  EXPECT_EQ(Setting("Random"), "No");
  Application->ProcessMessages();

  form = Opened();
  form->Command1_Click();  // "Default" with "Shutdown" unchecked
  // Default writes a Time of 6 and leaves Shut unwritten, because the Shutdown box is clear.
  EXPECT_EQ(Setting("Time"), "6");
  EXPECT_EQ(Setting("Shut"), "");
  form->Check1->SetValue(1);
  form->Check1->SetValue(0);
  // Clearing Shutdown disables both the time box and Default.
  EXPECT_FALSE(form->Text1->Enabled());
  EXPECT_FALSE(form->Command1->Enabled());
  delete form;
}

TEST_F(Options, LeavingTheBoxWithNoNumberIsTold) {
  auto* form = Opened();
  form->ShowForm();
  form->Text1->SetText("");
  form->Text1_LostFocus();
  // An empty box when focus leaves raises exactly one message and gives focus back to the box.
  ASSERT_EQ(dialogs_.Calls().size(), 1u);
  EXPECT_EQ(dialogs_.Calls()[0].Text, "Please enter an integer from 1 to 99");
  EXPECT_TRUE(form->Text1->Focused());
  form->Text1->SetText("1e2");
  form->Text1_LostFocus();
  // The count stays at one: "1e2" draws no second message.
  EXPECT_EQ(dialogs_.Calls().size(), 1u);
  delete form;
}

constexpr const char* kRemoved = "Logo was removed! You will have to delete c:\\logos\\logo.exe";
constexpr const char* kStartKept =
    "Logo was removed! You will have to delete c:\\logos\\logo.exe\n\nThese original logos were not put back and "
    "stay where they are:\n- c:\\logos\\start\\originalstart.sys";

// Whether the start library is gone, or holds just the saved original.
void ExpectStartLibrary(bool keptOriginal, const std::string& trace) {
  if (!keptOriginal) {
    EXPECT_FALSE(std::filesystem::exists(machine::HostPath("c:\\logos\\start"))) << trace;
    return;
  }
  // Kept: the folder must hold exactly the one original and nothing else.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(machine::HostPath("c:\\logos\\start")))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"originalstart.sys"}) << trace;
}

// The slot holds the library's "sample". "No": ours goes, and so does no original, which is
// named; any other value than "Yes" tells nothing, and the original goes back over a library logo.
TEST_F(Options, UninstallWithEachOldone) {
  const struct {
    const char* oldone;
    const char* start;
    bool keptOriginal;
  } cases[] = {{"Yes", "original start", false},
               {"No", "<missing>", true},
               {"", "original start", false},
               {"yes", "original start", false}};
  for (const auto& c : cases) {
    // Installed runs again on each pass to rebuild what the previous Uninstall removed.
    Installed();
    rotator::WriteSetting("Oldone", c.oldone);
    auto* form = Opened();
    // Queues Yes for the confirmation that Uninstall asks for before it changes anything.
    dialogs_.Answer(IDYES);
    form->Command4_Click();
    EXPECT_EQ(Content("logo.sys"), c.start) << c.oldone;
    // The other originals go back too, as the button promises.
    EXPECT_EQ(Content("windows/logow.sys"), "original wait");
    EXPECT_EQ(Content("windows/logos.sys"), "original down");
    for (const char* gone : {"logos/wait", "logos/down", "logos/readme.txt"})
      EXPECT_FALSE(std::filesystem::exists(Host(gone))) << gone;
    ExpectStartLibrary(c.keptOriginal, c.oldone);
    // The program file stays; the final message asks the user to delete it by hand.
    EXPECT_TRUE(std::filesystem::exists(Host("logos/logo.exe")));
    EXPECT_EQ(dialogs_.Calls().back().Text, c.keptOriginal ? kStartKept : kRemoved) << c.oldone;
    delete form;
  }
}

// A startup logo that is none of the library's is the user's: it stays, and so does an original
// it is not.
TEST_F(Options, UninstallKeepsAStartupLogoThatIsNotTheLibrarys) {
  const struct {
    const char* oldone;
    const char* start;
    bool keptOriginal;
  } cases[] = {{"No", "the user's own logo", true}, {"No", "original start", false}, {"", "the user's own logo", true}};
  // The middle row: with "No", a startup logo equal to the start original counts as that original,
  // so the library goes and no original is named, yet the slot keeps it.
  for (const auto& c : cases) {
    Installed();
    Put("logo.sys", c.start);
    rotator::WriteSetting("Oldone", c.oldone);
    auto* form = Opened();
    dialogs_.Answer(IDYES);
    form->Command4_Click();
    EXPECT_EQ(Content("logo.sys"), c.start);
    ExpectStartLibrary(c.keptOriginal, c.start);
    EXPECT_EQ(dialogs_.Calls().back().Text, c.keptOriginal ? kStartKept : kRemoved) << c.start;
    delete form;
  }
}

// An original that cannot go back (its slot is read-only) stays in its library, named.
TEST_F(Options, UninstallKeepsAnOriginalThatCouldNotGoBack) {
  Installed();
  rotator::WriteSetting("Oldone", "Yes");
  // A read-only wait slot makes putting back the wait original fail.
  ASSERT_TRUE(SetFileAttributesA("c:\\windows\\logow.sys", FILE_ATTRIBUTE_READONLY));
  auto* form = Opened();
  dialogs_.Answer(IDYES);
  form->Command4_Click();
  EXPECT_EQ(Content("logos/wait/originalwait.sys"), "original wait");
  EXPECT_EQ(dialogs_.Calls().back().Text,
            std::string(kRemoved) +
                "\n\nThese steps failed:\n- putting back c:\\windows\\logow.sys\n\nThese original logos were not "
                "put back and stay where they are:\n- c:\\logos\\wait\\originalwait.sys");
  // The failure in one slot stops neither the other slots nor the removal of the start library.
  EXPECT_EQ(Content("logo.sys"), "original start");
  EXPECT_FALSE(std::filesystem::exists(Host("logos/start")));
  delete form;
}

// Deciding whether the startup logo is the library's reads no library file larger than a logo
// can be: a giant sparse one costs nothing.
TEST_F(Options, UninstallReadsNoLibraryFileLargerThanALogo) {
  Installed();
  Put("logo.sys", "the user's own logo");
  Put("logos/start/giant.sys", "");
  // Grows the file to 1 GiB without writing data, so only reading it would cost memory.
  std::filesystem::resize_file(Host("logos/start/giant.sys"), std::uintmax_t{1} << 30);
  rotator::WriteSetting("Oldone", "No");
  // The uninstall runs in a child process so its peak memory is measured apart from the test's
  // own.
  const ResourceUse use = MeasureInChild([&] {
    auto* form = Opened();
    dialogs_.Answer(IDYES);
    form->Command4_Click();
    delete form;
    return Content("logo.sys");
  });
  EXPECT_EQ(use.Outcome, "the user's own logo");
  // The bound stays far below the file's size, so reading the file whole would exceed it.
  EXPECT_LT(use.PeakMiB, 256 * kBuildSkew);
}

TEST_F(Options, UninstallNamesWhatItCouldNotRemove) {
  Installed();
  Put("logos/wait/locked.sys", "read-only");
  ASSERT_TRUE(SetFileAttributesA("c:\\logos\\wait\\locked.sys", FILE_ATTRIBUTE_READONLY));
  // Without the start original, putting back c:\logo.sys fails and the slot keeps its "sample".
  std::filesystem::remove(Host("logos/start/originalstart.sys"));
  rotator::WriteSetting("Oldone", "Yes");
  auto* form = Opened();
  dialogs_.Answer(IDYES);
  form->Command4_Click();
  EXPECT_EQ(Content("logo.sys"), "sample");
  EXPECT_TRUE(std::filesystem::exists(Host("logos/wait/locked.sys")));
  EXPECT_FALSE(std::filesystem::exists(Host("logos/down")));
  const std::string text = dialogs_.Calls().back().Text;
  EXPECT_TRUE(
      text.starts_with("Logo was removed! You will have to delete c:\\logos\\logo.exe\n\nThese steps failed:\n"))
      << text;
  EXPECT_NE(text.find("\n- putting back c:\\logo.sys"), std::string::npos) << text;
  EXPECT_NE(text.find("\n- deleting c:\\logos\\wait\\locked.sys"), std::string::npos) << text;
  EXPECT_NE(text.find("\n- removing c:\\logos\\wait"), std::string::npos) << text;
  // The down library goes without a failure, so nothing about it appears in the message.
  EXPECT_EQ(text.find("down"), std::string::npos) << text;
  delete form;
}

TEST_F(Options, UninstallAnsweredNoChangesNothing) {
  Installed();
  rotator::WriteSetting("Oldone", "No");
  auto* form = Opened();
  dialogs_.Answer(IDNO);
  form->Command4_Click();
  EXPECT_EQ(Content("logo.sys"), "sample");
  EXPECT_TRUE(std::filesystem::exists(Host("logos/start/originalstart.sys")));
  // Only the confirmation was shown; no result message follows a No.
  EXPECT_EQ(dialogs_.Calls().size(), 1u);
  delete form;
}

}  // namespace
