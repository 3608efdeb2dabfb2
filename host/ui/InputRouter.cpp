#include "host/ui/InputRouter.h"

#include <windowsx.h>

#include "host/log/CallLog.h"

#include <utility>

namespace KavioHost {

namespace {

bool IsPointerMessage(UINT message)
{
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK)
        || (message >= WM_XBUTTONDOWN && message <= WM_XBUTTONDBLCLK);
}

POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

POINT Plus(POINT a, POINT b)
{
    return POINT{a.x + b.x, a.y + b.y};
}

LPARAM Pack(POINT point)
{
    return MAKELPARAM(point.x, point.y);
}

} // namespace

InputRouter::InputRouter(ControlTree& tree, LayerManager& manager, std::function<HWND()> rootWindow, POINT& cursor,
                         const bool& systemCursor)
    : m_tree(tree)
    , m_manager(manager)
    , m_rootWindow(std::move(rootWindow))
    , m_cursor(cursor)
    , m_systemCursor(systemCursor)
    , m_hoverCheck(RegisterWindowMessageW(L"KavioHostHoverCheck"))
{
}

bool InputRouter::Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    Scope scope;
    if (!ScopeOf(window, &scope))
        return false;
    *result = 0;
    if (m_hoverCheck != 0 && message == m_hoverCheck) {
        const POINT point = Plus(scope.origin, PointOf(lParam));
        MoveHover(Under(scope, point), point);
        return true;
    }
    switch (message) {
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        return Wheel(window, scope, message, wParam, lParam);
    case WM_SETCURSOR:
        return SetCursor(window, scope, wParam, lParam, result);
    case WM_MOUSELEAVE:
        PointerLeft(window);
        return true;
    case WM_CAPTURECHANGED: {
        const int capture = m_manager.Capture();
        if (!m_manager.CoreOf(capture) || m_manager.OwnerWindow(capture) != window)
            return false;
        Deliver(message, wParam, lParam, capture);
        return true;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
        const int focus = m_manager.Focus();
        if (!m_manager.CoreOf(focus))
            return false;
        Deliver(message, wParam, lParam, focus);
        return true;
    }
    default:
        return IsPointerMessage(message) && Mouse(window, scope, message, wParam, lParam);
    }
}

void InputRouter::PostHoverCheck(HWND window, POINT point)
{
    Scope scope;
    if (m_hoverCheck != 0 && ScopeOf(window, &scope))
        PostMessageW(window, m_hoverCheck, 0, Pack(point));
}

bool InputRouter::ScopeOf(HWND window, Scope* scope) const
{
    if (!window)
        return false;
    if (window == m_rootWindow()) {
        *scope = Scope{0, POINT{0, 0}};
        return true;
    }
    const int handle = m_manager.HandleOfWindow(window);
    if (!handle)
        return false;
    *scope = Scope{handle, m_tree.OriginInRoot(handle)};
    return true;
}

POINT InputRouter::CursorPos() const
{
    POINT point = m_cursor;
    if (m_systemCursor)
        ::GetCursorPos(&point);
    return point;
}

int InputRouter::Under(const Scope& scope, POINT point) const
{
    if (scope.root)
        return UnderNode(scope.root, point);
    const std::vector<int>& roots = m_tree.Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (m_manager.HasOwnWindow(*it))
            continue; // shown in a window of its own
        if (int hit = UnderNode(*it, point))
            return hit;
    }
    return 0;
}

int InputRouter::UnderNode(int handle, POINT point) const
{
    if (!Takes(handle))
        return 0;
    const RECT rect = m_tree.RectOf(handle);
    const POINT origin = m_tree.OriginInRoot(handle);
    const RECT area = {origin.x, origin.y, origin.x + (rect.right - rect.left), origin.y + (rect.bottom - rect.top)};
    if (!PtInRect(&area, point))
        return 0;
    const std::vector<int>& children = m_tree.ChildrenOf(handle);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (int hit = UnderNode(*it, point))
            return hit;
    return m_manager.CoreOf(handle) ? handle : 0;
}

bool InputRouter::Takes(int handle) const
{
    return m_tree.VisibleFlag(handle) && !m_tree.DisabledFlag(handle);
}

POINT InputRouter::Local(int handle, POINT point) const
{
    const POINT origin = m_tree.OriginInRoot(handle);
    return POINT{point.x - origin.x, point.y - origin.y};
}

// The hover moves before the messages go out, so both controls already see
// the new state; a leave handler that moves the hover again wins.
void InputRouter::MoveHover(int under, POINT point)
{
    const int old = m_manager.Hover();
    if (old == under)
        return;
    m_manager.SetHover(under);
    if (old)
        Deliver(WM_MOUSELEAVE, 0, 0, old);
    if (under && m_manager.Hover() == under)
        Deliver(WM_MOUSEHOVER, 0, Pack(Local(under, point)), under);
}

int InputRouter::Deliver(UINT message, WPARAM wParam, LPARAM lParam, int handle)
{
    if (!m_manager.CoreOf(handle))
        return 0;
    LogCall(L"Input", L"Deliver(0x%04X,%u,0x%08lX,%d)", message, static_cast<unsigned>(wParam),
            static_cast<unsigned long>(lParam), handle);
    return m_manager.Deliver(message, wParam, lParam, handle);
}

bool InputRouter::Mouse(HWND window, const Scope& scope, UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT client = PointOf(lParam);
    const POINT point = Plus(scope.origin, client);
    POINT screen = client;
    ClientToScreen(window, &screen);
    m_cursor = screen;
    const int under = Under(scope, point);
    if (message == WM_MOUSEMOVE) {
        if (m_systemCursor) {
            TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
            TrackMouseEvent(&track);
        }
        MoveHover(under, point);
    }
    const int capture = m_manager.Capture();
    const int target = m_manager.CoreOf(capture) ? capture : under;
    if (target)
        Deliver(message, wParam, Pack(Local(target, point)), target);
    return true;
}

bool InputRouter::Wheel(HWND window, const Scope& scope, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT client = PointOf(lParam);
    ScreenToClient(window, &client);
    int target = Under(scope, Plus(scope.origin, client));
    for (int h = target; h > 0; h = m_tree.ParentOf(h)) {
        if (m_manager.IsScrollable(h)) {
            target = h;
            break;
        }
    }
    if (target)
        Deliver(message, wParam, lParam, target);
    return true;
}

bool InputRouter::SetCursor(HWND window, const Scope& scope, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (LOWORD(lParam) != HTCLIENT)
        return false;
    POINT client = CursorPos();
    ScreenToClient(window, &client);
    const int under = Under(scope, Plus(scope.origin, client));
    if (!under || !Deliver(WM_SETCURSOR, wParam, lParam, under))
        return false;
    *result = TRUE;
    return true;
}

void InputRouter::PointerLeft(HWND window)
{
    const int hover = m_manager.Hover();
    if (!hover || m_manager.OwnerWindow(hover) != window)
        return; // the hover has moved to another window already
    m_cursor = kCursorFarAway;
    MoveHover(0, POINT{0, 0});
}

} // namespace KavioHost
