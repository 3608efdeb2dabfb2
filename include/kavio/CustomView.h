// ICustomView: the interface of the custom view (component 0x01F0000E), a
// windowless control that draws nothing of its own: its owner plugs in an
// IDrawEvt, which paints the view's custom draw layer and hears the view's
// window messages. A list gives one to each of its rows.
// Binary contract: IControl's slots 0-64, then the four below; the
// scaffolding's ComponentFinalize (69), GetDLLRegistry (70) and MoveEx (71)
// follow. No virtual destructors.
#pragma once

#include <windows.h>

#include <kavio/Control.h>

namespace Kavio {

struct IUICanvas;

// The draw callback of a custom view (no base). Not owned by the view.
struct IDrawEvt {
    // Paints at (x, y) on the canvas, inside `clip` (surface coordinates).
    virtual int OnDraw(IUICanvas* canvas, int x, int y, BYTE alpha, RECT* clip) = 0; // 0
    // A window message of the view; nonzero asks for the view to be redrawn.
    virtual int OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;            // 1

protected:
    ~IDrawEvt() = default;
};

struct ICustomView : IControl {
    // Null is allowed: the view then neither paints nor looks at messages.
    virtual void SetDrawEvt(IDrawEvt* callback) = 0; // 65
    // Stored for the owner; the view never reads it.
    virtual void SetItemIndex(int index) = 0;        // 66
    // The cursor factory's id shown over the view (1 arrow, 7 hand).
    virtual void SetCursor(int cursorId) = 0;        // 67
    // 1 between a left-button press on the view and its release.
    virtual BOOL IsPressed() = 0;                    // 68

protected:
    ~ICustomView() = default;
};

} // namespace Kavio
