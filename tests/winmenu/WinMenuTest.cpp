// The popup menu on the stand-in host: its description and slots, its items
// and submenus with their messages, the layout of the items between the
// margins, and the click with its veto and the handler that releases the
// menu.
#include "tests/winmenu/WinMenuFixture.h"

#include "framework/registry/Exports.h"
#include "host/log/CallLog.h"
#include "host/ui/HostBag.h"
#include "tests/support/CallLogTools.h"

#include <kavio/UILibEvent.h>

#include <gtest/gtest.h>

#include <functional>

using kvltest::CallSlot;
using kvltest::TakeCallLog;

namespace winmenutest {

// The tests lean on the sizes these layouts give: Item is 100 x 20 and Tall is 80 x 30, so Tall is
// the higher but narrower of the two. kMissing names a node whose build fails, which reaches the
// failure path after the argument checks have passed.
const wchar_t kItem[] = L"winmenu_layouts/Items.kvl/KavioUILayout/UIObject?Item";
const wchar_t kTall[] = L"winmenu_layouts/Items.kvl/KavioUILayout/UIObject?Tall";
const wchar_t kSub[] = L"winmenu_layouts/Items.kvl/KavioUILayout/UIObject?Sub";
const wchar_t kMissing[] = L"winmenu_layouts/Items.kvl/KavioUILayout/UIObject?Missing";
const wchar_t kMenuSubMenu[] = L"winmenu_layouts/SubMenu.kvl";

void RegisterOnce()
{
    // The static is initialised on the first call only, so a caller need not know whether another
    // one registered the menu before it.
    static const bool registered = [] {
        Kavio::RegisterWinMenu();
        return true;
    }();
    (void)registered;
}

// Turns each logged line into its level, a colon and its text, as in "0:[WinMenu] RemoveAll
// Failed, UILibInfo == NULL", so that one comparison covers both. Some tests call it without using
// the result, to drop what the setup logged.
std::vector<std::wstring> MenuTest::Logged()
{
    std::vector<std::wstring> lines;
    for (const KavioHost::LoggedLine& line : services.Logger().Lines())
        lines.push_back(std::to_wstring(line.level) + L":" + line.text);
    // Without the clear, the next call would return these lines again and break the exact
    // comparisons in the tests.
    services.Logger().Clear();
    return lines;
}

// Lists the click and select events notified for this menu, in the order they were fired. The
// handle in the prefix keeps out the events of other controls. The tests count on the lines being
// consumed: a second call returns only what was fired since the first.
std::vector<int> MenuTest::Fired(void* menu)
{
    const std::wstring prefix = L"LayerManager.NotifyEvent(" + std::to_wstring(HandleOf(menu)) + L",0x";
    std::vector<int> types;
    for (const std::wstring& call : TakeCallLog({prefix})) {
        // The prefix ends in "0x", so parsing starts at the first hex digit and stops at the first
        // character that is not one: "LayerManager.NotifyEvent(7,0x1300600" gives 0x1300600 for a
        // menu with handle 7.
        const int type = static_cast<int>(wcstoul(call.c_str() + prefix.size(), nullptr, 16));
        if (type == 0x1300600 || type == 0x1300601)
            types.push_back(type);
    }
    return types;
}

} // namespace winmenutest

namespace {

using winmenutest::kItem;
using winmenutest::kMissing;
using winmenutest::kSub;
using winmenutest::kTall;
using winmenutest::MenuTest;
using namespace winmenutest;

// These ids serve twice: as the keys of the bag a test hands to Menu, and as the ids in the rows
// the menu describes. The literals in the description test must therefore stay equal to them.
constexpr unsigned kItemLayout = 0x1100600;
constexpr unsigned kInitItemCount = 0x1100601;
constexpr unsigned kLeftSpace = 0x1100603;
constexpr unsigned kRightSpace = 0x1100604;
constexpr unsigned kTopSpace = 0x1100605;
constexpr unsigned kBottomSpace = 0x1100606;
constexpr unsigned kItemSpace = 0x1100607;

// The same two event types that Fired lets through. A third one added here would not show up in
// its result until the filter there knows it too.
constexpr int kClick = 0x1300600;
constexpr int kSelect = 0x1300601;

// Builds the log line expected for one build. Restore(7, kSub, 1) ends in "?Sub,1,1)": the first 1
// is the build index passed in, the last is fixed text.
std::wstring Restore(int parent, const wchar_t* layout, int index)
{
    return L"UILib.RestoreFromXMLNode(" + std::to_wstring(parent) + L"," + layout + L"," + std::to_wstring(index) +
           L",1)";
}

} // namespace

TEST_F(MenuTest, DescribesItselfAsTheTableGivesIt)
{
    std::wstring category;
    EXPECT_EQ(kvltest::DescribedName(kWinMenuId, &category), L"WinMenu");
    EXPECT_EQ(category, L"自定义控件");
    // The rows common to windows come first and the menu's own follow, since the vectors are
    // compared in order. The last two ids are 0x400000 + 42 and 0x400000 + 43, the keys under
    // which the click test binds its script functions.
    std::vector<kvltest::DescribedItem> rows = kvltest::WindowPropertyRows();
    const std::vector<kvltest::DescribedItem> own = {
        {0x1100600, 1, L"ItemLayout", 0, L"string", L""},   {0x1100601, 0, L"InitItemCount", 0, L"int", L""},
        {0x1100602, 0, L"SubMenuSpace", 0, L"int", L"0"},   {0x1100603, 0, L"LeftSpace", 0, L"int", L"0"},
        {0x1100604, 0, L"RightSpace", 0, L"int", L"0"},     {0x1100605, 0, L"TopSpace", 0, L"int", L"0"},
        {0x1100606, 0, L"BottomSpace", 0, L"int", L"0"},    {0x1100607, 0, L"ItemSpace", 0, L"int", L"0"},
        {0x40002A, 1, L"OnWMClickItem", 1, L"string", L""}, {0x40002B, 1, L"OnWMSelectItem", 1, L"string", L""},
    };
    rows.insert(rows.end(), own.begin(), own.end());
    EXPECT_EQ(kvltest::DescribedItems(kWinMenuId), rows);
}

// Every slot from 65 to 79 takes the arguments its table gives it; the
// window core makes the window control and the background layer.
TEST_F(MenuTest, AnswersAsThePopupMenuAtEverySlot)
{
    void* menu = Menu();
    EXPECT_EQ(CallSlot<unsigned>(menu, kvltest::kSlotGetTypeID), kWinMenuId);
    EXPECT_STREQ(CallSlot<const wchar_t*>(menu, kvltest::kSlotGetInterfaceName), L"IWinMenu");
    EXPECT_NE(WindowOf(menu), nullptr);
    // This item starts at index 0 and moves to 1 when the tall one is inserted before it, which is
    // why the submenu calls and both id lookups below use index 1.
    const int first = CallSlot<int>(menu, kInsertItem, kItem);
    EXPECT_NE(first, 0);
    // Menu() got no ItemLayout here, so the two default insertions have nothing to build and
    // answer 0 without changing the count.
    EXPECT_EQ(CallSlot<int>(menu, kInsertDefaultItem), 0);
    EXPECT_NE(CallSlot<int>(menu, kInsertItemAt, 0u, kTall), 0);
    EXPECT_EQ(CallSlot<int>(menu, kInsertDefaultItemAt, 0u), 0);
    EXPECT_NE(CallSlot<Kavio::IControl*>(menu, kAppendSubMenu, 1u, kSub, 1), nullptr);
    EXPECT_NE(CallSlot<Kavio::IControl*>(menu, kGetSubMenu, 1u), nullptr);
    EXPECT_EQ(CallSlot<int>(menu, kGetIndexBySubRootID, first), 1);
    EXPECT_EQ(CallSlot<int>(menu, kGetSubRootIDByIndex, 1u), first);
    EXPECT_EQ(CallSlot<int>(menu, kRemoveSubMenu, 1u), 1);
    // Removes the tall item at the front. Two items were built, so one remains for the count that
    // follows.
    EXPECT_EQ(CallSlot<int>(menu, kRemoveItem, 0u), 1);
    EXPECT_EQ(CallSlot<int>(menu, kGetItemCount), 1);
    EXPECT_EQ(CallSlot<int>(menu, kRemoveAll), 1);
    wchar_t registry[64] = L"";
    CallSlot<void>(menu, kGetDLLRegistry, L"C:\\kvl", registry, 64);
    EXPECT_STREQ(registry, L"C:\\kvl");
    RECT moved = {30, 30, 60, 60};
    CallSlot<int>(menu, kMoveEx, &moved, 0);
    EXPECT_TRUE(kvltest::SameRect(moved, RectOf(menu, 0)));
}

// Insertion at a position: pos = count appends, pos before an item inserts
// there; each build, failed or not, consumes one index.
TEST_F(MenuTest, InsertsItemsAtTheirPositionsAndCountsEveryBuild)
{
    void* menu = Menu();
    const int handle = HandleOf(menu);
    TakeCallLog();
    const int a = Insert(menu, kItem);
    // The position is checked before anything is built, so this call uses no build index. The next
    // one passes the check, because 1 equals the count, fails in the build and uses up index 1.
    EXPECT_EQ(CallSlot<int>(menu, kInsertItemAt, 2u, kItem), 0) << "one past the end";
    EXPECT_EQ(CallSlot<int>(menu, kInsertItemAt, 1u, kMissing), 0);
    const int b = CallSlot<int>(menu, kInsertItemAt, 0u, kTall);
    // By now the list holds the tall item and the first one, so position 2 is its end and this
    // insertion appends.
    const int c = CallSlot<int>(menu, kInsertItemAt, 2u, kItem);
    EXPECT_EQ(TakeCallLog({L"UILib.RestoreFromXMLNode"}),
              (std::vector<std::wstring>{Restore(handle, kItem, 0), Restore(handle, kMissing, 1),
                                         Restore(handle, kTall, 2), Restore(handle, kItem, 3)}));
    EXPECT_EQ(Count(menu), 3);
    EXPECT_EQ(ItemId(menu, 0), b);
    EXPECT_EQ(ItemId(menu, 1), a);
    EXPECT_EQ(ItemId(menu, 2), c);
    EXPECT_EQ(CallSlot<int>(menu, kGetIndexBySubRootID, 12345), -1);
    EXPECT_EQ(host.Tree()->GetParent(a), handle);
    EXPECT_EQ(Logged(), (std::vector<std::wstring>{
                            L"0:[WinMenu] InsertItem Failed, InsertPos(2) > ItemListSize(1)",
                            std::wstring(L"0:[WinMenu] InsertItem Failed, RestoreFromXMLNode(") + kMissing + L") Failed",
                        }));
}

// Every refusal of the item and submenu operations, with its message and its
// answer; nothing changes.
TEST_F(MenuTest, RefusesWhatItCannotDoWithAMessage)
{
    void* menu = Menu();
    const int item = Insert(menu, kItem);
    // Drops whatever the setup logged, because the first row compares the whole log with its
    // single message.
    Logged();
    struct Row {
        const char* what;
        std::function<bool()> call; // true when the answer is the refusal's
        std::wstring message;
    };
    // The rows run in order on one menu holding one item, so index 1 is already past the end. For
    // an insertion the same index would be valid, as an append. No row may attach a submenu: the
    // rows about a missing one depend on item 0 having none.
    const Row rows[] = {
        {"null layout", [&] { return CallSlot<int>(menu, kInsertItem, static_cast<const wchar_t*>(nullptr)) == 0; },
         L"0:[WinMenu] InsertItem Failed, item layout=null or path_len=0"},
        {"empty layout", [&] { return CallSlot<int>(menu, kInsertItem, L"") == 0; },
         L"0:[WinMenu] InsertItem Failed, item layout=null or path_len=0"},
        {"no ItemLayout", [&] { return CallSlot<int>(menu, kInsertDefaultItem) == 0; },
         L"0:[WinMenu] InsertItem Failed, item layout=null or path_len=0"},
        {"submenu past the end", [&] { return AppendSub(menu, 1, kSub, 1) == nullptr; },
         L"0:[WinMenu] AppendSubMenu Failed, Pos(1) >= ItemListSize(1)"},
        {"submenu without layout", [&] { return AppendSub(menu, 0, L"", 1) == nullptr; },
         L"0:[WinMenu] AppendSubMenu Failed, menu_layout=null or path_len=0"},
        {"submenu not built", [&] { return AppendSub(menu, 0, kMissing, 1) == nullptr; },
         std::wstring(L"0:[WinMenu] AppendSubMenu Failed, RestoreFromXMLNode(") + kMissing + L") Failed"},
        {"remove past the end", [&] { return CallSlot<int>(menu, kRemoveItem, 1u) == 0; },
         L"0:[WinMenu] RemoveItem Failed, Pos(1) >= ItemListSize(1)"},
        {"remove a submenu past the end", [&] { return CallSlot<int>(menu, kRemoveSubMenu, 3u) == 0; },
         L"0:[WinMenu] RemoveSubMenu Failed, Pos(3) >= ItemListSize(1)"},
        {"remove a submenu it has not", [&] { return CallSlot<int>(menu, kRemoveSubMenu, 0u) == 0; },
         L"2:[WinMenu] RemoveSubMenu Failed, Item have no SubMenu, idx=0"},
        {"id past the end", [&] { return ItemId(menu, 5) == 0; },
         L"0:[WinMenu] GetSubRootIDByIndex Failed, Pos(5) >= ItemListSize(1)"},
        {"a submenu it has not", [&] { return CallSlot<Kavio::IControl*>(menu, kGetSubMenu, 0u) == nullptr; },
         L"2:[WinMenu] GetSubMenu Failed, Item have no SubMenu, idx=0"},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(row.call()) << row.what;
        // Comparing the whole list also proves that a refusal logs exactly one line, and reading
        // it empties the log for the next row.
        EXPECT_EQ(Logged(), (std::vector<std::wstring>{row.message})) << row.what;
        EXPECT_EQ(Count(menu), 1) << row.what;
        EXPECT_EQ(ItemId(menu, 0), item) << row.what;
    }
    // An index past the end logs two lines here, first from the id lookup and then from the
    // submenu lookup, so this case does not fit the single message of a Row.
    EXPECT_EQ(CallSlot<Kavio::IControl*>(menu, kGetSubMenu, 4u), nullptr);
    EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"0:[WinMenu] GetSubRootIDByIndex Failed, Pos(4) >= ItemListSize(1)",
                                                   L"0:[WinMenu] GetSubMenu Failed, Item Control not exist, idx=4"}));
}

// Without the host context every operation that needs the host refuses.
TEST_F(MenuTest, WithoutTheHostContextNothingIsBuilt)
{
    // New is used in place of Menu, which leaves the menu without its host context. The layout
    // passed below is a good one and the menu is empty, yet the message about the context comes
    // out rather than one about a layout or a position.
    void* menu = New(kWinMenuId);
    EXPECT_EQ(Insert(menu, kItem), 0);
    EXPECT_EQ(CallSlot<int>(menu, kRemoveAll), 0);
    EXPECT_EQ(CallSlot<int>(menu, kRemoveItem, 0u), 0);
    EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"0:[WinMenu] InsertItem Failed, UILibInfo == NULL",
                                                   L"0:[WinMenu] RemoveAll Failed, UILibInfo == NULL",
                                                   L"0:[WinMenu] RemoveItem Failed, UILibInfo == NULL"}));
}

// Items keep their size and stack between the margins, the item gap between
// two; the menu takes the widest item's width and the items' height.
TEST_F(MenuTest, StacksItsItemsBetweenItsMarginsAndTakesTheirSize)
{
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    extra->SetInt(kLeftSpace, 4);
    extra->SetInt(kRightSpace, 6);
    extra->SetInt(kTopSpace, 2);
    extra->SetInt(kBottomSpace, 3);
    extra->SetInt(kItemSpace, 5);
    // The width is 4 + 100 + 6 = 110, from the wider first item. The height is 2 + 20 + 5 + 30 + 3
    // = 60, with the gap counted once for two items. The 200 x 100 rectangle given here keeps only
    // its origin.
    void* menu = Menu(RECT{20, 30, 220, 130}, extra.get());
    const int first = Insert(menu, kItem);
    const int second = Insert(menu, kTall);
    EXPECT_TRUE(kvltest::SameRect(RectOf(ControlOf(first)), RECT{4, 2, 104, 22}));
    // The second top is 2 + 20 + 5 = 27: top margin, first item, gap. The item keeps its own width
    // of 80 and is not stretched to the 100 of its neighbour.
    EXPECT_TRUE(kvltest::SameRect(RectOf(ControlOf(second)), RECT{4, 27, 84, 57}));
    EXPECT_TRUE(kvltest::SameRect(RectOf(menu, 0), RECT{20, 30, 130, 90})) << "110 x 60";
    RECT window = {};
    // The real window has to follow the layout rectangle. Only its size is compared, as
    // GetWindowRect answers in screen coordinates.
    GetWindowRect(WindowOf(menu), &window);
    EXPECT_EQ(window.right - window.left, 110);
    EXPECT_EQ(window.bottom - window.top, 60);

    // The first item goes: the gap before the second stays only when another item comes before it.
    EXPECT_EQ(CallSlot<int>(menu, kRemoveItem, 0u), 1);
    EXPECT_TRUE(kvltest::SameRect(RectOf(ControlOf(second)), RECT{4, 2, 84, 32}));
    EXPECT_EQ(CallSlot<int>(menu, kRemoveAll), 1);
    EXPECT_EQ(Count(menu), 0);
    // Only the margins remain: 4 + 6 = 10 wide and 2 + 3 = 5 high, with the origin still at 20,
    // 30.
    EXPECT_TRUE(kvltest::SameRect(RectOf(menu, 0), RECT{20, 30, 30, 35})) << "10 x 5 with no item";
}

// A submenu is built as a hidden child of the menu; a second one for the
// same item is refused and answers the first. Removing an item removes its
// submenu first.
TEST_F(MenuTest, SubMenusAreBuiltHiddenOnePerItemAndGoWithTheirItem)
{
    void* menu = Menu();
    const int handle = HandleOf(menu);
    const int item = Insert(menu, kItem);
    Insert(menu, kItem);
    Kavio::IControl* submenu = AppendSub(menu, 0, kSub, 1);
    ASSERT_NE(submenu, nullptr);
    EXPECT_FALSE(submenu->IsVisible());
    EXPECT_EQ(host.Tree()->GetParent(submenu->GetHandle()), handle);
    Logged();
    TakeCallLog();
    // The refusal hands back the submenu already there, so a non-null answer does not prove that a
    // new one was built. The different last argument makes no difference to this.
    EXPECT_EQ(AppendSub(menu, 0, kSub, 0), submenu);
    EXPECT_EQ(Logged(), (std::vector<std::wstring>{L"0:[WinMenu] AppendSubMenu Failed, SubMenu already exist, idx=0"}));
    EXPECT_TRUE(TakeCallLog({L"UILib.RestoreFromXMLNode"}).empty());
    EXPECT_EQ(CallSlot<Kavio::IControl*>(menu, kGetSubMenu, 0u), submenu);
    Kavio::IControl* other = AppendSub(menu, 1, kSub, 1);
    // Index 1 follows the 0 of the first submenu; the refused attempt used none. A counter shared
    // with the two items would have reached 3 here.
    EXPECT_EQ(TakeCallLog({L"UILib.RestoreFromXMLNode"}), (std::vector<std::wstring>{Restore(handle, kSub, 1)}))
        << "submenus count their builds apart from the items";

    // The handle is read before the removal, because the submenu is destroyed with its item and
    // the pointer must not be used afterwards.
    const int sub = submenu->GetHandle();
    EXPECT_EQ(CallSlot<int>(menu, kRemoveItem, 0u), 1);
    EXPECT_EQ(TakeCallLog({L"UILib.DestroyChild"}),
              (std::vector<std::wstring>{L"UILib.DestroyChild(" + std::to_wstring(sub) + L")",
                                         L"UILib.DestroyChild(" + std::to_wstring(item) + L")"}));
    EXPECT_EQ(ControlOf(sub), nullptr);
    // Both handles are again taken while the controls exist. RemoveAll must keep the same order as
    // RemoveItem, submenu first and then its item.
    const int otherHandle = other->GetHandle();
    const int last = ItemId(menu, 0);
    EXPECT_EQ(CallSlot<int>(menu, kRemoveAll), 1);
    EXPECT_EQ(TakeCallLog({L"UILib.DestroyChild"}),
              (std::vector<std::wstring>{L"UILib.DestroyChild(" + std::to_wstring(otherHandle) + L")",
                                         L"UILib.DestroyChild(" + std::to_wstring(last) + L")"}));
}

// InitItemCount builds that many items from ItemLayout when the window is
// made; none for 0 or a negative count, and one refusal when the layout
// cannot be built.
TEST_F(MenuTest, InitItemCountBuildsTheFirstItemsAtCreation)
{
    // items is the count the menu ends with, builds the number of build calls made. They differ
    // for the unbuildable layout: three items are wanted, but the first failure ends the loop,
    // giving 1 build and 0 items.
    struct Row {
        const char* what;
        const wchar_t* layout;
        int count;
        int items;
        int builds;
    };
    const Row rows[] = {
        {"three", kItem, 3, 3, 3}, {"none", kItem, 0, 0, 0}, {"negative", kItem, -2, 0, 0}, {"unbuildable", kMissing, 3, 0, 1},
    };
    for (const Row& row : rows) {
        KavioHost::UniqueBag extra(KavioHost::NewBag());
        extra->SetString(kItemLayout, row.layout);
        extra->SetInt(kInitItemCount, row.count);
        // The log has to be emptied before Menu, since the initial items are built inside that
        // call.
        TakeCallLog();
        void* menu = Menu(RECT{20, 20, 220, 120}, extra.get());
        EXPECT_EQ(Count(menu), row.items) << row.what;
        EXPECT_EQ(static_cast<int>(TakeCallLog({L"UILib.RestoreFromXMLNode"}).size()), row.builds) << row.what;
        Release(menu);
    }
}

// A release over the item pressed fires 0x1300600 ("oiii>b": script object,
// menu, item id, index, answer), then 0x1300601 ("oiii"), and hides the
// menu. A release over another item, or without a press, fires nothing; a
// bound script that answers false keeps the menu open.
TEST_F(MenuTest, AClickAsksTheScriptThenReportsTheSelectionAndHides)
{
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    extra->SetInt(10, 1);
    // The two keys are 0x40002A and 0x40002B, the ids described as OnWMClickItem and
    // OnWMSelectItem.
    extra->SetString(0x400000 + 42, L"on_click_item");
    extra->SetString(0x400000 + 43, L"on_select_item");
    void* menu = Menu(RECT{20, 20, 220, 120}, extra.get());
    const int first = Insert(menu, kItem);
    Insert(menu, kItem);
    const int handle = HandleOf(menu);

    services.Dispatcher().SetResult(false);
    ClickItem(menu, 0);
    EXPECT_EQ(Fired(menu), (std::vector<int>{kClick})) << "vetoed";
    EXPECT_TRUE(Visible(menu));
    ASSERT_EQ(services.Dispatcher().Calls().size(), 1u);
    // This entry is read only before the Clear further down, which empties the list it belongs to.
    const KavioHost::ScriptCall& ask = services.Dispatcher().Calls()[0];
    EXPECT_EQ(ask.function, "on_click_item");
    EXPECT_EQ(ask.format, "oiii>b");
    ASSERT_EQ(ask.arguments.size(), 4u);
    EXPECT_EQ(ask.arguments[1].number, handle);
    EXPECT_EQ(ask.arguments[2].number, first);
    EXPECT_EQ(ask.arguments[3].number, 0);

    // With margins and gap at 0 the items span y 0 to 20 and 20 to 40, so a top plus 5 gives
    // points at 5 and 25, well inside each. The menu is still open after the veto, so it can be
    // pressed again.
    const RECT a = RectOf(ControlOf(ItemId(menu, 0)));
    const RECT b = RectOf(ControlOf(ItemId(menu, 1)));
    Route(menu, WM_MOUSEMOVE, 10, a.top + 5);
    Route(menu, WM_LBUTTONDOWN, 10, a.top + 5, MK_LBUTTON);
    Route(menu, WM_MOUSEMOVE, 10, b.top + 5, MK_LBUTTON);
    Route(menu, WM_LBUTTONUP, 10, b.top + 5);
    Route(menu, WM_LBUTTONUP, 10, b.top + 5);
    EXPECT_TRUE(Fired(menu).empty()) << "pressed on one item, released on another, then released again";

    // Clearing drops the vetoed call, so the two calls counted below both come from the next
    // click.
    services.Dispatcher().Clear();
    services.Dispatcher().SetResult(true);
    ClickItem(menu, 1);
    EXPECT_EQ(Fired(menu), (std::vector<int>{kClick, kSelect}));
    EXPECT_FALSE(Visible(menu));
    ASSERT_EQ(services.Dispatcher().Calls().size(), 2u);
    EXPECT_EQ(services.Dispatcher().Calls()[1].function, "on_select_item");
    EXPECT_EQ(services.Dispatcher().Calls()[1].format, "oiii");
    // The index is the fourth argument, and is 1 because the second item was clicked.
    EXPECT_EQ(services.Dispatcher().Calls()[1].arguments.at(3).number, 1);
}

// Without a bound script the click is a selection.
TEST_F(MenuTest, WithoutAScriptTheClickSelects)
{
    void* menu = Menu();
    Insert(menu, kItem);
    ClickItem(menu, 0);
    EXPECT_EQ(Fired(menu), (std::vector<int>{kClick, kSelect}));
    EXPECT_FALSE(Visible(menu));
}

// The select event of the menu (fired by anyone) and a wheel message hide it.
TEST_F(MenuTest, ItsSelectEventAndTheWheelHideIt)
{
    void* menu = Menu();
    Insert(menu, kItem);
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    // Key 4 carries the event type. Nothing is clicked here, so the hiding must come from the menu
    // listening to its own select event.
    bag->SetInt(4, kSelect);
    host.LayerManager()->NotifyEvent(HandleOf(menu), bag.get());
    EXPECT_FALSE(Visible(menu));

    // The menu is shown again and asserted visible; otherwise the last check would pass on the
    // hiding done by the event above.
    CallSlot<void>(menu, kvltest::kSlotShow, TRUE);
    ASSERT_TRUE(Visible(menu));
    POINT over = {10, 10};
    ClientToScreen(WindowOf(menu), &over);
    Route(menu, WM_MOUSEWHEEL, over.x, over.y, MAKEWPARAM(0, WHEEL_DELTA)); // the wheel's point is on the screen
    EXPECT_FALSE(Visible(menu)) << "the wheel over an item";
}

// Finalised (through its slot), the menu unsubscribes from the host and the
// window core gives its window back.
TEST_F(MenuTest, FinalisationUnsubscribesAndGivesTheWindowBack)
{
    void* menu = Menu();
    Insert(menu, kItem);
    const int handle = HandleOf(menu);
    // Emptying the menu and then the log leaves only the calls that the finalisation itself makes.
    CallSlot<int>(menu, kRemoveAll);
    TakeCallLog();
    CallSlot<void>(menu, kFinalize);
    const std::vector<std::wstring> calls = TakeCallLog({L"UILib.RemoveUIEventListener", L"WinControl1.Release"});
    ASSERT_EQ(calls.size(), 2u);
    // rfind with position 0 tests for a prefix, so the arguments after the handle are left open.
    // The order counts too: the listener goes before the window is given back.
    EXPECT_EQ(calls[0].rfind(L"UILib.RemoveUIEventListener(" + std::to_wstring(handle) + L",", 0), 0u);
    EXPECT_EQ(calls[1], L"WinControl1.Release(0)");
    Release(menu);
    EXPECT_EQ(LiveFactoryParts(), 0) << "the background layer goes with the menu";
}
