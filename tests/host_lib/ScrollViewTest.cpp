// The scroll view (346): the wheel scrolls its first child inside it, from
// the view itself, passed up by a control inside, or routed to the view from
// the window when the pointer is over a control inside.
#include "HostLib.h"

#include <kavio/ControlCore.h>

using hostlib::HostLibTest;
using hostlib::SameRect;

namespace {

class ScrollViewTest : public HostLibTest {
protected:
    void SetUp() override
    {
        HostLibTest::SetUp();
        view = Make(Kavio::CTYPE_SCROLL_VIEW, L"ScrollView_1", 0, RECT{0, 0, 100, 100});
        KavioHost::UniqueBag bag = hostlib::TypeBag(Kavio::CTYPE_CONTAINER, RECT{0, 0, 100, 300});
        bag->SetString(0x100010, L"COLOR:RGB:0,0,255;");
        content = lib->CreateChild(bag.get(), L"Container_2", view);
    }
    void Wheel(int notches)
    {
        LRESULT result = 0;
        host.LayerManager()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA), 0, &result, view);
    }
    int Top() { return RectOf(content).top; }

    int view = 0;
    int content = 0;
};

} // namespace

TEST_F(ScrollViewTest, TheWheelScrollsTheContentInsideTheView)
{
    Wheel(-1);
    EXPECT_EQ(Top(), -50);
    Wheel(-10);
    EXPECT_EQ(Top(), -200) << "the content's bottom stops at the view's";
    Wheel(2);
    EXPECT_EQ(Top(), -100);
    Wheel(5);
    EXPECT_EQ(Top(), 0);
    LRESULT result = 0;
    host.LayerManager()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0, &result, view);
    EXPECT_EQ(Top(), 0) << "a part of a notch scrolls nothing";
}

TEST_F(ScrollViewTest, AWheelPassedUpByAControlInsideScrollsToo)
{
    // As a library control's core passes its wheel to its parent's core.
    KavioHost::UniqueBag wheel(KavioHost::NewBag());
    wheel->SetInt(0, WM_MOUSEWHEEL);
    wheel->SetDword(1, MAKEWPARAM(0, -WHEEL_DELTA));
    wheel->SetDword(2, 0);
    host.LayerManager()->GetCore(view)->DispatchMessageEvent(WM_MOUSEWHEEL, wheel.get());
    EXPECT_EQ(Top(), -50);
}

TEST_F(ScrollViewTest, TheContentStaysInsideWhenTheViewGrowsAndIsCutByIt)
{
    Wheel(-10);
    RECT taller = {0, 0, 100, 140};
    lib->GetControl(view)->Move(&taller);
    EXPECT_EQ(Top(), -160);
    EXPECT_EQ(PixelAt(50, 130), 0x0000FFu);
    RECT shorter = {0, 0, 100, 100};
    lib->GetControl(view)->Move(&shorter);
    EXPECT_EQ(Top(), -160);
    EXPECT_EQ(PixelAt(50, 120), 0xFFFFFFu) << "the content is cut at the view's edge";
    RECT small = {0, 0, 100, 50};
    lib->GetControl(content)->Move(&small);
    EXPECT_TRUE(SameRect(RectOf(content), small));
    Wheel(-1);
    EXPECT_EQ(Top(), 0) << "content that fits does not scroll";
}

TEST_F(ScrollViewTest, RealWheelInputOverAControlInsideComesToTheView)
{
    HWND shown = host.CreateRootWindow(L"view");
    if (!shown)
        GTEST_SKIP() << "no display";
    Make(Kavio::CTYPE_CONTAINER, L"inner", content, RECT{10, 10, 60, 60});
    POINT over = {20, 20};
    ClientToScreen(shown, &over);
    PostMessageW(shown, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(over.x, over.y));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_EQ(Top(), -50);
}
