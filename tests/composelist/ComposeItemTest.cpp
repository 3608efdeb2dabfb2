// The compose item on the stand-in host: built from the title and panel
// layouts of the tests as children of a host container that stands for the
// compose list, driven through IComposeItem's slots by number, and telling
// a fake owner of its folds. The title's releases arrive as the host
// delivers them (the layer manager's SendMessage, then the message event to
// the title's listeners).
#include "controls/composelist/ComposeItem.h"
#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/PublishedServices.h"
#include "tests/support/SlotCall.h"

#include <kavio/Control.h>
#include <kavio/ControlTree.h>
#include <kavio/LayerManager.h>
#include <kavio/UILib.h>
#include <kavio/UILibEvent.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "tests/support/Rects.h"

using kvltest::CallSlot;
using kvltest::Hex;
using kvltest::TakeCallLog;

namespace {

enum ItemSlot {
    kInit = 0, kSetIndex = 1, kLayout = 2, kShow = 3, kSetTitleLayout = 4, kSetPanelLayout = 5, kGetHeight = 6,
    kGetTitleID = 7, kGetPanelID = 8, kGetTitleHeight = 9, kGetPanelHeight = 10, kIsExpanded = 11,
    kSetPanelHeight = 12, kIsSupportExpand = 13, kExpand = 14,
};
enum SinkSlot { kGetVersion = 0, kOnUIEvent = 1 };

const int kMessageEvent = 0x300010;
const wchar_t kTitle[] = L"composelist_layouts/Title.kvl";
const wchar_t kPanel[] = L"composelist_layouts/Panel.kvl";
const wchar_t kPanel2[] = L"composelist_layouts/Panel2.kvl";

using Told = std::pair<int, int>; // index, title id

class FakeOwner final : public Kavio::IComposeItemEvt {
public:
    std::vector<Told> told;
    std::function<void()> onTold;

    int OnItemExpandChanged(int index, int titleId) override
    {
        told.push_back({index, titleId});
        if (onTold)
            onTold();
        return 1;
    }
};

using kvltest::SameRect;

std::wstring Num(int n)
{
    return std::to_wstring(n);
}

class ComposeItemTest : public ::testing::Test {
protected:
    ComposeItemTest()
    {
        kvltest::PublishedServices();
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetDword(0x100000, 345);
        bag->SetInt(0x100003, 300);
        bag->SetInt(0x100004, 300);
        list = lib->CreateChild(bag.get(), L"list", 0);
        item = std::make_unique<Kavio::CComposeItem>();
        Call<void>(kInit, lib, host.LayerManager(), host.Tree(), static_cast<Kavio::IComposeItemEvt*>(&owner), list);
        KavioHost::ClearCallLog();
    }

    template <class R, class... Args>
    R Call(int slot, Args... args)
    {
        return CallSlot<R>(static_cast<Kavio::IComposeItem*>(item.get()), slot, args...);
    }
    void* Sink() { return static_cast<Kavio::IUILibEvent2*>(item.get()); }
    // A title that folds, over the 100-high panel.
    void Build(int supportExpand = 1)
    {
        Call<void>(kSetTitleLayout, kTitle, supportExpand);
        Call<void>(kSetPanelLayout, kPanel);
        title = Call<int>(kGetTitleID);
        panel = Call<int>(kGetPanelID);
        KavioHost::ClearCallLog();
    }
    void Layout(RECT rect) { Call<void>(kLayout, &rect); }
    RECT RectOf(int handle)
    {
        RECT r = {-9, -9, -9, -9};
        host.Tree()->GetRect(handle, 0, &r);
        return r;
    }
    int PanelHeight() { return RectOf(panel).bottom - RectOf(panel).top; }
    int Find(const wchar_t* name) { return lib->FindChildByName(name, list); }
    void Send(int handle, UINT message)
    {
        LRESULT result = 0;
        host.LayerManager()->SendMessage(message, 0, MAKELPARAM(5, 5), &result, handle);
    }
    std::wstring SinkText() { return Hex(Sink()); }

    KavioHost::Host host{300, 300};
    Kavio::IUILib* lib = host.UILib();
    FakeOwner owner;
    std::unique_ptr<Kavio::CComposeItem> item;
    int list = 0;
    int title = 0;
    int panel = 0;
};

} // namespace

// ---- Building

TEST_F(ComposeItemTest, BuildsTitleAndPanelUnderTheOwnerAndListensToTheTitleOnlyWhenItFolds)
{
    for (int support : {1, 0}) {
        SCOPED_TRACE(support);
        item = std::make_unique<Kavio::CComposeItem>();
        Call<void>(kInit, lib, host.LayerManager(), host.Tree(), static_cast<Kavio::IComposeItemEvt*>(&owner), list);
        TakeCallLog();
        Call<void>(kSetTitleLayout, kTitle, support);
        Call<void>(kSetPanelLayout, kPanel);
        const int t = Call<int>(kGetTitleID), p = Call<int>(kGetPanelID);
        ASSERT_GT(t, 0);
        ASSERT_GT(p, 0);
        EXPECT_EQ(host.Tree()->GetParent(t), list);
        EXPECT_EQ(host.Tree()->GetParent(p), list);
        std::vector<std::wstring> expected = {
            L"UILib.LoadLayout(" + Num(list) + L"," + kTitle + L",1)",
            L"Logger.Log(3,[SetTitleLayout] lpszLayout(" + std::wstring(kTitle) + L").bSupportExpand("
                + Num(support) + L"))",
            L"UILib.GetControl(" + Num(t) + L")",
        };
        if (support)
            expected.push_back(L"UILib.AddEventTypeListener(" + Num(t) + L",0x300010," + SinkText() + L")");
        expected.push_back(L"UILib.LoadLayout(" + Num(list) + L"," + kPanel + L",1)");
        expected.push_back(L"Logger.Log(3,[SetTitleLayout] lpszLayout(" + std::wstring(kPanel) + L").)");
        expected.push_back(L"UILib.GetControl(" + Num(p) + L")");
        EXPECT_EQ(TakeCallLog({L"UILib.LoadLayout", L"UILib.GetControl", L"UILib.AddEventTypeListener", L"Logger."}),
                  expected);
        EXPECT_EQ(Call<int>(kGetTitleHeight), 24);
        EXPECT_EQ(Call<int>(kGetPanelHeight), 100);
        EXPECT_EQ(Call<int>(kGetHeight), 124);
        EXPECT_EQ(Call<int>(kIsExpanded), 1);
        EXPECT_EQ(Call<int>(kIsSupportExpand), support);
    }
}

TEST_F(ComposeItemTest, WithoutALibraryOrALayoutTheItemStaysEmpty)
{
    Kavio::CComposeItem bare;
    Kavio::IComposeItem* face = &bare;
    CallSlot<void>(face, kInit, static_cast<Kavio::IUILib*>(nullptr), host.LayerManager(), host.Tree(),
                   static_cast<Kavio::IComposeItemEvt*>(&owner), list);
    CallSlot<void>(face, kSetTitleLayout, kTitle, 1);
    CallSlot<void>(face, kSetPanelLayout, kPanel);
    EXPECT_EQ(CallSlot<int>(face, kGetTitleID), 0);
    EXPECT_TRUE(TakeCallLog({L"UILib."}).empty());

    Call<void>(kSetTitleLayout, L"composelist_layouts/Missing.kvl", 1);
    Call<void>(kSetPanelLayout, kPanel);
    EXPECT_EQ(Call<int>(kGetTitleID), 0);
    EXPECT_TRUE(TakeCallLog({L"UILib.AddEventTypeListener"}).empty()) << "nothing to listen to";
    TakeCallLog();
    RECT rect = {0, 0, 300, 200};
    Call<void>(kLayout, &rect);
    Call<void>(kShow, false);
    EXPECT_EQ(Call<int>(kGetHeight), 0);
    EXPECT_EQ(Call<int>(kGetTitleHeight), 0);
    EXPECT_EQ(Call<int>(kGetPanelHeight), 100) << "the panel was built";
    EXPECT_TRUE(TakeCallLog({L"Container:"}).empty()) << "Layout and Show need both";
}

// ---- Folding

TEST_F(ComposeItemTest, AReleaseOnTheTitleFoldsAndUnfoldsAndTellsTheOwner)
{
    Build();
    Send(title, WM_LBUTTONDOWN);
    EXPECT_EQ(PanelHeight(), 100) << "a press changes nothing";
    Send(title, WM_LBUTTONUP);
    EXPECT_EQ(PanelHeight(), 0);
    EXPECT_EQ(Call<int>(kIsExpanded), 0);
    EXPECT_EQ(Call<int>(kGetPanelHeight), 100) << "the full height stays";
    Call<void>(kSetIndex, 3);
    Send(title, WM_LBUTTONUP);
    EXPECT_EQ(PanelHeight(), 100);
    EXPECT_EQ(Call<int>(kIsExpanded), 1);
    EXPECT_EQ(owner.told, (std::vector<Told>{{-1, title}, {3, title}})) << "index -1 until SetIndex";
}

TEST_F(ComposeItemTest, OnlyAReleaseFromTheTitleItselfToggles)
{
    Build();
    struct Row {
        const char* what;
        int handle;
        int type;
        UINT message;
        bool bag;
    };
    const int text = Find(L"TitleText");
    const Row rows[] = {
        {"a child of the title", text, kMessageEvent, WM_LBUTTONUP, true},
        {"another event type", title, 0x300011, WM_LBUTTONUP, true},
        {"handle 0", 0, kMessageEvent, WM_LBUTTONUP, true},
        {"no bag", title, kMessageEvent, WM_LBUTTONUP, false},
        {"a right release", title, kMessageEvent, WM_RBUTTONUP, true},
    };
    EXPECT_EQ(CallSlot<int>(Sink(), kGetVersion), 1);
    for (const Row& row : rows) {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetInt(0, static_cast<int>(row.message));
        bag->SetDword(1, 0);
        bag->SetDword(2, 0);
        CallSlot<void>(Sink(), kOnUIEvent, row.handle, row.type, row.bag ? bag.get() : nullptr);
        EXPECT_EQ(PanelHeight(), 100) << row.what;
        if (row.bag) {
            EXPECT_TRUE(bag->HasInt(0) && bag->HasDword(1) && bag->HasDword(2)) << row.what << ": keys stay";
        }
    }
    EXPECT_TRUE(owner.told.empty());
    KavioHost::UniqueBag release(KavioHost::NewBag());
    release->SetInt(0, WM_LBUTTONUP);
    CallSlot<void>(Sink(), kOnUIEvent, title, kMessageEvent, release.get());
    EXPECT_EQ(PanelHeight(), 0);
}

TEST_F(ComposeItemTest, WithoutExpandingSupportNothingFoldsAndNobodyIsTold)
{
    Build(0);
    KavioHost::UniqueBag release(KavioHost::NewBag());
    release->SetInt(0, WM_LBUTTONUP);
    CallSlot<void>(Sink(), kOnUIEvent, title, kMessageEvent, release.get());
    Call<void>(kSetPanelHeight, 0);
    Call<void>(kExpand);
    EXPECT_EQ(PanelHeight(), 0);
    EXPECT_TRUE(owner.told.empty());
}

TEST_F(ComposeItemTest, ExpandUnfoldsOnlyAFoldedPanel)
{
    Build();
    Call<void>(kExpand);
    EXPECT_EQ(PanelHeight(), 100);
    EXPECT_TRUE(owner.told.empty()) << "an unfolded panel: nothing";
    Send(title, WM_LBUTTONUP);
    owner.told.clear();
    Call<void>(kExpand);
    EXPECT_EQ(PanelHeight(), 100);
    EXPECT_EQ(Call<int>(kIsExpanded), 1);
    EXPECT_EQ(owner.told, (std::vector<Told>{{-1, title}}));
}

TEST_F(ComposeItemTest, SetPanelHeightSetsTheFullHeightTheNextUnfoldUses)
{
    Build();
    Call<void>(kSetPanelHeight, 140);
    EXPECT_EQ(PanelHeight(), 140);
    EXPECT_EQ(Call<int>(kGetPanelHeight), 140);
    EXPECT_EQ(Call<int>(kIsExpanded), 1);
    Send(title, WM_LBUTTONUP);
    EXPECT_EQ(PanelHeight(), 0);
    Send(title, WM_LBUTTONUP);
    EXPECT_EQ(PanelHeight(), 140);
}

// The owner's scrolling lays an expanded item out no taller than its title,
// which folds the panel but leaves the item expanded: a release then
// collapses it (it does not unfold it again), and Expand leaves it alone.
TEST_F(ComposeItemTest, APanelScrolledAwayStillCollapsesOnARelease)
{
    Build();
    Layout(RECT{0, 0, 300, 24});
    EXPECT_EQ(PanelHeight(), 0);
    EXPECT_EQ(Call<int>(kIsExpanded), 1);
    Call<void>(kExpand);
    EXPECT_EQ(PanelHeight(), 0);
    EXPECT_TRUE(owner.told.empty()) << "an expanded item is not expanded again";
    Send(title, WM_LBUTTONUP);
    EXPECT_EQ(Call<int>(kIsExpanded), 0);
    EXPECT_EQ(PanelHeight(), 0);
    EXPECT_EQ(owner.told, (std::vector<Told>{{-1, title}}));
    Call<void>(kExpand);
    EXPECT_EQ(Call<int>(kIsExpanded), 1);
    EXPECT_EQ(PanelHeight(), 100);
}

// ---- Placement

TEST_F(ComposeItemTest, LayoutStacksThePanelsVisibleChildrenOnItsBottomEdge)
{
    Build();
    const int first = Find(L"First"), hidden = Find(L"Hidden"), second = Find(L"Second");
    struct Row {
        const char* what;
        RECT rect;
        RECT title, panel, first, second;
    };
    const Row rows[] = {
        {"the whole panel", {0, 10, 300, 134}, {0, 10, 300, 34}, {0, 34, 300, 134}, {10, 50, 110, 70},
         {20, 70, 140, 100}},
        {"shortened from above", {5, 0, 250, 60}, {5, 0, 250, 24}, {5, 24, 250, 60}, {10, -14, 110, 6},
         {20, 6, 140, 36}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Layout(row.rect);
        EXPECT_TRUE(SameRect(RectOf(title), row.title));
        EXPECT_TRUE(SameRect(RectOf(panel), row.panel));
        EXPECT_TRUE(SameRect(RectOf(first), row.first));
        EXPECT_TRUE(SameRect(RectOf(second), row.second));
        EXPECT_TRUE(SameRect(RectOf(hidden), RECT{0, 20, 100, 30})) << "a hidden child takes no place";
        TakeCallLog();
        Layout(row.rect);
        EXPECT_TRUE(TakeCallLog({L"Container:"}).empty()) << "nothing moves that is in place";
    }
    EXPECT_EQ(Call<int>(kGetHeight), 60);
    EXPECT_EQ(Call<int>(kGetPanelHeight), 100) << "the full height stays";
}

TEST_F(ComposeItemTest, ARectNoTallerThanTheTitleFoldsOnlyAnExpandablePanel)
{
    for (int support : {1, 0}) {
        SCOPED_TRACE(support);
        item = std::make_unique<Kavio::CComposeItem>();
        Call<void>(kInit, lib, host.LayerManager(), host.Tree(), static_cast<Kavio::IComposeItemEvt*>(&owner), list);
        Build(support);
        Layout(RECT{0, 40, 300, 64});
        EXPECT_TRUE(SameRect(RectOf(title), RECT{0, 40, 300, 64}));
        EXPECT_EQ(PanelHeight(), support ? 0 : 100);
        EXPECT_EQ(Call<int>(kIsExpanded), 1);
    }
}

TEST_F(ComposeItemTest, AChildTheLayerManagerDoesNotKnowIsSkippedButTakesItsPlace)
{
    Build();
    const RECT stray = {0, 0, 50, 15};
    ASSERT_EQ(host.Tree()->AddChildNode(panel, 5000, stray), 1);
    TakeCallLog();
    Layout(RECT{0, 0, 300, 124});
    EXPECT_EQ(TakeCallLog({L"Logger."}),
              (std::vector<std::wstring>{L"Logger.Log(3,[CompseItem][DoPanelLayout] pChild is NULL.)"}));
    EXPECT_TRUE(SameRect(RectOf(Find(L"Second")), RECT{20, 55, 140, 85}));
    EXPECT_TRUE(SameRect(RectOf(Find(L"First")), RECT{10, 35, 110, 55}));
}

TEST_F(ComposeItemTest, ShowShowsAndHidesTitleAndPanel)
{
    Build();
    Call<void>(kShow, false);
    EXPECT_FALSE(host.Tree()->IsSelfVisible(title));
    EXPECT_FALSE(host.Tree()->IsSelfVisible(panel));
    Call<void>(kShow, true);
    EXPECT_TRUE(host.Tree()->IsSelfVisible(title));
    EXPECT_TRUE(host.Tree()->IsSelfVisible(panel));
}

// ---- Subscriptions and destruction

TEST_F(ComposeItemTest, DestructionRemovesTheSubscriptionThenDestroysTitleAndPanel)
{
    Build();
    const std::wstring sink = SinkText();
    item.reset();
    const std::wstring t = Num(title), p = Num(panel);
    EXPECT_EQ(TakeCallLog({L"UILib.RemoveEventTypeListener", L"UILib.DestroyChild"}),
              (std::vector<std::wstring>{L"UILib.RemoveEventTypeListener(" + t + L",0x300010," + sink + L")",
                                         L"UILib.DestroyChild(" + t + L")", L"UILib.DestroyChild(" + p + L")"}));
    EXPECT_EQ(lib->GetControl(title), nullptr);
    EXPECT_EQ(lib->GetControl(panel), nullptr);
}

// A second title or panel replaces the first: the first's subscription and
// control go before the new one is built, so nothing is left calling into
// the item once it is gone.
TEST_F(ComposeItemTest, ASecondTitleOrPanelReplacesTheFirst)
{
    Build();
    const std::wstring sink = SinkText();
    Call<void>(kSetTitleLayout, kTitle, 0);
    Call<void>(kSetPanelLayout, kPanel2);
    const int title2 = Call<int>(kGetTitleID), panel2 = Call<int>(kGetPanelID);
    EXPECT_EQ(TakeCallLog({L"UILib.RemoveEventTypeListener", L"UILib.AddEventTypeListener", L"UILib.DestroyChild",
                           L"UILib.LoadLayout"}),
              (std::vector<std::wstring>{
                  L"UILib.RemoveEventTypeListener(" + Num(title) + L",0x300010," + sink + L")",
                  L"UILib.DestroyChild(" + Num(title) + L")",
                  L"UILib.LoadLayout(" + Num(list) + L"," + kTitle + L",1)",
                  L"UILib.DestroyChild(" + Num(panel) + L")",
                  L"UILib.LoadLayout(" + Num(list) + L"," + kPanel2 + L",1)",
              }));
    EXPECT_EQ(lib->GetControl(title), nullptr);
    EXPECT_EQ(lib->GetControl(panel), nullptr);
    EXPECT_EQ(Call<int>(kGetPanelHeight), 60);
    item.reset();
    EXPECT_EQ(TakeCallLog({L"UILib.RemoveEventTypeListener", L"UILib.DestroyChild"}),
              (std::vector<std::wstring>{L"UILib.DestroyChild(" + Num(title2) + L")",
                                         L"UILib.DestroyChild(" + Num(panel2) + L")"}))
        << "the second title was never listened to";
}

// The owner may delete the item while it is told of a toggle, which the
// title's release started: the item touches nothing of itself afterwards.
TEST_F(ComposeItemTest, TheOwnerMayDeleteTheItemWhileItIsTold)
{
    Build();
    owner.onTold = [&] { item.reset(); };
    Send(title, WM_LBUTTONUP);
    EXPECT_EQ(owner.told, (std::vector<Told>{{-1, title}}));
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(lib->GetControl(title), nullptr);
    EXPECT_EQ(lib->GetControl(panel), nullptr);
}
