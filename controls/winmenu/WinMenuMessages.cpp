// The popup menu's messages: its window's creation, and the UI events of its
// own subscription (press, click, hover, focus, wheel, its select event).
#include "controls/winmenu/WinMenu.h"

#include "framework/bag/VariableParamHolder.h"

#include <kavio/UILib.h>
#include <kavio/VariableParam.h>

namespace Kavio {

// The base handling runs; only the window's creation is the menu's.
BOOL CWinMenu::CoreHandleMessage(IVariableParam* message)
{
    CWinCore::HandleMessage(message);
    WindowMessage read = {};
    if (!ReadWindowMessage(message, &read) || read.message != WM_CREATE)
        return 0;
    IUILib* lib = UILib();
    if (!lib)
        return 1;
    CoreHold hold(m_pLifetime);
    lib->AddUIEventListener(m_nHandle, static_cast<IUILibEvent*>(this));
    BuildInitialItems();
    if (IsVisible() && !FocusInside(this, lib->GetFocusedHandle()))
        SetFocus();
    return 1;
}

void CWinMenu::HandleUIEvent(int handle, IVariableParam* bag)
{
    if (handle == 0 || !bag)
        return;
    CoreHold hold(m_pLifetime);
    const int type = bag->GetInt(EVENTKEY_TYPE, 0);
    if (type == UIEVENT_WINMENU_SELECT_ITEM) {
        Hide();
        return;
    }
    if (type != UIEVENT_MESSAGE)
        return;
    switch (bag->GetInt(MSGKEY_MESSAGE, 0)) {
    case WM_KILLFOCUS:
        CheckFocus();
        break;
    case WM_LBUTTONDOWN:
        Press();
        break;
    case WM_LBUTTONUP:
        Click();
        break;
    case WM_MOUSEWHEEL:
        Hide();
        break;
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
        Hover();
        break;
    default:
        break;
    }
}

// The first visible item, in list order, whose rectangle holds the pointer;
// -1 for none.
int CWinMenu::ItemIndexAtCursor()
{
    IUILib* lib = UILib();
    IControlTree* tree = Tree();
    if (!lib || !tree)
        return -1;
    POINT point = {};
    if (!lib->GetCursorPos(&point))
        return -1;
    tree->MapPoint(-1, m_nHandle, &point);
    for (size_t i = 0; i < m_items.size(); ++i) {
        IControl* item = lib->GetControl(m_items[i]);
        if (!item)
            continue;
        RECT rect = {};
        item->GetRect(&rect, 0);
        if (PtInRect(&rect, point) && item->IsVisible())
            return static_cast<int>(i);
    }
    return -1;
}

void CWinMenu::Press()
{
    if (LayerManager())
        m_pressed = ItemIndexAtCursor();
}

// A release over the pressed item asks the script, then reports the choice
// and hides the menu. Either event may have the menu released: the hold keeps
// it whole, and the click ends as soon as that happened.
void CWinMenu::Click()
{
    if (!LayerManager() || m_pressed == -1)
        return;
    const int pressed = m_pressed;
    m_pressed = -1;
    if (ItemIndexAtCursor() != pressed)
        return;
    const int id = ItemId(static_cast<unsigned>(pressed));
    if (id == 0)
        return;
    BOOL chosen = TRUE;
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_WINMENU_CLICK_ITEM);
    FireEvent(UIEVENT_WINMENU_CLICK_ITEM, bag, OnWMClickItem, L"oiii>b", ScriptObject(), m_nHandle, id, pressed,
              &chosen);
    if (ReleasePending() || !chosen)
        return;
    if (bag) {
        bag->ClearAll();
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_WINMENU_SELECT_ITEM);
    }
    FireEvent(UIEVENT_WINMENU_SELECT_ITEM, bag, OnWMSelectItem, L"oiii", ScriptObject(), m_nHandle, id, pressed);
    if (!ReleasePending())
        Hide();
}

// The item under the pointer opens its submenu; every other open submenu
// closes, the focus coming back to the menu when it was inside one.
void CWinMenu::Hover()
{
    const int hovered = ItemIndexAtCursor();
    const int previous = m_hovered;
    m_hovered = hovered;
    if (hovered == -1 || hovered == previous)
        return;
    IUILib* lib = UILib();
    for (size_t j = 0; j < m_items.size(); ++j) {
        if (static_cast<int>(j) == hovered)
            continue;
        const int itemId = m_items[j];
        const SubMenuRecord* record = RecordOf(itemId);
        IControl* submenu = record ? record->submenu : nullptr;
        if (!submenu || !submenu->IsVisible())
            continue;
        if (FocusInside(submenu, lib->GetFocusedHandle()))
            SetFocus();
        record = RecordOf(itemId); // the focus change ran host code
        if (record && record->submenu == submenu)
            submenu->Show(FALSE);
    }
    if (static_cast<size_t>(hovered) < m_items.size()) {
        if (const SubMenuRecord* record = RecordOf(m_items[hovered]))
            ShowSubMenu(*record);
    }
}

void CWinMenu::CheckFocus()
{
    IUILib* lib = UILib();
    if (lib && !FocusInside(this, lib->GetFocusedHandle()))
        Hide();
}

void CWinMenu::Hide()
{
    ControlShow(FALSE);
}

bool CWinMenu::FocusInside(IControl* control, int focused) const
{
    return focused != 0 && control && (focused == control->GetHandle() || control->IsAncestorOf(focused));
}

} // namespace Kavio
