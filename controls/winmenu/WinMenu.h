// CWinMenu: the popup menu. It owns a host window (the window core) in which
// it stacks item controls, built by the host UI library from layout nodes,
// one under the other between its margins, and takes the width of the widest
// item. An item may carry a submenu, another control built from a layout
// node as a child of the menu, hidden until the pointer rests on the item.
//
// A left click on an item asks the script first (0x1300600, which may veto),
// then reports the selection (0x1300601) and hides the menu. The menu also
// hides when the focus leaves it and its submenus, on a wheel message and
// when its own select event reaches it. It hears all of this through one
// subscription on its own handle, which the host gives the UI events of the
// menu and of the controls inside it.
//
// Ownership: items and submenus are host controls; the menu keeps their ids
// and the submenus' IControl pointers and destroys them only through
// RemoveItem, RemoveSubMenu and RemoveAll.
//
// Deliberate choices:
// - the cursor position is the host's (IUILib::GetCursorPos), as the core
//   reads it, so that the item under the pointer is found in every host;
// - direction 2 compares the item's right edge on the screen with the screen
//   width, not its edge in the menu;
// - a click whose veto event released the menu stops there, and a submenu
//   that took the focus when it was built gives it back to the menu before it
//   is hidden (hiding the focused submenu would close the menu);
// - InitItemCount stops at the first item that cannot be built: every later
//   build is the same one.
#pragma once

#include "controls/winmenu/WinMenuRegistration.h"

#include "framework/core/WinCore.h"
#include "framework/scaffold/CustomImpl.h"
#include "framework/scaffold/EventSinks.h"

#include <kavio/WinMenu.h>

#include <map>
#include <string>
#include <vector>

namespace Kavio {

class CWinMenu final : public TCustomImpl<IWinMenu, CWinMenu, CWinCore, WinMenuId, 1>,
                       public TUIEventSink<CWinMenu> {
public:
    CWinMenu() = default;
    ~CWinMenu() = default;

    // IWinMenu
    int InsertItem(const wchar_t* layout) override;                                  // 65
    int InsertDefaultItem() override;                                                // 66
    int InsertItemAt(unsigned pos, const wchar_t* layout) override;                  // 67
    int InsertDefaultItemAt(unsigned pos) override;                                  // 68
    IControl* AppendSubMenu(unsigned pos, const wchar_t* layout, int direction) override; // 69
    int RemoveItem(unsigned pos) override;                                           // 70
    int RemoveSubMenu(unsigned pos) override;                                        // 71
    int RemoveAll() override;                                                        // 72
    int GetItemCount() override;                                                     // 73
    int GetSubRootIDByIndex(unsigned pos) override;                                  // 74
    int GetIndexBySubRootID(int id) override;                                        // 75
    IControl* GetSubMenu(unsigned pos) override;                                     // 76

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);       // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y); // IControl 17
    void ControlShow(BOOL show);                        // IControl 21
    void ControlFinalize();                             // primary 77, core 62
    BOOL CoreHitTest(int x, int y, int reserved);       // core 4
    BOOL CoreHandleMessage(IVariableParam* message);    // core 5
    void HandleUIEvent(int handle, IVariableParam* bag); // the subscription on the own handle

private:
    struct SubMenuRecord {
        int itemId;
        IControl* submenu; // the submenu's root control, the host's
        int direction;
    };

    // Operations
    int Insert(unsigned pos, const wchar_t* layout);
    int DoRemoveSubMenu(unsigned pos);
    void DestroySubMenuOf(int itemId);
    int DoRemoveAll();
    int ItemId(unsigned pos);
    const SubMenuRecord* RecordOf(int itemId) const;
    void BuildInitialItems();

    // Messages (WinMenuMessages.cpp)
    int ItemIndexAtCursor();
    void Press();
    void Click();
    void Hover();
    void CheckFocus();
    void Hide();
    bool FocusInside(IControl* control, int focused) const;

    // Layout (WinMenuDrawing.cpp)
    void RelayoutItems();
    void ShowSubMenu(const SubMenuRecord& record);
    int ScreenRight(const RECT& itemRect);

    std::wstring m_itemLayout;
    std::vector<int> m_items;                  // item ids, top to bottom
    std::map<int, SubMenuRecord> m_subMenus;   // by item id
    int m_nextItemIndex = 0;    // consumed by every RestoreFromXMLNode of an item
    int m_nextSubMenuIndex = 0; // the same for submenus
    int m_hovered = -1;
    int m_pressed = -1;
    int m_initItemCount = 0;
    int m_subMenuSpace = 0;
    int m_leftSpace = 0;
    int m_rightSpace = 0;
    int m_topSpace = 0;
    int m_bottomSpace = 0;
    int m_itemSpace = 0;
};

} // namespace Kavio
