// The image list's messages: its own and those its items pass on, the
// selection, the focus, the wheel and the scroll bar.
#include "controls/imagelist/ImageList.h"

#include "controls/common/ListScroll.h"
#include "framework/bag/VariableParamHolder.h"
#include "framework/hostaccess/HostLog.h"

#include <kavio/HostControlTypes.h>
#include <kavio/VariableParam.h>

#include <windowsx.h>

namespace Kavio {

namespace {

constexpr UINT kFirstMouseMessage = 0x200, kLastMouseMessage = 0x20E;

POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace

// Message keys are read in place: the host's message event that follows
// still carries them for the list's listeners and scripts. A list being
// finalised takes no message.
BOOL CImageList::CoreHandleMessage(IVariableParam* message)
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
        auto* notice = reinterpret_cast<IVariableParam*>(read.lParam);
        if (notice && notice->GetInt(EVENTKEY_TYPE, 0) == HostEvent::ScrollPos)
            OnThumbPosChanged(notice->GetInt(HostEvent::ScrollCode, 0), notice->GetDword(HostEvent::ScrollInfo, 0));
        return 1;
    }
    case WM_LBUTTONDOWN:
        OnButtonDown(read.lParam);
        return 1;
    case WM_LBUTTONUP:
        OnButtonUp(read.lParam);
        return 1;
    case WM_MOUSEWHEEL:
        OnMouseWheel(read.wParam);
        return 1;
    case WM_KILLFOCUS:
        OnKillFocus();
        return 0;
    default:
        return 0;
    }
}

// ---- Passing the items' mouse messages on

void CImageList::HandleUIEvent(int handle, IVariableParam* bag)
{
    if (handle == m_nHandle || HeardByItemSink(handle))
        return;
    ForwardMouse(handle, bag);
}

void CImageList::ItemSink::HandleUIEvent(int handle, IVariableParam* bag)
{
    m_list.ForwardMouse(handle, bag);
}

// Whether the source lies at or below an item the item sink is subscribed
// on: that sink hears the event too and passes it on.
bool CImageList::HeardByItemSink(int handle)
{
    IControlTree* tree = Tree();
    if (!tree || m_setListenedItems.empty())
        return false;
    for (int h = handle; h > 0 && h != m_nHandle; h = tree->GetParent(h)) {
        if (m_setListenedItems.count(h) != 0)
            return true;
    }
    return false;
}

// The message goes to the list in its own coordinates; a release on the
// scroll bar stays with the bar.
void CImageList::ForwardMouse(int handle, IVariableParam* bag)
{
    if (handle == 0 || !bag || bag->GetInt(EVENTKEY_TYPE, 0) != UIEVENT_MESSAGE)
        return;
    const UINT message = static_cast<UINT>(bag->GetInt(MSGKEY_MESSAGE, 0));
    if (message < kFirstMouseMessage || message > kLastMouseMessage)
        return;
    if (!m_pUILibInfo || !m_pUILibInfo->Tree || !m_pUILibInfo->LayerManager || m_nHandle == 0)
        return;
    if (message == WM_LBUTTONUP && m_pScrollBar
        && (handle == m_pScrollBar->GetHandle() || m_pScrollBar->IsAncestorOf(handle)))
        return;
    CoreHold hold(m_pLifetime);
    ListScroll::ForwardMouse(*m_pUILibInfo, handle, m_nHandle, message, bag->GetDword(MSGKEY_WPARAM, 0),
                             static_cast<LPARAM>(bag->GetDword(MSGKEY_LPARAM, 0)));
}

// ---- Selection and focus

void CImageList::OnButtonDown(LPARAM lParam)
{
    m_ptPress = PointOf(lParam);
    m_nSelectedIndex = ItemHitTest(m_ptPress);
}

// A release on the item that the last press or release found selects it.
void CImageList::OnButtonUp(LPARAM lParam)
{
    m_ptPress = PointOf(lParam);
    const int index = ItemHitTest(m_ptPress);
    if (index == m_nSelectedIndex && Lib() && m_nSelectedIndex >= 0
        && m_nSelectedIndex < static_cast<int>(m_vecItemIds.size())) {
        const int id = m_vecItemIds[static_cast<size_t>(m_nSelectedIndex)];
        VariableParamHolder bag;
        if (bag) {
            bag->SetInt(EVENTKEY_TYPE, UIEVENT_IL_ITEM_SELECT);
            bag->SetInt(IL_KEY_ITEM_ID, id);
        }
        FireEvent(UIEVENT_IL_ITEM_SELECT, bag, IL_EVENT_ITEM_SELECT, L"oii", ScriptObject(), m_nHandle, id);
        if (!StillHosted())
            return;
    }
    m_nSelectedIndex = index;
}

void CImageList::OnKillFocus()
{
    IUILib* lib = Lib();
    if (!lib)
        return;
    const int focus = lib->GetFocusedHandle();
    if (focus == m_nHandle || IsAncestorOf(focus))
        return;
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_IL_LOSE_FOCUS);
    FireEvent(UIEVENT_IL_LOSE_FOCUS, bag, IL_EVENT_LOSE_FOCUS, L"oi", ScriptObject(), m_nHandle);
}

// ---- The wheel and the scroll bar

void CImageList::OnMouseWheel(WPARAM wParam)
{
    if (!m_pScrollBar)
        return;
    m_nOffset += ListScroll::WheelScroll(wParam, m_nWheelStep);
    Relayout();
    m_pScrollBar->SetScrollPos(ListScroll::BarPosition(m_nOffset, m_nThumbStep), TRUE);
}

// The clamped offset is not written back to the bar.
void CImageList::OnThumbPosChanged(int code, DWORD info)
{
    int position = 0;
    if (!ListScroll::NoticePosition(code, info, &position))
        return;
    ControlLogFormat(3, L"[CDraggableList] OnThumbPosChanged pos=%d", position);
    m_nOffset = -(position * m_nThumbStep);
    Relayout();
}

} // namespace Kavio
