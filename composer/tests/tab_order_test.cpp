// Tab and Shift+Tab through Tarnquill's buttons row by row as the window shows them, also after a
// click on one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logo_form_fixture.h"
#include "win32/testing/windows.h"

namespace {

std::string FocusedName(TfmLogo* form) {
  TWinControl* active = form->ActiveControl();
  return active ? active->Name() : "(none)";
}

// The controls that `count` presses of Tab (Shift+Tab when `back`) reach from `start`.
std::vector<std::string> TabWalk(TfmLogo* form, TWinControl* start, int count, bool back) {
  start->SetFocus();
  PumpMessages();
  std::vector<std::string> walk{FocusedName(form)};
  for (int i = 0; i < count; ++i) {
    if (back) InjectKey(VK_SHIFT, true);
    InjectKey(VK_TAB, true);
    InjectKey(VK_TAB, false);
    if (back) InjectKey(VK_SHIFT, false);
    PumpMessages();
    walk.push_back(FocusedName(form));
  }
  return walk;
}

TEST_F(LogoFormTest, TabGoesThroughTheButtonsRowByRow) {
  TfmLogo* form = MakeForm();
  form->Show();
  PumpMessages();
  const std::vector<std::string> rows = {"btLogo", "btPreview", "btAnimation", "btStartup",
                                         "btSave", "btCancel",  "btHelp"};
  EXPECT_EQ(TabWalk(form, form->btLogo, 6, false), rows);
  EXPECT_EQ(TabWalk(form, form->btHelp, 6, true), std::vector<std::string>(rows.rbegin(), rows.rend()));
  FreeForm(form);
}

// A click gives the button the focus, so Tab goes on from the button clicked.
TEST_F(LogoFormTest, TabAfterAClickGoesOnFromTheButtonClicked) {
  TfmLogo* form = MakeForm();
  form->Show();
  PumpMessages();
  const std::pair<ToxButton*, std::string> cases[] = {
      {form->btAnimation, "btStartup"}, {form->btAnimation, "btStartup"}, {form->btSelect, "btLogo"}};
  for (auto [button, next] : cases) {
    SCOPED_TRACE(button->Name());
    form->Lista->SetFocus();
    PumpMessages();
    const POINT p = button->ClientToScreen({button->Width() / 2, button->Height() / 2});
    InjectMouseMove(p.x, p.y);
    InjectMouseButton(host::InputEvent::Left, true, p.x, p.y);
    InjectMouseButton(host::InputEvent::Left, false, p.x, p.y);
    PumpMessages();
    EXPECT_EQ(FocusedName(form), button->Name());
    InjectKey(VK_TAB, true);
    InjectKey(VK_TAB, false);
    PumpMessages();
    EXPECT_EQ(FocusedName(form), next);
  }
  FreeForm(form);
}

}  // namespace
