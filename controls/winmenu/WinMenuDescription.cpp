// The popup menu's self-description.
#include "controls/winmenu/WinMenuRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

// The twelve window properties, the menu's eight, then its two events.
void DescribeWinMenu()
{
    const ControlDescriber describe(WinMenuId);
    describe.DescribeComponent(L"WinMenu", L"自定义控件");
    describe.DescribeWindowProperties();
    // The type number goes with the type name, 1 with string and 0 with int, and must suit how
    // ControlSetProperty reads the id: GetStringPtr for this one, GetInt for the seven below.
    describe.DescribeProperty(PROP_WM_ITEM_LAYOUT, 1, L"ItemLayout", L"string", L"");
    describe.DescribeProperty(PROP_WM_INIT_ITEM_COUNT, 0, L"InitItemCount", L"int", L"");
    // The 0 defaults from here on repeat the member initialisers in CWinMenu, so a changed default
    // has to be changed in both places.
    describe.DescribeProperty(PROP_WM_SUBMENU_SPACE, 0, L"SubMenuSpace", L"int", L"0");
    describe.DescribeProperty(PROP_WM_LEFT_SPACE, 0, L"LeftSpace", L"int", L"0");
    describe.DescribeProperty(PROP_WM_RIGHT_SPACE, 0, L"RightSpace", L"int", L"0");
    describe.DescribeProperty(PROP_WM_TOP_SPACE, 0, L"TopSpace", L"int", L"0");
    describe.DescribeProperty(PROP_WM_BOTTOM_SPACE, 0, L"BottomSpace", L"int", L"0");
    describe.DescribeProperty(PROP_WM_ITEM_SPACE, 0, L"ItemSpace", L"int", L"0");
    describe.DescribeEvent(OnWMClickItem, L"OnWMClickItem");
    describe.DescribeEvent(OnWMSelectItem, L"OnWMSelectItem");
}

} // namespace Kavio
