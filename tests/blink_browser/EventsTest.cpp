// The engine's notifications as the control turns them into its events, the
// bound scripts, the launch and quality reports, the crash relaunch and the
// downloads.
#include "tests/blink_browser/BrowserFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/PublishedServices.h"

#include <algorithm>

using blinktest::AllMatch;
using blinktest::Browser;
using blinktest::BrowserOptions;
using blinktest::BrowserTest;
using Calls = std::vector<std::wstring>;

namespace {

// The script calls to `function`, each as "format:arg,arg,..." (an object as o).
std::vector<std::string> ScriptCalls(const std::string& function)
{
    std::vector<std::string> calls;
    for (const KavioHost::ScriptCall& call : kvltest::PublishedServices().Dispatcher().Calls()) {
        if (call.function != function)
            continue;
        std::string text = call.format + ":";
        for (size_t i = 0; i < call.arguments.size(); ++i) {
            const KavioHost::ScriptArgument& a = call.arguments[i];
            text += i ? "," : "";
            text += a.kind == 'o' ? (a.object ? "o" : "o:null") : a.kind == 's' ? a.text : std::to_string(a.number);
        }
        calls.push_back(text);
    }
    return calls;
}

// The launch reports' JSON texts.
std::vector<std::string> QosReports()
{
    std::vector<std::string> reports;
    for (const KavioHost::ScriptCall& call : kvltest::PublishedServices().Dispatcher().Calls()) {
        // A call without arguments is passed over, so arguments[0] exists.
        if (call.function == "base_utility.lua_qos_str" && !call.arguments.empty())
            reports.push_back(call.arguments[0].text);
    }
    return reports;
}

// The 13 integers of a launch report.
std::vector<int> IntValues(const std::string& report)
{
    // Gives an empty list when the key is missing and doesn't check the count, so callers assert
    // 13 values before they index.
    std::vector<int> values;
    size_t at = report.find("\"int_val\":[");
    if (at == std::string::npos)
        return values;
    // 11 is the length of the searched key with its quotes, colon and bracket, so this lands on
    // the first number.
    at += 11;
    while (at < report.size() && report[at] != ']') {
        size_t used = 0;
        // stoi reports how many characters it took: for "2,13]" it takes 1, the comma is stepped
        // over, then it takes 2 and the bracket ends the loop.
        values.push_back(std::stoi(report.substr(at), &used));
        at += used;
        if (report[at] == ',')
            ++at;
    }
    return values;
}

// Binds script functions "on_<code>" to the codes in the first bag.
BrowserOptions WithScripts(BrowserOptions options, std::vector<int> codes)
{
    // Replaces any configure already set; a test that needs more properties has to wrap this one.
    // The codes are captured by value because the function runs later, inside Make.
    options.configure = [codes](Kavio::IVariableParam* bag) {
        bag->SetInt(10, 1);
        for (int code : codes)
            bag->SetString(0x400000 + code, (L"on_" + std::to_wstring(code)).c_str());
    };
    return options;
}

// Its address alone matters: a non-null script context makes the object argument read "o" instead
// of "o:null".
int g_scriptObject;

} // namespace

TEST_F(BrowserTest, ANavigationFiresItsEventsWithTheUrlAndCallsTheBoundScripts)
{
    // Set before Make, because the first navigation already calls the scripts.
    host.SetScriptContext(&g_scriptObject);
    Serve(L"http://site.test/a", L"<title>Page A</title>");
    Browser& b = Make(WithScripts(BrowserOptions::Windowed(L"http://site.test/a"), {42, 44, 46, 47}));
    // The whole sequence is compared, so an extra, missing or reordered event fails here.
    EXPECT_EQ(b.events.Types(), (std::vector<int>{0x1300100, 0x1300108, 0x1300116, 0x1300104, 0x1300107}));
    for (int type : {0x1300100, 0x1300104, 0x1300107})
        EXPECT_EQ(b.events.Last(type)->strings.at(0x1300101), L"http://site.test/a");
    EXPECT_EQ(b.events.Last(0x1300108)->strings.at(0x1300101), L"Page A");
    EXPECT_EQ(b.events.Last(0x1300116)->strings.at(0x1300110), L"zel_monitor_report");
    const std::string handle = std::to_string(b.handle);
    for (int code : {42, 44, 46})
        EXPECT_EQ(ScriptCalls("on_" + std::to_string(code)),
                  std::vector<std::string>{"osi:o,http://site.test/a," + handle});
    EXPECT_EQ(ScriptCalls("on_47"), std::vector<std::string>{"osi:o,Page A," + handle});
    EXPECT_EQ(host.NoteCount(b.handle, 42), 1) << "the event hub hears each event";

    // Step 2 once for the navigation, with the document's address.
    const std::vector<std::string> reports = QosReports();
    // The fatal check guards back(), which needs a non-empty list.
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports.back().find("\"int_val\":[2,2,"), std::string::npos) << reports.back();
    EXPECT_NE(reports.back().find("\"str_val1\":\"http://site.test/a\""), std::string::npos);
}

TEST_F(BrowserTest, AboutBlankCompletesWithoutEventsOrReports)
{
    // Installed before Make, so the control reads the fake time from its creation on.
    blinktest::TickScope ticks(1000);
    Browser& b = Make(BrowserOptions::Windowed(L"about:blank"));
    EXPECT_TRUE(AllMatch({L"Navigate2(about:blank,-,-,-,-)", L"get_HWND()"}, EngineCalls(b, L"Browser")));
    EXPECT_TRUE(b.events.Types().empty());
    // Moves the time forward by 40000 milliseconds; the Tick below then gives the control the
    // chance to act on it.
    ticks.Set(1000 + 40000);
    Tick();
    EXPECT_TRUE(LogLines(L"[CZRlinkWebBrowser]ResetWorkingsetSize").empty()) << "no page has loaded";
}

TEST_F(BrowserTest, TheHistoryStateFiresOncePerChangeAndDecidesBackAndForward)
{
    Serve(L"http://site.test/a", L"<title>A</title>");
    Serve(L"http://site.test/b", L"<title>B</title>");
    Browser& b = Make(WithScripts(BrowserOptions::Windowed(L"http://site.test/a"), {50}));
    EXPECT_TRUE(b.events.Last(0x1300113) == nullptr) << "the engine's first (0, 0) is no change";
    Call<void>(b, blinktest::kGoForward);
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]GoForward"),
              (Calls{L"[CZRlinkWebBrowser]GoForward, browser:0", L"[CZRlinkWebBrowser]GoForward failed,browser:0"}));
    // Empties the logs but not b.events: the script and engine calls compared below start at the
    // second navigation, while Count still covers the control's whole life.
    ClearLog();
    Call<bool>(b, blinktest::kNavigate, L"http://site.test/b");
    Idle();
    const blinktest::HeardEvent* state = b.events.Last(0x1300113);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->ints, (std::map<unsigned, int>{{0x1300114, 1}, {0x1300115, 0}}));
    // No script context was set in this test, so the object argument is null.
    EXPECT_EQ(ScriptCalls("on_50"), std::vector<std::string>{"oiii:o:null,1,0," + std::to_string(b.handle)});
    Call<void>(b, blinktest::kGoBack);
    Idle();
    EXPECT_EQ(Evaluate(b, L"document.title"), L"A");
    EXPECT_EQ(b.events.Count(0x1300113), 2) << "(1,0) then (0,1)";
    EXPECT_TRUE(AllMatch({L"Navigate2(http://site.test/b,-,-,-,-)", L"GoBack()"}, EngineCalls(b, L"Browser")));
}

TEST_F(BrowserTest, ACrashFiresItsEventAndRelaunchesThePageAtItsAddress)
{
    // A windowed control is relaunched while its parent window shows, so the root window is made
    // visible, without taking the focus.
    ShowWindow(rootWindow, SW_SHOWNOACTIVATE);
    Serve(L"http://site.test/a", L"<title>A</title>");
    BrowserOptions options = WithScripts(BrowserOptions::Windowed(L"http://site.test/a"), {49});
    // Wraps the function from WithScripts so that the script binding is kept, then adds
    // force_group_id 5.
    options.configure = [inner = options.configure](Kavio::IVariableParam* bag) {
        inner(bag);
        bag->SetInt(0x1100107, 5);
    };
    Browser& b = Make(options);
    // Drops the first launch's entries, so the one Initialize call and the first report found
    // below belong to the crash and the relaunch.
    ClearLog();
    const DWORD first = zr.PageProcessId(b.page);
    zr.CrashPage(b.page, 7);
    Idle();
    EXPECT_GT(b.events.Count(0x1300112), 0);
    EXPECT_EQ(ScriptCalls("on_49"), std::vector<std::string>{"oi:o:null," + std::to_string(b.handle)});
    EXPECT_EQ(ScriptCalls("web_register_center.handle_unregister_all_event"),
              std::vector<std::string>{"ssi:unregister_all_event,," + std::to_string(b.handle)});
    const std::vector<std::string> reports = QosReports();
    ASSERT_FALSE(reports.empty());
    const std::vector<int> values = IntValues(reports.front());
    ASSERT_EQ(values.size(), 13u) << reports.front();
    EXPECT_EQ(values[0], 3) << "step 3";
    EXPECT_EQ(values[9], 7) << "the crash status";
    const Calls calls = EngineCalls(b, L"PageHost");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_TRUE(blinktest::Matches(L"Initialize(" + kvltest::Hex(rootWindow) + L",(20,30,340,230),http://site.test/a,*)",
                                   calls[0]))
        << calls[0];
    // Cuts out the last argument: in a call ending ",603)" the comma and the closing bracket are
    // the 2 characters taken off, which leaves "603".
    const std::wstring group = calls[0].substr(calls[0].rfind(L',') + 1, calls[0].size() - calls[0].rfind(L',') - 2);
    // A lower bound, because the relaunch number counts for the whole process and earlier tests
    // may have raised it. The lowest value is 5 * 100 + 103 = 603.
    EXPECT_GE(std::stoi(group), 5 * 100 + 103) << "the forced group times 100 and the process's relaunch number";
    EXPECT_NE(zr.PageProcessId(b.page), 0u);
    EXPECT_NE(zr.PageProcessId(b.page), first);
    EXPECT_EQ(Evaluate(b, L"document.title"), L"A");
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]relaunch"),
              Calls{L"[CZRlinkWebBrowser]relaunch,browser_id=" + std::to_wstring(b.handle) + L",group_id=" + group});
}

TEST_F(BrowserTest, AControlRelaunchesFiveTimesAtMost)
{
    ShowWindow(rootWindow, SW_SHOWNOACTIVATE);
    Serve(L"http://site.test/a", L"<title>A</title>");
    Browser& b = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    // Idle lets each relaunch finish before the next crash. The sixth crash still fires its event
    // but starts no process, hence six events, five relaunch lines and process id 0.
    for (int crash = 1; crash <= 6; ++crash) {
        zr.CrashPage(b.page, static_cast<DWORD>(crash));
        Idle();
    }
    EXPECT_EQ(zr.LaunchCount(b.page), 6) << "the first launch and five relaunches";
    EXPECT_EQ(b.events.Count(0x1300112), 6);
    EXPECT_EQ(zr.PageProcessId(b.page), 0u);
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]relaunch").size(), 5u);
}

// The hidden parent of a windowless page is never shown: the control's own
// visibility in the host decides instead.
TEST_F(BrowserTest, AWindowlessPageRelaunchesWhileTheControlIsVisible)
{
    Serve(L"http://site.test/a", L"<title>A</title>");
    // The root window stays hidden here, so a relaunch can't be owed to its visibility.
    Browser& b = Make(BrowserOptions::Windowless(L"http://site.test/a"));
    zr.CrashPage(b.page, 1);
    Idle();
    EXPECT_EQ(zr.LaunchCount(b.page), 2);
    EXPECT_EQ(Evaluate(b, L"document.title"), L"A");

    // Hides the control alone; the launch count then stays at 2, although the second crash is
    // still reported as an event.
    Call<void>(b, blinktest::kShow, FALSE);
    zr.CrashPage(b.page, 2);
    Idle();
    EXPECT_EQ(zr.LaunchCount(b.page), 2) << "hidden: no relaunch";
    EXPECT_EQ(b.events.Count(0x1300112), 2);
}

TEST_F(BrowserTest, ACrashAfterCloseOrTerminateRenderOnlyLogs)
{
    ShowWindow(rootWindow, SW_SHOWNOACTIVATE);
    Serve(L"http://site.test/a", L"<title>A</title>");
    Browser& b = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    // Read before the termination, since the engine reports 0 for the page afterwards.
    const DWORD pid = zr.PageProcessId(b.page);
    ClearLog();
    Call<void>(b, blinktest::kTerminateRender);
    Idle();
    EXPECT_EQ(zr.PageProcessId(b.page), 0u);
    EXPECT_EQ(zr.LaunchCount(b.page), 1);
    const std::wstring handle = std::to_wstring(b.handle);
    // Compares all of the control's log lines since ClearLog, so a relaunch line would fail the
    // test as well.
    EXPECT_EQ(LogLines(), (Calls{L"[CZRlinkWebBrowser]TerminateRender,browser_id=" + handle,
                                 L"[CZRlinkWebBrowser]TerminateProcess,browser_id=" + handle + L",pid:" +
                                     std::to_wstring(pid),
                                 L"[CZRlinkWebBrowser]OnCrashed,browser_id=" + handle + L",statusCode=0"}));
    EXPECT_TRUE(b.events.Last(0x1300112) == nullptr);
}

TEST_F(BrowserTest, DownloadsAreReportedWithTheirNamesAndStatus)
{
    zr.MapDownload(L"http://site.test/file.txt", L"report.txt", L"text", 0);
    // The last argument is the status the download ends with. This one fails with -20, and its
    // completion is expected with an empty path.
    zr.MapDownload(L"http://site.test/broken.bin", L"broken.bin", L"", -20);
    Browser& b = Make(WithScripts(BrowserOptions::Windowed(L"http://site.test/file.txt"), {51, 52}));
    Call<bool>(b, blinktest::kNavigate, L"http://site.test/broken.bin");
    Idle();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW returns a path that ends in a backslash, so the folder name is appended
    // directly.
    const std::wstring saved = std::wstring(temp) + L"zel_downloads\\report.txt";
    const std::string saved8(saved.begin(), saved.end());
    // The first download comes from the navigation inside Make, the second from the Navigate call,
    // and both lists keep that order.
    EXPECT_EQ(ScriptCalls("on_51"),
              (std::vector<std::string>{"ossi:o:null,http://site.test/file.txt,report.txt," + std::to_string(b.handle),
                                        "ossi:o:null,http://site.test/broken.bin,broken.bin," +
                                            std::to_string(b.handle)}));
    EXPECT_EQ(ScriptCalls("on_52"),
              (std::vector<std::string>{"ossii:o:null,http://site.test/file.txt," + saved8 + ",0," +
                                            std::to_string(b.handle),
                                        "ossii:o:null,http://site.test/broken.bin,,-20," + std::to_string(b.handle)}));
    const blinktest::HeardEvent* done = b.events.Last(0x1300118);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->strings.at(0x1300119), L"http://site.test/broken.bin");
    EXPECT_EQ(done->strings.at(0x1300120), L"");
    EXPECT_EQ(done->ints.at(0x1300121), -20);
    EXPECT_EQ(b.events.Last(0x1300117)->strings.at(0x1300120), L"broken.bin");
}

TEST_F(BrowserTest, SubFramesAndCacheFailuresReachTheLaunchReport)
{
    Serve(L"http://site.test/frames", L"<title>F</title><iframe name='good' src='http://site.test/inner'></iframe>");
    Serve(L"http://site.test/inner", L"<title>Inner</title>");
    Browser& b = Make(BrowserOptions::Windowed(L"http://site.test/frames"));
    EXPECT_GT(b.events.Count(0x1300122), 0);
    std::vector<std::string> reports = QosReports();
    // Searched by its leading values rather than taken by position, as the main frame's load adds
    // reports of its own.
    const auto subFrame = std::find_if(reports.begin(), reports.end(), [](const std::string& r) {
        return r.find("\"int_val\":[4,2,") != std::string::npos;
    });
    ASSERT_NE(subFrame, reports.end());
    EXPECT_NE(subFrame->find("\"str_val1\":\"http://site.test/inner\""), std::string::npos) << *subFrame;

    // Leaves the dispatcher empty, so the single report expected below must come from the cache
    // failure.
    kvltest::PublishedServices().Dispatcher().Clear();
    zr.ReportCacheFailure(b.page, L"disk full");
    Idle();
    reports = QosReports();
    ASSERT_EQ(reports.size(), 1u);
    const std::vector<int> values = IntValues(reports[0]);
    ASSERT_EQ(values.size(), 13u) << reports[0];
    EXPECT_EQ(values[1], 5) << "kind 5, the step kept: " << reports[0];
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]OnCacheFailed"),
              Calls{L"[CZRlinkWebBrowser]OnCacheFailed,browser_id=" + std::to_wstring(b.handle) + L",msg=disk full"});
}
