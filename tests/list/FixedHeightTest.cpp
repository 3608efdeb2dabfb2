// The engine in fixed-height mode (rows of 24 pixels, as the user list has
// them): which rows get views and where they stand, the passes that must run
// although the first row stayed, row count changes, recycling and trimming,
// and a failed view.
#include "ListFixture.h"

using listtest::ListTest;

namespace {

std::wstring MoveOf(int handle, RECT r)
{
    return L"TextRow:" + std::to_wstring(handle) + L".Move(" + std::to_wstring(r.left) + L"," +
           std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," + std::to_wstring(r.bottom) + L")";
}

// The Move entries of text rows, in order.
std::vector<std::wstring> Moves(const std::vector<std::wstring>& entries)
{
    std::vector<std::wstring> moves;
    for (const std::wstring& e : entries) {
        if (e.rfind(L"TextRow:", 0) == 0 && e.find(L".Move(") != std::wstring::npos)
            moves.push_back(e);
    }
    return moves;
}

class FixedTest : public ListTest {
protected:
    // 24-pixel rows in a docked list 200 x 240: ten rows fill the view, the
    // eleventh shows when the position is not a multiple of 24. The bar is
    // 9 pixels wide, so the rows end at 191.
    void Make(int count, RECT rect = RECT{0, 0, 200, 240})
    {
        list.SetItemHeight(24);
        Attach(rect);
        list.SetCount(count);
    }
    // The rows expected from `first` to `last` at position `pos`.
    std::vector<std::wstring> Expected(int first, int last, int pos, int right = 191)
    {
        std::vector<std::wstring> moves;
        int y = -(pos % 24);
        for (int i = first; i <= last; ++i, y += 24)
            moves.push_back(MoveOf(adapter.viewOfRow[i], RECT{0, y, right, y + 24}));
        return moves;
    }
};

} // namespace

// Position 12 of a 240-pixel view: rows 0 to 10, the first at y = -12. The
// first row stays 0, yet the rows move: a pass that skipped on an unchanged
// first row would leave them at y = 0. A pass that would place the same again
// changes nothing.
TEST_F(FixedTest, RowsFollowThePositionWithinTheFirstRow)
{
    Make(100);
    EXPECT_EQ(list.GetFirstVisible(), 0);
    EXPECT_EQ(list.GetLastVisible(), 10);
    EXPECT_EQ(list.GetContentHeight(), 2400);
    Take();
    ScrollBarTo(12);
    EXPECT_EQ(Moves(Take()), Expected(0, 10, 12));
    EXPECT_EQ(list.GetFirstVisible(), 0);
    EXPECT_EQ(list.GetLastVisible(), 10);

    ScrollBarTo(12);
    auto again = Take({L"TextRow:", L"Container:", L"Adapter.", L"UILib.BeginBatch"});
    EXPECT_TRUE(again.empty()) << again.front();
    // So does the refresh of positions: the rows of fixed height stand.
    list.RefreshPositions();
    again = Take({L"TextRow:", L"Container:", L"Adapter.", L"UILib.BeginBatch"});
    EXPECT_TRUE(again.empty()) << again.front();
    EXPECT_EQ(ShownRowViews().size(), 11u);
}

// The passes the first row alone would have skipped, one change after the
// other on one list: each places the rows again or, when only rows beyond
// the view came, redraws.
TEST_F(FixedTest, AnUnchangedFirstRowDoesNotSkipWhatElseChanged)
{
    Make(8, RECT{0, 0, 200, 240});
    EXPECT_EQ(list.GetLastVisible(), 7);
    EXPECT_FALSE(BarShown()) << "8 rows fit";
    const int hostView = HostView();
    const std::wstring redraw = L"Container:" + std::to_wstring(hostView) + L".Invalidate(0)";

    struct Step {
        const char* what;
        std::function<void()> change;
        int last;           // the last visible row afterwards
        bool placed;        // the rows were placed again
    };
    const Step steps[] = {
        {"rows within the view", [&] { list.SetCount(9); }, 8, true},
        {"a taller view", [&] { RECT r{0, 0, 200, 250}; list.SetRect(&r); }, 8, true},
        {"a narrower view", [&] { RECT r{0, 0, 180, 250}; list.SetRect(&r); }, 8, true},
        {"rows beyond the view", [&] { list.SetCount(100); }, 11, true},
        {"more rows beyond the view", [&] { list.SetCount(200); }, 11, false},
        {"a row before the visible ones", [&] { list.InsertRows(0, 1); }, 11, true},
        {"a row removed from the view", [&] { list.RemoveRows(3, 1); }, 11, true},
    };
    for (const Step& step : steps) {
        Take();
        step.change();
        const auto calls = Take();
        EXPECT_EQ(list.GetFirstVisible(), 0) << step.what;
        EXPECT_EQ(list.GetLastVisible(), step.last) << step.what;
        EXPECT_EQ(!Moves(calls).empty(), step.placed) << step.what;
        EXPECT_GE(Count(calls, redraw), 1) << step.what;
    }
    // Where the last step left the rows: 0 to 11 from y = 0, right of 180 - 9.
    ScrollBarTo(24);
    Take();
    ScrollBarTo(0);
    std::vector<std::wstring> rects;
    for (const std::wstring& move : Moves(Take()))
        rects.push_back(move.substr(move.find(L".Move(")));
    std::vector<std::wstring> expected;
    for (int i = 0; i <= 11; ++i)
        expected.push_back(L".Move(0," + std::to_wstring(24 * i) + L",171," + std::to_wstring(24 * i + 24) + L")");
    EXPECT_EQ(rects, expected);
}

// The view count stays within one screen plus the spare views, however long
// the list: a move of one row gives row 11 the view that row 0 left.
TEST_F(FixedTest, ARowThatScrolledAwayHandsItsViewToTheRowThatCame)
{
    Make(100000);
    const int row0 = adapter.viewOfRow[0];
    Take();
    ScrollBarTo(24);
    EXPECT_EQ(Take({L"Adapter.GetView"}), (std::vector<std::wstring>{L"Adapter.GetView(11," + std::to_wstring(row0) + L")"}));
    EXPECT_EQ(adapter.viewOfRow[11], row0);
    ScrollBarTo(0);
    EXPECT_EQ(Take({L"Adapter.GetView"}), (std::vector<std::wstring>{L"Adapter.GetView(0," + std::to_wstring(row0) + L")"}));
    EXPECT_EQ(adapter.created, 11);

    // A jump far down: every view is recycled, none is made.
    ScrollBarTo(24 * 50000);
    EXPECT_EQ(list.GetFirstVisible(), 50000);
    EXPECT_EQ(adapter.created, 11);
    std::set<int> distinct;
    for (int i = 50000; i <= 50010; ++i)
        distinct.insert(adapter.viewOfRow[i]);
    EXPECT_EQ(distinct.size(), 11u) << "no view is attached to two rows";
    EXPECT_EQ(ShownRowViews().size(), 11u);
}

// The HostView and the bar as the engine asks the host for them.
TEST_F(FixedTest, TheHostViewAndTheBarCarryTheirProperties)
{
    list.SetScrollBarConfig(L"thumb=bar.png", 11, 0);
    Make(100);
    auto properties = [&](int handle) {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        Control(handle)->GetProperty(bag.get());
        return bag;
    };
    const KavioHost::UniqueBag view = properties(HostView());
    EXPECT_EQ(view->GetDword(0x100000, 0), static_cast<unsigned>(Kavio::CTYPE_CONTAINER));
    EXPECT_STREQ(view->GetStringPtr(0x100010), L"COLOR:RGB:100,0,0;");
    EXPECT_STREQ(view->GetStringPtr(5), L"HostView");
    EXPECT_EQ(host.Tree()->GetParent(HostView()), owner);
    const KavioHost::UniqueBag bar = properties(Bar());
    EXPECT_EQ(bar->GetDword(0x100000, 0), static_cast<unsigned>(Kavio::CTYPE_VSCROLLBAR));
    EXPECT_EQ(bar->GetInt(0x100C00, -1), 0);
    EXPECT_STREQ(bar->GetStringPtr(0x100C04), L"thumb=bar.png");
    EXPECT_EQ(bar->GetInt(0x100101, 0), 1);
    EXPECT_STREQ(bar->GetStringPtr(0x100C03), L"png");
    EXPECT_STREQ(bar->GetStringPtr(5), L"HostViewVScrollVert");
    EXPECT_EQ(RectOf(Bar()).left, 200 - 11);
    EXPECT_EQ(RectOf(adapter.viewOfRow[0]).right, 200 - 11);
}

TEST_F(FixedTest, NoRowsGiveEveryViewBackOnceAndClearTheBar)
{
    Make(100);
    ASSERT_TRUE(BarShown());
    const size_t views = RowViews().size();
    ASSERT_EQ(views, 11u);
    Take();
    list.SetCount(0);
    const auto calls = Take({L"Adapter.ReleaseView", L"VScrollBar:"});
    std::set<std::wstring> released;
    for (const std::wstring& call : calls) {
        if (call.rfind(L"Adapter.ReleaseView", 0) == 0)
            released.insert(call);
    }
    EXPECT_EQ(released.size(), views);
    EXPECT_EQ(adapter.released, static_cast<int>(views)) << "each once";
    const std::wstring bar = L"VScrollBar:" + std::to_wstring(Bar());
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], bar + L".Show(0)");
    EXPECT_EQ(calls.back(), bar + L".ContentCleared()");
    EXPECT_EQ(list.GetFirstVisible(), -1);
    EXPECT_EQ(list.GetLastVisible(), -1);
    EXPECT_TRUE(RowViews().empty());
}

// Scrolled to the end, then fewer rows: the bar keeps its old position, the
// rows stand at the new end instead of below it.
TEST_F(FixedTest, FewerRowsBringTheRowsBackFromBelowTheEnd)
{
    Make(100);
    ScrollBarTo(2400 - 240);
    EXPECT_EQ(list.GetFirstVisible(), 90);
    list.SetCount(50);
    EXPECT_EQ(list.GetFirstVisible(), 40);
    EXPECT_EQ(list.GetLastVisible(), 49);
    EXPECT_EQ(ShownRowViews().size(), 10u);
    EXPECT_EQ(BarControl()->GetScrollPos(), 1200 - 240);
}

// The adapter fails row 11 while row 0's view is offered: that view goes back
// to the spare views (hidden, still the engine's) and the next pass tries the
// row again with it.
TEST_F(FixedTest, AFailedViewLeavesTheOfferedViewSpare)
{
    Make(100);
    const int row0 = adapter.viewOfRow[0];
    adapter.failing.insert(11);
    Take();
    ScrollBarTo(24);
    const auto calls = Take({L"Adapter.GetView", L"TextRow:" + std::to_wstring(row0) + L".Show"});
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"Adapter.GetView(11," + std::to_wstring(row0) + L")",
                                                L"TextRow:" + std::to_wstring(row0) + L".Show(0)"}));
    EXPECT_FALSE(Control(row0)->IsVisible());
    adapter.failing.clear();
    ScrollBarTo(24);
    EXPECT_EQ(Take({L"Adapter.GetView"}),
              (std::vector<std::wstring>{L"Adapter.GetView(11," + std::to_wstring(row0) + L")"}));
    EXPECT_TRUE(Control(row0)->IsVisible());
    list.Detach();
    EXPECT_EQ(adapter.released, adapter.created) << "every view given back once";
}

// Twenty views become spare in one pass: the twelve oldest go back, in the
// order they were parked; eight stay, hidden.
TEST_F(FixedTest, MoreThanEightSpareViewsAreTrimmedOldestFirst)
{
    list.SetItemHeight(10);
    Attach(RECT{0, 0, 200, 275});
    list.SetCount(28);
    ASSERT_EQ(list.GetLastVisible(), 27);
    std::vector<int> parked;
    for (int i = 0; i < 20; ++i)
        parked.push_back(adapter.viewOfRow[i]);
    Take();
    list.SetCount(8);
    std::vector<std::wstring> expected;
    for (int i = 0; i < 12; ++i)
        expected.push_back(L"Adapter.ReleaseView(" + std::to_wstring(parked[i]) + L")");
    EXPECT_EQ(Take({L"Adapter.ReleaseView"}), expected);
    for (int i = 12; i < 20; ++i)
        EXPECT_FALSE(Control(parked[i])->IsVisible()) << i;
    EXPECT_EQ(RowViews().size(), 16u);
}
