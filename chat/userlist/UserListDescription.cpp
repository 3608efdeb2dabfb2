// The user list's self-description: four scroll-bar properties, no events.
#include "chat/userlist/UserListRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

void DescribeUserListView()
{
    const ControlDescriber describe(UserListViewId);
    describe.DescribeComponent(L"UserListView", L"用户列表");
    // The image configuration is a string with value type 1. The three numbers below have type 2,
    // the dword a layout stores, and their defaults are still passed as text.
    // CUserListView::ControlSetProperty reads all four under these ids.
    describe.DescribeProperty(PROP_USERLIST_SCROLLBAR_IMAGES, 1, L"VScrollBarImgCfg", L"resfile", L"0");
    describe.DescribeProperty(PROP_USERLIST_SCROLLBAR_WIDTH, 2, L"VScrollBarWidth", L"int", L"12");
    describe.DescribeProperty(PROP_USERLIST_SCROLLBAR_STEP, 2, L"VScrollBarThumbStep", L"int", L"1");
    describe.DescribeProperty(PROP_USERLIST_SCROLLBAR_FLOATING, 2, L"VScrollBarFloating", L"int", L"1");
}

} // namespace Kavio
