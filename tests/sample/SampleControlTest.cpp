// The sample control driven through the stand-in host: its window, its two
// parts from the stand-in factory, the host's layer manager and call log.
// Slots are called by number through kvltest::CallSlot.
#include "framework/bag/VariableParam2.h"
#include "framework/registry/Exports.h"
#include "framework/registry/ModuleRegistry.h"
#include "framework/sample/SampleControl.h"
#include "host/factory/KavFactControl.h"
#include "host/log/CallLog.h"
#include "host/ui/Canvas.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "host/ui/LayerHost.h"
#include "tests/support/BitmapFile.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/DescriptionCheck.h"
#include "tests/support/FactoryExport.h"
#include "tests/support/PublishedServices.h"
#include "tests/support/SlotCall.h"

#include <kavio/LayerManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvltest::CallSlot;
using kvltest::Hex;
using kvltest::TakeCallLog;

namespace {

enum ControlSlot {
    kRelease = 2, kCreate = 8, kSetProperty = 10, kGetHandle = 13, kDraw = 17, kMove = 20,
    kSetCapture = 26, kGetTypeID = 47, kGetInterfaceName = 62, kSetText = 65, kSetImagePath = 66, kFinalize = 67,
    kGetDLLRegistry = 68, kMoveEx = 69,
};
// These numbers belong to the table behind Core(), not to the control pointer. The same number
// means different things in the two: 8 is kCreate above and kShowLayers here.
enum CoreSlot {
    kHitTest = 4, kHandleMessage = 5, kShowLayers = 8, kGetLayerCount = 10, kGetWinControl = 27,
    kCoreFinalize = 62,
};

const wchar_t kDefaultImage[] = L"C:\\Program Files\\Kavio UI Editor\\EditorRes\\image\\icos\\exclaim.BMP";

// The stand-in factory module and its test switches.
struct FactoryModule {
    // The module is loaded in the initialiser list, before the body looks up its exports. The
    // functions below test each pointer before calling it.
    FactoryModule() : module(LoadLibraryW(L"KavFact.dll"))
    {
        reset = kvltest::FactoryExport<KavFactResetProc>("KavFactReset");
        setSwitch = kvltest::FactoryExport<KavFactSetSwitchProc>("KavFactSetSwitch");
        liveParts = kvltest::FactoryExport<KavFactLivePartsProc>("KavFactLiveParts");
    }
    HMODULE module;
    KavFactResetProc reset = nullptr;
    KavFactSetSwitchProc setSwitch = nullptr;
    KavFactLivePartsProc liveParts = nullptr;
};

FactoryModule& Factory()
{
    static FactoryModule factory; // stays loaded: the library keeps its factory pointer
    return factory;
}

void ResetFactory()
{
    if (Factory().reset)
        Factory().reset();
}

void SetFactorySwitch(int which, int on)
{
    if (Factory().setSwitch)
        Factory().setSwitch(which, on);
}

int LiveFactoryParts()
{
    // Without the export the answer is -1, so a comparison with 0 fails instead of passing by
    // accident.
    return Factory().liveParts ? Factory().liveParts() : -1;
}

// The module's registration, as the DLL runs it at load.
void RegisterOnce()
{
    static const bool registered = [] {
        Kavio::RegisterSampleControl();
        return true;
    }();
    (void)registered;
}

// A 24-bit grey picture of width x height in the temporary folder.
std::wstring WriteBitmap(const wchar_t* name, int width, int height)
{
    return kvltest::WriteBitmap(name, width, height, RGB(0x80, 0x80, 0x80));
}

class SampleTest : public ::testing::Test {
protected:
    SampleTest()
    {
        // The order matters. A new control asks the factory for its parts while it is being
        // created, so the services, the registration and the factory module must be in place
        // before New() is called. The log is cleared last to keep the set-up out of a test's first
        // look at it.
        kvltest::PublishedServices();
        RegisterOnce();
        Kavio::SetDllSafeFlag(1);
        EXPECT_NE(Factory().module, nullptr);
        Kavio::g_hFactoryModule = Factory().module;
        ResetFactory();
        KavioHost::ClearCallLog();
    }
    ~SampleTest() override
    {
        // Releases the newest control first. The host is a member and outlives this body, so the
        // controls still have it while they go. A test that releases a control itself must take it
        // out of made, or it would be released twice here.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            CallSlot<void>(*it, kRelease, 0);
        ResetFactory();
    }

    // A new sample control through the module's creator.
    void* New()
    {
        // The result travels as a void pointer to the IComponent base. Core() depends on that when
        // it casts back.
        Kavio::IComponent* component = CreateComponent(0x01F00000, 0);
        EXPECT_NE(component, nullptr);
        made.push_back(component);
        return component;
    }

    // The host's first bag: context, no parent, a name and a rectangle, plus `extra`.
    void HandOver(void* control, Kavio::CVariableParam2* extra = nullptr)
    {
        Kavio::CVariableParam2 bag;
        // Extra keys are copied in first and the fixture's own keys are set after them.
        if (extra)
            extra->CopyAllTo(&bag, 0);
        bag.SetDword(0x300009, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(host.Context())));
        bag.SetDword(0x300063, 0);
        bag.SetString(5, L"sample");
        // The rectangle is 0, 0, 200, 40, which makes 199,39 its last inner point in the hit test
        // below.
        bag.SetInt(0x100001, 0);
        bag.SetInt(0x100002, 0);
        bag.SetInt(0x100003, 200);
        bag.SetInt(0x100004, 40);
        CallSlot<void>(control, kSetProperty, static_cast<Kavio::IVariableParam*>(&bag));
    }

    // Handed over and created: its window exists and its layers are attached.
    void* MakeCreated(Kavio::CVariableParam2* extra = nullptr)
    {
        void* control = New();
        // The bag comes before Create because it carries the host context and the rectangle.
        HandOver(control, extra);
        CallSlot<BOOL>(control, kCreate, 0, static_cast<HWND>(nullptr));
        return control;
    }

    static void* Core(void* control)
    {
        // A void pointer may only be cast back to the type it came from, so the way leads through
        // IComponent down to the whole control and then to its other base. That last cast can move
        // the pointer; the core slots are counted from the table found there.
        auto* component = static_cast<Kavio::IComponent*>(control);
        auto* sample = static_cast<Kavio::CSampleControl*>(static_cast<Kavio::ISampleControl*>(component));
        return static_cast<Kavio::IControlCore*>(sample);
    }

    // The layer host of the control's window.
    static KavioHost::LayerHost* WindowHost(void* control)
    {
        // Null while the control has no window. The layer host belongs to that window and must not
        // be used after the window has been released.
        auto* window = CallSlot<Kavio::IWinControl*>(Core(control), kGetWinControl);
        return window ? static_cast<KavioHost::LayerHost*>(window->GetLayerHost()) : nullptr;
    }

    int SendToHost(void* control, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The message's own result is dropped. What the tests compare is SendMessage's return
        // value, 1 for handled and 0 for not.
        LRESULT result = 0;
        return host.LayerManager()->SendMessage(message, wParam, lParam, &result, CallSlot<int>(control, kGetHandle));
    }

    KavioHost::Host host{400, 300};
    std::vector<void*> made;
};

} // namespace

TEST_F(SampleTest, AnswersAsTheSampleControl)
{
    void* control = New();
    EXPECT_EQ(CallSlot<unsigned>(control, kGetTypeID), 0x01F00000u);
    EXPECT_STREQ(CallSlot<const wchar_t*>(control, kGetInterfaceName), L"ISampleControl");
    wchar_t registry[260] = L"";
    CallSlot<void>(control, kGetDLLRegistry, L"C:\\settings", registry, 260);
    EXPECT_STREQ(registry, L"C:\\settings");
    // No bag has been handed over and no window created yet, so these four requests come from the
    // creation alone. Their order is part of the expectation.
    EXPECT_EQ(TakeCallLog({L"Factory.CreateComponent"}),
              (std::vector<std::wstring>{L"Factory.CreateComponent(299,)", L"Factory.CreateComponent(334,)",
                                         L"Factory.CreateComponent(214,)",
                                         L"Factory.CreateComponent(16777221,)"}));
}

// What the first bag leaves in the parts, by the keys it carries. The control
// reads its strings in place: they are still in the bag afterwards.
TEST_F(SampleTest, TheFirstBagSetsTheDefaultsAndThenItsOwnTextAndImage)
{
    // One bag and the setter calls it must cause. The two defaults come first in each row, then a
    // call for each text or image key that is present, so "text" gives three calls and "both"
    // gives four. The caption reaches neither part.
    struct Row {
        const char* what;
        const wchar_t* text;    // null: key absent
        const wchar_t* image;   // null: key absent
        bool caption;           // 0x101A02 present
        std::vector<std::wstring> expected;
    };
    const std::wstring defaults[] = {L"TextLayer1.SetText(SampleControl)",
                                     std::wstring(L"ImageBox1.SetImage(") + kDefaultImage + L")"};
    const Row rows[] = {
        {"no keys", nullptr, nullptr, false, {defaults[0], defaults[1]}},
        {"caption only", nullptr, nullptr, true, {defaults[0], defaults[1]}},
        {"text", L"Hello", nullptr, false, {defaults[0], defaults[1], L"TextLayer1.SetText(Hello)"}},
        {"empty text", L"", nullptr, false, {defaults[0], defaults[1], L"TextLayer1.SetText()"}},
        {"image", nullptr, L"C:\\a.bmp", false, {defaults[0], defaults[1], L"ImageBox1.SetImage(C:\\a.bmp)"}},
        {"both", L"Hi", L"C:\\b.bmp", true,
         {defaults[0], defaults[1], L"TextLayer1.SetText(Hi)", L"ImageBox1.SetImage(C:\\b.bmp)"}},
    };
    for (const Row& row : rows) {
        // Resetting the factory and releasing the control at the end of each row let the next
        // row's parts be named TextLayer1 and ImageBox1 again, as the expected lines require.
        ResetFactory();
        void* control = New();
        Kavio::CVariableParam2 bag;
        if (row.text)
            bag.SetString(0x1100000, row.text);
        if (row.image)
            bag.SetString(0x1100001, row.image);
        if (row.caption)
            bag.SetString(0x101A02, L"caption");
        bag.SetDword(0x300009, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(host.Context())));
        bag.SetString(5, L"sample");
        // Drops what creating the control has logged, so the calls compared below come from the
        // bag alone. Create is not called: the setters already run when the bag is handed over.
        TakeCallLog({});
        CallSlot<void>(control, kSetProperty, static_cast<Kavio::IVariableParam*>(&bag));
        EXPECT_EQ(TakeCallLog({L"TextLayer1.SetText", L"ImageBox1.SetImage"}), row.expected) << row.what;
        // An empty string counts as present: the "empty text" row expects the key to be there
        // before and after, as well as a SetText call with no text.
        EXPECT_EQ(bag.HasString(0x1100000) != 0, row.text != nullptr) << row.what;
        EXPECT_EQ(bag.HasString(0x1100001) != 0, row.image != nullptr) << row.what;
        CallSlot<void>(control, kRelease, 0);
        // The control is already released, so the fixture must not see it again.
        made.pop_back();
    }
}

TEST_F(SampleTest, SettersBracketTheirChangeInOneUpdateAndIgnoreNull)
{
    // The pictures differ in height but not in width, since the width alone decides where the text
    // stands.
    const std::wstring first = WriteBitmap(L"kvl_sample_16.bmp", 16, 16);
    const std::wstring second = WriteBitmap(L"kvl_sample_16b.bmp", 16, 8);
    Kavio::CVariableParam2 extra;
    extra.SetString(0x1100001, first.c_str());
    void* control = MakeCreated(&extra);
    TakeCallLog({});
    CallSlot<void>(control, kSetText, L"New");
    // The change must lie between Lock and Unlock, with the invalidation after it and still
    // inside. The layer passed to InvalidateLayer is an address, so only the start of that line is
    // compared; rfind with position 0 tests for a prefix.
    const auto calls = TakeCallLog({L"WinControl1HostLock.", L"TextLayer1.SetText"});
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], L"WinControl1HostLock.Lock()");
    EXPECT_EQ(calls[1], L"TextLayer1.SetText(New)");
    EXPECT_EQ(calls[2].rfind(L"WinControl1HostLock.InvalidateLayer(", 0), 0u);
    EXPECT_EQ(calls[3], L"WinControl1HostLock.Unlock()");

    // A picture of the same width leaves the text layer where it is.
    CallSlot<void>(control, kSetImagePath, second.c_str());
    // The two calls are SetImage and InvalidateLayer. Moving the text layer would add a MoveLayer
    // and make three.
    EXPECT_EQ(
        TakeCallLog({L"ImageBox1.SetImage", L"WinControl1HostLock.InvalidateLayer", L"WinControl1Host.MoveLayer"}).size(),
        2u);

    // The null is given the type of the slot's parameter. An ignored call must not even take the
    // lock, as the empty log shows.
    CallSlot<void>(control, kSetText, static_cast<const wchar_t*>(nullptr));
    CallSlot<void>(control, kSetImagePath, static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(TakeCallLog({L"TextLayer1.", L"ImageBox1.", L"WinControl1HostLock."}).empty());
}

TEST_F(SampleTest, CreateAttachesTheImageThenTheTextAfterItButNotTheBackground)
{
    const std::wstring image = WriteBitmap(L"kvl_sample_16.bmp", 16, 16);
    Kavio::CVariableParam2 extra;
    extra.SetString(0x1100001, image.c_str());
    void* control = MakeCreated(&extra);
    // Two layers although the factory delivered four parts: the background is not attached. The
    // image is layer 0 at x 0 and the text is layer 1 at x 16, directly after the picture's 16
    // pixels.
    EXPECT_EQ(CallSlot<int>(Core(control), kGetLayerCount), 2);
    KavioHost::LayerHost* layers = WindowHost(control);
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->LayerCount(), 2);
    const POINT imageAt = layers->PositionOf(layers->LayerAt(0));
    const POINT textAt = layers->PositionOf(layers->LayerAt(1));
    EXPECT_EQ(imageAt.x, 0);
    EXPECT_EQ(imageAt.y, 0);
    EXPECT_EQ(textAt.x, 16);
    EXPECT_EQ(textAt.y, 0);
    EXPECT_EQ(layers->LayerAt(0)->GetWidth(), 16);
}

// Real input posted to the control's window: the pointer entering it hovers
// the control (its text takes the hover colour, its OnMouseHover event is
// noted), the move and the click become its OnMouseMove and OnLButtonDown.
TEST_F(SampleTest, InputPostedToItsWindowReachesIt)
{
    void* control = MakeCreated();
    const int handle = CallSlot<int>(control, kGetHandle);
    const HWND window = host.LayerManager()->GetHWND(handle);
    ASSERT_TRUE(IsWindow(window));
    TakeCallLog({});
    PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    MSG msg;
    // PeekMessage does not wait, so the loop ends when the queue is empty. The posted messages are
    // delivered here, on the thread that owns the window.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    const std::wstring h = std::to_wstring(handle);
    // The colour changes before event 11 is noted, so the control reacts to the hover ahead of the
    // event core. Events 13 and 15 are the move and the click, in the order they were posted.
    EXPECT_EQ(TakeCallLog({L"TextLayer1.SetTextColor", L"EventHub.NoteEvent"}),
              (std::vector<std::wstring>{L"TextLayer1.SetTextColor(0x0000ff)", L"EventHub.NoteEvent(" + h + L",11)",
                                         L"EventHub.NoteEvent(" + h + L",13)",
                                         L"EventHub.NoteEvent(" + h + L",15)"}));
}

// Draw puts the text after the image's current width; the attached text layer
// follows a new image the same way.
TEST_F(SampleTest, TheTextFollowsTheImageWidthWhenDrawnAndWhenAttached)
{
    const std::wstring narrow = WriteBitmap(L"kvl_sample_16.bmp", 16, 16);
    const std::wstring wide = WriteBitmap(L"kvl_sample_40.bmp", 40, 12);
    Kavio::CVariableParam2 extra;
    extra.SetString(0x1100001, narrow.c_str());
    void* control = MakeCreated(&extra);
    KavioHost::LayerHost* layers = WindowHost(control);
    ASSERT_NE(layers, nullptr);
    KavioHost::Canvas surface(200, 100);

    struct Row {
        const wchar_t* path;
        int width;
    };
    // The first row keeps the image from the bag. A file that cannot be found counts as width 0,
    // which puts the text at the image's own position, and the last row shows that the control
    // recovers from that.
    const Row rows[] = {{nullptr, 16}, {wide.c_str(), 40}, {L"C:\\missing.bmp", 0}, {narrow.c_str(), 16}};
    for (const Row& row : rows) {
        if (row.path)
            CallSlot<void>(control, kSetImagePath, row.path);
        TakeCallLog({});
        CallSlot<void>(control, kDraw, static_cast<Kavio::IUICanvas*>(&surface), 10, 20);
        // Drawing at 10,20 with the 40-pixel image puts the text at 10 + 40 = 50. BGLayer1.Draw is
        // in the filter so that drawing the background would show up as an extra line.
        EXPECT_EQ(TakeCallLog({L"ImageBox1.Draw", L"TextLayer1.Draw", L"BGLayer1.Draw"}),
                  (std::vector<std::wstring>{L"ImageBox1.Draw(10,20)",
                                             L"TextLayer1.Draw(" + std::to_wstring(10 + row.width) + L",20)"}))
            << row.width;
        ASSERT_EQ(layers->LayerCount(), 2);
        // The attached layer is placed relative to the window, so the drawing offset of 10 does
        // not appear: 40 here, not 50.
        EXPECT_EQ(layers->PositionOf(layers->LayerAt(1)).x, row.width);
        EXPECT_EQ(layers->PositionOf(layers->LayerAt(0)).x, 0);
    }
}

TEST_F(SampleTest, HoverTurnsTheTextRedAndLeaveBlack)
{
    void* control = MakeCreated();
    struct Row {
        UINT message;
        int handled;
        const wchar_t* color; // null: no colour change
    };
    // A COLORREF holds red in its lowest byte, so 0x0000ff is red. Move and button messages are
    // answered with 0 and change no colour.
    const Row rows[] = {
        {WM_MOUSEHOVER, 1, L"TextLayer1.SetTextColor(0x0000ff)"},
        {WM_MOUSELEAVE, 1, L"TextLayer1.SetTextColor(0x000000)"},
        {WM_MOUSEMOVE, 0, nullptr},
        {WM_LBUTTONDOWN, 0, nullptr},
    };
    TakeCallLog({});
    for (const Row& row : rows) {
        EXPECT_EQ(SendToHost(control, row.message, 0, MAKELPARAM(3, 4)), row.handled) << row.message;
        const auto calls = TakeCallLog({L"TextLayer1.SetTextColor", L"WinControl1HostLock.InvalidateLayer"});
        if (!row.color) {
            EXPECT_TRUE(calls.empty()) << row.message;
            continue;
        }
        // The colour is set first and the layer invalidated after it, so that the repaint shows
        // the new colour.
        ASSERT_EQ(calls.size(), 2u) << row.message;
        EXPECT_EQ(calls[0], row.color);
        EXPECT_EQ(calls[1].rfind(L"WinControl1HostLock.InvalidateLayer(", 0), 0u);
    }
}

// The control reads the message keys in place, so the event core that sees
// the bag next still has the pointer position.
TEST_F(SampleTest, MessagesKeepTheirKeysForTheEventCore)
{
    for (UINT message : {WM_MOUSEHOVER, WM_MOUSELEAVE, WM_MOUSEMOVE}) {
        void* control = MakeCreated();
        Kavio::CVariableParam2 bag;
        // Key 0 holds the message, 1 the wParam and 2 the lParam. MAKELPARAM(7, 9) is 9 * 65536 +
        // 7 = 589831.
        bag.SetInt(0, static_cast<int>(message));
        bag.SetDword(1, 5);
        bag.SetDword(2, MAKELPARAM(7, 9));
        CallSlot<BOOL>(Core(control), kHandleMessage, static_cast<Kavio::IVariableParam*>(&bag));
        // A key that had been taken out would give the default 0; none of the three expected
        // values is 0.
        EXPECT_EQ(bag.GetInt(0, 0), static_cast<int>(message));
        EXPECT_EQ(bag.GetDword(1, 0), 5u);
        EXPECT_EQ(bag.GetDword(2, 0), static_cast<unsigned>(MAKELPARAM(7, 9)));
    }

    Kavio::CVariableParam2 bind;
    bind.SetInt(10, 1);
    // Binds a script function to event 13, the mouse move. The 7 and 9 among its arguments come
    // from the lParam, so the call proves that the event core could still read the position after
    // the control had looked at the bag.
    bind.SetString(0x400000 + 13, L"fnMove");
    void* control = MakeCreated(&bind);
    const int handle = CallSlot<int>(control, kGetHandle);
    TakeCallLog({});
    SendToHost(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(7, 9));
    EXPECT_EQ(TakeCallLog({L"Script.CallScript"}),
              (std::vector<std::wstring>{L"Script.CallScript(fnMove,oiiiibbb,o:null," +
                                         std::to_wstring(handle) + L",7,9,1,false,false,false)"}));
}

TEST_F(SampleTest, HitTestAnswersZeroEverywhere)
{
    const std::wstring image = WriteBitmap(L"kvl_sample_16.bmp", 16, 16);
    Kavio::CVariableParam2 extra;
    extra.SetString(0x1100001, image.c_str());
    void* control = MakeCreated(&extra);
    // Covers the picture, the text area, the last corner and points outside the control. Even a
    // point on a visible layer is answered with 0.
    const POINT points[] = {{0, 0}, {5, 5}, {20, 5}, {199, 39}, {-1, -1}, {500, 500}};
    for (const POINT& p : points)
        EXPECT_EQ(CallSlot<BOOL>(Core(control), kHitTest, static_cast<int>(p.x), static_cast<int>(p.y), 0), 0)
            << p.x << "," << p.y;
}

TEST_F(SampleTest, ShowLayersShowsAndHidesBothLayers)
{
    void* control = MakeCreated();
    TakeCallLog({});
    CallSlot<void>(Core(control), kShowLayers, 0, 0);
    // The background is in the filter but not in the expectation: showing and hiding must leave it
    // alone.
    EXPECT_EQ(TakeCallLog({L"ImageBox1.SetVisible", L"TextLayer1.SetVisible", L"BGLayer1.SetVisible"}),
              (std::vector<std::wstring>{L"ImageBox1.SetVisible(0)", L"TextLayer1.SetVisible(0)"}));
    CallSlot<void>(Core(control), kShowLayers, 1, 0);
    EXPECT_EQ(TakeCallLog({L"ImageBox1.SetVisible", L"TextLayer1.SetVisible", L"BGLayer1.SetVisible"}),
              (std::vector<std::wstring>{L"ImageBox1.SetVisible(1)", L"TextLayer1.SetVisible(1)"}));
}

TEST_F(SampleTest, ResizingLeavesTheBackgroundAndTheLayersAlone)
{
    const std::wstring image = WriteBitmap(L"kvl_sample_16.bmp", 16, 16);
    Kavio::CVariableParam2 extra;
    extra.SetString(0x1100001, image.c_str());
    void* control = MakeCreated(&extra);
    TakeCallLog({});
    // The control passes the four rectangle values on as they are, through kMove and kMoveEx
    // alike. The text stays at x 16 because it depends on the picture's width and not on the
    // window's.
    RECT rect = {0, 0, 300, 80};
    CallSlot<int>(control, kMove, &rect);
    RECT other = {5, 5, 250, 60};
    CallSlot<int>(control, kMoveEx, &other, 0);
    const auto calls = TakeCallLog({L"BGLayer1.SetSize", L"WinControl1.Move"});
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"WinControl1.Move(0,0,300,80)", L"WinControl1.Move(5,5,250,60)"}));
    KavioHost::LayerHost* layers = WindowHost(control);
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->LayerCount(), 2);
    EXPECT_EQ(layers->PositionOf(layers->LayerAt(1)).x, 16);
}

// Finalisation takes the layers out of the window; the parts go at deletion:
// the text layer, the image box, then the window core's background and window.
TEST_F(SampleTest, ReleaseFinalisesOnceThenGivesThePartsBackInOrder)
{
    void* control = MakeCreated();
    KavioHost::LayerHost* layers = WindowHost(control);
    ASSERT_NE(layers, nullptr);
    // The addresses are turned into text now, because the layers leave the host during
    // finalisation and could no longer be looked up there.
    const std::wstring image = Hex(layers->LayerAt(0));
    const std::wstring text = Hex(layers->LayerAt(1));
    // This test releases the control itself, so the fixture must forget it first.
    made.clear();
    TakeCallLog({});
    // Takes out the image and then the text but releases no window, so layers can still be asked
    // for its count.
    CallSlot<void>(Core(control), kCoreFinalize);
    EXPECT_EQ(layers->LayerCount(), 0);
    EXPECT_EQ(TakeCallLog({L"WinControl1Host.RemoveLayer", L"WinControl1.Release"}),
              (std::vector<std::wstring>{L"WinControl1Host.RemoveLayer(" + image + L")",
                                         L"WinControl1Host.RemoveLayer(" + text + L")"}));
    // RemoveLayer is in the filter below and absent from the expectation: finalising again and
    // then releasing finds no layer left to remove.
    CallSlot<void>(control, kFinalize);
    CallSlot<void>(control, kRelease, 0);
    EXPECT_EQ(TakeCallLog({L"WinControl1Host.RemoveLayer", L"TextLayer1.Release", L"ImageBox1.Release",
                    L"BGLayer1.Release", L"WinControl1.Release"}),
              (std::vector<std::wstring>{L"TextLayer1.Release(0)", L"ImageBox1.Release(0)", L"BGLayer1.Release(0)",
                                         L"WinControl1.Release(0)"}));
    EXPECT_EQ(LiveFactoryParts(), 0);
    EXPECT_EQ(KavioDllCanUnloadNow(), 1);
}

// Created by the host from the module, given the capture through IControl slot 26
// and destroyed by the host: the finalisation hands the capture back while the
// window is whole, and the destruction makes no call into the half-destroyed control.
TEST_F(SampleTest, DestroyedThroughTheHostWhileItHoldsTheCapture)
{
    ASSERT_NE(host.CreateRootWindow(L"sample"), nullptr) << "needs a display";
    ASSERT_TRUE(host.LoadControlModule(L"KVLCustom.dll"));
    using SetFactoryHandleFn = HMODULE (*)(HMODULE);
    auto setFactory = reinterpret_cast<SetFactoryHandleFn>(
        reinterpret_cast<void*>(GetProcAddress(host.ControlModule(), "SetFactoryHandle")));
    ASSERT_NE(setFactory, nullptr);
    // The DLL holds its own copy of the framework's state, so the factory set by the fixture does
    // not reach it and has to be passed in through the module's export.
    setFactory(Factory().module);
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(0x100000, 0x01F00000);
    const int handle = host.UILib()->CreateChild(bag.get(), L"sample", 0);
    ASSERT_NE(handle, 0);
    void* control = host.LayerManager()->GetControl(handle);
    ASSERT_NE(control, nullptr);
    CallSlot<int>(control, kSetCapture);
    // The capture is kept in two places, as a handle in the layer manager and by Windows itself.
    // Both must be set here, or finding them empty after the destruction would prove nothing.
    ASSERT_EQ(host.LayerManager()->GetCapture(), handle);
    ASSERT_NE(GetCapture(), nullptr);

    TakeCallLog({});
    // The host owns this control, so it is not in made, and the pointer is dangling after this
    // call. The expected order has the capture released and cleared before the window goes.
    host.UILib()->DestroyChild(handle);
    EXPECT_EQ(host.LayerManager()->GetCapture(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    const auto calls = TakeCallLog({L"WinControl1.ReleaseCapture", L"LayerManager.SetCapture", L"WinControl1.Release"});
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"WinControl1.ReleaseCapture()", L"LayerManager.SetCapture(0)",
                                                L"WinControl1.Release(0)"}));
    EXPECT_EQ(LiveFactoryParts(), 0);
}

TEST_F(SampleTest, WithoutPartsEveryOperationIsSafe)
{
    // The switch must be on before New(), since the parts are requested during creation.
    SetFactorySwitch(KAVFACT_PART_CREATION_NULL, 1);
    void* control = New();
    HandOver(control);
    CallSlot<BOOL>(control, kCreate, 0, static_cast<HWND>(nullptr));
    EXPECT_EQ(CallSlot<int>(Core(control), kGetLayerCount), 0);
    // These calls have no result to compare: passing means returning without the parts. The
    // fixture's Release later puts the destruction to the same test.
    CallSlot<void>(control, kSetText, L"x");
    CallSlot<void>(control, kSetImagePath, L"C:\\x.bmp");
    KavioHost::Canvas surface(50, 50);
    CallSlot<void>(control, kDraw, static_cast<Kavio::IUICanvas*>(&surface), 0, 0);
    Kavio::CVariableParam2 hover;
    hover.SetInt(0, WM_MOUSEHOVER);
    // The hover is still answered with 1 although there is no text to colour. A null bag is
    // answered with 0.
    EXPECT_EQ(CallSlot<BOOL>(Core(control), kHandleMessage, static_cast<Kavio::IVariableParam*>(&hover)), 1);
    CallSlot<void>(Core(control), kShowLayers, 0, 0);
    EXPECT_EQ(CallSlot<BOOL>(Core(control), kHandleMessage, static_cast<Kavio::IVariableParam*>(nullptr)), 0);
}

// The description as the host reads it from the module: six records in order.
TEST(SampleDescription, TheModuleDescribesSixRecordsInOrder)
{
    HMODULE module = LoadLibraryW(L"KVLCustom.dll");
    ASSERT_NE(module, nullptr);
    // Key 0x101A02 appears twice with different second values, so the key alone does not identify
    // a record. The last two defaults must match what the first bag test expects the control to
    // set.
    kvltest::ExpectRawDescription(module, 0x01F00000u, L"SampleControl", L"\u81EA\u5B9A\u4E49\u63A7\u4EF6",
                                  {
                                      {0x101A02, 1, L"SampleCaption", 0, L"string", L""},
                                      {0x40002A, 1, L"OnTest", 1, L"string", L""},
                                      {0x101A02, 18, L"Test_LID", 3, L"LocalizationID", L""},
                                      {0x1100000, 1, L"Text", 0, L"string", L"SampleControl"},
                                      {0x1100001, 1, L"ImagePath", 0, L"resfile", kDefaultImage},
                                  });
    FreeLibrary(module);
}
