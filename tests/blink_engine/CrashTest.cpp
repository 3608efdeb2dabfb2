// The page process's end: terminated from the host as TerminateRender does,
// crashed on request, relaunched on the same page host, quit, and released
// from inside a notification.
#include "tests/blink_engine/EngineFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/Process.h"

using blinktest::EngineTest;

namespace {

using Calls = std::vector<std::wstring>;

// Two helpers that work on the process from outside, through Windows alone, so the tests need not
// rely on what the engine says about itself.
class CrashTest : public EngineTest {
protected:
    // What the control's TerminateRender does with the browser window.
    static bool TerminateOwnerOf(HWND window)
    {
        // Stays 0 when the window no longer exists; OpenProcess then fails and the result is
        // false.
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, id);
        if (!process)
            return false;
        // The exit code given here is the one the sink later receives, as OnCrashed(0).
        const bool ended = TerminateProcess(process, 0) != FALSE;
        CloseHandle(process);
        return ended;
    }
    static bool Ends(DWORD processId)
    {
        // The right to wait is all that is needed. An id that no longer belongs to a process
        // cannot be opened, which counts as ended.
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
        if (!process)
            return true;
        // Waits up to ten seconds, since a process may still be closing down when the engine has
        // already let go of it.
        const bool ended = WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
        CloseHandle(process);
        return ended;
    }
};

} // namespace

TEST_F(CrashTest, TerminatingThePageProcessIsReportedAsACrash)
{
    auto page = OpenPage(false);
    SHANDLE_PTR window = 0;
    ASSERT_EQ(page->browser->get_HWND(&window), S_OK);
    // Read before the process is ended, because afterwards the engine answers 0 for this page.
    const DWORD pid = zr.PageProcessId(page->id);
    ASSERT_TRUE(TerminateOwnerOf(reinterpret_cast<HWND>(window)));
    Idle();
    // Exit code 0 is reported as a crash all the same. What tells this end from a Quit is that
    // nobody asked the page to close.
    EXPECT_EQ(page->sink.calls, (Calls{L"OnCrashed(0)"}));
    EXPECT_EQ(zr.PageProcessId(page->id), 0u);
    EXPECT_EQ(page->browser->get_HWND(&window), E_FAIL);
    EXPECT_EQ(page->host->ExecuteScript(L"1"), E_UNEXPECTED) << "nothing runs without a page process";
    const std::wstring n = std::to_wstring(page->id);
    EXPECT_EQ(kvltest::CallLogEntries({L"Page#" + n + L".Exited"}), (Calls{L"Page#" + n + L".Exited(0)"}));
    EXPECT_TRUE(Ends(pid));
}

TEST_F(CrashTest, ACrashOnRequestCarriesItsExitCodeAfterWhatWasQueued)
{
    zr.MapUrl(L"http://site.test/a", L"<title>A</title>");
    auto page = OpenPage(false);
    Navigate(*page, L"http://site.test/a");
    // No Idle comes between the navigation and the crash, so both are waiting together. The page's
    // own notifications must arrive first, and the code comes as an unsigned decimal: 0xC0000005
    // is 3221225477.
    zr.CrashPage(page->id, 0xC0000005);
    Idle();
    EXPECT_EQ(page->sink.calls, (Calls{L"OnBeforeNavigate(http://site.test/a)", L"OnCommandStateChange(0,0)",
                                       L"OnTitleChanged(A)", L"OnDocumentComplete(http://site.test/a)",
                                       L"OnCrashed(3221225477)"}));
}

TEST_F(CrashTest, APageRelaunchesOnTheSamePageHost)
{
    zr.MapUrl(L"http://site.test/a", L"<title>A</title><script>window.external.callcpp('alive', '');</script>");
    auto page = OpenPage(false);
    Navigate(*page, L"http://site.test/a");
    Idle();
    // Kept to show later that a new process was started and the old one not used again.
    const DWORD first = zr.PageProcessId(page->id);
    zr.CrashPage(page->id, 3);
    Idle();
    // Empties both records, so the counts below cover only the relaunched process.
    page->sink.calls.clear();
    jsCalls.clear();

    // As the control relaunches: Initialize with the current address, then Navigate.
    EXPECT_EQ(page->host->Initialize(window, RECT{10, 20, 330, 220}, L"http://site.test/a", 50000103), S_OK);
    Navigate(*page, L"http://site.test/a");
    Idle();
    EXPECT_NE(zr.PageProcessId(page->id), 0u);
    EXPECT_NE(zr.PageProcessId(page->id), first);
    ASSERT_EQ(zr.LaunchCount(page->id), 2);
    // Launches are counted from 0, so index 1 is the second one, whose command line says
    // generation 2.
    const std::wstring second = zr.LaunchCommandLine(page->id, 1);
    EXPECT_NE(second.find(L" --zr-generation=2 "), std::wstring::npos);
    EXPECT_NE(second.find(L" --zr-group=50000103"), std::wstring::npos);
    // The page loads twice, once for the address given to Initialize and once for the Navigate.
    // Its script therefore calls back twice as well.
    EXPECT_EQ(page->sink.Calls(L"OnDocumentComplete"),
              (Calls{L"OnDocumentComplete(http://site.test/a)", L"OnDocumentComplete(http://site.test/a)"}));
    EXPECT_EQ(jsCalls.size(), 2u) << "the script method came back with the new process";
    // From here on this local hides the fixture's window, which the Initialize above still used.
    SHANDLE_PTR window = 0;
    EXPECT_EQ(page->browser->get_HWND(&window), S_OK);
    EXPECT_EQ(reinterpret_cast<HWND>(window), zr.PageWindow(page->id));
}

TEST_F(CrashTest, QuitEndsThePageWithoutACrash)
{
    auto page = OpenPage(false);
    const DWORD pid = zr.PageProcessId(page->id);
    EXPECT_EQ(page->browser->Quit(), S_OK);
    Idle();
    // An end that was asked for sends the sink nothing, unlike a process that dies by itself.
    EXPECT_TRUE(page->sink.calls.empty());
    EXPECT_EQ(zr.PageProcessId(page->id), 0u);
    EXPECT_TRUE(Ends(pid));
}

TEST_F(CrashTest, ReleasingPageHostAndBrowserEndsThePageProcess)
{
    auto page = OpenPage(true);
    const DWORD pid = zr.PageProcessId(page->id);
    EXPECT_EQ(zr.LivePageHosts(), 1);
    EXPECT_EQ(zr.LiveBrowsers(), 1);
    // The page has two holders, the page host and the browser object. The process may end only
    // with the second release, so its id is checked between the two.
    page->host->Release();
    page->host = nullptr;
    EXPECT_NE(zr.PageProcessId(page->id), 0u) << "the browser object still holds the page";
    page->browser->Release();
    page->browser = nullptr;
    EXPECT_EQ(zr.LivePageHosts(), 0);
    EXPECT_EQ(zr.LiveBrowsers(), 0);
    EXPECT_TRUE(Ends(pid));
}

TEST_F(CrashTest, APageMayBeClosedFromInsideANotification)
{
    // One notification for each pass, from the middle of the load to the very last one, the crash.
    const wchar_t* closingCalls[] = {L"OnCrashed", L"OnDocumentComplete", L"OnTitleChanged", L"OnOffscreenFrame"};
    zr.MapUrl(L"http://site.test/a", L"<title>A</title>");
    for (const wchar_t* closing : closingCalls) {
        auto page = OpenPage(true);
        // The handler is stored inside the page itself, so it takes a plain pointer; page outlives
        // the calls made in Idle.
        blinktest::TestPage* raw = page.get();
        page->sink.onCall = [raw, closing](const std::wstring& call) {
            if (call.compare(0, wcslen(closing), closing) == 0)
                raw->Close();
        };
        Navigate(*page, L"http://site.test/a");
        // Gives every pass an OnCrashed to wait for. Where the page is closed earlier, it must not
        // arrive any more.
        zr.CrashPage(page->id, 1);
        Idle();
        // Close ends the engine's objects but not the TestPage, so its list of calls can still be
        // read.
        const auto& calls = page->sink.calls;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().compare(0, wcslen(closing), closing), 0)
            << "nothing reaches the sink after it closed the page";
        EXPECT_EQ(zr.LivePageHosts(), 0);
    }
}

TEST_F(CrashTest, ThePageProcessEndsWithItsHost)
{
    const int pageProcess = kvltest::RunThisTestInChild("CrashTest.DISABLED_HostEndsWithoutClosing");
    // The child's exit code is the id of its page process. 0 or less means that no page was opened
    // and there is nothing to wait for.
    ASSERT_GT(pageProcess, 0);
    EXPECT_TRUE(Ends(static_cast<DWORD>(pageProcess)));
}

// In a child process: opens a page and ends at once, with the page
// process's id as its exit code.
TEST_F(CrashTest, DISABLED_HostEndsWithoutClosing)
{
    auto page = OpenPage(false);
    // TerminateProcess runs no destructors, so the page is not closed by the host and its process
    // has to notice the end by itself.
    TerminateProcess(GetCurrentProcess(), zr.PageProcessId(page->id));
}
