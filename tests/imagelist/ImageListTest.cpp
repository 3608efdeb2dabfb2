// The image list in KVLCustom.dll on the stand-in host: its description, its
// items and their subscriptions, stacking and the scroll bar, the click
// selection through the items' own mouse traffic, the focus, the background
// and finalisation. Messages go to the list or its items as the host delivers
// them; slots are called by number.
#include "tests/support/ModuleHostTest.h"

#include "host/log/CallLog.h"
#include "host/ui/LayerHost.h"

#include <kavio/HostControlTypes.h>
#include <kavio/ImageList.h>
#include <kavio/VScrollBar.h>

#include <algorithm>

namespace {

using kvltest::CallSlot;
using kvltest::Hex;
using kvltest::SameRect;
using kvltest::TakeCallLog;

constexpr unsigned kImageList = 0x01F00006;
const wchar_t kItem[] = L"imagelist_layouts/Item.kvl";
const wchar_t kTallItem[] = L"imagelist_layouts/TallItem.kvl";
const wchar_t kBroken[] = L"imagelist_layouts/Broken.kvl";

enum Slot : int {
    kGetTypeID = 47,
    kGetInterfaceName = 62,
    kSetItemCount = 65,
    kGetItemCount = 66,
    kGetItemID = 67,
    kGetItemIndex = 68,
    kInsertItem = 69,
    kInsertDefaultItem = 70,
    kRemoveItem = 71,
    kReserved72 = 72,
    kGetSelectedIndex = 73,
    kComponentFinalize = 74,
    kGetDLLRegistry = 75,
    kMoveEx = 76,
};

enum Prop : unsigned {
    kItemLayoutPath = 0x1100400,
    kItemCount = 0x1100401,
    kScrollBarImages = 0x1100304,
    kThumbStep = 0x1100305,
    kWheelStep = 0x1100306,
    kScrollBarWidth = 0x1100307,
};

std::wstring Num(int n)
{
    return std::to_wstring(n);
}

// A call-log entry without the listener's address: "UILib.AddUIEventListener(12)".
std::wstring WithoutSink(const std::wstring& entry)
{
    if (entry.find(L"Listener(") == std::wstring::npos)
        return entry;
    const size_t sink = entry.rfind(L",0x");
    return sink == std::wstring::npos ? entry : entry.substr(0, sink) + L")";
}

// The entries that begin with one of `prefixes`, listener addresses left
// out, then the call log is cleared.
std::vector<std::wstring> TakeCalls(const std::vector<std::wstring>& prefixes)
{
    std::vector<std::wstring> calls = TakeCallLog(prefixes);
    for (std::wstring& call : calls)
        call = WithoutSink(call);
    return calls;
}

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

class ImageListTest : public kvltest::ModuleHostTest {
protected:
    // A list of 160 x 120 at (10, 10) with the standard item layout, script
    // bindings for its two events and `props`.
    int MakeList(const Props& props = {}, RECT rect = RECT{10, 10, 170, 130})
    {
        handle = Make(kImageList, L"List", rect, [&](Kavio::IVariableParam* bag) {
            bag->SetString(kItemLayoutPath, kItem);
            bag->SetString(0x400000 + 42, L"on_select");
            bag->SetString(0x400000 + 43, L"on_lose_focus");
            bag->SetInt(10, 1);
            if (props)
                props(bag);
        });
        list = handle ? lib->GetControl(handle) : nullptr;
        return handle;
    }
    // A list with `count` standard items (30 high each).
    void MakeFilled(unsigned count)
    {
        ASSERT_GT(MakeList(), 0);
        Call<void>(kSetItemCount, count);
        ids = Ids();
        ASSERT_EQ(ids.size(), count);
        TakeScripts();
        TakeLog(L"[CImageList]");
        events.heard.clear();
    }
    template <class R, class... Args>
    R Call(int slot, Args... args)
    {
        return CallSlot<R>(list, slot, args...);
    }
    std::vector<int> Ids()
    {
        std::vector<int> result;
        const int count = Call<int>(kGetItemCount);
        for (int i = 0; i < count; ++i)
            result.push_back(Call<int>(kGetItemID, static_cast<unsigned>(i)));
        return result;
    }
    int Bar() { return Find(L"ListVScrollVert", handle); }
    std::string Selected(int id) { return "on_select(o," + std::to_string(handle) + "," + std::to_string(id) + ")"; }
    std::wstring Logged(int x, int y, int index)
    {
        return L"2 [CImageList] HitTest(x=" + Num(x) + L", y=" + Num(y) + L") => ItemIdx=" + Num(index);
    }

    int handle = 0;
    Kavio::IControl* list = nullptr;
    std::vector<int> ids;
};

TEST_F(ImageListTest, DescribesItselfExactlyAsItsTable)
{
    std::vector<kvltest::DescribedRow> rows = kvltest::kWindowPropertyRows;
    rows.insert(rows.end(), {
        {0x1100400, 1, L"ItemLayoutPath", 0, L"string", L""},
        {0x1100401, 2, L"ItemCount", 0, L"int", L"0"},
        // Background 0x100010 repeats the first window row's id: dropped.
        {0x1100304, 1, L"VScrollBarImgCfg", 0, L"resfile", L"0"},
        {0x1100307, 2, L"VScrollBarWidth", 0, L"int", L"15"},
        {0x1100305, 2, L"VScrollBarThumbStep", 0, L"int", L"1"},
        {0x1100306, 2, L"VScrollBarWheelStep", 0, L"int", L"50"},
        {0x40002A, 1, L"OnItemSelect", 1, L"string", L""},
        {0x40002B, 1, L"OnLoseFocus", 1, L"string", L""},
    });
    kvltest::ExpectDescription(host.ControlModule(), kImageList, L"ImageList", L"自定义控件", rows);
}

TEST_F(ImageListTest, AnswersAsTheImageList)
{
    ASSERT_GT(MakeList(), 0);
    EXPECT_EQ(Call<unsigned>(kGetTypeID), kImageList);
    EXPECT_STREQ(Call<const wchar_t*>(kGetInterfaceName), L"IImageList");
    wchar_t registry[64] = L"";
    Call<void>(kGetDLLRegistry, L"C:\\settings", registry, 64);
    EXPECT_STREQ(registry, L"C:\\settings") << "slot 75 is GetDLLRegistry";
    for (int value : {0, 1, -1, 72})
        EXPECT_FALSE(Call<bool>(kReserved72, value));
}

// The items keep their own left edge and width and stack from the top; the
// count of the first bag is built at WM_CREATE, and one given later waits.
TEST_F(ImageListTest, ItemCountIsBuiltAtCreationAndStacked)
{
    ASSERT_GT(MakeList([](Kavio::IVariableParam* bag) { bag->SetDword(kItemCount, 3); }), 0);
    ids = Ids();
    ASSERT_EQ(ids.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.Tree()->GetParent(ids[i]), handle);
        EXPECT_TRUE(SameRect(RectOf(ids[i]), RECT{5, 30 * i, 155, 30 * i + 30})) << i;
        EXPECT_TRUE(Shown(ids[i])) << i;
        EXPECT_EQ(Call<int>(kGetItemIndex, ids[i]), i);
    }
    EXPECT_EQ(Call<int>(kGetItemID, 3u), 0);
    EXPECT_EQ(Call<int>(kGetItemIndex, 12345), -1);

    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(kItemCount, 5);
    list->SetProperty(bag.get());
    EXPECT_EQ(Call<int>(kGetItemCount), 3) << "ItemCount after WM_CREATE waits for SetItemCount";
}


// A rebuild unsubscribes each inserted item before it destroys it, then
// builds the count anew from the standard layout; the creation counter only
// grows. A layout that cannot be built gives fewer items; a count past the
// bound is refused.
TEST_F(ImageListTest, SetItemCountUnsubscribesBeforeItDestroys)
{
    MakeFilled(2);
    const int inserted = Call<int>(kInsertItem, 1u, kTallItem);
    ASSERT_NE(inserted, 0);
    Send(handle, WM_LBUTTONDOWN, 0, At(20, 5));
    ASSERT_EQ(Call<int>(kGetSelectedIndex), 0);
    TakeCallLog();
    Call<void>(kSetItemCount, 2u);
    const std::wstring h = Num(handle);
    EXPECT_EQ(TakeCalls({L"UILib.DestroyChild", L"UILib.RemoveUIEventListener", L"UILib.RestoreFromXMLNode"}),
              (std::vector<std::wstring>{
                  L"UILib.DestroyChild(" + Num(ids[0]) + L")",
                  L"UILib.RemoveUIEventListener(" + Num(inserted) + L")",
                  L"UILib.DestroyChild(" + Num(inserted) + L")",
                  L"UILib.DestroyChild(" + Num(ids[1]) + L")",
                  L"UILib.RestoreFromXMLNode(" + h + L"," + kItem + L",3,1)",
                  L"UILib.RestoreFromXMLNode(" + h + L"," + kItem + L",4,1)",
              }));
    EXPECT_EQ(Ids().size(), 2u);
    EXPECT_EQ(Call<int>(kGetSelectedIndex), -1);

    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetString(kItemLayoutPath, kBroken);
    list->SetProperty(bag.get());
    Call<void>(kSetItemCount, 2u);
    EXPECT_EQ(Call<int>(kGetItemCount), 0);

    bag->SetString(kItemLayoutPath, kItem);
    list->SetProperty(bag.get());
    Call<void>(kSetItemCount, 1u);
    TakeCallLog();
    Call<void>(kSetItemCount, 10001u);
    EXPECT_EQ(Call<int>(kGetItemCount), 1) << "refused: nothing destroyed, nothing built";
    EXPECT_TRUE(TakeCallLog({L"UILib.DestroyChild", L"UILib.RestoreFromXMLNode"}).empty());
}

// An inserted item is subscribed; RemoveItem unsubscribes it before it
// destroys it. Bad indices and null paths build nothing; a failed build still
// counts.
TEST_F(ImageListTest, InsertAndRemoveItems)
{
    MakeFilled(2);
    TakeCallLog();
    EXPECT_EQ(Call<int>(kInsertItem, 3u, kItem), 0);
    EXPECT_EQ(Call<int>(kInsertItem, 0u, static_cast<const wchar_t*>(nullptr)), 0);
    EXPECT_TRUE(TakeCallLog({L"UILib.RestoreFromXMLNode"}).empty());

    const std::wstring h = Num(handle);
    const int top = Call<int>(kInsertItem, 0u, kTallItem);
    ASSERT_NE(top, 0);
    EXPECT_EQ(TakeCalls({L"UILib.RestoreFromXMLNode", L"UILib.AddUIEventListener"}),
              (std::vector<std::wstring>{L"UILib.RestoreFromXMLNode(" + h + L"," + kTallItem + L",2,1)",
                                         L"UILib.AddUIEventListener(" + Num(top) + L")"}));
    EXPECT_EQ(Ids(), (std::vector<int>{top, ids[0], ids[1]}));
    EXPECT_TRUE(SameRect(RectOf(top), RECT{0, 0, 100, 50}));
    EXPECT_TRUE(SameRect(RectOf(ids[0]), RECT{5, 50, 155, 80}));
    EXPECT_TRUE(SameRect(RectOf(ids[1]), RECT{5, 80, 155, 110}));

    const int last = Call<int>(kInsertDefaultItem, 3u);
    ASSERT_NE(last, 0);
    EXPECT_EQ(TakeCalls({L"UILib.RestoreFromXMLNode"}),
              (std::vector<std::wstring>{L"UILib.RestoreFromXMLNode(" + h + L"," + kItem + L",3,1)"}));
    EXPECT_EQ(Call<int>(kInsertItem, 0u, kBroken), 0);
    EXPECT_EQ(Call<int>(kGetItemCount), 4);
    TakeCallLog();
    Call<int>(kInsertDefaultItem, 0u);
    EXPECT_EQ(TakeCalls({L"UILib.RestoreFromXMLNode"}),
              (std::vector<std::wstring>{L"UILib.RestoreFromXMLNode(" + h + L"," + kItem + L",5,1)"}))
        << "the failed build used 4";
    ASSERT_TRUE(Call<bool>(kRemoveItem, 0u));

    EXPECT_FALSE(Call<bool>(kRemoveItem, 4u));
    TakeCallLog();
    ASSERT_TRUE(Call<bool>(kRemoveItem, 0u));
    EXPECT_EQ(TakeCalls({L"UILib.RemoveUIEventListener", L"UILib.DestroyChild"}),
              (std::vector<std::wstring>{L"UILib.RemoveUIEventListener(" + Num(top) + L")",
                                         L"UILib.DestroyChild(" + Num(top) + L")"}));
    EXPECT_EQ(lib->GetControl(top), nullptr);
    EXPECT_TRUE(SameRect(RectOf(ids[0]), RECT{5, 0, 155, 30}));
    ASSERT_TRUE(Call<bool>(kRemoveItem, 0u));
    EXPECT_EQ(TakeCalls({L"UILib.RemoveUIEventListener", L"UILib.DestroyChild"}),
              (std::vector<std::wstring>{L"UILib.DestroyChild(" + Num(ids[0]) + L")"}))
        << "an item of SetItemCount had no subscription of its own";
    EXPECT_EQ(Ids(), (std::vector<int>{ids[1], last}));
}

// The bar shows while the content is taller than the list, 2 pixels off its
// right edge; the wheel scrolls in whole notches of the wheel step and the
// thumb in thumb steps, both clamped.
TEST_F(ImageListTest, TheScrollBarTheWheelAndTheThumb)
{
    MakeFilled(4);
    const int bar = Bar();
    ASSERT_NE(bar, 0);
    EXPECT_FALSE(Shown(bar)) << "120 of content in 120 of list";
    TakeCallLog();
    Call<int>(kInsertDefaultItem, 4u);
    EXPECT_TRUE(Shown(bar));
    EXPECT_TRUE(SameRect(RectOf(bar), RECT{143, 0, 158, 120}));
    const std::wstring b = L"VScrollBar:" + Num(bar) + L".";
    EXPECT_EQ(TakeCallLog({b + L"SetScrollInfo"}), (std::vector<std::wstring>{b + L"SetScrollInfo(150,120,1,0,1)"}));
    ids = Ids();

    TakeLog(L"OnMouseWheel");
    Send(handle, WM_MOUSEWHEEL, MAKEWPARAM(0, 119), 0);
    EXPECT_EQ(RectOf(ids[0]).top, 0);
    Send(handle, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
    EXPECT_EQ(TakeLog(L"OnMouseWheel"),
              (std::vector<std::wstring>{L"3 [CDraggableList] OnMouseWheel, delta=119, offsetY=0",
                                         L"3 [CDraggableList] OnMouseWheel, delta=-240, offsetY=-100"}));
    EXPECT_FALSE(Shown(ids[0])) << "clamped to -30: the first item ends at 0";
    EXPECT_TRUE(SameRect(RectOf(ids[1]), RECT{5, 0, 155, 30}));
    EXPECT_EQ(static_cast<Kavio::IVScrollBar*>(lib->GetControl(bar))->GetScrollPos(), 30);

    SCROLLINFO info = {sizeof(info), SIF_POS, 0, 0, 0, 10, 0};
    KavioHost::UniqueBag notice(KavioHost::NewBag());
    notice->SetInt(4, 0x300C00);
    notice->SetInt(0x300C01, 0);
    notice->SetDword(0x300C02, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(&info)));
    EXPECT_EQ(Send(handle, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(notice.get())), 1);
    EXPECT_EQ(TakeLog(L"OnThumbPosChanged"),
              (std::vector<std::wstring>{L"3 [CDraggableList] OnThumbPosChanged pos=10"}));
    EXPECT_TRUE(SameRect(RectOf(ids[0]), RECT{5, -10, 155, 20}));
    notice->SetInt(0x300C01, 1);
    info.nPos = 0;
    Send(handle, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(notice.get()));
    EXPECT_EQ(RectOf(ids[0]).top, -10) << "only code 0 counts";
}

// Press and release on one item select it: the script hears its id and
// listeners find it in key 0x1100402. The selected index follows the last
// press or release; a release below the items selects nothing.
TEST_F(ImageListTest, AClickOnOneItemSelectsIt)
{
    MakeFilled(3);
    std::vector<int> selected;
    events.onEvent = [&](int source, Kavio::IVariableParam* bag) {
        if (source == handle && bag->GetInt(4, 0) == Kavio::UIEVENT_IL_ITEM_SELECT)
            selected.push_back(bag->GetInt(Kavio::IL_KEY_ITEM_ID, 0));
    };
    Send(ids[2], WM_LBUTTONDOWN, MK_LBUTTON, At(10, 15));
    EXPECT_EQ(Call<int>(kGetSelectedIndex), 2);
    Send(ids[2], WM_LBUTTONUP, 0, At(12, 16));
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Selected(ids[2])}));
    EXPECT_EQ(selected, (std::vector<int>{ids[2]}));
    EXPECT_EQ(TakeLog(L"[CImageList]"), (std::vector<std::wstring>{Logged(15, 75, 2), Logged(17, 76, 2)}))
        << "in the list's coordinates: the items stand at x 5";

    Send(ids[1], WM_LBUTTONDOWN, MK_LBUTTON, At(10, 15));
    Send(ids[0], WM_LBUTTONUP, 0, At(10, 15));
    EXPECT_TRUE(TakeScripts().empty());
    EXPECT_EQ(Call<int>(kGetSelectedIndex), 0);
    Send(ids[0], WM_LBUTTONUP, 0, At(10, 15));
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Selected(ids[0])})) << "a release without a press";

    Send(handle, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 100));
    EXPECT_EQ(Call<int>(kGetSelectedIndex), -1);
    Send(handle, WM_LBUTTONUP, 0, At(20, 100));
    EXPECT_TRUE(TakeScripts().empty());
    EXPECT_EQ(selected.size(), 2u);
}

// Each message reaches the list once, whichever subscriptions its source lies
// under: the list's own messages are not sent back to it, and an inserted
// item's, which both the item's subscription and the list's hear, go once.
TEST_F(ImageListTest, EveryMessageReachesTheListOnce)
{
    MakeFilled(1);
    const int inserted = Call<int>(kInsertDefaultItem, 1u);
    ASSERT_NE(inserted, 0);
    Call<int>(kInsertDefaultItem, 2u);
    Call<int>(kInsertDefaultItem, 3u);
    Call<int>(kInsertDefaultItem, 4u); // 150 of content: the bar shows
    const struct {
        const char* source;
        int handle;
        UINT message;
        size_t hitTests;
    } kCases[] = {
        {"an item of SetItemCount", ids[0], WM_LBUTTONDOWN, 1},
        {"an inserted item", inserted, WM_LBUTTONDOWN, 1},
        {"a control inside an inserted item", Find(L"Caption", inserted), WM_LBUTTONDOWN, 1},
        {"the list itself", handle, WM_LBUTTONDOWN, 1},
        {"the scroll bar, pressed", Bar(), WM_LBUTTONDOWN, 1},
        {"the scroll bar, released", Bar(), WM_LBUTTONUP, 0},
        {"an inserted item, released", inserted, WM_LBUTTONUP, 1},
    };
    for (const auto& row : kCases) {
        ASSERT_NE(row.handle, 0) << row.source;
        TakeLog(L"[CImageList]");
        Send(row.handle, row.message, 0, At(3, 3));
        EXPECT_EQ(TakeLog(L"[CImageList]").size(), row.hitTests) << row.source;
    }
}

// Losing the focus to a control outside the list fires OnLoseFocus; to one
// inside it, nothing. Shown, the list takes the focus.
TEST_F(ImageListTest, TheFocus)
{
    MakeFilled(2);
    Kavio::ILayerManager* manager = host.LayerManager();
    manager->SetFocus(handle);
    manager->SetFocus(ids[0]);
    EXPECT_TRUE(TakeScripts().empty());
    manager->SetFocus(handle);
    manager->SetFocus(window);
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{"on_lose_focus(o," + std::to_string(handle) + ")"}));
    EXPECT_EQ(events.TypesFrom(handle), (std::vector<int>{Kavio::UIEVENT_IL_LOSE_FOCUS}));

    list->Show(FALSE);
    EXPECT_EQ(manager->GetFocus(), window);
    list->Show(TRUE);
    EXPECT_EQ(manager->GetFocus(), handle);
}

// The background layer takes the bag, and is painted again, and the list's
// size; resizing moves nothing else.
TEST_F(ImageListTest, TheBackgroundFollowsTheSizeAlone)
{
    MakeFilled(2);
    const auto count = [](const std::vector<std::wstring>& calls, const wchar_t* operation) {
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::wstring& call) { return call.find(operation) != std::wstring::npos; });
    };
    TakeCallLog();
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetString(0x100010, L"COLOR:RGB:10,20,30;");
    list->SetProperty(bag.get());
    std::vector<std::wstring> background = TakeCallLog({L"BGLayer"});
    EXPECT_EQ(count(background, L".SetProperties(bag)"), 1) << ::testing::PrintToString(background);
    EXPECT_EQ(count(background, L".Draw(10,10)"), 1) << ::testing::PrintToString(background);

    RECT bigger = {10, 10, 210, 200};
    list->Move(&bigger);
    background = TakeCallLog({L"BGLayer", L"Container:" + Num(ids[0]) + L".Move"});
    EXPECT_EQ(count(background, L".SetSize(200,190)"), 1) << ::testing::PrintToString(background);
    EXPECT_EQ(count(background, L".Move("), 0) << ::testing::PrintToString(background);
    EXPECT_TRUE(SameRect(RectOf(ids[1]), RECT{5, 30, 155, 60}));
}

// Finalisation removes the list's own subscription and every inserted item's,
// and takes the background layer out of the layer host.
TEST_F(ImageListTest, FinalisationRemovesEverySubscriptionAndTheBackground)
{
    const int layers = host.RootLayerHost().LayerCount();
    ASSERT_GT(MakeList(), 0);
    const std::vector<std::wstring> own = TakeCallLog({L"UILib.AddUIEventListener"});
    ASSERT_EQ(own.size(), 1u);
    Call<void>(kSetItemCount, 1u);
    Call<int>(kInsertDefaultItem, 1u);
    Call<int>(kInsertItem, 2u, kTallItem);
    const std::vector<std::wstring> items = TakeCallLog({L"UILib.AddUIEventListener"});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[0].substr(items[0].rfind(L',')), own[0].substr(own[0].rfind(L',')))
        << "the items' sink is not the list's";
    EXPECT_GT(host.RootLayerHost().LayerCount(), layers);

    lib->DestroyChild(handle);
    std::vector<std::wstring> removed = TakeCallLog({L"UILib.RemoveUIEventListener"});
    std::sort(removed.begin(), removed.end());
    std::vector<std::wstring> added = {own[0], items[0], items[1]};
    for (std::wstring& entry : added)
        entry.replace(0, std::wstring(L"UILib.Add").size(), L"UILib.Remove");
    std::sort(added.begin(), added.end());
    EXPECT_EQ(removed, added);
    EXPECT_EQ(host.RootLayerHost().LayerCount(), layers);
}

// A listener may destroy the list when it hears the selection.
TEST_F(ImageListTest, AListenerMayDestroyTheListOnASelection)
{
    MakeFilled(2);
    events.onEvent = [&](int source, Kavio::IVariableParam* bag) {
        if (source == handle && bag->GetInt(4, 0) == Kavio::UIEVENT_IL_ITEM_SELECT)
            lib->DestroyChild(handle);
    };
    Send(ids[1], WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    Send(ids[1], WM_LBUTTONUP, 0, At(10, 10));
    EXPECT_EQ(lib->GetControl(handle), nullptr);
    EXPECT_EQ(lib->GetControl(ids[1]), nullptr);
}

// Made without a host, the list refuses every item operation.
TEST_F(ImageListTest, WithoutAHostNothingIsBuilt)
{
    using CreateComponentFn = Kavio::IComponent* (*)(int, unsigned);
    auto create = reinterpret_cast<CreateComponentFn>(
        reinterpret_cast<void*>(GetProcAddress(host.ControlModule(), "CreateComponent")));
    ASSERT_NE(create, nullptr);
    Kavio::IComponent* component = create(static_cast<int>(kImageList), 0);
    ASSERT_NE(component, nullptr);
    list = static_cast<Kavio::IControl*>(component);
    Call<void>(kSetItemCount, 3u);
    EXPECT_EQ(Call<int>(kGetItemCount), 0);
    EXPECT_EQ(Call<int>(kInsertItem, 0u, kItem), 0);
    EXPECT_EQ(Call<int>(kInsertDefaultItem, 0u), 0);
    EXPECT_FALSE(Call<bool>(kRemoveItem, 0u));
    EXPECT_EQ(Call<int>(kGetItemID, 0u), 0);
    EXPECT_EQ(Call<int>(kGetItemIndex, 1), -1);
    EXPECT_EQ(Call<int>(kGetSelectedIndex), -1);
    CallSlot<void>(component, 2, 0);
}

} // namespace
