// The Blink browser control's self-description.
#include "web/blink/ZRlinkRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

// The texts are what the layout editor shows; where a bag lacks a key the
// control keeps its own initial value instead (win_mode 1, multi_process 0,
// force_group_id -1).
void DescribeZRlinkWebBrowser()
{
    const ControlDescriber describe(ZRlinkWebBrowserId);
    describe.DescribeComponent(L"ZRlinkWebBrowser", L"ZRlink浏览器组件");
    describe.DescribeProperty(PROP_ZRLINK_INIT_URL, 1, L"init_url_", L"string", L"");
    describe.DescribeProperty(PROP_ZRLINK_HAVE_MENU, 5, L"have_menu_", L"bool", L"false");
    describe.DescribeProperty(PROP_ZRLINK_HAVE_SCROLL, 5, L"have_scroll_", L"bool", L"false");
    describe.DescribeProperty(PROP_ZRLINK_ENABLE_F5, 5, L"enable_f5_", L"bool", L"false");
    describe.DescribeProperty(PROP_ZRLINK_ENABLE_SELECT_ALL, 5, L"enable_select_all_", L"bool", L"false");
    describe.DescribeProperty(PROP_ZRLINK_WIN_MODE, 5, L"win_mode", L"bool", L"true");
    describe.DescribeProperty(PROP_ZRLINK_BACKGROUND_COLOR, 1, L"background_color_", L"color", L"RGB:28,30,34");
    describe.DescribeProperty(PROP_ZRLINK_MULTI_PROCESS, 5, L"multi_process", L"bool", L"true");
    describe.DescribeProperty(PROP_ZRLINK_FORCE_GROUP_ID, 0, L"force_group_id", L"int", L"0");
    describe.DescribeEvent(EVENT_ZRLINK_BEFORE_NAVIGATE, L"OnBeforeNavigate");
    describe.DescribeEvent(EVENT_ZRLINK_NAVIGATE_FAILED, L"OnNavigateFailed");
    describe.DescribeEvent(EVENT_ZRLINK_NAVIGATE_COMPLETE, L"OnNavigateComplete");
    describe.DescribeEvent(EVENT_ZRLINK_DOCUMENT_COMPLETE, L"OnDocumentComplete");
    describe.DescribeEvent(EVENT_ZRLINK_TITLE_CHANGED, L"OnTitleChanged");
    describe.DescribeEvent(EVENT_ZRLINK_JS_CALLBACK, L"OnJsCallback");
    describe.DescribeEvent(EVENT_ZRLINK_CRASH, L"OnCrash");
    describe.DescribeEvent(EVENT_ZRLINK_BEFORE_DOWNLOAD, L"OnBeforeDownload");
    describe.DescribeEvent(EVENT_ZRLINK_DOWNLOAD_COMPLETED, L"OnDownloadCompleted");
    describe.DescribeEvent(EVENT_ZRLINK_COMMAND_STATE, L"OnCommandStateChange");
}

} // namespace Kavio
