// The text marquee's self-description.
#include "controls/marquee/MarqueeRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

// Five properties, then two events.
void DescribeAnimationMarquee()
{
    const ControlDescriber describe(AnimationMarqueeId);
    describe.DescribeComponent(L"AnimationMarquee", L"自定义控件");
    describe.DescribeProperty(PROP_AM_CAPTION, 1, L"Caption", L"string", L"Static");
    describe.DescribeProperty(PROP_AM_TEXT_COLOR, 15, L"TextColor", L"color", L"");
    describe.DescribeProperty(PROP_AM_TEXT_FONT, 8, L"TextFont", L"font", L"");
    describe.DescribeProperty(PROP_AM_HOVER_COLOR, 15, L"HoverColor", L"color", L"");
    describe.DescribeProperty(PROP_AM_ANIMATION_FRAMES, 0, L"AnimationFrames", L"int", L"");
    describe.DescribeEvent(OnAMClickDown, L"OnAMClickDown");
    describe.DescribeEvent(OnAMClickOn, L"OnAMClickOn");
}

} // namespace Kavio
