/*
 * Tests the file list box's masks, attribute filters, selection events and glyphs, and the
 * FindFirst/FindNext search below it. The fixture creates five files and a Sub folder in C:\jokes.
 * It marks one file read-only and tries to mark another hidden, recording in hiddenWorks_ whether
 * the host keeps that attribute. Checks that depend on hidden files run only when it does. list_
 * is pointed at C:\jokes before each test starts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "stdctrls_fixture.h"
#include "classlib/filectrl.h"
#include "classlib/findfiles.h"
#include "win32/testing/machine_root.h"

namespace {

class FileListTest : public StdCtrlsTest {
 protected:
  FileListTest() {
    for (const char* name : {"b.txt", "A.TXT", "logo.sys", "run.exe", "notes.doc"}) Touch(name);
    CreateDirectoryA("c:\\jokes\\Sub", nullptr);
    SetFileAttributesA("c:\\jokes\\notes.doc", FILE_ATTRIBUTE_READONLY);
    // The hidden check counts only if the set succeeds and reading the attributes back shows the
    // bit.
    hiddenWorks_ = SetFileAttributesA("c:\\jokes\\logo.sys", FILE_ATTRIBUTE_HIDDEN) &&
                   (GetFileAttributesA("c:\\jokes\\logo.sys") & FILE_ATTRIBUTE_HIDDEN);
    list_->SetDirectory("c:\\jokes");
  }
  // Creates the jokes folder on first use and writes one byte so the file exists.
  void Touch(const char* name) {
    std::filesystem::create_directories(root_.DriveC() / "jokes");
    std::ofstream(root_.DriveC() / "jokes" / name) << "x";
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int i = 0; i < list_->Items()->Count(); ++i) out.push_back(list_->Items()->Get(i));
    return out;
  }

  ScopedMachineRoot root_;
  bool hiddenWorks_ = false;
  // Built in the member initializer, so the list exists before the constructor body sets its
  // directory.
  TFileListBox* list_ = Make<TFileListBox>(10, 10, 150, 120);
};

}  // namespace

TEST_F(FileListTest, MasksAndFileTypesChooseTheSortedItems) {
  ShowForm();
  using V = std::vector<std::string>;
  // The stored directory comes back with an upper-case drive letter.
  EXPECT_EQ(list_->Directory(), "C:\\jokes");
  if (hiddenWorks_) {
    // Sorting ignores case, so "A.TXT" comes before "b.txt".
    EXPECT_EQ(Names(), (V{"A.TXT", "b.txt", "notes.doc", "run.exe"})) << "hidden files stay out";
  }
  // A mask can hold several patterns split by ';', and pattern matching ignores case.
  list_->SetMask("*.exe;*.TXT");
  EXPECT_EQ(Names(), (V{"A.TXT", "b.txt", "run.exe"}));
  // Folders join as "[name]" with the way up; without normal files only those with the
  // attribute remain.
  list_->SetMask("*.*");
  list_->SetFileType(TFileType{ftDirectory});
  EXPECT_EQ(Names(), (V{"[..]", "[Sub]"}));
  list_->SetFileType(TFileType{ftReadOnly});
  EXPECT_EQ(Names(), (V{"notes.doc"}));
  if (hiddenWorks_) {
    list_->SetFileType(TFileType{ftNormal, ftHidden});
    EXPECT_EQ(Names(), (V{"A.TXT", "b.txt", "logo.sys", "notes.doc", "run.exe"}));
  }
  // A directory that does not exist throws EInOutError and leaves the old directory in place.
  EXPECT_THROW(list_->SetDirectory("c:\\missing"), EInOutError);
  EXPECT_EQ(list_->Directory(), "C:\\jokes");
}

TEST_F(FileListTest, SelectingFillsTheFileEditAndFiresOnChangeBeforeOnClick) {
  TEdit* edit = Make<TEdit>(10, 140, 150, 21);
  std::vector<std::string> log;
  list_->OnChange = [&](TObject*) { log.push_back("change " + list_->FileName()); };
  list_->OnClick = [&](TObject*) { log.push_back("click"); };
  list_->SetMask("*.txt");
  list_->SetFileEdit(edit);
  ShowForm();
  // Linking the edit copies the current mask into it.
  EXPECT_EQ(edit->GetText(), "*.txt");
  log.clear();
  // Items are sorted as A.TXT then b.txt, so y = ItemHeight + 2 falls on the second row, b.txt.
  Click(list_, 20, list_->ItemHeight() + 2);
  EXPECT_EQ(log, (std::vector<std::string>{"change C:\\jokes\\b.txt", "click"}));
  EXPECT_EQ(edit->GetText(), "b.txt");
  // Selecting by a full path moves ItemIndex to that row and puts the bare name in the edit.
  list_->SetFileName("c:\\jokes\\A.TXT");
  EXPECT_EQ(list_->ItemIndex(), 0);
  EXPECT_EQ(edit->GetText(), "A.TXT");
  delete edit;
  // The edit has been deleted, so SetMask must not write its mask to it.
  list_->SetMask("*.exe");  // the edit's going is noticed
}

TEST_F(FileListTest, GlyphsGiveTallerItemsDrawnBeforeTheName) {
  list_->SetShowGlyphs(true);
  ShowForm();
  // Glyphs make each row at least 18 pixels high.
  EXPECT_GE(list_->ItemHeight(), 18);
  // Each item's glyph is held in its Objects slot.
  EXPECT_NE(list_->Items()->Objects(0), nullptr);
  const host::Image shot = CaptureWindow(form_.Handle());
  // The unknown-file page's black outline at the left of the first item.
  const POINT p = list_->ClientToScreen({5, list_->ItemHeight() / 2});
  const POINT f = form_.ClientToScreen({0, 0});
  EXPECT_EQ(shot.At(p.x - f.x, p.y - f.y) & 0xFFFFFF, 0u);
}

TEST(FindFiles, AttributesOutsideTheSearchArePassedOver) {
  ScopedMachineRoot root;
  std::ofstream(root.DriveC() / "a.txt") << "x";
  CreateDirectoryA("c:\\dir", nullptr);
  TSearchRec rec;
  std::vector<std::string> plain, withFolders;
  // With attribute 0 the search skips folders; FindNext returns nonzero once the matches run out.
  for (int r = FindFirst("c:\\*.*", 0, rec); r == 0; r = FindNext(rec)) plain.push_back(rec.Name);
  FindClose(rec);
  for (int r = FindFirst("c:\\*.*", faDirectory, rec); r == 0; r = FindNext(rec)) withFolders.push_back(rec.Name);
  FindClose(rec);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), "dir"), 0);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), "a.txt"), 1);
  EXPECT_EQ(std::count(withFolders.begin(), withFolders.end(), "dir"), 1);
  // No file matches *.none, so FindFirst fails even with faAnyFile.
  EXPECT_NE(FindFirst("c:\\*.none", faAnyFile, rec), 0);
}
