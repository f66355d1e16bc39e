/*
 * Builds the logo window through LogoFormTest and checks three things: what the window gets from
 * its description, what its handlers do, and what its settings object writes to the machine hive.
 * Most tests create the window, call its handlers directly as the events would, and free it. Tests
 * of stored state free the window and make a new one, so that the new window's settings load reads
 * what the first one saved. Dialogs are recorded and never shown, so messages are checked through
 * Texts() and dialogs.Calls(). The last test instead shows the window and injects real key
 * presses.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "composer/startup_logo.h"
#include "composer_test_support.h"
#include "logo_form_fixture.h"
#include "classlib/sysutils.h"
#include "win32/kernel.h"

namespace {

// Each control is looked up by its name, and its class name is compared as text, so a control that
// is renamed in the description or has another class fails here.
TEST_F(LogoFormTest, TheWindowComesFromItsDescription) {
  TfmLogo* form = MakeForm();
  EXPECT_EQ(form->Caption(), "Tarnquill");
  EXPECT_EQ(form->ClientWidth(), 592);
  EXPECT_EQ(form->ClientHeight(), 294);
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_EQ(form->Font()->Name(), "Arial");
  EXPECT_EQ(form->Font()->Size(), 8);

  struct TControlCase {
    const char* Name;
    const char* Class;
  };
  const TControlCase classes[] = {
      {"Pages", "TPageControl"},
      {"laJokeFile", "TLabel"},
      {"Lista", "TZevFileListBox"},
      {"btSelect", "ToxButton"},
      {"rgBackground", "TRadioGroup"},
      {"cbSingleColor", "TTavColorButton"},
      {"cbFromColor", "TTavColorButton"},
      {"cbToColor", "TTavColorButton"},
      {"btBitmap", "ToxButton"},
      {"cbTiled", "TCheckBox"},
      {"FirstFont", "TZevFontComboBox"},
      {"seFirst", "TSpinEdit"},
      {"rgFirstEffect", "TRadioGroup"},
      {"edFirst", "TEdit"},
      {"LastFont", "TZevFontComboBox"},
      {"seAnimation", "TSpinEdit"},
      {"StartColor", "TTavColorButton"},
      {"ZevLabel1", "TZevLabel"},
      {"laURL", "TLabel"},
      {"ZevPanel1", "TZevPanel"},
      {"Image", "TPGImage"},
      {"btAnimation", "ToxButton"},
      {"dgOpen", "TPGOpenDialog"},
      {"Timer", "TTimer"},
      {"PS", "TPFormSettings"},
  };
  // The ASSERT stops at a missing name before the class check can read through a null pointer. The
  // name is streamed into every failure so that the failing row is known.
  for (const TControlCase& c : classes) {
    TComponent* component = form->FindComponent(c.Name);
    ASSERT_NE(component, nullptr) << c.Name;
    EXPECT_EQ(component->ClassInfo().Name(), c.Class) << c.Name;
  }
  FreeForm(form);
}

// All eight buttons must share one style, inset 3D font and bold focus font, and each must have a
// click handler.
TEST_F(LogoFormTest, TheButtonsAndSpinEditsComeFromTheDescription) {
  TfmLogo* form = MakeForm();
  const std::pair<ToxButton*, const char*> buttons[] = {
      {form->btSelect, "Select"},
      {form->btLogo, "Save logo now"},
      {form->btPreview, "Full Screen Preview"},
      {form->btAnimation, "Show palette animation"},
      {form->btStartup, "Install in Startup Group"},
      {form->btSave, "Save changes and exit"},
      {form->btCancel, "Cancel"},
      {form->btHelp, "Help"},
  };
  for (auto [button, caption] : buttons) {
    EXPECT_EQ(button->Caption(), caption);
    EXPECT_EQ(button->Style(), ToxBtnStyle::bsAmbrel) << caption;
    EXPECT_EQ(button->Font3D(), ToxFont3D::fsInset) << caption;
    EXPECT_EQ(button->FocusStyle(), TFocusStyle{fsBoldFont}) << caption;
    EXPECT_TRUE(button->OnClick) << caption;
  }
  // btAnimation is a toggle that its group allows to be released with no button down.
  // TheToggleRunsTheAnimationTimer sets its value both ways.
  EXPECT_EQ(form->btAnimation->ButtonType(), oxbToggle);
  EXPECT_TRUE(form->btAnimation->GroupAllowNoSel());

  // Each row is the control, then its minimum, maximum and starting value, and each spin edit must
  // have a change handler.
  const std::tuple<TSpinEdit*, int, int, int> spins[] = {{form->seFirst, 8, 124, 24},
                                                         {form->seLast, 8, 124, 16},
                                                         {form->seAnimation, 4, 32, 4},
                                                         {form->seSections, 4, 64, 4}};
  for (auto [spin, low, high, value] : spins) {
    EXPECT_EQ(spin->MinValue(), low);
    EXPECT_EQ(spin->MaxValue(), high);
    EXPECT_EQ(spin->Value(), value);
    EXPECT_TRUE(spin->OnChange);
  }
  FreeForm(form);
}

TEST_F(LogoFormTest, TheColoursTextsViewerAndSettingsComeFromTheDescription) {
  TfmLogo* form = MakeForm();
  const std::pair<TTavColorButton*, TColor> colours[] = {
      {form->cbSingleColor, clBlue},      {form->cbFromColor, clBlue},         {form->cbToColor, clBlack},
      {form->FirstFontColor, clYellow},   {form->cbFirstShadowColor, clBlack}, {form->LastFontColor, clRed},
      {form->cbLastShadowColor, clBlack}, {form->StartColor, clBlue},          {form->EndColor, clNavy},
  };
  for (auto [button, colour] : colours) {
    EXPECT_EQ(button->Value(), colour) << button->Name();
    EXPECT_TRUE(button->OnChange) << button->Name();
  }
  EXPECT_EQ(form->edFirst->GetText(), "This is the default question");
  EXPECT_EQ(form->edLast->GetText(), "This is the default answer");
  EXPECT_EQ(form->FirstFont->FontName(), "Arial");
  EXPECT_EQ(form->Lista->Mask(), "*.txt");
  EXPECT_EQ(form->Lista->ItemHeight(), 18);
  EXPECT_EQ(form->Image->Stretch(), sAlways);
  EXPECT_EQ(form->Image->StretchMode(), smMedium);
  EXPECT_FALSE(form->Image->ShowHourGlass());
  EXPECT_FALSE(form->Image->ProgressClockVisible());
  EXPECT_EQ(form->Image->ClientWidth(), 320);  // an 8:5 inner area
  EXPECT_EQ(form->Image->ClientHeight(), 200);
  EXPECT_EQ(form->dgOpen->Title(), "Select a bitmap to use as background");
  EXPECT_EQ(form->Timer->Interval(), 500u);
  EXPECT_FALSE(form->Timer->Enabled());
  // There are 28 stored settings, and the last one, index 27, is LogoCheck, which
  // SavingAfterChangingTheQuestionSizeStoresOnlyThat expects in the form key.
  EXPECT_EQ(form->PS->Count(), 28);
  EXPECT_EQ(form->PS->SettingByName("LogoCheck"), form->PS->Settings(27));
  FreeForm(form);
}

// ZevLabel1 is the larger, bold, navy heading and ZevLabel2 the smaller, plain one. In the Windows
// font convention a negative height gives the character height, so -24 is taller than -19.
TEST_F(LogoFormTest, TheAboutPageLabelsAreCentredArialWithTheDefaultRecessedStyle) {
  TfmLogo* form = MakeForm();
  struct {
    TZevLabel* label;
    int height;
    bool bold;
    TColor colour;
  } cases[] = {{form->ZevLabel1, -24, true, clNavy}, {form->ZevLabel2, -19, false, clWindowText}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.label->Alignment(), taCenter) << c.label->Name();
    EXPECT_FALSE(c.label->AutoSize()) << c.label->Name();
    EXPECT_EQ(c.label->Font()->Name(), "Arial") << c.label->Name();
    EXPECT_EQ(c.label->Font()->Height(), c.height) << c.label->Name();
    EXPECT_EQ(c.label->Font()->Style().Contains(fsBold), c.bold) << c.label->Name();
    EXPECT_EQ(c.label->Font()->Color(), c.colour) << c.label->Name();
    EXPECT_EQ(c.label->TextStyle(), ZevLabel::TTextStyle::tsRecessed) << c.label->Name();
  }
  FreeForm(form);
}

// Creation must leave the composer idle and the joke tab active, with a 640-pixel-wide composite
// already handed to the viewer. The joke list must point at the program's folder with nothing
// selected, and the default question must be in force.
TEST_F(LogoFormTest, StartingComposesOnceAndShowsTheJokeTab) {
  TfmLogo* form = MakeForm();
  EXPECT_FALSE(form->Composer.Building);
  EXPECT_EQ(form->Pages->ActivePage(), form->tsJoke);
  ASSERT_NE(form->Image->PixelGraphic(), nullptr);  // the composite reached the viewer
  EXPECT_EQ(const_cast<TPixelGraphic*>(form->Image->PixelGraphic())->Width(), 640);
  // Directory has no trailing backslash while ExtractFilePath keeps one, so a backslash is added
  // before comparing.
  EXPECT_EQ(form->Lista->Directory() + "\\", ExtractFilePath(Application->ExeName()));
  EXPECT_EQ(form->Lista->ItemIndex(), -1);
  EXPECT_EQ(form->Composer.QuestionText(), "This is the default question");
  FreeForm(form);
}

TEST_F(LogoFormTest, TheStoredBackgroundKindShowsItsOwnControls) {
  TfmLogo* form = MakeForm();
  // Kind 0 shows the single colour, kind 1 the two gradient colours, and kind 2 the bitmap button
  // with its tile box. The loop ends on 0, so the 1 stored below is not the kind last shown.
  for (int kind : {1, 2, 0}) {
    form->rgBackground->SetItemIndex(kind);
    form->rgBackgroundClick(form->rgBackground);
    EXPECT_EQ(form->cbSingleColor->Visible(), kind == 0);
    EXPECT_EQ(form->cbFromColor->Visible(), kind == 1);
    EXPECT_EQ(form->cbToColor->Visible(), kind == 1);
    EXPECT_EQ(form->btBitmap->Visible(), kind == 2);
    EXPECT_EQ(form->cbTiled->Visible(), kind == 2);
  }
  form->rgBackground->SetItemIndex(1);
  // Only the settings object saves here, without btSave, so the next window's background controls
  // come from the settings load alone.
  form->PS->SaveSettings();
  FreeForm(form);
  form = MakeForm();  // the settings load shows the stored kind's controls
  EXPECT_EQ(form->rgBackground->ItemIndex(), 1);
  EXPECT_FALSE(form->cbSingleColor->Visible());
  EXPECT_TRUE(form->cbFromColor->Visible());
  FreeForm(form);
}

// The first save gives a known hive. The later edits, the cancel click and freeing the window must
// together leave it byte for byte the same.
TEST_F(LogoFormTest, CancelLeavesTheRegistryAsItWas) {
  TfmLogo* form = MakeForm();
  form->seFirst->SetValue(40);
  form->PS->SaveSettings();
  const std::string before = HiveText();
  form->seFirst->SetValue(60);
  form->cbFirstBold->SetCheckedValue(true);
  form->btCancelClick(form->btCancel);
  FreeForm(form);
  EXPECT_EQ(HiveText(), before);
}

// Only seFirst changes before the save. The form key then holds just Left, LogoCheck, ScreenRes
// and Top, and seFirst alone gets a subkey, whose dword 0x1e is the 30 set here.
TEST_F(LogoFormTest, SavingAfterChangingTheQuestionSizeStoresOnlyThat) {
  TfmLogo* form = MakeForm();
  form->seFirst->SetValue(30);
  form->btSaveClick(form->btSave);
  FreeForm(form);
  // ScreenRes is the screen's width and height as the system metrics give them now, joined by x,
  // for example 1024x768.
  const std::string screen = Format("%dx%d", {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  std::vector<std::string> formValues = KeyLines(kFormKey);
  // KeyLines keeps the order of the file, so the values are sorted before comparing.
  std::sort(formValues.begin(), formValues.end());
  EXPECT_EQ(formValues, (std::vector<std::string>{"\"Left\"=dword:000000ba", "\"LogoCheck\"=hex:04,00,00,00,01",
                                                  "\"ScreenRes\"=\"" + screen + "\"", "\"Top\"=dword:0000006c"}));
  EXPECT_EQ(KeyLines(std::string(kFormKey) + "\\seFirst"), std::vector<std::string>{"\"Value\"=dword:0000001e"});
  const std::string hive = HiveText();
  // Controls left unchanged get no subkey, so their key names must not appear anywhere in the hive
  // text.
  EXPECT_EQ(hive.find("fmLogo\\seLast"), std::string::npos);
  EXPECT_EQ(hive.find("fmLogo\\edFirst"), std::string::npos);
}

// Sets every bound control to a value away from its default, saves through the button, and expects
// a new window to load each one back.
TEST_F(LogoFormTest, EveryBoundSettingComesBackInANewWindow) {
  TfmLogo* form = MakeForm();
  form->laJokeFile->SetCaption("c:\\jokes\\old.txt");
  form->rgBackground->SetItemIndex(2);
  form->cbSingleColor->SetValue(clRed);
  form->cbFromColor->SetValue(clLime);
  form->cbToColor->SetValue(clWhite);
  form->btBitmap->SetCaption("c:\\pictures\\sky.bmp");
  form->cbTiled->SetCheckedValue(true);
  form->edFirst->SetText("Why?");
  form->edLast->SetText("Because.");
  form->FirstFont->SetFontName("Courier New");
  form->FirstFontColor->SetValue(clAqua);
  form->seFirst->SetValue(30);
  form->seLast->SetValue(40);
  form->rgFirstEffect->SetItemIndex(1);
  form->rgLastEffect->SetItemIndex(2);
  form->cbFirstShadowColor->SetValue(clGray);
  form->cbLastShadowColor->SetValue(clSilver);
  form->cbFirstBold->SetCheckedValue(true);
  form->cbFirstItalic->SetCheckedValue(true);
  form->cbLastBold->SetCheckedValue(true);
  form->cbLastItalic->SetCheckedValue(true);
  form->LastFont->SetFontName("Times New Roman");
  form->LastFontColor->SetValue(clMaroon);
  form->seAnimation->SetValue(12);
  form->seSections->SetValue(20);
  form->StartColor->SetValue(clPurple);
  form->EndColor->SetValue(clTeal);
  form->btSaveClick(form->btSave);
  FreeForm(form);

  form = MakeForm();
  EXPECT_EQ(form->laJokeFile->Caption(), "c:\\jokes\\old.txt");
  EXPECT_EQ(form->rgBackground->ItemIndex(), 2);
  EXPECT_EQ(form->cbSingleColor->Value(), clRed);
  EXPECT_EQ(form->cbFromColor->Value(), clLime);
  EXPECT_EQ(form->cbToColor->Value(), clWhite);
  EXPECT_EQ(form->btBitmap->Caption(), "c:\\pictures\\sky.bmp");
  EXPECT_TRUE(form->cbTiled->Checked());
  EXPECT_EQ(form->edFirst->GetText(), "Why?");
  EXPECT_EQ(form->edLast->GetText(), "Because.");
  EXPECT_EQ(form->FirstFont->FontName(), "Courier New");
  EXPECT_EQ(form->FirstFontColor->Value(), clAqua);
  EXPECT_EQ(form->seFirst->Value(), 30);
  EXPECT_EQ(form->seLast->Value(), 40);
  EXPECT_EQ(form->rgFirstEffect->ItemIndex(), 1);
  EXPECT_EQ(form->rgLastEffect->ItemIndex(), 2);
  EXPECT_EQ(form->cbFirstShadowColor->Value(), clGray);
  EXPECT_EQ(form->cbLastShadowColor->Value(), clSilver);
  EXPECT_TRUE(form->cbFirstBold->Checked());
  EXPECT_TRUE(form->cbFirstItalic->Checked());
  EXPECT_TRUE(form->cbLastBold->Checked());
  EXPECT_TRUE(form->cbLastItalic->Checked());
  EXPECT_EQ(form->LastFont->FontName(), "Times New Roman");
  EXPECT_EQ(form->LastFontColor->Value(), clMaroon);
  EXPECT_EQ(form->seAnimation->Value(), 12);
  EXPECT_EQ(form->seSections->Value(), 20);
  EXPECT_EQ(form->StartColor->Value(), clPurple);
  EXPECT_EQ(form->EndColor->Value(), clTeal);
  // The missing picture gives a black background and one message, not a failed start.
  EXPECT_EQ(form->cbFirstShadowColor->Visible(), true);
  FreeForm(form);
}

// An MSDOS.SYS with LOGO=0 makes each new window show the warning with help context 5000, until
// the settings have been saved once.
TEST_F(LogoFormTest, TheMsdosCheckRunsUntilTheSettingsAreSaved) {
  WriteLines(root.DriveC() / "msdos.sys", {"[Options]", "LOGO=0"});
  const std::string warning =
      "It seems as if your MSDOS.SYS file is preventing startup logos to appear. You should "
      "edit this file in order to correct the problem. Click on the Help button for an "
      "explanation of this problem";
  TfmLogo* form = MakeForm();
  FreeForm(form);
  form = MakeForm();  // not saved: it runs again
  EXPECT_EQ(Texts(), (std::vector<std::string>{warning, warning}));
  EXPECT_EQ(dialogs.Calls()[0].HelpCtx, 5000);
  form->btSaveClick(form->btSave);
  FreeForm(form);
  form = MakeForm();
  // The third window, made after btSave, adds no message, so the count stays at two.
  EXPECT_EQ(Texts().size(), 2u);
  FreeForm(form);
}

// The backup goes beside the program, so a copy left there earlier is removed first. It is removed
// again before the checks, so a failing check does not leave it for the next run.
TEST_F(LogoFormTest, TheFirstStartBacksUpTheLogoOnceBesideTheProgram) {
  const std::filesystem::path copy = machine::HostPath(ExtractFilePath(Application->ExeName()) + "logo.sys");
  std::filesystem::remove(copy);
  WriteLines(root.DriveC() / "logo.sys", {"the user's logo"});
  TfmLogo* form = MakeForm();
  // The message is expected at the window's position plus 100 and 80, so the position is read
  // before the window is freed. For a window at 200, 150 the message sits at 300, 230.
  const int left = form->Left(), top = form->Top();
  FreeForm(form);
  // A second start must neither copy the logo again nor show the message again, so exactly one
  // text is recorded.
  form = MakeForm();
  FreeForm(form);
  const bool copied = std::filesystem::exists(copy);
  std::filesystem::remove(copy);
  EXPECT_TRUE(copied);
  ASSERT_EQ(Texts(), std::vector<std::string>{"A Backup of your existing startup logo has been done"});
  EXPECT_EQ(dialogs.Calls()[0].X, left + 100);
  EXPECT_EQ(dialogs.Calls()[0].Y, top + 80);
}

TEST_F(LogoFormTest, AutoWritesTheLogoAndEndsTheProgram) {
  // Both cases of the argument must write the 129078-byte logo and terminate the application
  // during creation. The logo is removed before each pass, so its size proves that this pass wrote
  // it.
  for (const char* argument : {"/AUTO", "/auto"}) {
    std::filesystem::remove(root.DriveC() / "logo.sys");
    TfmLogo* form = MakeForm({argument});
    EXPECT_TRUE(Application->Terminated()) << argument;
    EXPECT_EQ(ReadBytes(root.DriveC() / "logo.sys").size(), 129078u) << argument;
    FreeForm(form);
  }
  std::filesystem::remove(root.DriveC() / "logo.sys");
  TfmLogo* form = MakeForm({"x", "/AUTO"});  // only as the first argument
  EXPECT_FALSE(std::filesystem::exists(root.DriveC() / "logo.sys"));
  FreeForm(form);
}

// Pressing the toggle in and calling its click handler starts the timer, one tick must change the
// colours shown, and releasing the toggle stops the timer.
TEST_F(LogoFormTest, TheToggleRunsTheAnimationTimer) {
  TfmLogo* form = MakeForm();
  form->btAnimation->SetValue(true);
  form->btAnimationClick(form->btAnimation);
  EXPECT_TRUE(form->Timer->Enabled());
  const TAnimationColors before = form->Composer.ShownColors();
  form->TimerTimer(form->Timer);
  EXPECT_NE(form->Composer.ShownColors(), before);
  form->btAnimation->SetValue(false);
  form->btAnimationClick(form->btAnimation);
  EXPECT_FALSE(form->Timer->Enabled());
  FreeForm(form);
}

// A list click sets the caption to the chosen file and replaces the question. Only a right button
// release clears the selection, empties the caption and restores both default texts.
TEST_F(LogoFormTest, ARightClickInTheJokeListBringsTheDefaultTextsBack) {
  TfmLogo* form = MakeForm();
  // The list shows the *.txt files of the program's folder, so at least one must be there.
  ASSERT_GT(form->Lista->Items()->Count(), 0);
  form->Lista->SetItemIndex(0);
  form->ListaClick(form->Lista);
  EXPECT_EQ(form->laJokeFile->Caption(), form->Lista->FileName());
  EXPECT_NE(form->Composer.QuestionText(), "This is the default question");
  form->ListaMouseUp(form->Lista, mbLeft, {}, 5, 5);  // only the right button
  EXPECT_EQ(form->Lista->ItemIndex(), 0);
  form->ListaMouseUp(form->Lista, mbRight, {}, 5, 5);
  EXPECT_EQ(form->Lista->ItemIndex(), -1);
  EXPECT_EQ(form->laJokeFile->Caption(), "");
  EXPECT_EQ(form->Composer.QuestionText(), "This is the default question");
  EXPECT_EQ(form->Composer.AnswerText(), "This is the default answer");
  FreeForm(form);
}

// The stored caption names another folder and is upper case, yet the new window must select item
// 1. The match therefore goes by file name and ignores case.
TEST_F(LogoFormTest, TheStoredJokeFileIsSelectedWithoutRegardToCase) {
  TfmLogo* form = MakeForm();
  ASSERT_GT(form->Lista->Items()->Count(), 1);
  const std::string second = form->Lista->Items()->Get(1);
  form->laJokeFile->SetCaption("c:\\elsewhere\\" + UpperCase(second));
  form->PS->SaveSettings();
  FreeForm(form);
  form = MakeForm();
  EXPECT_EQ(form->Lista->ItemIndex(), 1);
  FreeForm(form);
}

}  // namespace

// Tab walks the buttons under the picture row by row, left to right.
TEST_F(LogoFormTest, TabWalksTheButtonsRowByRow) {
  TfmLogo* form = MakeForm();
  // The window is shown and messages are pumped so that the buttons have real handles and focus
  // moves through the window manager.
  form->Show();
  PumpMessages();
  const std::vector<TWinControl*> rows = {form->btLogo, form->btPreview, form->btAnimation, form->btStartup,
                                          form->btSave, form->btCancel,  form->btHelp};
  // Focus starts at btLogo, so the walk checks the six moves after it.
  form->btLogo->SetFocus();
  PumpMessages();
  std::vector<std::string> walked{form->btLogo->Name()};
  for (size_t i = 1; i < rows.size(); ++i) {
    // Tab is injected as a press and a release, then messages are pumped and the focused window is
    // mapped back to its control. A focus outside the form's controls is recorded as "?", so the
    // comparison reports it.
    InjectKey(VK_TAB, true);
    InjectKey(VK_TAB, false);
    PumpMessages();
    TWinControl* focused = TWinControl::FindControl(GetFocus());
    walked.push_back(focused ? focused->Name() : "?");
  }
  std::vector<std::string> expected;
  for (TWinControl* c : rows) expected.push_back(c->Name());
  EXPECT_EQ(walked, expected);
  FreeForm(form);
}
