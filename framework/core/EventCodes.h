// The event codes of the framework: the codes by which scripts bind handlers to the
// core's own events. A control numbers its own events from FirstControlEventCode on,
// and describes them under those codes.
#pragma once

namespace Kavio {

enum FrameworkEventCode : int {
    EVENT_NO_SCRIPT = -1,
    OnCreate = 3,
    OnShowing = 5,
    OnShow = 6,
    OnHide = 7,
    OnMouseHover = 11,
    OnMouseLeave = 12,
    OnMouseMove = 13,
    OnMouseWheel = 14,
    OnLButtonDown = 15,
    OnLButtonUp = 16,
    OnRButtonDown = 17,
    OnRButtonUp = 18,
    OnLButtonDblClk = 19,
    OnChar = 20,
    OnKeyDown = 21,
    OnKeyUp = 22,
    OnSetFocus = 24,
    OnKillFocus = 25,
    OnCaptureChanged = 26,
    OnFadeInEnd = 27,
    OnFadeOutEnd = 28,
    FirstControlEventCode = 42,
};

} // namespace Kavio
