/*
 * Checks the window functions against fixed numbers, message orders and state. Each test makes
 * windows with the UserTest fixture's Top and Child helpers, acts on them, and compares the
 * result. Message orders are read back through Messages and Trace after log is cleared. answer
 * lets a test see or answer a message before default handling. The expected sizes come from the
 * classic metrics that MetricsAreTheClassicOnes checks, such as a 1024x768 screen, an 18-pixel
 * caption and 4-pixel sizing frames.
 */
#include <vector>

#include "user_test_support.h"

namespace {

class UserWindows : public UserTest {};

TEST_F(UserWindows, ClientAreaFollowsTheFrameStyles) {
  struct Case {
    const char* name;
    DWORD style, exStyle;
    RECT client;  // in window coordinates of a 200x100 window
  };
  // Each client rectangle is the 200x100 window less its frame. For "fixed caption", a 3-pixel
  // dialog frame plus the 18-pixel caption put the top at 21, leaving 194x76. "sizeable" uses the
  // 4-pixel frame, so 4+18=22. The scroll bar case takes a 2-pixel edge and then 16 pixels for
  // each bar: 200-2-16=182. The tool window's 19 shows a caption two pixels lower than the normal
  // 18.
  const Case cases[] = {
      {"popup", WS_POPUP, 0, {0, 0, 200, 100}},
      {"border", WS_POPUP | WS_BORDER, 0, {1, 1, 199, 99}},
      {"fixed caption", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {3, 21, 197, 97}},
      {"sizeable", WS_OVERLAPPEDWINDOW, 0, {4, 22, 196, 96}},
      {"modal frame", WS_POPUP, WS_EX_DLGMODALFRAME, {3, 3, 197, 97}},
      {"client edge and scroll bars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, {2, 2, 182, 82}},
      {"tool window", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {3, 19, 197, 97}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = Top(100, 50, 200, 100, c.style, kPlain, c.exStyle);
    RECT r;
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, c.client.right - c.client.left);
    EXPECT_EQ(r.bottom, c.client.bottom - c.client.top);
    POINT p{0, 0};
    ClientToScreen(w, &p);
    EXPECT_EQ(p.x, 100 + c.client.left);
    EXPECT_EQ(p.y, 50 + c.client.top);
    // AdjustWindowRectEx is the inverse of the client computation; growing the client size by the
    // same style, with no menu, must give back exactly 200x100.
    RECT adjusted{0, 0, r.right, r.bottom};
    AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
    EXPECT_EQ(adjusted.right - adjusted.left, 200);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 100);
    DestroyWindow(w);
  }
}

TEST_F(UserWindows, CreationSendsNcCreateCreateSizeMoveWithTheCreateStruct) {
  // Static, so the capture-less lambda below can name it. Its address, passed as the creation
  // parameter, must come back as lpCreateParams in WM_CREATE.
  static int param = 5;
  answer = [](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
    if (m == WM_CREATE) {
      EXPECT_EQ(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams, &param);
    }
    return false;
  };
  HWND w = CreateWindowExA(0, kPlain, "made", WS_POPUP, 1, 2, 30, 40, nullptr, nullptr, nullptr, &param);
  ASSERT_TRUE(w);
  EXPECT_EQ(Messages(w, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  char text[8];
  GetWindowTextA(w, text, sizeof text);
  EXPECT_STREQ(text, "made");
  DestroyWindow(w);

  // Answering WM_CREATE with -1 makes creation fail, so CreateWindowExA must return null.
  answer = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    r = -1;
    return m == WM_CREATE;
  };
  EXPECT_EQ(CreateWindowExA(0, kPlain, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(UserWindows, DestroyOrderOwnedFirstThenDestroyDownwardsAndNcDestroyUpwards) {
  HWND parent = Top(0, 0, 100, 100);
  HWND child = Child(parent, 0, 0, 10, 10);
  HWND grandChild = Child(child, 0, 0, 5, 5);
  // A WS_POPUP given a parent becomes owned, not a child; GetParent still reports the owner for
  // it.
  HWND owned = CreateWindowExA(0, kPlain, "", WS_POPUP, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetParent(owned), parent);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
  log.clear();
  EXPECT_TRUE(DestroyWindow(parent));
  using P = std::pair<HWND, UINT>;
  // Owned windows go entirely first. Then WM_DESTROY runs down from the parent to the grandchild,
  // and WM_NCDESTROY comes back up from the grandchild.
  EXPECT_EQ(Trace({WM_DESTROY, WM_NCDESTROY}), (std::vector<P>{{owned, WM_DESTROY},
                                                               {owned, WM_NCDESTROY},
                                                               {parent, WM_DESTROY},
                                                               {child, WM_DESTROY},
                                                               {grandChild, WM_DESTROY},
                                                               {grandChild, WM_NCDESTROY},
                                                               {child, WM_NCDESTROY},
                                                               {parent, WM_NCDESTROY}}));
  for (HWND w : {parent, child, grandChild, owned}) EXPECT_FALSE(IsWindow(w));
}

TEST_F(UserWindows, SetWindowPosReportsChangesAndTopmostStaysAbove) {
  HWND a = Top(0, 0, 50, 50);
  HWND b = Top(0, 0, 50, 50);
  log.clear();
  // 70x80 at 5,6 gives a bottom of 6+80=86, checked below.
  SetWindowPos(a, HWND_TOPMOST, 5, 6, 70, 80, SWP_NOACTIVATE);
  EXPECT_EQ(Messages(a, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  RECT r;
  GetWindowRect(a, &r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.bottom, 86);
  EXPECT_TRUE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
  BringWindowToTop(b);  // an ordinary window stays below the topmost one
  EXPECT_EQ(GetTopWindow(nullptr), a);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), a);
  log.clear();
  MoveWindow(b, 0, 0, 50, 50, TRUE);  // no change: neither WM_MOVE nor WM_SIZE
  EXPECT_TRUE(Messages(b, {WM_MOVE, WM_SIZE}).empty());
  // Hiding is seen in WM_WINDOWPOSCHANGED's flags.
  UINT flags = 0;
  // flags is captured by reference, so ShowWindow's WM_WINDOWPOSCHANGED for b can be read after
  // the call.
  answer = [&](HWND w, UINT m, WPARAM, LPARAM lp, LRESULT&) {
    if (w == b && m == WM_WINDOWPOSCHANGED) flags = reinterpret_cast<WINDOWPOS*>(lp)->flags;
    return false;
  };
  ShowWindow(b, SW_HIDE);
  EXPECT_TRUE(flags & SWP_HIDEWINDOW);
  EXPECT_FALSE(IsWindowVisible(b));
}

TEST_F(UserWindows, RelationsMappingLongsAndProperties) {
  HWND top = Top(100, 100, 200, 200);
  HWND child = Child(top, 10, 20, 50, 50, WS_CHILD | WS_VISIBLE | WS_BORDER);
  SetWindowLongA(child, GWL_ID, 17);
  EXPECT_EQ(GetWindowLongA(child, GWL_ID), 17);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_TRUE(IsChild(top, child));
  EXPECT_EQ(GetWindow(top, GW_CHILD), child);
  EXPECT_EQ(GetAncestor(child, GA_ROOT), top);
  POINT p{0, 0};
  MapWindowPoints(child, top, &p, 1);
  // The child sits at 10,20 and has a 1-pixel border, so its client origin maps to 11,21.
  EXPECT_EQ(p.x, 11);  // inside the border
  EXPECT_EQ(p.y, 21);
  // 15,25 lies inside the child's 10..60 by 20..70 rectangle; 150,150 lies outside it, so the top
  // window itself is returned.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 25}), child);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{150, 150}), top);

  int data = 0;
  // Property names match without regard to case, so "OWNER" and "owner" find the same entry.
  EXPECT_TRUE(SetPropA(child, "Owner", &data));
  EXPECT_EQ(GetPropA(child, "OWNER"), &data);
  EXPECT_EQ(RemovePropA(child, "owner"), &data);
  EXPECT_EQ(GetPropA(child, "Owner"), nullptr);

  // SetParent returns the previous parent.
  EXPECT_EQ(SetParent(child, nullptr), top);
  EXPECT_FALSE(IsChild(top, child));
}

TEST_F(UserWindows, DisablingTakesTheFocusAndCloseDestroysByDefault) {
  HWND top = Top(0, 0, 100, 100);
  HWND child = Child(top, 0, 0, 10, 10);
  SetFocus(child);
  EXPECT_EQ(GetFocus(), child);
  // EnableWindow returns whether the window was disabled before, so FALSE here. Disabling the
  // focused child also clears the focus.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_EQ(GetFocus(), nullptr);
  // Default handling turns SC_CLOSE into WM_CLOSE, and WM_CLOSE into destruction.
  PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
  PumpMessages();
  EXPECT_EQ(Messages(top, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(UserWindows, DefaultPositionsCascadeAndStartAgainWhenTheNextWouldNotFit) {
  auto placed = [](HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return std::pair<int, int>{r.left, r.top};
  };
  // The cascade moves each default-placed window down and right by a caption plus a frame.
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // A window nearly the screen's size fits only at the corner, so the cascade starts there again.
  HWND big = Top(CW_USEDEFAULT, 0, 1010, 750, WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(placed(big), (std::pair{0, 0}));
  // The second big window would not fit one step in (22+1010 passes 1024 with the classic
  // metrics), so it starts at the corner again.
  EXPECT_EQ(placed(Top(CW_USEDEFAULT, 0, 1010, 750, WS_OVERLAPPEDWINDOW)), (std::pair{0, 0}));
  EXPECT_EQ(placed(Top(CW_USEDEFAULT, 0, 100, 80, WS_OVERLAPPEDWINDOW)), (std::pair{step, step}));
  // CW_USEDEFAULT as the width also chooses the size, which is 768 wide here.
  HWND sized = Top(CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(placed(sized), (std::pair{2 * step, 2 * step}));
  RECT r;
  GetWindowRect(sized, &r);
  EXPECT_EQ(r.right - r.left, 768);
  // An explicit position takes no step; children are not cascaded.
  EXPECT_EQ(placed(Top(5, 6, 100, 80, WS_OVERLAPPEDWINDOW)), (std::pair{5, 6}));
  // The explicit window at 5,6 did not advance the cascade, so this one takes the third step.
  EXPECT_EQ(placed(Top(CW_USEDEFAULT, 0, 100, 80, WS_OVERLAPPEDWINDOW)), (std::pair{3 * step, 3 * step}));
  // A child asking for the default position is put at its parent's client origin, not cascaded.
  HWND child = Child(big, CW_USEDEFAULT, 0, 10, 10);
  POINT origin{0, 0};
  MapWindowPoints(child, big, &origin, 1);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
}

TEST_F(UserWindows, CancelModeReleasesTheWindowsCapture) {
  HWND a = Top(0, 0, 50, 50), b = Top(60, 0, 50, 50);
  SetCapture(a);
  SendMessageA(b, WM_CANCELMODE, 0, 0);
  // WM_CANCELMODE sent to b does not touch a's capture; only the capturing window's own
  // WM_CANCELMODE releases it.
  EXPECT_EQ(GetCapture(), a) << "another window's capture stays";
  SendMessageA(a, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserWindows, MetricsAreTheClassicOnes) {
  const std::pair<int, int> metrics[] = {
      {SM_CXVSCROLL, 16}, {SM_CYHSCROLL, 16},  {SM_CYCAPTION, 18}, {SM_CXBORDER, 1},  {SM_CXFRAME, 4},
      {SM_CXDLGFRAME, 3}, {SM_CXEDGE, 2},      {SM_CXICON, 32},    {SM_CXSMICON, 16}, {SM_CXCURSOR, 32},
      {SM_CYMENU, 18},    {SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768},
  };
  // The metric index is printed on failure to tell the entries apart.
  for (auto [index, value] : metrics) EXPECT_EQ(GetSystemMetrics(index), value) << index;
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  // The work area spans the whole 1024-pixel screen width.
  EXPECT_EQ(work.right, 1024);
}

TEST_F(UserWindows, AWindowIsKeptWholeInTheWorkArea) {
  struct Case {
    int x, y, width, height;
    POINT at;
  };
  // Worked values: 1000+300 passes 1024, so x becomes 1024-300=724, and y becomes 768-200=568. A
  // 10x10 window far below ends at 768-10=758.
  const Case cases[] = {
      {100, 50, 300, 200, {100, 50}},  // inside: stays
      {1000, 800, 300, 200, {724, 568}},  // beyond the right and bottom: whole at the edges
      {-40, -10, 300, 200, {0, 0}},  // beyond the left and top
      {5, 5, 1200, 900, {0, 0}},  // larger than the work area: from its left and top
      {-32768, 32767, 10, 10, {0, 758}},  // far out either way
  };
  for (const Case& c : cases) {
    const POINT at = InsideWorkArea(c.x, c.y, c.width, c.height);
    EXPECT_EQ(at.x, c.at.x) << c.x << "," << c.y;
    EXPECT_EQ(at.y, c.at.y) << c.x << "," << c.y;
  }
}

}  // namespace

TEST_F(UserWindows, PlacementKeepsTheNormalRectangleWhileMinimisedOrMaximised) {
  HWND w = Top(30, 40, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  ASSERT_TRUE(GetWindowPlacement(w, &p));
  // A visible window that was never minimised or maximised reports SW_SHOWNORMAL.
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  auto normal = [&] {
    GetWindowPlacement(w, &p);
    const RECT r = p.rcNormalPosition;
    return std::vector<LONG>{r.left, r.top, r.right, r.bottom};
  };
  EXPECT_EQ(normal(), (std::vector<LONG>{30, 40, 230, 140}));

  // Maximising fills the screen width, but rcNormalPosition keeps 30,40,230,140 for the later
  // restore.
  ShowWindow(w, SW_SHOWMAXIMIZED);
  RECT now{};
  GetWindowRect(w, &now);
  EXPECT_EQ(now.right - now.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(normal(), (std::vector<LONG>{30, 40, 230, 140}));
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_EQ(normal(), (std::vector<LONG>{30, 40, 230, 140}));
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  // Restoring puts the window back on the kept normal rectangle.
  ShowWindow(w, SW_RESTORE);
  GetWindowRect(w, &now);
  EXPECT_EQ(std::vector<LONG>({now.left, now.top, now.right, now.bottom}), (std::vector<LONG>{30, 40, 230, 140}));

  ShowWindow(w, SW_MINIMIZE);
  // Moving a minimised window changes only its normal rectangle, which becomes 50,60,250,160.
  MoveWindow(w, 50, 60, 200, 100, FALSE);
  EXPECT_EQ(normal(), (std::vector<LONG>{50, 60, 250, 160}));
  // A null window has no placement, so the call fails.
  EXPECT_FALSE(GetWindowPlacement(nullptr, &p));
}
