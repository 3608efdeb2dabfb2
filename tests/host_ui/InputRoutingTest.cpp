// Real input: messages posted to the root window reach the control under the
// pointer, the capture or the focus, in the control's own coordinates, with
// the hover moved on the way. Needs a display (skipped without one).
#include "Fakes.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/SlotCall.h"

#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"

#include <windows.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvltest::CallSlot;
using kvltest::TakeCallLog;

namespace {

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// The star takes the width from digits and pads with zeros without cutting longer values, so
// Hex(0x201, 4) gives 0x0201. Eight digits with the prefix and the terminator take 11 of the 16
// characters.
std::wstring Hex(unsigned value, int digits)
{
    wchar_t text[16];
    swprintf(text, 16, L"0x%0*X", digits, value);
    return text;
}

// The routing entry of one delivery: message, wParam, lParam, handle.
std::wstring Delivery(UINT message, unsigned wParam, unsigned lParam, int handle)
{
    // The text must match the log entry character for character: the message in four hex digits,
    // wParam and the handle in decimal, lParam in eight hex digits. A left press at (5,5) reads
    // Input.Deliver(0x0201,1,0x00050005,h), with h the handle.
    return L"Input.Deliver(" + Hex(message, 4) + L"," + std::to_wstring(wParam) + L"," + Hex(lParam, 8) + L","
        + std::to_wstring(handle) + L")";
}

// MAKELPARAM keeps the low 16 bits of each coordinate, x in the low word and y in the high one, so
// (-8,-8) becomes 0xFFF8FFF8. The handle comes before wParam so that moves can leave wParam at 0.
std::wstring At(UINT message, int x, int y, int handle, unsigned wParam = 0)
{
    return Delivery(message, wParam, static_cast<unsigned>(MAKELPARAM(x, y)), handle);
}

// Each test posts messages to a real window and reads from the call log which control got them.
// State is changed through numbered slots, and the same number means different things on the
// manager and on the tree.
class InputTest : public ::testing::Test {
protected:
    // A (0,0)-(200,100) is the root; B (10,10)-(60,60) and C (50,20)-(120,80)
    // are its children, C above B; D (5,5)-(25,25) lies in B.
    void SetUp() override
    {
        // The skip returns from SetUp at once, so without a window no control is made and the test
        // body does not run.
        window = host.CreateRootWindow(L"input");
        if (!window)
            GTEST_SKIP() << "no display";
        // Parents come first because a child needs its parent's handle. The last argument picks
        // the control and the core, so cores[3] belongs to d.
        a = Make(L"a", 0, R(0, 0, 200, 100), 0);
        b = Make(L"b", a, R(10, 10, 60, 60), 1);
        c = Make(L"c", a, R(50, 20, 120, 80), 2);
        d = Make(L"d", b, R(5, 5, 25, 25), 3);
        // Creating the window and the controls may leave messages in the queue and entries in the
        // log. Both are drained here, so that the exact comparisons in the tests see only their
        // own input.
        Pump();
        TakeCallLog();
    }

    // A control takes two steps: the manager issues the handle, then the tree places it with a
    // rectangle in its parent's coordinates. Parent 0 makes it a root.
    int Make(const wchar_t* name, int parent, RECT rect, int index)
    {
        const int h = CallSlot<int>(manager, 10, name, parent, static_cast<void*>(&controls[index]),
                                    static_cast<void*>(&cores[index]));
        if (parent == 0)
            CallSlot<int>(tree, 9, h, rect);
        else
            CallSlot<int>(tree, 10, parent, h, rect);
        return h;
    }

    // Takes what is waiting for this thread's windows and returns when the queue is empty, without
    // blocking.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The message passes through the queue like real input, and the pump handles it before this
    // returns, so a test can read the log on the next line.
    void Post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        PostMessageW(window, message, wParam, lParam);
        Pump();
    }
    void Click(int x, int y) { Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    // This posts the message without moving the system's pointer, so positions in the tests do not
    // depend on where the real mouse is.
    void MoveTo(int x, int y) { Post(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    // Entries are taken out as they are read, so each call sees what was routed since the one
    // before. Some tests call it just to drop the entries of their preparation.
    std::vector<std::wstring> Routed() { return TakeCallLog({L"Input."}); }
    // The wheel message carries screen coordinates, unlike presses and moves, which carry client
    // coordinates.
    LPARAM Screen(int x, int y)
    {
        POINT p = {x, y};
        ClientToScreen(window, &p);
        return MAKELPARAM(p.x, p.y);
    }

    // The host stands first because the two pointers below are initialized from it in declaration
    // order.
    KavioHost::Host host{200, 100};
    void* manager = host.LayerManager();
    void* tree = host.Tree();
    HWND window = nullptr;
    int controls[4] = {};
    FakeCore cores[4];
    int a = 0, b = 0, c = 0, d = 0;
};

} // namespace

TEST_F(InputTest, ButtonsGoToTheTopmostVisibleEnabledControlUnderThePointer)
{
    struct Row {
        const char* what;
        POINT point;
        int* target;
        POINT local;
    };
    // The local point is the window point less the origins of the control and its ancestors:
    // (20,20) less (10,10) for b and (5,5) for d is (5,5). The point (55,30) lies in both b and c,
    // and c wins as the later sibling.
    const Row rows[] = {
        {"grandchild", {20, 20}, &d, {5, 5}},
        {"the later sibling is on top", {55, 30}, &c, {5, 10}},
        {"child", {30, 50}, &b, {20, 40}},
        {"root", {150, 5}, &a, {150, 5}},
    };
    for (const Row& row : rows) {
        Click(row.point.x, row.point.y);
        // Comparing the whole list also shows that a press brings no hover entry with it.
        EXPECT_EQ(Routed(), std::vector<std::wstring>{At(WM_LBUTTONDOWN, row.local.x, row.local.y, *row.target,
                                                         MK_LBUTTON)})
            << row.what;
    }
    // One click has hit d so far. The log has one entry for it although the core is called twice.
    // The assertion stops the test before a short list is indexed.
    ASSERT_EQ(cores[3].delivered.size(), 2u) << "the core's own handling, then the message event";
    EXPECT_EQ(cores[3].delivered[0].slot, "HandleMessage");
    EXPECT_EQ(cores[3].delivered[1].slot, "DispatchMessageEvent");
    EXPECT_EQ(cores[3].delivered[1].lParam, static_cast<unsigned>(MAKELPARAM(5, 5)));

    Click(250, 5);
    EXPECT_TRUE(Routed().empty()) << "nothing under the pointer";

    // With c hidden the same point falls through to b, at (55-10, 30-10) = (45,20).
    CallSlot<int>(tree, 33, c, FALSE);
    Click(55, 30);
    EXPECT_EQ(Routed(), std::vector<std::wstring>{At(WM_LBUTTONDOWN, 45, 20, b, MK_LBUTTON)}) << "a hidden control";
    // Disabling b shuts out d as well, although d itself was not changed, so the press lands on a,
    // whose origin is the window's.
    CallSlot<int>(tree, 34, b, TRUE);
    Click(20, 20);
    EXPECT_EQ(Routed(), std::vector<std::wstring>{At(WM_LBUTTONDOWN, 20, 20, a, MK_LBUTTON)})
        << "a disabled control and its subtree";
}

TEST_F(InputTest, TheCaptureTakesTheMouseWhereverThePointerIs)
{
    // The points below lie outside b, which covers (10,10)-(60,60). They still go to b in its
    // coordinates: (150,90) becomes (140,80), and (2,2) becomes (-8,-8).
    CallSlot<void>(manager, 33, b);
    Click(150, 90);
    Post(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(Routed(), (std::vector<std::wstring>{At(WM_LBUTTONDOWN, 140, 80, b, MK_LBUTTON),
                                                   At(WM_LBUTTONUP, -8, -8, b)}));
    const DeliveredMessage& up = cores[1].delivered.back();
    // GET_X_LPARAM extends the sign of the low word; read as unsigned, the same word would be
    // 65528.
    EXPECT_EQ(GET_X_LPARAM(up.lParam), -8) << "negative coordinates survive the packing";

    // This lParam is no point, so it must arrive unchanged, without b's origin taken off. With the
    // capture set to 0 below there is nobody to tell.
    Post(WM_CAPTURECHANGED, 0, 1234);
    EXPECT_EQ(Routed(), std::vector<std::wstring>{Delivery(WM_CAPTURECHANGED, 0, 1234, b)});
    CallSlot<void>(manager, 33, 0);
    Post(WM_CAPTURECHANGED, 0, 1234);
    EXPECT_TRUE(Routed().empty());
}

TEST_F(InputTest, MovingThePointerMovesTheHover)
{
    MoveTo(20, 20);
    // The hover entry precedes the move that caused it. A further move inside d gives a move
    // alone.
    EXPECT_EQ(Routed(), (std::vector<std::wstring>{At(WM_MOUSEHOVER, 5, 5, d), At(WM_MOUSEMOVE, 5, 5, d)}));
    EXPECT_EQ(CallSlot<int>(manager, 64), d);
    MoveTo(21, 20);
    EXPECT_EQ(Routed(), std::vector<std::wstring>{At(WM_MOUSEMOVE, 6, 5, d)});
    // Crossing to another control gives three entries in a fixed order: the old one is left, the
    // new one is hovered, then the move arrives.
    MoveTo(55, 30);
    EXPECT_EQ(Routed(), (std::vector<std::wstring>{Delivery(WM_MOUSELEAVE, 0, 0, d), At(WM_MOUSEHOVER, 5, 10, c),
                                                   At(WM_MOUSEMOVE, 5, 10, c)}));

    // The host's cursor follows the routed pointer and leaves with it.
    POINT cursor = {};
    CallSlot<BOOL>(host.UILib(), 62, &cursor);
    POINT expected = {55, 30};
    ClientToScreen(window, &expected);
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);
    // The window losing the pointer clears the hover and moves the host's cursor far off, so that
    // it lies over no control.
    Post(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Routed(), std::vector<std::wstring>{Delivery(WM_MOUSELEAVE, 0, 0, c)});
    EXPECT_EQ(CallSlot<int>(manager, 64), 0);
    CallSlot<BOOL>(host.UILib(), 62, &cursor);
    EXPECT_LT(cursor.x, -10000);

    // With the capture held the messages go to it, the hover still follows
    // the pointer.
    CallSlot<void>(manager, 33, b);
    MoveTo(150, 5);
    // The hover was empty, so no leave comes first. The same point is (150,5) for a, under the
    // pointer, and (140,-5) for b, which holds the capture.
    EXPECT_EQ(Routed(), (std::vector<std::wstring>{At(WM_MOUSEHOVER, 150, 5, a), At(WM_MOUSEMOVE, 140, -5, b)}));
}

// The host re-checks the hover when a core asks through the message sink,
// once the window's queue reaches the request.
TEST_F(InputTest, AMouseRecheckMovesTheHoverOffAHiddenControl)
{
    MoveTo(20, 20);
    Routed();
    // Hiding d moves no hover by itself: the log is still empty after this call and the sink's.
    CallSlot<int>(tree, 33, d, FALSE);
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    // Item 0 is the message number, item 2 the point in the window's client coordinates and item
    // 13 the window.
    bag->SetInt(0, 0x4AB);
    bag->SetDword(2, MAKELONG(20, 20));
    bag->SetDword(13, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window)));
    CallSlot<int>(host.MessageSink(), 0, bag.get());
    EXPECT_TRUE(Routed().empty()) << "not inside the sink's call";
    Pump();
    // The point (20,20) now falls on b at (10,10). A re-check announces the leave and the hover
    // but delivers no move.
    EXPECT_EQ(Routed(), (std::vector<std::wstring>{Delivery(WM_MOUSELEAVE, 0, 0, d), At(WM_MOUSEHOVER, 10, 10, b)}));

    bag->SetDword(13, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(GetDesktopWindow())));
    CallSlot<int>(host.MessageSink(), 0, bag.get());
    Pump();
    EXPECT_TRUE(Routed().empty()) << "a window that is not the host's";
}

TEST_F(InputTest, TheWheelGoesUnderThePointerOrToTheNearestScrollableAncestor)
{
    // The high word holds the wheel's travel and the low word the keys held, here none.
    const WPARAM notch = MAKEWPARAM(0, WHEEL_DELTA);
    const LPARAM screen = Screen(20, 20);
    // No control is marked scrollable yet, so the wheel goes to the one under the pointer.
    Post(WM_MOUSEWHEEL, notch, screen);
    EXPECT_EQ(Routed(), std::vector<std::wstring>{Delivery(WM_MOUSEWHEEL, notch, screen, d)})
        << "screen coordinates, as the system gives them";

    // Slot 41 marks a control as scrollable. The search climbs from d, which is unmarked, and
    // stops at b.
    EXPECT_EQ(CallSlot<int>(manager, 41, b, TRUE), 1);
    Post(WM_MOUSEWHEEL, notch, screen);
    EXPECT_EQ(Routed(), std::vector<std::wstring>{Delivery(WM_MOUSEWHEEL, notch, screen, b)});
    CallSlot<int>(manager, 41, a, TRUE);
    Post(WM_MOUSEWHEEL, notch, screen);
    EXPECT_EQ(Routed(), std::vector<std::wstring>{Delivery(WM_MOUSEWHEEL, notch, screen, b)}) << "the nearest";

    // With both marks removed the search finds no scrollable ancestor and falls back to d.
    EXPECT_EQ(CallSlot<int>(manager, 41, b, FALSE), 1);
    CallSlot<int>(manager, 41, a, FALSE);
    Post(WM_MOUSEWHEEL, notch, screen);
    EXPECT_EQ(Routed(), std::vector<std::wstring>{Delivery(WM_MOUSEWHEEL, notch, screen, d)});
    EXPECT_EQ(CallSlot<int>(manager, 41, 999, TRUE), 0) << "an unknown handle";
}

TEST_F(InputTest, KeysGoToTheFocusAndFocusChangesAreAnnounced)
{
    Post(WM_KEYDOWN, VK_F5, 1);
    EXPECT_TRUE(Routed().empty()) << "no focus";

    CallSlot<void>(manager, 31, c);
    // F5 yields no character when translated, so the one WM_CHAR in the log is the one posted
    // below.
    Post(WM_KEYDOWN, VK_F5, 1);
    Post(WM_CHAR, L'x', 1);
    Post(WM_KEYUP, VK_F5, 1);
    EXPECT_EQ(Routed(), (std::vector<std::wstring>{Delivery(WM_KEYDOWN, VK_F5, 1, c), Delivery(WM_CHAR, L'x', 1, c),
                                                   Delivery(WM_KEYUP, VK_F5, 1, c)}));

    CallSlot<void>(manager, 31, d);
    CallSlot<void>(manager, 31, d);
    CallSlot<void>(manager, 31, 0);
    // Each message reaches a core through two slots, so counting HandleMessage alone keeps every
    // focus change single.
    auto handled = [](const FakeCore& core) {
        std::vector<std::pair<int, unsigned>> out;
        for (const DeliveredMessage& m : core.delivered)
            if (m.slot == "HandleMessage" && (m.message == WM_SETFOCUS || m.message == WM_KILLFOCUS))
                out.push_back({m.message, m.wParam});
        return out;
    };
    using Seen = std::vector<std::pair<int, unsigned>>;
    // wParam names the other side of the change: c gained the focus from nobody and lost it to d;
    // d gained it from c and lost it to nobody.
    EXPECT_EQ(handled(cores[2]), (Seen{{WM_SETFOCUS, 0}, {WM_KILLFOCUS, static_cast<unsigned>(d)}}));
    EXPECT_EQ(handled(cores[3]), (Seen{{WM_SETFOCUS, static_cast<unsigned>(c)}, {WM_KILLFOCUS, 0}}))
        << "setting the same focus again tells nobody";
}

TEST_F(InputTest, SetCursorAsksTheControlUnderTheCursor)
{
    // WM_SETCURSOR carries no point, so this move first places the pointer over d.
    MoveTo(20, 20);
    Routed();
    // The low word says which part of the window was hit, the high word which mouse message caused
    // the question.
    const LPARAM client = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    cores[3].handleAnswer = TRUE;
    // Sent and not posted, because the answer is wanted; no pump is needed.
    EXPECT_EQ(SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), client), TRUE)
        << "the control set the shape";
    const unsigned w = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window));
    EXPECT_EQ(Routed(), std::vector<std::wstring>{Delivery(WM_SETCURSOR, w, client, d)});

    cores[3].handleAnswer = FALSE;
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), client);
    EXPECT_EQ(Routed().size(), 1u) << "asked; the window's own cursor is shown";
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
    EXPECT_TRUE(Routed().empty()) << "outside the client area";
}

TEST_F(InputTest, AControlDestroyedByItsHandlerGetsNoMessageEvent)
{
    // The handler removes d during the first of the two calls, so the host must check that the
    // control still exists before making the second.
    cores[3].onDelivered = [this](const DeliveredMessage& m) {
        if (m.slot == "HandleMessage" && m.message == WM_LBUTTONDOWN)
            host.RemoveControl(d);
    };
    Click(20, 20);
    ASSERT_EQ(cores[3].delivered.size(), 1u);
    EXPECT_EQ(cores[3].delivered[0].slot, "HandleMessage");
    Click(20, 20);
    // The log also holds the first click, hence the last entry. With d gone the point belongs to
    // b, at (10,10).
    EXPECT_EQ(Routed().back(), At(WM_LBUTTONDOWN, 10, 10, b, MK_LBUTTON)) << "the control is gone";
}
