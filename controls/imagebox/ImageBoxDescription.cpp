// The image box's self-description.
#include "controls/imagebox/ImageBoxRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

// Two properties; no event.
void DescribeImageBox()
{
    const ControlDescriber describe(ImageBoxId);
    describe.DescribeComponent(L"ImageBox", L"自定义控件");
    describe.DescribeProperty(PROP_IB_IMAGE_PATH, 1, L"ImagePath", L"resfile", L"");
    describe.DescribeProperty(PROP_IB_AUTO_SIZE, 5, L"AutoSize", L"bool", L"false");
}

} // namespace Kavio
