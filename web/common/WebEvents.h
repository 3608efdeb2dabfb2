// The UI event types the browser controls fire and the keys of their event
// bags besides the type (key 4). The Blink control, the Trident control and
// the tabbed containers fire the same events with the same keys.
#pragma once

namespace Kavio {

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
};

enum : unsigned {
    WEBKEY_URL = 0x1300101,             // string: URL or title
    WEBKEY_CAN_GO_BACK = 0x1300114,     // int
    WEBKEY_CAN_GO_FORWARD = 0x1300115,  // int
    WEBKEY_DOWNLOAD_URL = 0x1300119,    // string
    WEBKEY_FILE_NAME = 0x1300120,       // string
    WEBKEY_DOWNLOAD_STATUS = 0x1300121, // int
    // The function name and JSON text of a page call: Qos::WEBKEY_FUNCTION_NAME
    // and Qos::WEBKEY_JSON_TEXT (web/qos/QosReports.h).
};

} // namespace Kavio
