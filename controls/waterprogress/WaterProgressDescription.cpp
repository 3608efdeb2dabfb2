// The water progress's self-description.
#include "controls/waterprogress/WaterProgressRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

// Five properties; no event.
void DescribeWaterProgress()
{
    const ControlDescriber describe(WaterProgressId);
    describe.DescribeComponent(L"WaterProgress", L"自定义控件");
    // Each record pairs a type number with a type name and gives the default as text whatever that
    // type is, so the int 255 of Alpha goes in as a string; keep the three in step when copying a
    // line.
    describe.DescribeProperty(PROP_WP_TEXT_COLOR, 15, L"TextColor", L"color", L"");
    describe.DescribeProperty(PROP_WP_TEXT_FONT, 8, L"TextFont", L"font", L"");
    describe.DescribeProperty(PROP_WP_BACKGROUND, 7, L"Background", L"imageset", L"COLOR:0x10AD4B;");
    describe.DescribeProperty(PROP_WP_IMAGE, 1, L"Image", L"string", L"");
    describe.DescribeProperty(PROP_WP_ALPHA, 3, L"Alpha", L"int", L"255");
}

} // namespace Kavio
