// The compose list in KVLCustom.dll on the stand-in host: its description,
// its items built from the title and panel layouts of the tests, the sticky
// titles and the scroll bar, folding through the titles, and the holder whose
// panel holds a draggable list in AutoSize mode (made back through
// KVLCustom.dll): its height, its drags and the auto scroll on the host
// clock. Messages go to the list and its children as the host delivers them;
// slots are called by number.
#include "tests/support/ModuleHostTest.h"

#include "host/log/CallLog.h"
#include "host/ui/LayerHost.h"
#include "host/ui/UIClock.h"

#include <kavio/ComposeList.h>
#include <kavio/DraggableList.h>
#include <kavio/VScrollBar.h>

namespace {

using kvltest::CallSlot;
using kvltest::Height;
using kvltest::SameRect;
using kvltest::TakeCallLog;

constexpr unsigned kComposeList = 0x01F0000F;
const wchar_t kTitle[] = L"composelist_layouts/Title.kvl";     // 300 x 24
const wchar_t kPanel[] = L"composelist_layouts/Panel.kvl";     // 100 high
const wchar_t kPanel60[] = L"composelist_layouts/Panel2.kvl";  // 60 high
const wchar_t kPanel80[] = L"composelist_layouts/Panel80.kvl"; // 80 high, a child of 30 at its bottom
const wchar_t kHolderPanel[] = L"composelist_layouts/HolderPanel.kvl";
const wchar_t kBroken[] = L"composelist_layouts/Broken.kvl";

enum Slot : int {
    kGetTypeID = 47,
    kGetInterfaceName = 62,
    kAddItem = 65,
    kRemoveItem = 66,
    kGetItemCount = 67,
    kGetTitleID = 68,
    kGetPanelID = 69,
    kGetIndexByTitleID = 70,
    kGetIndexByPanelID = 71,
    kRelayout = 72,
    kExpandItem = 73,
    kComponentFinalize = 74,
    kGetDLLRegistry = 75,
};

enum Prop : unsigned {
    kWheelStep = 0x1100B04,
};

// The child draggable list's slots.
enum ChildSlot : int { kChildSetItemCount = 65, kChildIsDragging = 73 };

std::wstring Num(int n)
{
    return std::to_wstring(n);
}

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

WPARAM Wheel(int delta)
{
    return MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta)));
}

class ComposeListTest : public kvltest::ModuleHostTest {
protected:
    // A list of 300 x `height` at (10, 10), its event bound to "on_expand".
    int MakeList(int height = 200, const Props& props = {})
    {
        handle = Make(kComposeList, L"Compose", RECT{10, 10, 310, 10 + height}, [&](Kavio::IVariableParam* bag) {
            bag->SetString(0x400000 + 42, L"on_expand");
            bag->SetInt(10, 1);
            if (props)
                props(bag);
        });
        list = handle ? lib->GetControl(handle) : nullptr;
        return handle;
    }
    template <class R, class... Args>
    R Call(int slot, Args... args)
    {
        return CallSlot<R>(list, slot, args...);
    }
    // Appends an item; its title's handle.
    int Add(const wchar_t* panel, int supportExpand = 1, int holds = 0)
    {
        return Call<int>(kAddItem, kTitle, panel, supportExpand, holds);
    }
    int Title(unsigned index) { return Call<int>(kGetTitleID, index); }
    int Panel(unsigned index) { return Call<int>(kGetPanelID, index); }
    int PanelHeight(unsigned index) { return Height(RectOf(Panel(index))); }
    int Bar() { return Find(L"ComposeVScrollVert", handle); }
    Kavio::IVScrollBar* BarControl() { return static_cast<Kavio::IVScrollBar*>(lib->GetControl(Bar())); }
    // The holder's draggable list and its item count.
    int FillChild(unsigned index, unsigned count)
    {
        const int child = Find(L"GameList", Panel(index));
        if (child != 0)
            CallSlot<void>(lib->GetControl(child), kChildSetItemCount, count);
        return child;
    }
    // The sink the list subscribed on its own handle, as the host calls it.
    void* Sink()
    {
        for (const std::wstring& call : kvltest::CallLogEntries({L"UILib.AddUIEventListener(" + Num(handle) + L","}))
            return reinterpret_cast<void*>(static_cast<UINT_PTR>(std::stoul(call.substr(call.rfind(L',') + 1), nullptr, 16)));
        return nullptr;
    }
    void Release(int target) { Send(target, WM_LBUTTONUP, 0, At(5, 5)); }
    std::string Expand(int title, bool expanded)
    {
        return "on_expand(o," + std::to_string(title) + "," + (expanded ? "true" : "false") + ")";
    }

    int handle = 0;
    Kavio::IControl* list = nullptr;
};

TEST_F(ComposeListTest, DescribesItselfExactlyAsItsTable)
{
    std::vector<kvltest::DescribedRow> rows = kvltest::kWindowPropertyRows;
    rows.insert(rows.end(), {
        {0x1100B00, 1, L"ItemLayoutPath", 0, L"string", L""},
        // Background 0x100010 repeats the first window row's id: dropped.
        {0x1100B01, 1, L"VScrollBarImgCfg", 0, L"resfile", L"0"},
        {0x1100B02, 2, L"VScrollBarWidth", 0, L"int", L"15"},
        {0x1100B03, 2, L"VScrollBarThumbStep", 0, L"int", L"1"},
        {0x1100B04, 2, L"VScrollBarWheelStep", 0, L"int", L"50"},
        {0x40002A, 1, L"ItemExpandState", 1, L"string", L""},
    });
    kvltest::ExpectDescription(host.ControlModule(), kComposeList, L"ComposeList", L"自定义控件", rows);
}

// Items stack from the list's own left edge across its width, each title at
// its own height over its panel; the queries answer 0 or -1 for what is not
// there.
TEST_F(ComposeListTest, ItemsStackTitleOverPanel)
{
    ASSERT_GT(MakeList(), 0);
    EXPECT_EQ(Call<unsigned>(kGetTypeID), kComposeList);
    EXPECT_STREQ(Call<const wchar_t*>(kGetInterfaceName), L"IComposeList");
    wchar_t registry[64] = L"";
    Call<void>(kGetDLLRegistry, L"C:\\settings", registry, 64);
    EXPECT_STREQ(registry, L"C:\\settings") << "slot 75 is GetDLLRegistry";

    TakeCallLog();
    const int first = Add(kPanel);
    ASSERT_NE(first, 0);
    const std::wstring h = Num(handle);
    EXPECT_EQ(TakeCallLog({L"UILib.LoadLayout"}),
              (std::vector<std::wstring>{L"UILib.LoadLayout(" + h + L"," + kTitle + L",1)",
                                         L"UILib.LoadLayout(" + h + L"," + kPanel + L",1)"}));
    const int second = Add(kPanel60, 0);
    ASSERT_NE(second, 0);
    EXPECT_EQ(Call<int>(kGetItemCount), 2);
    EXPECT_EQ(Title(0), first);
    EXPECT_EQ(Title(1), second);
    EXPECT_EQ(Title(2), 0);
    EXPECT_EQ(Panel(2), 0);
    EXPECT_EQ(Call<int>(kGetIndexByTitleID, second), 1);
    EXPECT_EQ(Call<int>(kGetIndexByPanelID, Panel(1)), 1);
    EXPECT_EQ(Call<int>(kGetIndexByTitleID, Panel(1)), -1);
    EXPECT_EQ(Call<int>(kGetIndexByPanelID, 0x7FFF), -1);

    EXPECT_EQ(host.Tree()->GetParent(first), handle);
    EXPECT_TRUE(SameRect(RectOf(first), RECT{0, 0, 300, 24}));
    EXPECT_TRUE(SameRect(RectOf(Panel(0)), RECT{0, 24, 300, 124}));
    EXPECT_TRUE(SameRect(RectOf(second), RECT{0, 124, 300, 148}));
    EXPECT_TRUE(SameRect(RectOf(Panel(1)), RECT{0, 148, 300, 208}));
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Expand(first, true), Expand(first, true)}))
        << "the expandable item reports at every layout, the other one never";
}

// An item whose title or panel cannot be built is not appended: what was
// built goes, the holder stays where it was, and the answer is 0.
TEST_F(ComposeListTest, AnItemThatCannotBeBuiltIsNotAppended)
{
    ASSERT_GT(MakeList(), 0);
    ASSERT_NE(Add(kHolderPanel, 1, 1), 0);
    const int holderPanel = Panel(0);
    const struct {
        const char* what;
        const wchar_t* title;
        const wchar_t* panel;
    } kCases[] = {
        {"no title", kBroken, kPanel},
        {"no panel", kTitle, kBroken},
        {"neither", kBroken, kBroken},
    };
    for (const auto& row : kCases) {
        const int children = static_cast<int>(host.Tree()->GetLastChild(handle));
        TakeCallLog();
        EXPECT_EQ(Call<int>(kAddItem, row.title, row.panel, 1, 1), 0) << row.what;
        EXPECT_EQ(Call<int>(kGetItemCount), 1) << row.what;
        EXPECT_EQ(host.Tree()->GetLastChild(handle), children) << row.what << ": what was built is gone";
    }
    FillChild(0, 2);
    EXPECT_EQ(PanelHeight(0), 60) << "the holder is still the first item";
    EXPECT_EQ(Panel(0), holderPanel);
}

// The offset eats into the expanded panels from the top down while every
// title stays: an expanded item with a 60-pixel panel followed by one with an
// 80-pixel panel, at offset -100, shows the first title alone and the second
// title over the lower 40 pixels of its panel. A collapsed item is skipped.
TEST_F(ComposeListTest, TitlesStayWhileTheOffsetEatsThePanels)
{
    ASSERT_GT(MakeList(80), 0);
    const int first = Add(kPanel60);
    const int second = Add(kPanel80);
    TakeScripts();
    Send(handle, WM_MOUSEWHEEL, Wheel(-240), 0); // -100
    EXPECT_TRUE(SameRect(RectOf(first), RECT{0, 0, 300, 24}));
    EXPECT_EQ(PanelHeight(0), 0);
    EXPECT_TRUE(SameRect(RectOf(second), RECT{0, 24, 300, 48}));
    EXPECT_TRUE(SameRect(RectOf(Panel(1)), RECT{0, 48, 300, 88}));
    EXPECT_TRUE(SameRect(RectOf(Find(L"Bottom", Panel(1))), RECT{0, 10, 300, 40})) << "packed on the panel's bottom";
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Expand(first, true), Expand(second, true)}))
        << "every layout reports, a wheel step's too";

    // A scrolled-away panel still folds on a release on its title.
    Release(first);
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Expand(first, false), Expand(second, true)}));
    EXPECT_EQ(PanelHeight(0), 0);
    // Collapsed, the first item gives the offset nothing: clamped to
    // 80 - 128, the second panel shows its lower 32 pixels.
    Send(handle, WM_MOUSEWHEEL, Wheel(-240), 0);
    EXPECT_TRUE(SameRect(RectOf(second), RECT{0, 24, 300, 48}));
    EXPECT_TRUE(SameRect(RectOf(Panel(1)), RECT{0, 48, 300, 80}));
}

// Relayout and a fold or unfold put the thumb at 0 without moving the
// offset; the next wheel step sets it from the offset again.
TEST_F(ComposeListTest, RelayoutAndFoldsPutTheThumbAtZero)
{
    ASSERT_GT(MakeList(80), 0);
    const int first = Add(kPanel60);
    Add(kPanel80);
    Send(handle, WM_MOUSEWHEEL, Wheel(-120), 0); // -50
    ASSERT_NE(BarControl(), nullptr);
    EXPECT_EQ(BarControl()->GetScrollPos(), 50);
    Call<void>(kRelayout);
    EXPECT_EQ(BarControl()->GetScrollPos(), 0);
    EXPECT_EQ(PanelHeight(0), 10) << "the offset stays";
    Send(handle, WM_MOUSEWHEEL, Wheel(0), 0);
    EXPECT_EQ(BarControl()->GetScrollPos(), 50);
    Release(first);
    EXPECT_EQ(BarControl()->GetScrollPos(), 0);
}

// ExpandItem unfolds a folded expandable item only.
TEST_F(ComposeListTest, ExpandItemUnfoldsAFoldedItem)
{
    ASSERT_GT(MakeList(), 0);
    const int first = Add(kPanel60);
    Add(kPanel80, 0);
    Release(first);
    ASSERT_EQ(PanelHeight(0), 0);
    TakeScripts();
    Call<void>(kExpandItem, 0u);
    EXPECT_EQ(PanelHeight(0), 60);
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Expand(first, true)}));
    Call<void>(kExpandItem, 0u);
    Call<void>(kExpandItem, 1u);
    Call<void>(kExpandItem, 5u);
    EXPECT_TRUE(TakeScripts().empty()) << "nothing to unfold";
}

// The wheel over a control inside the list scrolls the list, once.
TEST_F(ComposeListTest, TheWheelInsideTheListScrollsIt)
{
    ASSERT_GT(MakeList(80), 0);
    Add(kPanel60);
    Add(kPanel80);
    TakeLog(L"OnMouseWheel");
    Send(Find(L"Bottom", Panel(1)), WM_MOUSEWHEEL, Wheel(-120), 0);
    EXPECT_EQ(TakeLog(L"OnMouseWheel"),
              (std::vector<std::wstring>{L"3 [CDraggableList] OnMouseWheel, delta=-120, offsetY=-50"}));
    EXPECT_EQ(PanelHeight(0), 10);
}

// The holder's panel takes the child list's height, whichever item the
// holder is; the holder counts it also while collapsed.
TEST_F(ComposeListTest, TheHolderTakesTheChildListsHeight)
{
    ASSERT_GT(MakeList(280), 0);
    Add(kPanel);
    const int holder = Add(kHolderPanel, 1, 1);
    Add(kPanel60);
    const int child = FillChild(1, 3);
    ASSERT_NE(child, 0);
    EXPECT_EQ(PanelHeight(1), 90);
    EXPECT_EQ(PanelHeight(2), 60) << "the last item is not the holder";
    EXPECT_TRUE(SameRect(RectOf(Title(2)), RECT{0, 238, 300, 262}));
    EXPECT_TRUE(SameRect(RectOf(child), RECT{0, 0, 300, 90}));

    TakeCallLog();
    Release(holder);
    EXPECT_EQ(PanelHeight(1), 0);
    const std::wstring b = L"VScrollBar:" + Num(Bar()) + L".SetScrollInfo";
    EXPECT_EQ(TakeCallLog({b}), (std::vector<std::wstring>{b + L"(322,280,1,0,1)"}))
        << "24 + 100, 24 + 90 collapsed, 24 + 60";
}

// Removing the holder clears the holder index: the child list's height counts
// no more and later reports change nothing. Removing an item above the holder
// keeps the holder.
TEST_F(ComposeListTest, RemovingItemsKeepsOrClearsTheHolder)
{
    ASSERT_GT(MakeList(280), 0);
    Add(kPanel);
    Add(kHolderPanel, 1, 1);
    Add(kPanel60);
    FillChild(1, 3);
    ASSERT_TRUE(Call<bool>(kRemoveItem, 0u));
    FillChild(0, 2);
    EXPECT_EQ(PanelHeight(0), 60) << "the holder moved up with its item";
    EXPECT_EQ(PanelHeight(1), 60);
    EXPECT_FALSE(Call<bool>(kRemoveItem, 2u));

    void* sink = Sink();
    ASSERT_NE(sink, nullptr);
    ASSERT_TRUE(Call<bool>(kRemoveItem, 0u));
    KavioHost::UniqueBag height(KavioHost::NewBag());
    height->SetInt(4, Kavio::UIEVENT_DL_HEIGHT_CHANGED);
    height->SetDword(Kavio::DL_KEY_TOTAL_HEIGHT, 45);
    CallSlot<void>(sink, 1, Panel(0), height.get());
    EXPECT_EQ(PanelHeight(0), 60) << "no holder: nothing takes the height";
    EXPECT_TRUE(SameRect(RectOf(Title(0)), RECT{0, 0, 300, 24}));
}

// Dragging an item of the child list near the holder's title or past the
// list's bottom edge scrolls the list on the clock, 30 pixels every 120 ms,
// and each step nudges the child list with a mouse move; the drag's end
// stops it. The list stands at (10, 10): its edges are its own.
class ChildDragTest : public ComposeListTest {
protected:
    void SetUp() override
    {
        ASSERT_GT(MakeList(200), 0);
        holder = Add(kHolderPanel, 1, 1);
        Add(kPanel);
        child = FillChild(0, 3);
        ASSERT_NE(child, 0);
        ASSERT_EQ(PanelHeight(0), 90);
        host.Clock().SetInterval(30);
    }
    void ChildMessage(UINT message, int y) { Send(child, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, At(20, y)); }
    bool ChildDragging() { return CallSlot<bool>(lib->GetControl(child), kChildIsDragging); }

    int holder = 0;
    int child = 0;
};

TEST_F(ChildDragTest, TheListScrollsWhileTheChildDragsNearItsEdges)
{
    ChildMessage(WM_LBUTTONDOWN, 15);
    ChildMessage(WM_MOUSEMOVE, 40);
    ASSERT_TRUE(ChildDragging());
    EXPECT_EQ(host.Clock().ListenerCount(), 0) << "the item is inside: 25..55 of the panel";

    ChildMessage(WM_MOUSEMOVE, 170); // 155..185 of the panel, 179..209 of the list
    EXPECT_EQ(host.Clock().ListenerCount(), 1);
    CursorAt(child, 20, 170);
    TakeCallLog();
    host.Clock().Step(3);
    EXPECT_EQ(PanelHeight(0), 90) << "90 ms: no step yet";
    host.Clock().Step(1);
    EXPECT_EQ(PanelHeight(0), 60) << "120 ms: 30 pixels down";
    EXPECT_EQ(BarControl()->GetScrollPos(), 30);
    EXPECT_TRUE(SameRect(RectOf(holder), RECT{0, 0, 300, 24}));
    std::vector<std::wstring> nudges;
    for (const std::wstring& call : TakeCallLog({L"LayerManager.SendMessage(0x0200"})) {
        if (call.size() > Num(child).size() && call.compare(call.size() - Num(child).size() - 1, std::wstring::npos,
                                                            Num(child) + L")") == 0)
            nudges.push_back(call);
    }
    EXPECT_EQ(nudges, (std::vector<std::wstring>{L"LayerManager.SendMessage(0x0200,0," + std::to_wstring(At(20, 200))
                                                 + L"," + Num(child) + L")"}))
        << "the nudge: the cursor in the child list, which moved up by the step";

    ChildMessage(WM_MOUSEMOVE, -20); // above the holder's title
    EXPECT_EQ(host.Clock().ListenerCount(), 1) << "the one listener, now scrolling up";
    host.Clock().Step(4);
    EXPECT_EQ(PanelHeight(0), 90);

    ChildMessage(WM_LBUTTONUP, 40);
    EXPECT_FALSE(ChildDragging());
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
    host.Clock().Step(8);
    EXPECT_EQ(PanelHeight(0), 90);
}

// Removing the holder in the middle of a child drag ends the auto scroll.
TEST_F(ChildDragTest, RemovingTheHolderEndsTheAutoScroll)
{
    ChildMessage(WM_LBUTTONDOWN, 15);
    ChildMessage(WM_MOUSEMOVE, 170);
    ASSERT_EQ(host.Clock().ListenerCount(), 1);
    ASSERT_TRUE(Call<bool>(kRemoveItem, 0u));
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
    EXPECT_EQ(lib->GetControl(child), nullptr);
}

// Finalisation in the middle of an auto scroll removes the clock listener and
// the list's subscription, destroys every title and panel, and takes the
// background layer out of the layer host.
TEST_F(ChildDragTest, FinalisationRemovesTheClockListener)
{
    ChildMessage(WM_LBUTTONDOWN, 15);
    ChildMessage(WM_MOUSEMOVE, 170);
    ASSERT_EQ(host.Clock().ListenerCount(), 1);
    const std::wstring sink = kvltest::Hex(Sink());
    const int panel = Panel(1);
    TakeCallLog();
    lib->DestroyChild(handle);
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
    EXPECT_EQ(TakeCallLog({L"UILib.RemoveUIEventListener(" + Num(handle)}),
              (std::vector<std::wstring>{L"UILib.RemoveUIEventListener(" + Num(handle) + L"," + sink + L")"}));
    EXPECT_EQ(lib->GetControl(holder), nullptr);
    EXPECT_EQ(lib->GetControl(panel), nullptr);
}

TEST_F(ComposeListTest, FinalisationTakesTheBackgroundOut)
{
    const int layers = host.RootLayerHost().LayerCount();
    ASSERT_GT(MakeList(), 0);
    Add(kPanel);
    EXPECT_GT(host.RootLayerHost().LayerCount(), layers);
    lib->DestroyChild(handle);
    EXPECT_EQ(host.RootLayerHost().LayerCount(), layers);
}

// A listener of ItemExpandState may destroy the list, or remove an item, in
// the middle of a layout.
TEST_F(ComposeListTest, AListenerMayChangeTheListInTheMiddleOfALayout)
{
    ASSERT_GT(MakeList(), 0);
    Add(kPanel60);
    Add(kPanel80);
    Add(kPanel);
    bool removed = false;
    events.onEvent = [&](int source, Kavio::IVariableParam* bag) {
        if (source == handle && bag->GetInt(4, 0) == Kavio::UIEVENT_CL_ITEM_EXPAND_STATE && !removed) {
            removed = true;
            Call<bool>(kRemoveItem, 1u);
        }
    };
    Call<void>(kRelayout);
    EXPECT_EQ(Call<int>(kGetItemCount), 2);
    EXPECT_TRUE(SameRect(RectOf(Title(1)), RECT{0, 84, 300, 108}));

    events.onEvent = [&](int source, Kavio::IVariableParam* bag) {
        if (source == handle && bag->GetInt(4, 0) == Kavio::UIEVENT_CL_ITEM_EXPAND_STATE)
            lib->DestroyChild(handle);
    };
    Call<void>(kRelayout);
    EXPECT_EQ(lib->GetControl(handle), nullptr);
}

} // namespace
