// The engine in variable-height mode: the calls the host and the adapter see
// for a layout, a scroll step and an append, in the order the passes make
// them; the height cache across appends, inserts, removals and widths;
// changes that arrive while a pass runs; the floating bar's offset; batches;
// detaching.
#include "ListFixture.h"

#include "tests/support/DebugMonitor.h"

using listtest::ListTest;

namespace {

std::wstring N(int value)
{
    return std::to_wstring(value);
}

// The calls a test compares: the adapter's, the UI library's, the engine's
// calls of the bar, the rows and the HostView (not the host's own calls of
// the controls it creates).
std::vector<std::wstring> Observed(std::vector<std::wstring> entries, int hostView)
{
    const std::wstring container = L"Container:" + N(hostView) + L".";
    std::vector<std::wstring> kept;
    for (std::wstring& e : entries) {
        const bool text = e.rfind(L"TextRow:", 0) == 0 &&
                          (e.find(L".Move(") != std::wstring::npos || e.find(L".Show(") != std::wstring::npos);
        const bool bar = e.rfind(L"VScrollBar:", 0) == 0 && e.find(L".SetProperty(") == std::wstring::npos &&
                         e.find(L".Create(") == std::wstring::npos;
        if (e.rfind(L"Adapter.", 0) == 0 || bar || e.rfind(container, 0) == 0 || text ||
            e == L"UILib.BeginBatch()" || e == L"UILib.EndBatch()" || e.rfind(L"UILib.AddUIEventListener", 0) == 0 ||
            e.rfind(L"UILib.CreateChild", 0) == 0 || e.rfind(L"LayerManager.SetScrollable", 0) == 0)
            kept.push_back(std::move(e));
    }
    return kept;
}

class VariableTest : public ListTest {
protected:
    std::wstring Row(int row) { return L"TextRow:" + N(adapter.viewOfRow[row]); }
    std::wstring Bar() { return L"VScrollBar:" + N(ListTest::Bar()); }
    std::wstring View() { return L"Container:" + N(HostView()); }
    std::wstring Listener(int handle) { return L"UILib.AddUIEventListener(" + N(handle) + L"," + kvltest::Hex(Sink()) + L")"; }
    const void* Sink() { return static_cast<Kavio::IUILibEvent*>(&list); }
    std::vector<std::wstring> Heights(int from, int to, int width)
    {
        std::vector<std::wstring> calls;
        for (int i = from; i <= to; ++i)
            calls.push_back(L"Adapter.GetItemHeight(" + N(i) + L"," + N(width) + L")");
        return calls;
    }
    // The handle of the view the engine holds for the row, 0 when none.
    int ViewOf(int row)
    {
        list.SetCurrentIndex(row);
        Kavio::IControl* view = list.GetCurrentView();
        return view ? view->GetHandle() : 0;
    }
    static void Append(std::vector<std::wstring>& to, const std::vector<std::wstring>& more)
    {
        to.insert(to.end(), more.begin(), more.end());
    }
};

} // namespace

// Six rows of 40 pixels in a docked view of 200 x 100. The first layout
// measures every row at the full width, finds the content taller than the
// view, makes and shows the bar, measures again 9 pixels narrower and places
// the bar; rows 0 to 2 are visible. A wheel notch (20 pixels) moves rows 0
// to 2 up without asking for a height; an appended row is the only one
// measured. These are the calls and the order of a walk over every row.
// One call differs on purpose: the second measuring pass of the first layout
// starts at offset 0 without asking the bar just shown for its position.
TEST_F(VariableTest, ObservableCallsFollowThePassesOrderOnASmallList)
{
    adapter.defaultHeight = 40;
    Attach(RECT{0, 0, 200, 100});
    Take();
    list.SetCount(6);
    const std::vector<std::wstring> layout = Observed(Take(), HostView());
    std::vector<std::wstring> expected = {L"Adapter.BeginLayout()", View() + L".BeginUpdate()"};
    Append(expected, Heights(0, 5, 200));
    for (int row = 0; row < 3; ++row) {
        const int h = adapter.viewOfRow[row];
        Append(expected, {L"Adapter.GetView(" + N(row) + L",0)", L"UILib.CreateChild(0x122,," + N(HostView()) + L")",
                          Listener(h),
                          L"TextRow:" + N(h) + L".Move(0," + N(40 * row) + L",200," + N(40 * row + 40) + L")",
                          L"TextRow:" + N(h) + L".Show(1)"});
    }
    Append(expected, {L"Adapter.EndLayout()", View() + L".EndUpdate()",
                      L"UILib.CreateChild(0x16C,HostViewVScrollVert," + N(HostView()) + L")", Listener(ListTest::Bar()),
                      L"LayerManager.SetScrollable(" + N(HostView()) + L",1)", Bar() + L".Show(1)",
                      L"Adapter.BeginLayout()", View() + L".BeginUpdate()"});
    Append(expected, Heights(0, 5, 191));
    for (int row = 0; row < 3; ++row)
        Append(expected, {Row(row) + L".Move(0," + N(40 * row) + L",191," + N(40 * row + 40) + L")", Row(row) + L".Show(1)"});
    Append(expected, {L"Adapter.EndLayout()", View() + L".EndUpdate()", Bar() + L".Move(191,0,200,100)",
                      Bar() + L".SetScrollInfo(240,100,1,0,1)", Bar() + L".BringToTop()", View() + L".Invalidate(0)"});
    EXPECT_EQ(layout, expected);

    Send(HostView(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    expected = {Bar() + L".GetScrollPos()", Bar() + L".SetScrollPos(20,1)", Bar() + L".GetScrollPos()",
                L"UILib.BeginBatch()", View() + L".BeginUpdate()"};
    for (int row = 0; row < 3; ++row)
        Append(expected, {Row(row) + L".Move(0," + N(40 * row - 20) + L",191," + N(40 * row + 20) + L")", Row(row) + L".Show(1)"});
    Append(expected, {View() + L".EndUpdate()", L"UILib.EndBatch()", View() + L".Invalidate(0)"});
    EXPECT_EQ(Observed(Take(), HostView()), expected);

    list.SetCount(7);
    expected = {L"Adapter.BeginLayout()", Bar() + L".GetScrollPos()", View() + L".BeginUpdate()",
                L"Adapter.GetItemHeight(6,191)"};
    for (int row = 0; row < 3; ++row)
        Append(expected, {Row(row) + L".Move(0," + N(40 * row - 20) + L",191," + N(40 * row + 20) + L")", Row(row) + L".Show(1)"});
    Append(expected, {L"Adapter.EndLayout()", View() + L".EndUpdate()", Bar() + L".GetScrollPos()",
                      Bar() + L".Move(191,0,200,100)", Bar() + L".SetScrollInfo(280,100,1,20,1)", Bar() + L".BringToTop()",
                      View() + L".Invalidate(0)"});
    EXPECT_EQ(Observed(Take(), HostView()), expected);
}

// Ten rows shrink to seven: rows 3 to 9 become 0 to 6 with their views and
// cached heights; rows 0 to 2's views turn spare.
TEST_F(VariableTest, ShrinkingRemovesTheFirstRowsAndKeepsTheOthersInStep)
{
    adapter.heights = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    Attach(RECT{0, 0, 200, 1000});
    list.SetCount(10);
    std::vector<int> views;
    for (int i = 0; i < 10; ++i)
        views.push_back(adapter.viewOfRow[i]);
    Take();
    list.SetCount(7);
    const auto calls = Take();
    EXPECT_EQ(Count(calls, L"Adapter.GetItemHeight"), 0) << "the heights are cached";
    EXPECT_EQ(Count(calls, L"Adapter.GetView"), 0) << "the rows keep their views";
    int y = 0;
    for (int i = 0; i < 7; ++i) {
        const int height = adapter.heights[i + 3];
        EXPECT_TRUE(listtest::ListTest::Count(calls, L"TextRow:" + N(views[i + 3]) + L".Move(0," + N(y) + L",200," +
                                                         N(y + height) + L")") == 1)
            << "row " << i;
        y += height;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Control(views[i])->IsVisible()) << i;
    EXPECT_EQ(list.GetContentHeight(), 40 + 50 + 60 + 70 + 80 + 90 + 100);
}

// Rows inserted at the top and removed in the middle: the rows that stay keep
// their views and heights; only the new rows are measured.
TEST_F(VariableTest, InsertAndRemoveAtAnyIndexKeepRowsViewsAndHeightsInStep)
{
    adapter.heights = {10, 20, 30, 40, 50};
    Attach(RECT{0, 0, 200, 1000});
    list.SetCount(5);
    std::vector<int> views;
    for (int i = 0; i < 5; ++i)
        views.push_back(adapter.viewOfRow[i]);

    adapter.heights = {7, 8, 10, 20, 30, 40, 50};
    Take();
    ASSERT_TRUE(list.InsertRows(0, 2));
    auto calls = Take({L"Adapter.GetItemHeight", L"Adapter.GetView"});
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"Adapter.GetItemHeight(0,200)", L"Adapter.GetItemHeight(1,200)",
                                                L"Adapter.GetView(0,0)", L"Adapter.GetView(1,0)"}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ViewOf(i + 2), views[i]);
    EXPECT_EQ(list.GetContentHeight(), 165);
    EXPECT_EQ(RectOf(views[0]).top, 15);

    // Rows 3 and 4 (heights 20, 30) go; row 5 (40) moves up to 3.
    adapter.heights = {7, 8, 10, 40, 50};
    ASSERT_TRUE(list.RemoveRows(3, 2));
    calls = Take({L"Adapter.GetItemHeight", L"Adapter.GetView"});
    EXPECT_TRUE(calls.empty()) << calls.front();
    EXPECT_EQ(list.GetContentHeight(), 115);
    EXPECT_EQ(RectOf(views[3]).top, 25);
    EXPECT_FALSE(Control(views[1])->IsVisible());
    EXPECT_FALSE(Control(views[2])->IsVisible());

    EXPECT_FALSE(list.InsertRows(-1, 1));
    EXPECT_FALSE(list.InsertRows(6, 1));
    EXPECT_FALSE(list.InsertRows(0, 0));
    EXPECT_FALSE(list.RemoveRows(4, 2));
    EXPECT_FALSE(list.RemoveRows(5, 1));
    EXPECT_EQ(list.GetCount(), 5);
}

// The hovered row moves with its row: after a row inserted above it, the
// pointer over the same view hovers the same row, and no notice goes out.
TEST_F(VariableTest, TheHoverFollowsItsRowAcrossAnInsert)
{
    Attach(RECT{0, 0, 200, 300});
    list.SetCount(5);
    const int hostView = HostView();
    Send(hostView, WM_MOUSEMOVE, 0, MAKELPARAM(50, 75));
    EXPECT_EQ(Take({L"Adapter.Hover"}), (std::vector<std::wstring>{L"Adapter.HoverEnter(2," + N(ViewOf(2)) + L")"}));
    const int view = ViewOf(2);
    list.InsertRows(0, 1);
    EXPECT_EQ(ViewOf(3), view);
    Send(hostView, WM_MOUSEMOVE, 0, MAKELPARAM(50, 105));
    EXPECT_TRUE(Take({L"Adapter.Hover"}).empty());
    list.RemoveRows(3, 1);
    Take();
    Send(hostView, WM_MOUSEMOVE, 0, MAKELPARAM(50, 105));
    EXPECT_EQ(Take({L"Adapter.Hover"}), (std::vector<std::wstring>{L"Adapter.HoverEnter(3," + N(ViewOf(3)) + L")"}))
        << "the hovered row went: no notice for it";
}

// A new width measures every row again; the same width asks for none.
TEST_F(VariableTest, OnlyANewWidthMeasuresEveryRowAgain)
{
    Attach(RECT{0, 0, 200, 100});
    list.SetCount(1000);
    Take();
    RECT taller = {0, 0, 200, 150};
    list.SetRect(&taller);
    EXPECT_EQ(Count(Take(), L"Adapter.GetItemHeight"), 0);
    RECT wider = {0, 0, 250, 150};
    list.SetRect(&wider);
    EXPECT_EQ(Count(Take(), L"Adapter.GetItemHeight(999,241)"), 1);
    for (int i = 0; i < 300; ++i)
        list.SetCount(list.GetCount() + 1);
    const auto calls = Take({L"Adapter.GetItemHeight"});
    ASSERT_EQ(calls.size(), 300u);
    EXPECT_EQ(calls.front(), L"Adapter.GetItemHeight(1000,241)");
    EXPECT_EQ(calls.back(), L"Adapter.GetItemHeight(1299,241)");
}

// The adapter changes the rows from inside a pass: the change waits for the
// end of the pass, then its layout runs. Nothing is placed from rows that
// moved under the pass; meanwhile the adapter is asked with the numbers its
// rows have after the change (the owner's data changed already).
TEST_F(VariableTest, RowChangesDuringAPassWaitForItsEnd)
{
    Attach(RECT{0, 0, 200, 100});
    bool once = true;
    adapter.onHeight = [&](int row) {
        if (row == 1 && once) {
            once = false;
            list.SetCount(4);
            list.InsertRows(0, 1);
            EXPECT_EQ(list.GetCount(), 3) << "not yet";
        }
    };
    Take();
    list.SetCount(3);
    EXPECT_EQ(list.GetCount(), 5);
    const auto heights = Take({L"Adapter.GetItemHeight"});
    // The first pass measured rows 0-2, row 2 as the adapter's row 3 after
    // the insert at 0; then the deferred changes: row 3 appended and one
    // inserted at 0; the layout measured those two.
    EXPECT_EQ(heights, (std::vector<std::wstring>{L"Adapter.GetItemHeight(0,200)", L"Adapter.GetItemHeight(1,200)",
                                                  L"Adapter.GetItemHeight(3,200)", L"Adapter.GetItemHeight(0,200)",
                                                  L"Adapter.GetItemHeight(4,200)", L"Adapter.GetItemHeight(0,191)",
                                                  L"Adapter.GetItemHeight(1,191)", L"Adapter.GetItemHeight(2,191)",
                                                  L"Adapter.GetItemHeight(3,191)", L"Adapter.GetItemHeight(4,191)"}));
    EXPECT_EQ(list.GetFirstVisible(), 0);
    EXPECT_EQ(list.GetLastVisible(), 3);
    EXPECT_EQ(list.GetContentHeight(), 150);

    // Views asked for while a pass places rows: the rows stay put until it
    // ends; the removed row 1 gets no view, rows 2 and 3 get the adapter's 0
    // and 1.
    once = true;
    adapter.onGetView = [&](int row) {
        if (row == 0 && once) {
            once = false;
            list.RemoveRows(0, 2);
        }
    };
    list.SetCount(0);
    adapter.onHeight = nullptr;
    list.SetCount(4);
    adapter.onGetView = nullptr;
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(ShownRowViews().size(), 2u);
    EXPECT_EQ(Count(Take({L"Adapter.GetView"}), L"Adapter.GetView(1,"), 1);
}

// A row whose content changed is measured again, alone, and the rows below
// it move; inside a pass the remeasure waits for the pass's end.
TEST_F(VariableTest, ARemeasuredRowIsAskedForItsHeightAgain)
{
    adapter.heights = {20, 20, 20};
    Attach(RECT{0, 0, 200, 300});
    list.SetCount(3);
    const int last = ViewOf(2);
    Take();
    adapter.heights[1] = 50;
    ASSERT_TRUE(list.RemeasureRow(1));
    EXPECT_EQ(Take({L"Adapter.GetItemHeight"}), (std::vector<std::wstring>{L"Adapter.GetItemHeight(1,200)"}));
    EXPECT_EQ(list.GetContentHeight(), 90);
    EXPECT_EQ(RectOf(last).top, 70);
    EXPECT_FALSE(list.RemeasureRow(-1));
    EXPECT_FALSE(list.RemeasureRow(3));

    adapter.heights = {20, 50, 40};
    bool once = true;
    adapter.onHeight = [&](int row) {
        if (row == 0 && once) {
            once = false;
            EXPECT_TRUE(list.RemeasureRow(2));
        }
    };
    RECT wider = {0, 0, 250, 300};
    list.SetRect(&wider);
    adapter.onHeight = nullptr;
    EXPECT_EQ(Take({L"Adapter.GetItemHeight"}),
              (std::vector<std::wstring>{L"Adapter.GetItemHeight(0,250)", L"Adapter.GetItemHeight(1,250)",
                                         L"Adapter.GetItemHeight(2,250)", L"Adapter.GetItemHeight(2,250)"}));
    EXPECT_EQ(list.GetContentHeight(), 110);
}

// Changes made one after another inside a pass are checked against the rows
// the changes before them leave: two appends, a removal of the second and a
// remeasure of the first are all taken.
TEST_F(VariableTest, ChangesInsideAPassCountTheRowsTheChangesBeforeThemLeave)
{
    Attach(RECT{0, 0, 200, 300});
    bool once = true;
    adapter.onHeight = [&](int row) {
        if (row == 0 && once) {
            once = false;
            EXPECT_TRUE(list.InsertRows(3, 1));
            EXPECT_TRUE(list.InsertRows(4, 1));
            EXPECT_FALSE(list.InsertRows(6, 1));
            EXPECT_TRUE(list.RemoveRows(4, 1));
            EXPECT_FALSE(list.RemoveRows(4, 1));
            EXPECT_TRUE(list.RemeasureRow(3));
            EXPECT_EQ(list.GetCount(), 3) << "not yet";
        }
    };
    list.SetCount(3);
    adapter.onHeight = nullptr;
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetContentHeight(), 120);
    EXPECT_EQ(ShownRowViews().size(), 4u);
}

// A layout asked for while a pass runs is refused with the debugger message.
TEST_F(VariableTest, ANestedLayoutRequestIsRefusedWithTheDebuggerMessage)
{
    Attach(RECT{0, 0, 200, 100});
    kvltest::DebugMonitor monitor;
    adapter.onHeight = [&](int row) {
        if (row == 0)
            list.SetFloating(1);
    };
    list.SetCount(2);
    adapter.onHeight = nullptr;
    const std::vector<std::string> lines = monitor.Take();
    // The channel carries the text in the process's code page.
    const wchar_t expected[] = L"正在布局中，不做处理。\n";
    char narrow[64] = {};
    WideCharToMultiByte(CP_ACP, 0, expected, -1, narrow, sizeof narrow, nullptr, nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{narrow}));
    EXPECT_TRUE(list.IsFloating()) << "the setting is kept; its layout was refused";
}

// A floating bar that hid when the pointer left keeps its position, and the
// rows of every later pass stay where it says.
TEST_F(VariableTest, AHiddenFloatingBarStillGivesTheRowsTheirOffset)
{
    list.SetFloating(1);
    Attach(RECT{0, 0, 200, 100});
    list.SetCount(20);
    ASSERT_NE(BarControl(), nullptr);
    ScrollBarTo(90);
    EXPECT_EQ(list.GetFirstVisible(), 3);
    BarControl()->Show(0); // the pointer left
    list.SetCount(21);
    EXPECT_EQ(list.GetFirstVisible(), 3);
    EXPECT_EQ(RectOf(adapter.viewOfRow[3]).top, 0);
    EXPECT_EQ(RectOf(adapter.viewOfRow[3]).right, 200) << "a floating bar lies over the rows";
    list.RefreshPositions();
    EXPECT_EQ(RectOf(adapter.viewOfRow[3]).top, 0);
}

// A bar shown again keeps the position of content that was taller once: the
// rows and the bar start at the top together.
TEST_F(VariableTest, ADockedBarShownAgainStartsAtTheTopWithTheRows)
{
    Attach(RECT{0, 0, 200, 100});
    list.SetCount(20);
    ScrollBarTo(300);
    list.SetCount(2);
    EXPECT_FALSE(BarShown());
    list.SetCount(20);
    ASSERT_TRUE(BarShown());
    EXPECT_EQ(BarControl()->GetScrollPos(), 0);
    EXPECT_EQ(list.GetFirstVisible(), 0);
    EXPECT_EQ(RectOf(adapter.viewOfRow[0]).top, 0);
}

TEST_F(VariableTest, ALayoutInsideAnUpdateRunsOnceAtItsEnd)
{
    Attach(RECT{0, 0, 200, 100});
    list.BeginUpdate();
    list.SetCount(50);
    RECT wider = {0, 0, 300, 100};
    list.SetRect(&wider);
    list.SetFloating(1);
    list.SetCount(60);
    EXPECT_EQ(Count(Take(), L"Adapter.BeginLayout"), 0);
    list.EndUpdate();
    const auto calls = Take();
    EXPECT_EQ(Count(calls, L"Adapter.BeginLayout"), 1);
    EXPECT_EQ(Count(calls, L"Adapter.GetItemHeight"), 60);
}

// Detached while the HostView lives: the views go back, the HostView is
// destroyed with the bar. Detached after the host destroyed the HostView (as
// it does before it releases the control that made it): nothing is called on
// the views that went with it.
TEST_F(VariableTest, DetachGivesTheViewsBackUnlessTheHostDestroyedThemFirst)
{
    Attach(RECT{0, 0, 200, 100});
    list.SetCount(20);
    const int hostView = HostView();
    const int bar = ListTest::Bar();
    Take();
    list.Detach();
    auto calls = Take({L"Adapter.ReleaseView", L"UILib.RemoveEventTypeListener", L"UILib.DestroyChild"});
    ASSERT_EQ(calls.size(), 2u * 4 + 2);
    EXPECT_EQ(calls[calls.size() - 2], L"UILib.RemoveEventTypeListener(" + N(hostView) + L",0x300010," +
                                           kvltest::Hex(static_cast<Kavio::IUILibEvent2*>(&list)) + L")");
    EXPECT_EQ(calls.back(), L"UILib.DestroyChild(" + N(hostView) + L")");
    EXPECT_EQ(lib->GetControl(bar), nullptr);
    EXPECT_EQ(list.GetHostViewHandle(), 0);

    ASSERT_TRUE(list.Attach(owner));
    RECT rect = {0, 0, 200, 100};
    list.SetRect(&rect);
    list.SetCount(20);
    EXPECT_EQ(ShownRowViews().size(), 4u) << "attached again, the rows show again";
    lib->DestroyChild(owner);
    Take();
    const int released = adapter.released;
    list.Detach();
    EXPECT_EQ(adapter.released, released);
    calls = Take({L"UILib.RemoveEventTypeListener", L"UILib.DestroyChild"});
    EXPECT_TRUE(calls.empty()) << calls.front();
}
