// The grid list's ids and registration, apart from the class so that the
// description can be built without the core headers.
#pragma once

namespace Kavio {

enum : unsigned {
    ExtendListId = 0x01F00002,
    PROP_EL_CHILD_KVL_FILE = 0x1100200, // string, left in the bag
    PROP_EL_COLUMN_COUNT = 0x1100201,   // int, removed
    PROP_EL_CHILD_WIDTH = 0x1100202,    // int, removed
    PROP_EL_CHILD_HEIGHT = 0x1100203,   // int, removed
    PROP_EL_LIST_HEIGHT = 0x1100204,    // int, removed
};

// Adds the grid list's records to the self-description registry.
void DescribeExtendList();
// Enters the grid list's creator, then its description (one line of the
// module's ordered registration list).
void RegisterExtendList();

} // namespace Kavio
