// The Trident browser control's ids, events and registration, apart from the
// class so that the description can be built without the core headers.
#pragma once

#include "web/common/WebEvents.h"

namespace Kavio {

enum : unsigned {
    TridentBrowserId = 0x01F00001,
    PROP_TRIDENT_INIT_URL = 0x10020C,    // string, left in the bag
    PROP_TRIDENT_HAVE_MENU = 0x1100100,  // int (described as "bool"), removed; has no effect
    PROP_TRIDENT_HAVE_SCROLL = 0x1100101, // int (described as "bool"), removed
};

// Script event codes; the UI event types fired with them and their bags'
// keys are in web/common/WebEvents.h.
enum : int {
    TRIDENT_EVENT_BEFORE_NAVIGATE = 42,
    TRIDENT_EVENT_NAVIGATE_FAILED = 43,
    TRIDENT_EVENT_NAVIGATE_COMPLETE = 44,
    TRIDENT_EVENT_DOCUMENT_COMPLETE = 46,
    TRIDENT_EVENT_TITLE_CHANGED = 47,
    TRIDENT_EVENT_JS_CALLBACK = 48,
    TRIDENT_EVENT_CRASH = 49,
    TRIDENT_EVENT_COMMAND_STATE_CHANGE = 50,
};

// Adds the Trident browser control's records to the self-description registry.
void DescribeZRWebBrowser();
// Enters the control's creator, then its description (one line of the
// module's ordered registration list).
void RegisterZRWebBrowser();

} // namespace Kavio
