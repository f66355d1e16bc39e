/*
 * Tests how controls report changes to each other through CM_ notifications, how a parent reflects
 * Windows notifications back to its child as CN_ messages, where a broadcast stops, how a window
 * procedure can be swapped, and how a window is rebuilt or refused. TNotifiedBox is the probe in
 * each test: it logs CM_ messages into a vector the test owns, answers CM_BUTTONPRESSED with a
 * preset value, and answers reflected CN_COMMAND and CN_DRAWITEM itself.
 */
#include <gtest/gtest.h>

#include "forms_fixture.h"

namespace {

// Logs the class library's notifications it receives, and answers some of them.
class TNotifiedBox : public TCustomControl {
 public:
  // The box does not own the log vector; when no vector is given, nothing is logged.
  explicit TNotifiedBox(TComponent* owner, std::vector<UINT>* log = nullptr) : TCustomControl(owner), log_(log) {}
  LRESULT ButtonPressedAnswer = 0;
  std::vector<UINT> Reflected;

  void WndProc(TMessage& Message) override {
    // Only the CM_ range is logged, so reflected CN_ messages and plain window messages stay out
    // and a case can compare the exact list it expects.
    if (log_ && Message.Msg >= CM_BASE && Message.Msg < CN_BASE) log_->push_back(Message.Msg);
    // This is answered here without calling the inherited handler, so a broadcast sees exactly
    // ButtonPressedAnswer.
    if (Message.Msg == CM_BUTTONPRESSED) {
      Message.Result = ButtonPressedAnswer;
      return;
    }
    // Both reflected notifications are recorded and answered with 7, a value the test can
    // recognise in what SendMessageA returns.
    if (Message.Msg == CN_COMMAND || Message.Msg == CN_DRAWITEM) {
      Reflected.push_back(Message.Msg);
      Message.Result = 7;
      return;
    }
    TCustomControl::WndProc(Message);
  }

 private:
  std::vector<UINT>* log_;
};

}  // namespace

TEST_F(FormsTest, PropertyChangesSendTheirNotifications) {
  TForm form(nullptr);
  std::vector<UINT> log;
  auto* box = new TNotifiedBox(&form, &log);
  box->SetParent(&form);
  struct TCase {
    const char* Name;
    std::function<void()> Change;
    std::vector<UINT> Sent;
  };
  TFont bold;
  bold.SetStyle({fsBold});
  // The cases run in order on the same box and form, so each starts from the state the earlier
  // ones left. "same text" sends nothing because the text was just set to it, and "parent's
  // colour" reaches the box only because "parent colour" made the box follow the form.
  const TCase cases[] = {
      {"text", [&] { box->SetText("Logo"); }, {CM_TEXTCHANGED}},
      {"same text", [&] { box->SetText("Logo"); }, {}},
      {"colour", [&] { box->SetColor(clRed); }, {CM_COLORCHANGED}},
      {"font", [&] { box->SetFont(&bold); }, {CM_FONTCHANGED}},
      {"enabled", [&] { box->SetEnabled(false); }, {CM_ENABLEDCHANGED}},
      {"visible", [&] { box->SetVisible(false); }, {CM_VISIBLECHANGED}},
      {"cursor", [&] { box->SetCursor(crHandPoint); }, {CM_CURSORCHANGED}},
      {"show hint", [&] { box->SetShowHint(true); }, {CM_SHOWHINTCHANGED}},
      {"parent colour", [&] { box->SetParentColor(true); }, {CM_PARENTCOLORCHANGED, CM_COLORCHANGED}},
      {"parent's colour", [&] { form.SetColor(clYellow); }, {CM_PARENTCOLORCHANGED, CM_COLORCHANGED}},
      {"parent font", [&] { box->SetParentFont(true); }, {CM_PARENTFONTCHANGED, CM_FONTCHANGED}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    log.clear();
    c.Change();
    EXPECT_EQ(log, c.Sent);
  }
  // After the loop the box still follows the form: it has the form's yellow, and taking the
  // parent's font dropped the bold style set earlier.
  EXPECT_EQ(box->Color(), clYellow);
  EXPECT_TRUE(box->ParentColor());
  EXPECT_FALSE(box->Font()->Style().Contains(fsBold));
  // A colour of its own ends following the parent.
  box->SetColor(clBlue);
  // Once the box has its own colour, the form's change to green no longer reaches it.
  form.SetColor(clGreen);
  EXPECT_EQ(box->Color(), clBlue);
  EXPECT_FALSE(box->ParentColor());
}

TEST_F(FormsTest, ParentShowHintFollowsTheParentUntilSetOwn) {
  TForm form(nullptr);
  auto* panel = new TNotifiedBox(&form);
  panel->SetParent(&form);
  auto* box = new TNotifiedBox(&form);
  // The box sits two levels down, under the panel, so the form's ShowHint reaches it through the
  // panel.
  box->SetParent(panel);
  form.SetShowHint(true);
  EXPECT_TRUE(panel->ShowHint());
  EXPECT_TRUE(box->ShowHint());
  // Setting its own value clears ParentShowHint, so turning the form off and on afterwards leaves
  // the box at false.
  box->SetShowHint(false);
  EXPECT_FALSE(box->ParentShowHint());
  form.SetShowHint(false);
  form.SetShowHint(true);
  EXPECT_FALSE(box->ShowHint());
}

TEST_F(FormsTest, BroadcastStopsAtTheFirstAnswer) {
  TForm form(nullptr);
  std::vector<TNotifiedBox*> boxes;
  // The children answer 0, 5 and 9 in the order they are parented. The first 0 lets the broadcast
  // go on and the 5 ends it, so a 9 would mean it went too far or ran in another order.
  for (LRESULT answer : {0, 5, 9}) {
    auto* b = new TNotifiedBox(&form);
    b->ButtonPressedAnswer = answer;
    b->SetParent(&form);
    boxes.push_back(b);
  }
  TMessage m{CM_BUTTONPRESSED, 3, reinterpret_cast<LPARAM>(boxes[0]), 0};
  form.Broadcast(m);
  EXPECT_EQ(m.Result, 5);
}

TEST_F(FormsTest, ParentReflectsItsChildsNotificationsBack) {
  TForm form(nullptr);
  auto* box = new TNotifiedBox(&form);
  box->SetParent(&form);
  // The colour is set here so the background reported by the colour request below can be checked
  // as red.
  box->SetColor(clRed);
  HWND child = box->Handle();

  // WM_COMMAND names the child by its window handle in lParam; the form passes it on as CN_COMMAND
  // and returns the child's 7.
  EXPECT_EQ(SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(1, 0), reinterpret_cast<LPARAM>(child)), 7);
  // WM_DRAWITEM names the child by its control id in wParam instead, so the id is read from the
  // child's window.
  WPARAM id = static_cast<WPARAM>(GetWindowLongA(child, GWL_ID));
  EXPECT_EQ(SendMessageA(form.Handle(), WM_DRAWITEM, id, 0), 7);
  EXPECT_EQ(box->Reflected, (std::vector<UINT>{CN_COMMAND, CN_DRAWITEM}));

  // Colour requests: the child's brush, text and background colours from its font and colour.
  HDC dc = GetDC(form.Handle());
  // For WM_CTLCOLORSTATIC the form returns the child's brush handle and sets the context's
  // background and text colours, which are read back below.
  LRESULT brush =
      SendMessageA(form.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child));
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(box->Brush()->Handle()));
  EXPECT_EQ(GetBkColor(dc), ColorToRGB(clRed));
  EXPECT_EQ(GetTextColor(dc), ColorToRGB(box->Font()->Color()));
  ReleaseDC(form.Handle(), dc);
}

TEST_F(FormsTest, WindowProcCanBeReplacedAndChained) {
  TForm form(nullptr);
  auto* box = new TNotifiedBox(&form);
  box->SetParent(&form);
  std::vector<UINT> seen;
  // The current handler is kept so the replacement can chain to it and the original can be put
  // back.
  auto inherited = box->WindowProc;
  box->WindowProc = [&](TMessage& m) {
    if (m.Msg == CM_TEXTCHANGED) seen.push_back(m.Msg);
    inherited(m);
  };
  box->SetText("x");
  EXPECT_EQ(seen, (std::vector<UINT>{CM_TEXTCHANGED}));
  // The original is restored before the test ends, because the replacement refers to locals of the
  // test that go away while the box lives on with the form.
  box->WindowProc = inherited;
}

TEST_F(FormsTest, RecreatingAWindowKeepsItsTextAndChildren) {
  TForm form(nullptr);
  auto* panel = new TNotifiedBox(&form);
  panel->SetParent(&form);
  auto* inner = new TNotifiedBox(&form);
  inner->SetParent(panel);
  panel->SetText("Tools");
  HWND before = panel->Handle();
  HWND innerBefore = inner->Handle();
  // Rebuilding the panel destroys its window and its child's window, then makes new ones. The old
  // handles stop being windows, inner is again a child of the panel, the text survives, and
  // FindControl maps the new handle back to the same object.
  panel->RecreateWnd();
  EXPECT_FALSE(IsWindow(before));
  EXPECT_FALSE(IsWindow(innerBefore));
  EXPECT_TRUE(IsChild(panel->Handle(), inner->Handle()));
  char text[16] = {};
  GetWindowTextA(panel->Handle(), text, sizeof text);
  EXPECT_STREQ(text, "Tools");
  EXPECT_EQ(TWinControl::FindControl(inner->Handle()), inner);
}

TEST_F(FormsTest, ChildWithoutParentWindowCannotMakeItsWindow) {
  TNotifiedBox orphan(nullptr);
  orphan.SetName("orphan");
  try {
    // With no parent window HandleNeeded must throw EInvalidOperation, whose message carries the
    // name set above; FAIL runs only if the call returns.
    orphan.HandleNeeded();
    FAIL() << "a window without parent";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message, "Control 'orphan' has no parent window");
  }
}
