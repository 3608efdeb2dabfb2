// Page hosts, their page processes and navigation: what the control's page
// set-up and its navigation calls meet.
#include "tests/blink_engine/EngineFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"

#include <olectl.h>

using blinktest::EngineTest;

namespace {

using Calls = std::vector<std::wstring>;

class PageTest : public EngineTest {};

} // namespace

TEST_F(PageTest, LaunchesThePageProcessWithTheCollectedSwitchesAndItsWindowInTheHostWindow)
{
    auto page = OpenPage(false);
    ASSERT_NE(page->browser, nullptr);
    ASSERT_EQ(zr.LaunchCount(page->id), 1);
    const std::wstring line = zr.LaunchCommandLine(page->id, 0);
    const std::wstring start = L"\"" + EngineFolder() + L"\\zel_browser.exe\" --watch-plugins --zr-host-channel=";
    EXPECT_EQ(line.compare(0, start.size(), start), 0) << std::string(line.begin(), line.end());
    EXPECT_NE(line.find(L" --zr-group=500000"), std::wstring::npos);

    HWND pageWindow = zr.PageWindow(page->id);
    ASSERT_TRUE(IsWindow(pageWindow));
    DWORD owner = 0;
    GetWindowThreadProcessId(pageWindow, &owner);
    EXPECT_EQ(owner, zr.PageProcessId(page->id));
    EXPECT_NE(owner, GetCurrentProcessId()) << "the page window belongs to the page process";
    EXPECT_EQ(GetAncestor(pageWindow, GA_PARENT), window);
    RECT placed = {};
    GetWindowRect(pageWindow, &placed);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.right, 330);
    EXPECT_EQ(placed.bottom, 220);

    SHANDLE_PTR browserWindow = 0;
    EXPECT_EQ(page->browser->get_HWND(&browserWindow), S_OK);
    EXPECT_EQ(reinterpret_cast<HWND>(browserWindow), pageWindow);
}

TEST_F(PageTest, NavigationReportsItsEventsInOrder)
{
    zr.MapUrl(L"http://site.test/a.html", L"<html><head><title>A page</title></head><body>Hello</body></html>");
    auto page = OpenPage(false);
    EXPECT_EQ(Navigate(*page, L"http://site.test/a.html"), S_OK);
    Idle();
    EXPECT_EQ(page->sink.calls, (Calls{L"OnBeforeNavigate(http://site.test/a.html)", L"OnCommandStateChange(0,0)",
                                       L"OnTitleChanged(A page)", L"OnDocumentComplete(http://site.test/a.html)"}));
}

TEST_F(PageTest, TheSinkCallsAreInTheCallLogWithTheEnginesOwn)
{
    zr.MapUrl(L"http://site.test/a.html", L"<title>A</title>");
    auto page = OpenPage(false);
    KavioHost::ClearCallLog();
    Navigate(*page, L"http://site.test/a.html");
    Idle();
    const std::wstring n = std::to_wstring(page->id);
    EXPECT_EQ(kvltest::CallLogEntries({L"Browser#", L"Sink#"}),
              (Calls{L"Browser#" + n + L".Navigate2(http://site.test/a.html,-,-,-,-)",
                     L"Sink#" + n + L".OnBeforeNavigate(http://site.test/a.html)",
                     L"Sink#" + n + L".OnCommandStateChange(0,0)", L"Sink#" + n + L".OnTitleChanged(A)",
                     L"Sink#" + n + L".OnDocumentComplete(http://site.test/a.html)"}));
}

TEST_F(PageTest, AdviseTakesAReferenceAndAsksForTheCreatorThread)
{
    auto page = OpenPage(false);
    EXPECT_EQ(page->sink.references, 1);
    const std::wstring n = std::to_wstring(page->id);
    EXPECT_EQ(kvltest::CallLogEntries({L"Sink#" + n}),
              (Calls{L"Sink#" + n + L".AddRef()", L"Sink#" + n + L".IsCreatorThread()=1"}));
    EXPECT_EQ(page->host->Advise(&page->sink), CONNECT_E_ADVISELIMIT);
    blinktest::RecordingSink other;
    EXPECT_EQ(page->host->Unadvise(&other), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(page->host->Unadvise(&page->sink), S_OK);
    EXPECT_EQ(page->sink.references, 0);

    // Without a sink the page's reports are dropped.
    Navigate(*page, L"about:blank");
    Idle();
    EXPECT_TRUE(page->sink.calls.empty());
    EXPECT_FALSE(kvltest::CallLogEntries({L"Page#" + n + L".Dropped(OnDocumentComplete)"}).empty());
}

TEST_F(PageTest, HistoryGoesBackAndForwardAndReportsWhatIsPossible)
{
    zr.MapUrl(L"http://site.test/1", L"<title>One</title>");
    zr.MapUrl(L"http://site.test/2", L"<title>Two</title>");
    zr.MapUrl(L"http://site.test/3", L"<title>Three</title>");
    auto page = OpenPage(false);
    for (const wchar_t* url : {L"http://site.test/1", L"http://site.test/2", L"http://site.test/3"})
        Navigate(*page, url);
    Idle();
    EXPECT_EQ(page->sink.Calls(L"OnCommandStateChange"),
              (Calls{L"OnCommandStateChange(0,0)", L"OnCommandStateChange(1,0)", L"OnCommandStateChange(1,0)"}));
    page->sink.calls.clear();

    EXPECT_EQ(page->browser->GoBack(), S_OK);
    EXPECT_EQ(page->browser->GoBack(), S_OK);
    Idle();
    EXPECT_EQ(page->sink.Calls(L"OnTitleChanged"), (Calls{L"OnTitleChanged(Two)", L"OnTitleChanged(One)"}));
    EXPECT_EQ(page->sink.Calls(L"OnCommandStateChange").back(), L"OnCommandStateChange(0,1)");
    page->sink.calls.clear();

    page->browser->GoBack(); // nothing earlier: only noted
    page->browser->GoForward();
    page->browser->Refresh();
    Idle();
    EXPECT_EQ(page->sink.calls,
              (Calls{L"OnBeforeNavigate(http://site.test/2)", L"OnCommandStateChange(1,1)", L"OnTitleChanged(Two)",
                     L"OnDocumentComplete(http://site.test/2)", L"OnBeforeNavigate(http://site.test/2)",
                     L"OnCommandStateChange(1,1)", L"OnTitleChanged(Two)", L"OnDocumentComplete(http://site.test/2)"}));
    EXPECT_FALSE(
        kvltest::CallLogEntries({L"Page#" + std::to_wstring(page->id) + L".Note(GoBack: no earlier page)"}).empty());

    // A new navigation drops the later pages.
    page->sink.calls.clear();
    Navigate(*page, L"http://site.test/1");
    Idle();
    EXPECT_EQ(page->sink.Calls(L"OnCommandStateChange"), (Calls{L"OnCommandStateChange(1,0)"}));
}

TEST_F(PageTest, AddressesThatCannotBeServedFailTheMainFrame)
{
    zr.MapFailure(L"http://site.test/refused", -102);
    const struct {
        const wchar_t* url;
        int code;
    } cases[] = {
        {L"http://nowhere.test/a.html", -105},               // no such host
        {L"http://pages.kavio.test/missing.html", 404},      // a known host without the file
        {L"http://site.test/refused", -102},                 // the URL map's failure
        {L"file:///C:/no/such/file.html", -6},               // no local file
        {L"gopher://site.test/", -300},                      // not an address the engine serves
        {L"http://pages.kavio.test/../secret.html", -300},   // nothing leads out of the pages folder
    };
    auto page = OpenPage(false);
    for (const auto& c : cases) {
        page->sink.calls.clear();
        Navigate(*page, c.url);
        Idle();
        EXPECT_EQ(page->sink.calls, (Calls{L"OnBeforeNavigate(" + std::wstring(c.url) + L")",
                                           L"OnNavigateError(1,," + std::wstring(c.url) + L"," +
                                               std::to_wstring(c.code) + L")"}));
    }
}

TEST_F(PageTest, TheErrorPagesAndLocalFilesAreServed)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring file = std::wstring(temp) + L"blink_engine_test_page.html";
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const char html[] = "<title>Local \xE6\x96\x87\xE4\xBB\xB6</title>"; // UTF-8
    DWORD written = 0;
    WriteFile(h, html, sizeof(html) - 1, &written, nullptr);
    CloseHandle(h);

    const struct {
        std::wstring url;
        std::wstring title;
    } cases[] = {
        {L"http://pages.kavio.test/web_load_failed/loadFailed.html", L"The page could not be loaded"},
        {L"http://PAGES.kavio.test/web_load_failed/loadFailed2.html?x=1#top",
         L"The page could not be loaded (below a toolbar)"},
        {L"http://pages.kavio.test/web_load_failed/loadFailed3.html", L"This part of the page could not be loaded"},
        {L"http://pages.kavio.test/demo/", L"Kavio demo page"},
        {L"file://" + file, L"Local \x6587\x4EF6"},
    };
    auto page = OpenPage(false);
    for (const auto& c : cases) {
        page->sink.calls.clear();
        Navigate(*page, c.url.c_str());
        Idle();
        EXPECT_EQ(page->sink.Calls(L"OnTitleChanged"), (Calls{L"OnTitleChanged(" + c.title + L")"}))
            << std::string(c.url.begin(), c.url.end());
    }
    DeleteFileW(file.c_str());
}

TEST_F(PageTest, SubFramesLoadFailAndNavigateByName)
{
    zr.MapUrl(L"http://site.test/frames", L"<title>Frames</title>"
                                          L"<iframe name=\"good\" src=\"http://site.test/inner\"></iframe>"
                                          L"<iframe name='bad' src='http://nowhere.test/x'/>");
    zr.MapUrl(L"http://site.test/inner", L"<title>Inner</title>");
    zr.MapUrl(L"http://site.test/other", L"<title>Other</title>");
    auto page = OpenPage(false);
    Navigate(*page, L"http://site.test/frames");
    Idle();
    EXPECT_EQ(page->sink.calls,
              (Calls{L"OnBeforeNavigate(http://site.test/frames)", L"OnCommandStateChange(0,0)",
                     L"OnTitleChanged(Frames)", L"OnIFrameBeforeNavigate(good,http://site.test/inner)",
                     L"OnIFrameDocumentComplete(good,http://site.test/inner)",
                     L"OnIFrameBeforeNavigate(bad,http://nowhere.test/x)",
                     L"OnNavigateError(0,bad,http://nowhere.test/x,-105)",
                     L"OnDocumentComplete(http://site.test/frames)"}));

    page->sink.calls.clear();
    EXPECT_EQ(Navigate(*page, L"http://pages.kavio.test/web_load_failed/loadFailed3.html", L"bad"), S_OK);
    EXPECT_EQ(Navigate(*page, L"http://site.test/other", L"good"), S_OK);
    EXPECT_EQ(Navigate(*page, L"http://site.test/other", L"none"), S_OK);
    Idle();
    EXPECT_EQ(page->sink.calls,
              (Calls{L"OnIFrameBeforeNavigate(bad,http://pages.kavio.test/web_load_failed/loadFailed3.html)",
                     L"OnIFrameDocumentComplete(bad,http://pages.kavio.test/web_load_failed/loadFailed3.html)",
                     L"OnIFrameBeforeNavigate(good,http://site.test/other)",
                     L"OnIFrameDocumentComplete(good,http://site.test/other)"}));
    EXPECT_FALSE(
        kvltest::CallLogEntries({L"Page#" + std::to_wstring(page->id) + L".Note(Navigate: no frame named none)"})
            .empty());
}

TEST_F(PageTest, DownloadsAreReportedAndWritten)
{
    zr.MapDownload(L"http://site.test/file.txt", L"..\\report.txt", L"caf\x00E9", 0);
    zr.MapDownload(L"http://site.test/broken.bin", L"broken.bin", L"", -20);
    auto page = OpenPage(false);
    Navigate(*page, L"http://site.test/file.txt");
    Navigate(*page, L"http://site.test/broken.bin");
    Idle();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring saved = std::wstring(temp) + L"zel_downloads\\report.txt";
    EXPECT_EQ(page->sink.calls,
              (Calls{L"OnBeforeNavigate(http://site.test/file.txt)",
                     L"OnBeforeDownload(http://site.test/file.txt,..\\report.txt)",
                     L"OnDownloadComplete(0,http://site.test/file.txt," + saved + L")",
                     L"OnBeforeNavigate(http://site.test/broken.bin)",
                     L"OnBeforeDownload(http://site.test/broken.bin,broken.bin)",
                     L"OnDownloadComplete(-20,http://site.test/broken.bin,)"}));
    HANDLE h = CreateFileW(saved.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char content[16] = {};
    DWORD read = 0;
    ReadFile(h, content, sizeof(content), &read, nullptr);
    CloseHandle(h);
    DeleteFileW(saved.c_str());
    EXPECT_EQ(std::string(content, read), "caf\xC3\xA9");
}

TEST_F(PageTest, ACacheFailureIsReportedOnRequest)
{
    auto page = OpenPage(false);
    zr.ReportCacheFailure(page->id, L"disk full");
    Idle();
    EXPECT_EQ(page->sink.calls, (Calls{L"OnCacheFailed(disk full)"}));
}

TEST_F(PageTest, InitializeLoadsItsAddressAndIsRefusedWhileThePageRuns)
{
    zr.MapUrl(L"http://site.test/start", L"<title>Start</title>");
    auto page = std::make_unique<blinktest::TestPage>();
    ASSERT_EQ(Engine()->CreateWebPageHost(&page->host), S_OK);
    page->id = zr.LastPageId();
    page->host->Advise(&page->sink);
    EXPECT_EQ(page->host->Initialize(window, RECT{0, 0, 100, 100}, L"http://site.test/start", 7), S_OK);
    EXPECT_EQ(page->host->Initialize(window, RECT{0, 0, 100, 100}, L"", 8), E_UNEXPECTED);
    EXPECT_EQ(zr.LaunchCount(page->id), 1);
    page->host->GetWebBrowser(&page->browser);
    Idle();
    EXPECT_EQ(page->sink.Calls(L"OnDocumentComplete"), (Calls{L"OnDocumentComplete(http://site.test/start)"}));
}

TEST_F(PageTest, WhatNeedsAPageFailsBeforeInitialize)
{
    Blink::IWebPageHost* host = nullptr;
    ASSERT_EQ(Engine()->CreateWebPageHost(&host), S_OK);
    IWebBrowser2* browser = nullptr;
    ASSERT_EQ(host->GetWebBrowser(&browser), S_OK);
    blinktest::TestPage page;
    page.host = host;
    page.browser = browser;
    EXPECT_EQ(host->ExecuteScript(L"1"), E_UNEXPECTED);
    EXPECT_EQ(Navigate(page, L"about:blank"), E_UNEXPECTED);
    EXPECT_EQ(browser->GoBack(), E_UNEXPECTED);
    SHANDLE_PTR hwnd = 1;
    EXPECT_EQ(browser->get_HWND(&hwnd), E_FAIL);
    EXPECT_EQ(hwnd, 0);
    // Settings are kept for the start.
    EXPECT_EQ(host->SetRect(0, 0, 10, 10), S_OK);
    EXPECT_EQ(host->SetBackgroundColor(0x01FF0000), S_OK);
    EXPECT_EQ(host->ExecuteScript(nullptr), E_POINTER);
    EXPECT_EQ(host->AppendSwitch(nullptr), E_POINTER);
    EXPECT_EQ(host->GetWebBrowser(nullptr), E_POINTER);
}

TEST_F(PageTest, ASinkMayNavigateFromInsideANotification)
{
    auto page = OpenPage(false);
    blinktest::TestPage* raw = page.get();
    page->sink.onCall = [this, raw](const std::wstring& call) {
        if (call.compare(0, 18, L"OnNavigateError(1,") == 0)
            Navigate(*raw, L"http://pages.kavio.test/web_load_failed/loadFailed.html");
    };
    Navigate(*page, L"http://nowhere.test/");
    Idle();
    EXPECT_EQ(page->sink.Calls(L"OnDocumentComplete"),
              (Calls{L"OnDocumentComplete(http://pages.kavio.test/web_load_failed/loadFailed.html)"}))
        << "idle waits for what the sink asked for";
}
