/*
 * Connects a custom draw layer and the control's window messages to one plugged-in callback. The
 * constructor subscribes to the layer, CoreInitLayers puts it on top and shows it, and its paint
 * requests then reach the callback through OnDraw. Messages take the other path, through
 * CoreHandleMessage, where a nonzero answer invalidates the view. With no callback set, both paths
 * return 0.
 */
#include "chat/customview/CustomView.h"

#include "framework/component/Registrars.h"

#include <kavio/VariableParam.h>

namespace Kavio {

CCustomView::CCustomView()
{
    if (m_pDrawLayer)
        m_pDrawLayer->AddDrawListener(this, 0);
}

ILayer* CCustomView::DrawLayer() const
{
    ICustomDrawLayer* layer = m_pDrawLayer;
    return layer ? static_cast<ILayer*>(layer) : nullptr;
}

// ---- ICustomView

void CCustomView::ViewSetDrawEvt(IDrawEvt* callback)
{
    // Only the pointer is kept, so the owner has to pass null before the callback is destroyed.
    m_pDrawEvt = callback;
}

void CCustomView::ViewSetItemIndex(int index)
{
    m_nItemIndex = index;
}

void CCustomView::ViewSetCursor(int cursorId)
{
    if (cursorId == m_nCursorId)
        return;
    m_nCursorId = cursorId;
    ApplyCursor();
}

BOOL CCustomView::ViewIsPressed()
{
    return m_bPressed;
}

void CCustomView::ApplyCursor()
{
    if (m_pCursorFactory)
        m_pCursorFactory->SetCursor(m_nCursorId);
}

// ---- Drawing

int CCustomView::OnDraw(IUICanvas* canvas, int x, int y, BYTE alpha, RECT clip)
{
    return Fenced(ReportSite(), L"OnDraw", 0, [&] {
        if (!m_pDrawEvt)
            return 0;
        CoreHold hold(m_pLifetime);
        RECT copy = clip;
        return m_pDrawEvt->OnDraw(canvas, x, y, alpha, &copy);
    });
}

int CCustomView::OnDraw2(IUICanvas*, int, int, BYTE, RECT)
{
    return 0;
}

void CCustomView::CoreInitLayers(RECT* rect)
{
    CEventCore::InitLayers(rect);
    if (ILayer* layer = DrawLayer()) {
        AddLayerOnTop(layer, 0, 0);
        layer->SetVisible(1);
    }
}

void CCustomView::CoreOnRectChanged(const RECT* oldRect, const RECT* newRect)
{
    CEventCore::OnRectChanged(oldRect, newRect);
    // EqualRect compares position as well as size: a move from (0, 0, 100, 40) to (0, 50, 100, 90)
    // gets past this test, sets the same 100 x 40 size again and redraws.
    if (!oldRect || !newRect || EqualRect(oldRect, newRect) || !m_pDrawLayer)
        return;
    m_pDrawLayer->SetSize(newRect->right - newRect->left, newRect->bottom - newRect->top);
    MoveLayer(DrawLayer(), 0, 0);
    Redraw();
}

// ---- Messages

// The callback hears every message first. The keys stay in the bag: the
// event core dispatches it afterwards (see the header).
BOOL CCustomView::CoreHandleMessage(IVariableParam* message)
{
    WindowMessage read = {};
    // Without a callback nothing below runs, so neither the cursor nor the pressed state follows
    // the mouse.
    if (!m_pDrawEvt || !ReadWindowMessage(message, &read))
        return 0;
    // Taken before the callback runs, because the view's members are still used after it returns.
    CoreHold hold(m_pLifetime);
    if (m_pDrawEvt->OnMessage(read.message, read.wParam, read.lParam) != 0)
        Invalidate(0);
    switch (read.message) {
    case WM_SETCURSOR:
        ApplyCursor();
        return 1;
    case WM_LBUTTONDOWN:
        SetCapture();
        m_bPressed = 1;
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        m_bPressed = 0;
        return 0;
    default:
        return 0;
    }
}

// ---- Finalisation

// The view leaves the draw layer's listeners, then the core takes the layer
// out of the layer host: the destructor releases it.
void CCustomView::ControlFinalize()
{
    if (m_pDrawLayer)
        m_pDrawLayer->RemoveDrawListener(this);
    TCustomImpl::ControlFinalize();
}

// ---- Registration

void RegisterCustomView()
{
    RegisterComponent(CustomViewId, &CreateInstance<CCustomView>, &DescribeCustomView);
}

} // namespace Kavio
