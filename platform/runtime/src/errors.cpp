// Run-time errors, the Err object and the skipping of failed statements.
#include "runtime/errors.h"

namespace runtime {

std::string ErrorDescription(int number) {
  switch (number) {
    case kErrInvalidCall: return "Invalid procedure call or argument";
    case kErrOverflow: return "Overflow";
    case kErrTypeMismatch: return "Type mismatch";
    case kErrDllNotFound: return "Error in loading DLL";
    case kErrFileNotFound: return "File not found";
    case kErrFileExists: return "File already exists";
    case kErrPermissionDenied: return "Permission denied";
    case kErrPathFileAccess: return "Path/File access error";
    case kErrPathNotFound: return "Path not found";
    case kErrInvalidProperty: return "Invalid property value";
    case kErrDllEntryNotFound: return "Specified DLL function not found";
    case kErrInvalidPicture: return "Invalid picture";
    // Numbers without their own text, such as 9, share this one; RuntimeError takes its Message
    // from here.
    default: return "Application-defined or object-defined error";
  }
}

RuntimeError::RuntimeError(int number) : Exception(ErrorDescription(number)), Number(number) {}

void Raise(int number) { throw RuntimeError(number); }

std::string UnhandledErrorMessage(const RuntimeError& error) {
  // Error 6, for example, gives "Run-time error '6':\n\nOverflow".
  return "Run-time error '" + std::to_string(error.Number) + "':\n\n" + error.Message;
}

void End() { throw EndProgram(); }

ErrObject& Err() {
  // A single object is shared by every caller, created on first use.
  static ErrObject err;
  return err;
}

bool ResumeNext(const std::function<void()>& statement) {
  try {
    // Only RuntimeError is caught, so EndProgram and other exceptions pass through and End still
    // ends the program; a statement that completes leaves Err as it was until Clear.
    statement();
    return true;
  } catch (const RuntimeError& e) {
    Err().Number = e.Number;
    Err().Description = e.Message;
    return false;
  }
}

}  // namespace runtime
