// What the popup menu's tests share: a menu on the stand-in host made as the
// host makes it, its items and submenus from the test layouts, and input
// routed to its window as the host routes real input.
#pragma once

#include "controls/winmenu/WinMenu.h"

#include "tests/controlfixture/ControlFixture.h"
#include "tests/support/SlotCall.h"

#include <kavio/UILib.h>

#include <string>
#include <vector>

namespace winmenutest {

constexpr unsigned kWinMenuId = 0x01F00007;
enum MenuSlot {
    kInsertItem = 65, kInsertDefaultItem = 66, kInsertItemAt = 67, kInsertDefaultItemAt = 68, kAppendSubMenu = 69,
    kRemoveItem = 70, kRemoveSubMenu = 71, kRemoveAll = 72, kGetItemCount = 73, kGetSubRootIDByIndex = 74,
    kGetIndexBySubRootID = 75, kGetSubMenu = 76, kFinalize = 77, kGetDLLRegistry = 78, kMoveEx = 79,
};

// Nodes of layouts/Items.kvl: a 100 x 20 item, an 80 x 30 item, a 60 x 40
// host container that serves as a submenu.
extern const wchar_t kItem[];
extern const wchar_t kTall[];
extern const wchar_t kSub[];
extern const wchar_t kMissing[];
// A popup menu of two items (layouts/SubMenu.kvl), for a host with the
// library as its control module.
extern const wchar_t kMenuSubMenu[];

void RegisterOnce();

// The host destroys a control's children before the control; for the menus
// the fixture makes itself, the items and submenus go first here.
class MenuTest : public kvltest::ControlFixture {
protected:
    MenuTest() { RegisterOnce(); }
    ~MenuTest() override
    {
        for (void* menu : made)
            kvltest::CallSlot<int>(menu, kRemoveAll);
    }
    void Release(void* menu)
    {
        kvltest::CallSlot<int>(menu, kRemoveAll);
        ControlFixture::Release(menu);
    }

    // A menu at `rect` in the root window, with `extra` in its first bag.
    void* Menu(RECT rect = RECT{20, 20, 220, 120}, Kavio::IVariableParam* extra = nullptr)
    {
        return MakeCreated(kWinMenuId, rect, extra);
    }
    static int Insert(void* menu, const wchar_t* layout)
    {
        return kvltest::CallSlot<int>(menu, kInsertItem, layout);
    }
    static int Count(void* menu) { return kvltest::CallSlot<int>(menu, kGetItemCount); }
    static int ItemId(void* menu, unsigned pos) { return kvltest::CallSlot<int>(menu, kGetSubRootIDByIndex, pos); }
    static Kavio::IControl* AppendSub(void* menu, unsigned pos, const wchar_t* layout, int direction)
    {
        return kvltest::CallSlot<Kavio::IControl*>(menu, kAppendSubMenu, pos, layout, direction);
    }
    Kavio::IControl* ControlOf(int handle) { return host.UILib()->GetControl(handle); }
    // In the parent's coordinates.
    static RECT RectOf(Kavio::IControl* control)
    {
        RECT rect = {};
        control->GetRect(&rect, 0);
        return rect;
    }
    using ControlFixture::RectOf;
    HWND WindowOf(void* menu) { return kvltest::CallSlot<HWND>(menu, kvltest::kSlotGetHWND); }
    bool Visible(void* menu) { return kvltest::CallSlot<BOOL>(menu, kvltest::kSlotIsVisible) != 0; }
    // A mouse message to the menu's window at (x, y) of its client area.
    void Route(void* menu, UINT message, int x, int y, WPARAM wParam = 0)
    {
        LRESULT result = 0;
        host.RouteInput(WindowOf(menu), message, wParam, MAKELPARAM(x, y), &result);
    }
    // The pointer moves to the middle of the item, presses and releases there.
    void ClickItem(void* menu, unsigned pos)
    {
        const RECT item = RectOf(ControlOf(ItemId(menu, pos)));
        const int x = (item.left + item.right) / 2, y = (item.top + item.bottom) / 2;
        Route(menu, WM_MOUSEMOVE, x, y);
        Route(menu, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Route(menu, WM_LBUTTONUP, x, y);
    }
    void HoverItem(void* menu, unsigned pos)
    {
        const RECT item = RectOf(ControlOf(ItemId(menu, pos)));
        Route(menu, WM_MOUSEMOVE, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
    }
    // The host logger's lines since the last look, as "level:text".
    std::vector<std::wstring> Logged();
    // The UI events the menu fired since the last look, as their types.
    std::vector<int> Fired(void* menu);
};

} // namespace winmenutest
