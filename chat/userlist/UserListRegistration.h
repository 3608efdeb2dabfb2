// The user list's ids and registration, apart from the class so that the
// description can be built without the core headers.
#pragma once

namespace Kavio {

enum : unsigned {
    UserListViewId = 0x01F0000C,
    PROP_USERLIST_SCROLLBAR_IMAGES = 0x1100900,   // string: the bar's image configuration
    PROP_USERLIST_SCROLLBAR_WIDTH = 0x1100901,    // pixels
    PROP_USERLIST_SCROLLBAR_STEP = 0x1100902,     // pixels per wheel notch
    PROP_USERLIST_SCROLLBAR_FLOATING = 0x1100903, // nonzero: the bar floats over the rows
};

constexpr int kUserListRowHeight = 24;
constexpr int kUserListInitialRows = 10000;

// Adds the user list's records to the self-description registry.
void DescribeUserListView();
// Enters the user list's creator, then its description (one line of the
// module's ordered registration list).
void RegisterUserListView();

} // namespace Kavio
