// The chat view (0x01F0000D) as a host meets it. Its description and its
// slots by number on a view that the stand-in host makes from KVLCustom.dll;
// its rows, appends, properties, events, cursor and finalisation on an
// instance of the class in this program, handed over as the host hands a
// control over (its rows are still the module's custom views); its drawing
// through the host's layer host.
#include "ChatFixture.h"

#include "chat/chatview/ChatView.h"
#include "framework/bag/VariableParam2.h"
#include "framework/registry/Exports.h"
#include "tests/chat/RichTextFixture.h"

#include <kavio/ChatView.h>
#include <kavio/UILibEvent.h>
#include <kavio/VScrollBar.h>

#include <algorithm>

using chattest::kChatViewId;
using chattest::N;
using kvltest::CallSlot;
using listtest::LibraryHost;

namespace {

enum Slot {
    kRelease = 2, kSetProperty = 10, kGetHandle = 13, kGetTypeID = 47, kGetInterfaceName = 62,
    kAddCustomItem = 65, kAddChatItem = 66, kRemoveItem = 67, kGetCurrentRichText = 68, kSetTextColor = 69,
    kSetBackColor = 70, kAppendText = 71, kAppendImage = 72, kReserved73 = 73, kReserved74 = 74, kReserved75 = 75,
    kClear = 76, kBeginItemUpdate = 77, kEndItemUpdate = 78, kScrollBarCommand = 79, kFinalize = 80,
    kGetDLLRegistry = 81, kMoveEx = 82, kReserved83 = 83, kApplyCursor = 84,
};

const unsigned PROP_IMAGES = 0x1100A00, PROP_WIDTH = 0x1100A01, PROP_STEP = 0x1100A02, PROP_FLOATING = 0x1100A03;

// The chat view's UI events as a host listener hears them: the views with
// their keys, the height questions; answers heights by key1.
class HostListener final : public Kavio::IEventImpl<Kavio::IUILibEvent2, 1> {
public:
    std::vector<std::pair<int, int>> views; // handle, key1
    std::vector<int> heightAsks;            // key1
    std::map<int, int> heights;
    std::function<void(int eventType)> onEvent;

    void OnUIEvent(int, int eventType, Kavio::IVariableParam* bag) override
    {
        EXPECT_EQ(bag->GetInt(4, 0), eventType);
        const int key1 = static_cast<int>(bag->GetDword(Kavio::CHAT_KEY_KEY1, 0));
        if (eventType == Kavio::UIEVENT_CHAT_ITEM_VIEW)
            views.emplace_back(static_cast<int>(bag->GetDword(Kavio::CHAT_KEY_VIEW_HANDLE, 0)), key1);
        if (eventType == Kavio::UIEVENT_CHAT_ITEM_HEIGHT) {
            heightAsks.push_back(key1);
            if (heights.count(key1))
                bag->SetDword(Kavio::CHAT_KEY_HEIGHT, static_cast<unsigned>(heights[key1]));
        }
        if (onEvent)
            onEvent(eventType);
    }
};

// A text of `words` words: enough of them wrap into several lines.
std::wstring Words(int key, int words)
{
    std::wstring text = N(key) + L":";
    for (int i = 0; i < words; ++i)
        text += L" word\u4E2D";
    return text;
}

// An instance of this program's chat view, handed over as the host hands a
// control over: its first bag with the host context, then its creation
// message. The host lists the view's UI events.
class ChatViewTest : public ::testing::Test {
protected:
    ChatViewTest()
    {
        static const bool registered = [] {
            Kavio::RegisterChatView();
            return true;
        }();
        (void)registered;
        Kavio::SetDllSafeFlag(1);
        SetFactoryHandle(listtest::FactoryModule());
    }
    ~ChatViewTest() override
    {
        if (component)
            CallSlot<void>(component, kRelease, 0);
    }

    void Make(RECT rect = RECT{0, 0, 300, 200}, Kavio::IVariableParam* extra = nullptr)
    {
        component = CreateComponent(static_cast<int>(kChatViewId), 0);
        ASSERT_NE(component, nullptr);
        view = static_cast<Kavio::CChatView*>(static_cast<Kavio::IChatView*>(component));
        Kavio::CVariableParam2 bag;
        if (extra)
            extra->CopyAllTo(&bag, 0);
        bag.SetDword(0x300009, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(library.Host().Context())));
        bag.SetDword(0x300063, 0);
        bag.SetString(5, L"chat");
        bag.SetInt(0x100001, rect.left);
        bag.SetInt(0x100002, rect.top);
        bag.SetInt(0x100003, rect.right - rect.left);
        bag.SetInt(0x100004, rect.bottom - rect.top);
        CallSlot<void>(component, kSetProperty, static_cast<Kavio::IVariableParam*>(&bag));
        handle = CallSlot<int>(component, kGetHandle);
        ASSERT_NE(handle, 0);
        lib->AddEventTypeListener(handle, Kavio::UIEVENT_CHAT_ITEM_VIEW, &events);
        lib->AddEventTypeListener(handle, Kavio::UIEVENT_CHAT_ITEM_HEIGHT, &events);
        Send(handle, WM_CREATE);
        for (const std::wstring& e : kvltest::CallLogEntries({L"CursorFactory"})) {
            if (e.find(L".SetHostFlag(0)") != std::wstring::npos && cursorFactory.empty())
                cursorFactory = e.substr(0, e.find(L'.'));
        }
    }
    int Send(int to, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        LRESULT result = 0;
        return library.Host().LayerManager()->SendMessage(message, wParam, lParam, &result, to);
    }
    void SetProperty(Kavio::CVariableParam2& bag) { CallSlot<void>(component, kSetProperty, static_cast<Kavio::IVariableParam*>(&bag)); }

    Kavio::CSimpleList& List() { return view->List(); }
    Kavio::CViewItemMgr& Items() { return view->Items(); }
    CRichText& Doc(int index) { return *Items().ItemAt(index)->GetContent(); }
    Kavio::IControl* RowView(int row)
    {
        List().SetCurrentIndex(row);
        return List().GetCurrentView();
    }
    static RECT RectOf(Kavio::IControl* control)
    {
        RECT r = {-9, -9, -9, -9};
        if (control)
            control->GetRect(&r, 0);
        return r;
    }
    Kavio::IVScrollBar* Bar()
    {
        const int bar = lib->FindChildByName(L"HostView\\HostViewVScrollVert", handle);
        return bar ? static_cast<Kavio::IVScrollBar*>(lib->GetControl(bar)) : nullptr;
    }
    int AddChat(int key1, unsigned flags = 0, const std::wstring& text = L"")
    {
        if (!view->AddChatItem(0, key1, 0, flags))
            return 0;
        if (!text.empty())
            view->AppendText(text.c_str(), 0, nullptr);
        return 1;
    }
    // The rows and the items agree: as many rows as items, and every visible
    // row shows its own item in a view as high as the item.
    void ExpectRowsInStep()
    {
        ASSERT_EQ(List().GetCount(), Items().GetCount());
        ASSERT_GE(List().GetFirstVisible(), 0);
        for (int row = List().GetFirstVisible(); row <= List().GetLastVisible(); ++row) {
            Kavio::IControl* shown = RowView(row);
            ASSERT_NE(shown, nullptr) << "row " << row;
            const RECT rect = RectOf(shown);
            Kavio::TVIEWBASE* item = Items().ItemAt(row);
            if (CRichText* document = item->GetContent()) {
                EXPECT_EQ(document->GetOwnerData(), shown) << "row " << row;
                EXPECT_EQ(rect.bottom - rect.top, document->GetContentHeight()) << "row " << row;
            } else {
                EXPECT_EQ(rect.bottom - rect.top, events.heights[item->key1]) << "row " << row;
            }
            if (row > List().GetFirstVisible()) {
                EXPECT_EQ(rect.top, RectOf(RowView(row - 1)).bottom) << "row " << row;
            }
        }
    }
    std::vector<int> ItemKeys()
    {
        std::vector<int> keys;
        for (int i = 0; i < Items().GetCount(); ++i)
            keys.push_back(Items().ItemAt(i)->key1);
        return keys;
    }
    // The SetCursor calls the view's own cursor factory received since the last look.
    std::vector<std::wstring> ViewCursorCalls()
    {
        std::vector<std::wstring> calls;
        for (const std::wstring& e : kvltest::TakeCallLog({cursorFactory + L".SetCursor"}))
            calls.push_back(e.substr(cursorFactory.size() + 1));
        return calls;
    }

    LibraryHost library{400, 300};
    Kavio::IUILib* lib = library.Lib();
    HostListener events;
    Kavio::IComponent* component = nullptr;
    Kavio::CChatView* view = nullptr;
    int handle = 0;
    std::wstring cursorFactory;
};

} // namespace

TEST(ChatViewDescription, TheModuleDescribesFourScrollBarPropertiesAndFourEvents)
{
    LibraryHost library(10, 10);
    const LibraryHost::Description description = library.Describe(kChatViewId);
    EXPECT_EQ(description.name, L"ChatView");
    EXPECT_EQ(description.category, L"聊天公屏");
    const std::vector<LibraryHost::Item> expected = {
        {0x1100A00, 1, L"VScrollBarImgCfg", 0, L"resfile", L"0"},
        {0x1100A01, 2, L"VScrollBarWidth", 0, L"int", L"12"},
        {0x1100A02, 2, L"VScrollBarThumbStep", 0, L"int", L"1"},
        {0x1100A03, 2, L"VScrollBarFloating", 0, L"int", L"1"},
        {0x40002A, 1, L"OnCreateItem", 1, L"string", L""},
        {0x40002B, 1, L"OnUpdateItem", 1, L"string", L""},
        {0x40002C, 1, L"OnDestroyItem", 1, L"string", L""},
        {0x40002D, 1, L"OnDeleteItem", 1, L"string", L""},
    };
    EXPECT_EQ(description.items, expected);
}

// Made by the host from the module and driven by slot numbers only: 65-79,
// the finalisation at 80 and the class's own 83 and 84.
TEST(ChatViewSlots, TheHostDrivesTheViewBySlotNumber)
{
    LibraryHost library(400, 300);
    Kavio::IUILib* lib = library.Lib();
    const int handle = library.Make(kChatViewId, L"chat", 0, RECT{0, 0, 300, 200});
    ASSERT_NE(handle, 0);
    Kavio::IControl* chat = lib->GetControl(handle);
    EXPECT_EQ(CallSlot<unsigned>(chat, kGetTypeID), kChatViewId);
    EXPECT_STREQ(CallSlot<const wchar_t*>(chat, kGetInterfaceName), L"IChatView");

    EXPECT_EQ(CallSlot<BOOL>(chat, kAppendText, L"none yet", 0u, static_cast<int*>(nullptr)), 0);
    EXPECT_EQ(CallSlot<BOOL>(chat, kAddChatItem, 0, 1, 2, 0u), TRUE);
    CallSlot<void>(chat, kSetTextColor, static_cast<COLORREF>(RGB(200, 0, 0)));
    CallSlot<void>(chat, kSetBackColor, static_cast<COLORREF>(RGB(0, 0, 200)));
    int link = 0;
    EXPECT_EQ(CallSlot<int>(chat, kAppendText, L"nick", 1u, &link), 1);
    EXPECT_NE(link, 0);
    const std::wstring face = richtest::SolidPicture(L"slot-face.png", 16, 16);
    link = 0;
    EXPECT_EQ(CallSlot<int>(chat, kAppendImage, face.c_str(), L"[face]", 1u, 7, 8, 99, &link), 1);
    EXPECT_NE(link, 0);
    EXPECT_EQ(CallSlot<int>(chat, kAppendImage, L"Z:\\no\\such.png", L"", 0u, 7, 8, 0, &link), 0);
    EXPECT_EQ(CallSlot<void*>(chat, kGetCurrentRichText, 0), nullptr);
    CallSlot<void>(chat, kReserved73, 1, 2, 3, 4, 5, 6, 7);
    CallSlot<void>(chat, kReserved74, 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(CallSlot<BOOL>(chat, kReserved75, 1), FALSE);
    CallSlot<void>(chat, kBeginItemUpdate);
    EXPECT_EQ(CallSlot<BOOL>(chat, kAddCustomItem, chattest::kRowA, 3, 4, 1u), TRUE);
    CallSlot<void>(chat, kEndItemUpdate);
    CallSlot<void>(chat, kScrollBarCommand);
    EXPECT_EQ(CallSlot<BOOL>(chat, kRemoveItem, 3, 4), TRUE);
    EXPECT_EQ(CallSlot<BOOL>(chat, kRemoveItem, 3, 4), FALSE);
    EXPECT_EQ(CallSlot<int>(chat, kClear), 1);
    EXPECT_EQ(CallSlot<int>(chat, kAppendText, L"after the clear", 0u, static_cast<int*>(nullptr)), 0);
    EXPECT_EQ(CallSlot<int>(chat, kReserved83), 1);
    kvltest::TakeCallLog();
    EXPECT_EQ(CallSlot<int>(chat, kApplyCursor), 1);
    const auto cursor = kvltest::TakeCallLog({L"CursorFactory"});
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_NE(cursor[0].find(L".SetCursor(1)"), std::wstring::npos);

    const int hostView = lib->FindChildByName(L"HostView", handle);
    ASSERT_NE(hostView, 0);
    CallSlot<void>(chat, kFinalize);
    EXPECT_EQ(lib->GetControl(hostView), nullptr) << "the engine destroyed its HostView";
    EXPECT_EQ(CallSlot<BOOL>(chat, kAddChatItem, 0, 1, 2, 0u), TRUE);
    EXPECT_EQ(lib->FindChildByName(L"HostView", handle), 0) << "a finalised view makes no child again";
    lib->DestroyChild(handle);
}

// Items added at the bottom, at the top, removed from the middle: the rows
// move with them, each keeping its view and its height.
TEST_F(ChatViewTest, RowsFollowTheirItemsAtTheTopAndFromTheMiddle)
{
    Make();
    for (int key = 1; key <= 3; ++key)
        AddChat(key, 0, Words(key, key * 4));
    ExpectRowsInStep();
    AddChat(0, Kavio::CHAT_ITEM_AT_TOP, Words(0, 9));
    EXPECT_EQ(ItemKeys(), (std::vector<int>{0, 1, 2, 3}));
    ExpectRowsInStep();
    Kavio::IControl* third = RowView(3);
    EXPECT_TRUE(view->RemoveItem(2, 0));
    EXPECT_EQ(ItemKeys(), (std::vector<int>{0, 1, 3}));
    ExpectRowsInStep();
    EXPECT_EQ(RowView(2), third) << "the row of item 3 kept its view";
    EXPECT_FALSE(view->RemoveItem(2, 0));
    EXPECT_EQ(List().GetCount(), 3);
}

// Each append to the current item measures its row again and lays the list
// out: the message shows at its height, without an update around it, and
// the rows below move.
TEST_F(ChatViewTest, AnAppendedMessageShowsWithoutAnUpdateAroundIt)
{
    Make();
    AddChat(1, 0, L"first");
    ASSERT_TRUE(view->AddChatItem(0, 2, 0, 0));
    Kavio::IControl* row = RowView(1);
    ASSERT_NE(row, nullptr);
    const int empty = RectOf(row).bottom - RectOf(row).top;
    EXPECT_EQ(view->AppendText(L"hello", 0, nullptr), 1);
    EXPECT_TRUE(row->IsVisible());
    const int oneLine = RectOf(row).bottom - RectOf(row).top;
    EXPECT_GT(oneLine, empty);
    EXPECT_EQ(oneLine, Doc(1).GetContentHeight());
    ASSERT_TRUE(view->AddChatItem(0, 3, 0, Kavio::CHAT_ITEM_AT_TOP));
    view->AppendText(Words(3, 30).c_str(), 0, nullptr);
    EXPECT_GT(Doc(0).LineCount(), 1);
    ExpectRowsInStep();
    EXPECT_EQ(RectOf(RowView(1)).top, Doc(0).GetContentHeight()) << "the rows below moved down";
}

// The scroll-bar command takes the list to its newest row, whose bottom
// meets the view's; each new message followed by the command is the bottom
// row again.
TEST_F(ChatViewTest, TheBarCommandKeepsTheNewestMessageAtTheBottom)
{
    Make();
    for (int key = 1; key <= 30; ++key)
        AddChat(key, 0, Words(key, 3));
    EXPECT_NE(List().GetLastVisible(), 29) << "the history is longer than the view";
    view->ScrollBarCommand();
    EXPECT_EQ(List().GetLastVisible(), 29);
    EXPECT_EQ(RectOf(RowView(29)).bottom, 200);
    AddChat(31, 0, Words(31, 30));
    view->ScrollBarCommand();
    EXPECT_EQ(List().GetLastVisible(), 30);
    EXPECT_EQ(RectOf(RowView(30)).bottom, 200);
    ExpectRowsInStep();
}

// Flags 1 append a link whose id goes out, 3 too (bit 1 is not the links');
// 0 plain text, 2 text over the current background colour. Pictures: flags
// 4 and 0 make picture cells, 1 a face cell, each a link whose parameters
// are the keys. A picture that cannot be shown appends nothing.
TEST_F(ChatViewTest, AppendsMakeTheCellsTheirFlagsAsk)
{
    Make();
    ASSERT_TRUE(view->AddChatItem(0, 1, 0, 0));
    view->SetTextColor(RGB(10, 20, 30));
    view->SetBackColor(RGB(200, 210, 220));
    int first = 0, second = 0;
    EXPECT_EQ(view->AppendText(L"a", 1, &first), 1);
    EXPECT_EQ(view->AppendText(L"b", 3, &second), 1);
    EXPECT_EQ(view->AppendText(L"c", 1, nullptr), 1);
    EXPECT_EQ(view->AppendText(L"d", 0, nullptr), 1);
    EXPECT_EQ(view->AppendText(L"e", 2, nullptr), 1);
    int none = 5;
    EXPECT_EQ(view->AppendText(L"", 1, &none), 0);
    EXPECT_EQ(none, 0) << "no link made";
    EXPECT_EQ(view->AppendText(nullptr, 0, nullptr), 0);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    for (int id : {first, second}) {
        const RichLinkInfo* info = Items().Links().Find(id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->type, 5);
        EXPECT_EQ(info->param1, 0);
        EXPECT_EQ(info->data, L"");
    }
    const std::vector<TRICHOBJTEX> text = richtest::Cells(Doc(0));
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0].linkId, first);
    EXPECT_EQ(text[0].textColor, RichCell::DefaultLinkColor);
    EXPECT_EQ(text[1].linkId, second);
    EXPECT_EQ(text[1].flags & RichCell::FlagLink, static_cast<uint32_t>(RichCell::FlagLink));
    EXPECT_EQ(text[3].flags & (RichCell::FlagLink | RichCell::FlagBackground), 0u);
    EXPECT_EQ(text[3].textColor, static_cast<COLORREF>(RGB(10, 20, 30)));
    EXPECT_EQ(text[4].flags & RichCell::FlagBackground, static_cast<uint32_t>(RichCell::FlagBackground));
    EXPECT_EQ(text[4].background, static_cast<COLORREF>(RGB(200, 210, 220)));

    const std::wstring picture = richtest::SolidPicture(L"append-picture.png", 20, 16);
    struct Case {
        unsigned flags;
        int32_t cellType;
    };
    int key = 10;
    for (const Case& c : {Case{4, RichCell::Picture}, Case{1, RichCell::PictureKind4}, Case{0, RichCell::Picture},
                          Case{5, RichCell::Picture}}) {
        int id = 0;
        EXPECT_EQ(view->AppendImage(picture.c_str(), L"[smile]", c.flags, key, key + 1, 0, &id), 1) << c.flags;
        const TRICHOBJTEX cell = richtest::CellAt(Doc(0), Doc(0).CellCount() - 1);
        EXPECT_EQ(cell.type, c.cellType) << c.flags;
        EXPECT_EQ(cell.linkId, id) << c.flags;
        const RichLinkInfo* info = Items().Links().Find(id);
        ASSERT_NE(info, nullptr) << c.flags;
        EXPECT_EQ(info->param1, key);
        EXPECT_EQ(info->param2, key + 1);
        key += 2;
    }
    const int cells = Doc(0).CellCount();
    const size_t links = Items().Links().Count();
    int id = 77;
    EXPECT_EQ(view->AppendImage(L"Z:\\no\\such\\picture.png", L"", 0, 1, 2, 0, &id), 0);
    EXPECT_EQ(view->AppendImage(nullptr, nullptr, 0, 1, 2, 0, nullptr), 0);
    EXPECT_EQ(id, 77) << "no id of a link that is gone";
    EXPECT_EQ(Doc(0).CellCount(), cells);
    EXPECT_EQ(Items().Links().Count(), links);
}

// The current item is the one added last. After a clear, or once it is
// removed, there is none and appends do nothing until the next add; removing
// another item keeps it. An add the manager refuses changes nothing.
TEST_F(ChatViewTest, AppendsGoToTheItemAddedLastWhileItIsThere)
{
    Make();
    view->SetTextColor(RGB(1, 2, 3));
    EXPECT_EQ(view->AppendText(L"x", 0, nullptr), 0);
    AddChat(1);
    AddChat(2);
    EXPECT_EQ(view->CurrentItem(), Items().ItemAt(1));
    EXPECT_TRUE(view->RemoveItem(1, 0));
    EXPECT_EQ(view->CurrentItem(), Items().ItemAt(0)) << "another item went";
    EXPECT_TRUE(view->RemoveItem(2, 0));
    EXPECT_EQ(view->CurrentItem(), nullptr);
    EXPECT_EQ(view->AppendText(L"x", 0, nullptr), 0);
    AddChat(3, 0, L"three");
    EXPECT_EQ(view->Clear(), 1);
    EXPECT_EQ(view->CurrentItem(), nullptr);
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_EQ(view->AppendText(L"x", 0, nullptr), 0);
    ASSERT_TRUE(view->AddCustomItem(chattest::kRowA, 4, 0, 0));
    EXPECT_EQ(view->AppendText(L"x", 0, nullptr), 0) << "a custom item has no document";
    ASSERT_TRUE(view->AddChatItem(Kavio::CHAT_ITEM_TYPE_CUSTOM, 5, 0, 0));
    EXPECT_EQ(Items().ItemAt(1)->GetContent(), nullptr);
    EXPECT_EQ(List().GetCount(), 2);
}

// A bag without the four scroll-bar properties sets the width back to 12 and
// the step to 1, and keeps the image configuration and the floating setting;
// the floating flag is taken as a layout stores it (a dword) or as an int.
TEST_F(ChatViewTest, EveryBagConfiguresTheBarAndKeepsWhatItDoesNotCarry)
{
    Kavio::CVariableParam2 first;
    first.SetString(PROP_IMAGES, L"bar.png");
    first.SetDword(PROP_WIDTH, 20);
    first.SetDword(PROP_STEP, 30);
    Make(RECT{0, 0, 300, 100}, &first);
    EXPECT_EQ(List().ScrollBarWidth(), 20);
    EXPECT_EQ(List().WheelStep(), 30);
    EXPECT_FALSE(List().IsFloating()) << "the described default is not applied";
    Kavio::CVariableParam2 plain;
    plain.SetInt(0x100005, 1);
    SetProperty(plain);
    EXPECT_EQ(List().ScrollBarWidth(), 12);
    EXPECT_EQ(List().WheelStep(), 1);
    EXPECT_STREQ(List().ScrollBarImages(), L"bar.png");
    EXPECT_FALSE(plain.HasDword(PROP_WIDTH));

    for (int key = 0; key < 12; ++key)
        AddChat(key, 0, Words(key, 3));
    ASSERT_NE(Bar(), nullptr);
    KavioHost::UniqueBag bar(KavioHost::NewBag());
    Bar()->GetProperty(bar.get());
    EXPECT_STREQ(bar->GetStringPtr(0x100C04), L"bar.png") << "the bar was made with the first bag's images";

    Kavio::CVariableParam2 floating;
    floating.SetDword(PROP_FLOATING, 1);
    SetProperty(floating);
    EXPECT_TRUE(List().IsFloating());
    EXPECT_FALSE(floating.HasDword(PROP_FLOATING)) << "taken out of the bag";
    SetProperty(plain);
    EXPECT_TRUE(List().IsFloating());
    Kavio::CVariableParam2 docked;
    docked.SetInt(PROP_FLOATING, 0);
    SetProperty(docked);
    EXPECT_FALSE(List().IsFloating());
}

// Every view the list obtains is told to the host with its handle and its
// item's key1; a custom row is as high as the host's answer, 0 without one.
TEST_F(ChatViewTest, TheHostHearsOfEveryRowViewAndAnswersCustomHeights)
{
    Make();
    events.heights[2] = 40;
    AddChat(1, 0, L"chat");
    ASSERT_TRUE(view->AddCustomItem(chattest::kRowA, 2, 0, 0));
    ASSERT_TRUE(view->AddCustomItem(chattest::kRowB, 3, 0, 0));
    EXPECT_EQ(RectOf(RowView(1)).bottom - RectOf(RowView(1)).top, 40);
    EXPECT_EQ(RectOf(RowView(2)).bottom - RectOf(RowView(2)).top, 0) << "no answer";
    std::map<int, int> told; // view handle -> key1
    for (const auto& v : events.views)
        told[v.first] = v.second;
    EXPECT_EQ(told[RowView(0)->GetHandle()], 1);
    EXPECT_EQ(told[RowView(1)->GetHandle()], 2);
    EXPECT_GE(std::count(events.heightAsks.begin(), events.heightAsks.end(), 3), 1);
    view->RemoveItem(1, 0);
    ExpectRowsInStep();
}

// Host handlers change the items from inside the passes: while the first of
// four rows is given its view, an item is added at the top and one removed
// from the middle; while a custom row in the middle is measured, items are
// added at the top and the bottom; while a new row's view is told, the list
// is cleared. The rows after the change are measured and given views by the
// items' new places, and the rows follow the items once the passes end.
TEST_F(ChatViewTest, ItemsChangedByHostHandlersInsideAPassKeepTheRowsInStep)
{
    Make(RECT{0, 0, 300, 280});
    bool once = true;
    events.onEvent = [&](int type) {
        if (type != Kavio::UIEVENT_CHAT_ITEM_VIEW || !once)
            return;
        once = false;
        EXPECT_TRUE(view->AddChatItem(0, 10, 0, Kavio::CHAT_ITEM_AT_TOP));
        view->AppendText(Words(10, 12).c_str(), 0, nullptr);
        EXPECT_TRUE(view->RemoveItem(3, 0));
    };
    view->BeginItemUpdate();
    for (int key = 1; key <= 4; ++key)
        AddChat(key, 0, Words(key, key * 3));
    view->EndItemUpdate();
    EXPECT_FALSE(once);
    EXPECT_EQ(ItemKeys(), (std::vector<int>{10, 1, 2, 4}));
    ExpectRowsInStep();

    view->Clear();
    events.heights[50] = 33;
    AddChat(1, 0, Words(1, 3));
    AddChat(2, 0, Words(2, 6));
    ASSERT_TRUE(view->AddCustomItem(chattest::kRowA, 50, 0, 0));
    AddChat(3, 0, Words(3, 9));
    AddChat(4, 0, Words(4, 12));
    once = true;
    events.onEvent = [&](int type) {
        if (type != Kavio::UIEVENT_CHAT_ITEM_HEIGHT || !once)
            return;
        once = false;
        EXPECT_TRUE(view->AddChatItem(0, 11, 0, Kavio::CHAT_ITEM_AT_TOP));
        view->AppendText(L"eleven", 0, nullptr);
        EXPECT_TRUE(view->AddChatItem(0, 12, 0, 0));
        view->AppendText(L"twelve", 0, nullptr);
    };
    RECT wider = {0, 0, 320, 280};
    CallSlot<int>(component, 20, &wider);
    EXPECT_FALSE(once);
    EXPECT_EQ(ItemKeys(), (std::vector<int>{11, 1, 2, 50, 3, 4, 12}));
    ExpectRowsInStep();

    once = true;
    events.onEvent = [&](int type) {
        if (type == Kavio::UIEVENT_CHAT_ITEM_VIEW && once) {
            once = false;
            view->Clear();
        }
    };
    EXPECT_TRUE(view->AddChatItem(0, 13, 0, 0));
    EXPECT_EQ(view->CurrentItem(), nullptr) << "cleared while its row was placed";
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_EQ(Items().GetCount(), 0);
    events.onEvent = nullptr;
    AddChat(14, 0, L"again");
    ExpectRowsInStep();
}

// The pointer onto a link sets the hand once, off it the arrow once, on the
// view's own cursor factory (the row's has its own); WM_SETCURSOR shows the
// cursor again and is handled.
TEST_F(ChatViewTest, TheHandShowsOverLinksAndTheFactoryIsCalledOnChangesOnly)
{
    Make();
    ASSERT_TRUE(view->AddChatItem(0, 1, 0, 0));
    view->AppendText(L"nick", 1, nullptr);
    view->AppendText(L": a message", 0, nullptr);
    Kavio::IControl* row = RowView(0);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(cursorFactory.empty());
    kvltest::TakeCallLog();
    Send(row->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(8, 10));
    Send(row->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(9, 11));
    EXPECT_EQ(view->CursorId(), 7);
    EXPECT_EQ(ViewCursorCalls(), (std::vector<std::wstring>{L"SetCursor(7)"}));
    Send(row->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(250, 10));
    Send(row->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(251, 10));
    EXPECT_EQ(view->CursorId(), 1);
    EXPECT_EQ(ViewCursorCalls(), (std::vector<std::wstring>{L"SetCursor(1)"}));
    EXPECT_EQ(Send(handle, WM_SETCURSOR), 1);
    EXPECT_EQ(ViewCursorCalls(), (std::vector<std::wstring>{L"SetCursor(1)"}));
}

// A press on the view itself collapses the selections of the visible rows.
TEST_F(ChatViewTest, APressOnTheViewCollapsesTheVisibleSelections)
{
    Make();
    AddChat(1, 0, L"one");
    AddChat(2, 0, L"two");
    Doc(0).SelectAll();
    Doc(1).SelectAll();
    Send(handle, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Doc(0).GetSelectionLength(), 0);
    EXPECT_EQ(Doc(1).GetSelectionLength(), 0);
}

// Finalised through its slot: the item manager stops telling the view, every
// row view loses its draw callback and goes back to the host with the
// HostView; the items wait for the destructor.
TEST_F(ChatViewTest, FinalisationTakesTheRowsBackBeforeTheItemsGo)
{
    Make();
    for (int key = 1; key <= 3; ++key)
        AddChat(key, 0, Words(key, 2));
    std::vector<int> rows;
    for (int row = 0; row < 3; ++row)
        rows.push_back(RowView(row)->GetHandle());
    const int hostView = List().GetHostViewHandle();
    kvltest::TakeCallLog();
    CallSlot<void>(component, kFinalize);
    for (int row : rows)
        EXPECT_EQ(lib->GetControl(row), nullptr);
    EXPECT_EQ(lib->GetControl(hostView), nullptr);
    EXPECT_EQ(Items().GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Doc(i).GetOwnerData(), nullptr);
    EXPECT_EQ(view->CurrentItem(), nullptr);
    const int height = Items().GetItemHeight(0, 100);
    EXPECT_EQ(height, Doc(0).GetContentHeight());
}
