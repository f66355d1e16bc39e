// TApplication: the message loop, exceptions that no handler caught, the mouse while idle.
#include <cstdio>

#include "host/display.h"
#include "classlib/dialogs.h"
#include "classlib/forms.h"
#include "classlib/graphics_images.h"
#include "classlib/streams.h"
#include "classlib/system.h"
#include "win32/icons.h"
#include "classlib/threads.h"

TApplication* Application = new TApplication(nullptr);

// Returns true only when host::Unattended() reports an unattended run, after writing a two-line
// note on stderr with the program name and host::NoDesktopReason(); otherwise it prints nothing
// and returns false.
bool RefuseStartWithoutDesktop(const std::string& Program) {
  if (!host::Unattended()) return false;
  std::fprintf(stderr,
               "%s: no desktop to show its window on (%s), and nothing drives the headless display.\n"
               "Runs that need nobody: \"tarnquill /AUTO\" saves a new logo, \"logo.exe RUN\" rotates the logos.\n",
               Program.c_str(), host::NoDesktopReason().c_str());
  return true;
}

namespace {

// Input that puts a hint away.
bool CancelsHint(UINT Msg) {
  // Key presses and mouse button presses, in client or non-client areas, count; mouse moves and
  // button releases do not, so the hint stays while the mouse moves within one control.
  switch (Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: return true;
    default: return false;
  }
}

}  // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), icon_(std::make_unique<TIcon>()) {
  // Every icon change marks the small icon for rebuilding and gives the new icons to each form
  // whose window exists; while Screen is null, only the mark is set.
  icon_->OnChange = [this](TObject*) {
    smallIconStale_ = true;
    if (!Screen) return;
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (Screen->Forms(i)->HandleAllocated()) GiveIcon(Screen->Forms(i)->Handle());
  };
}

void TApplication::GiveIcon(HWND Window) {
  HICON big = icon_->Handle();
  // The small icon is rebuilt once per change, not on every call: the icon is saved to memory as
  // file data and reloaded at 16 by 16 from that data.
  if (smallIconStale_) {
    if (smallIcon_) DestroyIcon(smallIcon_);
    smallIcon_ = nullptr;
    smallIconStale_ = false;
    TMemoryStream file;
    try {
      icon_->SaveToStream(&file);  // an icon made from a handle has no file: no small icon
    } catch (const EInvalidGraphicOperation&) {
    }
    if (file.Size() > 0)
      smallIcon_ = icons::IconFromFileData(static_cast<const BYTE*>(file.Memory()),
                                           static_cast<std::size_t>(file.Size()), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR);
  }
  SendMessageA(Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  // Without a big icon the small one is cleared too, so the window never keeps a small icon
  // without a big one.
  SendMessageA(Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(big ? smallIcon_ : nullptr));
}

std::string TApplication::Title() const {
  if (!title_.empty()) return title_;
  // Without a title of its own, the executable's name without folder or extension, e.g.
  // "C:\Apps\logo.exe" gives "logo".
  return ChangeFileExt(ExtractFileName(ExeName()), "");
}

void TApplication::SetTitle(const std::string& Value) {
  title_ = Value;
  SetApplicationTitle(Value);
}

std::string TApplication::ExeName() const { return ParamStr(0); }

void TApplication::FormDestroyed(TCustomForm* Form) {
  if (mainForm_ == Form) mainForm_ = nullptr;
}

void TApplication::Run() {
  // A program that asked to end while starting ("/AUTO") shows nothing.
  if (mainForm_ && showMainForm_ && !terminated_) mainForm_->Show();
  while (!terminated_) HandleMessage();
}

void TApplication::Terminate() {
  terminated_ = true;
  // terminated_ ends Run's loop, and the posted WM_QUIT wakes an Idle that is blocked in
  // WaitMessage.
  PostQuitMessage(0);
}

bool TApplication::ProcessMessage() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  // WM_QUIT is never dispatched; a quit posted from elsewhere ends Run just as Terminate does.
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  // The hint goes before dispatch, so it is gone before the control handles the input.
  if (CancelsHint(msg.message)) CancelHint();
  try {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  } catch (...) {
    // An exception from any handler is reported and the loop continues; it does not end the
    // program.
    HandleException(this);
  }
  return true;
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void TApplication::HandleMessage() {
  // Idle runs only when the queue was empty, so every pending message is handled before the
  // program waits.
  if (!ProcessMessage()) Idle();
}

void TApplication::Idle() {
  TrackMouseIdle();
  FreeDeviceContexts();
  try {
    // When Synchronize work ran, the wait is skipped so the loop looks at the queue again first.
    if (CheckSynchronize()) return;
  } catch (...) {
    HandleException(this);
    return;
  }
  // Synchronize wakes this wait by posting to the queue.
  if (!terminated_) WaitMessage();
}

void TApplication::TrackMouseIdle() {
  POINT p;
  if (!GetCursorPos(&p)) return;
  // Only windows known to the library are found; over any other window the mouse control is
  // cleared, which also cancels the hint.
  TWinControl* window = TWinControl::FindControl(WindowFromPoint(p));
  if (!window) {
    SetMouseControl(nullptr);
    return;
  }
  POINT client = p;
  ::ScreenToClient(window->Handle(), &client);
  TControl* under = window->ControlAtPos(client, true);
  // The control at that client point, else the window itself, becomes the mouse control.
  SetMouseControl(under ? under : window);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
  return ::MessageBox(Text, Caption, Flags);
}

void TApplication::ShowException(const std::exception& E) {
  std::string text = E.what();
  // Messages are shown as sentences.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  MessageBox(text, Title(), MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr current = std::current_exception();
  // Outside a catch block there is no current exception, and nothing is shown.
  if (!current) return;
  auto report = [&](Exception& e) {
    if (!OnException) return ShowException(e);
    try {
      OnException(Sender, e);
    } catch (const std::exception& failure) {
      ShowException(failure);  // the handler itself failed; it cannot be asked again
    }
  };
  try {
    // Rethrowing sorts by type: library Exceptions are reported as they are, other std::exceptions
    // are wrapped with their what() text, and anything else becomes "Unknown exception".
    std::rethrow_exception(current);
  } catch (Exception& e) {
    report(e);
  } catch (std::exception& e) {
    Exception wrapped(e.what());
    report(wrapped);
  } catch (...) {
    Exception unknown("Unknown exception");
    report(unknown);
  }
}

const TClassInfo& TApplication::StaticClassInfo() {
  // No factory is given, so form descriptions cannot create an application.
  static const TClassInfo info("TApplication", &TComponent::StaticClassInfo());
  return info;
}
