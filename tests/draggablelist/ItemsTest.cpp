// The list's items: building them from layouts, the pool of standard items,
// foreign items, positions made not draggable, moves, batching, and the
// refusals of bad indices, null paths, failed layouts and missing hosts.
#include "tests/draggablelist/ListFixture.h"

#include "host/log/CallLog.h"

namespace dltest {

namespace {

// For handle 7 and no drag this gives "on_order(o,7,false)". The tests below pass false
// throughout, since they change the order through slots and not with the mouse.
std::string OrderChange(int handle, bool byDrag)
{
    return "on_order(o," + std::to_string(handle) + "," + (byDrag ? "true" : "false") + ")";
}

} // namespace

using ItemsTest = ListTest;

TEST_F(ItemsTest, SetItemCountStacksStandardItemsAndTellsOfTheNewOrder)
{
    ASSERT_GT(MakeList(), 0);
    // Making the list leaves entries of its own, so both records are emptied first and the checks
    // below see only what SetItemCount causes.
    TakeCallLog();
    TakeScripts();
    Call<void>(kSetItemCount, 3u);
    const std::vector<int> ids = Ids();
    ASSERT_EQ(ids.size(), 3u);
    const std::wstring h = std::to_wstring(handle);
    // One restore per item, in index order, with the list's handle first and the item's index
    // third.
    EXPECT_EQ(TakeCallLog({L"UILib.RestoreFromXMLNode"}),
              (std::vector<std::wstring>{L"UILib.RestoreFromXMLNode(" + h + L"," + kItem + L",0,1)",
                                         L"UILib.RestoreFromXMLNode(" + h + L"," + kItem + L",1,1)",
                                         L"UILib.RestoreFromXMLNode(" + h + L"," + kItem + L",2,1)"}));
    // Tops follow from the 30 pixel layout: item 2 spans 60 to 90, still inside the view of 120,
    // so all three are shown.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.Tree()->GetParent(ids[i]), handle);
        EXPECT_TRUE(SameRect(RectOf(ids[i]), RECT{0, 30 * i, 200, 30 * i + 30})) << i;
        EXPECT_TRUE(Shown(ids[i])) << i;
        EXPECT_EQ(Call<int>(kGetItemIndex, ids[i]), i);
    }
    // Three insertions lead to a single order change, told once by script and once as a UI event.
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{OrderChange(handle, false)}));
    EXPECT_EQ(listEvents.Types(), (std::vector<int>{Kavio::UIEVENT_DL_ORDER_CHANGE}));

    // The same count again, with no foreign item: nothing but the message.
    TakeLog();
    // Types() only reads the events, while TakeScripts empties its record, so the heard events
    // have to be cleared by hand.
    listEvents.heard.clear();
    Call<void>(kSetItemCount, 3u);
    EXPECT_EQ(Ids(), ids);
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{L"2 [CDraggableList] SetItemCount Cnt=3, Cnt not Change."}));
    EXPECT_TRUE(TakeScripts().empty());
    EXPECT_TRUE(listEvents.heard.empty());
}

TEST_F(ItemsTest, AnItemCountInTheFirstBagBuildsTheItemsAtOnce)
{
    // The count arrives in the same bag as the layout path, which MakeList sets before it runs
    // this setter, so no slot call is needed to get items.
    ASSERT_GT(MakeList([](Kavio::IVariableParam* bag) { bag->SetDword(kItemCount, 2); }), 0);
    EXPECT_EQ(Ids().size(), 2u);
}

// A layout that fails skips that item only; the order change still fires.
TEST_F(ItemsTest, AFailedItemIsSkipped)
{
    ASSERT_GT(MakeList(), 0);
    int made = 0;
    // Destroys the second item while its WM_CREATE is being told. The increment stands last in the
    // condition, so other controls and other messages do not advance the count.
    listEvents.onEvent = [&](int source, Kavio::IVariableParam* bag) {
        wchar_t name[32] = L"";
        host.LayerManager()->GetName(source, name, 32);
        if (bag->GetInt(4, 0) == 0x300010 && bag->GetInt(0, 0) == WM_CREATE && std::wstring(name) == L"Item"
            && ++made == 2)
            lib->DestroyChild(source);
    };
    TakeScripts();
    Call<void>(kSetItemCount, 3u);
    EXPECT_EQ(Ids().size(), 2u);
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{OrderChange(handle, false)}));

    // Inserting from a layout that cannot be built answers 0, refreshes,
    // and tells nobody of an order change.
    listEvents.onEvent = nullptr;
    // The listener is off by now, so this failure comes from the layout alone.
    EXPECT_EQ(Call<int>(kInsertItem, 0u, kBroken), 0);
    EXPECT_EQ(Ids().size(), 2u);
    EXPECT_TRUE(TakeScripts().empty());
}

TEST_F(ItemsTest, StandardItemsAreReusedLastPooledFirstAndForeignOnesDestroyed)
{
    ASSERT_GT(MakeList(), 0);
    Call<void>(kSetItemCount, 3u);
    const std::vector<int> ids = Ids();
    // Removing index 0 twice pools ids[0] and then ids[1], which leaves ids[2] as the only item.
    ASSERT_TRUE(Call<bool>(kRemoveItem, 0u));
    ASSERT_TRUE(Call<bool>(kRemoveItem, 0u)); // the former second item
    EXPECT_FALSE(Shown(ids[0]));
    EXPECT_FALSE(Shown(ids[1]));
    EXPECT_NE(lib->GetControl(ids[0]), nullptr) << "a pooled item stays the list's child";
    TakeCallLog();
    // ids[1] went into the pool last and so comes out first. The empty restore log shows that it
    // was reused and not built again.
    EXPECT_EQ(Call<int>(kInsertDefaultItem, 1u), ids[1]);
    EXPECT_TRUE(TakeCallLog({L"UILib.RestoreFromXMLNode"}).empty());
    EXPECT_TRUE(Shown(ids[1]));
    // The comparison with the standard layout ignores case.
    std::wstring upper = kItem;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(towupper(c));
    // The upper-case path still counts as the standard layout, so the remaining pooled item,
    // ids[0], is taken instead of a new one being built.
    EXPECT_EQ(Call<int>(kInsertItem, 0u, upper.c_str()), ids[0]);
    EXPECT_EQ(Ids(), (std::vector<int>{ids[0], ids[2], ids[1]}));

    const int tall = Call<int>(kInsertItem, 3u, kTallItem);
    ASSERT_NE(tall, 0);
    // Three items of 30 pixels put the top at 90, and the taller layout adds 50, which gives 140.
    EXPECT_TRUE(SameRect(RectOf(tall), RECT{0, 90, 200, 140}));
    TakeCallLog();
    ASSERT_TRUE(Call<bool>(kRemoveItem, 3u));
    EXPECT_EQ(TakeCallLog({L"UILib.DestroyChild"}),
              (std::vector<std::wstring>{L"UILib.DestroyChild(" + std::to_wstring(tall) + L")"}));
    EXPECT_EQ(lib->GetControl(tall), nullptr);
    // The foreign item was destroyed on removal and not pooled, so the same layout has to yield a
    // new handle.
    const int next = Call<int>(kInsertItem, 3u, kTallItem);
    EXPECT_NE(next, tall) << "a foreign item is built anew";
    EXPECT_NE(next, 0);

    // A foreign item in the list makes the same count rebuild the list.
    TakeCallLog();
    // The list already holds four items, three standard and one foreign, so without the foreign
    // one this call would change nothing. Only the foreign item is destroyed; the standard ones
    // survive the rebuild.
    Call<void>(kSetItemCount, 4u);
    EXPECT_EQ(TakeCallLog({L"UILib.DestroyChild"}),
              (std::vector<std::wstring>{L"UILib.DestroyChild(" + std::to_wstring(next) + L")"}));
    EXPECT_EQ(Ids().size(), 4u);
}

// Not-draggable marks belong to positions: an insertion does not shift them.
TEST_F(ItemsTest, NotDraggableMarksStayWithTheirPositions)
{
    ASSERT_GT(MakeList(), 0);
    Call<void>(kSetItemCount, 3u);
    Call<void>(kSetItemDraggable, 1u, false);
    EXPECT_FALSE(Call<bool>(kIsItemDraggable, 1u));
    EXPECT_TRUE(Call<bool>(kIsItemDraggable, 7u)) << "any other index counts as draggable";
    // The item that was at index 1 is now at 2 and can be dragged, while the one pushed into index
    // 1 takes over the mark.
    Call<int>(kInsertItem, 0u, kItem);
    EXPECT_FALSE(Call<bool>(kIsItemDraggable, 1u));
    EXPECT_TRUE(Call<bool>(kIsItemDraggable, 2u));
    TakeLog();
    // A mark blocks a move in both directions: first position 1 is the target, then it is the
    // source.
    EXPECT_FALSE(Call<bool>(kMoveItem, 0u, 1u));
    EXPECT_FALSE(Call<bool>(kMoveItem, 1u, 3u));
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{L"2 [CDraggableList] MoveItem: OldIdx=0, NewIdx=1",
                                                     L"2 [CDraggableList] MoveItem failed, Draggable is false",
                                                     L"2 [CDraggableList] MoveItem: OldIdx=1, NewIdx=3",
                                                     L"2 [CDraggableList] MoveItem failed, Draggable is false"}));
    // With four items, index 4 is one past the end. The mark is refused with a log line and leaves
    // no trace, so index 4 still reads as draggable.
    Call<void>(kSetItemDraggable, 4u, false);
    Call<void>(kSetItemDraggable, 1u, true);
    EXPECT_TRUE(Call<bool>(kIsItemDraggable, 1u));
    EXPECT_TRUE(Call<bool>(kIsItemDraggable, 4u));
    EXPECT_EQ(TakeLog(),
              (std::vector<std::wstring>{L"0 [CDraggableList] SetItemDraggabel failed, idx(4) invalid, list_size=4"}));
}

TEST_F(ItemsTest, MoveItemReordersAndTellsOnlyOfAChange)
{
    ASSERT_GT(MakeList(), 0);
    Call<void>(kSetItemCount, 4u);
    const std::vector<int> ids = Ids();
    TakeScripts();
    struct Row {
        unsigned from, to;
        bool result;
        std::vector<int> order; // indices into ids
        bool event;
    };
    // Each row starts from the order the row before it left. The target is the item's final index,
    // counted after it was taken out: moving 0 to 2 turns 0,1,2,3 into 1,2,0,3. A move onto itself
    // succeeds without an event, and an index equal to the count is refused.
    const Row rows[] = {
        {0, 2, true, {1, 2, 0, 3}, true},
        {3, 0, true, {3, 1, 2, 0}, true},
        {2, 2, true, {3, 1, 2, 0}, false},
        {4, 0, false, {3, 1, 2, 0}, false},
        {0, 4, false, {3, 1, 2, 0}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Call<bool>(kMoveItem, row.from, row.to), row.result) << row.from << "->" << row.to;
        std::vector<int> expected;
        for (int i : row.order)
            expected.push_back(ids[i]);
        EXPECT_EQ(Ids(), expected) << row.from << "->" << row.to;
        // Taken in each row, so that an event from one move cannot be counted for the next.
        const std::vector<std::string> scripts = TakeScripts();
        EXPECT_EQ(scripts, row.event ? std::vector<std::string>{OrderChange(handle, false)}
                                     : std::vector<std::string>{});
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(SameRect(RectOf(Ids()[i]), RECT{0, 30 * i, 200, 30 * i + 30})) << i;
}

TEST_F(ItemsTest, ABatchTellsOnceAtItsEnd)
{
    ASSERT_GT(MakeList(), 0);
    TakeScripts();
    Call<void>(kBeginItemUpdate);
    Call<void>(kEndItemUpdate);
    EXPECT_TRUE(TakeScripts().empty()) << "no change in the batch";

    // The count makes two items, the insertion a third, and the removal of index 2 leaves two
    // again; the broken layout adds none. Nothing is told until the batch ends, and then just
    // once.
    Call<void>(kBeginItemUpdate);
    Call<void>(kSetItemCount, 2u);
    Call<int>(kInsertItem, 0u, kItem);
    Call<bool>(kRemoveItem, 2u);
    Call<int>(kInsertItem, 0u, kBroken);
    EXPECT_TRUE(TakeScripts().empty());
    const std::vector<int> ids = Ids();
    ASSERT_EQ(ids.size(), 2u);
    // The item inserted at the front is in place even before the batch ends.
    EXPECT_TRUE(SameRect(RectOf(ids[0]), RECT{0, 0, 200, 30}));
    Call<void>(kEndItemUpdate);
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{OrderChange(handle, false)}));
    EXPECT_TRUE(SameRect(RectOf(ids[1]), RECT{0, 30, 200, 60})) << "refreshed at the end";
    // An end without a matching begin tells nothing.
    Call<void>(kEndItemUpdate);
    EXPECT_TRUE(TakeScripts().empty());
}

TEST_F(ItemsTest, BadIndicesAndPathsAreRefused)
{
    ASSERT_GT(MakeList(), 0);
    Call<void>(kSetItemCount, 2u);
    TakeScripts();
    // The largest unsigned value must be refused like any other index past the end, and not be
    // taken for -1 or wrap around in a sum.
    EXPECT_EQ(Call<int>(kGetItemID, 2u), 0);
    EXPECT_EQ(Call<int>(kGetItemID, 0xFFFFFFFFu), 0);
    EXPECT_EQ(Call<int>(kGetItemIndex, 12345), -1);
    // Inserting at the count itself appends, so with two items 3 is the first bad index.
    EXPECT_EQ(Call<int>(kInsertItem, 3u, kItem), 0);
    // The cast gives the slot call a typed pointer argument; a bare nullptr would be deduced as
    // std::nullptr_t.
    EXPECT_EQ(Call<int>(kInsertItem, 0u, static_cast<const wchar_t*>(nullptr)), 0);
    EXPECT_FALSE(Call<bool>(kRemoveItem, 2u));
    EXPECT_FALSE(Call<bool>(kMoveItem, 0u, 0xFFFFFFFFu));
    EXPECT_EQ(Ids().size(), 2u);
    EXPECT_TRUE(TakeScripts().empty());

    // A count the host could never build is refused, and nothing is lost.
    TakeLog();
    TakeCallLog();
    // The refusal comes before any work: the two items stay, and the host is not asked to restore
    // a layout.
    Call<void>(kSetItemCount, 0xFFFFFFFFu);
    EXPECT_EQ(Ids().size(), 2u);
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{
                             L"0 [CDraggableList] SetItemCount Cnt=4294967295 refused, at most 10000 items."}));
    EXPECT_TRUE(TakeCallLog({L"UILib.RestoreFromXMLNode"}).empty());

    Call<void>(kSetItemCount, 0u);
    EXPECT_TRUE(Ids().empty());
    EXPECT_EQ(Call<int>(kGetItemIndex, 0), -1) << "an empty list";
}

// A list the host never received: every item operation refuses.
TEST_F(ItemsTest, WithoutAHostNothingIsBuilt)
{
    // Made without MakeList, so `handle` stays 0 and `list` is set by hand for Call to work on.
    Kavio::IComponent* component = NewUnhosted(kDraggableList);
    ASSERT_NE(component, nullptr);
    list = static_cast<Kavio::IControl*>(component);
    Call<void>(kSetItemCount, 3u);
    EXPECT_EQ(Call<int>(kGetItemCount), 0);
    EXPECT_EQ(Call<int>(kInsertItem, 0u, kItem), 0);
    EXPECT_EQ(Call<int>(kInsertDefaultItem, 0u), 0);
    EXPECT_FALSE(Call<bool>(kRemoveItem, 0u));
    EXPECT_FALSE(Call<bool>(kMoveItem, 0u, 0u));
    EXPECT_EQ(Call<int>(kGetItemIndex, 1), -1);
    // These slots return nothing to compare; the test requires only that they come back without a
    // host.
    Call<void>(kRelayout);
    Call<void>(kRefresh);
    Call<void>(kScrollToTop);
    Call<void>(kBeginItemUpdate);
    Call<void>(kEndItemUpdate);
    EXPECT_FALSE(Call<bool>(kIsDragging));
    // No host owns this component, so the test releases it itself and then clears `list`, which
    // would otherwise point to a released object.
    CallSlot<void>(component, kRelease, 0);
    list = nullptr;
}

} // namespace dltest
