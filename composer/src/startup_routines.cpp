/*
 * Provides the start-up helpers. GetStartupFolder reads the StartUp folder from the registry's
 * shell folder values, and ShortcutToStartup puts a /AUTO shortcut there, reporting the result in
 * dialogs placed at X, Y. BackupLogo copies c:\logo.sys into the program folder once.
 * CheckMsdosSys reads c:\msdos.sys and gives advice when MsdosSysPreventsLogos finds an active
 * LOGO=0 setting.
 */
#include "composer/startup_routines.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "components/shell_link.h"
#include "classlib/dialogs.h"
#include "classlib/registry.h"
#include "classlib/strings.h"
#include "classlib/sysutils.h"
#include "win32/kernel.h"
#include "win32/machine.h"
#include "win32/startup_group.h"
#include "win32/user.h"

namespace {

constexpr char kShellFoldersKey[] = "Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr int kMsdosSysHelpContext = 5000;
// The file is a few kilobytes on any machine; a larger one is no start-up options file.
constexpr std::uint64_t kMostMsdosSysBytes = 1u << 20;
constexpr int kShowMinimisedNotActive = 7;  // SW_SHOWMINNOACTIVE

// Counts any existing file or folder.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

std::string GetStartupFolder() {
  TRegIniFile registry("Software");
  return registry.ReadString(kShellFoldersKey, "Startup", "");
}

void ShortcutToStartup(const std::string& Program, int X, int Y) {
  const std::string folder = GetStartupFolder();
  TShellLinkDescription link;
  link.Path = Program;
  // The mask selects which of the fields below CreateShellLink writes: the link starts the program
  // with /AUTO, minimised and not activated.
  link.Mask = slDescription | slArguments | slShowCommand;
  link.Description = "Tarnquill";
  link.Arguments = "/AUTO";
  link.ShowCommand = kShowMinimisedNotActive;
  constexpr char kFailed[] = "ERROR creating a shortcut to Brevicor on the StartUp folder";
  // A shortcut that the log-in cannot start would only seem to work.
  if (shell::LogOnProgram().empty()) {
    MessageDlgPos(std::string(kFailed) + "\n\n" + shell::NoLogOnProgramReason(), mtError, TMsgDlgButtons{mbOK}, 0, X,
                  Y);
    return;
  }
  // Without a StartUp folder the link would land wherever the current folder is.
  if (folder.empty() || CreateShellLink(folder + "\\Tarnquill.LNK", link) < 0) {
    MessageDlgPos(kFailed, mtError, TMsgDlgButtons{mbOK}, 0, X, Y);
    return;
  }
  MessageDlgPos("A shortcut has been successfully created on the StartUp folder", mtInformation, TMsgDlgButtons{mbOK},
                0, X, Y);
}

void BackupLogo(const std::string& ProgramFolder, int X, int Y, bool Unattended) {
  const std::string copy = ProgramFolder + "logo.sys";
  // Runs at most once. It is skipped when a copy already exists in the program folder or when
  // there is no logo to copy.
  if (Exists(copy) || !Exists("c:\\logo.sys")) return;
  // TRUE makes the copy fail rather than overwrite an existing file.
  if (CopyFileA("c:\\logo.sys", copy.c_str(), TRUE)) {
    MessageDlgPos("A Backup of your existing startup logo has been done", mtInformation, TMsgDlgButtons{mbOK}, 0, X, Y);
    return;
  }
  const std::string warning = "Your existing startup logo could not be copied to " + copy + " (error " +
                              std::to_string(GetLastError()) + "). Saving a new logo replaces it without a copy.";
  if (Unattended) {
    std::fprintf(stderr, "%s\n", warning.c_str());
    return;
  }
  MessageDlgPos(warning, mtWarning, TMsgDlgButtons{mbOK}, 0, X, Y);
}

// A line matches when LOGO=0 appears, in any case, before its first ';'. For example, "Logo=0 ; x"
// gives true, while "; logo=0" and "LOGO = 0" do not.
bool MsdosSysPreventsLogos(const std::vector<std::string>& Lines) {
  for (const std::string& line : Lines) {
    const std::size_t setting = UpperCase(line).find("LOGO=0");
    const std::size_t comment = line.find(';');
    if (setting != std::string::npos && (comment == std::string::npos || setting < comment)) return true;
  }
  return false;
}

void CheckMsdosSys() {
  const std::optional<std::string> text =
      machine::ReadRegularFile(machine::HostPath("c:\\msdos.sys"), kMostMsdosSysBytes);
  // When ReadRegularFile returns nothing, the check ends with no message.
  if (!text) return;
  TStringList file;
  // The text is split into lines the way the class library's string list splits it.
  file.SetText(*text);
  std::vector<std::string> lines;
  for (int i = 0; i < file.Count(); ++i) lines.push_back(file.Get(i));
  if (!MsdosSysPreventsLogos(lines)) return;
  MessageDlg(
      "It seems as if your MSDOS.SYS file is preventing startup logos to appear. You should edit this file in "
      "order to correct the problem. Click on the Help button for an explanation of this problem",
      mtInformation, TMsgDlgButtons{mbOK, mbHelp}, kMsdosSysHelpContext);
}
