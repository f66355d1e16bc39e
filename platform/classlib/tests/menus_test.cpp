/*
 * Tests shortcut text conversion and menus, both built in code and read from a form description.
 * TMenuItem changes are checked against the native HMENU at once, including radio grouping,
 * nesting and removal. Keyboard and mouse input is injected and messages are pumped to drive the
 * menus. The TMenuForm handlers append to Log, so each test compares the handlers that ran, in
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms_fixture.h"
#include "classlib/formtext.h"
#include "classlib/menus.h"
#include "win32/testing/windows.h"

namespace {

// Reads an entry's caption by position. The buffer is zero-filled, so the result is empty if
// nothing is written.
std::string EntryText(HMENU menu, int position) {
  char text[64] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// Moves the pointer first, then presses and releases at the same point, so the click lands where
// the pointer is.
void Click(int button, POINT at) {
  InjectMouseMove(at.x, at.y);
  InjectMouseButton(button, true, at.x, at.y);
  InjectMouseButton(button, false, at.x, at.y);
}

// Items of a pop-up opened at a point: 18 pixels each inside a 3-pixel frame.
POINT PopupItem(POINT opened, int index) { return {opened.x + 20, opened.y + 3 + 18 * index + 9}; }

// Builds its menus from kDescription. The handler names in that text resolve through the class
// info that StaticClassInfo registers below.
class TMenuForm : public TForm {
 public:
  CLASSLIB_CLASS_INFO
  explicit TMenuForm(TComponent* owner) : TForm(owner) {
    // Only the five listed objects are bound to fields. miLine and miExit are created but have no
    // field.
    ReadComponentText(kDescription, this,
                      {FormField("mmMain", mmMain), FormField("miFile", miFile), FormField("miOpen", miOpen),
                       FormField("pmLogo", pmLogo), FormField("miSwap", miSwap)});
    AfterConstruction();
  }

  TMainMenu* mmMain = nullptr;
  TMenuItem* miFile = nullptr;
  TMenuItem* miOpen = nullptr;
  TPopupMenu* pmLogo = nullptr;
  TMenuItem* miSwap = nullptr;
  std::vector<std::string> Log;

  void miFileClick(TObject*) { Log.push_back("file opens"); }
  void miOpenClick(TObject*) { Log.push_back("open"); }
  void miSwapClick(TObject*) { Log.push_back("swap"); }
  void pmLogoPopup(TObject*) { Log.push_back("popup"); }

 private:
  // The OnClick and OnPopup names in this text must match names that StaticClassInfo registers.
  // The test expects miOpen's stored ShortCut to read back as scCtrl | 'O'.
  static constexpr const char* kDescription = R"(
object fmMenu: TMenuForm
  Left = 40
  Top = 30
  BorderStyle = bsSingle
  ClientWidth = 240
  ClientHeight = 120
  Menu = mmMain
  PopupMenu = pmLogo
  Visible = True
  object mmMain: TMainMenu
    object miFile: TMenuItem
      Caption = '&File'
      OnClick = miFileClick
      object miOpen: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
        OnClick = miOpenClick
      end
      object miLine: TMenuItem
        Caption = '-'
      end
      object miExit: TMenuItem
        Caption = 'E&xit'
      end
    end
  end
  object pmLogo: TPopupMenu
    OnPopup = pmLogoPopup
    object miSwap: TMenuItem
      Caption = '&Swap'
      Hint = 'Swap the logo|Puts a new picture into the slot'
      HelpContext = 120
      OnClick = miSwapClick
    end
  end
end
)";
};

const TClassInfo& TMenuForm::StaticClassInfo() {
  using C = TMenuForm;
  // A function-local static, so the handler table is built once on first use.
  static const TClassInfo info(
      "TMenuForm", &TForm::StaticClassInfo(), {},
      {Handler<C>("miFileClick", &C::miFileClick), Handler<C>("miOpenClick", &C::miOpenClick),
       Handler<C>("miSwapClick", &C::miSwapClick), Handler<C>("pmLogoPopup", &C::pmLogoPopup)});
  return info;
}

using MenusTest = FormsTest;

}  // namespace

TEST(ShortCutTest, TextAndWordsMatch) {
  struct TCase {
    TShortCut Value;
    const char* Text;
  };
  // Each row is checked in both directions: value to text, and text back to the same value.
  const TCase cases[] = {{scCtrl | 'O', "Ctrl+O"},
                         {scShift | scCtrl | 'S', "Shift+Ctrl+S"},
                         {VK_F5, "F5"},
                         {VK_F12, "F12"},
                         {scShift | VK_DELETE, "Shift+Del"},
                         {scAlt | VK_BACK, "Alt+BkSp"},
                         {'7', "7"},
                         {VK_RETURN, "Enter"}};
  for (const TCase& c : cases) {
    EXPECT_EQ(ShortCutToText(c.Value), c.Text);
    EXPECT_EQ(TextToShortCut(c.Text), c.Value) << c.Text;
  }
  EXPECT_EQ(TextToShortCut("ctrl+o"), scCtrl | 'O') << "without regard to case";
  EXPECT_EQ(TextToShortCut("Ctrl+Foo"), scNone);
  EXPECT_EQ(TextToShortCut(""), scNone);
  EXPECT_EQ(ShortCutToText(scCtrl | 0xE9), "") << "a key without a name";
  // ShortCut combines a key and a shift state into the same value as the scCtrl | 'O' form.
  EXPECT_EQ(ShortCut('O', TShiftState{ssCtrl}), scCtrl | 'O');
  WORD key;
  TShiftState shift;
  ShortCutToKey(scAlt | scShift | VK_F1, key, shift);
  EXPECT_EQ(key, VK_F1);
  EXPECT_EQ(shift, (TShiftState{ssAlt, ssShift}));
}

TEST_F(MenusTest, ItemsShowInTheirHandleAsTheyChange) {
  TPopupMenu menu(nullptr);
  auto* open = new TMenuItem(&menu);
  open->SetCaption("&Open");
  open->SetShortCut(scCtrl | 'O');
  auto* line = new TMenuItem(&menu);
  line->SetCaption("-");
  auto* quit = new TMenuItem(&menu);
  quit->SetCaption("&Quit");
  menu.Items()->Add(open);
  menu.Items()->Add(quit);
  // Inserting at 1 puts the separator between Open and Quit, giving the order Open, line, Quit.
  menu.Items()->Insert(1, line);
  HMENU h = menu.Handle();
  ASSERT_EQ(GetMenuItemCount(h), 3);
  // The shortcut's text follows the caption after a tab.
  EXPECT_EQ(EntryText(h, 0), "&Open\tCtrl+O");
  EXPECT_NE(GetMenuState(h, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_EQ(GetMenuItemID(h, 2), quit->Command());

  quit->SetChecked(true);
  open->SetEnabled(false);
  EXPECT_NE(GetMenuState(h, 2, MF_BYPOSITION) & MF_CHECKED, 0u);
  EXPECT_NE(GetMenuState(h, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
  line->SetVisible(false);
  // Hiding removes the entry, so Quit moves from position 2 to 1. The checks below rely on that.
  EXPECT_EQ(GetMenuItemCount(h), 2) << "a hidden item has no entry";

  // An item that gets a child becomes a pop-up of the same handle.
  auto* recent = new TMenuItem(&menu);
  recent->SetCaption("logo.sys");
  quit->Add(recent);
  EXPECT_EQ(menu.Handle(), h);
  // Quit is at position 1 because the separator is hidden.
  EXPECT_EQ(GetSubMenu(h, 1), quit->Handle());
  EXPECT_EQ(EntryText(quit->Handle(), 0), "logo.sys");
  // Deleting the child takes it out of its parent, so Quit has no children left.
  delete recent;
  EXPECT_EQ(quit->Count(), 0);
  EXPECT_EQ(GetMenuItemID(h, 1), quit->Command()) << "no children: a plain item again";

  menu.Items()->Remove(line);
  // Remove only detaches the item, so the test still has to delete it.
  EXPECT_EQ(line->Parent(), nullptr);
  EXPECT_THROW(menu.Items()->Insert(0, open), EMenuError) << "already in the menu";
  // Index 5 lies past the end of the items.
  EXPECT_THROW(menu.Items()->Insert(5, line), EMenuError);
  delete line;
}

TEST_F(MenusTest, RadioItemsOfAGroupCheckOneAtATime) {
  TPopupMenu menu(nullptr);
  TMenuItem* items[4];
  for (int i = 0; i < 4; ++i) {
    items[i] = new TMenuItem(&menu);
    items[i]->SetCaption("Item" + std::to_string(i));
    // Items 0–2 are radio items and item 3 is not. Items 0 and 1 form group 1, and items 2 and 3
    // form group 2.
    items[i]->SetRadioItem(i < 3);
    items[i]->SetGroupIndex(i < 2 ? 1 : 2);
    menu.Items()->Add(items[i]);
  }
  items[3]->SetChecked(true);  // not a radio item
  items[2]->SetChecked(true);  // group 2
  items[0]->SetChecked(true);
  // Checking item 1 unchecks item 0, which is in the same group. Item 2 is in another group, and
  // item 3 is not a radio item.
  items[1]->SetChecked(true);  // unchecks item 0 only
  EXPECT_FALSE(items[0]->Checked());
  EXPECT_TRUE(items[1]->Checked());
  EXPECT_TRUE(items[2]->Checked());
  EXPECT_TRUE(items[3]->Checked());
  // The uncheck also reaches the native handle.
  EXPECT_EQ(GetMenuState(menu.Handle(), 0, MF_BYPOSITION) & MF_CHECKED, 0u);
}

TEST_F(MenusTest, FormDescriptionBuildsTheMenusAndTheBarTakesARow) {
  auto* form = new TMenuForm(Application);
  ASSERT_EQ(form->Menu(), form->mmMain);
  EXPECT_EQ(form->PopupMenu(), form->pmLogo);
  ASSERT_EQ(form->mmMain->Items()->Count(), 1);
  EXPECT_EQ(form->miFile->Count(), 3);
  EXPECT_EQ(form->miOpen->GetShortCut(), scCtrl | 'O');
  // The menu bar is added to the window's height, not taken from the stored client height.
  EXPECT_EQ(form->ClientHeight(), 120) << "the stored client height is below the bar";
  RECT client, frame;
  GetClientRect(form->Handle(), &client);
  GetWindowRect(form->Handle(), &frame);
  EXPECT_EQ(client.bottom, 120);
  EXPECT_EQ(GetMenu(form->Handle()), form->mmMain->Handle());
  POINT origin{0, 0};
  ClientToScreen(form->Handle(), &origin);
  // The client area starts at least one menu-bar height below the top of the window frame.
  EXPECT_GE(origin.y - frame.top, GetSystemMetrics(SM_CYMENU));
  delete form;
}

TEST_F(MenusTest, ShortcutsAndTheBarReachTheItems) {
  auto* form = new TMenuForm(Application);
  PumpMessages();
  InjectKey(VK_CONTROL, true);
  InjectKey('O', true);
  InjectKey('O', false);
  InjectKey(VK_CONTROL, false);
  // Ctrl+O runs miOpen's OnClick directly. The pop-up does not open, so "file opens" is not
  // logged.
  PumpMessages();
  EXPECT_EQ(form->Log, (std::vector<std::string>{"open"}));

  form->miOpen->SetEnabled(false);
  InjectKey(VK_CONTROL, true);
  InjectKey('O', true);
  InjectKey('O', false);
  InjectKey(VK_CONTROL, false);
  PumpMessages();
  EXPECT_EQ(form->Log.size(), 1u) << "a disabled item takes no shortcut";
  form->miOpen->SetEnabled(true);

  // The title "File", then its first item: the title's OnClick runs as its pop-up opens.
  form->Log.clear();
  RECT title;
  ASSERT_TRUE(GetMenuItemRect(form->Handle(), form->mmMain->Handle(), 0, &title));
  // Clicks the centre of the File title, which opens its pop-up and runs miFile's OnClick.
  Click(host::InputEvent::Left, {(title.left + title.right) / 2, (title.top + title.bottom) / 2});
  // Uses the same layout as PopupItem for index 0: 20 pixels in, then the 3-pixel frame plus half
  // of an 18-pixel row below the title.
  Click(host::InputEvent::Left, {title.left + 20, title.bottom + 3 + 9});
  PumpMessages();
  PumpMessages();
  EXPECT_EQ(form->Log, (std::vector<std::string>{"file opens", "open"}));
  delete form;
}

TEST_F(MenusTest, RightClickPopsUpTheMenuOfTheControlOrItsParent) {
  auto* form = new TMenuForm(Application);
  std::vector<std::string> log;
  auto* box = new TLoggingControl(form, log, "box");
  box->SetBounds(10, 10, 50, 50);
  box->SetParent(form);
  PumpMessages();
  // The point (20, 20) lies inside the box, which is placed at (10, 10). The test expects the
  // form's pmLogo to pop up and the form to be the pop-up component.
  TPoint at = form->ClientToScreen(TPoint{20, 20});
  Click(host::InputEvent::Right, at);
  // OnPopup logs "popup" before the first item, Swap, is clicked.
  Click(host::InputEvent::Left, PopupItem(at, 0));
  PumpMessages();
  EXPECT_EQ(form->Log, (std::vector<std::string>{"popup", "swap"}));
  EXPECT_EQ(form->pmLogo->PopupComponent(), form);

  form->Log.clear();
  // With AutoPopup off, a right click opens nothing and logs nothing.
  form->pmLogo->SetAutoPopup(false);
  Click(host::InputEvent::Right, at);
  PumpMessages();
  EXPECT_TRUE(form->Log.empty());

  // Deleting a menu clears the form's reference to it. For the main menu, the native bar is
  // detached as well.
  delete form->pmLogo;
  EXPECT_EQ(form->PopupMenu(), nullptr) << "the form forgets a freed pop-up menu";
  delete form->mmMain;
  EXPECT_EQ(form->Menu(), nullptr);
  EXPECT_EQ(GetMenu(form->Handle()), nullptr);
  delete form;
}

TEST_F(MenusTest, AMenuFindsItsItemsByCommandHandleAndShortcut) {
  auto* form = new TMenuForm(Application);
  EXPECT_EQ(form->miSwap->Hint(), "Swap the logo|Puts a new picture into the slot");
  EXPECT_EQ(form->miSwap->HelpContext(), 120);
  TMenu* bar = form->mmMain;
  // The command search descends into miFile's sub-items to reach miOpen.
  EXPECT_EQ(bar->FindItem(form->miOpen->Command(), fkCommand), form->miOpen) << "at any depth";
  EXPECT_EQ(bar->FindItem(reinterpret_cast<UINT_PTR>(form->miFile->Handle()), fkHandle), form->miFile);
  EXPECT_EQ(bar->FindItem(scCtrl | 'O', fkShortCut), form->miOpen);
  // Each menu searches only its own items.
  EXPECT_EQ(bar->FindItem(form->miSwap->Command(), fkCommand), nullptr) << "another menu's item";
  EXPECT_EQ(form->pmLogo->FindItem(form->miSwap->Command(), fkCommand), form->miSwap);
  EXPECT_EQ(bar->FindItem(0, fkHandle), nullptr);
  EXPECT_EQ(bar->FindItem(scNone, fkShortCut), nullptr);
  EXPECT_EQ(bar->FindItem(0x10000, fkCommand), nullptr);
  delete form;
}
