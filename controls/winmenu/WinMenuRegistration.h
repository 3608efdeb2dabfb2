// The popup menu's ids, events and registration, apart from the class so that
// the description can be built without the core headers.
#pragma once

namespace Kavio {

enum : unsigned {
    WinMenuId = 0x01F00007,
    PROP_WM_ITEM_LAYOUT = 0x1100600,     // string
    PROP_WM_INIT_ITEM_COUNT = 0x1100601, // int
    PROP_WM_SUBMENU_SPACE = 0x1100602,   // int
    PROP_WM_LEFT_SPACE = 0x1100603,      // int
    PROP_WM_RIGHT_SPACE = 0x1100604,     // int
    PROP_WM_TOP_SPACE = 0x1100605,       // int
    PROP_WM_BOTTOM_SPACE = 0x1100606,    // int
    PROP_WM_ITEM_SPACE = 0x1100607,      // int
};

constexpr int UIEVENT_WINMENU_CLICK_ITEM = 0x1300600;  // "oiii>b": script object, menu, item id, index, veto
constexpr int UIEVENT_WINMENU_SELECT_ITEM = 0x1300601; // "oiii"
constexpr int OnWMClickItem = 42;
constexpr int OnWMSelectItem = 43;

// Adds the popup menu's records to the self-description registry.
void DescribeWinMenu();
// Enters the popup menu's creator, then its description (one line of the
// module's ordered registration list).
void RegisterWinMenu();

} // namespace Kavio
