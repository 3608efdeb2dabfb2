// What the Blink controls of one process share: the engine's class object, the
// first control, the count of live page hosts, the remote-debugging switch of
// the host's command line and the settings files beside the host executable.
// Each scenario runs in a fresh child process (its DISABLED_ test), with the
// command line or the folders it needs.
#include "tests/blink_browser/BrowserFixture.h"

#include "host/log/CallLog.h"
#include "tests/hostaccess/TempFolder.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/Process.h"
#include "tests/support/PublishedServices.h"

using blinktest::AllMatch;
using blinktest::Browser;
using blinktest::BrowserOptions;
using blinktest::BrowserTest;
using Calls = std::vector<std::wstring>;

namespace {

const wchar_t kPage[] = L"<title>A</title>";

// Reads the calls the fake dispatcher has recorded so far. A call without arguments is skipped
// because arguments[0] is read next.
std::vector<std::string> QosReports()
{
    std::vector<std::string> reports;
    for (const KavioHost::ScriptCall& call : kvltest::PublishedServices().Dispatcher().Calls()) {
        if (call.function == "base_utility.lua_qos_str" && !call.arguments.empty())
            reports.push_back(call.arguments[0].text);
    }
    return reports;
}

// The integers of a launch report, in its order.
std::vector<int> IntValues(const std::string& report)
{
    // A text without the key gives an empty vector. The scenarios index up to 12 without looking
    // at the size, so a launch report needs at least 13 numbers.
    std::vector<int> values;
    size_t at = report.find("\"int_val\":[");
    if (at == std::string::npos)
        return values;
    // The key with its quotes, colon and bracket is 11 characters long, so the scan starts on the
    // first number. With "int_val":[1,2,0] stoi takes "1" and sets used to 1, then the comma is
    // stepped over; after "0" the scan stands on the bracket and stops with {1,2,0}.
    for (at += 11; at < report.size() && report[at] != ']';) {
        size_t used = 0;
        values.push_back(std::stoi(report.substr(at), &used));
        at += used + (report[at + used] == ',' ? 1 : 0);
    }
    return values;
}

// Every switch the page host was given, in order.
Calls SwitchesOf(const Calls& pageHostCalls)
{
    Calls switches;
    for (const std::wstring& call : pageHostCalls) {
        // 13 is the length of "AppendSwitch(" and 14 adds the closing parenthesis. From
        // AppendSwitch(--watch-plugins), 29 characters, the 15 of --watch-plugins remain.
        if (call.compare(0, 13, L"AppendSwitch(") == 0)
            switches.push_back(call.substr(13, call.size() - 14));
    }
    return switches;
}

// Searches from the end, so after a relaunch the group of the newest Initialize is returned. The
// group is the last argument: behind the last comma stands "203)", and stoi stops at the
// parenthesis. Without any Initialize the result is -1.
int GroupOf(const Calls& pageHostCalls)
{
    for (auto it = pageHostCalls.rbegin(); it != pageHostCalls.rend(); ++it) {
        if (it->compare(0, 11, L"Initialize(") == 0)
            return std::stoi(it->substr(it->rfind(L',') + 1));
    }
    return -1;
}

} // namespace

// ---- In the child processes

TEST_F(BrowserTest, DISABLED_OnlyTheFirstControlLoadsTheEngine)
{
    Serve(L"http://site.test/a", kPage);
    Browser& first = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    EXPECT_EQ(kvltest::CallLogEntries({L"ZrClient.GetClassObject"}).size(), 1u);
    EXPECT_TRUE(kvltest::CallLogEntries({L"ZrClient.Prefetch"}).empty()) << "never for the first control";
    std::vector<std::string> reports = QosReports();
    ASSERT_FALSE(reports.empty());
    // front() is the first control's earliest report. Values 2 and 12 are 1 here and must both be
    // 0 in each report of the second control below.
    EXPECT_EQ(IntValues(reports.front())[2], 1) << "the first browser of the process";
    EXPECT_EQ(IntValues(reports.front())[12], 1) << "its engine state";

    // Empties the record so that what follows belongs to the second control alone; a report left
    // over from the first would fail the loop below with its 1.
    ClearLog();
    Browser& second = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    EXPECT_TRUE(kvltest::CallLogEntries({L"ZrClient.GetClassObject"}).empty()) << "the class object is shared";
    EXPECT_TRUE(kvltest::CallLogEntries({L"ZrClient.Prefetch"}).empty()) << "a page host still lives";
    EXPECT_TRUE(kvltest::CallLogEntries({L"ZrClient.GetCurrentState"}).empty());
    reports = QosReports();
    ASSERT_FALSE(reports.empty());
    for (const std::string& report : reports) {
        EXPECT_EQ(IntValues(report)[2], 0) << report;
        EXPECT_EQ(IntValues(report)[12], 0) << "no engine state in the second control: " << report;
        EXPECT_NE(IntValues(report)[0], 8) << "and no navigation step";
    }

    // Both controls have to go: the warm-up is expected only when no page host lives and the
    // process has already had its first control. With one of them left, the third control would
    // behave like the second.
    Release(first);
    Release(second);
    ClearLog();
    Make(BrowserOptions::Windowed(L"http://site.test/a"));
    EXPECT_EQ(kvltest::CallLogEntries({L"ZrClient.Prefetch"}), Calls{L"ZrClient.Prefetch(0)"})
        << "after every earlier page host was closed";
}

// A refusing GetClassObject that wrote into its out-pointer left no class
// object: every slot of what it wrote records an unexpected call.
TEST_F(BrowserTest, DISABLED_ARefusedClassObjectIsNotKept)
{
    Serve(L"http://site.test/a", kPage);
    // The refusal holds for one call, so the second control below meets a GetClassObject that
    // works.
    zr.FailStep("GetClassObject.written", E_FAIL, 1);
    Browser& refused = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    // Page 0 stands for a control without a page host. It still exists and can be called, and
    // Navigate answers false.
    EXPECT_EQ(refused.page, 0);
    EXPECT_FALSE(Call<bool>(refused, blinktest::kNavigate, L"http://site.test/a"));
    Browser& next = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    EXPECT_NE(next.page, 0) << "the next control loads the engine";
    // Reading the title shows that the new class object really drives a page, not just that a
    // number was handed out.
    EXPECT_EQ(Evaluate(next, L"document.title"), L"A");
}

TEST_F(BrowserTest, DISABLED_TheRemoteDebuggingSwitchIsTaken)
{
    ShowWindow(rootWindow, SW_SHOWNOACTIVATE);
    Serve(L"http://site.test/a", kPage);
    Browser& first = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    Browser& second = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    // Both controls are checked because the switch comes from the command line of the process, not
    // from the options of one control.
    for (const Browser* b : {&first, &second}) {
        const Calls calls = EngineCalls(*b, L"PageHost");
        const Calls switches = SwitchesOf(calls);
        ASSERT_FALSE(switches.empty());
        // The child is started with --first before the switch and --after=1 behind it. The exact
        // comparison shows that one argument was cut out, and index 0 that it goes ahead of the
        // control's other switches.
        EXPECT_EQ(switches[0], L"--remote-debugging-port=9222") << "the switch alone, nothing after it";
        EXPECT_EQ(GroupOf(calls), 1);
    }
    // Two controls exist by now, so a count of one shows that the second did not repeat the call.
    // Without the switch it is the other way round: Operation4 once and Operation5 not at all.
    EXPECT_EQ(kvltest::CallLogEntries({L"BlinkEngine.Operation5"}).size(), 1u) << "for the first user only";
    EXPECT_TRUE(kvltest::CallLogEntries({L"BlinkEngine.Operation4"}).empty());
    KavioHost::ClearCallLog();
    // Ends the first control's page process so that the control relaunches it; Idle lets that
    // happen before the group is read. The group is then 1 * 100 + 103 = 203.
    zr.CrashPage(first.page, 1);
    Idle();
    EXPECT_EQ(GroupOf(EngineCalls(first, L"PageHost")), 203) << "group 1 times 100 and the first relaunch, 103";
    Release(first);
    Release(second);
    // Each release makes one Operation6 call, in the order of the releases. Only the first control
    // made the Operation5 call, so only its cookie differs from 0.
    const Calls returned = kvltest::CallLogEntries({L"BlinkEngine.Operation6"});
    ASSERT_EQ(returned.size(), 2u);
    EXPECT_NE(returned[0], L"BlinkEngine.Operation6(0)") << "the first control's cookie";
    EXPECT_EQ(returned[1], L"BlinkEngine.Operation6(0)");
}

TEST_F(BrowserTest, DISABLED_LookalikesOfTheRemoteDebuggingSwitchAreNone)
{
    // The switches are appended before Initialize, and a refused Initialize is still logged with
    // its group, so this scenario needs no page process.
    zr.FailStep("IWebPageHost::Initialize", E_FAIL, -1);
    Browser& b = Make(BrowserOptions::Windowed());
    // The second control gives the count of Operation4 below its meaning: one call although two
    // controls were made.
    Make(BrowserOptions::Windowed());
    const Calls calls = EngineCalls(b, L"PageHost");
    for (const std::wstring& sw : SwitchesOf(calls))
        EXPECT_EQ(sw.find(L"remote-debugging"), std::wstring::npos) << std::string(sw.begin(), sw.end());
    EXPECT_GE(GroupOf(calls), 500000) << "no switch: the counter's groups";
    EXPECT_TRUE(kvltest::CallLogEntries({L"BlinkEngine.Operation5"}).empty());
    EXPECT_EQ(kvltest::CallLogEntries({L"BlinkEngine.Operation4"}).size(), 1u) << "once for the process";
}

TEST_F(BrowserTest, DISABLED_SettingsComeFromTheExecutablesFolder)
{
    zr.FailStep("IWebPageHost::Initialize", E_FAIL, -1);
    Browser& b = Make(BrowserOptions::Windowed());
    const Calls calls = EngineCalls(b, L"PageHost");
    ASSERT_FALSE(calls.empty()) << "the engine came from the folder the executable's Kavio.ini names";
    // Entry 0 is the Advise call, so entry 1 holds the path of the page process. It must lie in
    // Engine2 beside the running executable.
    EXPECT_TRUE(AllMatch({L"SetBrowserExePath(" + kvltest::ExeDirectory() + L"\\Engine2\\zel_browser.exe)"},
                         Calls{calls[1]}));
    const Calls switches = SwitchesOf(calls);
    ASSERT_FALSE(switches.empty());
    // The switch from zr_setting.ini is appended after the control's own, hence back().
    EXPECT_EQ(switches.back(), L"--from-exe-folder");
    // The settings file of the current folder names --from-current-folder; finding it here would
    // mean that the wrong file was read.
    for (const std::wstring& sw : switches)
        EXPECT_EQ(sw.find(L"current-folder"), std::wstring::npos);
}

// ---- The scenarios

TEST(BrowserProcess, OnlyTheFirstControlLoadsTheEngineAndWarmsNothingUp)
{
    // The result is 0 when the child's test passed. A process of its own is needed because "first
    // control" can be true only once in each process.
    EXPECT_EQ(blinktest::RunInChild("BrowserTest.DISABLED_OnlyTheFirstControlLoadsTheEngine"), 0);
}

TEST(BrowserProcess, ARefusedClassObjectIsNotKept)
{
    EXPECT_EQ(blinktest::RunInChild("BrowserTest.DISABLED_ARefusedClassObjectIsNotKept"), 0);
}

TEST(BrowserProcess, TheRemoteDebuggingSwitchIsAWholeArgumentWithADigitsOnlyPort)
{
    // Arguments stand on both sides of the switch, so the child also sees whether its neighbours
    // are left out.
    EXPECT_EQ(blinktest::RunInChild("BrowserTest.DISABLED_TheRemoteDebuggingSwitchIsTaken",
                                    L"--first --remote-debugging-port=9222 --after=1"),
              0);
    // Each entry breaks the rule in one way: a letter in the port, a prefix before the switch, a
    // quoted argument that goes on after the port, no port at all, a number above the highest port
    // 65535, and text behind the digits. Each runs in its own child, as the decision holds for the
    // whole process.
    for (const wchar_t* lookalike : {L"--remote-debugging-port=92x2", L"x--remote-debugging-port=9222",
                                     L"\"--remote-debugging-port=9222 --after\"", L"--remote-debugging-port=",
                                     L"--remote-debugging-port=99999", L"--remote-debugging-port=9222&calc"}) {
        EXPECT_EQ(blinktest::RunInChild("BrowserTest.DISABLED_LookalikesOfTheRemoteDebuggingSwitchAreNone",
                                        lookalike),
                  0)
            << std::string(lookalike, lookalike + wcslen(lookalike));
    }
}

// The program, its host and the engine (in the folder "Engine2") copied into a
// folder of their own, whose Kavio.ini and zr_setting.ini name that folder and
// a switch; it runs in another folder whose settings files say otherwise.
TEST(BrowserProcess, SettingsFilesAreReadBesideTheExecutableNotInTheCurrentFolder)
{
    hostaccesstest::TempFolder app;
    hostaccesstest::TempFolder elsewhere;
    const std::wstring bin = kvltest::ExeDirectory();
    const std::wstring engine = blinktest::EngineFolder();
    ASSERT_TRUE(app.CopyHere(hostaccesstest::ThisExePath(), L"blink_browser_test.exe"));
    ASSERT_TRUE(app.CopyHere(bin + L"\\KavioHost.dll", L"KavioHost.dll"));
    ASSERT_TRUE(app.CopyHere(bin + L"\\KavFact.dll", L"KavFact.dll"));
    // The engine goes into a subfolder whose name matches Path in the Kavio.ini written below, a
    // path relative to the executable's folder.
    ASSERT_TRUE(app.CopyHere(engine + L"\\zrclient.dll", L"Engine2\\zrclient.dll"));
    ASSERT_TRUE(app.CopyHere(engine + L"\\zel_browser.exe", L"Engine2\\zel_browser.exe"));
    app.Write(L"Kavio.ini", "[ZRlink]\r\nPath=Engine2\r\n");
    app.Write(L"zr_setting.ini", "[setting]\r\nextra_cmd=--from-exe-folder\r\n");
    // No folder "Decoy" is created, so a child that took this file would find no engine and fail
    // at its first check.
    elsewhere.Write(L"Kavio.ini", "[ZRlink]\r\nPath=Decoy\r\n");
    elsewhere.Write(L"zr_setting.ini", "[setting]\r\nextra_cmd=--from-current-folder\r\nsingle_process_debug=1\r\n");
    // Set for the child's run and removed right after it, before the result is checked, so that
    // later tests in this process do not see it.
    SetEnvironmentVariableW(L"KVL_TEST_ENGINE_FOLDER", L"Engine2");
    // The last two arguments are the copied program and the folder it runs in. They differ on
    // purpose: only then can the child tell the two sets of settings files apart.
    const int result = blinktest::RunInChild("BrowserTest.DISABLED_SettingsComeFromTheExecutablesFolder", L"",
                                             app / L"blink_browser_test.exe", elsewhere.Path());
    SetEnvironmentVariableW(L"KVL_TEST_ENGINE_FOLDER", nullptr);
    EXPECT_EQ(result, 0);
}
