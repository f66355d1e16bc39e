#pragma once
// The program object, the command line, message boxes and starting programs.
#include <string>

namespace runtime {

struct AppObject {
  std::string Title;
  int Major = 0, Minor = 0, Revision = 0;
  // The program's folder as a Windows path, without a closing "\" except at a drive's root.
  std::string Path() const;
  std::string EXEName() const;
};
AppObject& App();

// The arguments after the program's name, joined by single blanks.
std::string Command();

// MsgBox button and icon styles and answers.
constexpr int kOkOnly = 0;
constexpr int kOkCancel = 1;
constexpr int kYesNoCancel = 3;
constexpr int kYesNo = 4;
constexpr int kCritical = 16;
constexpr int kQuestion = 32;
constexpr int kExclamation = 48;
constexpr int kInformation = 64;
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kYes = 6;
constexpr int kNo = 7;
// The title defaults to App().Title.
int MsgBox(const std::string& prompt, int buttons = kOkOnly, const std::string& title = "");

// Window styles of Shell.
constexpr int kHide = 0;
constexpr int kNormalFocus = 1;
// Starts the program that the first word names (a Windows path) with the rest as its arguments;
// returns its task id. Error 53 when it cannot be started.
int Shell(const std::string& pathName, int windowStyle = kNormalFocus);

}  // namespace runtime
