// The tabbed web container's ids, property ids, event code and registration,
// apart from the class so that the description can be built without the core
// headers.
#pragma once

#include "framework/core/EventCodes.h"

namespace Kavio {

enum : unsigned {
    MultiWebId = 0x01F00009,
    // Ints, removed from the bag; strings, left in it.
    PROP_MW_TAB_MARGIN_LEFT = 0x1100800,
    PROP_MW_TAB_MARGIN_RIGHT = 0x1100801,
    PROP_MW_TAB_MARGIN_BOTTOM = 0x1100802,
    PROP_MW_TAB_HEIGHT = 0x1100803,
    PROP_MW_TAB_ITEM_DEF_WIDTH = 0x1100804,
    PROP_MW_TAB_ITEM_INTERVAL = 0x1100805,
    PROP_MW_TAB_ITEM_LAYOUT = 0x1100806,
    PROP_MW_WEB_LAYOUT = 0x1100807,
};

enum MultiWebEventCode : int {
    MW_EVENT_SWITCH_TAB = FirstControlEventCode, // 42 OnMWSwitchTab
};

// Adds the container's records to the self-description registry.
void DescribeMultiWeb();
// Enters the container's creator, then its description (one line of the
// module's ordered registration list).
void RegisterMultiWeb();

} // namespace Kavio
