// The Blink browser control's ids (component, properties, events, UI events and
// their bag keys) and its registration, apart from the class so that the
// description can be built without the engine headers.
#pragma once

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

    // Keys of the event bags besides the type (key 4).
    WEBKEY_URL = 0x1300101,          // string: URL or title
    WEBKEY_CAN_GO_BACK = 0x1300114,  // int
    WEBKEY_CAN_GO_FORWARD = 0x1300115, // int
    WEBKEY_DOWNLOAD_URL = 0x1300119, // string
    WEBKEY_FILE_NAME = 0x1300120,    // string
    WEBKEY_DOWNLOAD_STATUS = 0x1300121, // int
    // The function name and JSON text of a page call: Qos::WEBKEY_FUNCTION_NAME
    // and Qos::WEBKEY_JSON_TEXT (web/qos/QosReports.h).
};

// UI event types.
enum : int {
    UIEVENT_WEB_BEFORE_NAVIGATE = 0x1300100,
    UIEVENT_WEB_NAVIGATE_FAILED = 0x1300103,
    UIEVENT_WEB_NAVIGATE_COMPLETE = 0x1300104,
    UIEVENT_WEB_DOCUMENT_COMPLETE = 0x1300107,
    UIEVENT_WEB_TITLE_CHANGED = 0x1300108,
    UIEVENT_WEB_JS_CALL = 0x1300109,         // a page call with a positive "dest"; no script
    UIEVENT_WEB_CRASH = 0x1300112,
    UIEVENT_WEB_COMMAND_STATE = 0x1300113,
    // 0x1300116, the page calls for the host and the monitor report: Qos::UIEVENT_WEB_JS_NOTIFY.
    UIEVENT_WEB_BEFORE_DOWNLOAD = 0x1300117,
    UIEVENT_WEB_DOWNLOAD_COMPLETE = 0x1300118,
    UIEVENT_WEB_IFRAME_BEFORE_NAVIGATE = 0x1300122, // no script
    // 0x1300123, the page's own report that it loaded: web/pagecommands.

    // Window-state events of the nearest windowed ancestor.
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
