// The chat view's self-description: four scroll-bar properties and four
// events.
#include "chat/chatview/ChatViewRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

void DescribeChatView()
{
    // The id given here is shared by every record below, so the properties and events are all
    // entered under ChatViewId.
    const ControlDescriber describe(ChatViewId);
    describe.DescribeComponent(L"ChatView", L"聊天公屏");
    describe.DescribeProperty(PROP_CHAT_SCROLLBAR_IMAGES, 1, L"VScrollBarImgCfg", L"resfile", L"0");
    // The texts 12 here and 1 for the step repeat kChatScrollBarWidth and kChatWheelStep as
    // separate literals; a changed constant has to be changed here too.
    describe.DescribeProperty(PROP_CHAT_SCROLLBAR_WIDTH, 2, L"VScrollBarWidth", L"int", L"12");
    describe.DescribeProperty(PROP_CHAT_SCROLLBAR_STEP, 2, L"VScrollBarThumbStep", L"int", L"1");
    describe.DescribeProperty(PROP_CHAT_SCROLLBAR_FLOATING, 2, L"VScrollBarFloating", L"int", L"1");
    describe.DescribeEvent(OnCreateItem, L"OnCreateItem");
    describe.DescribeEvent(OnUpdateItem, L"OnUpdateItem");
    describe.DescribeEvent(OnDestroyItem, L"OnDestroyItem");
    describe.DescribeEvent(OnDeleteItem, L"OnDeleteItem");
}

} // namespace Kavio
