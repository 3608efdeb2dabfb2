// The custom view's self-description: the component only, no properties and
// no events.
#include "chat/customview/CustomViewRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

void DescribeCustomView()
{
    const ControlDescriber describe(CustomViewId);
    describe.DescribeComponent(L"CustomView", L"自定义VIEW");
}

} // namespace Kavio
