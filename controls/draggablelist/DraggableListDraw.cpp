// Drawing the draggable list onto a surface: its items where they lie, then
// its scroll bar at the list's right edge. The mask is not drawn here: it is
// a child the host paints in its layer host.
#include "controls/draggablelist/DraggableList.h"

#include "controls/common/ListScroll.h"

namespace Kavio {

void CDraggableList::ControlDraw(IUICanvas* surface, int x, int y)
{
    IUILib* lib = Lib();
    if (!lib)
        return;
    for (int id : m_vecItemIds) {
        IControl* item = lib->GetControl(id);
        if (!item)
            continue;
        const RECT r = ListScroll::RectOf(item);
        item->Draw(surface, x + r.left, y + r.top);
    }
    if (m_pScrollBar) {
        const RECT own = ListScroll::RectOf(this);
        m_pScrollBar->Draw(surface, x + (own.right - own.left) - m_settings.scrollBarWidth, y);
    }
}

} // namespace Kavio
