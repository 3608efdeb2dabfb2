// The draggable list's messages: its own and those its items forward, the
// wheel and the scroll bar, the bar's visibility, dragging and auto scroll.
#include "controls/draggablelist/DraggableList.h"

#include "controls/common/ListScroll.h"
#include "framework/bag/VariableParamHolder.h"
#include "framework/hostaccess/HostLog.h"

#include <kavio/HostControlTypes.h>
#include <kavio/VariableParam.h>

#include <cstdlib>

namespace Kavio {

namespace {

// More vertical movement than this from the press starts a drag.
constexpr int kDragThreshold = 4;
// The dragged item stops the auto scroll once this far inside both edges.
constexpr int kAutoScrollHysteresis = 10;
// The release that a drag's start sends to the control that held the capture.
constexpr DWORD kSyntheticRelease = 0xFFFFFFFF;

} // namespace

// Message keys are read in place: the host's message event that follows
// still carries them for the list's listeners and scripts. A list being
// finalised takes no message: handing back its capture sends it
// WM_CAPTURECHANGED when the host has destroyed its children already, and a
// release then would move items and touch a mask that are gone.
BOOL CDraggableList::CoreHandleMessage(IVariableParam* message)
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
        OnMouseMove(read.lParam);
        return 1;
    case WM_LBUTTONDOWN:
        OnButtonDown(read.lParam);
        return 1;
    case WM_LBUTTONUP:
        OnRelease();
        return 1;
    case WM_MOUSEWHEEL:
        OnMouseWheel(read.wParam);
        return 1;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(read.lParam) != GetHWND())
            OnRelease();
        return 1;
    default:
        return 0;
    }
}

// ---- The items' and the drag scope's events

// The items' mouse traffic reaches the list in its own coordinates; a button
// control's stays with it, and the release a drag's start sends is not
// echoed back.
void CDraggableList::HandleUIEvent(int handle, IVariableParam* bag)
{
    if (handle == 0 || !bag || bag->GetInt(EVENTKEY_TYPE, 0) != UIEVENT_MESSAGE)
        return;
    const UINT message = static_cast<UINT>(bag->GetInt(MSGKEY_MESSAGE, 0));
    if (!ListScroll::IsMouseMessage(message))
        return;
    if (!m_pUILibInfo || !m_pUILibInfo->Tree || !m_pUILibInfo->LayerManager || m_nHandle == 0)
        return;
    if (IUILib* lib = Lib()) {
        IControl* source = lib->GetControl(handle);
        if (source && source->GetTypeID() == CTYPE_BUTTON)
            return;
    }
    const DWORD wParam = bag->GetDword(MSGKEY_WPARAM, 0);
    const DWORD lParam = bag->GetDword(MSGKEY_LPARAM, 0);
    if (wParam == kSyntheticRelease && lParam == kSyntheticRelease)
        return;
    CoreHold hold(m_pLifetime);
    ListScroll::ForwardMouse(*m_pUILibInfo, handle, m_nHandle, message, wParam, static_cast<LPARAM>(lParam));
}

void CDraggableList::HandleUIEvent(int handle, int eventType, IVariableParam* bag)
{
    if (m_nDragScope == 0 || handle != m_nDragScope || eventType != UIEVENT_MESSAGE || !bag)
        return;
    CoreHold hold(m_pLifetime);
    switch (bag->GetInt(MSGKEY_MESSAGE, 0)) {
    case WM_MOUSELEAVE:
        OnScopeMouseLeave();
        break;
    case WM_ENABLE:
        if (bag->GetDword(MSGKEY_WPARAM, 0) == 0)
            ResetDrag();
        break;
    default:
        break;
    }
}

// ---- The wheel and the scroll bar

void CDraggableList::OnMouseWheel(WPARAM wParam)
{
    if (!m_pScrollBar)
        return;
    m_nOffset += ListScroll::WheelScroll(wParam, m_settings.wheelStep);
    Relayout();
    m_pScrollBar->SetScrollPos(ListScroll::BarPosition(m_nOffset, m_settings.thumbStep), TRUE);
}

// The bar's new position scrolls the list; during a drag the drop position
// follows the cursor over the newly shown items. The hit test skips hidden
// items, so the items are placed at the new offset first: otherwise those
// the scroll brings into view would still count as hidden and the drop
// position would fall to the last item. The clamped offset is not written
// back to the bar.
void CDraggableList::OnThumbPosChanged(int position)
{
    ControlLogFormat(3, L"[CDraggableList] OnThumbPosChanged pos=%d", position);
    m_nOffset = -(position * m_settings.thumbStep);
    IUILib* lib = Lib();
    if (m_bDragging && lib && m_pUILibInfo->Tree) {
        Relayout();
        POINT cursor = {};
        lib->GetCursorPos(&cursor);
        m_pUILibInfo->Tree->MapPoint(-1, m_nHandle, &cursor);
        const int index = ItemHitTest(cursor);
        if (index != m_nDropIndex && IsDraggableIndex(index))
            m_nDropIndex = index;
        ControlLogFormat(3, L"[CDraggableList] OnThumbPosChanged MapCursor: x=%d, y=%d, DragIn=%d", cursor.x,
                         cursor.y, m_nDropIndex);
    }
    Relayout();
}

// The bar shows again at the first mouse move after the pointer left the list.
void CDraggableList::BarCheck()
{
    const RECT own = ListScroll::RectOf(this);
    ListScroll::ShowBarAgain(m_pScrollBar, &m_bBarCheckPending, own.bottom - own.top, m_nTotalHeight);
}

void CDraggableList::OnScopeMouseLeave()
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
        if (visible && !m_bKeepBar)
            m_pScrollBar->Show(FALSE);
        return;
    }
    const RECT own = ListScroll::RectOf(this);
    const HWND barWindow = m_pScrollBar->GetHWND();
    if (barWindow && WindowFromPoint(cursor) == barWindow && !visible && own.bottom - own.top < m_nTotalHeight) {
        m_pScrollBar->BringToTop();
        m_pScrollBar->Show(TRUE);
    } else if (visible && !m_bKeepBar) {
        m_bBarCheckPending = true;
        m_pScrollBar->Show(FALSE);
    }
}

// ---- Dragging

void CDraggableList::OnButtonDown(LPARAM lParam)
{
    m_ptPress = ListScroll::PointOf(lParam);
    m_nSourceIndex = ItemHitTest(m_ptPress);
    m_bPressed = true;
    ILayerManager* manager = LayerManager();
    if (manager && manager->GetCapture() == 0)
        SetCapture();
}

void CDraggableList::OnMouseMove(LPARAM lParam)
{
    BarCheck();
    if (!m_bPressed)
        return;
    const POINT point = ListScroll::PointOf(lParam);
    bool changed = false;
    if (!m_bDragging && std::abs(point.y - m_ptPress.y) > kDragThreshold && m_nSourceIndex != -1
        && IsDraggableIndex(m_nSourceIndex) && !m_vecItemIds.empty()) {
        m_bDragging = true;
        m_nDropIndex = m_nSourceIndex;
        changed = true;
        if (!BeginDragVisuals())
            return;
        VariableParamHolder bag;
        if (bag)
            bag->SetInt(DL_KEY_SOURCE_INDEX, m_nSourceIndex);
        FireInternalEvent(UIEVENT_DL_DRAG_START, bag);
        if (!StillHosted())
            return;
    }
    if (m_bDragging) {
        if (m_bAutoSize) {
            if (!FollowInAutoSize(point))
                return;
        } else {
            FollowCursor(point);
        }
    }
    if (!m_bPressed)
        return; // a listener ended the press meanwhile
    const int index = ItemHitTest(point);
    if (index != m_nDropIndex && IsDraggableIndex(index)) {
        m_nDropIndex = index;
        changed = true;
    }
    if (changed)
        Relayout();
}

// The control that held the capture lets go of it (a synthetic release it
// can tell by its words), the list takes it, and the mask covers the list.
bool CDraggableList::BeginDragVisuals()
{
    if (ILayerManager* manager = LayerManager()) {
        const int capture = manager->GetCapture();
        if (capture != m_nHandle) {
            if (capture != 0) {
                LRESULT result = 0;
                manager->SendMessage(WM_LBUTTONUP, kSyntheticRelease, static_cast<LPARAM>(kSyntheticRelease),
                                     &result, capture);
                if (!StillHosted())
                    return false;
            }
            SetCapture();
        }
    }
    if (m_pMask) {
        m_pMask->BringToTop();
        m_pMask->Show(TRUE);
    }
    return true;
}

// The dragged item centred on the cursor, kept inside the list; at an edge
// the list scrolls on the clock while there is somewhere to scroll to.
void CDraggableList::FollowCursor(POINT point)
{
    IUILib* lib = Lib();
    IControl* item = lib ? lib->GetControl(GetItemID(static_cast<unsigned>(m_nSourceIndex))) : nullptr;
    if (!item)
        return;
    const RECT own = ListScroll::RectOf(this);
    const int height = own.bottom - own.top;
    RECT r = ListScroll::RectOf(item);
    const int itemHeight = r.bottom - r.top;
    r.top = point.y - itemHeight / 2;
    r.bottom = point.y + itemHeight / 2;
    if (r.top < 0) {
        r.top = 0;
        r.bottom = itemHeight;
        if (!m_autoScroll.Up() && m_nDropIndex != 0)
            StartAutoScroll(true);
    }
    if (height < r.bottom) {
        r.bottom = height;
        r.top = height - itemHeight;
        if (!m_autoScroll.Down() && m_nDropIndex < static_cast<int>(m_vecItemIds.size()) - 1)
            StartAutoScroll(false);
    }
    if (r.top > kAutoScrollHysteresis && r.bottom < height - kAutoScrollHysteresis)
        StopAutoScroll();
    item->Move(&r);
    item->BringToTop();
}

// In AutoSize mode the parent scrolls: it hears where the dragged item is, in
// its own coordinates.
bool CDraggableList::FollowInAutoSize(POINT point)
{
    IUILib* lib = Lib();
    IControl* item = lib ? lib->GetControl(GetItemID(static_cast<unsigned>(m_nSourceIndex))) : nullptr;
    if (!item)
        return true;
    RECT r = ListScroll::RectOf(item);
    const int itemHeight = r.bottom - r.top;
    r.top = point.y - itemHeight / 2;
    r.bottom = point.y + itemHeight / 2;
    item->Move(&r);
    item->BringToTop();
    const int listTop = ListScroll::RectOf(this).top;
    VariableParamHolder bag;
    if (bag) {
        bag->SetInt(DL_KEY_DRAG_TOP, r.top + listTop);
        bag->SetInt(DL_KEY_DRAG_BOTTOM, r.bottom + listTop);
    }
    FireInternalEvent(UIEVENT_DL_AUTO_SCROLL, bag);
    return StillHosted();
}

void CDraggableList::OnRelease()
{
    m_bPressed = false;
    if (m_bDragging) {
        const int from = m_nSourceIndex;
        const int to = m_nDropIndex;
        m_bDragging = false;
        m_nSourceIndex = m_nDropIndex = -1;
        StopAutoScroll();
        // A refused move still puts the dragged item back in its place.
        if (!MoveItemAt(static_cast<unsigned>(from), static_cast<unsigned>(to), true))
            Relayout();
        if (!StillHosted())
            return;
        if (m_pMask)
            m_pMask->Show(FALSE);
        FireDragEnd();
        if (!StillHosted())
            return;
    }
    ILayerManager* manager = LayerManager();
    if (manager && manager->GetCapture() == m_nHandle)
        ReleaseCapture();
}

bool CDraggableList::ResetDrag()
{
    const bool wasDragging = m_bDragging;
    m_ptPress = POINT{0, 0};
    m_bPressed = false;
    m_bDragging = false;
    m_nSourceIndex = m_nDropIndex = -1;
    StopAutoScroll();
    if (!wasDragging)
        return true;
    if (m_pMask)
        m_pMask->Show(FALSE);
    Relayout();
    ILayerManager* manager = LayerManager();
    if (manager && manager->GetCapture() == m_nHandle)
        ReleaseCapture();
    FireDragEnd();
    return StillHosted();
}

// ---- Auto scroll

void CDraggableList::StartAutoScroll(bool up)
{
    m_autoScroll.Start(m_pClock, static_cast<IUIClockEvent*>(this), &m_nHandle, up);
    ControlLogFormat(2, up ? L"[CDraggableList] auto scroll up, curDropIn=%d"
                           : L"[CDraggableList] auto scroll down, curDropIn=%d",
                     m_nDropIndex);
}

void CDraggableList::StopAutoScroll()
{
    m_autoScroll.Stop(m_pClock, static_cast<IUIClockEvent*>(this));
}

void CDraggableList::HandleClockTick() {}

// The drop position is not recomputed here: the next mouse move does that.
void CDraggableList::HandleClock(int, int handle)
{
    if (handle == 0 || handle != m_nHandle)
        return;
    CoreHold hold(m_pLifetime);
    const bool due = m_autoScroll.Tick(m_pClock);
    if (!m_bDragging || m_nSourceIndex == -1 || !due || !m_pScrollBar || !m_autoScroll.Active())
        return;
    m_nOffset += m_autoScroll.Step();
    Relayout();
    m_pScrollBar->SetScrollPos(ListScroll::BarPosition(m_nOffset, m_settings.thumbStep), TRUE);
}

} // namespace Kavio
