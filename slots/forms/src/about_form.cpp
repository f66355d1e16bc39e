/*
 * Builds the About dialog from a text form description, fills in its picture and button-glyph
 * data, and shows the screen's colour depth and resolution. The constructor swaps the @..@ markers
 * in the description for encoded data. ReadComponentText then creates the controls and binds each
 * named one to its member field. The description names its handlers (FormCreate, btBackClick), and
 * StaticClassInfo maps those names to member functions, so the two must stay in step. The global
 * FAbout refers to the live instance, and the destructor clears it only while it still points
 * here.
 */
#include "corvane/about_form.h"

#include "corvane_form_data.h"
#include "slots/about_texts.h"
#include "classlib/formtext.h"
#include "classlib/typinfo.h"
#include "classlib/sysutils.h"
#include "win32/gdi.h"
#include "win32/user.h"

// Passed to Application->CreateForm at start-up. It is cleared again by the destructor below.
TFAbout* FAbout = nullptr;

namespace {

// The description is read only after the markers are replaced, so each @..@ key here must match a
// key the constructor passes to StringReplaceEach.
constexpr const char* kDescription = R"(object FAbout: TFAbout
  Left = 150
  Top = 70
  BorderIcons = []
  BorderStyle = bsSingle
  Caption = 'About..'
  Height = 427
  Width = 435
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnCreate = FormCreate
  object AnimGIF1: TAnimGIF
    Left = 0
    Top = 0
    Width = 427
    Height = 400
    Animate = False
    Data = {@ABOUTDATA@}
  end
  object Label1: TLabel
    Left = 8
    Top = 20
    Width = 411
    Height = 19
    Alignment = taCenter
    AutoSize = False
    Caption = 'Corvane v2.0 keeps your three Windows logos.'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object Label2: TLabel
    Left = 8
    Top = 236
    Width = 411
    Height = 16
    Alignment = taCenter
    AutoSize = False
    Caption = 'This program is free: use it and give it away as you like.'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
  object Label3: TLabel
    Left = 8
    Top = 256
    Width = 411
    Height = 16
    Alignment = taCenter
    AutoSize = False
    Caption = 'Comments, ideas and bug reports are always welcome.'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
  object Label4: TLabel
    Left = 8
    Top = 276
    Width = 411
    Height = 16
    Alignment = taCenter
    AutoSize = False
    Caption = 'Please let us know what you think of it.'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWhite
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
  object Panel1: TPanel
    Left = 8
    Top = 48
    Width = 284
    Height = 58
    BevelOuter = bvLowered
    TabOrder = 0
    object Label5: TLabel
      Left = 6
      Top = 6
      Width = 128
      Height = 13
      Caption = 'Current screen resolution: '
    end
    object lbRes: TLabel
      Left = 134
      Top = 6
      Width = 144
      Height = 13
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object Panel2: TPanel
      Left = 6
      Top = 23
      Width = 272
      Height = 3
      BevelOuter = bvLowered
      TabOrder = 0
    end
    object lbWarning: TLabel
      Left = 6
      Top = 28
      Width = 272
      Height = 26
      Alignment = taCenter
      AutoSize = False
      WordWrap = True
    end
  end
  object btBack: TBitBtn
    Left = 322
    Top = 112
    Width = 96
    Height = 26
    Caption = 'Back'
    TabOrder = 1
    OnClick = btBackClick
    Glyph.Data = {@BACKGLYPH@}
    NumGlyphs = 2
  end
end
)";

}  // namespace

TFAbout::~TFAbout() {
  // The global is cleared only when it refers to this instance, so destroying any other TFAbout
  // leaves the registered one in place.
  if (FAbout == this) FAbout = nullptr;
}

TFAbout::TFAbout(TComponent* AOwner) : TForm(AOwner) {
  // The substitution must come first, because the reader would otherwise meet the raw @ABOUTDATA@
  // and @BACKGLYPH@ markers as property values.
  const std::string text =
      StringReplaceEach(kDescription, {{"@ABOUTDATA@", kData_about_gif}, {"@BACKGLYPH@", kData_glyph_back_bmp}});
  // Each FormField pairs an object name in the description with the member it fills, so renaming
  // an object means changing both places.
  ReadComponentText(text, this,
                    {FormField("AnimGIF1", AnimGIF1), FormField("Label1", Label1), FormField("Label2", Label2),
                     FormField("Label3", Label3), FormField("Label4", Label4), FormField("Panel1", Panel1),
                     FormField("Label5", Label5), FormField("lbRes", lbRes), FormField("lbWarning", lbWarning),
                     FormField("Panel2", Panel2), FormField("btBack", btBack)});
}

// Runs from the description's OnCreate entry. It reads the display's properties through a device
// context for this form's window, and the colour depth alone picks the warning text.
void TFAbout::FormCreate(TObject*) {
  // GetDC must be paired with the ReleaseDC below, which happens before the captions are built, so
  // the context is never held across the label updates.
  HDC dc = GetDC(Handle());
  // BITSPIXEL is bits per pixel, for example 8 for a 256-colour mode, while HORZRES and VERTRES
  // are the screen size in pixels, for example 1024 and 768.
  const int bits = GetDeviceCaps(dc, BITSPIXEL);
  const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
  ReleaseDC(Handle(), dc);
  lbRes->SetCaption(AboutResolutionText(bits, width, height));
  lbWarning->SetCaption(AboutWarningText(bits));
}

// Closing ends the modal loop, so the ShowModal call in the main form returns.
void TFAbout::btBackClick(TObject*) { Close(); }

// The function-local static builds the name-to-handler table once, on first use; a handler named
// in the description but missing here cannot be bound.
const TClassInfo& TFAbout::StaticClassInfo() {
  static const TClassInfo info(
      "TFAbout", &TForm::StaticClassInfo(), {},
      {Handler<TFAbout>("FormCreate", &TFAbout::FormCreate), Handler<TFAbout>("btBackClick", &TFAbout::btBackClick)});
  return info;
}
