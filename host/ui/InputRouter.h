// Real input from the host's windows to its controls, as the layer manager
// delivers messages (HandleMessage, then the message event).
//
// A window shows the controls of one scope: the root window the root nodes
// that have no window of their own, a window control's window the subtree of
// the control tied to it. Under the pointer lies the deepest visible, enabled
// control of the scope whose tree rectangle holds the point, later siblings
// above earlier ones; a node without a core passes the point to its parent.
// A disabled control and its subtree take no pointer input. The answer of a
// core's HitTest is not asked: every control takes the pointer over its whole
// rectangle.
//
// - Mouse messages go to the control holding the host's capture, else to the
//   control under the pointer, with lParam the point in that control's own
//   coordinates. They also move the host's cursor to that point.
// - A mouse move that finds another control under the pointer moves the
//   hover: WM_MOUSELEAVE to the control that had it, then WM_MOUSEHOVER (point
//   in its coordinates) to the new one. WM_MOUSELEAVE of the window itself
//   (the pointer left it) ends a hover inside that window.
// - The wheel goes to the control under the pointer, or to the nearest
//   scrollable control at or above it, with lParam in screen coordinates as
//   the system gives it.
// - Keys (WM_KEYDOWN, WM_KEYUP, WM_CHAR) go to the host's focus.
// - WM_SETCURSOR (client area only) goes to the control under the host's
//   cursor; the window keeps the shape the control set when it answers
//   nonzero, else the window's own cursor is shown.
// - WM_CAPTURECHANGED goes to the control holding the host's capture when it
//   lives in that window (lParam: the window that gains the system capture).
// Every delivery is recorded as "Input.Deliver(<msg>,<wParam>,<lParam>,<handle>)".
#pragma once

#include <windows.h>

#include "host/ui/ControlTree.h"
#include "host/ui/LayerManager.h"

#include <functional>
#include <utility>

namespace KavioHost {

// The host's cursor before a test places it, and after the pointer left the
// host's windows: far outside every window.
constexpr POINT kCursorFarAway = {-30000, -30000};

class InputRouter {
public:
    // `cursor` is the host's own cursor position (screen coordinates), read
    // and moved by the router; `systemCursor` says whether the host follows
    // the system's pointer instead (the router then asks the system to
    // report the pointer leaving a window).
    InputRouter(ControlTree& tree, LayerManager& manager, std::function<HWND()> rootWindow, POINT& cursor,
                const bool& systemCursor);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // true when the message was input for the host's controls (or the hover
    // check below); *result is then the window procedure's answer.
    bool Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Re-evaluates the hover at `point` (client coordinates of `window`)
    // once the window's queue reaches the request: a control that asks for it
    // may be on its way out. Ignored for a window that is not the host's.
    void PostHoverCheck(HWND window, POINT point);

private:
    struct Scope {
        int root;     // 0: the root window's root nodes
        POINT origin; // the window's (0, 0) in the tree's root coordinates
    };

    bool ScopeOf(HWND window, Scope* scope) const;
    POINT CursorPos() const;
    int Under(const Scope& scope, POINT point) const;
    int UnderNode(int handle, POINT point) const;
    bool Takes(int handle) const;
    POINT Local(int handle, POINT point) const;
    void MoveHover(int under, POINT point);
    int Deliver(UINT message, WPARAM wParam, LPARAM lParam, int handle);

    bool Mouse(HWND window, const Scope& scope, UINT message, WPARAM wParam, LPARAM lParam);
    bool Wheel(HWND window, const Scope& scope, UINT message, WPARAM wParam, LPARAM lParam);
    bool SetCursor(HWND window, const Scope& scope, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void PointerLeft(HWND window);

    ControlTree& m_tree;
    LayerManager& m_manager;
    std::function<HWND()> m_rootWindow;
    POINT& m_cursor;
    const bool& m_systemCursor;
    const UINT m_hoverCheck;
};

} // namespace KavioHost
