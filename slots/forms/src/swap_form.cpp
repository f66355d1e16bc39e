/*
 * Runs the swap dialog. The user picks a picture file through the directory and file lists, sees
 * it loaded into a preview, can look at it resampled to 320x400 in the view dialog, and saves it
 * over the chosen slot's logo. Loading, resampling and saving happen in one-shot 10 ms timers.
 * Each click handler only sets a "...ing" caption and enables a timer, so the caption can be
 * painted before the work begins. TSwapPicture holds the picture state between those steps. Before
 * showing the dialog, the main form sets LogoKind. The dialog reads the last directory and filter
 * from FMain on show and writes them back on close.
 */
#include "corvane/swap_form.h"

#include "corvane/main_form.h"
#include "corvane/view_form.h"
#include "corvane_form_data.h"
#include "slots/slot_paths.h"
#include "slots/slot_settings.h"
#include "classlib/formtext.h"
#include "classlib/typinfo.h"
#include "classlib/sysutils.h"

// Filled by Application->CreateForm. Cleared only by the registered instance's destructor.
TFSwap* FSwap = nullptr;

namespace {

// lbDir's FileList and lbFile's FileEdit link the directory list, file list and edit box, so
// choosing a folder or file updates the next control. The three timers start disabled and are
// enabled only by the handlers that use them.
constexpr const char* kDescription = R"(object FSwap: TFSwap
  Left = 200
  Top = 120
  BorderIcons = []
  BorderStyle = bsSingle
  Caption = 'Swapping Logo'
  ClientHeight = 304
  ClientWidth = 467
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnClose = FormClose
  OnCreate = FormCreate
  OnShow = FormShow
  object Panel1: TPanel
    Left = 3
    Top = 4
    Width = 217
    Height = 271
    BevelOuter = bvLowered
    Color = clWindow
    TabOrder = 0
    object imPreview: TVelmora
      Left = 1
      Top = 1
      Width = 215
      Height = 269
      Align = alClient
      Background = clBtnFace
      Cursor = crVSplit
      Hint = 'Click to view resampled image of 320x400...'
      ShowHint = False
      OnClick = imPreviewClick
      OnProgress = imPreviewProgress
    end
  end
  object Label1: TLabel
    Left = 2
    Top = 276
    Width = 218
    Height = 13
    Alignment = taCenter
    AutoSize = False
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object ProgressBar1: TProgressBar
    Left = 2
    Top = 291
    Width = 218
    Height = 10
    Min = 0
    Max = 100
    TabOrder = 1
  end
  object btCancel: TBitBtn
    Left = 224
    Top = 278
    Width = 120
    Height = 25
    Caption = 'Cancel'
    Cancel = True
    Default = True
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 2
    OnClick = btCancelClick
    Glyph.Data = {@CANCELGLYPH@}
    NumGlyphs = 2
  end
  object btOK: TBitBtn
    Left = 346
    Top = 278
    Width = 120
    Height = 25
    Caption = 'Okay'
    Default = True
    Enabled = False
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 3
    OnClick = btOKClick
    Glyph.Data = {@OKGLYPH@}
    NumGlyphs = 2
  end
  object Panel4: TPanel
    Left = 224
    Top = 4
    Width = 241
    Height = 271
    BorderStyle = bsSingle
    BorderWidth = 1
    TabOrder = 4
    object PageControl1: TPageControl
      Left = 4
      Top = 2
      Width = 229
      Height = 211
      ActivePage = tabFile
      HotTrack = True
      TabOrder = 0
      OnMouseMove = PageControl1MouseMove
      object tabDir: TTabSheet
        Caption = ' Directory '
        object lbDir: TDirectoryListBox
          Left = 0
          Top = 0
          Width = 221
          Height = 161
          FileList = lbFile
          ItemHeight = 16
          TabOrder = 0
        end
        object cbDrive: TDriveComboBox
          Left = 2
          Top = 162
          Width = 221
          Height = 19
          DirList = lbDir
          TabOrder = 1
        end
      end
      object tabFile: TTabSheet
        Caption = '   Files    '
        ImageIndex = 1
        object lbFile: TFileListBox
          Left = 0
          Top = 0
          Width = 221
          Height = 183
          Align = alClient
          FileEdit = edFile
          ItemHeight = 13
          TabOrder = 0
          OnChange = lbFileChange
          OnClick = lbFileClick
        end
      end
    end
    object edFile: TEdit
      Left = 4
      Top = 216
      Width = 228
      Height = 22
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = []
      ParentFont = False
      TabOrder = 1
      Text = '*.*'
    end
    object cbFilter: TFilterComboBox
      Left = 4
      Top = 241
      Width = 228
      Height = 22
      Filter = @FILTER@
      TabOrder = 2
      OnChange = cbFilterChange
    end
  end
  object tmLoad: TTimer
    Enabled = False
    Interval = 10
    OnTimer = tmLoadTimer
  end
  object tmSave: TTimer
    Enabled = False
    Interval = 10
    OnTimer = tmSaveTimer
  end
  object tmPreview: TTimer
    Enabled = False
    Interval = 10
    OnTimer = tmPreviewTimer
  end
end
)";

// Pairs of description and mask separated by '|'. The filter's ItemIndex selects a pair and is
// what LastUsedIndex stores. The surrounding single quotes make it a string value once inserted at
// @FILTER@.
constexpr const char* kFilter =
    "'Jpeg (JPG)|*.jpg|Windows Bitmap (BMP)|*.bmp|PaintBrush (PCX)|*.pcx|CompuServe Bitmap (GIF)|*.gif|Tiff Bitmap "
    "(TIFF)|*.tif|Windows Metafile|*.wmf|Windows E-Metailfe|*.emf|Bitmap with SYS-extension|*.sys|All "
    "(JPG;BMP;PCX;GIF;TIF)|*.jpg;*.bmp;*.pcx;*.gif;*.tif;*.wmf;*.emf'";

std::string Description() {
  return StringReplaceEach(
      kDescription,
      {{"@CANCELGLYPH@", kData_glyph_cancel_bmp}, {"@OKGLYPH@", kData_glyph_ok_bmp}, {"@FILTER@", kFilter}});
}

// These texts sit in Label1 while a timer's work is pending; the timer handlers replace them with
// the result label.
const char kLoading[] = "L o a d i n g . . .", kSaving[] = "S a v i n g . . .",
           kResampling[] = "R e s a m p l i n g . . .";

}  // namespace

// Only binds components; the preview's TSwapPicture is created later, in FormCreate.
TFSwap::TFSwap(TComponent* AOwner) : TForm(AOwner) {
  ReadComponentText(Description(), this,
                    {FormField("Panel1", Panel1), FormField("imPreview", imPreview), FormField("Label1", Label1),
                     FormField("ProgressBar1", ProgressBar1), FormField("btCancel", btCancel), FormField("btOK", btOK),
                     FormField("Panel4", Panel4), FormField("PageControl1", PageControl1), FormField("tabDir", tabDir),
                     FormField("tabFile", tabFile), FormField("lbDir", lbDir), FormField("cbDrive", cbDrive),
                     FormField("lbFile", lbFile), FormField("edFile", edFile), FormField("cbFilter", cbFilter),
                     FormField("tmLoad", tmLoad), FormField("tmSave", tmSave), FormField("tmPreview", tmPreview)});
}

TFSwap::~TFSwap() {
  if (FSwap == this) FSwap = nullptr;
}

void TFSwap::FormCreate(TObject*) {
  // Attaches the preview to its reader and processor and clears it.
  picture_ = std::make_unique<TSwapPicture>(*imPreview, *imPreview->IO(), *imPreview->Proc());
}

// Each show restores the last folder and filter and asks the picture object for its label. With no
// picture ready to save, the edit falls back to the mask so no stale file name stays there, and OK
// stays disabled.
void TFSwap::FormShow(TObject*) {
  ProgressBar1->SetPosition(0);
  // UsableLastDir chooses between the stored folder and the start folder.
  lbDir->SetDirectory(UsableLastDir(FMain->LastUsedDir, FMain->StartDir));
  // The stored index passes through ClampFilterIndex before it selects a filter, and the file list
  // then takes that filter's mask.
  cbFilter->SetItemIndex(ClampFilterIndex(FMain->LastUsedIndex));
  lbFile->SetMask(cbFilter->Mask());
  const std::string label = picture_->Show();
  Label1->SetCaption(label);
  if (!picture_->CanSave()) {
    edFile->SetText(cbFilter->Mask());
    btOK->SetEnabled(false);
  } else {
    btOK->SetEnabled(true);
  }
}

// Writes the folder and filter index back into FMain, which stores them in the settings when the
// main window closes.
void TFSwap::FormClose(TObject*, TCloseAction&) {
  FMain->LastUsedDir = lbFile->Directory();
  FMain->LastUsedIndex = cbFilter->ItemIndex();
  Label1->SetCaption(picture_->Closed(Label1->Caption()));
}

// The edit is replaced only while it holds a mask, meaning its text starts with '*', so a typed
// file name survives a filter change.
void TFSwap::cbFilterChange(TObject*) {
  lbFile->SetMask(cbFilter->Mask());
  if (!edFile->GetText().empty() && edFile->GetText()[0] == '*') edFile->SetText(cbFilter->Mask());
}

// Text starting with '*' is a mask, not a file, and an empty edit names nothing, so neither starts
// a load.
void TFSwap::lbFileChange(TObject*) {
  const std::string text = edFile->GetText();
  if (text.empty() || text[0] == '*') return;
  Label1->SetCaption(kLoading);
  tmLoad->SetEnabled(true);
}

// Only a click on the first item is handled. It copies that item into the edit and runs the change
// handler directly to start the load.
void TFSwap::lbFileClick(TObject*) {
  if (lbFile->ItemIndex() != 0) return;
  edFile->SetText(lbFile->Items()->Get(0));
  lbFileChange(lbFile);
}

void TFSwap::tmLoadTimer(TObject*) {
  ProgressBar1->SetPosition(0);
  // The timer is switched off first so the load runs once per enable.
  tmLoad->SetEnabled(false);
  // The full path, so that the save copies what was loaded whatever the edit holds by then.
  std::string name = edFile->GetText();
  // A name with no drive colon and no leading backslash is taken as relative to the listed folder.
  // For example, "logo.bmp" is joined to lbFile's directory, while "C:\a.bmp" and "\a.bmp" are
  // kept as typed.
  if (name.find(':') == std::string::npos && name.rfind("\\", 0) != 0) name = JoinPath(lbFile->Directory(), name);
  const std::string label = picture_->Load(name);
  Label1->SetCaption(label);
  // OK is usable only when the load left a picture that can be saved.
  btOK->SetEnabled(picture_->CanSave());
  ProgressBar1->SetPosition(0);
}

void TFSwap::imPreviewClick(TObject*) {
  if (!picture_->CanSave()) return;  // only a loaded picture has a full size
  // The resample runs later in tmPreviewTimer, after this caption can be painted.
  Label1->SetCaption(kResampling);
  tmPreview->SetEnabled(true);
}

// FullSize writes straight into the view dialog's bitmap, so ImageChanged must follow before the
// dialog shows. When FullSize reports nothing shown, the label and dialog are left alone. The
// dialog uses the same placement relative to the main window as the main form's view.
void TFSwap::tmPreviewTimer(TObject*) {
  tmPreview->SetEnabled(false);
  ProgressBar1->SetPosition(0);
  std::string label;
  const bool shown = picture_->FullSize(FView->imView->Bitmap(), label);
  ProgressBar1->SetPosition(0);
  if (!shown) return;
  FView->imView->ImageChanged();
  Label1->SetCaption(label);
  FView->SetCaption("Image resampled to 320x400.");
  FView->SetLeft(FMain->Left() + 150);
  FView->SetTop(FMain->Top() - 20);
  FView->ShowModal();
}

// The percentage goes straight to the bar, whose range the description sets to 0..100.
void TFSwap::imPreviewProgress(TObject*, int per) { ProgressBar1->SetPosition(per); }

void TFSwap::btOKClick(TObject*) {
  Label1->SetCaption(kSaving);
  // The save itself waits for tmSaveTimer.
  tmSave->SetEnabled(true);
}

void TFSwap::tmSaveTimer(TObject*) {
  tmSave->SetEnabled(false);
  Label1->SetCaption("");
  // The target is the logo path of the slot the main form set in LogoKind before showing this
  // dialog.
  const std::string target = FMain->LogoPath(LogoKind);
  picture_->Save(target);  // a failure goes to the application's handler; the dialog stays
  // The main window reloads that slot from the new file, then Swapped updates its status and
  // enables its Backup button, before this dialog closes.
  FMain->LoadLogo(target, 1);
  FMain->Swapped(LogoKind);
  Close();
}

void TFSwap::btCancelClick(TObject*) {
  // Writes to the main window's status bar directly, since this dialog closes right after.
  FMain->sbLogo->SetSimpleText("Swapping operation cancelled by user.");
  Close();
}

void TFSwap::PageControl1MouseMove(TObject*, TShiftState, int X, int Y) {
  const TSwapPage active = PageControl1->ActivePage() == tabDir ? spDirectory : spFiles;
  // HoverPage picks a page from the pointer position and the active page. SetActivePage is called
  // only when that choice differs from the active page.
  const TSwapPage page = HoverPage(X, Y, active);
  if (page != active) PageControl1->SetActivePage(page == spDirectory ? tabDir : tabFile);
}

const TClassInfo& TFSwap::StaticClassInfo() {
  using C = TFSwap;
  // Every handler named in the description needs an entry here, including OnProgress and
  // OnMouseMove, which take arguments beyond Sender.
  static const TClassInfo info(
      "TFSwap", &TForm::StaticClassInfo(), {},
      {Handler<C>("FormCreate", &C::FormCreate), Handler<C>("FormShow", &C::FormShow),
       Handler<C>("FormClose", &C::FormClose), Handler<C>("cbFilterChange", &C::cbFilterChange),
       Handler<C>("lbFileChange", &C::lbFileChange), Handler<C>("lbFileClick", &C::lbFileClick),
       Handler<C>("tmLoadTimer", &C::tmLoadTimer), Handler<C>("imPreviewClick", &C::imPreviewClick),
       Handler<C>("tmPreviewTimer", &C::tmPreviewTimer), Handler<C>("imPreviewProgress", &C::imPreviewProgress),
       Handler<C>("btOKClick", &C::btOKClick), Handler<C>("tmSaveTimer", &C::tmSaveTimer),
       Handler<C>("btCancelClick", &C::btCancelClick), Handler<C>("PageControl1MouseMove", &C::PageControl1MouseMove)});
  return info;
}
