// The image combo box's ids, property ids, event code and registration,
// apart from the class so that the description can be built without the core
// headers.
#pragma once

#include "framework/core/EventCodes.h"

namespace Kavio {

enum : unsigned {
    ImageComboBoxId = 0x01F00005,
    PROP_ICB_EDIT_LAYOUT_PATH = 0x1100500,   // string, left in the bag
    PROP_ICB_BUTTON_LAYOUT_PATH = 0x1100501, // string, left in the bag
    PROP_ICB_LIST_LAYOUT_PATH = 0x1100502,   // string, left in the bag
    PROP_ICB_EDIT_X_OFFSET = 0x1100503,      // dword, removed
    PROP_ICB_EDIT_Y_OFFSET = 0x1100504,
    PROP_ICB_BUTTON_X_OFFSET = 0x1100505,
    PROP_ICB_BUTTON_Y_OFFSET = 0x1100506,
    PROP_ICB_LIST_X_OFFSET = 0x1100507,
    PROP_ICB_LIST_Y_OFFSET = 0x1100508,
};

// The script event, bound through string property 0x400000 + code.
enum ImageComboBoxEventCode : int {
    ICB_EVENT_ITEM_SELECT = FirstControlEventCode, // 42 OnItemSelect
};

// Adds the combo box's records to the self-description registry.
void DescribeImageComboBox();
// Enters the combo box's creator, then its description (one line of the
// module's ordered registration list).
void RegisterImageComboBox();

} // namespace Kavio
