// Real input posted to the stand-in's root window: the wheel over the list,
// presses and releases on rows (their points arrive in the rows' own
// coordinates), and the pointer entering and leaving a floating list. Needs
// a display (skipped without one).
#include "ListFixture.h"

#include <windowsx.h>

using listtest::ListTest;

namespace {

// The owner lies at (20, 10) of the root window, 200 x 100.
const RECT kOwner = {20, 10, 220, 110};

class InputTest : public ListTest {
protected:
    void SetUp() override
    {
        window = host.CreateRootWindow(L"list");
        if (!window)
            GTEST_SKIP() << "no display";
    }

    void Post(UINT message, WPARAM wParam, POINT inOwner)
    {
        PostMessageW(window, message, wParam, MAKELPARAM(kOwner.left + inOwner.x, kOwner.top + inOwner.y));
        Pump();
    }
    void Wheel(int delta, POINT inOwner)
    {
        POINT screen = {kOwner.left + inOwner.x, kOwner.top + inOwner.y};
        ClientToScreen(window, &screen);
        PostMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(screen.x, screen.y));
        Pump();
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    int Pos() { return BarControl()->GetScrollPos(); }
    std::wstring View(int row) { return std::to_wstring(adapter.viewOfRow[row]); }

    HWND window = nullptr;
};

} // namespace

// A partial notch scrolls nothing; four notches down scroll four steps of 20
// pixels; the end of the content stops them.
TEST_F(InputTest, TheWheelScrollsWholeNotchesUpToTheEnd)
{
    list.SetItemHeight(24);
    Attach(kOwner);
    list.SetCount(100);
    ASSERT_TRUE(BarShown());
    Wheel(60, POINT{50, 50});
    EXPECT_EQ(Pos(), 0);
    Wheel(-480, POINT{50, 50});
    EXPECT_EQ(Pos(), 80);
    EXPECT_EQ(list.GetFirstVisible(), 3);
    EXPECT_EQ(RectOf(adapter.viewOfRow[3]).top, -8);
    Wheel(240, POINT{50, 50});
    EXPECT_EQ(Pos(), 40);
    ScrollBarTo(2400 - 100 - 10);
    Wheel(-240, POINT{50, 50});
    EXPECT_EQ(Pos(), 2300);
    EXPECT_EQ(list.GetLastVisible(), 99);
    Wheel(-120, POINT{50, 50});
    EXPECT_EQ(Pos(), 2300);
}

// Rows of 30 pixels, scrolled by 60: row 2 starts at the top, rows 3 and 4
// below it. A press and a release on row 3 click it; a release on row 4 only
// moves the hover. The row whose top is at 0, or above the view, is hit at
// the view's top.
TEST_F(InputTest, APressAndAReleaseOnOneRowClickIt)
{
    Attach(kOwner);
    list.SetCount(20);
    ScrollBarTo(60);
    Take();
    Post(WM_MOUSEMOVE, 0, POINT{50, 40});
    Post(WM_LBUTTONDOWN, MK_LBUTTON, POINT{50, 40});
    Post(WM_LBUTTONUP, 0, POINT{50, 45});
    EXPECT_EQ(Take({L"Adapter."}), (std::vector<std::wstring>{L"Adapter.HoverEnter(3," + View(3) + L")",
                                                             L"Adapter.Click(3," + View(3) + L")"}));
    Post(WM_LBUTTONDOWN, MK_LBUTTON, POINT{50, 40});
    Post(WM_MOUSEMOVE, MK_LBUTTON, POINT{50, 70});
    Post(WM_LBUTTONUP, 0, POINT{50, 70});
    EXPECT_EQ(Take({L"Adapter."}), (std::vector<std::wstring>{L"Adapter.HoverLeave(3," + View(3) + L")",
                                                             L"Adapter.HoverEnter(4," + View(4) + L")"}));
    Post(WM_LBUTTONDOWN, MK_LBUTTON, POINT{50, 0});
    EXPECT_EQ(Take({L"Adapter."}), (std::vector<std::wstring>{L"Adapter.HoverLeave(4," + View(4) + L")",
                                                             L"Adapter.HoverEnter(2," + View(2) + L")"}));
    Post(WM_LBUTTONUP, 0, POINT{50, 0});
    ScrollBarTo(70);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, POINT{50, 5});
    Post(WM_LBUTTONUP, 0, POINT{50, 5});
    EXPECT_EQ(Take({L"Adapter.Click"}), (std::vector<std::wstring>{L"Adapter.Click(2," + View(2) + L")",
                                                                   L"Adapter.Click(2," + View(2) + L")"}));
}

// A floating bar shows while the pointer is over the list and hides when it
// leaves; the hover ends with it.
TEST_F(InputTest, AFloatingBarShowsWhileThePointerIsOverTheList)
{
    list.SetFloating(1);
    Attach(kOwner);
    list.SetCount(20);
    ASSERT_NE(BarControl(), nullptr);
    EXPECT_FALSE(BarShown()) << "the pointer is elsewhere";
    Post(WM_MOUSEMOVE, 0, POINT{50, 50});
    EXPECT_TRUE(BarShown());
    Take();
    Post(WM_MOUSEMOVE, 0, POINT{250, 150});
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(Take({L"Adapter."}), (std::vector<std::wstring>{L"Adapter.HoverLeave(1," + View(1) + L")"}));
    Post(WM_MOUSEMOVE, 0, POINT{195, 50});
    EXPECT_TRUE(BarShown()) << "over the bar itself";

    // The bar's own press and release move the bar; they click no row.
    Take();
    Post(WM_LBUTTONDOWN, MK_LBUTTON, POINT{195, 50});
    Post(WM_LBUTTONUP, 0, POINT{195, 50});
    EXPECT_TRUE(Take({L"Adapter.Click"}).empty());
}
