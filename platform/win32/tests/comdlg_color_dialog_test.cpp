/*
 * Drives the colour common dialog through ChooseColorA. A script installed with
 * SetCommonDialogScript runs inside the live dialog: it presses buttons, types into the panel's
 * edits, records what it sees into test locals captured by reference, and closes the dialog. The
 * checks run after ChooseColorA returns. The fixture gives each of the 16 custom colours a
 * distinct red value and starts the result at RGB(1, 2, 3), so a test can tell which swatch, typed
 * value or starting colour the dialog answered. The panel tests also queue answers for the refusal
 * boxes through a recorder and read back the box texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user_test_support.h"
#include "win32/comdlg.h"
#include "win32/controls.h"
#include "win32/testing/dialogs.h"

namespace {

// The margin is counted on both sides, so a button needs a client width of at least its text width
// plus 12 pixels.
constexpr int kButtonTextMargin = 6;  // clear of a push button's 3D edges and its focus rectangle

class ColorDialogTest : public UserTest {
 protected:
  ColorDialogTest() {
    // The red channel equals the slot index, so custom slot 5 holds RGB(5, 10, 20) and a result
    // can be traced to its slot.
    for (int i = 0; i < 16; ++i) custom_[i] = RGB(static_cast<BYTE>(i), 10, 20);
    cc_.lStructSize = sizeof cc_;
    cc_.lpCustColors = custom_;
    // This colour marks a result the dialog has not touched: only CC_RGBINIT makes the dialog
    // start from it, and Cancel must leave it in place.
    cc_.rgbResult = RGB(1, 2, 3);
  }
  void TearDown() override {
    // Each script's lambda captures the test body's locals by reference. Clearing it keeps a later
    // dialog from running a script whose locals are gone.
    SetCommonDialogScript(nullptr);
    UserTest::TearDown();
  }
  // BM_CLICK makes the button notify the dialog as a mouse click would, so IDOK, IDCANCEL and
  // swatches take their normal path.
  static void Press(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

  // cc_.lpCustColors points here, so the dialog both reads these slots and writes "Add to Custom
  // Colors" into them.
  COLORREF custom_[16] = {};
  CHOOSECOLORA cc_{};
};

TEST_F(ColorDialogTest, OkAnswersTheClickedSwatch) {
  struct Case {
    std::vector<int> clicks;
    DWORD flags;
    COLORREF expected;
  };
  // Cases: basic swatch 8 answers pure red; a basic click followed by custom slot 5 answers the
  // last click, RGB(5, 10, 20); with no click, CC_RGBINIT keeps the start colour and no flag gives
  // black.
  const Case cases[] = {
      {{COLOR_SWATCH1 + 8}, 0, RGB(255, 0, 0)},
      {{COLOR_SWATCH1 + 47, COLOR_CUSTOM_SWATCH1 + 5}, 0, RGB(5, 10, 20)},
      {{}, CC_RGBINIT, RGB(1, 2, 3)},
      {{}, 0, RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    cc_.Flags = c.flags;
    // Reset on each case, so one case's answer does not become the next case's starting colour.
    cc_.rgbResult = RGB(1, 2, 3);
    int swatches = 0;
    SetCommonDialogScript([&](HWND dialog) {
      // Counts the controls found over the whole id range from the first basic swatch to the
      // sixteenth custom one; 64 are expected.
      for (int id = COLOR_SWATCH1; id < COLOR_CUSTOM_SWATCH1 + 16; ++id) swatches += GetDlgItem(dialog, id) != nullptr;
      for (int id : c.clicks) Press(dialog, id);
      Press(dialog, IDOK);
    });
    ASSERT_TRUE(ChooseColorA(&cc_));
    EXPECT_EQ(swatches, 64);
    EXPECT_EQ(cc_.rgbResult, c.expected);
  }
}

// With the panel open, each push button shows its text whole, a margin clear of its edges on each
// side, and the dialog shows the whole button.
TEST_F(ColorDialogTest, EachButtonIsWideEnoughForItsText) {
  // room is the button's client width; text is the drawn width of its caption.
  struct Fit {
    int id;
    LONG room, text;
    RECT button, client;
  };
  std::vector<Fit> fits;
  SetCommonDialogScript([&](HWND dialog) {
    Press(dialog, COLOR_MIX);  // the panel with "Add to Custom Colors" opens
    HDC dc = GetDC(dialog);
    // Measures in the font the dialog reports through WM_GETFONT, the one its buttons draw with.
    // The old object is selected back before the DC is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    for (int id : {COLOR_MIX, COLOR_ADD, IDOK, IDCANCEL}) {
      HWND button = GetDlgItem(dialog, id);
      char text[64] = {};
      GetWindowTextA(button, text, sizeof text);
      std::string shown = text;
      // The '&' only marks the mnemonic letter and is not drawn, so a caption "&OK" is measured as
      // "OK".
      std::erase(shown, '&');
      SIZE size{};
      GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
      Fit f{id, 0, size.cx, {}, {}};
      GetClientRect(button, &f.button);
      // A client rectangle starts at 0, so its right edge is the width.
      f.room = f.button.right;
      // Turns the button rectangle into dialog client coordinates, so its right edge can be
      // compared with the dialog's client width.
      MapWindowPoints(button, dialog, reinterpret_cast<POINT*>(&f.button), 2);
      GetClientRect(dialog, &f.client);
      fits.push_back(f);
    }
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    Press(dialog, IDCANCEL);
  });
  EXPECT_FALSE(ChooseColorA(&cc_));
  ASSERT_EQ(fits.size(), 4u);
  for (const Fit& f : fits) {
    SCOPED_TRACE(f.id);
    // Example: a 60-pixel caption needs a button at least 72 pixels wide.
    EXPECT_GE(f.room, f.text + 2 * kButtonTextMargin);
    EXPECT_LE(f.button.right, f.client.right);
  }
}

TEST_F(ColorDialogTest, CancelAndBadRecordsLeaveTheColour) {
  SetCommonDialogScript([](HWND dialog) {
    Press(dialog, COLOR_SWATCH1);
    Press(dialog, IDCANCEL);
  });
  EXPECT_FALSE(ChooseColorA(&cc_));
  // A cancel also returns FALSE; only an extended error of 0 tells it apart from a failure.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(cc_.rgbResult, RGB(1, 2, 3));
  cc_.lStructSize = 0;
  // Each bad record is checked right after its own call, because each call sets the extended error
  // anew.
  EXPECT_FALSE(ChooseColorA(&cc_));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  cc_.lStructSize = sizeof cc_;
  cc_.lpCustColors = nullptr;
  EXPECT_FALSE(ChooseColorA(&cc_));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

}  // namespace

namespace {

class ColorPanelTest : public ColorDialogTest {
 protected:
  static std::string EditText(HWND dialog, int id) {
    char text[16] = {};
    GetWindowTextA(GetDlgItem(dialog, id), text, sizeof text);
    return text;
  }
  TMessageBoxRecorder boxes_;
  // Sets the text, then sends the dialog the EN_CHANGE notification an edit's parent receives, so
  // the dialog takes the new value into its colour.
  static void Type(HWND dialog, int id, const char* text) {
    HWND edit = GetDlgItem(dialog, id);
    SetWindowTextA(edit, text);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
  }
};

TEST_F(ColorPanelTest, TypedColourIsChosenAndAddedToTheClickedCustomSwatch) {
  bool panelShown = false, mixEnabled = true;
  RECT shut{}, open{};
  SetCommonDialogScript([&](HWND dialog) {
    // Custom slot 3 is clicked first because that is the slot "Add to Custom Colors" is expected
    // to write.
    Press(dialog, COLOR_CUSTOM_SWATCH1 + 3);
    GetWindowRect(dialog, &shut);
    Press(dialog, COLOR_MIX);
    GetWindowRect(dialog, &open);
    panelShown = IsWindowVisible(GetDlgItem(dialog, COLOR_RED));
    mixEnabled = IsWindowEnabled(GetDlgItem(dialog, COLOR_MIX));
    Type(dialog, COLOR_RED, "200");
    // Green 300 and blue "x" are both out of range. The two queued IDOK answers cover the refusal
    // boxes, and the loop's three OK presses leave room for two refusals before the dialog closes.
    boxes_.answers = {IDOK, IDOK};
    Type(dialog, COLOR_GREEN, "300");  // the swatch takes the nearest value
    Type(dialog, COLOR_BLUE, "x");
    Press(dialog, COLOR_ADD);
    for (int refused = 0; refused < 3; ++refused) Press(dialog, IDOK);
  });
  ASSERT_TRUE(ChooseColorA(&cc_));
  EXPECT_TRUE(panelShown);
  // Once the panel is open, the button that opens it is disabled.
  EXPECT_FALSE(mixEnabled);
  // The shut window ends before the panel's edits; the open one holds them.
  EXPECT_GT(open.right - open.left, shut.right - shut.left);
  EXPECT_EQ(open.bottom - open.top, shut.bottom - shut.top);
  // 300 became 255, the nearest allowed value, and "x" became 0.
  EXPECT_EQ(cc_.rgbResult, RGB(200, 255, 0));
  EXPECT_EQ(custom_[3], RGB(200, 255, 0));
  // Slot 0 keeps its fixture value, so only the clicked slot was written.
  EXPECT_EQ(custom_[0], RGB(0, 10, 20));
}

TEST_F(ColorPanelTest, OkRefusesAPartOutOfRangeAndOffersTheNearestValue) {
  const char* const kRefusal = "Color: Enter a value between 0 and 255.";
  struct Case {
    const char* typed;
    const char* offered;
  };
  // Values above 255, including one far too large for an int, are offered as 255. A negative,
  // empty or partly non-numeric entry is offered as 0.
  for (const Case& c :
       {Case{"18255", "255"}, Case{"-1", "0"}, Case{"", "0"}, Case{"2x", "0"}, Case{"99999999999999", "255"}}) {
    // The recorder lives across the loop, so each case clears what earlier cases recorded.
    boxes_.asked.clear();
    boxes_.answers = {IDOK};
    // CC_FULLOPEN opens the panel from the start, so the edits can be typed into without pressing
    // the panel's button. Without CC_RGBINIT the dialog starts from black, so blue stays 0.
    cc_.Flags = CC_FULLOPEN;
    bool openAfterRefusal = false;
    std::string offered;
    HWND focus = nullptr, red = nullptr;
    SetCommonDialogScript([&](HWND dialog) {
      Type(dialog, COLOR_GREEN, "7");
      Type(dialog, COLOR_RED, c.typed);
      Press(dialog, IDOK);
      openAfterRefusal = IsWindowVisible(dialog);
      offered = EditText(dialog, COLOR_RED);
      focus = GetFocus();
      red = GetDlgItem(dialog, COLOR_RED);
      // The second OK accepts the value the refusal put into the edit.
      Press(dialog, IDOK);
    });
    ASSERT_TRUE(ChooseColorA(&cc_)) << c.typed;
    EXPECT_EQ(boxes_.asked, std::vector<std::string>{kRefusal}) << c.typed;
    EXPECT_TRUE(openAfterRefusal) << c.typed;
    EXPECT_EQ(offered, c.offered) << c.typed;
    EXPECT_EQ(focus, red) << c.typed;
    // Example: "18255" is offered as "255", giving RGB(255, 7, 0).
    EXPECT_EQ(cc_.rgbResult, RGB(std::stoi(c.offered), 7, 0)) << c.typed;
  }
}

TEST_F(ColorPanelTest, FlagsOpenOrLockThePanel) {
  struct Case {
    DWORD flags;
    bool shown, mixEnabled;
  };
  // No flag: the panel is shut and can be opened. CC_FULLOPEN: open, with its button disabled.
  // CC_PREVENTFULLOPEN: shut, with its button disabled.
  for (const Case& c : {Case{0, false, true}, Case{CC_FULLOPEN, true, false}, Case{CC_PREVENTFULLOPEN, false, false}}) {
    // CC_RGBINIT starts the dialog at RGB(1, 2, 3), so the red edit should read "1".
    cc_.Flags = c.flags | CC_RGBINIT;
    // Both start as the opposite of the expectation, so a script that never ran fails the checks.
    bool shown = !c.shown, mixEnabled = !c.mixEnabled;
    std::string red;
    SetCommonDialogScript([&](HWND dialog) {
      shown = IsWindowVisible(GetDlgItem(dialog, COLOR_RED));
      mixEnabled = IsWindowEnabled(GetDlgItem(dialog, COLOR_MIX));
      char text[8] = {};
      GetWindowTextA(GetDlgItem(dialog, COLOR_RED), text, sizeof text);
      red = text;
      Press(dialog, IDCANCEL);
    });
    EXPECT_FALSE(ChooseColorA(&cc_));
    EXPECT_EQ(shown, c.shown) << c.flags;
    EXPECT_EQ(mixEnabled, c.mixEnabled) << c.flags;
    // The red edit holds the starting colour even while the panel is hidden.
    EXPECT_EQ(red, "1") << "the panel shows the starting colour";
  }
}

}  // namespace
