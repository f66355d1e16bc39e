// The dialog service.
#include "classlib/dialogs.h"

#include <errno.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "dialogs_caption.h"
#include "host/display.h"
#include "classlib/forms.h"
#include "classlib/sysutils.h"
#include "classlib/threads.h"
#include "win32/user.h"

namespace {

// Holds the state shared by every caller, all of it read and written under the one mutex: the
// handler that, when set, answers every request instead of the built-in dialogs, and the title
// used as the caption for mtCustom. The title starts as the program's invocation name with its
// extension removed.
struct TDialogState {
  std::mutex mutex;
  TDialogHandler handler;
  std::string title = ChangeFileExt(program_invocation_short_name, "");
};

// A function-local static is built on its first call, so code that runs during the static
// initialisation of other files still finds the state ready.
TDialogState& State() {
  static TDialogState state;
  return state;
}

// The handler is copied out under the lock and called after the lock is released. A handler that
// calls SetDialogHandler or ApplicationTitle therefore does not block on the mutex, which is not
// recursive.
TDialogHandler CurrentHandler() {
  std::lock_guard lock(State().mutex);
  return State().handler;
}

// Gives MessageBoxA's icon flag for a dialog type; mtCustom gets 0, so the box shows no icon.
UINT IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return MB_ICONWARNING;
    case mtError: return MB_ICONERROR;
    case mtInformation: return MB_ICONINFORMATION;
    case mtConfirmation: return MB_ICONQUESTION;
    case mtCustom: break;
  }
  return 0;
}

// The message box that has the dialog's buttons, for threads other than the main one: the message
// form belongs to the main thread. A plain message box has neither Help nor All.
UINT ButtonsOf(TMsgDlgButtons buttons) {
  // Help and All are dropped before the match, so {mbYes, mbNo, mbHelp} still gives MB_YESNO.
  buttons = buttons - TMsgDlgButtons{mbHelp, mbAll};
  struct TChoice {
    TMsgDlgButtons buttons;
    UINT type;
  };
  const TChoice choices[] = {
      {{mbOK}, MB_OK},
      {{mbOK, mbCancel}, MB_OKCANCEL},
      {{mbYes, mbNo}, MB_YESNO},
      {{mbYes, mbNo, mbCancel}, MB_YESNOCANCEL},
      {{mbRetry, mbCancel}, MB_RETRYCANCEL},
      {{mbAbort, mbRetry, mbIgnore}, MB_ABORTRETRYIGNORE},
  };
  // Sets must match exactly: {mbYes, mbCancel} matches no entry and throws.
  for (const TChoice& choice : choices)
    if (choice.buttons == buttons) return choice.type;
  throw EInvalidOperation("No message box has the buttons of this dialog");
}

// The form is deleted when ShowModal returns. A negative X or Y centres only that axis: X 100 with
// Y -1 puts the left edge at 100 and the top at the work area's centre.
TModalResult ShowMessageForm(const TDialogRequest& request) {
  std::unique_ptr<TForm> form(CreateMessageDialog(request.Text, request.DlgType, request.Buttons));
  form->SetHelpContext(request.HelpCtx);
  const POINT centre = CentredOnWorkArea(form->Width(), form->Height());
  form->SetLeft(request.X >= 0 ? request.X : centre.x);
  form->SetTop(request.Y >= 0 ? request.Y : centre.y);
  return form->ShowModal();
}

// The order of the cases: an installed handler, then the unattended fallback, then the form on the
// main thread, and otherwise MessageBoxA.
int Present(const TDialogRequest& request) {
  if (const TDialogHandler handler = CurrentHandler()) return handler(request);
  const bool dialog = request.Kind == TDialogRequest::dkMessageDlg;
  // Nobody could answer (no desktop): say it on standard error and take the default button. A
  // box leaves that to MessageBoxA.
  if (dialog && host::Unattended()) {
    std::fprintf(stderr, "%s: %s\n", request.Caption.c_str(), request.Text.c_str());
    return DefaultResultOf(request.Buttons);
  }
  if (dialog && GetCurrentThreadId() == MainThreadID()) return ShowMessageForm(request);
  // For a box, the caller's Flags go through unchanged. For a dialog they are built: {mbOK,
  // mbCancel} with mtWarning gives MB_OKCANCEL | MB_ICONWARNING. ButtonsOf throws when no message
  // box has those buttons.
  const UINT flags = dialog ? ButtonsOf(request.Buttons) | IconOf(request.DlgType) : request.Flags;
  return MessageBoxA(GetActiveWindow(), request.Text.c_str(), request.Caption.c_str(), flags);
}

}  // namespace

// mtCustom reads ApplicationTitle, which takes the state's lock, so this must not be called while
// that lock is held.
std::string MessageDlgCaption(TMsgDlgType Type) {
  switch (Type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    case mtCustom: break;
  }
  return ApplicationTitle();
}

// Hands back the handler it replaces, so the caller can put it back later. Installing an empty
// handler returns requests to the built-in dialogs.
TDialogHandler SetDialogHandler(TDialogHandler Handler) {
  std::lock_guard lock(State().mutex);
  std::swap(State().handler, Handler);
  return Handler;
}

void SetApplicationTitle(const std::string& Title) {
  std::lock_guard lock(State().mutex);
  State().title = Title;
}

std::string ApplicationTitle() {
  std::lock_guard lock(State().mutex);
  return State().title;
}

TModalResult MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X,
                           int Y) {
  TDialogRequest request;
  request.Text = Msg;
  request.Caption = MessageDlgCaption(DlgType);
  request.DlgType = DlgType;
  request.Buttons = Buttons;
  request.HelpCtx = HelpCtx;
  request.X = X;
  request.Y = Y;
  return Present(request);
}

// X and Y of -1 centre the form on the work area.
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
  return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

// mtCustom gives the application title as the caption and no icon.
void ShowMessage(const std::string& Msg) { MessageDlg(Msg, mtCustom, {mbOK}, 0); }

// A box keeps the caller's own Flags, and its result is MessageBoxA's, unless a handler answers
// it. The request's DlgType and Buttons play no part for this kind.
int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
  TDialogRequest request;
  request.Kind = TDialogRequest::dkMessageBox;
  request.Text = Text;
  request.Caption = Caption;
  request.Flags = Flags;
  return Present(request);
}
