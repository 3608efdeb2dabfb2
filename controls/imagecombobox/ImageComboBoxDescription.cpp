// The image combo box's self-description.
#include "controls/imagecombobox/ImageComboBoxRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

// Nine properties, the offsets before the layouts, then one event; no window
// properties.
void DescribeImageComboBox()
{
    const ControlDescriber describe(ImageComboBoxId);
    describe.DescribeComponent(L"ImageComboBox", L"自定义控件");
    describe.DescribeProperty(PROP_ICB_EDIT_X_OFFSET, 2, L"EditXOffset", L"int", L"0");
    describe.DescribeProperty(PROP_ICB_EDIT_Y_OFFSET, 2, L"EditYOffset", L"int", L"0");
    describe.DescribeProperty(PROP_ICB_BUTTON_X_OFFSET, 2, L"ButtonXOffset", L"int", L"0");
    describe.DescribeProperty(PROP_ICB_BUTTON_Y_OFFSET, 2, L"ButtonYOffset", L"int", L"0");
    describe.DescribeProperty(PROP_ICB_LIST_X_OFFSET, 2, L"ListXOffset", L"int", L"0");
    describe.DescribeProperty(PROP_ICB_LIST_Y_OFFSET, 2, L"ListYOffset", L"int", L"0");
    describe.DescribeProperty(PROP_ICB_EDIT_LAYOUT_PATH, 1, L"EditLayoutPath", L"string", L"");
    describe.DescribeProperty(PROP_ICB_BUTTON_LAYOUT_PATH, 1, L"ButtonLayoutPath", L"string", L"");
    describe.DescribeProperty(PROP_ICB_LIST_LAYOUT_PATH, 1, L"ListLayoutPath", L"string", L"");
    describe.DescribeEvent(ICB_EVENT_ITEM_SELECT, L"OnItemSelect");
}

} // namespace Kavio
