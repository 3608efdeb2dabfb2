// Stacking and scrolling: items placed from the offset and culled outside the
// view, the offset's clamp, the wheel, the scroll bar (creation, place, range,
// position, visibility) and its thumb, the item hit test, AutoSize, drawing,
// and the mask the list creates for its drags.
#include "tests/draggablelist/ListFixture.h"

#include "host/ui/Canvas.h"

#include <kavio/VScrollBar.h>

namespace dltest {

namespace {

WPARAM Wheel(int delta)
{
    return MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta)));
}

} // namespace

class StackingTest : public ListTest {
protected:
    // A list of 200 x 120 with `count` items of 30 pixels.
    void MakeFilled(unsigned count, const Props& props = {})
    {
        ASSERT_GT(MakeList(props), 0);
        Call<void>(kSetItemCount, count);
        ids = Ids();
        ASSERT_EQ(ids.size(), count);
    }
    int TopOf(int index) { return RectOf(ids[static_cast<size_t>(index)]).top; }
    // The offset, read from the first item in view (culled items stay where
    // they were); all items are 30 pixels high.
    int Offset()
    {
        for (size_t i = 0; i < ids.size(); ++i) {
            if (Shown(ids[i]))
                return RectOf(ids[i]).top - 30 * static_cast<int>(i);
        }
        return 1;
    }
    std::wstring BarCalls(const wchar_t* operation)
    {
        std::wstring text;
        const std::wstring prefix = L"VScrollBar:" + std::to_wstring(Bar()) + L"." + operation;
        for (const std::wstring& entry : TakeCallLog({prefix}))
            text += entry.substr(prefix.size() - wcslen(operation));
        return text;
    }

    std::vector<int> ids;
};

TEST_F(StackingTest, TheScrollBarIsTheListsChildOfType364NamedAfterIt)
{
    TakeCallLog();
    ASSERT_GT(MakeList([](Kavio::IVariableParam* bag) { bag->SetString(kScrollBarImages, L"bar.png"); }), 0);
    const int bar = Bar();
    ASSERT_GT(bar, 0);
    EXPECT_EQ(host.Tree()->GetParent(bar), handle);
    KavioHost::UniqueBag properties(KavioHost::NewBag());
    ASSERT_EQ(lib->GetControl(bar)->GetProperty(properties.get()), 1);
    EXPECT_EQ(properties->GetDword(0x100000, 0), Kavio::CTYPE_VSCROLLBAR);
    EXPECT_EQ(properties->GetInt(0x100C00, -1), 0);
    EXPECT_STREQ(properties->GetStringPtr(0x100C04), L"bar.png");
    EXPECT_EQ(properties->GetInt(0x100101, 0), 1);
    const std::wstring h = std::to_wstring(handle);
    EXPECT_EQ(TakeCallLog({L"LayerManager.SetScrollable"}),
              (std::vector<std::wstring>{L"LayerManager.SetScrollable(" + h + L",1)"}));
    EXPECT_FALSE(Shown(bar)) << "nothing to scroll yet";
}

// Content shorter than the list keeps the offset at 0 and the bar hidden.
TEST_F(StackingTest, ShortContentDoesNotScroll)
{
    MakeFilled(3);
    CursorAt(50, 50);
    Send(WM_MOUSEWHEEL, Wheel(-240), 0);
    EXPECT_EQ(TopOf(0), 0);
    Call<void>(kRefresh);
    EXPECT_FALSE(Shown(Bar()));
}

TEST_F(StackingTest, TheWheelScrollsByWholeNotchesWithinTheContent)
{
    MakeFilled(8); // 240 pixels in a view of 120
    struct Row {
        int delta;
        int offset;   // after the clamp
        int position; // of the bar
        const wchar_t* log;
    };
    const Row rows[] = {
        {60, 0, 0, L"3 [CDraggableList] OnMouseWheel, delta=60, offsetY=0"},
        {-240, -100, 100, L"3 [CDraggableList] OnMouseWheel, delta=-240, offsetY=-100"},
        {-240, -120, 120, L"3 [CDraggableList] OnMouseWheel, delta=-240, offsetY=-100"},
        {120, -70, 70, L"3 [CDraggableList] OnMouseWheel, delta=120, offsetY=50"},
        {-119, -70, 70, L"3 [CDraggableList] OnMouseWheel, delta=-119, offsetY=0"},
        {600, 0, 0, L"3 [CDraggableList] OnMouseWheel, delta=600, offsetY=250"},
    };
    TakeLog();
    for (const Row& row : rows) {
        TakeCallLog();
        EXPECT_EQ(Send(WM_MOUSEWHEEL, Wheel(row.delta), 0), 1);
        EXPECT_EQ(Offset(), row.offset) << row.delta;
        EXPECT_EQ(BarCalls(L"SetScrollPos"), L"SetScrollPos(" + std::to_wstring(row.position) + L",1)");
        std::vector<std::wstring> log = TakeLog();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), row.log);
    }
}

// Items above or below the view are hidden, not moved; the others span the
// whole width and keep their height.
TEST_F(StackingTest, ItemsOutsideTheViewAreCulled)
{
    MakeFilled(8);
    Send(WM_MOUSEWHEEL, Wheel(-120), 0); // offset -50
    const bool shown[] = {false, true, true, true, true, true, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Shown(ids[static_cast<size_t>(i)]), shown[i]) << i;
    EXPECT_TRUE(SameRect(RectOf(ids[1]), RECT{0, -20, 200, 10}));
    EXPECT_TRUE(SameRect(RectOf(ids[5]), RECT{0, 100, 200, 130}));
    EXPECT_TRUE(SameRect(RectOf(ids[0]), RECT{0, 0, 200, 30})) << "culled where it was";
    Call<void>(kScrollToTop);
    EXPECT_EQ(TopOf(0), 0);
    EXPECT_TRUE(Shown(ids[0]));
    EXPECT_FALSE(Shown(ids[4]));
}

TEST_F(StackingTest, TheBarSitsAtTheRightEdgeWithinItsMargin)
{
    struct Row {
        const wchar_t* margin; // null: the default
        DWORD width;           // 0: the default
        RECT rect;
    };
    const std::wstring tooLong(1024, L'7');
    const Row rows[] = {
        {nullptr, 0, RECT{185, 2, 200, 116}},
        {L"5,-3", 0, RECT{180, 0, 200, 120}},
        {L"1,2,3,4", 20, RECT{176, 2, 197, 114}},
        {L"x,3", 0, RECT{185, 3, 200, 117}},
        {tooLong.c_str(), 0, RECT{185, 0, 200, 120}},
    };
    for (const Row& row : rows) {
        MakeFilled(8, [&](Kavio::IVariableParam* bag) {
            if (row.margin)
                bag->SetString(kScrollBarMargin, row.margin);
            if (row.width)
                bag->SetDword(kScrollBarWidth, row.width);
        });
        TakeCallLog();
        Call<void>(kRefresh);
        EXPECT_TRUE(SameRect(RectOf(Bar()), row.rect)) << (row.margin ? row.margin : L"default");
        EXPECT_EQ(BarCalls(L"SetScrollInfo"), L"SetScrollInfo(240,120,1,0,1)");
        lib->DestroyChild(handle);
    }
}

// The bar shows while content exceeds the view and the cursor is over the
// list, or always with VScrollBarIsStay.
TEST_F(StackingTest, TheBarShowsOverTheListOrWhenItStays)
{
    MakeFilled(8);
    CursorAt(-50, -50);
    Call<void>(kRefresh);
    EXPECT_FALSE(Shown(Bar()));
    CursorAt(20, 20);
    Call<void>(kRefresh);
    EXPECT_TRUE(Shown(Bar()));
    lib->DestroyChild(handle);

    MakeFilled(8, [](Kavio::IVariableParam* bag) { bag->SetDword(kScrollBarStays, 1); });
    CursorAt(-50, -50);
    Call<void>(kRefresh);
    EXPECT_TRUE(Shown(Bar()));
}

// The thumb's position, in steps of VScrollBarThumbStep pixels, scrolls the
// items; the bar tells the list through WM_NOTIFY.
TEST_F(StackingTest, TheThumbScrollsInThumbSteps)
{
    MakeFilled(8, [](Kavio::IVariableParam* bag) { bag->SetDword(kThumbStep, 10); });
    Call<void>(kRefresh);
    auto* bar = static_cast<Kavio::IVScrollBar*>(lib->GetControl(Bar()));
    TakeLog();
    bar->ExternalCommand(); // to the end and tells the owner, as a user's move does
    EXPECT_EQ(Offset(), -120);
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{L"3 [CDraggableList] OnThumbPosChanged pos=12"}));

    // Only code 0 with a scroll information counts.
    SCROLLINFO info = {sizeof(info), SIF_POS, 0, 0, 0, 3, 0};
    KavioHost::UniqueBag notice(KavioHost::NewBag());
    notice->SetInt(4, 0x300C00);
    notice->SetInt(0x300C01, 1);
    notice->SetDword(0x300C02, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(&info)));
    EXPECT_EQ(Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(notice.get())), 1);
    EXPECT_EQ(Offset(), -120);
    notice->SetInt(0x300C01, 0);
    notice->SetDword(0x300C02, 0);
    Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(notice.get()));
    EXPECT_EQ(Offset(), -120);
    notice->SetDword(0x300C02, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(&info)));
    Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(notice.get()));
    EXPECT_EQ(Offset(), -30);
    Send(WM_NOTIFY, 0, 0);
    EXPECT_EQ(Offset(), -30);
}

// The hit test stacks the items plainly from the offset; a press logs it.
TEST_F(StackingTest, TheItemHitTestCountsOnlyTheHeight)
{
    MakeFilled(3);
    struct Row {
        int y;
        int index;
    };
    const Row rows[] = {{15, 0}, {30, 0}, {31, 1}, {89, 2}, {110, 2}, {0, 0}, {-5, 0}};
    for (const Row& row : rows) {
        TakeLog();
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, row.y));
        Send(WM_LBUTTONUP, 0, MAKELPARAM(7, row.y));
        const std::wstring expected = L"2 [CDraggableList] HitTest(x=7, y=" + std::to_wstring(row.y)
                                      + L") => ItemIdx=" + std::to_wstring(row.index);
        EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{expected})) << row.y;
    }
    Call<void>(kSetItemCount, 0u);
    TakeLog();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 10));
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{L"2 [CDraggableList] HitTest(x=7, y=10) => ItemIdx=-1"}));
}

TEST_F(StackingTest, AutoSizeGrowsTheListToItsItemsAndTellsTheParent)
{
    struct Row {
        const wchar_t* text;
        int height;
        bool told;
    };
    const Row rows[] = {{L"TRUE", 90, true}, {L"true", 120, false}, {L"FALSE", 120, false}};
    for (const Row& row : rows) {
        MakeFilled(0, [&](Kavio::IVariableParam* bag) { bag->SetString(kAutoSize, row.text); });
        listEvents.heard.clear();
        Call<void>(kSetItemCount, 3u);
        const RECT rect = RectOf(handle);
        EXPECT_EQ(rect.bottom - rect.top, row.height) << row.text;
        EXPECT_EQ(rect.top, 10);
        bool told = false;
        for (const Heard& event : listEvents.heard) {
            if (event.type == Kavio::UIEVENT_DL_HEIGHT_CHANGED) {
                told = true;
                EXPECT_EQ(event.total, 90u);
            }
        }
        EXPECT_EQ(told, row.told) << row.text;
        lib->DestroyChild(handle);
    }
}

// A move to a new rectangle refreshes the list: here the view grows past the
// content, so the bar goes.
TEST_F(StackingTest, MovingTheListRefreshesIt)
{
    MakeFilled(5); // 150 pixels in 120
    CursorAt(10, 10);
    Call<void>(kRefresh);
    ASSERT_TRUE(Shown(Bar()));
    RECT taller = {10, 10, 210, 200};
    EXPECT_EQ(Call<int>(kMove, &taller), 0);
    EXPECT_FALSE(Shown(Bar()));
    EXPECT_TRUE(SameRect(RectOf(Mask()), RECT{0, 0, 200, 190}));
    RECT wider = {10, 10, 310, 200};
    Call<int>(kMoveEx, &wider, 0);
    EXPECT_TRUE(SameRect(RectOf(ids[4]), RECT{0, 120, 300, 150}));
}

// The mask is created hidden over the list less the bar, with the parsed
// background, the alpha and node flag 1; a relayout stretches it over the
// whole list.
TEST_F(StackingTest, TheMaskWaitsHiddenForADrag)
{
    TakeCallLog();
    ASSERT_GT(MakeList([](Kavio::IVariableParam* bag) {
        bag->SetString(kDragMaskBG, L"COLOR:RGB:10,20,30;");
        bag->SetBool(kDragMaskBGAlpha, 77);
    }),
              0);
    const int mask = Mask();
    ASSERT_GT(mask, 0);
    EXPECT_EQ(TakeCallLog({L"UIProperty1.ParseProperty"}),
              (std::vector<std::wstring>{L"UIProperty1.ParseProperty(Background,COLOR:RGB:10,20,30;)"}));
    EXPECT_TRUE(SameRect(RectOf(mask), RECT{0, 0, 185, 120}));
    EXPECT_FALSE(Shown(mask));
    EXPECT_EQ(host.NodeFlag(mask), 1);
    KavioHost::UniqueBag properties(KavioHost::NewBag());
    lib->GetControl(mask)->GetProperty(properties.get());
    EXPECT_EQ(properties->GetDword(0x100000, 0), Kavio::CTYPE_CONTAINER);
    EXPECT_EQ(properties->GetBool(0x100007, 0), 77);
    EXPECT_STREQ(properties->GetStringPtr(0x100010), L"COLOR:RGB:10,20,30;");
    Call<void>(kRelayout);
    EXPECT_TRUE(SameRect(RectOf(mask), RECT{0, 0, 200, 120}));
}

TEST_F(StackingTest, DrawingDrawsTheItemsWhereTheyAreAndTheBarAtTheRightEdge)
{
    MakeFilled(2);
    KavioHost::Canvas surface(400, 300);
    TakeCallLog();
    Call<void>(kDraw, static_cast<Kavio::IUICanvas*>(&surface), 5, 7);
    const std::wstring bar = L"VScrollBar:" + std::to_wstring(Bar()) + L".Draw";
    EXPECT_EQ(TakeCallLog({L"Container:" + std::to_wstring(ids[0]) + L".Draw",
                           L"Container:" + std::to_wstring(ids[1]) + L".Draw", bar}),
              (std::vector<std::wstring>{L"Container:" + std::to_wstring(ids[0]) + L".Draw(5,7)",
                                         L"Container:" + std::to_wstring(ids[1]) + L".Draw(5,37)",
                                         bar + L"(190,7)"}));
}

} // namespace dltest
