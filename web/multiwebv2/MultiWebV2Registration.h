// The mini-browser window's ids, event code and registration, apart from the
// class so that the description can be built without the core headers.
#pragma once

namespace Kavio {

enum : unsigned {
    MultiWebV2Id = 0x01F00011,
};

// The script function bound to this code (string property 0x400000 + 48)
// hears the tabs' page calls for the host, format "ossi".
enum : int {
    MWV2_EVENT_JS_CALLBACK = 48,
};

// Adds the window's record to the self-description registry.
void DescribeMultiWebV2();
// Enters the window's creator, then its description (one line of the
// module's ordered registration list).
void RegisterMultiWebV2();

} // namespace Kavio
