// The window core on the stand-in factory's real window control and background
// layer (needs a display), and with a factory that makes no parts.
#include "tests/core/CoreFixture.h"

#include "framework/component/Registrars.h"
#include "framework/registry/Exports.h"
#include "framework/registry/ModuleRegistry.h"
#include "host/factory/KavFactControl.h"

#include <algorithm>

using namespace coretest;
using kvltest::CallSlot;

namespace {

// The numbers are positions in the core's method table, listed by topic and not by value. Tests
// pass the core as a void pointer, so the compiler can't check a number against the method's
// return type or arguments. That is why null windows, bags and layers are cast to the exact
// parameter type at the call.
enum CoreSlot {
    kGetLayerHost = 2, kGetUpdateLock = 3, kGetLayerCount = 10, kGetFirstLayer = 11, kGetClipToClient = 19,
    kSetClipToClient = 18, kGetClipRect = 21, kGetBackgroundLayer = 25, kGetWinControl = 27,
    kGetEventSink = 60, kComponentFinalize = 62, kCreate = 63, kSetProperty = 64, kMove = 72, kShow = 73,
    kEnable = 75, kInvalidate = 76, kSetFocus = 77, kSetCapture = 78, kReleaseCapture = 79, kBringToTop = 82,
    kAddLayerOnTop = 112, kCreateWindowControl = 113,
};
// These count in the control's table, not the core's, and the same number means something else
// there: 10 sets properties on a control but asks the core for its layer count. Take care which
// pointer a call starts from.
enum ControlSlot { kRelease = 2, kSetHostFlag = 4, kControlSetProperty = 10, kControlSetCapture = 26 };

// The index of the first entry equal to `entry`, or the size when there is none.
size_t IndexOf(const std::vector<std::wstring>& entries, const std::wstring& entry)
{
    // Because a missing entry gives the size, it compares as later than any entry present. In a
    // check that one index is less than another, a missing left entry therefore makes the check
    // fail, so the order checks below also prove that the earlier call was made.
    return static_cast<size_t>(std::find(entries.begin(), entries.end(), entry) - entries.begin());
}

// The entries after `entry` (all of them when it is missing) that begin with `prefix`.
std::vector<std::wstring> CallsAfter(const std::vector<std::wstring>& entries, const std::wstring& entry,
                                     const std::wstring& prefix)
{
    // The scan starts at the entry itself, which is kept too if it has the prefix. A missing entry
    // puts the start at the size and the result is empty, so a caller that expects an empty result
    // has to prove first that the entry is there.
    std::vector<std::wstring> after;
    for (size_t i = IndexOf(entries, entry); i < entries.size(); ++i)
        if (entries[i].rfind(prefix, 0) == 0)
            after.push_back(entries[i]);
    return after;
}

void DescribeNothing() {}

// The test controls through the module's CreateComponent, registered once.
void RegisterTestControls()
{
    // The initialiser of a local static runs on the first call and not again in the same process,
    // so repeating the test does not register the two ids a second time.
    static const bool registered = [] {
        Kavio::RegisterComponent(kTestWinControlId, &Kavio::CreateInstance<TestWinControl>, &DescribeNothing);
        Kavio::RegisterComponent(kTestControlId, &Kavio::CreateInstance<TestControl>, &DescribeNothing);
        return true;
    }();
    (void)registered;
}

// Puts the factory into a known state around each test, because the tests expect part names such
// as WinControl1 and BGLayer1 and some set factory switches that must not reach the next test.
class WinCoreTest : public CoreTest {
protected:
    WinCoreTest()
    {
        // GetModuleHandleW finds a module that is already loaded and adds no reference, so there
        // is nothing to free afterwards.
        Kavio::g_hFactoryModule = GetModuleHandleW(L"KavFact.dll");
        KavFactReset();
        // Taking the log empties it, so entries from the set-up do not show up in a test's first
        // expectation.
        TakeCallLog();
    }
    ~WinCoreTest() override { KavFactReset(); }

    // Handed to the host and created: its window exists.
    TestWinControl* MakeCreated()
    {
        TestWinControl* control = MakeWindowed();
        CallSlot<BOOL>(control->Core_(), kCreate, 0, static_cast<HWND>(nullptr));
        return control;
    }

    // Stops before the window is created, for tests that watch the creation itself or need none.
    // The rectangle holds edges while the bag takes a position and a size: the default
    // 10,10,110,60 goes in as left 10, top 10, width 100 and height 50.
    TestWinControl* MakeWindowed(RECT rect = RECT{10, 10, 110, 60})
    {
        auto* control = new TestWinControl;
        // The fixture's list takes the control here. A test that releases a control itself must
        // take it off the list first, or it would be released twice.
        made.push_back(control->Control());
        auto bag = HostBag(host, 0, L"w");
        bag->SetInt(0x100001, rect.left);
        bag->SetInt(0x100002, rect.top);
        bag->SetInt(0x100003, rect.right - rect.left);
        bag->SetInt(0x100004, rect.bottom - rect.top);
        control->SetProperty(bag.get());
        return control;
    }
};

} // namespace

TEST_F(WinCoreTest, TheWindowControlSeesEveryPropertyAndTheBackgroundGetsTheGreyFirst)
{
    TestWinControl* control = MakeWindowed();
    // The parts are made during the first property call. The background layer gets one bag before
    // the handle is attached and one after; the log writes both as "bag", so this fixes their
    // number and place, not their contents. UpdateBackground is in the filter but not in the
    // expected list, so a call to it here would fail the test.
    EXPECT_EQ(TakeCallLog({L"Factory.CreateComponent", L"WinControl1.SetProperties", L"WinControl1.AttachHandle",
                    L"BGLayer1.SetProperties", L"WinControl1.UpdateBackground"}),
              (std::vector<std::wstring>{L"Factory.CreateComponent(299,)", L"Factory.CreateComponent(334,)",
                                         L"WinControl1.SetProperties(bag)", L"BGLayer1.SetProperties(bag)",
                                         L"WinControl1.AttachHandle(1)", L"BGLayer1.SetProperties(bag)"}));
    Kavio::CVariableParam2 bag;
    bag.SetInt(0x200000, 1);
    control->SetProperty(&bag);
    const auto calls = TakeCallLog({L"BGLayer1.SetProperties", L"WinControl1.UpdateBackground"});
    // Has to be an assertion that stops the test, since the next line indexes the second entry.
    // The update must come last, after the background layer has its new properties.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], L"WinControl1.UpdateBackground()");
}

TEST_F(WinCoreTest, CreateMovesTheControlIntoItsWindow)
{
    TestWinControl* control = MakeWindowed();
    void* core = control->Core_();
    TakeCallLog();
    EXPECT_EQ(CallSlot<BOOL>(core, kCreate, 0, static_cast<HWND>(nullptr)), 1);
    Kavio::IWinControl* window = CallSlot<Kavio::IWinControl*>(core, kGetWinControl);
    ASSERT_NE(window, nullptr);
    // Once created, the core answers with the layer host and message sink of its own window
    // control, and the background is its one layer.
    EXPECT_EQ(CallSlot<Kavio::ILayerHost*>(core, kGetLayerHost), window->GetLayerHost());
    EXPECT_EQ(CallSlot<Kavio::IUIMessageSink*>(core, kGetEventSink), window->GetMessageSink());
    EXPECT_EQ(CallSlot<int>(core, kGetLayerCount), 1);
    EXPECT_EQ(CallSlot<Kavio::ILayer*>(core, kGetFirstLayer),
              static_cast<Kavio::ILayer*>(CallSlot<Kavio::IMultiStateBGLayer*>(core, kGetBackgroundLayer)));
    // The window is created, then shown, then moved. Move logs edges, so 10,10,110,60 is the
    // rectangle from the bag again and not a size.
    EXPECT_EQ(TakeCallLog({L"WinControl1.CreateWindow", L"WinControl1.ShowWindow", L"WinControl1.Move"}),
              (std::vector<std::wstring>{L"WinControl1.CreateWindow(0x82000000,0,null)", L"WinControl1.ShowWindow(5)",
                                         L"WinControl1.Move(10,10,110,60)"}));

    // Showing always reaches the window; an unchanged tree changes nothing else.
    CallSlot<void>(core, kShow, 1);
    EXPECT_EQ(TakeCallLog({L"WinControl1.ShowWindow"}), (std::vector<std::wstring>{L"WinControl1.ShowWindow(5)"}));

    // Without capture nothing is released, not even in the window.
    EXPECT_EQ(CallSlot<int>(core, kReleaseCapture), 0);
    EXPECT_TRUE(TakeCallLog({L"WinControl1.ReleaseCapture", L"LayerManager.SetCapture"}).empty());

    CallSlot<void>(core, kSetClipToClient, 1);
    EXPECT_EQ(CallSlot<int>(core, kGetClipToClient), 1);
    RECT clip = {};
    CallSlot<RECT*>(core, kGetClipRect, &clip);
    // The clip is in the window's own client coordinates, so it starts from zero: 110 - 10 = 100
    // wide and 60 - 10 = 50 high.
    EXPECT_EQ(clip.right, 100);
    EXPECT_EQ(clip.bottom, 50);
}

TEST_F(WinCoreTest, FinalisationGivesBackTheWindowAndForgetsWhatCameFromIt)
{
    TestWinControl* control = MakeWindowed();
    void* core = control->Core_();
    CallSlot<BOOL>(core, kCreate, 0, static_cast<HWND>(nullptr));
    TakeCallLog();
    CallSlot<void>(core, kComponentFinalize);
    // The core asks the factory whether it manages the window control and releases it when the
    // answer is no. The background's release is in the filter to show that it does not happen yet.
    EXPECT_EQ(TakeCallLog({L"Factory.IsManaged", L"WinControl1.Release", L"BGLayer1.Release"}),
              (std::vector<std::wstring>{L"Factory.IsManagedComponent(part)", L"WinControl1.Release(0)"}));
    // These pointers came from the window control that has just been released, so keeping any of
    // them would leave the core pointing at a dead object.
    EXPECT_EQ(CallSlot<Kavio::ILayerHost*>(core, kGetLayerHost), nullptr);
    EXPECT_EQ(CallSlot<Kavio::IUpdateLock*>(core, kGetUpdateLock), nullptr);
    EXPECT_EQ(CallSlot<Kavio::IUIMessageSink*>(core, kGetEventSink), nullptr);
    EXPECT_EQ(CallSlot<Kavio::IWinControl*>(core, kGetWinControl), nullptr);
    EXPECT_EQ(CallSlot<int>(core, kGetLayerCount), 0);

    made.clear();
    control->Release(0); // the background goes with the core
    // The window control is in the filter but not expected: the release after an explicit
    // finalisation must not give it back a second time.
    EXPECT_EQ(TakeCallLog({L"BGLayer1.Release", L"WinControl1.Release"}),
              (std::vector<std::wstring>{L"BGLayer1.Release(0)"}));
}

TEST_F(WinCoreTest, AWindowTheFactoryKeepsIsNotReleased)
{
    // The factory now claims its parts as managed, so finalisation must leave the window control
    // alone. The fixture's destructor clears the switch.
    KavFactSetSwitch(KAVFACT_PARTS_MANAGED, 1);
    TestWinControl* control = MakeWindowed();
    TakeCallLog();
    CallSlot<void>(control->Core_(), kComponentFinalize);
    EXPECT_TRUE(TakeCallLog({L"WinControl1.Release"}).empty());
}

TEST_F(WinCoreTest, WithoutPartsEveryOperationIsSafe)
{
    // Must be set before the control is made, because the parts are asked for while it gets its
    // first properties.
    KavFactSetSwitch(KAVFACT_PART_CREATION_NULL, 1);
    TestWinControl* control = MakeWindowed();
    void* core = control->Core_();
    EXPECT_EQ(CallSlot<Kavio::IWinControl*>(core, kGetWinControl), nullptr);
    EXPECT_EQ(CallSlot<Kavio::IMultiStateBGLayer*>(core, kGetBackgroundLayer), nullptr);
    // Creation reports failure when there is no window control. Most calls after it have no
    // expected result: the test is that each returns although both parts are null.
    EXPECT_EQ(CallSlot<BOOL>(core, kCreate, 0, static_cast<HWND>(nullptr)), 0);
    RECT rect = {0, 0, 5, 5};
    CallSlot<int>(core, kMove, &rect, 0);
    CallSlot<void>(core, kShow, 0);
    CallSlot<void>(core, kEnable, 0);
    CallSlot<int>(core, kInvalidate, 0);
    CallSlot<void>(core, kSetFocus);
    CallSlot<int>(core, kSetCapture);
    CallSlot<int>(core, kReleaseCapture);
    CallSlot<void>(core, kBringToTop);
    EXPECT_EQ(CallSlot<int>(core, kCreateWindowControl, static_cast<HWND>(nullptr)), 0);
    Kavio::CVariableParam2 bag;
    // The same property makes the core update both parts in the first test; here it has neither to
    // pass it to.
    bag.SetInt(0x200000, 1);
    CallSlot<void>(core, kSetProperty, static_cast<Kavio::IVariableParam*>(&bag));
    CallSlot<void>(core, kComponentFinalize);
    EXPECT_EQ(CallSlot<int>(core, kGetLayerCount), 0);
}

namespace {

// Records the re-check bags the core posts.
class RecordingSink : public Kavio::IUIMessageSink {
public:
    int OnMessage(Kavio::IVariableParam* bag) override
    {
        // The bag is turned into text during the call, so the expectations do not depend on how
        // long the sender keeps it. The fields are logged in the order 0, 2, 13, 12, and the
        // expected string must follow that order.
        KavioHost::LogCall(L"Sink", L"OnMessage(0x%X,%u,%u,%d)", static_cast<unsigned>(bag->GetInt(0, 0)),
                           bag->GetDword(2, 0), bag->GetDword(13, 0), bag->GetInt(12, 0));
        return 1;
    }
};

} // namespace

TEST_F(WinCoreTest, PointerRecheckIsPostedOnlyForAControlUnderThePointer)
{
    const HWND root = host.CreateRootWindow(L"recheck");
    ASSERT_NE(root, nullptr) << "needs a display";
    RecordingSink sink;
    TestControl* control = Make(0, L"r", RECT{10, 10, 110, 60});
    void* core = control->Core_();
    CallSlot<Kavio::IControlCore*>(core, 59, static_cast<Kavio::IUIMessageSink*>(&sink));
    POINT inside = {30, 20};
    ClientToScreen(root, &inside);
    // The position travels in the root window's client coordinates, not the control's: 30,20 packs
    // to 20 * 65536 + 30 = 1310750, while a point relative to the control would be 20,10.
    const std::wstring expected = L"Sink.OnMessage(0x4AB," + std::to_wstring(MAKELONG(30, 20)) + L"," +
                                  std::to_wstring(reinterpret_cast<UINT_PTR>(root)) + L",1)";

    host.SetCursorPos(inside);
    // The cursor is inside but the host reports no hover, so hiding posts nothing. Showing then
    // posts with the hover still at 0, which means it goes by the cursor's position.
    host.SetHover(0);
    CallSlot<void>(core, kShow, 0); // not under the pointer
    EXPECT_TRUE(TakeCallLog({L"Sink."}).empty());

    CallSlot<void>(core, kShow, 1); // shown under the resting pointer
    EXPECT_EQ(TakeCallLog({L"Sink."}), (std::vector<std::wstring>{expected}));

    host.SetHover(control->GetHandle());
    CallSlot<void>(core, kShow, 0); // hidden under the pointer
    EXPECT_EQ(TakeCallLog({L"Sink."}), (std::vector<std::wstring>{expected}));

    // The hover still names the control, but the point lies outside its 10..110 by 10..60
    // rectangle, so a stale hover alone must not cause a post on showing.
    POINT outside = {300, 250};
    ClientToScreen(root, &outside);
    host.SetCursorPos(outside);
    CallSlot<void>(core, kShow, 1);
    EXPECT_TRUE(TakeCallLog({L"Sink."}).empty());
    // The core still points to the sink, which is a local of this test, so the control has to go
    // before the sink does.
    ReleaseAll();
}

// A window of its own is not cut by its parent: a popup beside its parent
// keeps its whole client as its clip, where a windowless child there has
// nothing left to show.
TEST_F(WinCoreTest, AChildWithAWindowOfItsOwnIsNotCutByItsParent)
{
    TestWinControl* parent = MakeCreated();
    // Both children get the same rectangle, which starts at x = 120 while the parent's client is
    // 100 wide. They lie wholly outside it, so a cut by the parent leaves nothing, and the popup's
    // clip is its own 160 - 120 = 40 by 30.
    TestWinControl* popup = MakeA<TestWinControl>(parent->GetHandle(), L"popup", RECT{120, 0, 160, 30});
    TestControl* beside = MakeA<TestControl>(parent->GetHandle(), L"beside", RECT{120, 0, 160, 30});
    RECT clip = {};
    CallSlot<RECT*>(popup->Core_(), kGetClipRect, &clip);
    const RECT whole = {0, 0, 40, 30};
    EXPECT_TRUE(EqualRect(&clip, &whole));
    CallSlot<RECT*>(beside->Core_(), kGetClipRect, &clip);
    EXPECT_TRUE(IsRectEmpty(&clip));
    // The parent goes first, as the host destroys a subtree: the released
    // children stay registered with this host, and a parent released after
    // them would look at them.
    made.erase(std::remove(made.begin(), made.end(), parent->Control()), made.end());
    made.push_back(parent->Control());
}

// A windowed control released before its windowless descendants, as
// KavioDllFreeMap may do in address order: the descendants give their layers back
// and forget the window's layer host before it goes, and nothing reaches it after.
TEST_F(WinCoreTest, DescendantsReleasedAfterTheirWindowReachNoLayerHostThatIsGone)
{
    TestWinControl* window = MakeCreated();
    TestControl* child = MakeA<TestControl>(window->GetHandle(), L"c", RECT{0, 0, 20, 20});
    TestControl* grandchild = MakeA<TestControl>(child->GetHandle(), L"g", RECT{0, 0, 10, 10});
    TestLayer& a = Layer(L"A");
    TestLayer& b = Layer(L"B");
    CallSlot<void>(child->Core_(), kAddLayerOnTop, static_cast<Kavio::ILayer*>(&a), 0, 0);
    CallSlot<void>(grandchild->Core_(), kAddLayerOnTop, static_cast<Kavio::ILayer*>(&b), 0, 0);
    Kavio::ILayerHost* const windowHost = CallSlot<Kavio::ILayerHost*>(window->Core_(), kGetLayerHost);
    ASSERT_NE(windowHost, nullptr);
    // Fetched now because the expected log text needs the address after the window's core is gone.
    Kavio::ILayer* const background = CallSlot<Kavio::IMultiStateBGLayer*>(window->Core_(), kGetBackgroundLayer);
    ASSERT_EQ(CallSlot<Kavio::ILayerHost*>(grandchild->Core_(), kGetLayerHost), windowHost);
    made.clear();

    TakeCallLog();
    CallSlot<void>(window->Control(), kRelease, 0);
    // The window's layer host goes with the window control, so the layers of the whole subtree
    // must be out of it before the release: first the window's background, then the child's layer,
    // then the grandchild's.
    const auto calls = TakeCallLog({L"WinControl1Host.RemoveLayer", L"WinControl1.Release"});
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"WinControl1Host.RemoveLayer(" + Hex(background) + L")",
                                                L"WinControl1Host.RemoveLayer(" + Hex(&a) + L")",
                                                L"WinControl1Host.RemoveLayer(" + Hex(&b) + L")",
                                                L"WinControl1.Release(0)"}));
    EXPECT_EQ(CallSlot<Kavio::ILayerHost*>(child->Core_(), kGetLayerHost), nullptr);
    EXPECT_EQ(CallSlot<Kavio::IUpdateLock*>(grandchild->Core_(), kGetUpdateLock), nullptr);

    CallSlot<void>(child->Control(), kRelease, 0);
    CallSlot<void>(grandchild->Control(), kRelease, 0);
    EXPECT_TRUE(TakeCallLog({L"WinControl1Host"}).empty());
}

TEST_F(WinCoreTest, FreeMapReleasesAWindowAndItsDescendantsWhateverTheirAddresses)
{
    RegisterTestControls();
    auto create = [&](unsigned id, int parent, const wchar_t* name) {
        // Made through the module and not added to the fixture's list, so KavioDllFreeMap is what
        // releases these controls.
        Kavio::IComponent* component = CreateComponent(static_cast<int>(id), 0);
        EXPECT_NE(component, nullptr);
        auto bag = HostBag(host, parent, name);
        bag->SetInt(0x100003, 20);
        bag->SetInt(0x100004, 20);
        CallSlot<void>(component, kControlSetProperty, static_cast<Kavio::IVariableParam*>(bag.get()));
        CallSlot<BOOL>(component, 8, 0, static_cast<HWND>(nullptr));
        CallSlot<void>(component, kSetHostFlag, 1);
        return static_cast<Kavio::IControl*>(component);
    };
    Kavio::IControl* window = create(kTestWinControlId, 0, L"w");
    int parent = window->GetHandle();
    for (int i = 0; i < 4; ++i) {
        // Even rounds hang the control on the window, odd rounds on the control made just before.
        // That gives two branches of two: 0 under the window with 1 under it, then 2 under the
        // window with 3 under it.
        Kavio::IControl* child = create(kTestControlId, i % 2 ? parent : window->GetHandle(), L"c");
        // The control and the core are different bases of the same object. Going through
        // TestControl adjusts the address; handing the control pointer over directly would call
        // into the wrong method table.
        void* core = static_cast<Kavio::IControlCore*>(static_cast<TestControl*>(child));
        CallSlot<void>(core, kAddLayerOnTop, static_cast<Kavio::ILayer*>(&Layer(L"L")), 0, 0);
        parent = child->GetHandle();
    }
    TakeCallLog();
    KavioDllFreeMap();
    EXPECT_EQ(KavioDllCanUnloadNow(), 1);
    const auto calls = TakeCallLog();
    // Without this the next check would also pass on a log that has no release in it, as
    // CallsAfter then returns nothing.
    ASSERT_LT(IndexOf(calls, L"WinControl1.Release(0)"), calls.size());
    EXPECT_EQ(CallsAfter(calls, L"WinControl1.Release(0)", L"WinControl1Host"), std::vector<std::wstring>{});
}

// A control destroyed while it holds the capture hands it back during its
// finalisation, while it is whole: the host's capture, the Win32 capture, and for
// a window control its window's capture before the window goes.
TEST_F(WinCoreTest, AControlReleasedWhileItHoldsTheCaptureGivesItBackFirst)
{
    ASSERT_NE(host.CreateRootWindow(L"capture"), nullptr) << "needs a display";
    for (bool windowed : {false, true}) {
        Kavio::IControl* control =
            windowed ? MakeCreated()->Control() : MakeA<TestControl>(0, L"c", RECT{0, 0, 20, 20})->Control();
        made.clear();
        const int handle = control->GetHandle();
        CallSlot<int>(control, kControlSetCapture);
        ASSERT_EQ(host.LayerManager()->GetCapture(), handle) << windowed;
        ASSERT_NE(GetCapture(), nullptr) << windowed;

        TakeCallLog();
        CallSlot<void>(control, kRelease, 0);
        EXPECT_EQ(host.LayerManager()->GetCapture(), 0) << windowed;
        EXPECT_EQ(GetCapture(), nullptr) << windowed;
        // One filtered log for the host, the window control and the test control keeps their calls
        // in a common order, so positions can be compared across the three.
        const auto calls = TakeCallLog({L"LayerManager.SetCapture", L"WinControl1.", L"TestControl."});
        const size_t released = IndexOf(calls, L"LayerManager.SetCapture(0)");
        EXPECT_LT(released, IndexOf(calls, L"TestControl.ComponentFinalize()")) << windowed;
        if (windowed) {
            EXPECT_LT(IndexOf(calls, L"WinControl1.ReleaseCapture()"), IndexOf(calls, L"WinControl1.Release(0)"));
            EXPECT_LT(released, IndexOf(calls, L"WinControl1.Release(0)"));
        }
        KavFactReset();
    }
}
