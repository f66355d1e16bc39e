// The class library's I/O errors, for the file controls' changes of folder.
#include "classlib/filectrl.h"
#include "classlib/sysutils.h"
#include "win32/kernel.h"

// Gives error codes 2 to 5 fixed messages and any other code "I/O error n", keeping the code in
// the exception.
EInOutError InOutError(DWORD Code) {
  const int code = static_cast<int>(Code);
  switch (code) {
    case 2: return EInOutError("File not found", code);
    case 3: return EInOutError("Invalid filename", code);
    case 4: return EInOutError("Too many open files", code);
    case 5: return EInOutError("File access denied", code);
    default: return EInOutError(Format("I/O error %d", {code}), code);
  }
}

void ChangeFolder(const std::string& Folder) {
  // Throws with the system's last error, so callers stop before storing the new folder.
  if (!SetCurrentDirectoryA(Folder.c_str())) throw InOutError(GetLastError());
}
