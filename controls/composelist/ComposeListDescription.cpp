// The compose list's self-description.
#include "controls/composelist/ComposeListRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

// The twelve window properties, then six rows of the list's own and one
// event. The Background row repeats the first window property's id, so the
// registry keeps the window row and drops this one.
void DescribeComposeList()
{
    const ControlDescriber describe(ComposeListId);
    describe.DescribeComponent(L"ComposeList", L"自定义控件");
    describe.DescribeWindowProperties();
    describe.DescribeProperty(PROP_CL_ITEM_LAYOUT_PATH, 1, L"ItemLayoutPath", L"string", L"");
    describe.DescribeProperty(PROP_CL_BACKGROUND, 7, L"Background", L"imageset", L"");
    describe.DescribeProperty(PROP_CL_SCROLLBAR_IMAGES, 1, L"VScrollBarImgCfg", L"resfile", L"0");
    describe.DescribeProperty(PROP_CL_SCROLLBAR_WIDTH, 2, L"VScrollBarWidth", L"int", L"15");
    describe.DescribeProperty(PROP_CL_THUMB_STEP, 2, L"VScrollBarThumbStep", L"int", L"1");
    describe.DescribeProperty(PROP_CL_WHEEL_STEP, 2, L"VScrollBarWheelStep", L"int", L"50");
    describe.DescribeEvent(CL_EVENT_ITEM_EXPAND_STATE, L"ItemExpandState");
}

} // namespace Kavio
