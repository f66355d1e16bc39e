// The options dialog and the uninstall.
#include "rotator/options_form.h"

#include <strings.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "rotator/settings.h"
#include "runtime/conversions.h"
#include "runtime/files.h"
#include "runtime/interaction.h"
#include "classlib/streams.h"
#include "win32/kernel.h"
#include "win32/shell.h"

namespace rotator {
namespace {

template <class T>
T* Make(runtime::Form* form, int left, int top, int width, int height) {
  T* control = new T(form);
  control->SetParent(form);
  runtime::Place(control, left, top, width, height);
  return control;
}

constexpr const char* kOriginalStart = "c:\\logos\\start\\originalstart.sys";
constexpr const char* kLibraries[3] = {"c:\\logos\\down", "c:\\logos\\wait", "c:\\logos\\start"};

// Far more than a 320 x 400 logo of any depth holds.
constexpr std::int64_t kMostLogoBytes = 16 << 20;

// The whole file, or none when it cannot be read or is larger than a logo can be.
std::optional<std::string> Contents(const std::string& path) {
  try {
    TFileStream in(path, fmOpenRead | fmShareDenyNone);
    if (in.Size() > kMostLogoBytes) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(in.Size()), '\0');
    if (in.Read(bytes.data(), in.Size()) != in.Size()) return std::nullopt;
    return bytes;
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// Every file left in the folder, hidden ones too.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(data.cFileName);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return names;
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the startup slot holds a logo the rotator put there: byte for byte one of the start
// library's, the saved original not counted (that one is the user's).
bool IsRotatedStartLogo() {
  const std::optional<std::string> slot = Contents(kStartSlot.file);
  if (!slot) return false;
  for (const std::string& name : FilesIn(kLibraries[2])) {
    if (strcasecmp(name.c_str(), "originalstart.sys") == 0) continue;
    if (Contents(std::string(kLibraries[2]) + "\\" + name) == slot) return true;
  }
  return false;
}

// A saved original copied back over its slot; a failure counts only when there was one to copy.
void PutBack(const std::string& original, const std::string& slot, std::vector<std::string>& failed) {
  if (!runtime::ResumeNext([&] { runtime::FileCopy(original, slot); }) && !runtime::Dir(original).empty())
    failed.push_back("putting back " + slot);
}

// The saved original of each library, in the order of kLibraries.
struct Original {
  const char* file;
  const char* slot;
};
constexpr Original kOriginals[3] = {{"c:\\logos\\down\\originaldown.sys", kDownSlot.file},
                                    {"c:\\logos\\wait\\originalwait.sys", kWaitSlot.file},
                                    {kOriginalStart, kStartSlot.file}};

// The startup logo as "Oldone" tells: "No", the machine had no logo of its own, so the slot holds
// one of ours at most; "Yes", the original goes back. Any other value (none stored, a hive kept
// aside as damaged) tells nothing: the original goes back where the slot holds a library logo,
// and a logo that is none of the library's is the user's and stays.
void SettleStartSlot(std::vector<std::string>& failed) {
  const std::string oldone = ReadSetting("Oldone");
  if (oldone == "No") {
    if (IsRotatedStartLogo() && !runtime::ResumeNext([] { runtime::Kill(kStartSlot.file); }))
      failed.push_back("deleting c:\\logo.sys");
  } else if (oldone == "Yes") {
    if (!runtime::ResumeNext([] { runtime::FileCopy(kOriginalStart, kStartSlot.file); }))
      failed.push_back("putting back c:\\logo.sys");
  } else if (IsRotatedStartLogo()) {
    PutBack(kOriginalStart, kStartSlot.file, failed);
  }
}

// Whether the library's saved original is there and its slot does not hold it now: it may be the
// only copy of a user's logo, so it stays in its library.
bool NotPutBack(const Original& original) {
  if (runtime::Dir(original.file).empty()) return false;
  const std::optional<std::string> saved = Contents(original.file);
  return !saved || Contents(original.slot) != saved;
}

// Deletes the library's files but a kept original; the ones left are named in `failed`.
void EmptyLibrary(const std::string& library, const char* kept, std::vector<std::string>& failed) {
  const auto doomed = [&](const std::string& name) {
    return !kept || strcasecmp((library + "\\" + name).c_str(), kept) != 0;
  };
  for (const std::string& name : FilesIn(library))
    if (doomed(name)) runtime::ResumeNext([&] { runtime::Kill(library + "\\" + name); });
  for (const std::string& name : FilesIn(library))
    if (doomed(name)) failed.push_back("deleting " + library + "\\" + name);
}

// The uninstall's closing message: the steps that failed, and where the originals not put back are.
std::string ClosingMessage(const std::vector<std::string>& failed, const bool (&kept)[3]) {
  std::string message = "Logo was removed! You will have to delete c:\\logos\\logo.exe";
  if (!failed.empty()) {
    message += "\n\nThese steps failed:";
    for (const std::string& what : failed) message += "\n- " + what;
  }
  if (std::count(kept, kept + 3, true) > 0) {
    message += "\n\nThese original logos were not put back and stay where they are:";
    for (int i = 0; i < 3; ++i)
      if (kept[i]) message += "\n- " + std::string(kOriginals[i].file);
  }
  return message;
}

// The uninstall's work, for a caller holding the slots' lock; its closing message.
std::string RemoveLogo() {
  std::vector<std::string> failed;
  SettleStartSlot(failed);
  // The wait and turn-off originals go back to their slots before the libraries go.
  PutBack(kOriginals[1].file, kWaitSlot.file, failed);
  PutBack(kOriginals[0].file, kDownSlot.file, failed);
  bool kept[3];
  for (int i = 0; i < 3; ++i) kept[i] = NotPutBack(kOriginals[i]);
  runtime::ResumeNext([] { runtime::Kill("c:\\logos\\readme.txt"); });
  if (!runtime::Dir("c:\\logos\\readme.txt").empty()) failed.push_back("deleting c:\\logos\\readme.txt");
  // The installer's StartUp shortcut would start what was removed at each log-on.
  const std::string shortcut = shell::ProgramGroupFolder("Startup") + "\\Logo.lnk";
  runtime::ResumeNext([&] { runtime::Kill(shortcut); });
  if (!runtime::Dir(shortcut).empty()) failed.push_back("deleting " + shortcut);
  for (int i = 0; i < 3; ++i) EmptyLibrary(kLibraries[i], kept[i] ? kOriginals[i].file : nullptr, failed);
  for (int i = 0; i < 3; ++i)
    if (!kept[i] && !runtime::ResumeNext([&] { runtime::RmDir(kLibraries[i]); }) && FolderExists(kLibraries[i]))
      failed.push_back("removing " + std::string(kLibraries[i]));
  return ClosingMessage(failed, kept);
}

}  // namespace

TForm5::TForm5(TComponent* owner) : runtime::Form(owner) {
  SetCaption("Options");
  SetBorderStyle(bsDialog);
  SetClientSizeTwips(3240, 3480);
  Label1 = Make<runtime::Label>(this, 120, 120, 1500, 255);
  Label1->SetCaption("Shutdown:");
  Check1 = Make<runtime::CheckBox>(this, 240, 420, 1500, 255);
  Check1->SetCaption("Shutdown");
  runtime::SetToolTipText(Check1, "Will make logo shutdown in a certin number of seconds if checked");
  Text1 = Make<runtime::TextBox>(this, 240, 780, 495, 315);
  Text1->SetText("6");
  Text1->SetAlignment(taCenter);
  Text1->SetMaxLength(2);
  runtime::SetToolTipText(Text1, "Number of seconds logo will shutdown");
  Label2 = Make<runtime::Label>(this, 840, 825, 495, 255);
  Label2->SetCaption("Sec");
  Command1 = Make<runtime::CommandButton>(this, 1560, 750, 1215, 375);
  Command1->SetCaption("Default");
  runtime::SetToolTipText(Command1, "Go to the default number of seconds");
  Label4 = Make<runtime::Label>(this, 120, 1320, 1500, 255);
  Label4->SetCaption("Random:");
  Check2 = Make<runtime::CheckBox>(this, 240, 1620, 2415, 255);
  Check2->SetCaption("Automatic Random");
  runtime::SetToolTipText(Check2, "When Logo Boots Up it will change logo randomly if checked");
  Command4 = Make<runtime::CommandButton>(this, 240, 2100, 2775, 435);
  Command4->SetCaption("Uninstall Logo");
  runtime::SetToolTipText(Command4, "Uninstall Logo and put back original logos");
  Command2 = Make<runtime::CommandButton>(this, 240, 2820, 1335, 435);
  Command2->SetCaption("Ok");
  Command3 = Make<runtime::CommandButton>(this, 1680, 2820, 1335, 435);
  Command3->SetCaption("Cancel");

  Check1->OnClick = [this](TObject*) { Check1_Click(); };
  Check2->OnClick = [this](TObject*) { Check2_Click(); };
  Command1->OnClick = [this](TObject*) { Command1_Click(); };
  Command2->OnClick = [this](TObject*) { Command2_Click(); };
  Command3->OnClick = [this](TObject*) { Command3_Click(); };
  Command4->OnClick = [this](TObject*) { Command4_Click(); };
  Text1->OnExit = [this](TObject*) { Text1_LostFocus(); };
}

void TForm5::Form_Load() {
  // A stored "Time" that is no whole number counts as none.
  if (auto seconds = WholeSeconds(ReadSetting("Time")); seconds && *seconds >= 1)
    Text1->SetText(std::to_string(*seconds));
  if (const std::string shut = ReadSetting("Shut"); !shut.empty()) Check1->SetValue(shut == "Yes" ? 1 : 0);
  Check2->SetValue(ReadSetting("Random") == "Yes" ? 1 : 0);
}

void TForm5::Check1_Click() {
  const bool on = Check1->Value() == 1;
  Text1->SetEnabled(on);
  Command1->SetEnabled(on);
}

void TForm5::Check2_Click() { WriteSetting("Random", Check2->Value() == 1 ? "Yes" : "No"); }

void TForm5::Command1_Click() {
  Text1->SetText("6");
  WriteSetting("Time", "6");
}

void TForm5::Text1_LostFocus() {
  if (runtime::IsNumeric(Text1->GetText())) return;
  runtime::MsgBox("Please enter an integer from 1 to 99", runtime::kOkOnly);
  Text1->SetFocus();
}

void TForm5::Command2_Click() {
  const std::string text = Text1->GetText();
  if (Check1->Value() == 1 && runtime::IsNumeric(text))
    if (auto seconds = WholeSeconds(text); seconds && *seconds >= 1) WriteSetting("Time", text);
  WriteSetting("Shut", Check1->Value() == 1 ? "Yes" : "No");
  const bool random = Check2->Value() == 1;  // read before the dialog is gone
  Unload();
  WriteSetting("Random", random ? "Yes" : "No");
}

void TForm5::Command3_Click() { Unload(); }

void TForm5::Command4_Click() {
  if (runtime::MsgBox("Are you sure you want to remove logo from your hard drive?", runtime::kYesNo) != runtime::kYes)
    return;
  std::string message;
  {
    // Nothing else changes the slots or the libraries until the uninstall is done.
    const machine::FolderLocks lock = LockSlotsAnswering(this);
    message = RemoveLogo();
  }  // the slots are free again before the message waits for its reader
  runtime::MsgBox(message, runtime::kOkOnly);
}

}  // namespace rotator
