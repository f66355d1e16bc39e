// The About box and its registry look-up of the system information tool.
#include "rotator/about_form.h"

#include <vector>

#include "runtime/conversions.h"
#include "runtime/declare.h"
#include "runtime/files.h"
#include "runtime/interaction.h"
#include "classlib/graphics_images.h"
#include "win32/shell.h"

namespace rotator {
namespace {

// The registry calls are bound by name from advapi32 at run time, in their ANSI forms, so key and
// value names go in as narrow strings.
runtime::Declare<LONG(HKEY, LPCSTR, DWORD, REGSAM, PHKEY)> RegOpenKeyEx("advapi32", "RegOpenKeyExA");
runtime::Declare<LONG(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD)> RegQueryValueEx("advapi32", "RegQueryValueExA");
runtime::Declare<LONG(HKEY)> RegCloseKey("advapi32", "RegCloseKey");

constexpr const char* kMailAddress = "plumtrey.software@example.com";
constexpr const char* kWebPage = "www.example.com/plumtrey";
constexpr const char* kLogoPages[4] = {"http://www.example.com/logos", "http://www.example.net/startlogos",
                                       "http://www.example.org/boot-logos", "http://www.example.com/more-logos"};
constexpr TColor kHover = static_cast<TColor>(0xFF0000);
constexpr TColor kResting = static_cast<TColor>(0);

}  // namespace

// Reads one value under KeyRoot\KeyName into KeyVal and returns true; text values come back as
// they are and DWORD values as unsigned decimal text; on any open or query failure KeyVal is
// emptied and false is returned.
bool GetKeyValue(HKEY KeyRoot, const std::string& KeyName, const std::string& SubKeyRef, std::string& KeyVal) {
  HKEY key = nullptr;
  // The value must fit in 1024 bytes; a larger one makes the query fail and counts as missing, and
  // `size` comes back as the number of bytes written.
  std::vector<BYTE> buffer(1024, 0);
  DWORD size = 1024, type = 0;
  if (RegOpenKeyEx(KeyRoot, KeyName.c_str(), 0, 0x2003F, &key) != ERROR_SUCCESS ||
      RegQueryValueEx(key, SubKeyRef.c_str(), nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS) {
    KeyVal = "";
    // The open may have succeeded before the query failed, so the key is closed here when it was
    // opened.
    if (key) RegCloseKey(key);
    return false;
  }
  std::string data(reinterpret_cast<const char*>(buffer.data()), size);
  if (!data.empty() && data.back() == '\0') data.pop_back();  // empty data has no NUL to drop
  if (type == REG_SZ) {
    KeyVal = data;
  } else if (type == REG_DWORD && data.size() <= 4) {  // a zero high byte went with the NUL
    static const char* digits = "0123456789ABCDEF";
    std::string hex = "&h";
    // The bytes are little-endian, so they are read from last to first to build the hex text:
    // bytes 10 00 00 00 lose the last zero as the NUL, leaving three bytes that give "&h000010",
    // which is 16.
    for (int i = static_cast<int>(data.size()) - 1; i >= 0; --i) {
      const auto byte = static_cast<unsigned char>(data[static_cast<size_t>(i)]);
      hex += digits[byte >> 4];
      hex += digits[byte & 15];
    }
    double value = runtime::Val(hex);
    if (value < 0) value += 4294967296.0;  // the number is unsigned
    KeyVal = std::to_string(static_cast<unsigned long long>(value));
  }
  RegCloseKey(key);
  return true;
}

// Tries the tool's full path from its own key first, then the shared-tools folder with
// MSINFO32.EXE appended, used only when Dir finds that file there; when neither starts, or a
// runtime error is raised, a message says the information is unavailable.
void StartSysInfo() {
  try {
    std::string path;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) {
      runtime::Shell(path, runtime::kNormalFocus);
      return;
    }
    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", path) &&
        !runtime::Dir(path + "\\MSINFO32.EXE").empty()) {
      runtime::Shell(path + "\\MSINFO32.EXE", runtime::kNormalFocus);
      return;
    }
  } catch (const runtime::RuntimeError&) {
  }
  runtime::MsgBox("System Information Is Unavailable At This Time", runtime::kOkOnly);
}

TfrmAbout::TfrmAbout(TComponent* owner) : runtime::Form(owner) {
  SetBorderStyle(bsDialog);
  SetClientSizeTwips(5730, 4950);
  AddControls();
  ConnectEvents();
}

void TfrmAbout::AddControls() {
  // Each label wraps its text and is placed by left, top, width and height in the same twips as
  // the client size.
  auto label = [this](int left, int top, int width, int height, const std::string& caption) {
    auto* l = new runtime::Label(this);
    l->SetParent(this);
    l->SetCaption(caption);
    l->SetWordWrap(true);
    runtime::Place(l, left, top, width, height);
    return l;
  };
  picIcon = new runtime::PictureBox(this);
  picIcon->SetParent(this);
  runtime::Place(picIcon, 240, 240, 540, 540);
  lblTitle = label(1050, 240, 3885, 480, "");
  lblTitle->Font()->SetSize(14);
  lblVersion = label(1050, 780, 3885, 225, "");
  lblDescription = label(1050, 1125, 3885, 450, "A program that will randomly change your windows 95 logos.");
  lblDisclaimer = label(1050, 1650, 3885, 255, "Made by: Plumtrey Software");
  Label1 = label(1050, 1950, 3885, 255, kMailAddress);
  Label2 = label(1050, 2250, 3885, 255, kWebPage);
  Label3 = label(240, 2640, 3000, 255, "For more logos goto:");
  // The four addresses sit in locked, read-only boxes stacked 330 twips apart, the first at top
  // 2940 and the last at 3930.
  for (int i = 0; i < 4; ++i) {
    Texts[i] = new runtime::TextBox(this);
    Texts[i]->SetParent(this);
    Texts[i]->SetText(kLogoPages[i]);
    Texts[i]->SetLocked(true);
    Texts[i]->SetColor(static_cast<TColor>(0xC0C0C0));
    Texts[i]->SetForeColor(static_cast<TColor>(0xFF0000));
    runtime::Place(Texts[i], 240, 2940 + 330 * i, 3600, 300);
  }
  for (int i = 0; i < 2; ++i) {
    Line1[i] = new runtime::Line(this);
    Line1[i]->SetParent(this);
    Line1[i]->SetBorderColor(i == 0 ? clBtnShadow : clBtnHighlight);
    Line1[i]->SetPoints(240, 2580 + 15 * i, 5490, 2580 + 15 * i);
  }
  cmdOK = new runtime::CommandButton(this);
  cmdOK->SetParent(this);
  cmdOK->SetCaption("OK");
  runtime::Place(cmdOK, 4125, 3000, 1365, 375);
  cmdSysInfo = new runtime::CommandButton(this);
  cmdSysInfo->SetParent(this);
  cmdSysInfo->SetCaption("&System Info...");
  runtime::Place(cmdSysInfo, 4125, 3450, 1365, 375);
}

void TfrmAbout::ConnectEvents() {
  for (runtime::TextBox* text : Texts) text->OnClick = [this, text](TObject*) { OpenLink(text->GetText()); };
  cmdOK->OnClick = [this](TObject*) { cmdOK_Click(); };
  cmdSysInfo->OnClick = [this](TObject*) { cmdSysInfo_Click(); };
  Label1->OnClick = [this](TObject*) { OpenLink(std::string("mailto:") + kMailAddress); };
  Label2->OnClick = [this](TObject*) { OpenLink(std::string("http://") + kWebPage); };
  Label1->OnMouseMove = [this](TObject*, TShiftState, int, int) { HoverLabel(1); };
  Label2->OnMouseMove = [this](TObject*, TShiftState, int, int) { HoverLabel(2); };
  // Moving over the form itself, off both labels, resets any highlighted label.
  OnMouseMove = [this](TObject*, TShiftState, int, int) { HoverLabel(0); };
}

void TfrmAbout::Form_Load() {
  SetCaption("About " + runtime::App().Title);
  lblVersion->SetCaption("Version " + std::to_string(runtime::App().Major) + "." +
                         std::to_string(runtime::App().Minor) + "." + std::to_string(runtime::App().Revision));
  lblTitle->SetCaption(runtime::App().Title);
  picIcon->Picture()->SetIcon(Application->Icon());
}

void TfrmAbout::cmdOK_Click() { Unload(); }
void TfrmAbout::cmdSysInfo_Click() { StartSysInfo(); }

// Failures are reported with the error text shell::OpenAddress fills in, and the dialog stays
// open.
void TfrmAbout::OpenLink(const std::string& address) {
  std::string error;
  if (!shell::OpenAddress(address, &error))
    runtime::MsgBox("Could not open " + address + ": " + error, runtime::kExclamation);
}

// `which` is 1 or 2 for the label under the pointer and 0 for none: HoverLabel(1) colours Label1
// with kHover and turns Label2 back to kResting only if it was hovered, so a label's colour
// changes just when it must.
void TfrmAbout::HoverLabel(int which) {
  runtime::Label* labels[2] = {Label1, Label2};
  for (int i = 0; i < 2; ++i) {
    if (which == i + 1) labels[i]->SetForeColor(kHover);
    else if (labels[i]->ForeColor() == kHover)
      labels[i]->SetForeColor(kResting);
  }
}

}  // namespace rotator
