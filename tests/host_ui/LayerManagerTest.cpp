// The layer manager, the UI library, the cursor manager, the event hub and
// the message sink through their raw slots.
#include "Fakes.h"
#include "tests/support/SlotCall.h"

#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "tests/support/CallLogTools.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

using kvltest::CallSlot;

namespace {

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// Calls go by slot number with the types spelled out, because p carries no declaration to check
// them against. A wrong number or type here would still compile.
struct Manager {
    void* p;
    int Register(const wchar_t* name, int parent, void* control, void* core)
    {
        return CallSlot<int, const wchar_t*, int, void*, void*>(p, 10, name, parent, control, core);
    }
    HWND Hwnd(int h) { return CallSlot<HWND, int>(p, 19, h); }
    void* Control(int h) { return CallSlot<void*, int>(p, 24, h); }
    void* Core(int h) { return CallSlot<void*, int>(p, 25, h); }
    int Name(int h, wchar_t* out, int n) { return CallSlot<int, int, wchar_t*, int>(p, 26, h, out, n); }
    int FullName(int h, wchar_t* out, int n) { return CallSlot<int, int, wchar_t*, int>(p, 27, h, out, n); }
    void SetFocus(int h) { CallSlot<void, int>(p, 31, h); }
    int Focus() { return CallSlot<int>(p, 32); }
    void SetCapture(int h) { CallSlot<void, int>(p, 33, h); }
    int Capture() { return CallSlot<int>(p, 34); }
    void Notify(int h, void* bag) { CallSlot<void, int, void*>(p, 39, h, bag); }
    int Send(UINT msg, WPARAM w, LPARAM l, LRESULT* r, int h)
    {
        return CallSlot<int, UINT, WPARAM, LPARAM, LRESULT*, int>(p, 40, msg, w, l, r, h);
    }
    // The result is written through the address passed first, and the slot must answer that same
    // address. The -9 values would remain visible if nothing were written.
    POINT Origin(int h, RECT r)
    {
        POINT out = {-9, -9};
        EXPECT_EQ((CallSlot<POINT*, POINT*, int, const RECT*>(p, 52, &out, h, &r)), &out);
        return out;
    }
    HWND OwnerHwnd(int h) { return CallSlot<HWND, int>(p, 53, h); }
    // The result comes back as in Origin. The -9 start values let the zero rectangle for an
    // unknown handle be told from one left untouched.
    RECT ScreenRect(int h)
    {
        RECT out = R(-9, -9, -9, -9);
        EXPECT_EQ((CallSlot<RECT*, RECT*, int>(p, 54, &out, h)), &out);
        return out;
    }
    void SetValue(int h, DWORD v) { CallSlot<void, int, DWORD>(p, 56, h, v); }
    // The answer is 1 for a known handle. For an unknown one it is 0 and out keeps what it held.
    int Value(int h, DWORD* out) { return CallSlot<int, int, DWORD*>(p, 57, h, out); }
    int Hover() { return CallSlot<int>(p, 64); }
};

struct Tree {
    void* p;
    // The rectangle goes by value here, whereas Origin passes its address.
    int AddRoot(int h, RECT r) { return CallSlot<int, int, RECT>(p, 9, h, r); }
    int AddChild(int parent, int h, RECT r) { return CallSlot<int, int, int, RECT>(p, 10, parent, h, r); }
};

// RECT has no comparison operator of its own, so the tests compare through EqualRect.
bool Same(RECT a, RECT b) { return EqualRect(&a, &b) != 0; }

// No root window is created, so these tests need no display. The window handles in them are plain
// numbers that are stored and compared.
class LayerManagerTest : public ::testing::Test {
protected:
    KavioHost::Host host{200, 100};
    Manager manager{host.LayerManager()};
    Tree tree{host.Tree()};
    int controls[4] = {};
    FakeCore cores[4];

    // Registers a control and makes its tree node, as a core does.
    int Make(const wchar_t* name, int parent, RECT rect, int index)
    {
        // Tests that concern names, places or messages need both the handle and the tree node; a
        // test of registration alone can call Register directly.
        int h = manager.Register(name, parent, &controls[index], &cores[index]);
        if (parent == 0)
            tree.AddRoot(h, rect);
        else
            tree.AddChild(parent, h, rect);
        return h;
    }
};

} // namespace

TEST_F(LayerManagerTest, RegistrationIssuesHandlesAndKnowsControlAndCore)
{
    int a = manager.Register(L"a", 0, &controls[0], &cores[0]);
    int b = manager.Register(L"b", a, &controls[1], &cores[1]);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(manager.Control(b), &controls[1]);
    // The slot answers an address without a type, so the expected side is cast to the interface
    // the host hands out.
    EXPECT_EQ(manager.Core(b), static_cast<Kavio::IControlCore*>(&cores[1]));
    EXPECT_EQ(manager.Control(99), nullptr);
    EXPECT_EQ(manager.Core(0), nullptr);

    // Handles are above 0, which leaves 0 free to report a refusal. A missing control, a missing
    // core and a refusing host give the same answer.
    EXPECT_EQ(manager.Register(L"x", 0, nullptr, &cores[2]), 0) << "no control";
    EXPECT_EQ(manager.Register(L"x", 0, &controls[2], nullptr), 0) << "no core";
    host.SetRefuseRegistration(true);
    EXPECT_EQ(manager.Register(L"x", 0, &controls[2], &cores[2]), 0) << "refusing host";
}

TEST_F(LayerManagerTest, NamesAreCutToTheBufferAndJoinedFromTheRoot)
{
    int a = Make(L"window", 0, R(0, 0, 1, 1), 0);
    int b = Make(L"panel", a, R(0, 0, 1, 1), 1);
    // A null name is accepted and counts as an empty one.
    int c = Make(nullptr, b, R(0, 0, 1, 1), 2);
    wchar_t buffer[64];

    EXPECT_EQ(manager.Name(b, buffer, 64), 5);
    EXPECT_STREQ(buffer, L"panel");
    // The size includes the terminator, so three characters hold "pa" and the answer is the 2 that
    // were copied.
    EXPECT_EQ(manager.Name(b, buffer, 3), 2);
    EXPECT_STREQ(buffer, L"pa");
    EXPECT_EQ(manager.Name(c, buffer, 64), 0);
    EXPECT_STREQ(buffer, L"");
    // The names are joined with dots: 6 + 1 + 5 = 12. The nameless child adds its dot and nothing
    // more, giving 13 and a trailing dot.
    EXPECT_EQ(manager.FullName(b, buffer, 64), 12);
    EXPECT_STREQ(buffer, L"window.panel");
    EXPECT_EQ(manager.FullName(c, buffer, 64), 13);
    EXPECT_STREQ(buffer, L"window.panel.");

    // The planted letter shows that the failed call itself empties the buffer.
    buffer[0] = L'z';
    EXPECT_EQ(manager.Name(99, buffer, 64), 0);
    EXPECT_STREQ(buffer, L"") << "unknown handle empties the buffer";
    // Without a buffer or without room for the terminator nothing can be written, and the answer
    // is 0.
    EXPECT_EQ(manager.Name(a, nullptr, 64), 0);
    EXPECT_EQ(manager.Name(a, buffer, 0), 0);
}

TEST_F(LayerManagerTest, FocusCaptureHoverAndLayerValues)
{
    int a = Make(L"a", 0, R(0, 0, 1, 1), 0);
    EXPECT_EQ(manager.Focus(), 0);
    EXPECT_EQ(manager.Capture(), 0);
    EXPECT_EQ(manager.Hover(), 0);
    manager.SetFocus(a);
    manager.SetCapture(a);
    // The hover is set through the host and read through the slot; the focus and the capture go
    // through slots both ways.
    host.SetHover(a);
    EXPECT_EQ(manager.Focus(), a);
    EXPECT_EQ(manager.Capture(), a);
    EXPECT_EQ(manager.Hover(), a);
    manager.SetFocus(0);
    manager.SetCapture(0);
    EXPECT_EQ(manager.Focus(), 0);
    EXPECT_EQ(manager.Capture(), 0);

    // The 77 tells a written value from an untouched one. A known control that was given no value
    // answers 1 and writes 0.
    DWORD value = 77;
    EXPECT_EQ(manager.Value(a, &value), 1);
    EXPECT_EQ(value, 0u);
    manager.SetValue(a, 1234);
    EXPECT_EQ(manager.Value(a, &value), 1);
    EXPECT_EQ(value, 1234u);
    value = 77;
    EXPECT_EQ(manager.Value(99, &value), 0);
    EXPECT_EQ(value, 77u);

    // The hover still names a here, so it is the removal that clears it.
    host.RemoveControl(a);
    EXPECT_EQ(manager.Focus(), 0);
    EXPECT_EQ(manager.Hover(), 0);
}

TEST_F(LayerManagerTest, LayerOriginAddsWindowlessAncestorsOnly)
{
    // The rectangles are relative to the parent. For the child the origins add up to 1 + 20 + 10 =
    // 31 across and 2 + 30 + 10 = 42 down.
    int root = Make(L"root", 0, R(10, 10, 190, 90), 0);
    int panel = Make(L"panel", root, R(20, 30, 120, 80), 1);
    int child = Make(L"child", panel, R(1, 2, 11, 12), 2);

    POINT o = manager.Origin(child, R(1, 2, 11, 12));
    EXPECT_EQ(o.x, 31);
    EXPECT_EQ(o.y, 42);
    // The sum starts from the rectangle passed in: 5 + 20 + 10 = 35.
    o = manager.Origin(child, R(5, 5, 6, 6));
    EXPECT_EQ(o.x, 35) << "the rectangle given, not the stored one";

    // A window of its own gives the panel its own layer host.
    host.SetControlWindow(panel, reinterpret_cast<HWND>(0x1234));
    // The climb now stops at the panel, so the child keeps just its own offset inside the panel's
    // window.
    o = manager.Origin(child, R(1, 2, 11, 12));
    EXPECT_EQ(o.x, 1);
    EXPECT_EQ(o.y, 2);
    o = manager.Origin(panel, R(20, 30, 120, 80));
    EXPECT_EQ(o.x, 0) << "a windowed control draws at its own window's origin";
    EXPECT_EQ(o.y, 0);
    // The root lies above the panel, so the panel's window does not affect it.
    o = manager.Origin(root, R(10, 10, 190, 90));
    EXPECT_EQ(o.x, 10);
}

TEST(HostRegistry, CurrentIsTheNewestLiveHost)
{
    // This holds only while no other host is alive, so a host kept beyond its own test would break
    // it.
    EXPECT_EQ(KavioHost::Host::Current(), nullptr);
    {
        KavioHost::Host first(1, 1);
        EXPECT_EQ(KavioHost::Host::Current(), &first);
        {
            // The inner block ends first, so the second host goes away while the first still
            // lives, and the first becomes current again.
            KavioHost::Host second(1, 1);
            EXPECT_EQ(KavioHost::Host::Current(), &second);
        }
        EXPECT_EQ(KavioHost::Host::Current(), &first);
    }
    EXPECT_EQ(KavioHost::Host::Current(), nullptr);
}

TEST_F(LayerManagerTest, WindowsOfControlsAndOfTheirHosts)
{
    int root = Make(L"root", 0, R(0, 0, 100, 100), 0);
    int panel = Make(L"panel", root, R(0, 0, 50, 50), 1);
    int child = Make(L"child", panel, R(0, 0, 5, 5), 2);
    // A made-up handle is enough, because the test compares it and makes no window call with it.
    HWND window = reinterpret_cast<HWND>(0x5678);

    EXPECT_EQ(manager.Hwnd(panel), nullptr);
    EXPECT_EQ(manager.OwnerHwnd(child), nullptr) << "windowless host without a root window";
    host.SetControlWindow(panel, window);
    EXPECT_EQ(manager.Hwnd(panel), window);
    EXPECT_EQ(manager.Hwnd(child), nullptr);
    // Hwnd answers for the control alone, while OwnerHwnd climbs from the control to the nearest
    // one with a window. The child finds the panel's, the panel finds its own, and the root has
    // none above it.
    EXPECT_EQ(manager.OwnerHwnd(child), window);
    EXPECT_EQ(manager.OwnerHwnd(panel), window);
    EXPECT_EQ(manager.OwnerHwnd(root), nullptr);
    EXPECT_EQ(manager.OwnerHwnd(-1), nullptr);
}

TEST_F(LayerManagerTest, ScreenRectIsWindowPositionPlusScreenOrigin)
{
    host.SetScreenOrigin(POINT{100, 200});
    int root = Make(L"root", 0, R(10, 10, 190, 90), 0);
    int child = Make(L"child", root, R(5, 6, 25, 16), 1);
    // Left is 100 + 10 + 5 = 115 and top is 200 + 10 + 6 = 216. The child's 20 by 10 size is kept,
    // which gives 135 and 226.
    EXPECT_TRUE(Same(manager.ScreenRect(child), R(115, 216, 135, 226)));
    EXPECT_TRUE(Same(manager.ScreenRect(99), R(0, 0, 0, 0)));
}

TEST_F(LayerManagerTest, SendMessageDeliversABagToTheCore)
{
    int a = Make(L"a", 0, R(0, 0, 1, 1), 0);
    LRESULT result = 42;

    // The answer is the core's own from HandleMessage, here 0. Both deliveries are finished when
    // the call returns, so they can be checked at once.
    EXPECT_EQ(manager.Send(WM_ENABLE, 1, 0x00050007, &result, a), 0);
    ASSERT_EQ(cores[0].delivered.size(), 2u);
    EXPECT_EQ(cores[0].delivered[0].slot, "HandleMessage");
    EXPECT_EQ(cores[0].delivered[0].message, WM_ENABLE);
    EXPECT_EQ(cores[0].delivered[0].wParam, 1u);
    EXPECT_EQ(cores[0].delivered[0].lParam, 0x00050007u);
    EXPECT_EQ(cores[0].delivered[1].slot, "DispatchMessageEvent");
    EXPECT_EQ(cores[0].delivered[1].message, WM_ENABLE);

    // From here the fake core reports messages as handled, and Send passes that on as 1.
    cores[0].handleAnswer = TRUE;
    EXPECT_EQ(manager.Send(WM_TIMER, 0, 0, &result, a), 1);
    EXPECT_EQ(manager.Send(WM_TIMER, 0, 0, &result, 99), 0) << "unknown handle";
    EXPECT_EQ(manager.Send(WM_TIMER, 0, 0, nullptr, a), 1) << "no result pointer";
}

TEST_F(LayerManagerTest, NotifyEventRecordsTheEventType)
{
    // The test owns this bag and has to release it. It does so before reading the log, which holds
    // text and no reference to the bag.
    Kavio::IVariableParam* bag = KavioHost::NewBag();
    // Item 4 carries the event type, the number that the log entry shows.
    bag->SetInt(4, 0x300012);
    KavioHost::ClearCallLog();
    // Handle 3 was not registered in this test; the notification is recorded all the same, as is
    // one without a bag.
    manager.Notify(3, bag);
    manager.Notify(3, nullptr);
    bag->Release(0);
    EXPECT_EQ(kvltest::CallLogEntries({L"LayerManager."}), (std::vector<std::wstring>{
                                                L"LayerManager.NotifyEvent(3,0x300012)",
                                                L"LayerManager.NotifyEvent(3,null)",
                                            }));
}

TEST(UILib, SlotsAnswerControlRootHostAndCursor)
{
    KavioHost::Host host(50, 40);
    Manager manager{host.LayerManager()};
    int control = 0;
    FakeCore core;
    int h = manager.Register(L"c", 0, &control, &core);
    void* lib = host.UILib();

    EXPECT_EQ((CallSlot<void*, int>(lib, 26, h)), &control);
    EXPECT_EQ((CallSlot<void*, int>(lib, 26, 99)), nullptr);

    void* layerHost = nullptr;
    void* lock = nullptr;
    // One call fills in both interfaces of the same root layer host. Their addresses are compared
    // with separate casts because the two need not be equal.
    CallSlot<void, void**, void**>(lib, 38, &layerHost, &lock);
    EXPECT_EQ(layerHost, static_cast<Kavio::ILayerHost*>(&host.RootLayerHost()));
    EXPECT_EQ(lock, static_cast<Kavio::IUpdateLock*>(&host.RootLayerHost()));
    // Either result may be declined: with two nulls the slot must return without writing.
    CallSlot<void, void**, void**>(lib, 38, nullptr, nullptr);

    POINT pt = {};
    EXPECT_EQ((CallSlot<BOOL, POINT*>(lib, 62, &pt)), TRUE);
    EXPECT_LT(pt.x, -1000) << "before a test places it the cursor is outside every window";
    host.SetCursorPos(POINT{12, 34});
    CallSlot<BOOL, POINT*>(lib, 62, &pt);
    EXPECT_EQ(pt.x, 12);
    EXPECT_EQ(pt.y, 34);
    // With nowhere to put the point the slot answers FALSE.
    EXPECT_EQ((CallSlot<BOOL, POINT*>(lib, 62, nullptr)), FALSE);
}

TEST(HostContext, RecordHasOneFixedLayout)
{
    KavioHost::Host host(10, 10);
    // The value is a recognizable number, stored and handed back without being used as a pointer.
    host.SetScriptContext(reinterpret_cast<void*>(0xC0DE));
    // Reading the record as an array of pointers checks the order itself, which member names would
    // hide.
    void* const* words = reinterpret_cast<void* const*>(host.Context());
    EXPECT_EQ(words[0], static_cast<Kavio::IUILib*>(host.UILib()));
    EXPECT_EQ(words[1], static_cast<Kavio::IControlTree*>(host.Tree()));
    EXPECT_EQ(words[2], static_cast<Kavio::ILayerManager*>(host.LayerManager()));
    EXPECT_EQ(words[3], static_cast<Kavio::ICursorManager*>(host.CursorManager()));
    EXPECT_EQ(words[4], static_cast<Kavio::IEventHub*>(host.EventHub()));
    EXPECT_EQ(words[5], reinterpret_cast<void*>(0xC0DE));
    // Six pointers of 4 bytes make 24, the size in a 32-bit build.
    EXPECT_EQ(sizeof(Kavio::UILibInfo), 24u);
}

TEST(EventHub, NotesAndSettingsInCallOrder)
{
    KavioHost::Host host(10, 10);
    void* hub = host.EventHub();
    KavioHost::ClearCallLog();
    // The same note is sent twice on purpose: repeats are counted and logged one by one, not
    // merged.
    CallSlot<void, int, int>(hub, 8, 3, 13);
    CallSlot<void, int, int>(hub, 8, 3, 13);
    CallSlot<void, int, int, DWORD>(hub, 10, 3, 127, 9);
    CallSlot<void, int>(hub, 11, 3);
    // Checked between the two calls, since the state after EnableNotify equals the state at the
    // start.
    EXPECT_FALSE(host.IsNotifyEnabled(3));
    CallSlot<void, int>(hub, 12, 3);

    EXPECT_EQ(kvltest::CallLogEntries({L"EventHub."}), (std::vector<std::wstring>{
                                            L"EventHub.NoteEvent(3,13)",
                                            L"EventHub.NoteEvent(3,13)",
                                            L"EventHub.SetEventValue(3,127,9)",
                                            L"EventHub.DisableNotify(3)",
                                            L"EventHub.EnableNotify(3)",
                                        }));
    EXPECT_EQ(host.NoteCount(3, 13), 2);
    EXPECT_EQ(host.EventValue(3, 127), 9u);
    EXPECT_TRUE(host.IsNotifyEnabled(3));
    // Control 4 was not mentioned before, so notifications are on until they are switched off.
    EXPECT_TRUE(host.IsNotifyEnabled(4));
}

TEST(CursorManager, KeepsTheLastCursor)
{
    KavioHost::Host host(10, 10);
    // The start value is -1 because 0 is itself a cursor number.
    EXPECT_EQ(host.CurrentCursor(), -1);
    CallSlot<void, int>(host.CursorManager(), 9, 7);
    EXPECT_EQ(host.CurrentCursor(), 7);
    CallSlot<void, int>(host.CursorManager(), 9, 0);
    EXPECT_EQ(host.CurrentCursor(), 0);
}

// With a window to show it: 7 the hand, 0 the arrow; another id is kept but
// changes no shape.
TEST(CursorManager, ShowsTheHandForSevenAndTheArrowForZero)
{
    KavioHost::Host host(10, 10);
    if (!host.CreateRootWindow(L"cursor"))
        GTEST_SKIP() << "no display";
    // System cursors are shared, so loading one again gives the same handle and GetCursor can be
    // compared with it directly.
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW), hand = LoadCursorW(nullptr, IDC_HAND);
    CallSlot<void, int>(host.CursorManager(), 9, 7);
    EXPECT_EQ(GetCursor(), hand);
    // The kept number and the visible shape part here: the number becomes 5 while the hand from
    // the call before stays.
    CallSlot<void, int>(host.CursorManager(), 9, 5);
    EXPECT_EQ(GetCursor(), hand);
    EXPECT_EQ(host.CurrentCursor(), 5);
    CallSlot<void, int>(host.CursorManager(), 9, 0);
    EXPECT_EQ(GetCursor(), arrow);
}

TEST(MessageSink, CountsTheBagsItReceives)
{
    KavioHost::Host host(10, 10);
    Kavio::IVariableParam* bag = KavioHost::NewBag();
    bag->SetInt(0, 0x4AB);
    EXPECT_EQ((CallSlot<int, void*>(host.MessageSink(), 0, bag)), 1);
    // The host keeps the count and the number, not the bag, so both can still be read after the
    // release.
    bag->Release(0);
    EXPECT_EQ(host.MessageCount(), 1);
    EXPECT_EQ(host.LastMessage(), 0x4AB);
    // A null bag is refused with 0, where a real one was answered with 1.
    EXPECT_EQ((CallSlot<int, void*>(host.MessageSink(), 0, nullptr)), 0);
}
