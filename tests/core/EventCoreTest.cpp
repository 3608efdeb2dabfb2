// The event core: the message table, the one firing chain, script bindings, hub
// settings, listeners, and a control released in the middle of the chain.
#include "tests/core/CoreFixture.h"

#include <kavio/UILibEvent.h>

#include <functional>

using namespace coretest;
using kvltest::CallCdeclSlot;
using kvltest::CallSlot;

namespace {

enum CoreSlot {
    kGetEventScriptName = 24, kAddEventListener = 52, kRemoveEventListener = 53,
    kDispatchMessageEvent = 54, kFireEvent = 55, kCallScriptWithSelf = 56, kFireEventDefault = 57,
    kSetProperty = 64, kSendLayerMessage = 88, kNotifyShowChanged = 111,
};

// Variadic slots are cdecl with the object on the stack: CallCdeclSlot.
const auto kNoBag = static_cast<Kavio::IVariableParam*>(nullptr);
const auto kNoFormat = static_cast<const wchar_t*>(nullptr);

class TestListener : public Kavio::IEventImpl<Kavio::IUILibEvent2, 1> {
public:
    explicit TestListener(const wchar_t* name) : m_name(name) {}
    void OnUIEvent(int handle, int eventType, Kavio::IVariableParam* bag) override
    {
        KavioHost::LogCall(m_name.c_str(), L"OnUIEvent(%d,0x%X,%ls)", handle, eventType, bag ? L"bag" : L"null");
        lastBag = bag;
        if (action)
            action(bag);
    }
    std::function<void(Kavio::IVariableParam*)> action;
    Kavio::IVariableParam* lastBag = nullptr;

private:
    std::wstring m_name;
};

// Binds "fn<code>" to every code in `codes`.
void Bind(TestControl* control, std::initializer_list<int> codes)
{
    Kavio::CVariableParam2 bag;
    bag.SetInt(10, 1);
    for (int code : codes)
        bag.SetString(0x400000 + code, (L"fn" + std::to_wstring(code)).c_str());
    control->SetProperty(&bag);
}

void Dispatch(TestControl* control, UINT message, DWORD wParam, DWORD lParam, Kavio::CVariableParam2* bag = nullptr)
{
    Kavio::CVariableParam2 own;
    if (!bag)
        bag = &own;
    bag->SetInt(0, static_cast<int>(message));
    bag->SetDword(1, wParam);
    bag->SetDword(2, lParam);
    CallSlot<void>(control->Core_(), kDispatchMessageEvent, static_cast<int>(message),
                   static_cast<Kavio::IVariableParam*>(bag));
}

std::wstring W(const char* text) { return std::wstring(text, text + strlen(text)); }

} // namespace

TEST_F(CoreTest, MessagesBecomeTheEventsAndScriptCallsOfTheTable)
{
    struct Row {
        UINT message;
        DWORD wParam;
        DWORD lParam;
        int code;
        const char* script; // the dispatcher's record, after the function and format
    };
    // lParam 0x0002FFFB packs x = -5, y = 2.
    const Row rows[] = {
        {WM_MOUSEMOVE, 1, 0x0002FFFB, 13, "oiiiibbb,o,1,-5,2,1,false,false,false"},
        {WM_LBUTTONDOWN, 1, 0x00040003, 15, "oiiiibbb,o,1,3,4,1,false,false,false"},
        {WM_LBUTTONUP, 0, 0x00040003, 16, "oiiiibbb,o,1,3,4,0,false,false,false"},
        {WM_RBUTTONDOWN, 2, 0x00040003, 17, "oiiiibbb,o,1,3,4,2,false,false,false"},
        {WM_RBUTTONUP, 0, 0x00040003, 18, "oiiiibbb,o,1,3,4,0,false,false,false"},
        {WM_MOUSEWHEEL, 0x00780000, 0x00040003, 14, "oiiiibbb>b,o,1,3,4,7864320,false,false,false"},
        {WM_LBUTTONDBLCLK, 1, 0x00040003, 19, "oiii,o,1,3,4"},
        {WM_KEYDOWN, 65, 0x001E0001, 21, "oiii,o,1,65,1966081"},
        {WM_KEYUP, 65, 7, 22, "oiii,o,1,65,7"},
        {WM_CHAR, 97, 7, 20, "oii,o,1,97"},
        {WM_SETFOCUS, 9, 0, 24, "oii,o,1,9"},
        {WM_KILLFOCUS, 9, 0, 25, "oii,o,1,9"},
        {WM_CAPTURECHANGED, 9, 0, 26, "oii,o,1,9"},
        {WM_CREATE, 0, 0, 3, "oi,o,1"},
        {WM_MOUSEHOVER, 0, 0, 11, "oi,o,1"},
        {WM_MOUSELEAVE, 0, 0, 12, "oi,o,1"},
    };
    TestControl* control = Make(0, L"m");
    Bind(control, {3, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26});
    TestListener listener(L"Listener");
    CallSlot<void>(control->Core_(), kAddEventListener, 0x300010, static_cast<Kavio::IUILibEvent2*>(&listener));
    TakeCallLog();
    for (const Row& row : rows) {
        Dispatch(control, row.message, row.wParam, row.lParam);
        const std::wstring code = std::to_wstring(row.code);
        EXPECT_EQ(TakeCallLog({L"EventHub.", L"Script.", L"LayerManager.NotifyEvent", L"Listener."}),
                  (std::vector<std::wstring>{L"EventHub.NoteEvent(1," + code + L")",
                                             L"Script.CallScript(fn" + code + L"," + W(row.script) + L")",
                                             L"LayerManager.NotifyEvent(1,0x300010)",
                                             L"Listener.OnUIEvent(1,0x300010,bag)"}))
            << "message 0x" << std::hex << row.message;
    }
}

TEST_F(CoreTest, MessageOutsideTheTableCallsNoScript)
{
    TestControl* control = Make(0, L"t");
    Bind(control, {0});
    TestListener listener(L"Listener");
    CallSlot<void>(control->Core_(), kAddEventListener, 0x300010, static_cast<Kavio::IUILibEvent2*>(&listener));
    TakeCallLog();
    Dispatch(control, WM_TIMER, 1, 0);
    EXPECT_EQ(TakeCallLog({L"EventHub.", L"Script.", L"LayerManager.NotifyEvent", L"Listener."}),
              (std::vector<std::wstring>{L"EventHub.NoteEvent(1,-1)", L"LayerManager.NotifyEvent(1,0x300010)",
                                         L"Listener.OnUIEvent(1,0x300010,bag)"}));
}

TEST_F(CoreTest, WheelClimbsWhileTheScriptAnswersTrue)
{
    TestControl* parent = Make(0, L"p");
    TestControl* child = Make(parent->GetHandle(), L"c");
    TestListener parentListener(L"ParentListener");
    CallSlot<void>(parent->Core_(), kAddEventListener, 0x300010, static_cast<Kavio::IUILibEvent2*>(&parentListener));
    parentListener.action = [](Kavio::IVariableParam* bag) {
        EXPECT_FALSE(bag->HasInt(99)); // a fresh bag, not the child's
        EXPECT_EQ(bag->GetDword(1, 0), 0x00780000u);
        EXPECT_EQ(bag->GetInt(4, 0), 0x300010);
    };

    // No script bound: nothing climbs.
    PublishedServices().Dispatcher().SetResult(true);
    Dispatch(child, WM_MOUSEWHEEL, 0x00780000, 0);
    EXPECT_TRUE(TakeCallLog({L"ParentListener."}).empty());

    Bind(child, {14});
    Kavio::CVariableParam2 bag;
    bag.SetInt(99, 1);
    Dispatch(child, WM_MOUSEWHEEL, 0x00780000, 0, &bag);
    EXPECT_EQ(TakeCallLog({L"EventHub.NoteEvent", L"ParentListener."}),
              (std::vector<std::wstring>{L"EventHub.NoteEvent(2,14)", L"EventHub.NoteEvent(1,14)",
                                         L"ParentListener.OnUIEvent(1,0x300010,bag)"}));

    // The script answers false: it ends there.
    PublishedServices().Dispatcher().SetResult(false);
    Dispatch(child, WM_MOUSEWHEEL, 0x00780000, 0);
    EXPECT_TRUE(TakeCallLog({L"ParentListener."}).empty());
}

TEST_F(CoreTest, ScriptBindingsFollowTheBag)
{
    TestControl* control = Make(0, L"b");
    void* core = control->Core_();
    wchar_t name[64] = {};

    Kavio::CVariableParam2 unmarked; // no key 10: nothing is bound, the strings stay
    unmarked.SetString(0x400000 + 13, L"fnMove");
    control->SetProperty(&unmarked);
    EXPECT_FALSE(CallSlot<BOOL>(core, kGetEventScriptName, 13, name, 64));
    EXPECT_TRUE(unmarked.HasString(0x400000 + 13));

    const std::wstring longest(63, L'a');
    const std::wstring tooLong(64, L'b');
    Kavio::CVariableParam2 bag;
    bag.SetInt(10, 1);
    bag.SetString(0x400000 + 127, L"last");
    bag.SetString(0x400000 + 128, L"outside");
    bag.SetString(0x400000 + 1, longest.c_str());
    bag.SetString(0x400000 + 2, tooLong.c_str());
    control->SetProperty(&bag);
    EXPECT_TRUE(CallSlot<BOOL>(core, kGetEventScriptName, 127, name, 64));
    EXPECT_STREQ(name, L"last");
    EXPECT_TRUE(bag.HasString(0x400000 + 128));
    EXPECT_FALSE(bag.HasString(0x400000 + 127));
    EXPECT_TRUE(CallSlot<BOOL>(core, kGetEventScriptName, 1, name, 64));
    EXPECT_FALSE(CallSlot<BOOL>(core, kGetEventScriptName, 1, name, 63)); // count equal to the length
    EXPECT_FALSE(CallSlot<BOOL>(core, kGetEventScriptName, 2, name, 64));
    EXPECT_TRUE(bag.HasString(0x400000 + 2));
    EXPECT_FALSE(CallSlot<BOOL>(core, kGetEventScriptName, 128, name, 64));
    EXPECT_FALSE(CallSlot<BOOL>(core, kGetEventScriptName, -1, name, 64));
    EXPECT_FALSE(CallSlot<BOOL>(core, kGetEventScriptName, 127, static_cast<wchar_t*>(nullptr), 64));

    Kavio::CVariableParam2 unbind; // an empty name unbinds
    unbind.SetInt(10, 1);
    unbind.SetString(0x400000 + 127, L"");
    control->SetProperty(&unbind);
    EXPECT_FALSE(CallSlot<BOOL>(core, kGetEventScriptName, 127, name, 64));
}

TEST_F(CoreTest, HubSettingsReachTheHubAndLeaveTheBag)
{
    TestControl* control = Make(0, L"h");
    TakeCallLog();
    Kavio::CVariableParam2 bag;
    bag.SetInt(0x400200, 0);
    bag.SetInt(11, 1);
    bag.SetDword(0x400100 + 3, 77);
    bag.SetDword(0x400100 + 127, 5);
    bag.SetDword(0x400100 + 128, 6);
    control->SetProperty(&bag);
    EXPECT_EQ(TakeCallLog({L"EventHub."}),
              (std::vector<std::wstring>{L"EventHub.DisableNotify(1)", L"EventHub.SetEventValue(1,3,77)",
                                         L"EventHub.SetEventValue(1,127,5)"}));
    EXPECT_FALSE(bag.HasInt(0x400200));
    EXPECT_FALSE(bag.HasDword(0x400100 + 3));
    EXPECT_TRUE(bag.HasDword(0x400100 + 128));
    EXPECT_TRUE(bag.HasInt(11));
}

TEST_F(CoreTest, ListenersAreKeptOncePerType)
{
    TestControl* control = Make(0, L"l");
    void* core = control->Core_();
    TestListener listener(L"Listener");
    auto* typed = static_cast<Kavio::IUILibEvent2*>(&listener);
    CallSlot<void>(core, kAddEventListener, 0x1300A00, typed);
    CallSlot<void>(core, kAddEventListener, 0x1300A00, typed);
    CallSlot<void>(core, kAddEventListener, 0x1300A00, static_cast<Kavio::IUILibEvent2*>(nullptr));
    TakeCallLog();

    // A null format string still notes the hub, the layer manager and the listeners.
    EXPECT_EQ(CallCdeclSlot<int>(core, kFireEvent, 0x1300A00, kNoBag, 0, kNoFormat), 0);
    EXPECT_EQ(TakeCallLog({L"EventHub.", L"Script.", L"LayerManager.NotifyEvent", L"Listener."}),
              (std::vector<std::wstring>{L"EventHub.NoteEvent(1,0)", L"LayerManager.NotifyEvent(1,null)",
                                         L"Listener.OnUIEvent(1,0x1300A00,null)"}));

    CallSlot<void>(core, kRemoveEventListener, 0x1300A00, typed);
    EXPECT_FALSE(static_cast<Kavio::CEventCore*>(control)->HasListeners(0x1300A00));
    CallCdeclSlot<int>(core, kFireEvent, 0x1300A00, kNoBag, 0, kNoFormat);
    EXPECT_TRUE(TakeCallLog({L"Listener."}).empty());
}

TEST_F(CoreTest, FireEventPassesArgumentsAndTheResultPointer)
{
    TestControl* control = Make(0, L"f");
    Bind(control, {42});
    void* core = control->Core_();
    PublishedServices().Dispatcher().SetResult(true);
    TakeCallLog();
    // The script's answer fills the whole 32-bit BOOL and nothing after it.
    struct {
        BOOL result = 0x7F7F7F00;
        int guard = 0x5A5A5A5A;
    } answer;
    EXPECT_EQ(CallCdeclSlot<int>(core, kFireEvent, 0x1300100, static_cast<Kavio::IVariableParam*>(nullptr), 42,
                                 L"ois>b", reinterpret_cast<void*>(0x5C), 1, "t\xC3\xA9xt", &answer.result),
              0);
    EXPECT_EQ(answer.result, TRUE);
    EXPECT_EQ(answer.guard, 0x5A5A5A5A);
    EXPECT_EQ(TakeCallLog({L"Script."}), (std::vector<std::wstring>{L"Script.CallScript(fn42,ois>b,o,1,t\u00E9xt)"}));

    // FireEventDefault is "oi" with the script object and the handle.
    CallSlot<int>(core, kFireEventDefault, 0x1300101, static_cast<Kavio::IVariableParam*>(nullptr), 42);
    EXPECT_EQ(TakeCallLog({L"Script."}), (std::vector<std::wstring>{L"Script.CallScript(fn42,oi,o,1)"}));
    ASSERT_FALSE(PublishedServices().Dispatcher().Calls().empty());
    EXPECT_EQ(PublishedServices().Dispatcher().Calls().back().arguments[0].object, reinterpret_cast<void*>(0x5C));

    // The direct call fills the two reserved words.
    CallCdeclSlot<void>(core, kCallScriptWithSelf, "direct", "oii", 0, 0, 9);
    EXPECT_EQ(TakeCallLog({L"Script."}), (std::vector<std::wstring>{L"Script.CallScript(direct,oii,o,1,9)"}));
}

TEST_F(CoreTest, ShownAndHiddenNotifications)
{
    TestControl* control = Make(0, L"s");
    TakeCallLog();
    CallSlot<void>(control->Core_(), kNotifyShowChanged, 2);
    CallSlot<void>(control->Core_(), kNotifyShowChanged, 0);
    EXPECT_EQ(TakeCallLog({L"EventHub.", L"LayerManager.NotifyEvent"}),
              (std::vector<std::wstring>{L"EventHub.NoteEvent(1,6)", L"LayerManager.NotifyEvent(1,0x300012)",
                                         L"EventHub.NoteEvent(1,7)", L"LayerManager.NotifyEvent(1,0x300013)"}));
}

TEST_F(CoreTest, ControlReleasedByAListenerLivesUntilTheChainEnds)
{
    TestControl* control = Make(0, L"r");
    made.clear(); // released by the listener
    void* core = control->Core_();
    TestListener first(L"First");
    TestListener second(L"Second");
    first.action = [control](Kavio::IVariableParam*) { control->Release(0); };
    CallSlot<void>(core, kAddEventListener, 0x300010, static_cast<Kavio::IUILibEvent2*>(&first));
    CallSlot<void>(core, kAddEventListener, 0x300010, static_cast<Kavio::IUILibEvent2*>(&second));
    Bind(control, {14});
    PublishedServices().Dispatcher().SetResult(true); // the wheel would climb after the chain
    TakeCallLog();
    Dispatch(control, WM_MOUSEWHEEL, 0, 0);
    EXPECT_EQ(TakeCallLog({L"First.", L"Second.", L"TestControl."}),
              (std::vector<std::wstring>{L"First.OnUIEvent(1,0x300010,bag)", L"Second.OnUIEvent(1,0x300010,bag)",
                                         L"TestControl.ComponentFinalize()", L"TestControl.~TestControl()"}));
}

TEST_F(CoreTest, ControlWithoutContextFiresSafely)
{
    auto* control = new TestControl;
    made.push_back(control->Control());
    void* core = control->Core_();
    TestListener listener(L"Listener");
    CallSlot<void>(core, kAddEventListener, 0x300010, static_cast<Kavio::IUILibEvent2*>(&listener));
    Dispatch(control, WM_LBUTTONDOWN, 0, 0);
    CallSlot<void>(core, kNotifyShowChanged, 1);
    CallCdeclSlot<void>(core, kCallScriptWithSelf, "direct", "oi", 0, 0);
    EXPECT_EQ(TakeCallLog({L"Listener.", L"EventHub.", L"LayerManager."}),
              (std::vector<std::wstring>{L"Listener.OnUIEvent(0,0x300010,bag)"}));
}

TEST_F(CoreTest, NullBagsAreRefused)
{
    TestControl* control = Make(0, L"n");
    TakeCallLog();
    CallSlot<void>(control->Core_(), kSetProperty, static_cast<Kavio::IVariableParam*>(nullptr));
    CallSlot<void>(control->Core_(), kDispatchMessageEvent, WM_MOUSEMOVE, static_cast<Kavio::IVariableParam*>(nullptr));
    control->Control()->SetProperty(nullptr);
    EXPECT_TRUE(TakeCallLog().empty());
}

TEST_F(CoreTest, HandleMessageReadsTheKeysAndTheEventCoreStillSeesThem)
{
    TestControl* control = Make(0, L"k");
    Bind(control, {21});
    TakeCallLog();
    LRESULT result = 0;
    CallSlot<int>(control->Core_(), kSendLayerMessage, static_cast<UINT>(WM_KEYDOWN), static_cast<WPARAM>(65),
                  static_cast<LPARAM>(7), &result);
    EXPECT_EQ(control->lastMessage.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(control->lastMessage.wParam, 65u);
    EXPECT_EQ(TakeCallLog({L"Script."}), (std::vector<std::wstring>{L"Script.CallScript(fn21,oiii,o,1,65,7)"}));
}
