// The tab proxy's self-description: the component alone, no property and no
// event.
#include "web/webtabproxy/MultiWebBrowserRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

void DescribeMultiWebBrowser()
{
    const ControlDescriber describe(MultiWebBrowserId);
    describe.DescribeComponent(L"MultiWebCtrlBrowser", L"ZR浏览器组件");
}

} // namespace Kavio
