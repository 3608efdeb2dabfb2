// The root window of a host: a real window (it needs a display; without one
// the test is skipped).
#include "tests/support/SlotCall.h"

#include "host/ui/Host.h"

#include <gtest/gtest.h>

using kvltest::CallSlot;

TEST(RootWindow, ShowsTheRootSurfaceAndAnchorsScreenCoordinates)
{
    HWND window = nullptr;
    {
        KavioHost::Host host(120, 80);
        window = host.CreateRootWindow(L"root");
        if (!window)
            GTEST_SKIP() << "no display";
        EXPECT_EQ(host.CreateRootWindow(L"again"), window) << "one root window per host";
        EXPECT_EQ(host.RootWindow(), window);

        RECT client = {};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 120);
        EXPECT_EQ(client.bottom, 80);

        void* tree = host.Tree();
        void* manager = host.LayerManager();
        int control = 0, core = 0;
        int h = CallSlot<int, const wchar_t*, int, void*, void*>(manager, 10, L"root", 0, &control, &core);
        CallSlot<int, int, RECT>(tree, 9, h, RECT{5, 6, 25, 16});

        EXPECT_EQ((CallSlot<HWND, int>(manager, 53, h)), window);
        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        RECT screen = {};
        CallSlot<RECT*, RECT*, int>(manager, 54, &screen, h);
        EXPECT_EQ(screen.left, origin.x + 5);
        EXPECT_EQ(screen.top, origin.y + 6);
    }
    EXPECT_FALSE(IsWindow(window)) << "the host destroys its window";
}
