// The engine's start-up and the page host's set-up: the calls in the engine's
// order, the flag word, the page-process groups, the failure paths that must
// leave the process-wide state as it was, and the error pages.
#include "tests/blink_browser/BrowserFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/PublishedServices.h"

#include <kavio/LayerManager.h>

using blinktest::AllMatch;
using blinktest::Browser;
using blinktest::BrowserOptions;
using blinktest::BrowserTest;
using Calls = std::vector<std::wstring>;

namespace {

// Asks ntdll directly, because the documented version functions answer according to the program's
// manifest and may report an older Windows. Windows 11 also has major version 10 and so gives
// true.
bool RunsOnWindows10()
{
    using RtlGetVersionProc = LONG(WINAPI*)(OSVERSIONINFOW*);
    auto getVersion = reinterpret_cast<RtlGetVersionProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW info = {};
    // The structure's size has to be filled in before the call.
    info.dwOSVersionInfoSize = sizeof info;
    // Checked from left to right: a missing function gives false without being called, and a
    // negative status means that the version was not filled in.
    return getVersion && getVersion(&info) >= 0 && info.dwMajorVersion == 10;
}

// The group id of the last Initialize of a page.
int InitializedGroup(const Calls& calls)
{
    // Runs from the end so that the newest Initialize counts. The group follows the last comma,
    // and stoi stops at the closing parenthesis; -1 means that no Initialize was logged.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->compare(0, 11, L"Initialize(") == 0)
            return std::stoi(it->substr(it->rfind(L',') + 1));
    }
    return -1;
}

const wchar_t kPage[] = L"<html><head><title>A</title></head><body>a</body></html>";

} // namespace

TEST_F(BrowserTest, ThePageHostIsSetUpInTheEnginesOrderAndThePageNavigates)
{
    Serve(L"http://site.test/a", kPage);
    Browser& b = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    const std::wstring engine = blinktest::EngineFolder();
    // The list is in call order and is split in two because one switch depends on the system.
    // Pointers and the group differ from run to run, so they are written as patterns with a star.
    Calls expected = {
        L"Advise(0x*)",
        L"SetBrowserExePath(" + engine + L"\\zel_browser.exe)",
        L"SetRedirectDllPath(" + engine + L"\\redirecturl.dll)",
        L"AppendSwitch(--watch-plugins)",
    };
    // On Windows 10 this switch stands between --watch-plugins and the user agent; appended at any
    // other place, the comparison would fail there.
    if (RunsOnWindows10())
        expected.push_back(L"AppendSwitch(--disable-direct-write)");
    const Calls rest = {
        L"AppendSwitch( --user-agent=\"Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
        L"Chrome/43.0.2357.130 Safari/537.36 zrlink blink_browser_test.exe\")",
        L"AppendSwitch(--enable-npapi --force-device-scale-factor=1)",
        L"RegisterJsMethod(external,callcpp,0x*)",
        L"SetHostFlags(0x0024A357)",
        L"SetBackgroundColor(0x011C1E22)",
        L"SetFlashPlugin(18.0.0.209," + engine + L"\\PepperFlash\\pepflashplayer.dll)",
        L"SetConfigPath(" + engine + L"\\config.ini)",
        L"Initialize(" + kvltest::Hex(rootWindow) + L",(20,30,340,230),,*)",
        L"GetWebBrowser()",
        L"GetWebBrowser()",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_TRUE(AllMatch(expected, EngineCalls(b, L"PageHost")));
    EXPECT_TRUE(AllMatch({L"Navigate2(http://site.test/a,-,-,-,-)", L"get_HWND()"}, EngineCalls(b, L"Browser")));
    // The call lists show only what was asked of the engine. The title proves that the page was
    // loaded and runs script.
    EXPECT_EQ(Evaluate(b, L"document.title"), L"A");
    EXPECT_TRUE(GetWindowLongW(Call<HWND>(b, blinktest::kGetBrowserWindow), GWL_STYLE) & WS_VISIBLE) << "shown";
    EXPECT_TRUE(AllMatch({L"[CZRlinkWebBrowser]Initialize success,browser_id=" + std::to_wstring(b.handle) +
                          L",custom_id=0"},
                         LogLines(L"[CZRlinkWebBrowser]Initialize")));
}

TEST_F(BrowserTest, TheFlagWordFollowsTheProperties)
{
    // One row of the table: what names it in a failure, windowless picks the kind of control, ints
    // are the properties put in the bag before the control is made, and flags is the whole word
    // expected.
    struct Case {
        const char* what;
        bool windowless;
        std::vector<std::pair<unsigned, int>> ints;
        DWORD flags;
    };
    // The windowed default ends in 0x57. The four properties of the third row take away 0x40, 0x04
    // and 0x02 and add 0x08, which gives 0x19. Property 0x1100108 takes away 0x10, giving 0x47,
    // but leaves the windowless word as it is.
    const Case cases[] = {
        {"windowed, defaults", false, {}, 0x0024A357},
        {"windowless, defaults", true, {}, 0x003497D7},
        {"windowed, menu, scroll, F5, select-all", false,
         {{0x1100100, 1}, {0x1100101, 1}, {0x1100102, 1}, {0x1100103, 1}}, 0x0024A319},
        {"windowed, several processes", false, {{0x1100108, 1}}, 0x0024A347},
        {"windowless, several processes", true, {{0x1100108, 1}}, 0x003497D7},
    };
    // No page process is needed for the flags.
    zr.FailStep("IWebPageHost::Initialize", E_FAIL, -1);
    for (const Case& c : cases) {
        BrowserOptions options = c.windowless ? BrowserOptions::Windowless() : BrowserOptions::Windowed();
        // Captures the row by reference, so it must run within this pass of the loop, as it does
        // through Make below.
        options.configure = [&](Kavio::IVariableParam* bag) {
            for (const auto& entry : c.ints)
                bag->SetInt(entry.first, entry.second);
        };
        Browser& b = Make(options);
        // Collects every SetHostFlags call, not just the first. Comparing with a list of one entry
        // also checks that the word is set exactly once.
        Calls flags;
        for (const std::wstring& call : EngineCalls(b, L"PageHost")) {
            if (call.compare(0, 13, L"SetHostFlags(") == 0)
                flags.push_back(call);
        }
        wchar_t expected[32];
        // Eight digits with leading zeros, the way the log writes the word: 0x24A357 becomes
        // 0x0024A357.
        swprintf(expected, 32, L"SetHostFlags(0x%08X)", static_cast<unsigned>(c.flags));
        EXPECT_EQ(flags, Calls{expected}) << c.what;
    }
}

TEST_F(BrowserTest, AWindowlessPageHangsInAHiddenParentOfItsOwn)
{
    Serve(L"http://site.test/a", kPage);
    BrowserOptions options = BrowserOptions::Windowless(L"http://site.test/a");
    // Two controls from the same options, so that a shared parent would show up as equal handles.
    Browser& first = Make(options);
    Browser& second = Make(options);
    std::vector<HWND> parents;
    for (const Browser* b : {&first, &second}) {
        const Calls calls = EngineCalls(*b, L"PageHost");
        auto init = std::find_if(calls.begin(), calls.end(),
                                 [](const std::wstring& c) { return c.compare(0, 11, L"Initialize(") == 0; });
        // Stops the test here if there was no Initialize, as init is read through in the next
        // lines.
        ASSERT_NE(init, calls.end());
        // The control has no window to lie in, so its rectangle starts at 0,0 and keeps only the
        // size, 320 by 200.
        EXPECT_TRUE(blinktest::Matches(L"Initialize(0x*,(0,0,320,200),,*)", *init)) << *init;
        // The handle is the first argument: ten characters from position 11, "0x" and eight hex
        // digits. That is enough in a 64-bit process too, because window handles use only 32 bits.
        HWND parent = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::stoul(init->substr(11, 10), nullptr, 16)));
        wchar_t title[32] = {}, type[32] = {};
        GetWindowTextW(parent, title, 32);
        GetClassNameW(parent, type, 32);
        EXPECT_EQ(std::wstring(title), L"web_parent");
        EXPECT_EQ(std::wstring(type), L"Static");
        EXPECT_FALSE(IsWindowVisible(parent));
        // No parent above it: the hidden window is not a child of the test's root window.
        EXPECT_EQ(GetParent(parent), nullptr);
        parents.push_back(parent);
    }
    EXPECT_NE(parents[0], parents[1]);
    // Releasing one control must destroy its own parent and leave the other's, whose page is still
    // in use.
    Release(first);
    EXPECT_FALSE(IsWindow(parents[0])) << "the hidden parent goes with the control";
    EXPECT_TRUE(IsWindow(parents[1]));
}

TEST_F(BrowserTest, PageProcessGroupsFollowTheForcedIdTheCustomIdOrTheCounter)
{
    // The group is an argument of Initialize and is logged even when the call is refused, so no
    // page process has to start.
    zr.FailStep("IWebPageHost::Initialize", E_FAIL, -1);
    // Makes one control and returns its group. A forced value of -2 is this test's own mark for
    // leaving the property out of the bag, while -1 is really set.
    auto groupOf = [&](int forced, DWORD customId) {
        BrowserOptions options = BrowserOptions::Windowed();
        options.configure = [&](Kavio::IVariableParam* bag) {
            if (forced != -2)
                bag->SetInt(0x1100107, forced);
        };
        // The custom id belongs to the control's handle and must be there before the page host is
        // set up, since Initialize already carries the group.
        options.beforeCreate = [&](int handle) { host.LayerManager()->SetLayerValue(handle, customId); };
        return InitializedGroup(EngineCalls(Make(options), L"PageHost"));
    };
    // These lines fix the order of choice: a forced id of 0 or more wins, then a custom id other
    // than 0, then the counter. Forced 7 with custom 42 gives 7, and forced -1 with custom 42
    // gives 42.
    EXPECT_EQ(groupOf(-2, 42), 42) << "not forced: the custom id";
    EXPECT_EQ(groupOf(-1, 42), 42);
    EXPECT_EQ(groupOf(7, 42), 7);
    EXPECT_EQ(groupOf(0, 42), 0) << "a forced 0 is group 0";
    // Only a lower bound is checked, because the counter is shared by the process and other
    // controls may have moved it on.
    const int counted = groupOf(-1, 0);
    EXPECT_GE(counted, 500000);
    // Must directly follow the control above: another counted control between the two would take
    // the number expected here.
    EXPECT_EQ(groupOf(-2, 0), counted + 1) << "every control without an id takes the next number";
    EXPECT_EQ(groupOf(0, 0), 0);
}

TEST_F(BrowserTest, AFailedInitializeNavigatesNowhereButReportsAndListensToTheClock)
{
    zr.FailStep("IWebPageHost::Initialize", E_FAIL, -1);
    // Taken before the control exists, so the checks below measure only what this control adds and
    // removes.
    const int listeners = host.Clock().ListenerCount();
    Browser& b = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]Initialize"),
              Calls{L"[CZRlinkWebBrowser]Initialize failed,browser_id=" + std::to_wstring(b.handle)});
    EXPECT_TRUE(EngineCalls(b, L"Browser").empty()) << "no Navigate2";
    // The launch report is searched for by its first two integers, 1 and 2; it must be sent
    // although the page did not start.
    bool launchReport = false;
    for (const KavioHost::ScriptCall& call : kvltest::PublishedServices().Dispatcher().Calls()) {
        launchReport = launchReport || (call.function == "base_utility.lua_qos_str" &&
                                        call.arguments[0].text.find("\"int_val\":[1,2,") != std::string::npos);
    }
    EXPECT_TRUE(launchReport);
    EXPECT_EQ(host.Clock().ListenerCount(), listeners + 1);
    // The control listens to the clock even after the failure, so its release has to take the
    // listener away again.
    Release(b);
    EXPECT_EQ(host.Clock().ListenerCount(), listeners);
}

// A page host that could not be made is no live page host: the next control
// of the process, made after every other one was closed, warms the engine up.
TEST_F(BrowserTest, APageHostThatWasNotMadeLeavesTheCountOfLivePageHosts)
{
    zr.FailStep("IWebPageHost::Initialize", E_FAIL, -1);
    // The first control of a process is not warmed up. Making one and closing it here uses up that
    // exception and leaves no live page host.
    Release(Make()); // not the first control of the process any more
    // E_FAIL is an open refusal. S_OK claims success but hands out no page host, so the control
    // must look at the pointer as well as the result. The log line ends in res=-2147467259 for the
    // first and res=0 for the second.
    for (HRESULT refusal : {E_FAIL, S_OK}) {
        zr.FailStep("IBlinkEngine::CreateWebPageHost", refusal, 1);
        Browser& failed = Make();
        EXPECT_EQ(failed.page, 0);
        EXPECT_TRUE(AllMatch({L"[CZRlinkWebBrowser]CreateWebPageHost failed,browser_id=" +
                              std::to_wstring(failed.handle) + L", res=" + std::to_wstring(static_cast<int>(refusal))},
                             LogLines(L"[CZRlinkWebBrowser]CreateWebPageHost")));
        // A control without a page host must still answer: false, a null window and a log line in
        // place of a crash.
        EXPECT_FALSE(Call<bool>(failed, blinktest::kNavigate, L"http://site.test/a"));
        EXPECT_EQ(Call<HWND>(failed, blinktest::kGetBrowserWindow), nullptr);
        Call<void>(failed, blinktest::kSetBackgroundColor, 0x01FF0000u);
        EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]SetBackgroundColor"),
                  Calls{L"[CZRlinkWebBrowser]SetBackgroundColor: web_page_host_ ptr is null"});
        // Cleared so that a warm-up found below is the next control's own.
        ClearLog();
        Browser& next = Make();
        // The failed control is still held at this point. Had it been counted as a live page host,
        // no Prefetch would come.
        EXPECT_EQ(kvltest::CallLogEntries({L"ZrClient.Prefetch"}), Calls{L"ZrClient.Prefetch(0)"})
            << "refused with " << refusal;
        // Both are released so that the second pass again starts without a live page host.
        Release(next);
        Release(failed);
        ClearLog();
    }
}

TEST_F(BrowserTest, AFailedMainFrameShowsTheErrorPageForWhereThePageLies)
{
    zr.MapFailure(L"http://site.test/down", -105);
    // 10 and 11 are the two sides of the limit: a top edge of up to 10 gets loadFailed.html,
    // anything lower on the window gets loadFailed2.html.
    for (int top : {10, 11}) {
        BrowserOptions options = BrowserOptions::Windowed(L"http://site.test/down");
        options.rect = RECT{20, top, 340, top + 200};
        Browser& b = Make(options);
        const std::wstring page = top <= 10 ? L"loadFailed.html" : L"loadFailed2.html";
        EXPECT_TRUE(AllMatch({L"Navigate2(http://site.test/down,-,-,-,-)", L"get_HWND()",
                              L"Navigate2(http://pages.kavio.test/web_load_failed/" + page + L",-,-,-,-)"},
                             EngineCalls(b, L"Browser")))
            << "top " << top;
        // The event must be there before its strings are read. It names the address that failed,
        // not the error page shown in its place.
        ASSERT_NE(b.events.Last(0x1300103), nullptr);
        EXPECT_EQ(b.events.Last(0x1300103)->strings.at(0x1300101), L"http://site.test/down");
        EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]ShowErrorPage"),
                  Calls{L"[CZRlinkWebBrowser]ShowErrorPage,broser_id=" + std::to_wstring(b.handle)});
        // Released and cleared so that the log lines of the next pass belong to one control.
        Release(b);
        ClearLog();
    }
    // An error page that fails itself is not replaced again.
    zr.MapFailure(L"http://pages.kavio.test/web_load_failed/loadFailed.html", 404);
    BrowserOptions options = BrowserOptions::Windowed(L"http://site.test/down");
    // Top 0 selects loadFailed.html, the page that has just been made to fail.
    options.rect = RECT{20, 0, 340, 200};
    Browser& b = Make(options);
    // The list ends with the error page: a second failure must add no further Navigate2, or the
    // control would go on replacing one failed page with another.
    EXPECT_TRUE(AllMatch({L"Navigate2(http://site.test/down,-,-,-,-)", L"get_HWND()",
                          L"Navigate2(http://pages.kavio.test/web_load_failed/loadFailed.html,-,-,-,-)"},
                         EngineCalls(b, L"Browser")));
    EXPECT_EQ(b.events.Types().back(), 0x1300103);
}

TEST_F(BrowserTest, AFailedSubFrameIsRetriedOnceThenGetsItsErrorPage)
{
    // Nothing is served for the frame's address, so each attempt to load it ends with -105.
    Serve(L"http://site.test/frames",
          L"<title>Frames</title><iframe name='bad' src='http://nowhere.test/x'></iframe>");
    Browser& b = Make(BrowserOptions::Windowed(L"http://site.test/frames"));
    // The first failure sends the same address to the frame "bad" again, the second sends
    // loadFailed3.html. The main page is navigated only once.
    EXPECT_TRUE(AllMatch({L"Navigate2(http://site.test/frames,-,-,-,-)", L"get_HWND()",
                          L"Navigate2(http://nowhere.test/x,-,bad,-,-)",
                          L"Navigate2(http://pages.kavio.test/web_load_failed/loadFailed3.html,-,bad,-,-)"},
                         EngineCalls(b, L"Browser")));
    // The order matters: the first failure comes before the main document is complete and the
    // retry after it. The error page then completes as a frame and brings no second
    // OnDocumentComplete.
    EXPECT_TRUE(AllMatch({L"AddRef()", L"IsCreatorThread()=1", L"OnBeforeNavigate(http://site.test/frames)", L"OnCommandStateChange(0,0)",
                          L"OnTitleChanged(Frames)", L"OnIFrameBeforeNavigate(bad,http://nowhere.test/x)",
                          L"OnNavigateError(0,bad,http://nowhere.test/x,-105)", L"OnDocumentComplete(*)",
                          L"OnIFrameBeforeNavigate(bad,http://nowhere.test/x)",
                          L"OnNavigateError(0,bad,http://nowhere.test/x,-105)",
                          L"OnIFrameBeforeNavigate(bad,http://pages.kavio.test/web_load_failed/loadFailed3.html)",
                          L"OnIFrameDocumentComplete(bad,http://pages.kavio.test/web_load_failed/loadFailed3.html)"},
                         EngineCalls(b, L"Sink")));
    EXPECT_TRUE(b.events.Last(0x1300103) == nullptr) << "a sub-frame's failure is no OnNavigateFailed";
}
