/*
 * Runs the main window, which keeps Composer.State in step with its controls and asks the composer
 * to redraw. The constructor hooks the composer's composite callback to the Image control and then
 * builds the controls from the form description. FormCreate runs StartUp, which does several
 * things in order: it sets defaults, loads settings and backs up the logo while Composer.Building
 * is true, then selects the stored joke file, copies the controls into State and builds texts,
 * palette and background. Every event handler that changes the picture calls ReadControls first
 * and then only the composer step that the change affects. StaticClassInfo maps handler names to
 * members so the description's event names can be resolved.
 */
#include "composer/logo_form.h"

#include <algorithm>
#include <memory>

#include "composer/preview_form.h"
#include "composer/startup_routines.h"
#include "host/display.h"
#include "logo_form_description.h"
#include "classlib/dialogs.h"
#include "classlib/formtext.h"
#include "classlib/registry.h"
#include "classlib/sysutils.h"
#include "classlib/system.h"
#include "classlib/typinfo.h"
#include "win32/shellapi.h"

namespace {

// Where the window's messages stand: left + 100, top + 80.
constexpr int kMessageOffsetX = 100;
constexpr int kMessageOffsetY = 80;

// The building flag is cleared however the start-up steps end.
class TBuildingScope {
 public:
  explicit TBuildingScope(TLogoComposer& Composer) : composer_(Composer) { composer_.Building = true; }
  ~TBuildingScope() { composer_.Building = false; }
  // Copying is deleted so that exactly one destructor resets the flag that one constructor set.
  TBuildingScope(const TBuildingScope&) = delete;
  TBuildingScope& operator=(const TBuildingScope&) = delete;

 private:
  TLogoComposer& composer_;
};

// Reads one text block's seven controls into a style. The size is clamped to
// kMinTextSize..kMaxTextSize, and the effect index is clamped to 0..te3D. For example, an
// ItemIndex of -1 (nothing chosen) becomes the effect with value 0, and an index past te3D becomes
// te3D.
TTextStyle StyleOf(TZevFontComboBox* Font, TSpinEdit* Size, TCheckBox* Bold, TCheckBox* Italic, TTavColorButton* Color,
                   TRadioGroup* Effect, TTavColorButton* ShadowColor) {
  TTextStyle style;
  style.FontName = Font->FontName();
  style.Size = std::clamp(Size->Value(), kMinTextSize, kMaxTextSize);
  style.Bold = Bold->Checked();
  style.Italic = Italic->Checked();
  style.Color = Color->Value();
  style.Effect = static_cast<TTextEffect>(std::clamp(Effect->ItemIndex(), 0, static_cast<int>(te3D)));
  style.ShadowColor = ShadowColor->Value();
  return style;
}

}  // namespace

// Only the first argument counts, compared after UpperCase. "/auto" qualifies, while "/AUTO" given
// as the second argument does not, and any further arguments are ignored.
bool AutoRequested() { return ParamCount() >= 1 && UpperCase(ParamStr(1)) == "/AUTO"; }

TfmLogo::TfmLogo(TComponent* AOwner) : TForm(AOwner) {
  // This callback is set before ReadComponentText binds Image, so the null check covers any call
  // made while Image is still unbound.
  Composer.OnShowComposite = [this](TPixelGraphic* Composite) {
    if (Image) Image->AssignPixelGraphic(Composite);
  };
  // Pairs each object name in the description with the member that receives the created control,
  // so a name must match the description exactly.
  ReadComponentText(kLogoFormDescription, this,
                    {FormField("Pages", Pages),
                     FormField("tsJoke", tsJoke),
                     FormField("laJokeFile", laJokeFile),
                     FormField("Lista", Lista),
                     FormField("btSelect", btSelect),
                     FormField("rgBackground", rgBackground),
                     FormField("cbSingleColor", cbSingleColor),
                     FormField("cbFromColor", cbFromColor),
                     FormField("cbToColor", cbToColor),
                     FormField("btBitmap", btBitmap),
                     FormField("cbTiled", cbTiled),
                     FormField("FirstFont", FirstFont),
                     FormField("seFirst", seFirst),
                     FormField("FirstFontColor", FirstFontColor),
                     FormField("cbFirstBold", cbFirstBold),
                     FormField("cbFirstItalic", cbFirstItalic),
                     FormField("rgFirstEffect", rgFirstEffect),
                     FormField("cbFirstShadowColor", cbFirstShadowColor),
                     FormField("edFirst", edFirst),
                     FormField("LastFont", LastFont),
                     FormField("seLast", seLast),
                     FormField("LastFontColor", LastFontColor),
                     FormField("cbLastBold", cbLastBold),
                     FormField("cbLastItalic", cbLastItalic),
                     FormField("rgLastEffect", rgLastEffect),
                     FormField("cbLastShadowColor", cbLastShadowColor),
                     FormField("edLast", edLast),
                     FormField("seAnimation", seAnimation),
                     FormField("seSections", seSections),
                     FormField("StartColor", StartColor),
                     FormField("EndColor", EndColor),
                     FormField("ZevLabel1", ZevLabel1),
                     FormField("ZevLabel2", ZevLabel2),
                     FormField("Label4", Label4),
                     FormField("laURL", laURL),
                     FormField("ZevPanel1", ZevPanel1),
                     FormField("Image", Image),
                     FormField("btLogo", btLogo),
                     FormField("btPreview", btPreview),
                     FormField("btAnimation", btAnimation),
                     FormField("btStartup", btStartup),
                     FormField("btSave", btSave),
                     FormField("btCancel", btCancel),
                     FormField("btHelp", btHelp),
                     FormField("dgOpen", dgOpen),
                     FormField("Timer", Timer),
                     FormField("PS", PS)});
}

// The composer works only from State, so each handler calls this before a composer step. Skipping
// it would draw with the values from the previous change.
void TfmLogo::ReadControls() {
  TLogoState& s = Composer.State;
  s.laJokeFile = laJokeFile->Caption();
  s.edFirst = edFirst->GetText();
  s.edLast = edLast->GetText();
  s.rgBackground = rgBackground->ItemIndex();
  s.cbSingleColor = cbSingleColor->Value();
  s.cbFromColor = cbFromColor->Value();
  s.cbToColor = cbToColor->Value();
  s.btBitmap = btBitmap->Caption();
  s.cbTiled = cbTiled->Checked();
  s.First = StyleOf(FirstFont, seFirst, cbFirstBold, cbFirstItalic, FirstFontColor, rgFirstEffect, cbFirstShadowColor);
  s.Last = StyleOf(LastFont, seLast, cbLastBold, cbLastItalic, LastFontColor, rgLastEffect, cbLastShadowColor);
  s.seAnimation = seAnimation->Value();
  s.seSections = seSections->Value();
  s.StartColor = StartColor->Value();
  s.EndColor = EndColor->Value();
}

void TfmLogo::FormCreate(TObject*) {
  // Where nobody could be asked, any failing start-up step ends "/AUTO" with status 1; with a
  // desktop the form's creation shows it and the window stays open.
  if (!AutoRequested() || !host::Unattended()) {
    // In this path an exception from a start-up step is not caught here; it propagates to the
    // form's creation.
    StartUp();
    return;
  }
  try {
    StartUp();
  } catch (...) {
    Application->HandleException(this);
    autoSaveFailed_ = true;
    // Nobody can close the window, so the program is ended here.
    Application->Terminate();
  }
}

// The order matters. Lista's folder and the loaded settings must be in place before
// SelectStoredJokeFile reads the caption. ReadControls must run before any composer step.
void TfmLogo::StartUp() {
  const std::string programFolder = ExtractFilePath(Application->ExeName());
  // Joke files are listed from the folder of the running executable, which is also where
  // BackupLogo keeps its copy.
  Lista->SetDirectory(programFolder);
  {
    // Building is true only for the block below. It is false again before RefreshTexts and the
    // build steps run.
    TBuildingScope building(Composer);
    // Arial is set before the settings load, so a stored font replaces it and Arial remains only
    // when nothing is stored.
    FirstFont->SetFontName("Arial");
    LastFont->SetFontName("Arial");
    PS->LoadSettings();
    // The message offsets place BackupLogo's dialogs near the form. Passing Unattended sends its
    // warning to standard error instead of a dialog.
    BackupLogo(programFolder, Left() + kMessageOffsetX, Top() + kMessageOffsetY, host::Unattended());
  }
  Pages->SetActivePage(tsJoke);
  SelectStoredJokeFile();
  ReadControls();
  Composer.RefreshTexts();
  Composer.BuildAnimationPalette();
  Composer.BuildBackground();
  if (AutoRequested()) RunAuto();
  // The check runs only while the stored LogoCheck value is false. It is set to true before
  // CheckMsdosSys, so the check does not repeat in this run or, once the settings are saved, in
  // later runs.
  TSetorra* logoCheck = PS->SettingByName("LogoCheck");
  if (!logoCheck->AsBoolean()) {
    logoCheck->SetAsBoolean(true);
    CheckMsdosSys();
  }
}

// Writes the logo and ends the program. Where nobody could be asked, a failed save is told on
// standard error and ends the program with status 1; with a desktop it stays open, as any
// failing start-up step leaves the window.
void TfmLogo::RunAuto() {
  // With a desktop, a failing save is not caught here, so Terminate below it is not reached.
  if (!host::Unattended()) {
    btLogoClick(this);
    Application->Terminate();
    return;
  }
  try {
    btLogoClick(this);
  } catch (...) {
    // The failure is reported and flagged, and the program is then ended all the same by the
    // Terminate call after the block.
    Application->HandleException(this);
    autoSaveFailed_ = true;
  }
  Application->Terminate();
}

// Matches only the stored file's name, without its folder, case-insensitively against Lista's
// items, and the first match wins. For example, the caption "C:\x\Jokes.txt" becomes "JOKES.TXT"
// and selects the item "jokes.txt". The selection is cleared first, so an empty or unmatched name
// leaves nothing selected.
void TfmLogo::SelectStoredJokeFile() {
  const std::string name = UpperCase(ExtractFileName(laJokeFile->Caption()));
  Lista->SetItemIndex(-1);
  if (name.empty()) return;
  for (int i = 0; i < Lista->Items()->Count(); ++i)
    if (UpperCase(Lista->Items()->Get(i)) == name) {
      Lista->SetItemIndex(i);
      return;
    }
}

// State is refreshed from every control before the composer writes the logo, so the saved logo
// matches what is on screen.
void TfmLogo::btLogoClick(TObject*) {
  ReadControls();
  Composer.btLogoClick();
}

// Settings that cannot be stored are told once, and the program ends all the same: kept open, it
// could only fail again.
void TfmLogo::btSaveClick(TObject*) {
  try {
    // Only ERegistryException is caught here. Any other exception skips Close and propagates.
    PS->SaveSettings();
  } catch (const ERegistryException& e) {
    Application->ShowException(e);
  }
  Close();
}

void TfmLogo::btCancelClick(TObject*) { Close(); }

void TfmLogo::btStartupClick(TObject*) {
  // The shortcut points at this program's own executable, and its dialogs are placed at the same
  // offset as the other messages.
  ShortcutToStartup(Application->ExeName(), Left() + kMessageOffsetX, Top() + kMessageOffsetY);
}

// Shows only the controls for the chosen kind: one color for bkSingle, two colors for bkDegraded,
// or the bitmap button and tiled box for bkBitmap. An index matching none of these, such as -1,
// hides all five.
void TfmLogo::rgBackgroundClick(TObject*) {
  const int kind = rgBackground->ItemIndex();
  cbSingleColor->SetVisible(kind == bkSingle);
  cbFromColor->SetVisible(kind == bkDegraded);
  cbToColor->SetVisible(kind == bkDegraded);
  btBitmap->SetVisible(kind == bkBitmap);
  cbTiled->SetVisible(kind == bkBitmap);
  ReadControls();
  Composer.BuildBackground();
}

void TfmLogo::btBitmapClick(TObject*) {
  // The dialog starts in the current bitmap's folder when one is set.
  if (!btBitmap->Caption().empty()) dgOpen->SetInitialDir(ExtractFilePath(btBitmap->Caption()));
  // A cancelled dialog leaves the caption, State and background unchanged.
  if (!dgOpen->Execute()) return;
  // The caption holds the chosen path, and ReadControls copies it into State.btBitmap.
  btBitmap->SetCaption(dgOpen->FileName());
  ReadControls();
  Composer.BuildBackground();
}

// Rebuilds only the background, and leaves the texts as composed.
void TfmLogo::BackChange(TObject*) {
  ReadControls();
  Composer.BuildBackground();
}

void TfmLogo::rgFirstEffectClick(TObject*) {
  // The shadow color picker is shown only while the shadow effect is chosen.
  cbFirstShadowColor->SetVisible(rgFirstEffect->ItemIndex() == teShadow);
  ReadControls();
  Composer.ComposeLogo();
}

void TfmLogo::rgLastEffectClick(TObject*) {
  cbLastShadowColor->SetVisible(rgLastEffect->ItemIndex() == teShadow);
  ReadControls();
  Composer.ComposeLogo();
}

void TfmLogo::TextChange(TObject*) {
  ReadControls();
  Composer.ComposeLogo();
}

void TfmLogo::AnimationChange(TObject*) {
  ReadControls();
  // The palette is rebuilt before the bar is drawn.
  Composer.BuildAnimationPalette();
  Composer.DrawAnimationBar();
}

void TfmLogo::btPreviewClick(TObject*) {
  // The unique_ptr destroys the preview when the handler returns, including when ShowModal throws.
  std::unique_ptr<TfmPreview> preview = std::make_unique<TfmPreview>(this);
  preview->Image->AssignPixelGraphic(Composer.Composite());
  preview->ShowModal();
}

void TfmLogo::btSelectClick(TObject*) {
  ReadControls();
  // RefreshTexts reloads the question and answer from the joke file named in State before the logo
  // is recomposed.
  Composer.RefreshTexts();
  Composer.ComposeLogo();
}

void TfmLogo::ListaClick(TObject*) {
  // With no item selected (index -1), the stored joke file is cleared instead of taking a file
  // name.
  laJokeFile->SetCaption(Lista->ItemIndex() >= 0 ? Lista->FileName() : std::string());
  btSelectClick(this);
}

void TfmLogo::ListaMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  // Only the right button clears the joke file; other buttons are ignored.
  if (Button != mbRight) return;
  Lista->SetItemIndex(-1);
  laJokeFile->SetCaption("");
  ReadControls();
  Composer.RefreshTexts();
  Composer.ComposeLogo();
}

void TfmLogo::TimerTimer(TObject*) { Composer.TimerTimer(); }

// The timer runs only while the animation button's value is true.
void TfmLogo::btAnimationClick(TObject*) { Timer->SetEnabled(btAnimation->Value()); }

void TfmLogo::laURLClick(TObject*) {
  // ShellExecuteA returns an HINSTANCE, and by the Win32 convention a value of 32 or less means
  // failure, so the result is cast to an integer to compare.
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteA(Handle(), "Open", kTarnquillWebPage, nullptr, nullptr, 0));
  if (result <= 32)
    MessageDlg(std::string("The web page ") + kTarnquillWebPage + " could not be opened.", mtError,
               TMsgDlgButtons{mbOK}, 0);
}

void TfmLogo::btHelpClick(TObject*) { Application->HelpContext(0); }

// Built once, on the first call. The handler names must match the event names the form description
// uses, such as "FormCreate".
const TClassInfo& TfmLogo::StaticClassInfo() {
  using C = TfmLogo;
  static const TClassInfo info("TfmLogo", &TForm::StaticClassInfo(), {},
                               {Handler<C>("FormCreate", &C::FormCreate),
                                Handler<C>("btLogoClick", &C::btLogoClick),
                                Handler<C>("btSaveClick", &C::btSaveClick),
                                Handler<C>("btCancelClick", &C::btCancelClick),
                                Handler<C>("btStartupClick", &C::btStartupClick),
                                Handler<C>("rgBackgroundClick", &C::rgBackgroundClick),
                                Handler<C>("btBitmapClick", &C::btBitmapClick),
                                Handler<C>("BackChange", &C::BackChange),
                                Handler<C>("rgFirstEffectClick", &C::rgFirstEffectClick),
                                Handler<C>("rgLastEffectClick", &C::rgLastEffectClick),
                                Handler<C>("TextChange", &C::TextChange),
                                Handler<C>("AnimationChange", &C::AnimationChange),
                                Handler<C>("btPreviewClick", &C::btPreviewClick),
                                Handler<C>("btSelectClick", &C::btSelectClick),
                                Handler<C>("ListaClick", &C::ListaClick),
                                Handler<C>("ListaMouseUp", &C::ListaMouseUp),
                                Handler<C>("TimerTimer", &C::TimerTimer),
                                Handler<C>("btAnimationClick", &C::btAnimationClick),
                                Handler<C>("laURLClick", &C::laURLClick),
                                Handler<C>("btHelpClick", &C::btHelpClick)});
  return info;
}
