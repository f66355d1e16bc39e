/*
 * Tests the drive combo box, alone and chained to a directory list, a file list and a filter
 * combo. The fixture makes a drive folder with two files and a subfolder, plus a link to nothing,
 * under a scoped machine root, and starts in c:\. The last test links the controls with
 * SetDirList, SetFileList and the filter's SetFileList. It then drives them by keyboard and by
 * setters and checks that each change reaches the next control, and in what order. It ends by
 * deleting linked controls and checking that the survivors stop writing to them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "stdctrls_fixture.h"
#include "classlib/filectrl.h"
#include "win32/kernel.h"
#include "win32/testing/machine_root.h"

namespace {

// A machine with C:, a drive D: holding a few files, and a link drive_e that leads nowhere.
class DriveComboTest : public StdCtrlsTest {
 protected:
  DriveComboTest() {
    std::filesystem::create_directories(root_.Path() / "drive_d" / "pics");
    // Each file gets one byte so it is a real, non-empty file that the file list will show.
    for (const char* name : {"a.txt", "b.bmp"}) std::ofstream(root_.Path() / "drive_d" / name) << "x";
    std::ofstream(root_.Path() / "drive_d" / "pics" / "c.txt") << "x";
    // The link's target "gone" is never created, so drive_e must be left out of the drive list.
    std::filesystem::create_directory_symlink(root_.Path() / "gone", root_.Path() / "drive_e");
    // With the current directory on C:, the combo starts on drive c at index 0.
    SetCurrentDirectoryA("c:\\");
  }
  // Copies each item's text in index order so a whole list can be compared with one EXPECT_EQ.
  static std::vector<std::string> Names(TStrings* items) {
    std::vector<std::string> out;
    for (int i = 0; i < items->Count(); ++i) out.push_back(items->Get(i));
    return out;
  }

  ScopedMachineRoot root_;
};

}  // namespace

TEST_F(DriveComboTest, ListsTheMappedDrivesInTheChosenCase) {
  using V = std::vector<std::string>;
  auto* combo = Make<TDriveComboBox>(10, 10, 150, 22);
  EXPECT_EQ(combo->Style(), csOwnerDrawFixed);
  // The default text case is lower; drive_e is absent because its target does not exist.
  EXPECT_EQ(Names(combo->Items()), (V{"c: []", "d: []", "z: []"})) << "a link to nothing is no drive";
  EXPECT_EQ(combo->Drive(), 'c');
  EXPECT_EQ(combo->ItemIndex(), 0);
  // Changing the case rewrites the existing items, and Drive() then reports the letter in the same
  // case.
  combo->SetTextCase(tcUpperCase);
  EXPECT_EQ(Names(combo->Items()), (V{"C: []", "D: []", "Z: []"}));
  EXPECT_EQ(combo->Drive(), 'C');
  // A lower-case argument is still accepted and comes back as 'Z' under tcUpperCase; z is the
  // third item, index 2.
  combo->SetDrive('z');
  EXPECT_EQ(combo->Drive(), 'Z');
  EXPECT_EQ(combo->ItemIndex(), 2);
}

TEST_F(DriveComboTest, TheDriveGlyphStandsBeforeTheText) {
  auto* combo = Make<TDriveComboBox>(10, 10, 150, 22);
  form_.SetColor(clBtnFace);
  ShowForm();
  form_.Repaint();
  const host::Image shot = CaptureWindow(form_.Handle());
  // The shot's origin is taken as the form's client origin, so the screen point is made relative
  // to it by subtracting the form's own client-to-screen point.
  const POINT p = combo->ClientToScreen({2 + 2 + 6, combo->ClientHeight() / 2});
  const POINT f = form_.ClientToScreen({0, 0});
  EXPECT_EQ(shot.At(p.x - f.x, p.y - f.y) & 0xFFFFFF, 0xC0C0C0u) << "the disk's grey body";
}

TEST_F(DriveComboTest, DriveDirectoryAndFileListFollowOneAnother) {
  auto* drives = Make<TDriveComboBox>(10, 10, 150, 22);
  auto* folders = Make<TDirectoryListBox>(10, 40, 150, 90);
  auto* files = Make<TFileListBox>(170, 40, 140, 90);
  auto* filter = Make<TFilterComboBox>(170, 140, 140, 22);
  // The first filter entry, *.txt, becomes the file list's mask as soon as the filter is linked.
  filter->SetFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
  drives->SetDirList(folders);
  folders->SetFileList(files);
  filter->SetFileList(files);
  std::vector<std::string> log;
  drives->OnClick = [&](TObject*) { log.push_back("click"); };
  // Reading folders->Directory() here shows whether the directory list has already moved when
  // OnChange runs.
  drives->OnChange = [&](TObject*) { log.push_back("drive " + folders->Directory()); };
  filter->OnChange = [&](TObject*) { log.push_back("filter " + files->Mask()); };
  ShowForm();
  EXPECT_EQ(files->Mask(), "*.txt");

  // The user picks D: with the keyboard; the folders and the files follow before OnChange.
  drives->SetFocus();
  PumpMessages();
  // One step down moves from c (index 0) to d; OnClick is logged before OnChange, and by then the
  // folders show D:\.
  Key(VK_DOWN);
  EXPECT_EQ(log, (std::vector<std::string>{"click", "drive D:\\"}));
  EXPECT_EQ(drives->Drive(), 'd');
  EXPECT_EQ(Names(folders->Items()), (std::vector<std::string>{"D:\\", "pics"}));
  EXPECT_EQ(files->Directory(), "D:\\");
  // b.bmp is hidden by the *.txt mask, and the pics folder is not listed as a file.
  EXPECT_EQ(Names(files->Items()), (std::vector<std::string>{"a.txt"}));

  // The filter's second entry shows every file.
  log.clear();
  filter->SetFocus();
  PumpMessages();
  // Index 0 to 1 selects "All files (*.*)", so b.bmp joins a.txt.
  Key(VK_DOWN);
  EXPECT_EQ(log, (std::vector<std::string>{"filter *.*"}));
  EXPECT_EQ(Names(files->Items()), (std::vector<std::string>{"a.txt", "b.bmp"}));

  // Into a folder of the list: the files follow.
  folders->SetFocus();
  PumpMessages();
  // Down moves from "D:\" to "pics" and Return opens it, which carries the file list into D:\pics.
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(files->Directory(), "D:\\pics");
  EXPECT_EQ(Names(files->Items()), (std::vector<std::string>{"c.txt"}));

  // A drive that cannot be entered keeps the one shown.
  EXPECT_THROW(drives->SetDrive('e'), EInOutError);
  EXPECT_EQ(drives->Drive(), 'd');
  EXPECT_EQ(drives->GetText(), "d: []");
  EXPECT_EQ(folders->Directory(), "D:\\pics");

  // The program's own choice of drive also moves the list.
  drives->SetDrive('C');
  EXPECT_EQ(folders->Directory(), "C:\\");
  EXPECT_EQ(files->Directory(), "C:\\");
  // Both handlers read from controls that are deleted next, so they are cleared first to avoid
  // reading freed objects.
  drives->OnChange = nullptr;
  filter->OnChange = nullptr;
  delete folders;
  // With folders deleted, the combo must no longer forward the drive to it.
  drives->SetDrive('d');  // the list's going is noticed
  delete files;
  // With files deleted, neither call may reach the old file list.
  filter->SetItemIndex(0);
  filter->SetFilter("Bitmaps|*.bmp");
}
