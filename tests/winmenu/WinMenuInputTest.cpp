// The popup menu under real input: the pointer resting on an item opens its
// submenu beside it, on the side the direction says (direction 2 by the
// screen), the focus leaving the menu closes it, and a library menu built
// from a layout works as a submenu in its own window.
#include "tests/winmenu/WinMenuFixture.h"

#include "framework/registry/Exports.h"
#include "host/log/CallLog.h"
#include "host/ui/HostBag.h"
#include "host/ui/LayerHost.h"
#include "tests/support/CallLogTools.h"

#include <kavio/ControlCore.h>
#include <kavio/HostControlTypes.h>
#include <kavio/HostParts.h>
#include <kavio/UILibEvent.h>
#include <kavio/WinMenu.h>

#include <gtest/gtest.h>

#include <functional>

using kvltest::CallSlot;
using kvltest::SameRect;
using kvltest::TakeCallLog;
using namespace winmenutest;

namespace {

constexpr unsigned kItemLayout = 0x1100600;
constexpr unsigned kInitItemCount = 0x1100601;
constexpr unsigned kSubMenuSpace = 0x1100602;
constexpr unsigned kLeftSpace = 0x1100603;
constexpr unsigned kTopSpace = 0x1100605;

// A menu with three 100 x 20 items at left margin 4 and top margin 2, a
// submenu gap of 2, and the 60 x 40 submenu on item 1 opening by `direction`.
class HoverTest : public MenuTest {
protected:
    void* MenuWithSubMenu(int direction, RECT rect = RECT{100, 60, 300, 160})
    {
        KavioHost::UniqueBag extra(KavioHost::NewBag());
        extra->SetInt(kLeftSpace, 4);
        extra->SetInt(kTopSpace, 2);
        extra->SetInt(kSubMenuSpace, 2);
        void* menu = Menu(rect, extra.get());
        for (int i = 0; i < 3; ++i)
            Insert(menu, kItem);
        submenu = AppendSub(menu, 1, kSub, direction);
        EXPECT_NE(submenu, nullptr);
        return menu;
    }
    // The pointer over the menu's margin, on no item.
    void LeaveItems(void* menu) { Route(menu, WM_MOUSEMOVE, 1, 1); }
    void ResendHover(void* menu, unsigned pos)
    {
        LRESULT result = 0;
        host.LayerManager()->SendMessage(WM_MOUSEHOVER, 0, 0, &result, ItemId(menu, pos));
    }
    bool Open() { return submenu && submenu->IsVisible(); }
    RECT SubRect() { return RectOf(submenu); }

    Kavio::IControl* submenu = nullptr;
};

} // namespace

// Direction 1 opens it to the right of the item, 0 to the left, the top
// edges level; the pointer on another item closes it.
TEST_F(HoverTest, ThePointerOnAnItemOpensItsSubMenuBesideIt)
{
    void* menu = MenuWithSubMenu(1);
    Kavio::IControl* right = submenu;
    Kavio::IControl* left = AppendSub(menu, 2, kSub, 0);
    ASSERT_FALSE(Open());
    HoverItem(menu, 1);
    EXPECT_TRUE(right->IsVisible());
    EXPECT_TRUE(SameRect(RectOf(right), RECT{106, 22, 166, 62}));
    HoverItem(menu, 2);
    EXPECT_FALSE(right->IsVisible());
    EXPECT_TRUE(left->IsVisible());
    EXPECT_TRUE(SameRect(RectOf(left), RECT{-58, 42, 2, 82}));
    HoverItem(menu, 0);
    EXPECT_FALSE(left->IsVisible());
}

// Resting on the same item again opens nothing anew; once the pointer has
// left every item, the next rest on it does.
TEST_F(HoverTest, TheSameItemOpensItsSubMenuOnceUntilThePointerLeavesTheItems)
{
    void* menu = MenuWithSubMenu(1);
    HoverItem(menu, 1);
    ASSERT_TRUE(Open());
    submenu->Show(FALSE);
    ResendHover(menu, 1);
    EXPECT_FALSE(Open());
    LeaveItems(menu);
    HoverItem(menu, 1);
    EXPECT_TRUE(Open());

    // The pointer leaving the window ends the hover as well.
    submenu->Show(FALSE);
    PostMessageW(WindowOf(menu), WM_MOUSELEAVE, 0, 0);
    Pump();
    HoverItem(menu, 1);
    EXPECT_TRUE(Open());
}

// Direction 2 opens to the right only when the item's right edge on the
// screen, the gap and the submenu's width stay left of the screen's width;
// where the menu stands on the screen decides, not the item's place in it.
TEST_F(HoverTest, DirectionTwoOpensToTheRightOnlyWhenTheSubMenuFitsOnTheScreen)
{
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    POINT origin = {0, 0};
    ClientToScreen(host.RootWindow(), &origin);
    struct Row {
        const char* what;
        int windowLeft; // on the screen
        bool right;
    };
    // The item's right edge is at 104 in the menu; gap 2, submenu 60 wide.
    const Row rows[] = {
        {"far from the edge", 100, true},
        {"near the right edge", screen - 150, false},
        {"exactly at the edge", screen - 166, false},
        {"one pixel short of it", screen - 167, true},
    };
    void* menu = MenuWithSubMenu(2);
    for (const Row& row : rows) {
        RECT place = RectOf(menu, 0);
        OffsetRect(&place, row.windowLeft - origin.x - place.left, 0);
        CallSlot<int>(menu, kvltest::kSlotMove, &place);
        RECT window = {};
        GetWindowRect(WindowOf(menu), &window);
        ASSERT_EQ(window.left, row.windowLeft) << row.what;
        LeaveItems(menu);
        HoverItem(menu, 1);
        ASSERT_TRUE(Open()) << row.what;
        EXPECT_EQ(SubRect().left, row.right ? 106 : -58) << row.what;
    }
}

// The menu takes the focus when it is made and when it is shown. The focus
// moving into a submenu keeps it open; moving out of menu and submenus
// closes it. A hover that closes a submenu holding the focus takes it back.
TEST_F(HoverTest, TheFocusLeavingTheMenuAndItsSubMenusClosesIt)
{
    void* menu = MenuWithSubMenu(1);
    const int handle = HandleOf(menu);
    EXPECT_EQ(host.LayerManager()->GetFocus(), handle);
    HoverItem(menu, 1);
    host.LayerManager()->SetFocus(submenu->GetHandle());
    EXPECT_TRUE(Visible(menu));
    HoverItem(menu, 0);
    EXPECT_FALSE(Open());
    EXPECT_EQ(host.LayerManager()->GetFocus(), handle);

    KavioHost::UniqueBag otherBag(KavioHost::NewBag());
    otherBag->SetDword(0x100000, Kavio::CTYPE_CONTAINER);
    const int other = host.UILib()->CreateChild(otherBag.get(), L"other", 0);
    ASSERT_NE(other, 0);
    host.LayerManager()->SetFocus(other);
    EXPECT_FALSE(Visible(menu));

    CallSlot<void>(menu, kvltest::kSlotShow, TRUE);
    EXPECT_TRUE(Visible(menu));
    EXPECT_EQ(host.LayerManager()->GetFocus(), handle);
    host.LayerManager()->SetFocus(0);
    EXPECT_FALSE(Visible(menu)) << "the focus going nowhere";
    host.UILib()->DestroyChild(other);
}

namespace {

using SetFactoryHandleFn = HMODULE (*)(HMODULE);
using SetDllSafeFn = int (*)(int);

// The library itself as the host's control module, so that layouts make its
// menus: everything below goes through the contract, as a host does.
class LibraryMenuTest : public MenuTest {
protected:
    LibraryMenuTest()
    {
        EXPECT_TRUE(host.LoadControlModule(L"KVLCustom.dll"));
        HMODULE library = host.ControlModule();
        auto setFactory = reinterpret_cast<SetFactoryHandleFn>(
            reinterpret_cast<void*>(GetProcAddress(library, "SetFactoryHandle")));
        auto setSafe = reinterpret_cast<SetDllSafeFn>(reinterpret_cast<void*>(GetProcAddress(library, "KavioSetDllSafe")));
        EXPECT_TRUE(setFactory && setSafe);
        if (setFactory && setSafe) {
            setFactory(GetModuleHandleW(L"KavFact.dll"));
            setSafe(1);
        }
    }

    // Posted to the control's window and handled, as the system delivers it.
    void Post(Kavio::IControl* control, UINT message, POINT at, WPARAM wParam = 0)
    {
        PostMessageW(control->GetHWND(), message, wParam, MAKELPARAM(at.x, at.y));
        Pump();
    }
    static POINT Middle(RECT r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // A menu the host makes from a bag: three items from InitItemCount.
    int HostMenu(RECT rect)
    {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetDword(0x100000, kWinMenuId);
        bag->SetInt(0x100001, rect.left);
        bag->SetInt(0x100002, rect.top);
        bag->SetInt(0x100003, rect.right - rect.left);
        bag->SetInt(0x100004, rect.bottom - rect.top);
        bag->SetString(kItemLayout, kItem);
        bag->SetInt(kInitItemCount, 3);
        bag->SetInt(kSubMenuSpace, 2);
        return host.UILib()->CreateChild(bag.get(), L"menu", 0);
    }
};

// An IUILibEvent2 listener that runs `onEvent`.
class TypeListener final : public Kavio::IEventImpl<Kavio::IUILibEvent2, 1> {
public:
    std::function<void(int, int, Kavio::IVariableParam*)> onEvent;
    void OnUIEvent(int handle, int type, Kavio::IVariableParam* bag) override
    {
        if (onEvent)
            onEvent(handle, type, bag);
    }
};

} // namespace

// A menu made by the host from a bag, with three items from InitItemCount, and
// a library menu of two items as the submenu of its second item: appending
// the submenu (which took the focus when it was made) leaves the menu open
// with the focus; the pointer on the item opens the submenu in its own
// window, painted there whole; a click in it selects, and both close.
TEST_F(LibraryMenuTest, ALibraryMenuServesAsASubMenuInItsOwnWindow)
{
    Kavio::IUILib* lib = host.UILib();
    const int handle = HostMenu(RECT{40, 40, 190, 140});
    ASSERT_NE(handle, 0);
    auto* menu = static_cast<Kavio::IWinMenu*>(lib->GetControl(handle));
    ASSERT_EQ(menu->GetItemCount(), 3);
    EXPECT_EQ(host.LayerManager()->GetFocus(), handle);

    Kavio::IControl* sub = menu->AppendSubMenu(1, kMenuSubMenu, 1);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetTypeID(), kWinMenuId);
    auto* subMenu = static_cast<Kavio::IWinMenu*>(sub);
    EXPECT_EQ(subMenu->GetItemCount(), 2);
    EXPECT_FALSE(sub->IsVisible());
    EXPECT_TRUE(menu->IsVisible()) << "the submenu gave the focus back before it was hidden";
    EXPECT_EQ(host.LayerManager()->GetFocus(), handle);

    const RECT item = RectOf(lib->GetControl(menu->GetSubRootIDByIndex(1)));
    Post(menu, WM_MOUSEMOVE, Middle(item));
    ASSERT_TRUE(sub->IsVisible());
    const RECT subRect = RectOf(sub);
    EXPECT_EQ(subRect.left, item.right + 2);
    EXPECT_EQ(subRect.top, item.top);
    Kavio::IControlCore* subCore = host.LayerManager()->GetCore(sub->GetHandle());
    auto* subLayers = static_cast<KavioHost::LayerHost*>(subCore->GetWinControl()->GetLayerHost());
    subLayers->Paint();
    const RECT subItem = RectOf(lib->GetControl(subMenu->GetSubRootIDByIndex(0)));
    EXPECT_EQ(subLayers->Surface().Pixel(Middle(subItem).x, Middle(subItem).y) & 0xFFFFFF, 0xFAFAFAu)
        << "the submenu's items show in its window, beyond the menu's own rectangle";

    TakeCallLog();
    Post(sub, WM_MOUSEMOVE, Middle(subItem));
    Post(sub, WM_LBUTTONDOWN, Middle(subItem), MK_LBUTTON);
    Post(sub, WM_LBUTTONUP, Middle(subItem));
    EXPECT_FALSE(TakeCallLog({L"LayerManager.NotifyEvent(" + std::to_wstring(sub->GetHandle()) + L",0x1300601)"}).empty());
    EXPECT_FALSE(sub->IsVisible());
    EXPECT_FALSE(menu->IsVisible()) << "the submenu's selection reaches the menu through its subscription";
    lib->DestroyChild(handle);
}

// A handler of the click event that destroys the menu ends the click there:
// no selection is reported, and nothing of the menu is touched once the host
// has let it go. One that hides the menu leaves the click going on.
TEST_F(LibraryMenuTest, AClickHandlerThatDestroysOrHidesTheMenuEndsTheClickSoundly)
{
    struct Row {
        const char* what;
        bool destroy;
        std::vector<std::wstring> fired;
    };
    const Row rows[] = {{"destroyed", true, {L"0x1300600"}}, {"hidden", false, {L"0x1300600", L"0x1300601"}}};
    Kavio::IUILib* lib = host.UILib();
    for (const Row& row : rows) {
        const int handle = HostMenu(RECT{40, 40, 190, 140});
        ASSERT_NE(handle, 0);
        auto* menu = static_cast<Kavio::IWinMenu*>(lib->GetControl(handle));
        TypeListener listener;
        listener.onEvent = [&](int, int, Kavio::IVariableParam*) {
            if (row.destroy)
                lib->DestroyChild(handle);
            else
                menu->Show(FALSE);
        };
        lib->AddEventTypeListener(handle, 0x1300600, &listener);
        const POINT item = Middle(RectOf(lib->GetControl(menu->GetSubRootIDByIndex(0))));
        Post(menu, WM_MOUSEMOVE, item);
        Post(menu, WM_LBUTTONDOWN, item, MK_LBUTTON);
        HWND window = menu->GetHWND();
        TakeCallLog();
        PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(item.x, item.y));
        Pump();
        std::vector<std::wstring> fired;
        for (const std::wstring& call : TakeCallLog({L"LayerManager.NotifyEvent(" + std::to_wstring(handle) + L",0x13006"}))
            fired.push_back(call.substr(call.size() - 10, 9));
        EXPECT_EQ(fired, row.fired) << row.what;
        if (row.destroy) {
            EXPECT_EQ(lib->GetControl(handle), nullptr) << row.what;
            EXPECT_FALSE(IsWindow(window)) << "the menu's window went with it";
            continue;
        }
        EXPECT_FALSE(menu->IsVisible()) << row.what;
        lib->RemoveEventTypeListener(handle, 0x1300600, &listener);
        lib->DestroyChild(handle);
    }
}
