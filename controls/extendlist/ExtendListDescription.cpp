// The grid list's self-description: five properties, no events.
#include "controls/extendlist/ExtendListRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

void DescribeExtendList()
{
    const ControlDescriber describe(ExtendListId);
    describe.DescribeComponent(L"ExtendList", L"自定义控件");
    describe.DescribeProperty(PROP_EL_CHILD_KVL_FILE, 1, L"ChildKvlFile", L"string", L"");
    describe.DescribeProperty(PROP_EL_COLUMN_COUNT, 0, L"ColumnCount", L"int", L"");
    describe.DescribeProperty(PROP_EL_CHILD_WIDTH, 0, L"ChildWidth", L"int", L"");
    describe.DescribeProperty(PROP_EL_CHILD_HEIGHT, 0, L"ChildHeight", L"int", L"");
    describe.DescribeProperty(PROP_EL_LIST_HEIGHT, 0, L"ListHeight", L"int", L"");
}

} // namespace Kavio
