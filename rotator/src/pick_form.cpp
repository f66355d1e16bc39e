// The manual pick dialog.
#include "rotator/pick_form.h"

#include "pick_pictures_data.h"
#include "rotator/main_form.h"
#include "rotator/settings.h"
#include "runtime/conversions.h"
#include "runtime/files.h"
#include "runtime/interaction.h"

namespace rotator {
namespace {

// Both tables follow the tab order start, wait, shutdown, so a tab index selects both its slot and
// its library.
const Slot* const kSlots[3] = {&kStartSlot, &kWaitSlot, &kDownSlot};
const char* const kLibraries[3] = {"c:\\logos\\start\\", "c:\\logos\\wait\\", "c:\\logos\\down\\"};
constexpr int kPictureTwips[2] = {2760, 2550};  // 184 x 170 pixels

// Copies the stored bytes into a memory stream and rewinds it to position 0, so the bitmap loads
// from the first byte.
std::shared_ptr<TBitmap> StoredPicture(const TStoredPicture& stored) {
  TMemoryStream stream;
  stream.Write(stored.Bytes, static_cast<std::int64_t>(stored.Size));
  stream.SetPosition(0);
  auto picture = std::make_shared<TBitmap>();
  picture->LoadFromStream(&stream);
  return picture;
}

}  // namespace

// mainForm_ is kept so that closing this dialog can show the main window again.
TForm6::TForm6(TComponent* owner, TForm1* mainForm) : runtime::Form(owner), mainForm_(mainForm) {
  SetCaption("Manually Pick");
  SetBorderStyle(bsSingle);
  SetBorderIcons({biSystemMenu});
  SetClientSizeTwips(8400, 4200);
  SSTab1 = new runtime::SSTab(this);
  SSTab1->SetParent(this);
  runtime::Place(SSTab1, 120, 120, 8160, 3360);
  SSTab1->SetTabs({"Start Up ", "Waiting to Shutdown", "Shutdown"});
  // Each tab's page gets a fixed picture, a list of the library's .sys files with hidden and
  // system ones included, a Random button and a stretched preview; the handlers capture the tab by
  // value.
  for (int tab = 0; tab < 3; ++tab) {
    TWinControl* page = SSTab1->Page(tab);
    Pictures[tab] = new runtime::Image(this);
    Pictures[tab]->SetParent(page);
    runtime::Place(Pictures[tab], 60, 60, kPictureTwips[0], kPictureTwips[1]);
    Pictures[tab]->SetPictureFrom(StoredPicture(kPickPictures[tab]));
    Files[tab] = new runtime::FileListBox(this);
    Files[tab]->SetParent(page);
    Files[tab]->SetPattern("*.sys");
    Files[tab]->SetHidden(true);
    Files[tab]->SetSystem(true);
    runtime::Place(Files[tab], 2940, 60, 2280, 2100);
    Files[tab]->OnClick = [this, tab](TObject*) { FileClick(tab); };
    Randoms[tab] = new runtime::CommandButton(this);
    Randoms[tab]->SetParent(page);
    Randoms[tab]->SetCaption("Random");
    runtime::Place(Randoms[tab], 2940, 2280, 2280, 375);
    Randoms[tab]->OnClick = [this, tab](TObject*) { RandomClick(tab); };
    Frames[tab] = new runtime::Frame(this);
    Frames[tab]->SetParent(page);
    Frames[tab]->SetCaption("Preview:");
    runtime::Place(Frames[tab], 5340, 0, 2520, 2040);
    Previews[tab] = new runtime::Image(this);
    Previews[tab]->SetParent(Frames[tab]);
    Previews[tab]->SetStretch(true);
    runtime::Place(Previews[tab], 120, 240, 2280, 1695);
  }
  Command7 = new runtime::CommandButton(this);
  Command7->SetParent(this);
  Command7->SetCaption("Apply");
  runtime::Place(Command7, 5520, 3600, 1275, 435);
  Command7->OnClick = [this](TObject*) { Command7_Click(); };
  Command6 = new runtime::CommandButton(this);
  Command6->SetParent(this);
  Command6->SetCaption("Close");
  runtime::Place(Command6, 6960, 3600, 1275, 435);
  Command6->OnClick = [this](TObject*) { Command6_Click(); };
}

// The previews show what each slot holds now; a slot file that cannot be loaded leaves its preview
// empty, and a missing library is ignored as well.
void TForm6::Form_Load() {
  for (int tab = 0; tab < 3; ++tab)
    runtime::ResumeNext([&] { Previews[tab]->SetPictureFrom(runtime::LoadPicture(kSlots[tab]->file)); });
  for (int tab = 0; tab < 3; ++tab) runtime::ResumeNext([&] { Files[tab]->SetPath(kLibraries[tab]); });
  runtime::Randomize();
}

// The old picture is cleared first, so a file that fails to load leaves an empty preview rather
// than the previous one.
void TForm6::ShowPreview(int tab, const std::string& file) {
  Previews[tab]->SetPictureFrom(nullptr);
  runtime::ResumeNext([&] { Previews[tab]->SetPictureFrom(runtime::LoadPicture(file)); });
}

void TForm6::FileClick(int tab) {
  runtime::FileListBox& list = *Files[tab];
  // -1 means nothing is selected, and then the preview is left as it is.
  if (list.ListIndex() != -1) ShowPreview(tab, list.Path() + "\\" + list.List(list.ListIndex()));
}

void TForm6::RandomClick(int tab) {
  runtime::FileListBox& list = *Files[tab];
  if (list.ListCount() == 0) {  // an empty library has nothing to suggest
    Previews[tab]->SetPictureFrom(nullptr);
    return;
  }
  const int index = runtime::RandomIndex(list.ListCount());
  ShowPreview(tab, list.Path() + "\\" + list.List(index));
  // Selecting the pick makes Apply copy the logo that was previewed.
  list.SetListIndex(index);
}

// Copies each tab's selected file over its slot under one hold of the lock; tabs with no selection
// keep their slot as it is, and a failed copy is skipped.
void TForm6::Command7_Click() {
  const machine::FolderLocks lock = LockSlotsAnswering(this);
  for (int tab = 0; tab < 3; ++tab) {
    runtime::FileListBox& list = *Files[tab];
    if (list.ListIndex() != -1)
      runtime::ResumeNext([&] { runtime::FileCopy(list.Path() + "\\" + list.FileName(), kSlots[tab]->file); });
  }
}

void TForm6::Command6_Click() {
  // When automatic random is on, the user may turn it off so the next start does not replace these
  // logos; Cancel keeps the dialog open, and No closes it with the setting unchanged.
  if (ReadSetting("Random") == "Yes") {
    const int answer = runtime::MsgBox(
        "Do you want Logo to make sure it does not randomly replace these selected logos when you reboot?",
        runtime::kYesNoCancel | runtime::kQuestion, "Logo");
    if (answer == runtime::kCancel) return;
    if (answer == runtime::kYes) WriteSetting("Random", "No");
  }
  Unload();
  mainForm_->ShowForm();
}

}  // namespace rotator
