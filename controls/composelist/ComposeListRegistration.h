// The compose list's ids, property ids, event code and registration, apart
// from the class so that the description can be built without the core
// headers.
#pragma once

#include "framework/core/EventCodes.h"

namespace Kavio {

enum : unsigned {
    ComposeListId = 0x01F0000F,
    PROP_CL_ITEM_LAYOUT_PATH = 0x1100B00,  // string, left in the bag; kept, not used
    PROP_CL_BACKGROUND = 0x100010,         // read by the background layer
    PROP_CL_SCROLLBAR_IMAGES = 0x1100B01,  // string, left in the bag
    PROP_CL_SCROLLBAR_WIDTH = 0x1100B02,   // dword, removed
    PROP_CL_THUMB_STEP = 0x1100B03,        // dword, removed
    PROP_CL_WHEEL_STEP = 0x1100B04,        // dword, removed
};

// The script event, bound through string property 0x400000 + code.
enum ComposeListEventCode : int {
    CL_EVENT_ITEM_EXPAND_STATE = FirstControlEventCode, // 42 ItemExpandState
};

// Adds the compose list's records to the self-description registry.
void DescribeComposeList();
// Enters the compose list's creator, then its description (one line of the
// module's ordered registration list).
void RegisterComposeList();

} // namespace Kavio
