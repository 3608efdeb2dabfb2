// The mini-browser window's self-description: the component alone, no
// property and no event.
#include "web/multiwebv2/MultiWebV2Registration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

void DescribeMultiWebV2()
{
    const ControlDescriber describe(MultiWebV2Id);
    describe.DescribeComponent(L"MultiWebCtrlV2", L"ZR浏览器组件");
}

} // namespace Kavio
