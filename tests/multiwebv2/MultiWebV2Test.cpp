// The mini-browser window: its description, the server's window, the tabs and
// their proxies, the routing of page calls, request tracking and time-outs,
// the scripts it sends into tabs, its delegate's slots and its finalisation.
#include "tests/multiwebv2/WindowFixture.h"

#include "tests/commcenter/FakeCommCenter.h"

#include <algorithm>

using mwtest::kBrowser;
using mwtest::ProxyEvent;
using mwtest::WindowTest;

namespace {

using Scripts = std::vector<std::string>;
using Sent = std::vector<std::wstring>;

// In the routing table below, a call that fires this event brings no host script, while kJsNotify
// comes together with the on_js script.
constexpr int kJsCall = 0x1300109;
constexpr int kJsNotify = 0x1300116;

// The host's scripts of the QoS reports, by their step (the first integer).
std::vector<int> ReportedSteps(const Scripts& scripts)
{
    // Steps are listed in the order of the scripts; a script with another prefix, or a report
    // without an "int_val" list, adds nothing.
    std::vector<int> steps;
    const std::string prefix = "base_utility.lua_qos_str('";
    for (const std::string& script : scripts) {
        if (script.compare(0, prefix.size(), prefix) != 0)
            continue;
        // The 11 skipped characters are the searched text itself, and atoi stops at the first
        // character that is no digit, so "int_val":[7,1, gives 7.
        const size_t at = script.find("\"int_val\":[");
        if (at != std::string::npos)
            steps.push_back(std::atoi(script.c_str() + at + 11));
    }
    return steps;
}

// The text must match the window's script to the letter: seq_num goes out as a string even where
// it reads as a number, and a blank stands before the closing bracket. The typeof test keeps a
// page that never defined the callback from raising an error.
std::wstring TimeoutReply(const std::wstring& callback, const std::wstring& seq)
{
    return L"if(typeof " + callback + L" !== 'undefined')" + callback +
           L"({\"data\":\"\",\"msg\":\"rsp timeout!\",\"retCode\":-1,\"seq_num\":\"" + seq + L"\"} )";
}

} // namespace

TEST_F(WindowTest, DescribesItselfByNameAlone)
{
    kvltest::ExpectDescription(host.ControlModule(), mwtest::kWindowType, L"MultiWebCtrlV2", L"ZR浏览器组件", {});
    ASSERT_GT(MakeWindow(), 0);
    EXPECT_STREQ(Window<const wchar_t*>(62), L"IMultiWebV2");
}

// The real server: its window, a proxy per tab, a page's call reaching the
// host on its proxy, and the launch steps.
TEST_F(WindowTest, TheServersWindowHasAProxyPerTab)
{
    if (!haveDisplay)
        GTEST_SKIP() << "no display";
    zr.MapUrl(L"http://site.test/quiet", L"<html><head><title>Quiet</title></head><body>quiet</body></html>");
    ASSERT_GT(MakeWindow(), 0);
    // A show request before there is a browser must not be remembered: the window made next is
    // still expected to be hidden.
    Window(mwtest::kShowWindow);
    EXPECT_EQ(Window<int>(mwtest::kCreateBrowser, L"Title", L"http://site.test/quiet"), 1);
    Idle();
    ASSERT_EQ(mb.BrowserCount(), 1);
    const int browser = mb.BrowserId(0);
    EXPECT_EQ(mb.BrowserDelegate(browser), delegate);
    const int first = ProxyOf(1);
    ASSERT_NE(first, 0);
    EXPECT_EQ(lib->GetControl(first)->GetTypeID(), mwtest::kProxyType);
    // Step 7 comes from making the browser and step 9 from its first tab; the second tab further
    // down therefore brings a 9 alone.
    EXPECT_EQ(ReportedSteps(TakeScripts()), (std::vector<int>{7, 9}));

    // The title given to kCreateBrowser is the only means of finding the server's top-level window
    // here, so it has to be unique on the desktop.
    HWND top = FindWindowExW(nullptr, nullptr, nullptr, L"Title");
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(IsWindowVisible(top)) << "made hidden";
    Window(mwtest::kShowWindow);
    EXPECT_TRUE(IsZoomed(top));

    const int second = mb.OpenTab(browser, L"http://site.test/quiet");
    Idle();
    EXPECT_NE(ProxyOf(second), 0);
    EXPECT_EQ(ReportedSteps(TakeScripts()), (std::vector<int>{9}));

    // With an empty function name the script runs in the tab as it stands. The page's call then
    // travels back through the server to the delegate and on to the proxy of the second tab, which
    // is why the events are read only after Idle.
    Window(mwtest::kExcecuteJSEx, second, L"", L"window.external.callcpp('custom', '{\"dest\":\"2\"}');");
    Idle();
    EXPECT_EQ(TakeProxyEvents(), (std::vector<ProxyEvent>{{ProxyOf(second), kJsCall, L"custom", L"{\"dest\":\"2\"}"}}));

    ASSERT_EQ(mb.CloseTab(second), 1);
    Idle();
    EXPECT_EQ(ProxyOf(second), 0);
    // Closing one tab must leave the other tab's proxy, with its handle unchanged.
    EXPECT_EQ(Proxies(), (std::vector<int>{first}));
}

// Where a tab's page call goes, by its name and its JSON; JSON members
// count only with the type they must have.
TEST_F(WindowTest, PageCallsGoToHostScriptsOrToTheirProxy)
{
    commtest::FakeCommCenter center;
    center.Publish();
    ASSERT_GT(MakeWindow(), 0);
    TabAdded(1);
    const int proxy = ProxyOf(1);
    ASSERT_NE(proxy, 0);
    // Drops whatever adding the tab sent to the host, so that the first row sees its own scripts
    // only.
    TakeScripts();
    // The proxy's handle is the last argument of each on_js script, so the host can tell which tab
    // called.
    const std::string p = std::to_string(proxy);
    // Each row gives a call, the host scripts it must bring and the event types its proxy must
    // fire. Only the string "2" as dest keeps "custom" away from on_js; the number 2, an array and
    // text that is no JSON all go there unchanged. For "open_inner_link" the link member is used,
    // the whole text if it is no JSON, and an empty link if the member has the wrong type.
    const struct {
        const wchar_t* name;
        const wchar_t* args;
        Scripts scripts;
        std::vector<int> events;
    } cases[] = {
        {L"custom", L"{\"dest\":\"2\"}", {}, {kJsCall}},
        {L"custom", L"{\"dest\":\"0\"}", {"on_js(o,'custom','{\"dest\":\"0\"}'," + p + ")"}, {kJsNotify}},
        {L"custom", L"{\"dest\":2}", {"on_js(o,'custom','{\"dest\":2}'," + p + ")"}, {kJsNotify}},
        {L"custom", L"not json", {"on_js(o,'custom','not json'," + p + ")"}, {kJsNotify}},
        {L"custom", L"[\"dest\",\"2\"]", {"on_js(o,'custom','[\"dest\",\"2\"]'," + p + ")"}, {kJsNotify}},
        {L"call_service", L"{\"cmd\":\"q\"}", {"on_js(o,'call_service','{\"cmd\":\"q\"}'," + p + ")"}, {kJsNotify}},
        {L"open_inner_link", L"{\"link\":\"http://l.test/\"}", {"web_utility.open_link('http://l.test/')"}, {}},
        {L"open_inner_link", L"http://whole.test/", {"web_utility.open_link('http://whole.test/')"}, {}},
        {L"open_inner_link", L"{\"link\":5}", {"web_utility.open_link('')"}, {}},
        {L"open_game_community", L"{\"id\":1}",
         {"event_center.send_event('game_menue_event.OPEN_GAME_COMMUNITY','{\"id\":1}')"}, {}},
    };
    for (const auto& c : cases) {
        JsCall(1, c.name, c.args);
        EXPECT_EQ(TakeScripts(), c.scripts) << std::wstring(c.name) << L" " << c.args;
        std::vector<int> types;
        for (const ProxyEvent& event : TakeProxyEvents()) {
            EXPECT_EQ(event.source, proxy);
            EXPECT_EQ(event.name, c.name);
            EXPECT_EQ(event.json, c.args);
            types.push_back(event.type);
        }
        EXPECT_EQ(types, c.events) << std::wstring(c.name) << L" " << c.args;
    }
    // Of all the rows only "call_service" reaches the comm center, and it does so in addition to
    // its on_js script.
    ASSERT_EQ(center.serviceCalls.size(), 1u);
    EXPECT_EQ(center.serviceCalls[0].cmd, "q");
    EXPECT_EQ(TakeSentScripts(),
              (Sent{L"1:if(typeof on_comm_center_call_back !== 'undefined')on_comm_center_call_back('q','ok','null ')"}))
        << "the comm center's answer goes into the tab";

    JsCall(9, L"custom", L"{\"dest\":\"2\"}");
    EXPECT_TRUE(TakeScripts().empty()) << "a tab the window does not know";
    EXPECT_TRUE(TakeProxyEvents().empty());
    // The window is not told of this, so it still knows tab 1 by a handle that no longer leads
    // anywhere. The call has to end there quietly.
    lib->DestroyChild(proxy);
    JsCall(1, L"custom", L"{}");
    EXPECT_TRUE(TakeScripts().empty()) << "a handle that leads to no proxy";
    EXPECT_TRUE(TakeProxyEvents().empty());
}

// An empty or null function sends the parameter as it stands. With a function, the name must be an
// identifier and the parameter JSON, or the call is refused. The comparison reads the window's
// log: a trailing newline shows as a blank, and for the parameter with a clientkey only the
// function's name is logged.
TEST_F(WindowTest, ExcecuteJSExSendsTheHostsScriptOrAnIdentifiersCall)
{
    ASSERT_GT(MakeWindow(), 0);
    const struct {
        const wchar_t* function;
        const wchar_t* parameter;
        const wchar_t* sent;
    } cases[] = {
        {L"", L"var a = 1;", L"3:var a = 1;"},
        {nullptr, L"anything(1)", L"3:anything(1)"},
        {L"cb", L"{\"seq_num\":\"7\"}\n", L"3:if(typeof cb !== 'undefined')cb({\"seq_num\":\"7\"} )"},
        {L"cb();evil", L"{}", L"3:refused"},
        {L"cb", L"1);evil(", L"3:refused"},
        {L"cb", L"{\"url\":\"http://x.test/?clientkey=secret\"}", L"3:cb"},
    };
    for (const auto& c : cases) {
        Window(mwtest::kExcecuteJSEx, 3, c.function, c.parameter);
        EXPECT_EQ(TakeSentScripts(), (Sent{c.sent})) << c.parameter;
    }
}

// Requests are told apart by tab and seq_num together, so tabs 1 and 2 can both wait on "3". The
// timeout counts in milliseconds and only as a string: the request "4" with the number 40 is never
// tracked, and no reply comes for it.
TEST_F(WindowTest, AnUnansweredRequestGetsOneTimeoutReplyInItsTab)
{
    ASSERT_GT(MakeWindow(), 0);
    TabAdded(1);
    TabAdded(2);
    TakeLog(L"");
    JsCall(1, L"custom", L"{\"seq_num\":\"3\",\"timeout\":\"200\",\"callback_func\":\"on_x\"}");
    JsCall(1, L"custom", L"{\"seq_num\":\"4\",\"timeout\":40,\"callback_func\":\"on_x\"}");
    JsCall(2, L"custom", L"{\"seq_num\":\"3\",\"timeout\":\"200\",\"callback_func\":\"on_y\"}");
    host.Clock().Step();
    EXPECT_TRUE(TakeSentScripts().empty()) << "not yet expired";
    // A reply carrying the seq_num ends the wait for that request in tab 2 alone; tab 1's "3" goes
    // on waiting.
    Window(mwtest::kExcecuteJSEx, 2, L"on_y", L"{\"seq_num\":\"3\"}");
    TakeLog(L"");
    // 300 ms is well past the 200 ms of the requests, and expiry is noticed only on a clock step,
    // so the step has to follow the sleep.
    Sleep(300);
    host.Clock().Step();
    EXPECT_EQ(TakeSentScripts(), (Sent{L"1:" + TimeoutReply(L"on_x", L"3")}))
        << "tab 2's request of the same seq_num was answered; a number is no timeout";
    // The reply also ended the request, so a further tick must not send it again.
    host.Clock().Step();
    EXPECT_TRUE(TakeSentScripts().empty());
}

TEST_F(WindowTest, ExpiredRequestsAreAnsweredOnePerTickInSeqNumOrder)
{
    ASSERT_GT(MakeWindow(), 0);
    TabAdded(1);
    JsCall(1, L"custom", L"{\"seq_num\":\"9\",\"timeout\":\"20\",\"callback_func\":\"cb\"}");
    // The seq_nums are ordered as strings, so "10" and "11" come before "9", although "9" was
    // asked first.
    JsCall(1, L"custom", L"{\"seq_num\":\"10\",\"timeout\":\"20\",\"callback_func\":\"cb\"}");
    JsCall(1, L"custom", L"{\"seq_num\":\"11\",\"timeout\":\"20\",\"callback_func\":\"alert(1);cb\"}");
    TakeLog(L"");
    // All three requests expire before the first tick, so the order seen is that of the seq_nums
    // and not that of expiry.
    Sleep(60);
    std::vector<std::wstring> sent;
    // Three requests take three ticks; the fourth shows that nothing is left over.
    for (int tick = 0; tick < 4; ++tick) {
        host.Clock().Step();
        for (const std::wstring& script : TakeSentScripts())
            sent.push_back(script);
    }
    EXPECT_EQ(sent, (Sent{L"1:" + TimeoutReply(L"cb", L"10"), L"1:refused", L"1:" + TimeoutReply(L"cb", L"9")}))
        << "\"11\" comes between: its callback is no identifier, so it takes its tick and sends nothing";
}

// Tab ids come back: a closed tab's requests must not answer the next tab
// of its id.
TEST_F(WindowTest, AClosedTabsRequestsGoWithIt)
{
    ASSERT_GT(MakeWindow(), 0);
    TabAdded(1);
    // The request is left open on purpose: its 20 ms run out only after the tab has closed and a
    // new tab has taken its id.
    JsCall(1, L"custom", L"{\"seq_num\":\"1\",\"timeout\":\"20\",\"callback_func\":\"cb\"}");
    const int closed = ProxyOf(1);
    TabClosed(1);
    EXPECT_EQ(lib->GetControl(closed), nullptr);
    TabAdded(1);
    TakeLog(L"");
    Sleep(50);
    host.Clock().Step();
    EXPECT_TRUE(TakeSentScripts().empty());
    // Looking for the log line as well shows that the request itself is gone, not merely that its
    // reply was held back.
    EXPECT_TRUE(TakeLog(L"SendTimeout").empty());
}

TEST_F(WindowTest, ATabReportedTwiceHasItsNewProxyAndTheOldOneHearsNoMore)
{
    commtest::FakeCommCenter center;
    center.Publish();
    ASSERT_GT(MakeWindow(), 0);
    TabAdded(4);
    const int old = ProxyOf(4);
    // This call makes the tab's proxy register with the comm center; the context kept below
    // identifies that registration after the proxy has been replaced.
    JsCall(4, L"listen_broadcast", L"{\"cmd\":\"news\"}");
    ASSERT_EQ(center.registrations.size(), 1u);
    void* oldContext = center.registrations[0].context;
    // The same tab is reported with no close in between. The window must lead its calls to the new
    // proxy and end the old one's registration, while the old control stays in the tree ahead of
    // the new one.
    TabAdded(4);
    const std::vector<int> proxies = Proxies();
    ASSERT_EQ(proxies.size(), 2u) << "the old proxy stays a child";
    EXPECT_EQ(proxies[0], old);
    EXPECT_FALSE(center.IsRegistered(oldContext));
    TakeProxyEvents();
    // Both proxies are still children, so a single event from the second shows that the old one is
    // out of the routing.
    JsCall(4, L"custom", L"{\"dest\":\"1\"}");
    const std::vector<ProxyEvent> heard = TakeProxyEvents();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].source, proxies[1]);
}

// The server's window went: its proxies go, and so does its handle.
TEST_F(WindowTest, ABrowserDestroyedTakesItsProxiesRequestsAndWindowHandle)
{
    if (!haveDisplay)
        GTEST_SKIP() << "no display";
    zr.MapUrl(L"http://site.test/quiet", L"<html><head><title>Quiet</title></head><body>quiet</body></html>");
    ASSERT_GT(MakeWindow(), 0);
    Window<int>(mwtest::kCreateBrowser, L"Gone", L"http://site.test/quiet");
    Idle();
    // The test reports this tab itself, so there are two proxies: one for the server's own tab and
    // one for tab 7, which also has a request waiting.
    TabAdded(7);
    JsCall(7, L"custom", L"{\"seq_num\":\"1\",\"timeout\":\"20\",\"callback_func\":\"cb\"}");
    ASSERT_EQ(Proxies().size(), 2u);
    HWND top = FindWindowExW(nullptr, nullptr, nullptr, L"Gone");
    ASSERT_NE(top, nullptr);
    // Only the notice is played and the real window still exists, hidden. If the handle were kept,
    // the show request below would make it visible.
    Delegate(mwtest::kOnBrowserDestroyed, mb.BrowserId(0));
    EXPECT_TRUE(Proxies().empty());
    Window(mwtest::kShowWindow);
    EXPECT_FALSE(IsWindowVisible(top)) << "the handle was forgotten";
    TakeLog(L"");
    Sleep(50);
    host.Clock().Step();
    EXPECT_TRUE(TakeLog(L"SendTimeout").empty());
}

TEST_F(WindowTest, TheDelegatesSlotsAnswerAsTheServerExpects)
{
    ASSERT_GT(MakeWindow(), 0);
    void* out = nullptr;
    IID any = {};
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(delegate, mwtest::kQueryInterface, &any, &out), S_OK);
    EXPECT_EQ(out, delegate);
    // AddRef and Release both answer 1: references are not counted, so a Release does not end the
    // delegate.
    EXPECT_EQ(kvltest::CallStdSlot<ULONG>(delegate, mwtest::kAddRef), 1u);
    EXPECT_EQ(kvltest::CallStdSlot<ULONG>(delegate, mwtest::kRelease), 1u);
    Delegate(mwtest::kDelegateSlot3);
    EXPECT_EQ(lib->GetControl(handle), window2) << "slot 3 destroys nothing";
    EXPECT_TRUE(Delegate<bool>(mwtest::kOnBeforeBrowserClose, kBrowser));
    Delegate(mwtest::kOnBrowserCreated, kBrowser);
    Delegate(mwtest::kOnRunCallBack, kBrowser, 2, 5);
    // The browser id is logged in hexadecimal, 0x1001 as 1001, and the last argument of
    // OnRunCallBack, 5, is not logged.
    EXPECT_EQ(TakeLog(L"[CMultiWebV2]"),
              (std::vector<std::wstring>{L"1 [CMultiWebV2]OnBeforeBrowserClose,browser=1001",
                                         L"1 [CMultiWebV2]OnBrowserCreated,browser=1001",
                                         L"1 [CMultiWebV2]OnRunCallBack,browser=1001,tab_id=2"}));
    Delegate(mwtest::kOnShowMainWindow, 0);
    EXPECT_EQ(TakeScripts(), (Scripts{"event_center.send_event('SHOW_MAIN_WND','')"}));
}

TEST_F(WindowTest, FinalisationEndsTheRegistrationTheClockAndTheProxiesOwner)
{
    ASSERT_GT(MakeWindow(), 0);
    TabAdded(1);
    const int registrations = mb.RegistrationCount();
    const int listeners = host.Clock().ListenerCount();
    // The pointer is taken beforehand because finalisation does not destroy the proxies; the proxy
    // is called again below, when its window has let go of it.
    Kavio::IControl* proxy = lib->GetControl(ProxyOf(1));
    ASSERT_NE(proxy, nullptr);
    Window(mwtest::kWindowFinalize);
    EXPECT_EQ(mb.RegistrationCount(), registrations - 1);
    EXPECT_EQ(host.Clock().ListenerCount(), listeners - 1);
    EXPECT_EQ(TakeLog(L"ComponentFinalize"), (std::vector<std::wstring>{L"1 [CMultiWebV2]ComponentFinalize"}));
    // Slot 75 is the proxy's way to send a callback into its tab through the window.
    kvltest::CallSlot<void>(proxy, 75, L"cb", L"{}");
    EXPECT_TRUE(TakeSentScripts().empty()) << "the proxy no longer reaches its window";
    // The delegate can still be called after its registration has ended, but the call must no
    // longer reach a proxy.
    JsCall(1, L"custom", L"{\"dest\":\"1\"}");
    EXPECT_TRUE(TakeProxyEvents().empty());
}
