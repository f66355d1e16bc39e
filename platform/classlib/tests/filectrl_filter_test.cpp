/*
 * Tests the filter combo's parsing of "name|mask" pairs and the Mask it reports, then reads a form
 * description in which the file controls are linked by name. TBrowseForm fills its five control
 * fields from the description through ReadComponentText and finishes with AfterConstruction. Its
 * class info lists cbFilterChange by name, so the description's OnChange line can bind to it. The
 * test checks that links, enum values and handlers from the text are all set, and that a drive
 * change travels from cbDrive through lbDir to lbFile.
 */
#include <gtest/gtest.h>

#include "stdctrls_fixture.h"
#include "classlib/filectrl.h"
#include "classlib/formtext.h"
#include "win32/kernel.h"
#include "win32/testing/machine_root.h"

namespace {

using FilterComboTest = StdCtrlsTest;

// Copies the items' texts in order for whole-list comparison.
std::vector<std::string> Names(TStrings* items) {
  std::vector<std::string> out;
  for (int i = 0; i < items->Count(); ++i) out.push_back(items->Get(i));
  return out;
}

}  // namespace

TEST_F(FilterComboTest, TheFilterGivesNamesAndMasks) {
  using V = std::vector<std::string>;
  auto* filter = Make<TFilterComboBox>(10, 10, 150, 22);
  EXPECT_EQ(filter->Style(), csDropDownList);
  // With no filter set, the combo shows a single all-files entry.
  EXPECT_EQ(Names(filter->Items()), (V{"All files (*.*)"}));
  struct Case {
    std::string filter;
    V names;
    std::string firstMask;
  };
  const std::vector<Case> cases{
      {"Text files (*.txt)|*.txt|All files (*.*)|*.*", {"Text files (*.txt)", "All files (*.*)"}, "*.txt"},
      {"All (JPG;BMP)|*.jpg;*.bmp|Bitmap|*.bmp", {"All (JPG;BMP)", "Bitmap"}, "*.jpg;*.bmp"},
      {"Logos|*.sys|Lone name", {"Logos"}, "*.sys"},
      {"", {}, "*.*"},
  };
  for (const Case& c : cases) {
    filter->SetFilter(c.filter);
    EXPECT_EQ(Names(filter->Items()), c.names) << c.filter;
    EXPECT_EQ(filter->Mask(), c.firstMask) << c.filter;
  }
  filter->SetFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
  filter->SetItemIndex(1);
  EXPECT_EQ(filter->Mask(), "*.*");
  // With no entry selected (index -1), Mask also falls back to *.*.
  filter->SetItemIndex(-1);
  EXPECT_EQ(filter->Mask(), "*.*");
}

namespace {

// The swap dialog's file controls, read from a form description.
class TBrowseForm : public TForm {
 public:
  CLASSLIB_CLASS_INFO
  explicit TBrowseForm(TComponent* owner) : TForm(owner) {
    // Each FormField ties a name in the description to the member pointer that should receive the
    // created component.
    ReadComponentText(kDescription, this,
                      {FormField("lbDir", lbDir), FormField("cbDrive", cbDrive), FormField("lbFile", lbFile),
                       FormField("edFile", edFile), FormField("cbFilter", cbFilter)});
    // Called after reading, once every field is filled.
    AfterConstruction();
  }
  TDirectoryListBox* lbDir = nullptr;
  TDriveComboBox* cbDrive = nullptr;
  TFileListBox* lbFile = nullptr;
  TEdit* edFile = nullptr;
  TFilterComboBox* cbFilter = nullptr;
  // Counts calls to cbFilterChange, the handler bound by the description's OnChange line.
  int filterChanges = 0;
  void cbFilterChange(TObject*) { ++filterChanges; }

 private:
  // FileList = lbFile appears before lbFile is declared, so links are resolved after all the
  // objects are read.
  static constexpr const char* kDescription = R"(
object fmBrowse: TBrowseForm
  BorderStyle = bsNone
  ClientWidth = 240
  ClientHeight = 280
  object lbDir: TDirectoryListBox
    Left = 0
    Top = 0
    Width = 221
    Height = 161
    ItemHeight = 16
    FileList = lbFile
  end
  object cbDrive: TDriveComboBox
    Left = 2
    Top = 162
    Width = 221
    Height = 19
    DirList = lbDir
    TextCase = tcUpperCase
  end
  object lbFile: TFileListBox
    Left = 0
    Top = 185
    Width = 221
    Height = 40
    ItemHeight = 13
    FileEdit = edFile
  end
  object edFile: TEdit
    Left = 4
    Top = 230
    Width = 228
    Height = 22
    Text = '*.*'
  end
  object cbFilter: TFilterComboBox
    Left = 4
    Top = 255
    Width = 228
    Height = 22
    Filter = 'Windows Bitmap (BMP)|*.bmp|Bitmap with SYS-extension|*.sys'
    OnChange = cbFilterChange
  end
end
)";
};

}  // namespace

// The handler table maps the text "cbFilterChange" to the member function; CreateComponent lets
// the class be built by name.
const TClassInfo& TBrowseForm::StaticClassInfo() {
  static const TClassInfo info("TBrowseForm", &TForm::StaticClassInfo(), {},
                               {Handler<TBrowseForm>("cbFilterChange", &TBrowseForm::cbFilterChange)},
                               CreateComponent<TBrowseForm>);
  return info;
}

TEST(FileControlsDescription, TheLinksAndPropertiesAreReadByName) {
  ScopedMachineRoot root;
  // lbDir starts in the current directory and passes it to lbFile, which then reports C:\windows.
  SetCurrentDirectoryA("c:\\windows");
  TBrowseForm form(nullptr);
  EXPECT_EQ(form.cbDrive->DirList(), form.lbDir);
  EXPECT_EQ(form.cbDrive->TextCase(), tcUpperCase);
  // tcUpperCase from the description shows in the combo's text.
  EXPECT_EQ(form.cbDrive->GetText(), "C: []");
  EXPECT_EQ(form.lbDir->FileList(), form.lbFile);
  EXPECT_EQ(form.lbFile->FileEdit(), form.edFile);
  EXPECT_EQ(form.lbFile->Directory(), "C:\\windows");
  // The first entry of the description's Filter gives *.bmp.
  EXPECT_EQ(form.cbFilter->Mask(), "*.bmp");
  form.cbDrive->SetDrive('z');
  // SetDrive reaches lbFile only through cbDrive's DirList and lbDir's FileList.
  EXPECT_EQ(form.lbFile->Directory(), "Z:\\");
  form.cbFilter->SetItemIndex(1);
  form.cbFilter->SetFilter("Logos|*.sys");
  // Only one OnChange is expected from the two calls, and the message credits it to SetFilter.
  // SetFilter reports its new first mask even though it equals the *.sys already chosen.
  EXPECT_EQ(form.filterChanges, 1) << "the new filter's first mask, told to the bound handler";
}
