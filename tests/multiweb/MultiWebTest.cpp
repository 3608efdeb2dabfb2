// The tabbed web container in KVLCustom.dll on the stand-in host: its
// description, the strip's geometry, switching and closing with the
// OnMWSwitchTab event, reuse of open tabs, the pool, the pages it drives
// (Trident browsers of the type map) and those it leaves alone, tab titles,
// and its subscriptions. Slots are called by number.
#include "tests/support/ModuleHostTest.h"

#include "host/ui/HostBag.h"

#include <kavio/HostControlTypes.h>

#include <algorithm>

namespace {

using kvltest::CallSlot;
using kvltest::TakeCallLog;

constexpr unsigned kMultiWeb = 0x01F00009;
const wchar_t kTabItem[] = L"MultiWebTabItem.kvl";
const wchar_t kPlainPage[] = L"multiweb_layouts/PlainPage.kvl";

// Positions in the control's function table. CallSlot takes the signature from each call, so the
// compiler cannot catch a wrong number or argument type; a change of the interface has to be
// followed here by hand.
enum Slot : int {
    kGetTypeID = 47,
    kGetInterfaceName = 62,
    kShowSubWeb = 65,
    kCloseSubWeb = 66,
    kGetTabCount = 67,
    kGetWebID = 68,
    kSetTabTitle = 69,
    kComponentFinalize = 70,
};

// Ids from the container's own description, checked in full by the first test. The defaults listed
// there (left margin 44, right margin 124, height 42, item width 200) are the source of the
// coordinates expected further down.
enum Prop : unsigned {
    kTabMarginLeft = 0x1100800,
    kTabMarginBottom = 0x1100802,
    kTabHeight = 0x1100803,
    kTabItemInterval = 0x1100805,
    kTabItemLayout = 0x1100806,
    kWebLayout = 0x1100807,
};

// Works on one container at a time: MakeContainer overwrites `handle` and `container`, and the
// helpers call through `container` without a null test, so a test must assert on the returned
// handle before it uses them.
class MultiWebTest : public kvltest::ModuleHostTest {
protected:
    MultiWebTest() : ModuleHostTest(900, 700) {}

    // A container at `rect` with the host's tab item, the plain page for
    // unmapped types, a script bound to OnMWSwitchTab and `props`.
    int MakeContainer(RECT rect = RECT{0, 0, 800, 600}, const Props& props = {})
    {
        handle = Make(kMultiWeb, L"Tabs", rect, [&](Kavio::IVariableParam* bag) {
            bag->SetString(kTabItemLayout, kTabItem);
            bag->SetString(kWebLayout, kPlainPage);
            // 0x400000 + 42 is 0x40002A, the id under which the description lists OnMWSwitchTab.
            bag->SetString(0x400000 + 42, L"on_switch");
            bag->SetInt(10, 1);
            // Runs last, so a test can override the values set above.
            if (props)
                props(bag);
        });
        container = handle ? lib->GetControl(handle) : nullptr;
        return handle;
    }
    int Show(const wchar_t* title, const wchar_t* url, bool reuse = false, const wchar_t* type = L"Plain",
             const wchar_t* key = nullptr)
    {
        // Gives the handle of the tab's item, or 0 when the tab is refused or cannot be built. The
        // default type "Plain" is not in the type map, so such tabs get the page named by
        // kWebLayout.
        return CallSlot<int>(container, kShowSubWeb, title, url, reuse, type, key);
    }
    // With `keep` the item and its page survive, hidden, in the pool; without it both are
    // destroyed. False means the item is not an open tab.
    bool Close(int item, bool keep) { return CallSlot<bool>(container, kCloseSubWeb, item, keep); }
    // The handle of the page that belongs to the item, or 0 once the tab is no longer open.
    int Web(int item) { return CallSlot<int>(container, kGetWebID, item); }
    int Count() { return CallSlot<int>(container, kGetTabCount); }
    // The tab item's Selected as the host control reports it.
    int Selected(int item)
    {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        lib->GetControl(item)->GetProperty(bag.get());
        return bag->GetInt(Kavio::HostProp::Selected, 0);
    }
    std::vector<int> SelectedStates(const std::vector<int>& items)
    {
        std::vector<int> states;
        for (int item : items)
            states.push_back(Selected(item));
        return states;
    }
    void Click(int item)
    {
        // The tab item's layout ends its caption at 170 of 200, so x = 185 falls on the item's
        // bare area to the right of icon and caption.
        Send(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(185, 18));
        Send(item, WM_LBUTTONUP, 0, MAKELPARAM(185, 18));
    }
    std::string Switched(int item, const std::string& title, const std::string& url, const std::string& key = "")
    {
        return "on_switch(o," + std::to_string(handle) + "," + std::to_string(item) + ",'" + title + "','" + url +
               "','" + key + "')";
    }

    int handle = 0;
    Kavio::IControl* container = nullptr;
};

} // namespace

TEST_F(MultiWebTest, DescribesItselfExactlyAsItsTable)
{
    kvltest::ExpectDescription(host.ControlModule(), kMultiWeb, L"MultiWebCtrl", L"ZR浏览器组件",
                               {
                                   {0x1100800, 0, L"TabMarginLeft", 0, L"int", L"44"},
                                   {0x1100801, 0, L"TabMarginRight", 0, L"int", L"124"},
                                   {0x1100802, 0, L"TabMarginBottom", 0, L"int", L"0"},
                                   {0x1100803, 0, L"TabHeight", 0, L"int", L"42"},
                                   {0x1100804, 0, L"TabItemDefWidth", 0, L"int", L"200"},
                                   {0x1100805, 0, L"TabItemInterval", 0, L"int", L"0"},
                                   {0x1100806, 1, L"TabItemLayout", 0, L"string", L""},
                                   {0x1100807, 1, L"WebLayout", 0, L"string", L""},
                                   {0x40002A, 1, L"OnMWSwitchTab", 1, L"string", L""},
                               });
    ASSERT_GT(MakeContainer(), 0);
    EXPECT_EQ(CallSlot<unsigned>(container, kGetTypeID), kMultiWeb);
    EXPECT_STREQ(CallSlot<const wchar_t*>(container, kGetInterfaceName), L"IMultiWeb");
}

TEST_F(MultiWebTest, TabItemsStandOnTheStripsBottomEdgeAndShareItsWidth)
{
    // The room for items is the container's width less the margins, 800 - 44 - 124 = 632. Items
    // keep the default width of 200 while they and their gaps fit; otherwise they share what the
    // gaps leave, so four tabs with gaps of 20 get (632 - 60) / 4 = 143 and the second starts at
    // 44 + 143 + 20 = 207. At width 150 the room is negative: the width stops at 0 and only the
    // gap of 10 separates the items.
    const struct {
        int width;
        int interval;
        int tabs;
        std::vector<LONG> lefts;
        int itemWidth;
    } cases[] = {
        {800, 0, 3, {44, 244, 444}, 200},        // 632 available, 600 needed
        {800, 0, 4, {44, 202, 360, 518}, 158},   // 632 / 4
        {800, 10, 3, {44, 254, 464}, 200},       // 620 needed
        {800, 20, 4, {44, 207, 370, 533}, 143},  // (632 - 60) / 4
        {150, 10, 2, {44, 54}, 0},               // no room left for the gaps
    };
    for (const auto& c : cases) {
        ASSERT_GT(MakeContainer(RECT{0, 0, c.width, 600},
                                [&](Kavio::IVariableParam* bag) { bag->SetInt(kTabItemInterval, c.interval); }),
                  0);
        std::vector<int> items;
        for (int i = 0; i < c.tabs; ++i)
            items.push_back(Show(L"t", L"http://site.test/"));
        // Measured only after the last tab is in, because a further tab can narrow and move the
        // earlier ones.
        std::vector<LONG> lefts;
        for (int item : items) {
            const RECT r = RectOf(item);
            lefts.push_back(r.left);
            EXPECT_EQ(r.right - r.left, c.itemWidth) << c.width << "/" << c.tabs;
            EXPECT_EQ(r.bottom, 42);
            EXPECT_EQ(r.top, 42 - 36) << "an item keeps its own height";
        }
        EXPECT_EQ(lefts, c.lefts) << c.width << "/" << c.interval << "/" << c.tabs;
        // The next round makes a container of its own and overwrites `handle`, so this one has to
        // go while its handle is still known.
        lib->DestroyChild(handle);
    }
}

TEST_F(MultiWebTest, SwitchingSelectsOneItemAndTellsTheScriptOnce)
{
    ASSERT_GT(MakeContainer(), 0);
    const int a = Show(L"A", L"http://a.test/", false, L"Plain", L"ka");
    const int b = Show(L"B", L"http://b.test/");
    // A new tab becomes current at once, so two Show calls give two events without a click.
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Switched(a, "A", "http://a.test/", "ka"),
                                                       Switched(b, "B", "http://b.test/")}));
    EXPECT_EQ(SelectedStates({a, b}), (std::vector<int>{0, 1}));
    // The host's listener gets the same two switches as events, beside the script calls.
    EXPECT_EQ(events.TypesFrom(handle), (std::vector<int>{0x1300800, 0x1300800}));

    Click(a);
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Switched(a, "A", "http://a.test/", "ka")}));
    EXPECT_EQ(SelectedStates({a, b}), (std::vector<int>{1, 0}));
    Click(a);
    EXPECT_TRUE(TakeScripts().empty()) << "a click on the current tab switches nothing";
}

TEST_F(MultiWebTest, ClosingTheCurrentTabMakesItsRightElseItsLeftNeighbourCurrent)
{
    ASSERT_GT(MakeContainer(), 0);
    const int a = Show(L"A", L"http://a.test/");
    const int b = Show(L"B", L"http://b.test/");
    const int c = Show(L"C", L"http://c.test/");
    // Making the middle tab current gives it a neighbour on both sides, so the close below shows
    // which one is preferred.
    Click(b);
    // Throws away the events of the set-up, so the next comparison sees only what the close
    // causes.
    TakeScripts();
    const int pageB = Web(b);
    ASSERT_NE(pageB, 0);
    EXPECT_TRUE(Close(b, false));
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Switched(c, "C", "http://c.test/")}));
    EXPECT_EQ(lib->GetControl(b), nullptr);
    EXPECT_EQ(lib->GetControl(pageB), nullptr);
    // C moves from the third place to the second: 44 + 200 = 244.
    EXPECT_EQ(RectOf(c).left, 244) << "the strip closes up";

    EXPECT_TRUE(Close(c, false));
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Switched(a, "A", "http://a.test/")}));
    EXPECT_TRUE(Close(a, false));
    // With no tab left there is nothing to switch to, so closing the last one sends no event.
    EXPECT_TRUE(TakeScripts().empty());
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(Close(a, false)) << "no longer open";
    EXPECT_EQ(Web(a), 0);
}

TEST_F(MultiWebTest, ReuseFindsAnOpenTabByKeyOrByTitleAndUrl)
{
    ASSERT_GT(MakeContainer(), 0);
    const int keyed = Show(L"A", L"http://a.test/", false, L"Plain", L"k");
    const int other = Show(L"B", L"http://b.test/");
    // A null key compares title and url, a non-null key compares the key instead, and in both
    // cases the type must match too. B was opened without a key and counts as having an empty one,
    // which is why the third row finds it in spite of its different url. The rows build on each
    // other: the last two add tabs, so they have to stay behind the rows that expect B to be
    // found.
    const struct {
        const wchar_t* title;
        const wchar_t* url;
        const wchar_t* type;
        const wchar_t* key;
        int expected; // 0: a new tab
    } cases[] = {
        {L"B", L"http://b.test/", L"Plain", nullptr, other},
        {L"X", L"http://other.test/", L"Plain", L"k", keyed},   // the key decides
        {L"B", L"http://other.test/", L"Plain", L"", other},    // an empty key is a key: B's
        {L"B", L"http://b.test/", L"Other", nullptr, 0},        // another type
        {L"b", L"http://b.test/", L"Plain", nullptr, 0},        // case counts
    };
    for (const auto& c : cases) {
        const int before = Count();
        const int id = Show(c.title, c.url, true, c.type, c.key);
        if (c.expected != 0) {
            EXPECT_EQ(id, c.expected);
            EXPECT_EQ(Count(), before);
        } else {
            EXPECT_NE(id, 0);
            EXPECT_EQ(Count(), before + 1);
        }
    }
    const int before = Count();
    // Title, url and type are those of B, and only the missing reuse flag makes this a new tab.
    EXPECT_NE(Show(L"B", L"http://b.test/"), other);
    EXPECT_EQ(Count(), before + 1) << "without reuse every call adds a tab";
}

TEST_F(MultiWebTest, RefusesNullTextsAndUndoesAHalfBuiltTab)
{
    ASSERT_GT(MakeContainer(), 0);
    EXPECT_EQ(Show(nullptr, L"u"), 0);
    EXPECT_EQ(Show(L"t", nullptr), 0);
    // Here the type is null as well as the key. A null key alone is accepted elsewhere, so the
    // null type is what gets the call refused. The casts give CallSlot real pointer types to
    // deduce, where a bare nullptr would have a type of its own.
    EXPECT_EQ(CallSlot<int>(container, kShowSubWeb, L"t", L"u", false, static_cast<const wchar_t*>(nullptr),
                            static_cast<const wchar_t*>(nullptr)),
              0);
    EXPECT_EQ(TakeLog(L"Invalid Param").size(), 3u);

    // A page layout that builds nothing: the item made for it goes again.
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    // Only the page layout is replaced; the tab item still builds, so the failure comes halfway,
    // with an item already made.
    bag->SetString(kWebLayout, L"multiweb_layouts/Missing.kvl");
    container->SetProperty(bag.get());
    // Cleared so that the one DestroyChild counted below can only be the undoing of this failed
    // tab.
    KavioHost::ClearCallLog();
    EXPECT_EQ(Show(L"t", L"http://t.test/"), 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(TakeLog(L"[CMultiWeb] CreateItem Failed.").size(), 1u);
    EXPECT_EQ(TakeCallLog({L"UILib.DestroyChild"}).size(), 1u);
    EXPECT_FALSE(CallSlot<bool>(container, kSetTabTitle, 12345, L"x"));
}

TEST_F(MultiWebTest, SetTabTitleRenamesTheItemAndItsCaption)
{
    ASSERT_GT(MakeContainer(), 0);
    const int item = Show(L"Old", L"http://a.test/");
    EXPECT_TRUE(CallSlot<bool>(container, kSetTabTitle, item, L"New"));
    KavioHost::UniqueBag itemBag(KavioHost::NewBag());
    lib->GetControl(item)->GetProperty(itemBag.get());
    EXPECT_STREQ(itemBag->GetStringPtr(Kavio::HostProp::ItemCaption), L"New");
    KavioHost::UniqueBag captionBag(KavioHost::NewBag());
    // The title is held in two controls, the item and its TabCaption child, and both have to
    // change.
    lib->GetControl(Find(L"TabCaption", item))->GetProperty(captionBag.get());
    EXPECT_STREQ(captionBag->GetStringPtr(Kavio::HostProp::Caption), L"New");
    // A click on the current tab sends nothing, so another tab must be current before a click on
    // this item can show which title the event carries.
    Click(Show(L"Other", L"http://b.test/"));
    TakeScripts();
    Click(item);
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{Switched(item, "Old", "http://a.test/")}))
        << "the tab's record keeps its title";
}

// The type map's pages are Trident browsers: the container hides, navigates,
// places and shows them, and the pool hands a kept one to the next tab.
TEST_F(MultiWebTest, BrowserPagesArePlacedBelowTheStripAndPooledWhenKept)
{
    ASSERT_GT(MakeContainer(RECT{10, 30, 810, 630},
                            [](Kavio::IVariableParam* bag) { bag->SetInt(kTabMarginBottom, 5); }),
              0);
    TakeLog(L"");
    const int first = Show(L"One", L"http://one.test/?clientkey=secret", false, L"ZRTrident");
    ASSERT_NE(first, 0);
    const int page = Web(first);
    ASSERT_NE(page, 0);
    EXPECT_EQ(lib->GetControl(page)->GetTypeID(), 0x01F00001u);
    // The page takes the container's full width and begins at 30 + 42 + 5 = 77: the container's
    // top, the strip's height and the bottom margin set above.
    EXPECT_TRUE(kvltest::SameRect(RectOf(page), RECT{10, 77, 810, 630}));
    std::vector<std::wstring> log = TakeLog(L"[CZRWebBrowser]");
    // Index of the first log line that holds the text, or the log's size when none does, so a step
    // expected first fails its check if it was never logged.
    auto pos = [&](const std::wstring& text) {
        return std::find_if(log.begin(), log.end(),
                            [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; }) -
               log.begin();
    };
    // The browser must be hidden before it navigates and shown only afterwards.
    EXPECT_LT(pos(L"Show,browser_id=" + std::to_wstring(page) + L",show=0"),
              pos(L"Navigate,browser_id=" + std::to_wstring(page) + L",url=http://one.test/?"));
    EXPECT_LT(pos(L"Navigate,"), pos(L"show=1"));
    // The container's own log lines must leave out the value from the url's query.
    for (const std::wstring& line : TakeLog(L"[CMultiWeb]"))
        EXPECT_EQ(line.find(L"secret"), std::wstring::npos) << line;

    EXPECT_TRUE(Close(first, true));
    EXPECT_FALSE(Shown(first));
    // The item is only hidden and the page control still exists, which is what lets the pool hand
    // them out again.
    EXPECT_NE(lib->GetControl(page), nullptr) << "kept";
    TakeLog(L"");
    const int second = Show(L"Two", L"http://two.test/", false, L"ZRTrident");
    // Another title and url, yet the same item and page handles: the pair is taken over whole, and
    // the type is what the two tabs share.
    EXPECT_EQ(second, first);
    EXPECT_EQ(Web(second), page);
    EXPECT_TRUE(Shown(second));
    EXPECT_EQ(TakeLog(L"From Pool.").size(), 1u);
    EXPECT_NE(Show(L"Three", L"http://three.test/", false, L"ZRTrident"), first) << "the pool is empty again";

    // An unmapped type never takes from the pool.
    EXPECT_TRUE(Close(second, true));
    EXPECT_NE(Show(L"Plain", L"http://p.test/"), first);
}

TEST_F(MultiWebTest, AnItemComingBackFromThePoolIsSubscribedOnceAndFinalisationEndsEverySubscription)
{
    ASSERT_GT(MakeContainer(), 0);
    // A mapped type, because tabs of unmapped types are never served from the pool and the second
    // Show could not get this item back.
    const int pooled = Show(L"A", L"http://a.test/", false, L"ZRTrident");
    const int open = Show(L"B", L"http://b.test/");
    ASSERT_TRUE(Close(pooled, true));
    KavioHost::ClearCallLog();
    EXPECT_EQ(Show(L"C", L"http://c.test/", false, L"ZRTrident"), pooled);
    EXPECT_TRUE(TakeCallLog({L"UILib.AddUIEventListener"}).empty()) << "still subscribed from before";
    // Returned to the pool so that finalisation meets both kinds of item, one open and one pooled.
    ASSERT_TRUE(Close(pooled, true));

    KavioHost::ClearCallLog();
    CallSlot<void>(container, kComponentFinalize);
    std::vector<std::wstring> removed = TakeCallLog({L"UILib.RemoveUIEventListener"});
    // Cut at the first comma, a call keeps its name and the item's handle, and the other arguments
    // stay out of the comparison.
    for (std::wstring& call : removed)
        call = call.substr(0, call.find(L','));
    std::sort(removed.begin(), removed.end());
    std::vector<std::wstring> expected = {L"UILib.RemoveUIEventListener(" + std::to_wstring(pooled),
                                          L"UILib.RemoveUIEventListener(" + std::to_wstring(open)};
    // Both lists are sorted as text, so the order in which the subscriptions end does not matter,
    // while a missing or doubled removal still fails.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected) << "the open tab's item and the pooled one";
    TakeScripts();
    Click(open);
    EXPECT_TRUE(TakeScripts().empty());
}
