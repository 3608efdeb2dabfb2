// The scaffolding: IControl over the core by raw slot, the unimplemented
// reports, the identity slots, Move through MoveEx and finalisation once.
#include "tests/core/CoreFixture.h"

using namespace coretest;
using kvltest::CallSlot;

namespace {

enum PrimarySlot {
    kGetComponentID = 0, kRelease = 2, kCreate = 8, kSetProperty = 10, kGetHandle = 13, kGetRect = 14,
    kMove = 20, kShow = 21, kIsVisible = 15, kGetTypeID = 47, kGetInterfaceName = 62, kReserved63 = 63,
    kReserved64 = 64, kOwn65 = 65, kOwn66 = 66,
};
// The control table's N places the slots after the control interface's own.
constexpr int kN = Kavio::ControlRow<kTestControlId>::value.slotCount;
constexpr int kComponentFinalize = kN;
constexpr int kGetDLLRegistry = kN + 1;
constexpr int kMoveEx = kN + 2;
constexpr int kCoreComponentFinalize = 62;

// Calls a slot with `count` ignored int arguments; the callee pops them, so a
// wrong count for the slot corrupts the stack.
int CallWithArgs(void* object, int slot, int count)
{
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
    bool answersZero;
};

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
    int MoveEx(RECT* rect, int mode) override
    {
        KavioHost::LogCall(L"MoveExControl", L"MoveEx(%ld,%d)", rect->left, mode);
        return TCustomImpl::MoveEx(rect, mode);
    }
};

} // namespace

TEST_F(CoreTest, UnimplementedOperationsReportAtLevelZero)
{
    TestControl* parent = Make(0, L"p");
    TestControl* child = Make(parent->GetHandle(), L"c");
    for (const Unimplemented& op : kUnimplemented) {
        PublishedServices().Logger().Clear();
        const int answer = CallWithArgs(child->Control(), op.slot, op.arguments);
        if (op.answersZero) {
            EXPECT_EQ(answer, 0) << op.slot;
        }
        ASSERT_EQ(PublishedServices().Logger().Lines().size(), 1u) << op.slot;
        EXPECT_EQ(PublishedServices().Logger().Lines()[0].level, 0);
        EXPECT_EQ(PublishedServices().Logger().Lines()[0].text,
                  std::wstring(L"Control:(p.c) Function(") + op.name + L") UnImplemented!")
            << op.slot;
    }
}

TEST_F(CoreTest, ReportsStaySilentWithoutContextOrLogger)
{
    auto* control = new TestControl;
    made.push_back(control->Control());
    EXPECT_EQ(CallWithArgs(control->Control(), 40, 0), 0);
    EXPECT_TRUE(PublishedServices().Logger().Lines().empty());

    TestControl* placed = Make(0, L"q");
    PublishedServices().SetWithoutLogger(true);
    EXPECT_EQ(CallWithArgs(placed->Control(), 11, 1), 0);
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
    EXPECT_EQ(CallSlot<const wchar_t*>(b->Control(), kGetInterfaceName), name);
    EXPECT_EQ(CallSlot<int>(a->Control(), kOwn65), 65);
    EXPECT_EQ(CallSlot<int>(a->Control(), kOwn66), 66);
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
    EXPECT_EQ(CallSlot<RECT*>(primary, kGetRect, &r, 0), &r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right, 25);
    EXPECT_EQ(r.bottom, 36);
    EXPECT_TRUE(CallSlot<BOOL>(primary, kIsVisible));
    CallSlot<void>(primary, kShow, 0);
    EXPECT_FALSE(CallSlot<BOOL>(primary, kIsVisible));

    RECT moved = {1, 2, 3, 4};
    CallSlot<int>(primary, kMoveEx, &moved, 0);
    CallSlot<RECT*>(primary, kGetRect, &r, 0);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);
}

TEST_F(CoreTest, MoveGoesThroughTheControlsMoveEx)
{
    auto* control = new MoveExControl;
    made.push_back(control);
    auto bag = HostBag(host, 0, L"m");
    control->SetProperty(bag.get());
    TakeCallLog();
    RECT rect = {7, 0, 17, 10};
    CallSlot<int>(static_cast<Kavio::IControl*>(control), kMove, &rect);
    EXPECT_EQ(TakeCallLog({L"MoveExControl.", L"Tree.SetRect"}),
              (std::vector<std::wstring>{L"MoveExControl.MoveEx(7,0)", L"Tree.SetRect(1,{7,0,17,10},0)"}));
}

TEST_F(CoreTest, FinalisationRunsOnceWhicheverPathAsksFirst)
{
    TestLayer& layer = Layer(L"L");
    TestControl* control = Make(0, L"z");
    CallSlot<void>(control->Core_(), 112, static_cast<Kavio::ILayer*>(&layer), 0, 0);
    made.clear();
    TakeCallLog();
    CallSlot<void>(control->Core_(), kCoreComponentFinalize);
    CallSlot<void>(control->Control(), kComponentFinalize);
    CallSlot<void>(control->Core_(), kCoreComponentFinalize);
    EXPECT_EQ(TakeCallLog({L"TestControl.", L"LayerHost.RemoveLayer"}),
              (std::vector<std::wstring>{L"TestControl.ComponentFinalize()", L"LayerHost.RemoveLayer(" + Hex(&layer) + L")"}));
    CallSlot<void>(control->Control(), kRelease, 0);
    EXPECT_EQ(TakeCallLog({L"TestControl."}), (std::vector<std::wstring>{L"TestControl.~TestControl()"}));
}

TEST_F(CoreTest, ReleaseFinalisesThroughTheControl)
{
    TestControl* control = Make(0, L"y");
    made.clear();
    TakeCallLog();
    CallSlot<void>(control->Control(), kRelease, 0);
    EXPECT_EQ(TakeCallLog({L"TestControl."}),
              (std::vector<std::wstring>{L"TestControl.ComponentFinalize()", L"TestControl.~TestControl()"}));
}
