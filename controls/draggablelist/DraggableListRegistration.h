// The draggable list's ids, property ids, event codes and registration, apart
// from the class so that the description can be built without the core headers.
#pragma once

#include "framework/core/EventCodes.h"

namespace Kavio {

enum : unsigned {
    DraggableListId = 0x01F00003,
    PROP_DL_ITEM_LAYOUT_PATH = 0x1100300,   // string, left in the bag
    PROP_DL_ITEM_COUNT = 0x1100301,         // dword, removed
    PROP_DL_DRAG_MASK_BG = 0x1100302,       // string, left in the bag
    PROP_DL_DRAG_MASK_ALPHA = 0x1100303,    // one byte of the boolean map, left in the bag
    PROP_DL_SCROLLBAR_IMAGES = 0x1100304,   // string, left in the bag
    PROP_DL_THUMB_STEP = 0x1100305,         // dword, removed
    PROP_DL_WHEEL_STEP = 0x1100306,         // dword, removed
    PROP_DL_SCROLLBAR_WIDTH = 0x1100307,    // dword, removed
    PROP_DL_SCROLLBAR_STAYS = 0x1100308,    // dword, removed
    PROP_DL_SCROLLBAR_MARGIN = 0x1100309,   // string, left in the bag
    PROP_DL_AUTO_SIZE = 0x110030A,          // string, left in the bag
};

// The script events, bound through string property 0x400000 + code.
enum DraggableListEventCode : int {
    OnDLDragEnter = FirstControlEventCode, // 42
    OnDLDragOver = 43,
    OnDLDragLeave = 44,
    OnDLDragDrop = 45,
    OnDLOrderChange = 46,
};

// Adds the draggable list's records to the self-description registry.
void DescribeDraggableList();
// Enters the draggable list's creator, then its description (one line of the
// module's ordered registration list).
void RegisterDraggableList();

} // namespace Kavio
