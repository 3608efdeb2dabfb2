// The chat item manager on the stand-in host: items in display order, the
// pools and the trim, row views made, reused and destroyed through the host
// UI library (chat rows are KVLCustom.dll's custom views, custom rows are
// built from the tests' layouts), heights, the documents' notices relayed to
// the listener, and a chat item drawing itself.
#include "ChatFixture.h"

#include "tests/chat/RichTextFixture.h"

#include <kavio/Canvas.h>

using chattest::N;
using chattest::RecordingListener;
using Kavio::CViewItemMgr;
using Kavio::TVIEWBASE;
using listtest::LibraryHost;

namespace {

enum CustomViewSlot { kSetDrawEvt = 65, kSetItemIndex = 66 };

class ItemMgrTest : public ::testing::Test {
protected:
    ItemMgrTest()
    {
        parent = lib->CreateChild(chattest::TypeBag(Kavio::CTYPE_CONTAINER, RECT{0, 0, 300, 200}).get(), L"Rows", 0);
        items.SetListener(&listener);
    }
    ~ItemMgrTest() override { items.ClearViewCallbacks(lib); }

    TVIEWBASE* Chat(int key1, int key2 = 0, unsigned flags = 0)
    {
        return items.AddChatItem(0, key1, key2, flags);
    }
    CRichText& Document(TVIEWBASE* item) { return *item->GetContent(); }
    std::vector<int> Keys()
    {
        std::vector<int> keys;
        for (int i = 0; i < items.GetCount(); ++i)
            keys.push_back(items.ItemAt(i)->key1);
        return keys;
    }
    std::wstring NameOf(Kavio::IControl* view)
    {
        wchar_t name[64] = {};
        library.Host().LayerManager()->GetName(view->GetHandle(), name, 64);
        return name;
    }
    int Send(Kavio::IControl* view, UINT message, int x, int y)
    {
        LRESULT result = 0;
        return library.Host().LayerManager()->SendMessage(message, 0, MAKELPARAM(x, y), &result, view->GetHandle());
    }

    LibraryHost library{400, 300};
    Kavio::IUILib* lib = library.Lib();
    int parent = 0;
    RecordingListener listener;
    CViewItemMgr items;
};

// A canvas that says it is not the GDI one and records what is asked of it.
class OtherCanvas final : public Kavio::IUICanvas {
public:
    int calls = 0;
    int GetType() override { return 1; }
    HDC GetDC() override { return ++calls, nullptr; }
    void FillRect(const RECT*, COLORREF, BYTE) override { ++calls; }
    void FrameRect(const RECT*, COLORREF, BYTE, const RECT*) override { ++calls; }
    void InvertRect(const RECT*) override { ++calls; }
    COLORREF SetTextColor(COLORREF) override { return ++calls, 0; }
    BOOL SelectFont(const wchar_t*, int, int) override { return ++calls, TRUE; }
    int DrawText(const wchar_t*, RECT*, UINT) override { return ++calls, 0; }
    int DrawBitmap(const BITMAP*, const RECT*, const RECT*, BYTE) override { return ++calls, 0; }
    int GetWidth() override { return 100; }
    int GetHeight() override { return 100; }
    void* GetBits() override { return nullptr; }
    int GetStride() override { return 0; }
};

} // namespace

// Flags 1 puts an item at the top, 0 at the bottom; a key pair two items
// share finds and removes the one nearer the top. The listener hears of each
// item added and removed, and of all of them at a clear.
TEST_F(ItemMgrTest, ItemsTakeTheirPlacesByTheirFlagsAndGoByTheirKeys)
{
    Chat(1);
    Chat(2, 0, CViewItemMgr::FlagAtTop);
    Chat(3, 7);
    Chat(4);
    Chat(3, 7);
    EXPECT_EQ(Keys(), (std::vector<int>{2, 1, 3, 4, 3}));
    EXPECT_EQ(items.GetItemKeys(2), (7ull << 32) | 3u);
    EXPECT_EQ(items.GetItemKeys(5), 0u);
    EXPECT_EQ(items.GetItemKeys(-1), 0u);
    EXPECT_EQ(items.FindItem(3, 7), items.ItemAt(2));
    EXPECT_EQ(items.FindItem(3, 8), nullptr);
    EXPECT_TRUE(items.RemoveItem(3, 7));
    EXPECT_EQ(Keys(), (std::vector<int>{2, 1, 4, 3}));
    EXPECT_FALSE(items.RemoveItem(9, 9));
    EXPECT_EQ(items.ItemAt(3)->flags, 0u);
    EXPECT_EQ(items.ItemAt(0)->flags, 1u);
    EXPECT_EQ(listener.Take(), (std::vector<std::wstring>{L"Added(1)", L"Added(2)", L"Added(3)", L"Added(4)",
                                                          L"Added(3)", L"Removed(3)"}));
    items.Clear();
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_EQ(listener.Take(),
              (std::vector<std::wstring>{L"Removed(2)", L"Removed(1)", L"Removed(4)", L"Removed(3)"}));
}

// Five items, the first protected: a maximum of 3 drops the second and the
// third. An add that makes the list too long keeps the item it adds, also at
// the top, and drops the first one that may go.
TEST_F(ItemMgrTest, ATrimPassesOverProtectedItemsAndTheItemJustAdded)
{
    Chat(1, 0, CViewItemMgr::FlagProtected);
    for (int key = 2; key <= 5; ++key)
        Chat(key);
    listener.Take();
    items.SetMaxCount(3);
    EXPECT_EQ(Keys(), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(listener.Take(), (std::vector<std::wstring>{L"Removed(2)", L"Removed(3)"}));
    TVIEWBASE* top = Chat(6, 0, CViewItemMgr::FlagAtTop);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(items.ItemAt(0), top);
    EXPECT_EQ(Keys(), (std::vector<int>{6, 1, 5}));
    EXPECT_EQ(listener.Take(), (std::vector<std::wstring>{L"Removed(4)", L"Added(6)"}));
    items.SetMaxCount(3);
    EXPECT_TRUE(listener.Take().empty()) << "unchanged: no trim";
    items.SetMaxCount(0);
    Chat(7);
    EXPECT_EQ(items.GetCount(), 4);
}

// Items come back from their pools first in, first out, reset: no keys, no
// cells, the default colours, no view; chat and custom items have pools of
// their own.
TEST_F(ItemMgrTest, PooledItemsComeBackResetWithTheDefaultColours)
{
    TVIEWBASE* first = Chat(1, 1);
    TVIEWBASE* second = Chat(2, 2);
    TVIEWBASE* custom = items.AddCustomItem(chattest::kRowA, 3, 3, 0);
    ASSERT_TRUE(first && second && custom);
    EXPECT_EQ(custom->GetContent(), nullptr);
    EXPECT_EQ(custom->type, 5);
    Document(first).SetCurrentTextColor(RGB(255, 0, 0));
    Document(first).SetCurrentBackColor(RGB(0, 0, 255));
    Document(first).AppendText(L"red", TRUE);
    Document(first).SetOwnerData(this);
    items.RemoveItem(1, 1);
    items.RemoveItem(2, 2);
    items.RemoveItem(3, 3);

    TVIEWBASE* again = items.AddChatItem(9, 4, 4, 2);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->type, 9);
    EXPECT_EQ(again->flags, 2u);
    EXPECT_EQ(Document(again).CellCount(), 0);
    EXPECT_EQ(Document(again).GetOwnerData(), nullptr);
    COLORREF text = 1, back = 1;
    Document(again).GetColors(&text, &back);
    EXPECT_EQ(text, 0u);
    EXPECT_EQ(back, RichCell::NoColor);
    Document(again).AppendText(L"x", TRUE);
    EXPECT_EQ(richtest::CellAt(Document(again), 0).textColor, 0u);
    EXPECT_EQ(richtest::CellAt(Document(again), 0).flags & RichCell::FlagBackground, 0u)
        << "no background colour to draw";
    EXPECT_EQ(Chat(5), second);
    TVIEWBASE* customAgain = items.AddChatItem(5, 6, 6, 0);
    EXPECT_EQ(customAgain, custom) << "type 5 is a custom item";
    EXPECT_EQ(static_cast<CViewItemMgr::TCUSTOMITEM*>(customAgain)->layout, L"");
}

// A view built from layout "A" serves another item of "A" again, not one of
// "B"; every build gets the counter as its index. A layout that cannot be
// built gives no view but counts.
TEST_F(ItemMgrTest, CustomRowsReuseOnlyAViewOfTheirOwnLayout)
{
    items.AddCustomItem(chattest::kRowA, 1, 0, 0);
    items.AddCustomItem(chattest::kRowA, 2, 0, 0);
    items.AddCustomItem(chattest::kRowB, 3, 0, 0);
    items.AddCustomItem(L"chatview_layouts/Missing.kvl", 4, 0, 0);
    kvltest::TakeCallLog();
    Kavio::IControl* a = items.GetView(0, parent, nullptr, lib);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(items.HasLayoutView(chattest::kRowA));
    EXPECT_FALSE(items.HasLayoutView(chattest::kRowB));
    EXPECT_EQ(items.GetView(1, parent, a, lib), a);
    Kavio::IControl* b = items.GetView(2, parent, a, lib);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(items.GetView(3, parent, nullptr, lib), nullptr);
    EXPECT_EQ(kvltest::TakeCallLog({L"UILib.RestoreFromXMLNode"}),
              (std::vector<std::wstring>{L"UILib.RestoreFromXMLNode(" + N(parent) + L"," + chattest::kRowA + L",0,1)",
                                         L"UILib.RestoreFromXMLNode(" + N(parent) + L"," + chattest::kRowB + L",1,1)",
                                         L"UILib.RestoreFromXMLNode(" + N(parent) +
                                             L",chatview_layouts/Missing.kvl,2,1)"}));
    EXPECT_EQ(items.ViewNameCounter(), 3u);
    EXPECT_EQ(items.GetView(4, parent, nullptr, lib), nullptr) << "no such row";
    EXPECT_EQ(items.GetView(0, parent, nullptr, nullptr), nullptr) << "no UI library";
}

// A chat row is a custom view named "ViewItem<counter>": a recycled view of
// another type is not taken, a recycled custom view is, rebound to the item;
// a custom view built from a layout is kept for its layout. After a clear the
// names count from 0 again.
TEST_F(ItemMgrTest, ChatRowsAreCustomViewsNamedByTheCounter)
{
    Chat(1);
    Chat(2);
    items.AddCustomItem(chattest::kRowView, 3, 0, 0);
    Kavio::IControl* first = items.GetView(0, parent, nullptr, lib);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponentID(), static_cast<int>(chattest::kCustomViewId));
    EXPECT_EQ(NameOf(first), L"ViewItem0");
    EXPECT_EQ(Document(items.ItemAt(0)).GetOwnerData(), first);

    const int other = lib->CreateChild(chattest::TypeBag(Kavio::CTYPE_CONTAINER, RECT{0, 0, 10, 10}).get(), L"", parent);
    Kavio::IControl* second = items.GetView(1, parent, lib->GetControl(other), lib);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetHandle(), other);
    EXPECT_EQ(NameOf(second), L"ViewItem1");

    EXPECT_EQ(items.GetView(1, parent, first, lib), first);
    EXPECT_EQ(Document(items.ItemAt(1)).GetOwnerData(), first);
    EXPECT_EQ(Document(items.ItemAt(0)).GetOwnerData(), nullptr) << "the view shows item 1 now";

    Kavio::IControl* built = items.GetView(2, parent, nullptr, lib);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetComponentID(), static_cast<int>(chattest::kCustomViewId));
    Kavio::IControl* made = items.GetView(0, parent, built, lib);
    EXPECT_NE(made, built) << "a layout's view stays its layout's";
    EXPECT_EQ(NameOf(made), L"ViewItem3");

    items.Clear();
    Chat(4);
    Kavio::IControl* after = items.GetView(0, parent, nullptr, lib);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(NameOf(after), L"ViewItem0");
}

// A chat row is as high as its document laid out at the width, margins and
// spacing included; a custom row as high as the listener says, 0 without a
// listener; a bad index 0.
TEST_F(ItemMgrTest, HeightsComeFromTheDocumentOrTheListener)
{
    TVIEWBASE* chat = Chat(1);
    items.AddCustomItem(chattest::kRowA, 2, 8, 0);
    Document(chat).AppendText(L"one line", FALSE);
    const int height = items.GetItemHeight(0, 200);
    EXPECT_EQ(Document(chat).GetLayoutWidth(), 200);
    ASSERT_EQ(Document(chat).LineCount(), 1);
    RichLineRecord line = {};
    Document(chat).GetLine(0, &line);
    EXPECT_EQ(height, line.height + 10) << "five pixels of margin above and below";
    EXPECT_EQ(line.height, richtest::CellAt(Document(chat), 0).height + 5) << "the line spacing";
    listener.heights[2] = 44;
    listener.Take();
    EXPECT_EQ(items.GetItemHeight(1, 200), 44);
    EXPECT_EQ(listener.Take(), (std::vector<std::wstring>{std::wstring(L"Height(") + chattest::kRowA + L",2,8,200)"}));
    EXPECT_EQ(items.GetItemHeight(2, 200), 0);
    EXPECT_EQ(items.GetItemHeight(-1, 200), 0);
    items.SetListener(nullptr);
    EXPECT_EQ(items.GetItemHeight(1, 200), 0);
}

// A released view is destroyed in the host and forgotten: its layout no
// longer counts, its document no longer points at it.
TEST_F(ItemMgrTest, AReleasedViewIsDestroyedAndForgotten)
{
    Chat(1);
    items.AddCustomItem(chattest::kRowA, 2, 0, 0);
    Kavio::IControl* chat = items.GetView(0, parent, nullptr, lib);
    Kavio::IControl* custom = items.GetView(1, parent, nullptr, lib);
    ASSERT_TRUE(chat && custom);
    const int chatHandle = chat->GetHandle(), customHandle = custom->GetHandle();
    items.ReleaseView(custom, lib);
    items.ReleaseView(chat, lib);
    items.ReleaseView(nullptr, lib);
    EXPECT_EQ(lib->GetControl(chatHandle), nullptr);
    EXPECT_EQ(lib->GetControl(customHandle), nullptr);
    EXPECT_FALSE(items.HasLayoutView(chattest::kRowA));
    EXPECT_EQ(Document(items.ItemAt(0)).GetOwnerData(), nullptr);
}

// Messages of a chat row reach its document: a press and a release on a link
// click it (the view says the button is held), a right release right-clicks
// it, the pointer over it shows the hand on the listener and the view, off
// it the arrow; a hover answers 0, and so does a message the item does not
// route.
TEST_F(ItemMgrTest, ARowsMessagesReachItsDocument)
{
    TVIEWBASE* item = Chat(1);
    const int32_t link = Document(item).AppendLink(5, L"nick", 11, 12, L"data", RichCell::NoColor);
    ASSERT_NE(link, 0);
    Document(item).AppendText(L" says hello", FALSE);
    items.GetItemHeight(0, 300);
    Kavio::IControl* view = items.GetView(0, parent, nullptr, lib);
    ASSERT_NE(view, nullptr);
    RECT rect = {0, 0, 300, items.GetItemHeight(0, 300)};
    view->Move(&rect);
    const POINT onLink = {8, 10};
    const POINT offLink = {280, 10};
    listener.Take();
    kvltest::TakeCallLog();

    Send(view, WM_MOUSEMOVE, onLink.x, onLink.y);
    Send(view, WM_MOUSEMOVE, offLink.x, offLink.y);
    EXPECT_EQ(listener.Take(), (std::vector<std::wstring>{L"Cursor(1)", L"Cursor(2)"}));
    const auto cursors = kvltest::TakeCallLog({L"CursorFactory"});
    ASSERT_EQ(cursors.size(), 2u);
    EXPECT_NE(cursors[0].find(L".SetCursor(7)"), std::wstring::npos);
    EXPECT_NE(cursors[1].find(L".SetCursor(1)"), std::wstring::npos);

    Send(view, WM_LBUTTONDOWN, onLink.x, onLink.y);
    Send(view, WM_LBUTTONUP, onLink.x, onLink.y);
    Send(view, WM_RBUTTONUP, onLink.x, onLink.y);
    EXPECT_EQ(listener.Take(), (std::vector<std::wstring>{L"Click(nick,11,12,data," + N(link) + L")",
                                                          L"RightClick(nick,11,12,data," + N(link) + L")"}));

    auto* row = static_cast<CViewItemMgr::TCHATITEM*>(item);
    EXPECT_EQ(row->OnMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onLink.x, onLink.y)), 1) << "the link is hovered";
    EXPECT_EQ(row->OnMessage(WM_MOUSEHOVER, 0, MAKELPARAM(onLink.x, onLink.y)), 0);
    EXPECT_EQ(row->OnMessage(WM_MOUSELEAVE, 0, 0), 1) << "the hover ends";
    EXPECT_EQ(row->OnMessage(WM_KEYDOWN, 'A', 0), 0);
    EXPECT_TRUE(items.IsFocused(&Document(item)));
    EXPECT_FALSE(items.IsMousePressed(&Document(item)));
}

// The item is drawn at the view's top-left whatever rectangle it is handed:
// a band of the row drawn alone matches the same band of the whole row, and
// nothing outside the band is touched.
TEST_F(ItemMgrTest, AChatItemDrawsAtItsRectangleWithTheHandedRectangleAsTheClip)
{
    TVIEWBASE* item = Chat(1);
    Document(item).AppendText(L"Clip \u4F60\u597D test", FALSE);
    const int height = items.GetItemHeight(0, 200);
    auto* row = static_cast<CViewItemMgr::TCHATITEM*>(item);
    const DWORD white = 0xFFFFFF;
    KavioHost::Canvas whole(300, 100, 0xFFFFFFFF, L"Whole");
    RECT all = {20, 10, 220, 10 + height};
    EXPECT_EQ(row->OnDraw(&whole, 20, 10, 255, &all), 1);
    const std::vector<int> ink = chattest::InkRows(whole, RECT{0, 0, 300, 100}, white);
    ASSERT_GE(ink.size(), 6u);
    const int bandTop = ink[ink.size() / 2 - 2], bandBottom = ink[ink.size() / 2 + 2];

    KavioHost::Canvas band(300, 100, 0xFFFFFFFF, L"Band");
    RECT clip = {20, bandTop, 220, bandBottom};
    row->OnDraw(&band, 20, 10, 255, &clip);
    int inked = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 300; ++x) {
            const bool inside = y >= bandTop && y < bandBottom && x >= 20 && x < 220;
            const DWORD expected = inside ? chattest::Rgb(whole, x, y) : white;
            ASSERT_EQ(chattest::Rgb(band, x, y), expected) << "at " << x << "," << y;
            inked += inside && expected != white;
        }
    }
    EXPECT_GT(inked, 0);
}

TEST_F(ItemMgrTest, OnlyAGdiCanvasIsDrawnOn)
{
    TVIEWBASE* item = Chat(1);
    Document(item).AppendText(L"text", FALSE);
    items.GetItemHeight(0, 100);
    OtherCanvas canvas;
    RECT clip = {0, 0, 100, 100};
    EXPECT_EQ(static_cast<CViewItemMgr::TCHATITEM*>(item)->OnDraw(&canvas, 0, 0, 255, &clip), 0);
    EXPECT_EQ(static_cast<CViewItemMgr::TCHATITEM*>(item)->OnDraw(nullptr, 0, 0, 255, &clip), 0);
    EXPECT_EQ(canvas.calls, 0);
}

// Selections of the items from first to last collapse and their views are
// drawn again; a bad index collapses nothing.
TEST_F(ItemMgrTest, CollapsingSelectionsRedrawsTheViewsWhoseSelectionWent)
{
    for (int key = 0; key < 3; ++key) {
        Document(Chat(key)).AppendText(L"selected", FALSE);
        Document(items.ItemAt(key)).SelectAll();
    }
    Kavio::IControl* view = items.GetView(1, parent, nullptr, lib);
    ASSERT_NE(view, nullptr);
    items.CollapseSelections(0, 3);
    EXPECT_EQ(Document(items.ItemAt(1)).GetSelectionLength(), 8);
    kvltest::TakeCallLog();
    items.CollapseSelections(1, 2);
    EXPECT_EQ(Document(items.ItemAt(0)).GetSelectionLength(), 8);
    EXPECT_EQ(Document(items.ItemAt(1)).GetSelectionLength(), 0);
    EXPECT_EQ(Document(items.ItemAt(2)).GetSelectionLength(), 0);
    const auto redraws = kvltest::TakeCallLog({L"LayerHostLock.InvalidateLayer", L"LayerHostLock.Invalidate"});
    EXPECT_FALSE(redraws.empty()) << "the view of item 1 is drawn again";
}

// Clearing the callbacks leaves the views to the list but takes the items
// out of them: a view that is painted no longer draws its item.
TEST_F(ItemMgrTest, ClearedCallbacksLeaveNoViewDrawingAnItem)
{
    TVIEWBASE* item = Chat(1);
    Document(item).SetCurrentBackColor(RGB(200, 0, 0));
    Document(item).AppendText(L"        ", TRUE);
    const int height = items.GetItemHeight(0, 300);
    Kavio::IControl* view = items.GetView(0, parent, nullptr, lib);
    ASSERT_NE(view, nullptr);
    RECT rect = {0, 0, 300, height};
    view->Move(&rect);
    KavioHost::LayerHost& layers = library.Host().RootLayerHost();
    auto red = [&] {
        layers.Paint();
        return chattest::Rgb(layers.Surface(), 8, height / 2) == 0xC80000;
    };
    EXPECT_TRUE(red());
    const int handle = view->GetHandle();
    items.ClearViewCallbacks(lib);
    EXPECT_FALSE(red());
    EXPECT_EQ(Document(item).GetOwnerData(), nullptr);
    EXPECT_NE(lib->GetControl(handle), nullptr) << "the view stays";
}
