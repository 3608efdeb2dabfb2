// The Trident browser control's self-description: three properties, then
// eight events (code 45 is not used).
#include "web/trident/ZRWebBrowserRegistration.h"

#include "framework/describe/ControlDescriber.h"

namespace Kavio {

// Property ids and event codes come from the enums of ZRWebBrowserRegistration.h, so renumbering
// there changes the description too. The names are literals and have to be kept in step by hand.
void DescribeZRWebBrowser()
{
    const ControlDescriber describe(TridentBrowserId);
    describe.DescribeComponent(L"ZRWebBrowser", L"ZR浏览器组件");
    describe.DescribeProperty(PROP_TRIDENT_INIT_URL, 1, L"init_url_", L"string", L"");
    // Both flags are described as "bool" with "false" as the default, which agrees with the
    // control's int members starting at 0.
    describe.DescribeProperty(PROP_TRIDENT_HAVE_MENU, 5, L"have_menu_", L"bool", L"false");
    describe.DescribeProperty(PROP_TRIDENT_HAVE_SCROLL, 5, L"have_scroll_", L"bool", L"false");
    describe.DescribeEvent(TRIDENT_EVENT_BEFORE_NAVIGATE, L"OnBeforeNavigate");
    describe.DescribeEvent(TRIDENT_EVENT_NAVIGATE_FAILED, L"OnNavigateFailed");
    describe.DescribeEvent(TRIDENT_EVENT_NAVIGATE_COMPLETE, L"OnNavigateComplete");
    describe.DescribeEvent(TRIDENT_EVENT_DOCUMENT_COMPLETE, L"OnDocumentComplete");
    describe.DescribeEvent(TRIDENT_EVENT_TITLE_CHANGED, L"OnTitleChanged");
    describe.DescribeEvent(TRIDENT_EVENT_JS_CALLBACK, L"OnJsCallback");
    describe.DescribeEvent(TRIDENT_EVENT_CRASH, L"OnCrash");
    describe.DescribeEvent(TRIDENT_EVENT_COMMAND_STATE_CHANGE, L"OnCommandStateChange");
}

} // namespace Kavio
