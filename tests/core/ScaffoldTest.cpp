// The scaffolding: IControl over the core by raw slot, the unimplemented
// reports, the identity slots, Move through MoveEx, finalisation once, handlers
// kept apart from the core's operations of the same name, and the fences.
#include "tests/core/CoreFixture.h"

#include "framework/scaffold/EventSinks.h"
#include "tests/support/ReservedSlots.h"

#include <kavio/UILibEvent.h>

#include <gtest/gtest-spi.h>

#include <functional>
#include <stdexcept>

using namespace coretest;
using kvltest::CallSlot;

namespace {

// Positions in the control's IControl table, to be used with the pointer from Control(). The
// core's table has its own numbering: Show is 21 here and 73 there, so the pointer and the number
// have to belong together.
enum PrimarySlot {
    kGetComponentID = 0, kRelease = 2, kCreate = 8, kSetProperty = 10, kGetHandle = 13, kGetRect = 14,
    kMove = 20, kShow = 21, kIsVisible = 15, kGetTypeID = 47, kGetInterfaceName = 62, kReserved63 = 63,
    kReserved64 = 64, kOwn65 = 65, kOwn66 = 66,
};
// The control table's N places the slots after the control interface's own.
constexpr int kN = Kavio::ControlRow<kTestControlId>::value.slotCount;
// These three follow the interface's own slots, so they are counted from N. Adding a slot to the
// control interface moves them along without a change here.
constexpr int kComponentFinalize = kN;
constexpr int kGetDLLRegistry = kN + 1;
constexpr int kMoveEx = kN + 2;
// The same number as kGetInterfaceName above, but in the core's table. Which of the two is called
// depends on the pointer alone.
constexpr int kCoreComponentFinalize = 62;

// Calls a slot with `count` ignored int arguments; the callee pops them, so a
// wrong count for the slot corrupts the stack.
int CallWithArgs(void* object, int slot, int count)
{
    // CallSlot takes its argument count from the call itself, so each count needs a written-out
    // case. The cases cover the counts in kUnimplemented; a row with another count, such as 5,
    // needs a new case or ends in the failure below.
    switch (count) {
    case 0: return CallSlot<int>(object, slot);
    case 1: return CallSlot<int>(object, slot, 1);
    case 2: return CallSlot<int>(object, slot, 1, 2);
    case 3: return CallSlot<int>(object, slot, 1, 2, 3);
    case 4: return CallSlot<int>(object, slot, 1, 2, 3, 4);
    case 6: return CallSlot<int>(object, slot, 1, 2, 3, 4, 5, 6);
    }
    ADD_FAILURE() << "no call with " << count << " arguments";
    return -1;
}

struct Unimplemented {
    int slot;
    int arguments;
    const wchar_t* name;
    // CallWithArgs reads an int from whatever slot it calls. The value is compared with 0 only
    // where this is true; for the other rows it is ignored.
    bool answersZero;
};

// Slot, argument count, reported name, and whether the answer must be 0. The name alone does not
// identify a row, since 48 and 60 both report ResizeByChildren with different counts, so failures
// print the slot number.
const Unimplemented kUnimplemented[] = {
    {11, 1, L"GetProperty", true},        {18, 4, L"Move3", false},
    {19, 4, L"Move2", false},             {24, 1, L"SetToolTipText", false},
    {32, 0, L"ShowToolTip", false},       {38, 1, L"SendUIEvent", false},
    {39, 1, L"SetCustomData", false},     {40, 0, L"GetCustomData", true},
    {41, 1, L"DisableFadeEffect", false}, {44, 2, L"GetDataSource", true},
    {48, 1, L"ResizeByChildren", false},  {49, 1, L"SetCustomCursorID", false},
    {51, 6, L"SetAnchor", true},          {52, 1, L"RemoveAnchor", true},
    {53, 0, L"ClearAllAnchor", true},     {54, 3, L"SetControlSize", true},
    {55, 1, L"UpdateWidgetPos", false},   {56, 1, L"Clone", true},
    {57, 2, L"SetScriptFunction", true},  {60, 2, L"ResizeByChildren", false},
    {61, 1, L"GetScriptFuncName", true},
};

class MoveExControl final
    : public Kavio::TCustomImpl<ITestControl, MoveExControl, Kavio::CEventCore, kTestControlId> {
public:
    int Own65() override { return 0; }
    int Own66() override { return 0; }
    int ControlMoveEx(RECT* rect, int mode)
    {
        // Logged before the base call, so this entry comes ahead of the tree's SetRect entry that
        // the base call leads to.
        KavioHost::LogCall(L"MoveExControl", L"MoveEx(%ld,%d)", rect->left, mode);
        return TCustomImpl::ControlMoveEx(rect, mode);
    }
};

// Changes the three IControl operations that controls change, and nothing else.
class HandlerControl final
    : public Kavio::TCustomImpl<ITestControl, HandlerControl, Kavio::CEventCore, kTestControlId> {
public:
    int Own65() override { return 0; }
    int Own66() override { return 0; }
    // The three handlers log and do not call the base. Anything the tree or the layer manager logs
    // during such a call would therefore have come from somewhere else, which is what the test
    // checks.
    void ControlShow(BOOL show) { KavioHost::LogCall(L"Handler", L"Show(%d)", show); }
    void ControlEnable(BOOL enable) { KavioHost::LogCall(L"Handler", L"Enable(%d)", enable); }
    void ControlSetFocus() { KavioHost::LogCall(L"Handler", L"SetFocus()"); }
    // Returning this converts the pointer to the named base, which gives the address of that
    // base's table. A raw slot call needs exactly that address, since a void pointer is no longer
    // adjusted.
    Kavio::IControl* Control() { return this; }
    Kavio::IControlCore* Core_() { return this; }
};

// Once armed, every handler it has throws: a std::exception, or an int when
// `foreign` is set. It listens to the clock and to UI events.
class ThrowingControl final
    : public Kavio::TCustomImpl<ITestControl, ThrowingControl, Kavio::CEventCore, kTestControlId>,
      public Kavio::TClockSink<ThrowingControl>,
      public Kavio::TUIEventSink<ThrowingControl>,
      public Kavio::TUIEventSink2<ThrowingControl> {
public:
    // Logged so that a test can see the object being destroyed even after its finalisation threw.
    ~ThrowingControl() { KavioHost::LogCall(L"Throwing", L"~Throwing()"); }
    int Own65() override { return 0; }
    int Own66() override { return 0; }

    void ControlSetProperty(Kavio::IVariableParam* bag)
    {
        // The base does its work first, so the exception arrives after the properties have been
        // handled.
        TCustomImpl::ControlSetProperty(bag);
        Throw();
    }
    void ControlDraw(Kavio::IUICanvas*, int, int) { Throw(); }
    // The 7 is what an unarmed control would answer. It differs from the expected fallback 0, so a
    // 0 can only come from the slot's handling of the exception; the 1 returned by the two Core
    // handlers serves the same purpose.
    int ControlMoveEx(RECT*, int) { Throw(); return 7; }
    void ControlFinalize()
    {
        // The base finalisation is complete before the throw, so the exception interrupts nothing
        // in it.
        TCustomImpl::ControlFinalize();
        Throw();
    }
    BOOL CoreHitTest(int, int, int) { Throw(); return 1; }
    BOOL CoreHandleMessage(Kavio::IVariableParam*) { Throw(); return 1; }
    void HandleClockTick() { Throw(); }
    void HandleClock(int, int) { Throw(); }
    // One overload for each of the two UI event sinks: this one gets a single number and the bag,
    // the next one two numbers and the bag.
    void HandleUIEvent(int, Kavio::IVariableParam*) { Throw(); }
    void HandleUIEvent(int, int, Kavio::IVariableParam*) { Throw(); }

    Kavio::IControl* Control() { return this; }
    Kavio::IControlCore* Core_() { return this; }

    // Off at first, so that creation, which already runs ControlSetProperty, goes through without
    // an exception.
    bool armed = false;
    bool foreign = false;

private:
    void Throw()
    {
        if (!armed)
            return;
        // An int is not derived from std::exception, so a handler for that type does not catch it.
        // The log then says "unknown" instead of "boom".
        if (foreign)
            throw 42;
        throw std::runtime_error("boom");
    }
};

class Listener final : public Kavio::IEventImpl<Kavio::IUILibEvent2, 1> {
public:
    void OnUIEvent(int handle, int eventType, Kavio::IVariableParam*) override
    {
        KavioHost::LogCall(L"Listener", L"OnUIEvent(%d,0x%X)", handle, eventType);
    }
};

// Returns each line as level, colon and text, for example "0:Control:(t) ...", and empties the
// logger. Each call therefore gives what was logged since the one before.
std::vector<std::wstring> LoggedTexts()
{
    std::vector<std::wstring> texts;
    for (const auto& line : PublishedServices().Logger().Lines())
        texts.push_back(std::to_wstring(line.level) + L":" + line.text);
    PublishedServices().Logger().Clear();
    return texts;
}

} // namespace

// A control's IControl::Show, Enable and SetFocus are its handlers; the core's
// slots 73, 75 and 77 stay the core's.
TEST_F(CoreTest, ControlHandlersLeaveTheCoreSlotsOfTheSameNameToTheCore)
{
    struct Row {
        int controlSlot;
        int coreSlot;
        bool takesBool;
        std::wstring handler;
        std::wstring coreCall;
    };
    HandlerControl* control = MakeA<HandlerControl>(0, L"h");
    // The expected core calls below contain the handle as a fixed 1, so the test stops here if the
    // control got another one.
    ASSERT_EQ(control->GetHandle(), 1);
    // Control slot, core slot, whether it takes a flag, and the entry each side must log.
    // Enable(0) reaches the tree as SetDisabled(1,1): handle 1, with the flag turned round.
    const Row rows[] = {
        {21, 73, true, L"Handler.Show(0)", L"Tree.SetVisible(1,0)"},
        {22, 75, true, L"Handler.Enable(0)", L"Tree.SetDisabled(1,1)"},
        {25, 77, false, L"Handler.SetFocus()", L"LayerManager.SetFocus(1)"},
    };
    for (const Row& row : rows) {
        // The core call is cut after its bracket, so L"Tree.SetVisible(1,0)" becomes the prefix
        // L"Tree.SetVisible(". Both prefixes are watched in both halves, so each half also proves
        // that the other side was not called.
        const std::vector<std::wstring> watched = {L"Handler.", row.coreCall.substr(0, row.coreCall.find(L'(') + 1)};
        TakeCallLog();
        // SetFocus takes no argument, and passing one would not match what the slot pops, so the
        // two shapes are called separately.
        if (row.takesBool)
            CallSlot<void>(control->Control(), row.controlSlot, 0);
        else
            CallSlot<void>(control->Control(), row.controlSlot);
        EXPECT_EQ(TakeCallLog(watched), (std::vector<std::wstring>{row.handler})) << row.controlSlot;
        if (row.takesBool)
            CallSlot<void>(control->Core_(), row.coreSlot, 0);
        else
            CallSlot<void>(control->Core_(), row.coreSlot);
        EXPECT_EQ(TakeCallLog(watched), (std::vector<std::wstring>{row.coreCall})) << row.coreSlot;
    }
}

// Whatever a control's code throws stays in the slot the host called: logged at
// level 0 with the control's name, the slot answering its fallback.
TEST_F(CoreTest, ExceptionsFromTheControlsCodeStopAtTheSlotTheHostCalled)
{
    ThrowingControl* control = MakeA<ThrowingControl>(0, L"t");
    control->armed = true;
    // All five pointers lead to the same object, but each conversion selects another base and so
    // another function table. The slot numbers in the rows are valid only with the pointer they
    // are paired with.
    void* primary = control->Control();
    void* core = control->Core_();
    void* clock = static_cast<Kavio::IUIClockEvent*>(control);
    void* uiEvents = static_cast<Kavio::IUILibEvent*>(control);
    void* events = static_cast<Kavio::IUILibEvent2*>(control);
    Kavio::CVariableParam2 bag;
    RECT rect = {1, 2, 3, 4};
    struct Row {
        const char* what;
        std::function<int()> call;
        int answer;
        const wchar_t* operation;
    };
    // The void slots return a 0 written in the lambda, so for them the log line is the real check.
    // The other rows answer 0 although their handlers end in 7 or 1. The Move row names MoveEx,
    // because Move reaches the control's code through it.
    const Row rows[] = {
        {"IControl SetProperty", [&] { CallSlot<void>(primary, 10, static_cast<Kavio::IVariableParam*>(&bag)); return 0; }, 0, L"SetProperty"},
        {"IControl Draw", [&] { CallSlot<void>(primary, 17, static_cast<Kavio::IUICanvas*>(nullptr), 0, 0); return 0; }, 0, L"Draw"},
        {"IControl Move", [&] { return CallSlot<int>(primary, kMove, &rect); }, 0, L"MoveEx"},
        {"MoveEx", [&] { return CallSlot<int>(primary, kMoveEx, &rect, 0); }, 0, L"MoveEx"},
        {"core HitTest", [&] { return CallSlot<BOOL>(core, 4, 1, 1, 0); }, 0, L"HitTest"},
        {"core HandleMessage", [&] { return CallSlot<BOOL>(core, 5, static_cast<Kavio::IVariableParam*>(&bag)); }, 0, L"HandleMessage"},
        {"clock tick", [&] { CallSlot<void>(clock, 1); return 0; }, 0, L"OnClockTick"},
        {"clock", [&] { CallSlot<void>(clock, 2, 0, 1); return 0; }, 0, L"OnClock"},
        {"UI event", [&] { CallSlot<void>(uiEvents, 1, 1, static_cast<Kavio::IVariableParam*>(&bag)); return 0; }, 0, L"OnUIEvent"},
        {"typed UI event", [&] { CallSlot<void>(events, 1, 1, 0x1300A00, static_cast<Kavio::IVariableParam*>(&bag)); return 0; }, 0, L"OnUIEvent"},
    };
    // Drops what creating the control may have logged, so the first row sees only its own line.
    LoggedTexts();
    for (const Row& row : rows) {
        // The call has to come before LoggedTexts, which then holds exactly the one line this row
        // caused.
        EXPECT_EQ(row.call(), row.answer) << row.what;
        EXPECT_EQ(LoggedTexts(), (std::vector<std::wstring>{std::wstring(L"0:Control:(t) Function(") + row.operation +
                                                            L") Exception: boom"}))
            << row.what;
    }

    // A throwing listener does not stop the firing chain.
    Listener after;
    // The throwing control is registered ahead of the listener, so an entry from the listener
    // shows that the chain went on after the exception.
    CallSlot<void>(core, 52, 0x1300A00, static_cast<Kavio::IUILibEvent2*>(control));
    CallSlot<void>(core, 52, 0x1300A00, static_cast<Kavio::IUILibEvent2*>(&after));
    TakeCallLog();
    CallSlot<int>(core, 57, 0x1300A00, static_cast<Kavio::IVariableParam*>(&bag), 0);
    EXPECT_EQ(TakeCallLog({L"Listener."}), (std::vector<std::wstring>{L"Listener.OnUIEvent(1,0x1300A00)"}));
    EXPECT_EQ(LoggedTexts(), (std::vector<std::wstring>{L"0:Control:(t) Function(OnUIEvent) Exception: boom"}));
    CallSlot<void>(core, 53, 0x1300A00, static_cast<Kavio::IUILibEvent2*>(control));

    // Anything else thrown is caught as well; a throwing finalisation still ends
    // the control.
    control->foreign = true;
    // The armed handler would end in 1, so this 0 is again the fallback, now after an int was
    // thrown.
    EXPECT_EQ(CallSlot<BOOL>(core, 4, 1, 1, 0), 0);
    EXPECT_EQ(LoggedTexts(), (std::vector<std::wstring>{L"0:Control:(t) Function(HitTest) Exception: unknown"}));
    // The test releases the control itself below, so the control is taken off the fixture's list
    // first and is not released twice.
    made.clear();
    TakeCallLog();
    CallSlot<void>(primary, kRelease, 0);
    // The destructor ran although ComponentFinalize threw just before it.
    EXPECT_EQ(TakeCallLog({L"Throwing."}), (std::vector<std::wstring>{L"Throwing.~Throwing()"}));
    EXPECT_EQ(LoggedTexts(), (std::vector<std::wstring>{L"0:Control:(t) Function(ComponentFinalize) Exception: unknown"}));
}

// Every reserved slot of a control's tables answers as its table says and names
// itself, so that a shifted table or a changed argument count fails here.
TEST_F(CoreTest, ReservedSlotsNameThemselves)
{
    TestControl* control = Make(0, L"r");
    kvltest::ExpectReservedSlots(control->Core_(), kvltest::CoreReservedSlots(), L"Control:(r)");
    kvltest::ExpectReservedSlots(control->Control(), kvltest::ComponentReservedSlots(), L"Control:(r)");
    // Slots 63 and 64 belong to the test control's own interface, so they are checked apart from
    // the shared component list.
    kvltest::ExpectReservedSlots(control->Control(), {{63, 0, false, L"Reserved63"}, {64, 0, false, L"Reserved64"}},
                                 L"Control:(r)");
}

// The check above fails for a table that differs from the code: a reserved slot
// declared with another argument count, or one that moved.
TEST_F(CoreTest, TheReservedSlotCheckCatchesAnArgumentCountOrAPositionThatDiffers)
{
    TestControl* control = Make(0, L"r");
    void* core = control->Core_();
    // Returns a copy of the core's list with one row altered. The row keeps its name, so a row
    // moved to another position expects the name of the slot it came from.
    auto changed = [](int slot, int arguments, int position) {
        std::vector<kvltest::ReservedSlot> slots = kvltest::CoreReservedSlots();
        for (kvltest::ReservedSlot& row : slots) {
            if (row.slot == slot) {
                row.arguments = arguments;
                row.slot = position;
            }
        }
        return slots;
    };
    // Slot 47 takes four arguments, 4 x 4 = 16 bytes, while the altered row claims none. Slot 58
    // takes three, 12 bytes, against a claimed one.
    EXPECT_NONFATAL_FAILURE(kvltest::ExpectReservedSlots(core, changed(47, 0, 47), L"Control:(r)"), "popped 16 bytes");
    EXPECT_NONFATAL_FAILURE(kvltest::ExpectReservedSlots(core, changed(58, 1, 58), L"Control:(r)"), "popped 12 bytes");
    // Here the argument counts agree, none for 16 and 17 and one for 39 and 43, so only the name
    // in the report gives the shift away.
    EXPECT_NONFATAL_FAILURE(kvltest::ExpectReservedSlots(core, changed(16, 0, 17), L"Control:(r)"), "Reserved17");
    EXPECT_NONFATAL_FAILURE(kvltest::ExpectReservedSlots(core, changed(39, 1, 43), L"Control:(r)"), "Reserved43");
}

TEST_F(CoreTest, UnimplementedOperationsReportAtLevelZero)
{
    TestControl* parent = Make(0, L"p");
    TestControl* child = Make(parent->GetHandle(), L"c");
    for (const Unimplemented& op : kUnimplemented) {
        // Cleared for each row, so that the single line expected below is the one from this call.
        PublishedServices().Logger().Clear();
        const int answer = CallWithArgs(child->Control(), op.slot, op.arguments);
        if (op.answersZero) {
            EXPECT_EQ(answer, 0) << op.slot;
        }
        // An assertion that ends the test, because the lines below read the first entry and must
        // not do so on an empty list.
        ASSERT_EQ(PublishedServices().Logger().Lines().size(), 1u) << op.slot;
        EXPECT_EQ(PublishedServices().Logger().Lines()[0].level, 0);
        // The report names the control by its path, parent and child joined by a dot, here p.c.
        EXPECT_EQ(PublishedServices().Logger().Lines()[0].text,
                  std::wstring(L"Control:(p.c) Function(") + op.name + L") UnImplemented!")
            << op.slot;
    }
}

TEST_F(CoreTest, ReportsStaySilentWithoutContextOrLogger)
{
    // Created without a property bag, so the control has no context through which it could find a
    // logger. The call must still answer 0.
    auto* control = new TestControl;
    made.push_back(control->Control());
    EXPECT_EQ(CallWithArgs(control->Control(), 40, 0), 0);
    EXPECT_TRUE(PublishedServices().Logger().Lines().empty());

    TestControl* placed = Make(0, L"q");
    PublishedServices().SetWithoutLogger(true);
    EXPECT_EQ(CallWithArgs(placed->Control(), 11, 1), 0);
    // Switched back right after the call, since other tests read their reports through the same
    // services.
    PublishedServices().SetWithoutLogger(false);
    EXPECT_TRUE(PublishedServices().Logger().Lines().empty());
}

TEST_F(CoreTest, IdentitySlotsAnswerTheControlsRow)
{
    TestControl* a = Make(0, L"a");
    TestControl* b = Make(0, L"b");
    EXPECT_EQ(CallSlot<unsigned>(a->Control(), kGetTypeID), kTestControlId);
    EXPECT_EQ(CallSlot<int>(a->Control(), kGetComponentID), static_cast<int>(kTestControlId));
    const wchar_t* name = CallSlot<const wchar_t*>(a->Control(), kGetInterfaceName);
    EXPECT_STREQ(name, L"ITestControl");
    // Compares the pointers, not the text: both controls must hand out the same string.
    EXPECT_EQ(CallSlot<const wchar_t*>(b->Control(), kGetInterfaceName), name);
    EXPECT_EQ(CallSlot<int>(a->Control(), kOwn65), 65);
    EXPECT_EQ(CallSlot<int>(a->Control(), kOwn66), 66);
    // The reserved slots are called for their effect on the stack only; the test goes on if they
    // return properly.
    CallSlot<void>(a->Control(), kReserved63);
    CallSlot<void>(a->Control(), kReserved64);

    wchar_t text[8] = {};
    CallSlot<void>(a->Control(), kGetDLLRegistry, L"pref", text, 8);
    EXPECT_STREQ(text, L"pref");
}

TEST_F(CoreTest, ForwardedSlotsReachTheCore)
{
    TestControl* control = Make(0, L"f", RECT{5, 6, 25, 36});
    void* primary = control->Control();
    EXPECT_EQ(CallSlot<int>(primary, kGetHandle), 1);
    RECT r = {};
    // The slot answers the address it was given, with the rectangle filled in.
    EXPECT_EQ(CallSlot<RECT*>(primary, kGetRect, &r, 0), &r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right, 25);
    EXPECT_EQ(r.bottom, 36);
    EXPECT_TRUE(CallSlot<BOOL>(primary, kIsVisible));
    CallSlot<void>(primary, kShow, 0);
    EXPECT_FALSE(CallSlot<BOOL>(primary, kIsVisible));

    RECT moved = {1, 2, 3, 4};
    // MoveEx is reached by its place after the interface's slots, and the new rectangle is then
    // read back through the ordinary GetRect slot.
    CallSlot<int>(primary, kMoveEx, &moved, 0);
    CallSlot<RECT*>(primary, kGetRect, &r, 0);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);
}

TEST_F(CoreTest, MoveGoesThroughTheControlsMoveEx)
{
    auto* control = new MoveExControl;
    made.push_back(control);
    // The control is set up by hand here. The bag with the host's context is what registers it,
    // and it gets handle 1, as the expected SetRect entry shows.
    auto bag = HostBag(host, 0, L"m");
    control->SetProperty(bag.get());
    TakeCallLog();
    RECT rect = {7, 0, 17, 10};
    CallSlot<int>(static_cast<Kavio::IControl*>(control), kMove, &rect);
    // IControl Move has no mode argument; the logged MoveEx(7,0) shows that it passes 0. The
    // SetRect entry after it comes from the base call.
    EXPECT_EQ(TakeCallLog({L"MoveExControl.", L"Tree.SetRect"}),
              (std::vector<std::wstring>{L"MoveExControl.MoveEx(7,0)", L"Tree.SetRect(1,{7,0,17,10},0)"}));
}

TEST_F(CoreTest, FinalisationRunsOnceWhicheverPathAsksFirst)
{
    TestLayer& layer = Layer(L"L");
    TestControl* control = Make(0, L"z");
    // Slot 112 adds a layer on top. It gives finalisation something to remove, so a second run
    // that did its work again would show.
    CallSlot<void>(control->Core_(), 112, static_cast<Kavio::ILayer*>(&layer), 0, 0);
    made.clear();
    TakeCallLog();
    // Core, control, then core again: the first call does the work and the other two must find it
    // done.
    CallSlot<void>(control->Core_(), kCoreComponentFinalize);
    CallSlot<void>(control->Control(), kComponentFinalize);
    CallSlot<void>(control->Core_(), kCoreComponentFinalize);
    // The control's own finalisation comes first, while its layer is still in the host; the layer
    // is removed after that.
    EXPECT_EQ(TakeCallLog({L"TestControl.", L"LayerHost.RemoveLayer"}),
              (std::vector<std::wstring>{L"TestControl.ComponentFinalize()", L"LayerHost.RemoveLayer(" + Hex(&layer) + L")"}));
    // Release finds the control already finalised, so only the destructor is logged.
    CallSlot<void>(control->Control(), kRelease, 0);
    EXPECT_EQ(TakeCallLog({L"TestControl."}), (std::vector<std::wstring>{L"TestControl.~TestControl()"}));
}

TEST_F(CoreTest, ReleaseFinalisesThroughTheControl)
{
    TestControl* control = Make(0, L"y");
    made.clear();
    TakeCallLog();
    // Nobody finalised the control before, so Release does it and then destroys the object, in
    // this order.
    CallSlot<void>(control->Control(), kRelease, 0);
    EXPECT_EQ(TakeCallLog({L"TestControl."}),
              (std::vector<std::wstring>{L"TestControl.ComponentFinalize()", L"TestControl.~TestControl()"}));
}
