// The compose list's messages: its own and those of the controls inside it,
// the wheel and the scroll bar, the bar's visibility, the child list's
// events, and the auto scroll on the host clock with the nudge that keeps the
// child list's drag under the cursor.
#include "controls/composelist/ComposeList.h"

#include "controls/common/ListScroll.h"
#include "framework/hostaccess/HostLog.h"

#include <kavio/DraggableList.h>
#include <kavio/HostControlTypes.h>
#include <kavio/VariableParam.h>

namespace Kavio {

namespace {

const wchar_t kChildListName[] = L"GameList";

} // namespace

// Message keys are read in place: the host's message event that follows
// still carries them for the list's listeners, its own sink included (the
// bar's leave rule reads them there). A list being finalised takes no
// message.
BOOL CComposeList::CoreHandleMessage(IVariableParam* message)
{
    WindowMessage read = {};
    if (IsFinalizing() || !ReadWindowMessage(message, &read))
        return 0;
    CoreHold hold(m_pLifetime);
    switch (read.message) {
    case WM_CREATE:
        OnCreate();
        return 1;
    case WM_NOTIFY: {
        int position = 0;
        if (ListScroll::NoticePosition(read.lParam, &position))
            OnThumbPosChanged(position);
        return 1;
    }
    case WM_MOUSEMOVE:
        BarCheck();
        return 1;
    case WM_MOUSEWHEEL:
        OnMouseWheel(read.wParam);
        return 1;
    default:
        return 0;
    }
}

// ---- The event sink

void CComposeList::HandleUIEvent(int handle, IVariableParam* bag)
{
    if (handle == 0 || !bag)
        return;
    CoreHold hold(m_pLifetime);
    switch (bag->GetInt(EVENTKEY_TYPE, 0)) {
    case UIEVENT_MESSAGE:
        ForwardMouse(handle, bag);
        break;
    case UIEVENT_DL_HEIGHT_CHANGED:
        OnChildHeight(static_cast<int>(bag->GetDword(DL_KEY_TOTAL_HEIGHT, 0)));
        break;
    case UIEVENT_DL_DRAG_START:
        m_bChildDragging = true;
        break;
    case UIEVENT_DL_AUTO_SCROLL:
        OnChildAutoScroll(bag->GetInt(DL_KEY_DRAG_TOP, 0), bag->GetInt(DL_KEY_DRAG_BOTTOM, 0));
        break;
    case UIEVENT_DL_DRAG_END:
        if (m_bChildDragging) {
            m_bChildDragging = false;
            StopAutoScroll();
        }
        break;
    default:
        break;
    }
    if (bag->GetInt(MSGKEY_MESSAGE, 0) == WM_MOUSELEAVE && StillHosted())
        OnMouseLeave();
}

// The mouse traffic of the controls inside the list reaches the list in its
// own coordinates; a release on the scroll bar stays with the bar, and the
// list's own messages are the ones it was sent already.
void CComposeList::ForwardMouse(int handle, IVariableParam* bag)
{
    const UINT message = static_cast<UINT>(bag->GetInt(MSGKEY_MESSAGE, 0));
    if (!ListScroll::IsMouseMessage(message) || handle == m_nHandle)
        return;
    if (!m_pUILibInfo || !m_pUILibInfo->Tree || !m_pUILibInfo->LayerManager || m_nHandle == 0)
        return;
    if (ListScroll::IsReleaseOnBar(m_pScrollBar, message, handle))
        return;
    ListScroll::ForwardMouse(*m_pUILibInfo, handle, m_nHandle, message, bag->GetDword(MSGKEY_WPARAM, 0),
                             static_cast<LPARAM>(bag->GetDword(MSGKEY_LPARAM, 0)));
}

// ---- The wheel and the scroll bar

void CComposeList::OnMouseWheel(WPARAM wParam)
{
    if (!m_pScrollBar)
        return;
    m_nOffset += ListScroll::WheelScroll(wParam, m_settings.wheelStep);
    if (LayoutItems())
        m_pScrollBar->SetScrollPos(ListScroll::BarPosition(m_nOffset, m_settings.thumbStep), TRUE);
}

// The clamped offset is not written back to the bar.
void CComposeList::OnThumbPosChanged(int position)
{
    ControlLogFormat(3, L"[CComposeList] OnThumbPosChanged pos=%d", position);
    m_nOffset = -(position * m_settings.thumbStep);
    LayoutItems();
}

// The bar shows again at the first mouse move after the pointer left the list.
void CComposeList::BarCheck()
{
    const RECT own = ListScroll::RectOf(this);
    ListScroll::ShowBarAgain(m_pScrollBar, &m_bBarCheckPending, own.bottom - own.top, m_nTotalHeight);
}

// The pointer left the list or a control inside it: the bar hides once the
// cursor is outside the list, and shows when the cursor is over the bar's
// own window.
void CComposeList::OnMouseLeave()
{
    IUILib* lib = Lib();
    if (!m_pScrollBar || !lib)
        return;
    POINT cursor = {};
    lib->GetCursorPos(&cursor);
    RECT screen = {};
    GetRect(&screen, 1);
    const bool visible = m_pScrollBar->IsVisible() != 0;
    if (!PtInRect(&screen, cursor)) {
        m_bBarCheckPending = true;
        if (visible)
            m_pScrollBar->Show(FALSE);
        return;
    }
    const RECT own = ListScroll::RectOf(this);
    const HWND barWindow = m_pScrollBar->GetHWND();
    if (barWindow && WindowFromPoint(cursor) == barWindow && !visible && own.bottom - own.top < m_nTotalHeight) {
        m_pScrollBar->BringToTop();
        m_pScrollBar->Show(TRUE);
    }
}

// ---- The child list

// The holder's panel takes the child list's height.
void CComposeList::OnChildHeight(int height)
{
    m_nChildListHeight = height;
    CComposeItem* holder = HolderItem();
    if (!holder)
        return;
    holder->SetPanelHeight(height);
    UpdateTotalHeight();
    if (LayoutItems())
        UpdateScrollBar(false);
}

// `top` and `bottom` are the dragged item's, in the holder panel's
// coordinates. Above the holder's title the list scrolls up, below its own
// bottom edge down; only the drag's end stops it.
void CComposeList::OnChildAutoScroll(int top, int bottom)
{
    CComposeItem* holder = HolderItem();
    IUILib* lib = Lib();
    if (!m_bChildDragging || !holder || !lib)
        return;
    IControl* title = holder->GetTitleID() ? lib->GetControl(holder->GetTitleID()) : nullptr;
    IControl* panel = holder->GetPanelID() ? lib->GetControl(holder->GetPanelID()) : nullptr;
    if (!title || !panel)
        return;
    const RECT titleRect = ListScroll::RectOf(title);
    const RECT panelRect = ListScroll::RectOf(panel);
    const RECT own = ListScroll::RectOf(this);
    if (top + panelRect.top < titleRect.bottom && !m_autoScroll.Up())
        StartAutoScroll(true);
    if (own.bottom - own.top < bottom + panelRect.top && !m_autoScroll.Down())
        StartAutoScroll(false);
}

void CComposeList::StartAutoScroll(bool up)
{
    m_autoScroll.Start(m_pClock, static_cast<IUIClockEvent*>(this), &m_nHandle, up);
}

void CComposeList::StopAutoScroll()
{
    m_autoScroll.Stop(m_pClock, static_cast<IUIClockEvent*>(this));
}

void CComposeList::HandleClockTick() {}

void CComposeList::HandleClock(int, int handle)
{
    if (handle == 0 || handle != m_nHandle)
        return;
    CoreHold hold(m_pLifetime);
    const bool due = m_autoScroll.Tick(m_pClock);
    if (!m_bChildDragging || !due || !m_pScrollBar || !m_autoScroll.Active())
        return;
    m_nOffset += m_autoScroll.Step();
    UpdateTotalHeight();
    if (!LayoutItems())
        return;
    m_pScrollBar->SetScrollPos(ListScroll::BarPosition(m_nOffset, m_settings.thumbStep), TRUE);
    NudgeChildList();
}

// A mouse move at the cursor, in the child list's coordinates: the child list
// moves its dragged item and its drop position as for a real move.
void CComposeList::NudgeChildList()
{
    IUILib* lib = Lib();
    CComposeItem* holder = HolderItem();
    if (!lib || !m_pUILibInfo->LayerManager || !holder || holder->GetPanelID() == 0)
        return;
    const int child = lib->FindChildByName(kChildListName, holder->GetPanelID());
    IControl* control = child ? lib->GetControl(child) : nullptr;
    if (!control)
        return;
    RECT screen = {};
    control->GetRect(&screen, 1);
    POINT cursor = {};
    lib->GetCursorPos(&cursor);
    LRESULT result = 0;
    m_pUILibInfo->LayerManager->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x - screen.left, cursor.y - screen.top),
                                            &result, child);
}

} // namespace Kavio
