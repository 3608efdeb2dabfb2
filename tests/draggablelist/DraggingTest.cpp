// Dragging: the press, the start after more than 4 pixels, the mask and the
// gap, the release's move, auto scroll on the host clock, a lost capture, the
// drag scope, AutoSize, and the drag's clean end when the items change or
// MoveItem runs meanwhile. Messages go to the list as the host delivers them;
// the last tests post real input to the host's window.
#include "tests/draggablelist/ListFixture.h"

#include "host/ui/UIClock.h"

namespace dltest {

class DraggingTest : public ListTest {
protected:
    // A list of 200 x 120 with `count` items of 30 pixels at (10, 10).
    void MakeFilled(unsigned count, const Props& props = {}, int parent = -1)
    {
        ASSERT_GT(MakeList(props, RECT{10, 10, 210, 130}, parent), 0);
        Call<void>(kSetItemCount, count);
        ids = Ids();
        ASSERT_EQ(ids.size(), count);
        listEvents.heard.clear();
        TakeScripts();
    }
    void Press(int y) { Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y)); }
    void MoveTo(int y) { Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, static_cast<WORD>(static_cast<short>(y)))); }
    void Release(int y) { Send(WM_LBUTTONUP, 0, MAKELPARAM(20, y)); }
    // Presses item `index` in its middle and drags it to y.
    void Drag(int index, int y)
    {
        Press(30 * index + 15);
        MoveTo(y);
        ASSERT_TRUE(Call<bool>(kIsDragging));
    }
    int Capture() { return host.LayerManager()->GetCapture(); }
    // The offset, read from the first item in view other than `skip`.
    int Offset(int skip = -1)
    {
        for (size_t i = 0; i < ids.size(); ++i) {
            if (static_cast<int>(i) != skip && Shown(ids[i]))
                return RectOf(ids[i]).top - 30 * static_cast<int>(i);
        }
        return 1;
    }
    std::vector<int> Order(std::initializer_list<int> indices)
    {
        std::vector<int> order;
        for (int i : indices)
            order.push_back(ids[static_cast<size_t>(i)]);
        return order;
    }
    std::string OrderChange(bool byDrag)
    {
        return "on_order(o," + std::to_string(handle) + "," + (byDrag ? "true" : "false") + ")";
    }

    std::vector<int> ids;
};

// More than 4 pixels of vertical movement from the press start a drag; the
// list takes the capture at the press and shows its mask at the start.
TEST_F(DraggingTest, ADragStartsAfterMoreThanFourPixels)
{
    struct Row {
        int dy;
        bool drags;
    };
    const Row rows[] = {{4, false}, {-4, false}, {5, true}, {-5, true}};
    for (const Row& row : rows) {
        MakeFilled(3);
        Press(45);
        EXPECT_EQ(Capture(), handle);
        Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 45)); // sideways only
        MoveTo(45 + row.dy);
        EXPECT_EQ(Call<bool>(kIsDragging), row.drags) << row.dy;
        EXPECT_EQ(Shown(Mask()), row.drags) << row.dy;
        const std::vector<int> expected =
            row.drags ? std::vector<int>{Kavio::UIEVENT_DL_DRAG_START} : std::vector<int>{};
        EXPECT_EQ(listEvents.Types(), expected) << row.dy;
        if (row.drags) {
            EXPECT_EQ(listEvents.heard[0].index, 1);
        }
        Release(45 + row.dy);
        EXPECT_EQ(Capture(), 0);
        EXPECT_FALSE(Call<bool>(kIsDragging));
        lib->DestroyChild(handle);
    }
}

// The dragged item follows the cursor above the mask; the others open a gap
// where it would land; the release moves it there.
TEST_F(DraggingTest, TheReleaseMovesTheItemToTheGap)
{
    MakeFilled(4);
    Drag(0, 75);
    EXPECT_TRUE(SameRect(RectOf(ids[0]), RECT{0, 60, 200, 90})) << "centred on the cursor";
    EXPECT_TRUE(SameRect(RectOf(ids[1]), RECT{0, 0, 200, 30}));
    EXPECT_TRUE(SameRect(RectOf(ids[2]), RECT{0, 30, 200, 60}));
    EXPECT_TRUE(SameRect(RectOf(ids[3]), RECT{0, 90, 200, 120})) << "below the gap";
    const std::vector<int> siblings = {host.Tree()->GetLastChild(handle)};
    EXPECT_EQ(siblings.front(), Bar()) << "the bar stays on top";
    EXPECT_EQ(host.Tree()->GetPrevSibling(Bar()), ids[0]) << "the item floats above the mask";
    Release(75);
    EXPECT_EQ(Ids(), Order({1, 2, 0, 3}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(SameRect(RectOf(Ids()[static_cast<size_t>(i)]), RECT{0, 30 * i, 200, 30 * i + 30})) << i;
    EXPECT_FALSE(Shown(Mask()));
    EXPECT_EQ(Capture(), 0);
    EXPECT_EQ(listEvents.Types(), (std::vector<int>{Kavio::UIEVENT_DL_DRAG_START, Kavio::UIEVENT_DL_ORDER_CHANGE,
                                                Kavio::UIEVENT_DL_DRAG_END}));
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{OrderChange(true)}));
}

TEST_F(DraggingTest, ReleasingOverTheSourceOnlyPutsItBack)
{
    MakeFilled(3);
    Drag(1, 52);
    Release(52);
    EXPECT_EQ(Ids(), ids);
    EXPECT_TRUE(SameRect(RectOf(ids[1]), RECT{0, 30, 200, 60}));
    EXPECT_EQ(listEvents.Types(), (std::vector<int>{Kavio::UIEVENT_DL_DRAG_START, Kavio::UIEVENT_DL_DRAG_END}));
    EXPECT_TRUE(TakeScripts().empty());
}

// No drag starts on a not-draggable item, and the drop position never lands
// on a not-draggable one.
TEST_F(DraggingTest, NotDraggablePositionsNeitherStartNorTakeADrag)
{
    MakeFilled(4);
    Call<void>(kSetItemDraggable, 1u, false);
    Press(45);
    MoveTo(80);
    EXPECT_FALSE(Call<bool>(kIsDragging));
    Release(80);

    Drag(0, 45); // over the not-draggable item 1
    Release(45);
    EXPECT_EQ(Ids(), ids) << "the drop position stayed on the source";
    Drag(0, 75);
    Release(75);
    EXPECT_EQ(Ids(), Order({1, 2, 0, 3}));
}

// A drop position made not draggable meanwhile refuses the move: the dragged
// item goes back to its place all the same.
TEST_F(DraggingTest, ARefusedMoveStillPutsTheItemBack)
{
    MakeFilled(3);
    Drag(0, 75);
    Call<void>(kSetItemDraggable, 2u, false);
    Release(75);
    EXPECT_EQ(Ids(), ids);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameRect(RectOf(ids[static_cast<size_t>(i)]), RECT{0, 30 * i, 200, 30 * i + 30})) << i;
    EXPECT_FALSE(Shown(Mask()));
    EXPECT_EQ(listEvents.Types(), (std::vector<int>{Kavio::UIEVENT_DL_DRAG_START, Kavio::UIEVENT_DL_DRAG_END}));
}

// Losing the capture to another window ends the drag as a release does;
// the list's own window taking it does not.
TEST_F(DraggingTest, LosingTheCaptureToAnotherWindowDropsTheItem)
{
    MakeFilled(3);
    Drag(0, 75);
    Send(WM_CAPTURECHANGED, 0, 0); // the list's own window (none here)
    EXPECT_TRUE(Call<bool>(kIsDragging));
    Send(WM_CAPTURECHANGED, 0, 0x1234);
    EXPECT_FALSE(Call<bool>(kIsDragging));
    EXPECT_EQ(Ids(), Order({1, 2, 0}));
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{OrderChange(true)}));
}

// Near an edge the list scrolls 30 pixels whenever more than 119 ms of clock
// ticks have passed; the listener is on the clock exactly while it scrolls.
TEST_F(DraggingTest, AutoScrollStepsOnTheClock)
{
    struct Row {
        int interval;
        int ticksPerStep;
    };
    const Row rows[] = {{50, 3}, {30, 4}};
    for (const Row& row : rows) {
        MakeFilled(8);
        host.Clock().SetInterval(row.interval);
        Drag(1, 118);
        EXPECT_EQ(host.Clock().ListenerCount(), 1);
        const std::wstring scrolled = L"VScrollBar:" + std::to_wstring(Bar()) + L".SetScrollPos";
        TakeCallLog();
        host.Clock().Step(row.ticksPerStep - 1);
        EXPECT_TRUE(TakeCallLog({scrolled}).empty()) << row.interval;
        host.Clock().Step(1);
        EXPECT_EQ(TakeCallLog({scrolled}), (std::vector<std::wstring>{scrolled + L"(30,1)"})) << row.interval;
        host.Clock().Step(row.ticksPerStep);
        EXPECT_EQ(TakeCallLog({scrolled}), (std::vector<std::wstring>{scrolled + L"(60,1)"})) << row.interval;
        EXPECT_TRUE(SameRect(RectOf(ids[3]), RECT{0, 0, 200, 30})) << "scrolled by 60";
        EXPECT_TRUE(SameRect(RectOf(ids[4]), RECT{0, 60, 200, 90})) << "below the gap at the drop position 3";
        MoveTo(100); // 85..115: not yet 10 pixels inside
        EXPECT_EQ(host.Clock().ListenerCount(), 1);
        MoveTo(90);
        EXPECT_EQ(host.Clock().ListenerCount(), 0);
        host.Clock().Step(row.ticksPerStep);
        EXPECT_TRUE(TakeCallLog({scrolled}).empty());
        Release(90);
        lib->DestroyChild(handle);
    }
}

TEST_F(DraggingTest, AutoScrollGoesOnlyWhereThereIsSomethingToScrollTo)
{
    MakeFilled(8);
    Drag(0, 10); // at the top edge with the drop position 0
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
    MoveTo(118);
    EXPECT_EQ(host.Clock().ListenerCount(), 1) << "down: the drop position is not the last";
    Release(118);
    EXPECT_EQ(host.Clock().ListenerCount(), 0);

    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-600)), 0); // to the end: the last item at 90
    Press(105);
    MoveTo(200);
    ASSERT_TRUE(Call<bool>(kIsDragging));
    EXPECT_EQ(host.Clock().ListenerCount(), 0) << "the drop position is the last";
    Release(200);
}

// The drag scope being disabled, an item change, or MoveItem during a drag
// end the drag cleanly: mask hidden, the dragged item back in its place, the
// capture given back, UIEVENT_DL_DRAG_END; a later release moves nothing.
TEST_F(DraggingTest, ChangesDuringADragEndItCleanly)
{
    struct Row {
        const char* what;
        std::function<void()> change;
        std::vector<int> order; // indices of the original items afterwards, -1: new
        bool orderChange;
    };
    const Row rows[] = {
        {"InsertItem", [this] { Call<int>(kInsertItem, 3u, kItem); }, {0, 1, 2, -1}, true},
        {"RemoveItem", [this] { Call<bool>(kRemoveItem, 2u); }, {0, 1}, true},
        {"SetItemCount, same count", [this] { Call<void>(kSetItemCount, 3u); }, {0, 1, 2}, false},
        {"MoveItem", [this] { Call<bool>(kMoveItem, 1u, 2u); }, {0, 2, 1}, true},
    };
    for (const Row& row : rows) {
        MakeFilled(3);
        Drag(0, 75);
        listEvents.heard.clear();
        row.change();
        EXPECT_FALSE(Call<bool>(kIsDragging)) << row.what;
        EXPECT_FALSE(Shown(Mask())) << row.what;
        EXPECT_EQ(Capture(), 0) << row.what;
        ASSERT_FALSE(listEvents.heard.empty()) << row.what;
        EXPECT_EQ(listEvents.heard[0].type, Kavio::UIEVENT_DL_DRAG_END) << row.what;
        EXPECT_EQ(TakeScripts(), row.orderChange ? std::vector<std::string>{OrderChange(false)}
                                                 : std::vector<std::string>{})
            << row.what;
        const std::vector<int> now = Ids();
        ASSERT_EQ(now.size(), row.order.size()) << row.what;
        for (size_t i = 0; i < now.size(); ++i) {
            if (row.order[i] >= 0) {
                EXPECT_EQ(now[i], ids[static_cast<size_t>(row.order[i])]) << row.what << " " << i;
            }
            EXPECT_TRUE(SameRect(RectOf(now[i]), RECT{0, 30 * static_cast<int>(i), 200, 30 * static_cast<int>(i) + 30}))
                << row.what << " " << i;
        }
        listEvents.heard.clear();
        MoveTo(80);
        Release(80);
        EXPECT_EQ(Ids(), now) << row.what << ": the release moves nothing";
        EXPECT_TRUE(listEvents.heard.empty()) << row.what;
        lib->DestroyChild(handle);
    }
}

TEST_F(DraggingTest, DisablingTheDragScopeEndsTheDrag)
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(0x100000, Kavio::CTYPE_DRAG_SCOPE);
    bag->SetInt(0x100003, 300);
    bag->SetInt(0x100004, 200);
    const int scope = lib->CreateChild(bag.get(), L"Scope", window);
    ASSERT_GT(scope, 0);
    TakeCallLog();
    MakeFilled(3, {}, scope);
    const std::wstring h = std::to_wstring(handle);
    EXPECT_EQ(TakeCallLog({L"UILib.AddEventTypeListener"}).size(), 2u);
    Drag(0, 75);
    lib->GetControl(scope)->Enable(FALSE);
    EXPECT_FALSE(Call<bool>(kIsDragging));
    EXPECT_FALSE(Shown(Mask()));
    EXPECT_TRUE(SameRect(RectOf(ids[0]), RECT{0, 0, 200, 30}));
    EXPECT_EQ(listEvents.Types(), (std::vector<int>{Kavio::UIEVENT_DL_DRAG_START, Kavio::UIEVENT_DL_DRAG_END}));
    EXPECT_EQ(Ids(), ids);
}

// With the scope's WM_MOUSELEAVE and the pointer outside the list, the bar
// hides (unless it stays) and shows again at the next mouse move.
TEST_F(DraggingTest, TheBarHidesWhenThePointerLeavesTheScope)
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(0x100000, Kavio::CTYPE_DRAG_SCOPE);
    bag->SetInt(0x100003, 300);
    bag->SetInt(0x100004, 200);
    const int scope = lib->CreateChild(bag.get(), L"Scope", window);
    MakeFilled(8, {}, scope);
    CursorAt(20, 20);
    Call<void>(kRefresh);
    ASSERT_TRUE(Shown(Bar()));
    CursorAt(-5, -5);
    LRESULT result = 0;
    host.LayerManager()->SendMessage(WM_MOUSELEAVE, 0, 0, &result, scope);
    EXPECT_FALSE(Shown(Bar()));
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(Shown(Bar()));
    // Inside the list but not over a window of the bar's: hidden as well.
    CursorAt(20, 20);
    host.LayerManager()->SendMessage(WM_MOUSELEAVE, 0, 0, &result, scope);
    EXPECT_FALSE(Shown(Bar()));
}

// In AutoSize mode the parent scrolls: the list tells it where the dragged
// item is, in the parent's coordinates, and neither clamps nor scrolls itself.
TEST_F(DraggingTest, InAutoSizeModeTheParentHearsWhereTheItemIs)
{
    MakeFilled(3, [](Kavio::IVariableParam* bag) { bag->SetString(kAutoSize, L"TRUE"); });
    ASSERT_EQ(RectOf(handle).bottom, 100);
    Drag(0, 100);
    EXPECT_TRUE(SameRect(RectOf(ids[0]), RECT{0, 85, 200, 115})) << "not kept inside the list";
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
    ASSERT_EQ(listEvents.heard.size(), 2u);
    EXPECT_EQ(listEvents.heard[1].type, Kavio::UIEVENT_DL_AUTO_SCROLL);
    EXPECT_EQ(listEvents.heard[1].index, 95);
    EXPECT_EQ(listEvents.heard[1].bottom, 125);
    Release(100);
    EXPECT_EQ(Ids(), Order({1, 2, 0}));
}

// A control that held the capture when the drag starts gets a release it can
// tell apart (wParam and lParam 0xFFFFFFFF); an item does not pass it back.
TEST_F(DraggingTest, TheFormerCaptureHolderGetsASyntheticRelease)
{
    MakeFilled(3);
    Press(15);
    host.LayerManager()->SetCapture(ids[2]);
    TakeCallLog();
    MoveTo(75);
    EXPECT_TRUE(Call<bool>(kIsDragging));
    EXPECT_EQ(Capture(), handle);
    const std::wstring h = std::to_wstring(handle);
    EXPECT_EQ(TakeCallLog({L"LayerManager.SendMessage", L"LayerManager.SetCapture"}),
              (std::vector<std::wstring>{
                  L"LayerManager.SendMessage(0x0200,1," + std::to_wstring(MAKELPARAM(20, 75)) + L"," + h + L")",
                  L"LayerManager.SendMessage(0x0202,4294967295,-1," + std::to_wstring(ids[2]) + L")",
                  L"LayerManager.SetCapture(" + h + L")"}));
    Release(75);
    EXPECT_EQ(Ids(), Order({1, 2, 0}));
}

// The thumb during a drag: the drop position follows the cursor over the
// items the scroll brought into view (they were hidden before it).
TEST_F(DraggingTest, TheThumbDuringADragMovesTheDropPosition)
{
    MakeFilled(8);
    Drag(0, 75); // drop position 2
    auto* bar = static_cast<Kavio::IControl*>(lib->GetControl(Bar()));
    ASSERT_NE(bar, nullptr);
    CursorAt(20, 75);
    TakeLog();
    SCROLLINFO info = {sizeof(info), SIF_POS, 0, 0, 0, 60, 0};
    KavioHost::UniqueBag notice(KavioHost::NewBag());
    notice->SetInt(4, 0x300C00);
    notice->SetInt(0x300C01, 0);
    notice->SetDword(0x300C02, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(&info)));
    Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(notice.get()));
    const std::vector<std::wstring> log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), L"3 [CDraggableList] OnThumbPosChanged MapCursor: x=20, y=75, DragIn=4");
    Release(75);
    EXPECT_EQ(Ids(), Order({1, 2, 3, 4, 0, 5, 6, 7}));
}

// A listener that destroys the list when it hears the order change: the list
// stops there, and nothing of it runs on.
TEST_F(DraggingTest, AListenerMayDestroyTheListInTheMiddleOfARelease)
{
    MakeFilled(3);
    Drag(0, 75);
    listEvents.onEvent = [&](int source, Kavio::IVariableParam* bag) {
        if (source == handle && bag->GetInt(4, 0) == Kavio::UIEVENT_DL_ORDER_CHANGE)
            lib->DestroyChild(handle);
    };
    Release(75);
    EXPECT_EQ(lib->GetControl(handle), nullptr);
    EXPECT_EQ(listEvents.Types(), (std::vector<int>{Kavio::UIEVENT_DL_DRAG_START, Kavio::UIEVENT_DL_ORDER_CHANGE}));
    EXPECT_EQ(Capture(), 0);
}

// A listener that destroys the list when a change ends its drag: the change
// goes no further.
TEST_F(DraggingTest, AListenerMayDestroyTheListWhenAChangeEndsItsDrag)
{
    MakeFilled(3);
    Drag(0, 75);
    listEvents.onEvent = [&](int source, Kavio::IVariableParam* bag) {
        if (source == handle && bag->GetInt(4, 0) == Kavio::UIEVENT_DL_DRAG_END)
            lib->DestroyChild(handle);
    };
    TakeCallLog();
    EXPECT_EQ(Call<int>(kInsertItem, 0u, kItem), 0);
    EXPECT_TRUE(TakeCallLog({L"UILib.RestoreFromXMLNode"}).empty());
    EXPECT_EQ(lib->GetControl(handle), nullptr);
}

// Finalisation takes back every subscription the list made: on each item, on
// the drag scope and the parent, and on the clock while it scrolls.
TEST_F(DraggingTest, FinalisationRemovesEverySubscription)
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(0x100000, Kavio::CTYPE_DRAG_SCOPE);
    bag->SetInt(0x100003, 300);
    bag->SetInt(0x100004, 200);
    const int scope = lib->CreateChild(bag.get(), L"Scope", window);
    TakeCallLog();
    MakeFilled(8, {}, scope);
    Drag(1, 118); // scrolling down
    // The same sinks as the subscriptions, items first, then scope and parent,
    // then the clock.
    std::vector<std::wstring> removals;
    const std::vector<std::wstring> added = TakeCallLog(
        {L"UILib.AddUIEventListener", L"UILib.AddEventTypeListener", L"Clock.AddClockListener"});
    for (const wchar_t* kind : {L"UILib.AddUIEventListener", L"UILib.AddEventTypeListener", L"Clock."}) {
        for (std::wstring entry : added) {
            if (entry.rfind(kind, 0) != 0)
                continue;
            entry.replace(entry.find(L".Add"), 4, L".Remove");
            if (entry.rfind(L"Clock.", 0) == 0)
                entry = entry.substr(0, entry.find(L",&")) + L")";
            removals.push_back(entry);
        }
    }
    ASSERT_EQ(removals.size(), 8u + 2u + 1u);
    lib->DestroyChild(handle);
    EXPECT_EQ(TakeCallLog({L"UILib.RemoveUIEventListener", L"UILib.RemoveEventTypeListener",
                           L"Clock.RemoveClockListener"}),
              removals);
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
}

// Real input posted to the host's window: the items pass their mouse traffic
// to the list; a button inside an item keeps its own.
class PostedInputTest : public DraggingTest {
protected:
    void SetUp() override { ASSERT_NE(host.CreateRootWindow(L"draggable list"), nullptr); }
    // Posts a mouse message at (x, y) of the list and dispatches the queue.
    void Post(UINT message, WPARAM wParam, int x, int y)
    {
        POINT at = {x, y};
        host.Tree()->MapPoint(handle, 0, &at);
        PostMessageW(host.RootWindow(), message, wParam, MAKELPARAM(at.x, at.y));
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
};

TEST_F(PostedInputTest, AnItemDraggedWithTheMouseMoves)
{
    MakeFilled(4);
    Post(WM_MOUSEMOVE, 0, 20, 15);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 20, 15);
    EXPECT_EQ(Capture(), handle);
    EXPECT_EQ(GetCapture(), host.RootWindow());
    Post(WM_MOUSEMOVE, MK_LBUTTON, 20, 40);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 20, 75);
    EXPECT_TRUE(Call<bool>(kIsDragging));
    Post(WM_LBUTTONUP, 0, 20, 75);
    EXPECT_EQ(Ids(), Order({1, 2, 0, 3}));
    EXPECT_EQ(Capture(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{OrderChange(true)}));
}

// Destroyed in the middle of a drag, the list hands back the window's capture
// while its children are gone already: the WM_CAPTURECHANGED that follows
// must not drop the item as a release would.
TEST_F(PostedInputTest, AListDestroyedMidDragDropsNothing)
{
    MakeFilled(4);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 20, 15);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 20, 75);
    ASSERT_TRUE(Call<bool>(kIsDragging));
    ASSERT_EQ(GetCapture(), host.RootWindow());
    listEvents.heard.clear();
    TakeLog();
    lib->DestroyChild(handle);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(TakeLog().empty()) << "no move was tried";
    EXPECT_TRUE(listEvents.heard.empty());
    EXPECT_TRUE(TakeScripts().empty());
}

TEST_F(PostedInputTest, AButtonInsideAnItemKeepsItsMouse)
{
    MakeFilled(0);
    const int withButton = Call<int>(kInsertItem, 0u, kButtonItem);
    ASSERT_NE(withButton, 0);
    const int plain = Call<int>(kInsertItem, 1u, kItem);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 10, 15); // on the button
    EXPECT_EQ(Capture(), 0) << "not forwarded: no press";
    Post(WM_LBUTTONUP, 0, 10, 15);
    TakeLog();
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 100, 15); // on the caption beside it
    EXPECT_EQ(Capture(), handle);
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{L"2 [CDraggableList] HitTest(x=100, y=15) => ItemIdx=0"}));
    Post(WM_MOUSEMOVE, MK_LBUTTON, 100, 45);
    Post(WM_LBUTTONUP, 0, 100, 45);
    EXPECT_EQ(Ids(), (std::vector<int>{plain, withButton}));
    EXPECT_EQ(listEvents.Types().back(), Kavio::UIEVENT_DL_DRAG_END);
}

} // namespace dltest
