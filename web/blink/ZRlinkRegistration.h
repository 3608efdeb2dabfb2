// The Blink browser control's ids (component, properties, script events,
// window-state events) and its registration, apart from the class so that the
// description can be built without the engine headers.
#pragma once

#include "web/common/WebEvents.h"

namespace Kavio {

enum : unsigned {
    ZRlinkWebBrowserId = 0x01F0000A,

    PROP_ZRLINK_INIT_URL = 0x10020C,          // string
    PROP_ZRLINK_HAVE_MENU = 0x1100100,        // int
    PROP_ZRLINK_HAVE_SCROLL = 0x1100101,      // int
    PROP_ZRLINK_ENABLE_F5 = 0x1100102,        // int
    PROP_ZRLINK_ENABLE_SELECT_ALL = 0x1100103, // int
    PROP_ZRLINK_BACKGROUND_COLOR = 0x1100105, // string "RGB:r,g,b"
    PROP_ZRLINK_WIN_MODE = 0x1100106,         // int: 1 windowed, 0 windowless
    PROP_ZRLINK_FORCE_GROUP_ID = 0x1100107,   // int, -1 not forced
    PROP_ZRLINK_MULTI_PROCESS = 0x1100108,    // int, left in the bag
};

// Window-state events of the nearest windowed ancestor; the browser events
// and their keys are in web/common/WebEvents.h.
enum : int {
    UIEVENT_WINDOW_MINIMIZED = 0x300105,
    UIEVENT_WINDOW_RESTORED = 0x300106,
    UIEVENT_WINDOW_MAXIMIZED = 0x300107,
};

// Script event codes (the handler bound to code n is string property 0x400000 + n).
enum ZRlinkEventCode : int {
    EVENT_ZRLINK_BEFORE_NAVIGATE = 42,
    EVENT_ZRLINK_NAVIGATE_FAILED = 43,
    EVENT_ZRLINK_NAVIGATE_COMPLETE = 44,
    EVENT_ZRLINK_DOCUMENT_COMPLETE = 46,
    EVENT_ZRLINK_TITLE_CHANGED = 47,
    EVENT_ZRLINK_JS_CALLBACK = 48,
    EVENT_ZRLINK_CRASH = 49,
    EVENT_ZRLINK_COMMAND_STATE = 50,
    EVENT_ZRLINK_BEFORE_DOWNLOAD = 51,
    EVENT_ZRLINK_DOWNLOAD_COMPLETED = 52,
};

// Adds the control's records to the self-description registry.
void DescribeZRlinkWebBrowser();
// Enters the control's creator, then its description (one line of the module's
// ordered registration list).
void RegisterZRlinkWebBrowser();

} // namespace Kavio
