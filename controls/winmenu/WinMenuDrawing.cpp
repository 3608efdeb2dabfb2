// The popup menu's drawing and placement: the items stacked between the
// margins, the menu sized to them, a submenu beside its item.
#include "controls/winmenu/WinMenu.h"

#include <kavio/ControlTree.h>
#include <kavio/UILib.h>

#include <algorithm>

namespace Kavio {

// The window background, then every item at its place in the menu.
void CWinMenu::ControlDraw(IUICanvas* surface, int x, int y)
{
    CWinCore::Draw(surface, x, y);
    IUILib* lib = UILib();
    if (!lib)
        return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        IControl* item = lib->GetControl(m_items[i]);
        if (!item)
            continue;
        RECT rect = {};
        item->GetRect(&rect, 0);
        item->Draw(surface, x + rect.left, y + rect.top);
    }
}

// The layer core's test runs; the menu itself never takes the pointer.
BOOL CWinMenu::CoreHitTest(int x, int y, int reserved)
{
    CWinCore::HitTest(x, y, reserved);
    return 0;
}

// Items keep their sizes and stand at the left margin, one under the other,
// the item gap between two; a missing item takes no room, but the gap before
// the next one stays. The menu's top-left stays where it is.
void CWinMenu::RelayoutItems()
{
    IUILib* lib = UILib();
    if (!lib)
        return;
    int y = m_topSpace;
    int widest = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        IControl* item = lib->GetControl(m_items[i]);
        if (!item)
            continue;
        if (i > 0)
            y += m_itemSpace;
        RECT rect = {};
        item->GetRect(&rect, 0);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        RECT placed = {m_leftSpace, y, m_leftSpace + width, y + height};
        item->Move(&placed);
        widest = std::max(widest, width);
        y += height;
    }
    y += m_bottomSpace;
    RECT own = {};
    GetRect(&own, 0);
    own.right = own.left + m_leftSpace + widest + m_rightSpace;
    own.bottom = own.top + y;
    MoveEx(&own, 0);
}

// Beside the item, top edges level, the submenu gap between them.
void CWinMenu::ShowSubMenu(const SubMenuRecord& record)
{
    IUILib* lib = UILib();
    IControl* submenu = record.submenu;
    IControl* item = lib ? lib->GetControl(record.itemId) : nullptr;
    if (!submenu || !item)
        return;
    RECT itemRect = {};
    item->GetRect(&itemRect, 0);
    RECT subRect = {};
    submenu->GetRect(&subRect, 0);
    const int width = subRect.right - subRect.left;
    const int height = subRect.bottom - subRect.top;
    int direction = record.direction;
    if (direction == 2)
        direction = ScreenRight(itemRect) + m_subMenuSpace + width < GetSystemMetrics(SM_CXSCREEN) ? 1 : 0;
    RECT placed = {0, itemRect.top, 0, itemRect.top + height};
    if (direction == 0) {
        placed.right = itemRect.left - m_subMenuSpace;
        placed.left = placed.right - width;
    } else {
        placed.left = itemRect.right + m_subMenuSpace;
        placed.right = placed.left + width;
    }
    submenu->Move(&placed);
    const SubMenuRecord* still = RecordOf(record.itemId); // the move ran host code
    if (still && still->submenu == submenu)
        submenu->Show(TRUE);
}

// The item's right edge on the screen: the item lies in the menu, the screen
// width is the screen's. Unmapped when the tree cannot map it.
int CWinMenu::ScreenRight(const RECT& itemRect)
{
    POINT edge = {itemRect.right, itemRect.top};
    IControlTree* tree = Tree();
    if (tree)
        tree->MapPoint(m_nHandle, -1, &edge);
    return edge.x;
}

} // namespace Kavio
