// The image list's ids, property ids, event codes and registration, apart
// from the class so that the description can be built without the core
// headers.
#pragma once

#include "framework/core/EventCodes.h"

namespace Kavio {

enum : unsigned {
    ImageListId = 0x01F00006,
    PROP_IL_ITEM_LAYOUT_PATH = 0x1100400,  // string, left in the bag
    PROP_IL_ITEM_COUNT = 0x1100401,        // dword, removed; applied at WM_CREATE
    PROP_IL_BACKGROUND = 0x100010,         // read by the background layer
    // The scroll bar settings use the draggable list's ids.
    PROP_IL_SCROLLBAR_IMAGES = 0x1100304,  // string, left in the bag
    PROP_IL_THUMB_STEP = 0x1100305,        // dword, removed
    PROP_IL_WHEEL_STEP = 0x1100306,        // dword, removed
    PROP_IL_SCROLLBAR_WIDTH = 0x1100307,   // dword, removed
};

// The script events, bound through string property 0x400000 + code.
enum ImageListEventCode : int {
    IL_EVENT_ITEM_SELECT = FirstControlEventCode, // 42 OnItemSelect
    IL_EVENT_LOSE_FOCUS = 43,                     // OnLoseFocus
};

// Adds the image list's records to the self-description registry.
void DescribeImageList();
// Enters the image list's creator, then its description (one line of the
// module's ordered registration list).
void RegisterImageList();

} // namespace Kavio
