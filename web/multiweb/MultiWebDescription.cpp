// The tabbed web container's self-description: eight properties, one event.
#include "web/multiweb/MultiWebRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

void DescribeMultiWeb()
{
    const ControlDescriber describe(MultiWebId);
    describe.DescribeComponent(L"MultiWebCtrl", L"ZR浏览器组件");
    // The ids are those ControlSetProperty reads. The default texts repeat the initialisers of the
    // matching fields in MultiWeb.h, such as 44 for m_tabMarginLeft, so a new default must be
    // entered in both places.
    describe.DescribeProperty(PROP_MW_TAB_MARGIN_LEFT, 0, L"TabMarginLeft", L"int", L"44");
    describe.DescribeProperty(PROP_MW_TAB_MARGIN_RIGHT, 0, L"TabMarginRight", L"int", L"124");
    describe.DescribeProperty(PROP_MW_TAB_MARGIN_BOTTOM, 0, L"TabMarginBottom", L"int", L"0");
    describe.DescribeProperty(PROP_MW_TAB_HEIGHT, 0, L"TabHeight", L"int", L"42");
    describe.DescribeProperty(PROP_MW_TAB_ITEM_DEF_WIDTH, 0, L"TabItemDefWidth", L"int", L"200");
    describe.DescribeProperty(PROP_MW_TAB_ITEM_INTERVAL, 0, L"TabItemInterval", L"int", L"0");
    describe.DescribeProperty(PROP_MW_TAB_ITEM_LAYOUT, 1, L"TabItemLayout", L"string", L"");
    describe.DescribeProperty(PROP_MW_WEB_LAYOUT, 1, L"WebLayout", L"string", L"");
    // The code is the one FireSwitchTab passes to FireEvent, so both must go on using the same
    // constant.
    describe.DescribeEvent(MW_EVENT_SWITCH_TAB, L"OnMWSwitchTab");
}

} // namespace Kavio
