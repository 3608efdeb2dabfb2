// The mini-browser window's tab proxy: its description, its fixed answers to
// the browser operations, ExcecuteJSEx through its window, and the tab's
// comm-center channel, whose registrations end with the proxy.
#include "tests/multiwebv2/WindowFixture.h"

#include "tests/commcenter/FakeCommCenter.h"

using mwtest::WindowTest;

namespace {

using Sent = std::vector<std::wstring>;

// CallSlot is told the operation by number, and each call spells out the return type itself, so a
// number that no longer fits its operation is not caught by the compiler. Keep these in step with
// the order of the control's slots.
enum ProxySlot : int {
    kIsDisabled = 16,
    kEnable = 22,
    kGetInterfaceName = 62,
    kExcecuteJS = 65,
    kNavigate = 66,
    kGetBrowserWindow = 67,
    kShowBrowser = 68,
    kClose = 69,
    kStop = 70,
    kRefresh = 71,
    kReserved72 = 72,
    kSetBrowserRect = 73,
    kTerminateRender = 74,
    kExcecuteJSEx = 75,
    kGoBack = 76,
    kGoForward = 77,
    kSetBackgroundColor = 78,
};

using TabProxyTest = WindowTest;

} // namespace

TEST_F(TabProxyTest, DescribesItselfByNameAlone)
{
    kvltest::ExpectDescription(host.ControlModule(), mwtest::kProxyType, L"MultiWebCtrlBrowser", L"ZR浏览器组件", {});
}

// A proxy made by the host on its own has no window: every operation
// answers its fixed result and reaches nobody.
TEST_F(TabProxyTest, EveryBrowserOperationAnswersItsFixedResult)
{
    // The handle belongs to this test, which destroys the proxy itself at the end.
    const int proxy = Make(mwtest::kProxyType, L"Loose", RECT{0, 0, 50, 20});
    ASSERT_NE(proxy, 0);
    Kavio::IControl* control = lib->GetControl(proxy);
    EXPECT_STREQ(kvltest::CallSlot<const wchar_t*>(control, kGetInterfaceName), L"IMultiWebBrowser");
    RECT rect = {1, 2, 3, 4};
    kvltest::CallSlot<void>(control, kExcecuteJS, L"f", L"{}");
    EXPECT_TRUE(kvltest::CallSlot<bool>(control, kNavigate, L"http://x.test/"));
    EXPECT_EQ(kvltest::CallSlot<HWND>(control, kGetBrowserWindow), nullptr);
    kvltest::CallSlot<void>(control, kShowBrowser, true);
    kvltest::CallSlot<void>(control, kClose);
    kvltest::CallSlot<void>(control, kStop);
    kvltest::CallSlot<void>(control, kRefresh);
    EXPECT_TRUE(kvltest::CallSlot<bool>(control, kReserved72, 1, 2));
    kvltest::CallSlot<void>(control, kSetBrowserRect, &rect);
    kvltest::CallSlot<void>(control, kTerminateRender);
    kvltest::CallSlot<void>(control, kExcecuteJSEx, L"cb", L"{}");
    kvltest::CallSlot<void>(control, kGoBack);
    kvltest::CallSlot<void>(control, kGoForward);
    kvltest::CallSlot<void>(control, kSetBackgroundColor, 0x01112233u);
    // Checked after the whole run of calls, so one script sent or one "UnImplemented" line from
    // any of them fails the test.
    EXPECT_TRUE(TakeSentScripts().empty());
    EXPECT_TRUE(TakeLog(L"UnImplemented").empty());

    // Enable is asked for the opposite of the state just read: TRUE if the proxy is disabled,
    // FALSE if it is not. An Enable that worked would therefore change the second answer, whatever
    // the proxy starts with.
    const BOOL disabled = kvltest::CallSlot<BOOL>(control, kIsDisabled);
    kvltest::CallSlot<void>(control, kEnable, disabled ? TRUE : FALSE);
    EXPECT_EQ(kvltest::CallSlot<BOOL>(control, kIsDisabled), disabled) << "enabling a proxy has no effect";
    lib->DestroyChild(proxy);
}

TEST_F(TabProxyTest, ExcecuteJSExGoesToItsTabThroughTheWindow)
{
    ASSERT_GT(MakeWindow(), 0);
    TabAdded(3);
    Kavio::IControl* proxy = lib->GetControl(ProxyOf(3));
    ASSERT_NE(proxy, nullptr);
    // Takes what the setup logged, so that the check below concerns the call alone.
    TakeLog(L"");
    kvltest::CallSlot<void>(proxy, kExcecuteJSEx, L"on_answer", L"{\"seq_num\":\"1\"}");
    // The 3 in front is the tab's number, so one comparison proves both the target and the script.
    // The parameter is JSON and goes in as an expression, unlike the quoted broadcast data in the
    // next test.
    EXPECT_EQ(TakeSentScripts(), (Sent{L"3:if(typeof on_answer !== 'undefined')on_answer({\"seq_num\":\"1\"})"}));
}

// The tab's broadcasts reach it through its window while the proxy lives;
// its registrations end when its tab closes.
TEST_F(TabProxyTest, ABroadcastReachesTheTabUntilItCloses)
{
    commtest::FakeCommCenter center;
    center.Publish();
    ASSERT_GT(MakeWindow(), 0);
    TabAdded(2);
    JsCall(2, L"listen_broadcast", L"{\"cmd\":\"news\"}");
    ASSERT_EQ(center.registrations.size(), 1u);
    // Kept while the registration exists, because it is what the center is asked about after the
    // tab has closed.
    void* context = center.registrations[0].context;
    TakeLog(L"");
    center.Broadcast("news", "{\"n\":1}");
    EXPECT_EQ(TakeSentScripts(),
              (Sent{L"2:if(typeof on_comm_center_broadcast !== 'undefined')on_comm_center_broadcast('news','{\\\"n\\\":1}','')"}))
        << "the data is quoted, escaped";
    // Sending needs no registration for the command: this tab listens to "news" and sends "other".
    JsCall(2, L"send_broadcast", L"{\"cmd\":\"other\",\"data\":{\"k\":2}}");
    ASSERT_EQ(center.sentBroadcasts.size(), 1u);
    EXPECT_EQ(center.sentBroadcasts[0].cmd, "other");

    // The end of the registration is checked twice: directly by its context, then by a second
    // broadcast of the same command, which must no longer produce a script.
    TabClosed(2);
    EXPECT_FALSE(center.IsRegistered(context));
    TakeLog(L"");
    center.Broadcast("news", "{\"n\":2}");
    EXPECT_TRUE(TakeSentScripts().empty());
}
