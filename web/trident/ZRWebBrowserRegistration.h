// The Trident browser control's ids, events and registration, apart from the
// class so that the description can be built without the core headers.
#pragma once

namespace Kavio {

enum : unsigned {
    TridentBrowserId = 0x01F00001,
    PROP_TRIDENT_INIT_URL = 0x10020C,    // string, left in the bag
    PROP_TRIDENT_HAVE_MENU = 0x1100100,  // int (described as "bool"), removed; has no effect
    PROP_TRIDENT_HAVE_SCROLL = 0x1100101, // int (described as "bool"), removed
};

// Script event codes and the UI event types fired with them.
enum : int {
    TRIDENT_EVENT_BEFORE_NAVIGATE = 42,
    TRIDENT_EVENT_NAVIGATE_FAILED = 43,
    TRIDENT_EVENT_NAVIGATE_COMPLETE = 44,
    TRIDENT_EVENT_DOCUMENT_COMPLETE = 46,
    TRIDENT_EVENT_TITLE_CHANGED = 47,
    TRIDENT_EVENT_JS_CALLBACK = 48,
    TRIDENT_EVENT_CRASH = 49,
    TRIDENT_EVENT_COMMAND_STATE_CHANGE = 50,

    UIEVENT_WEB_BEFORE_NAVIGATE = 0x1300100,
    UIEVENT_WEB_NAVIGATE_FAILED = 0x1300103,
    UIEVENT_WEB_NAVIGATE_COMPLETE = 0x1300104,
    UIEVENT_WEB_DOCUMENT_COMPLETE = 0x1300107,
    UIEVENT_WEB_TITLE_CHANGED = 0x1300108,
    UIEVENT_WEB_JS_CALL = 0x1300109,
    UIEVENT_WEB_CRASH = 0x1300112,
    UIEVENT_WEB_COMMAND_STATE_CHANGE = 0x1300113,
};

// Keys of the event bags besides the type (4): the URL or title (wide), the
// page call's function name and JSON text (wide, Qos::WEBKEY_FUNCTION_NAME
// and Qos::WEBKEY_JSON_TEXT), and the history flags (int).
enum : unsigned {
    WEBKEY_URL = 0x1300101,
    WEBKEY_BACK_ENABLED = 0x1300114,
    WEBKEY_FORWARD_ENABLED = 0x1300115,
};

// Adds the Trident browser control's records to the self-description registry.
void DescribeZRWebBrowser();
// Enters the control's creator, then its description (one line of the
// module's ordered registration list).
void RegisterZRWebBrowser();

} // namespace Kavio
