// The events of the framework: the UI event types that listeners receive, and the
// event codes by which scripts bind handlers to the core's own events. A control
// numbers its own events from FirstControlEventCode on, and describes them under
// those codes.
#pragma once

namespace Kavio {

constexpr int UIEVENT_MESSAGE = 0x300010;
constexpr int UIEVENT_SHOWN = 0x300012;
constexpr int UIEVENT_HIDDEN = 0x300013;
constexpr int UIEVENT_FADEIN_END = 0x300016;
constexpr int UIEVENT_FADEOUT_END = 0x300017;
constexpr int UIEVENT_BEFORE_SHOW = 0x30003B;

// The key of the event type in every event bag.
constexpr unsigned EVENTKEY_TYPE = 4;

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
