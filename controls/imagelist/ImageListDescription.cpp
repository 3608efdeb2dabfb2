// The image list's self-description.
#include "controls/imagelist/ImageListRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

// The twelve window properties, then seven rows of the list's own and two
// events. The Background row repeats the first window property's id, so the
// registry keeps the window row and drops this one.
void DescribeImageList()
{
    const ControlDescriber describe(ImageListId);
    describe.DescribeComponent(L"ImageList", L"自定义控件");
    describe.DescribeWindowProperties();
    describe.DescribeProperty(PROP_IL_ITEM_LAYOUT_PATH, 1, L"ItemLayoutPath", L"string", L"");
    describe.DescribeProperty(PROP_IL_ITEM_COUNT, 2, L"ItemCount", L"int", L"0");
    describe.DescribeProperty(PROP_IL_BACKGROUND, 7, L"Background", L"imageset", L"");
    describe.DescribeProperty(PROP_IL_SCROLLBAR_IMAGES, 1, L"VScrollBarImgCfg", L"resfile", L"0");
    describe.DescribeProperty(PROP_IL_SCROLLBAR_WIDTH, 2, L"VScrollBarWidth", L"int", L"15");
    describe.DescribeProperty(PROP_IL_THUMB_STEP, 2, L"VScrollBarThumbStep", L"int", L"1");
    describe.DescribeProperty(PROP_IL_WHEEL_STEP, 2, L"VScrollBarWheelStep", L"int", L"50");
    describe.DescribeEvent(IL_EVENT_ITEM_SELECT, L"OnItemSelect");
    describe.DescribeEvent(IL_EVENT_LOSE_FOCUS, L"OnLoseFocus");
}

} // namespace Kavio
