/*
 * A handler wraps a TMessage in one of the records below, whose constructor splits WParam and
 * LParam into named fields. Most fields are copies taken when the record is built. Result, and
 * TWMKey's CharCode, are references instead, so assigning them writes straight into the TMessage.
 * A record therefore must not outlive the TMessage it was built from, and its reference members
 * rule out copy-assigning one record onto another. CM_ codes are consecutive offsets from CM_BASE.
 * Each CN_ code is CN_BASE plus the window message it mirrors, so subtracting CN_BASE gives back
 * the original message.
 */
#pragma once
// The class library's own messages (CM_ between controls, CN_ reflected from a parent) and the
// message records that read a TMessage's parameters by name.
#include "win32/messages.h"
#include "win32/types.h"

// All four fields default to 0, so a record built from a default TMessage reads zero coordinates,
// codes and handles.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// The last code, CM_BASE + 55, is 0xB037, well below CN_BASE (0xBC00), so the two ranges stay
// apart while fewer than 0xC00 CM_ codes exist; a new code takes the next offset so none collides.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
constexpr UINT CM_CANCELMODE = CM_BASE + 4;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_HITTEST = CM_BASE + 10;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr UINT CM_ENTER = CM_BASE + 26;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
constexpr UINT CM_WININICHANGE = CM_BASE + 37;
constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr UINT CM_GETDATALINK = CM_BASE + 45;
constexpr UINT CM_CHILDKEY = CM_BASE + 46;
constexpr UINT CM_DRAG = CM_BASE + 47;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;
constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
constexpr UINT CM_RECREATEWND = CM_BASE + 51;
constexpr UINT CM_INVALIDATE = CM_BASE + 52;
constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
constexpr UINT CM_CHANGED = CM_BASE + 55;

// A parent hands its child's notifications back to the child as CN_BASE + the message.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_MEASUREITEM = CN_BASE + 0x002C;  // WM_MEASUREITEM
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
// For example, a child's WM_COMMAND (0x0111) comes back to it as CN_BASE + 0x0111 = 0xBD11, and
// subtracting CN_BASE restores the message number.
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
// The literals are the standard WM_CTLCOLOR* numbers 0x0132 through 0x0138 in order, so these
// seven codes are consecutive, from 0xBD32 for the message box to 0xBD38 for statics.
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + 0x0132;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + 0x0133;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + 0x0134;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORDLG = CN_BASE + 0x0136;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + 0x0137;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;

// ---- Message records: named views of a TMessage; Result writes through to it ----------------
struct TWMMouse {
  // GET_X_LPARAM and GET_Y_LPARAM sign-extend the low and high words, so a point left of or above
  // the client origin reads negative: a low word of 0xFFFB gives XPos -5. Keys is WParam
  // unchanged.
  explicit TWMMouse(TMessage& m)
      : Msg(m.Msg), Keys(m.WParam), XPos(GET_X_LPARAM(m.LParam)), YPos(GET_Y_LPARAM(m.LParam)), Result(m.Result) {}
  UINT Msg;
  WPARAM Keys;
  int XPos;
  int YPos;
  LRESULT& Result;
};
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMLButtonDblClk = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;
using TWMMouseMove = TWMMouse;

// CharCode may be changed (0 swallows the key).
struct TWMKey {
  // CharCode is bound to the TMessage's WParam, so a handler's new value is what any later handler
  // of the same TMessage reads; KeyData is only a copy of LParam.
  explicit TWMKey(TMessage& m) : Msg(m.Msg), CharCode(m.WParam), KeyData(m.LParam), Result(m.Result) {}
  UINT Msg;
  WPARAM& CharCode;
  LPARAM KeyData;
  LRESULT& Result;
};
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMChar = TWMKey;
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;
using TCMWantSpecialKey = TWMKey;

struct TWMPaint {
  // TWMEraseBkgnd shares this layout because WM_ERASEBKGND also carries its device context in
  // WParam.
  explicit TWMPaint(TMessage& m) : Msg(m.Msg), DC(reinterpret_cast<HDC>(m.WParam)), Result(m.Result) {}
  UINT Msg;
  HDC DC;  // painting into this context when not 0, else BeginPaint
  LRESULT& Result;
};
using TWMEraseBkgnd = TWMPaint;

struct TWMCommand {
  // LOWORD and HIWORD take bits 0-15 and 16-31 of WParam: 0x00030065 gives ItemID 101 and
  // NotifyCode 3. Ctl is 0 for a menu or accelerator command.
  explicit TWMCommand(TMessage& m)
      : Msg(m.Msg),
        ItemID(LOWORD(m.WParam)),
        NotifyCode(HIWORD(m.WParam)),
        Ctl(reinterpret_cast<HWND>(m.LParam)),
        Result(m.Result) {}
  UINT Msg;
  WORD ItemID;
  WORD NotifyCode;
  HWND Ctl;
  LRESULT& Result;
};

struct TWMCtlColor {
  // Every WM_CTLCOLOR* message carries the child's device context in WParam and its window in
  // LParam, which is why the static and button forms share this record.
  explicit TWMCtlColor(TMessage& m)
      : Msg(m.Msg),
        ChildDC(reinterpret_cast<HDC>(m.WParam)),
        ChildWnd(reinterpret_cast<HWND>(m.LParam)),
        Result(m.Result) {}
  UINT Msg;
  HDC ChildDC;
  HWND ChildWnd;
  LRESULT& Result;  // the brush that paints the child's background
};
using TWMCtlColorStatic = TWMCtlColor;
using TWMCtlColorBtn = TWMCtlColor;

struct TWMSize {
  // Width and Height are the unsigned low and high words, so they range from 0 to 65535 and are
  // never negative: an LParam of 0x00C80140 gives Width 320 and Height 200.
  explicit TWMSize(TMessage& m)
      : Msg(m.Msg), SizeType(m.WParam), Width(LOWORD(m.LParam)), Height(HIWORD(m.LParam)), Result(m.Result) {}
  UINT Msg;
  WPARAM SizeType;
  int Width;
  int Height;
  LRESULT& Result;
};

struct TWMTimer {
  explicit TWMTimer(TMessage& m) : Msg(m.Msg), TimerID(m.WParam), Result(m.Result) {}
  UINT Msg;
  WPARAM TimerID;
  LRESULT& Result;
};

struct TWMSetCursor {
  // The low word is cast through SHORT so that negative hit-test codes keep their sign: 0xFFFE
  // gives HitTest -2, not 65534.
  explicit TWMSetCursor(TMessage& m)
      : Msg(m.Msg),
        CursorWnd(reinterpret_cast<HWND>(m.WParam)),
        HitTest(static_cast<SHORT>(LOWORD(m.LParam))),
        MouseMsg(HIWORD(m.LParam)),
        Result(m.Result) {}
  UINT Msg;
  HWND CursorWnd;
  int HitTest;
  WORD MouseMsg;
  LRESULT& Result;
};

// CM_HITTEST: a point in the control's client coordinates; Result 0 lets the point fall through
// to the control beneath.
struct TCMHitTest {
  // The coordinates are sign-extended as in TWMMouse, so points left of or above the origin arrive
  // negative.
  explicit TCMHitTest(TMessage& m)
      : Msg(m.Msg), XPos(GET_X_LPARAM(m.LParam)), YPos(GET_Y_LPARAM(m.LParam)), Result(m.Result) {}
  UINT Msg;
  int XPos;
  int YPos;
  LRESULT& Result;
};

// Only a pointer is stored, so a forward declaration is enough here.
class TControl;
// CM_BUTTONPRESSED: a button of group Index under one parent went down.
struct TCMButtonPressed {
  // Index is WParam narrowed to int, and Control is LParam reinterpreted as a pointer, so the
  // sender must place a TControl* in LParam for Control to be usable.
  explicit TCMButtonPressed(TMessage& m)
      : Msg(m.Msg),
        Index(static_cast<int>(m.WParam)),
        Control(reinterpret_cast<TControl*>(m.LParam)),
        Result(m.Result) {}
  UINT Msg;
  int Index;
  TControl* Control;
  LRESULT& Result;
};
