// Loading pages: the notifications and their order, history, failures,
// addresses, frames and documents that are still loading, and what the
// delegate is handed for each kind of ExecScript.
#include "tests/trident/TridentFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/Process.h"

#include <fstream>

namespace trident_test {
namespace {

using Heard = std::vector<std::wstring>;

// Keeps the entries that contain the text anywhere, in their original order; no match gives an
// empty list.
std::vector<std::wstring> Containing(const std::vector<std::wstring>& entries, const wchar_t* part)
{
    std::vector<std::wstring> found;
    for (const std::wstring& entry : entries) {
        if (entry.find(part) != std::wstring::npos)
            found.push_back(entry);
    }
    return found;
}

// Formats a status as the sink writes it, with eight digits: 404 becomes 0x00000194. The text
// takes 10 characters and a terminator, so 16 are enough.
std::wstring Hex(unsigned value)
{
    wchar_t text[16];
    swprintf(text, 16, L"0x%08X", value);
    return text;
}

// Gives each test one browser with a recording sink, and builds the lists of notifications that a
// load is expected to cause.
class NavigationTest : public TridentTest {
protected:
    void SetUp() override
    {
        TridentTest::SetUp();
        browser = NewBrowser(&sink);
        id = LastId();
    }
    void TearDown() override
    {
        // The browser pointer is null when SetUp did not get as far as creating one. The sink is
        // taken off before the base class tears down the rest.
        if (browser)
            Slots::Unadvise(browser, static_cast<Trident::IUIWebBrowserEvents*>(&sink));
        TridentTest::TearDown();
    }
    // Navigates, waits until idle and answers what the sink heard meanwhile.
    Heard Load(const std::wstring& url)
    {
        // Cleared first, so the answer holds this load's notifications and none from earlier ones.
        sink.heard.clear();
        EXPECT_EQ(S_OK, Slots::Navigate(browser, url.c_str()));
        Idle();
        return sink.heard;
    }
    // The three lines that end a load. Command 2 stands for back and 1 for forward, and the flags
    // print as 0 or 1: with back true and forward false the lines end in (2,1) and (1,0).
    static Heard Completed(const std::wstring& url, bool back, bool forward)
    {
        return {L"OnDocumentComplete(" + url + L")", L"OnCommandStateChange(2," + std::to_wstring(back) + L")",
                L"OnCommandStateChange(1," + std::to_wstring(forward) + L")"};
    }
    // The full list for a page that loads: before, complete, the title if there is one, then the
    // ending from Completed. An empty title leaves its line out, so the indexes of the later lines
    // move up by one.
    static Heard Loaded(const std::wstring& url, const std::wstring& title, bool back, bool forward)
    {
        Heard heard = {L"OnBeforeNavigate(" + url + L")", L"OnNavigateComplete(" + url + L")"};
        if (!title.empty())
            heard.push_back(L"OnTitleChanged(" + title + L")");
        for (const std::wstring& line : Completed(url, back, forward))
            heard.push_back(line);
        return heard;
    }

    // A member and not a local, so that it outlives the test body and can be unadvised in
    // TearDown.
    TestSink sink;
    void* browser = nullptr;
    int id = 0;
};

// Compares the whole list at once, so an additional, missing or reordered notification fails the
// test.
TEST_F(NavigationTest, APageLoadsWithItsNotificationsInOrder)
{
    stand.MapUrl(L"http://pages.test/a.html", L"<html><head><title>Page &amp; A</title></head><body>a</body></html>");
    // The title is heard decoded: "&amp;" in the source arrives as "&".
    EXPECT_EQ(Loaded(L"http://pages.test/a.html", L"Page & A", false, false), Load(L"http://pages.test/a.html"));
    EXPECT_EQ(L"complete", stand.ReadyState(id));
    EXPECT_EQ(L"http://pages.test/a.html", stand.DocumentUrl(id));

    // No title, no title notification; a fragment is part of the address
    // but not of what it stands for.
    EXPECT_EQ(Loaded(L"about:blank", L"", true, false), Load(L"about:blank"));
    // The page was mapped without "#part" and is found all the same, while the notifications carry
    // the address with the fragment.
    EXPECT_EQ(Loaded(L"http://pages.test/a.html#part", L"Page & A", true, false), Load(L"http://pages.test/a.html#part"));
}

// Walks a history of two entries back and forth and then replaces its second one. The two flags at
// the end of each load say whether a step back or forward is possible.
TEST_F(NavigationTest, HistoryMovesBackAndForwardAndANewLoadCutsTheForwardPart)
{
    stand.MapUrl(L"http://pages.test/1", L"<title>1</title>");
    stand.MapUrl(L"http://pages.test/2", L"<title>2</title>");
    stand.MapUrl(L"http://pages.test/3", L"<title>3</title>");
    // Nothing has been loaded yet, so there is no entry to move to in either direction.
    EXPECT_EQ(E_FAIL, Slots::GoBack(browser));
    EXPECT_EQ(E_FAIL, Slots::GoForward(browser));
    Load(L"http://pages.test/1");
    EXPECT_EQ(Loaded(L"http://pages.test/2", L"2", true, false), Load(L"http://pages.test/2"));

    sink.heard.clear();
    EXPECT_EQ(S_OK, Slots::GoBack(browser));
    Idle();
    // A step through history reports like an ordinary load, before-navigate included. At the first
    // of two entries back is off and forward is on.
    EXPECT_EQ(Loaded(L"http://pages.test/1", L"1", false, true), sink.heard);
    EXPECT_EQ(E_FAIL, Slots::GoBack(browser));

    sink.heard.clear();
    EXPECT_EQ(S_OK, Slots::GoForward(browser));
    Idle();
    EXPECT_EQ(Loaded(L"http://pages.test/2", L"2", true, false), sink.heard);

    Slots::GoBack(browser);
    Idle();
    // Loading 3 from the first entry of [1, 2] gives [1, 3]: back is possible, forward is not, and
    // the GoForward below fails.
    EXPECT_EQ(Loaded(L"http://pages.test/3", L"3", true, false), Load(L"http://pages.test/3"));
    EXPECT_EQ(E_FAIL, Slots::GoForward(browser));

    // Refresh loads the page again without a before-navigate and leaves the history.
    sink.heard.clear();
    EXPECT_EQ(S_OK, Slots::Refresh(browser, 0));
    Idle();
    // Built by hand because Loaded would begin with the before-navigate that a refresh does not
    // send. The flags are those from before the refresh.
    Heard refreshed = {L"OnNavigateComplete(http://pages.test/3)", L"OnTitleChanged(3)"};
    for (const std::wstring& line : Completed(L"http://pages.test/3", true, false))
        refreshed.push_back(line);
    EXPECT_EQ(refreshed, sink.heard);
}

// A failed load sends two notifications, the before-navigate and the error with its status.
// Nothing completes, and the document shown before stays.
TEST_F(NavigationTest, AddressesThatCannotBeLoadedReportTheirStatusAndKeepThePage)
{
    stand.MapUrl(L"http://pages.test/ok", L"<title>ok</title>");
    stand.MapFailure(L"http://pages.test/404", 404);
    Load(L"http://pages.test/ok");
    struct Row {
        std::wstring url;
        // Unmapped addresses and missing files share one status, a scheme the engine does not load
        // has another, and a mapped failure reports the number it was given.
        unsigned status;
    } rows[] = {
        {L"http://unknown.test/", 0x800C0005},
        {L"https://unknown.test/x?y=1", 0x800C0005},
        {L"http://pages.test/404", 404},
        {L"file:///C:/no/such/folder/page.html", 0x800C0005},
        {L"ftp://pages.test/", 0x800C000D},
    };
    for (const Row& row : rows) {
        EXPECT_EQ((Heard{L"OnBeforeNavigate(" + row.url + L")", L"OnNavigateError(" + row.url + L"," + Hex(row.status) + L")"}),
                  Load(row.url));
        // Checked after each row, so a failure that replaces the page shows at the address that
        // caused it.
        EXPECT_EQ(L"http://pages.test/ok", stand.DocumentUrl(id));
    }
    // Without an address the call itself is refused, so there is no notification to wait for.
    EXPECT_EQ(E_INVALIDARG, Slots::Navigate(browser, L""));
    EXPECT_EQ(E_INVALIDARG, Slots::Navigate(browser, nullptr));
}

// The path of a file address is cut at "#" first and then decoded once. The folder name is chosen
// so that a wrong order or a second decoding misses the file.
TEST_F(NavigationTest, LocalFilesAreFoundByTheirDecodedPath)
{
    // A folder whose name holds "#" and "%": its address must encode them.
    const std::wstring folder = kvltest::ExeDirectory() + L"\\pages #1 %25";
    CreateDirectoryW(folder.c_str(), nullptr);
    {
        // The path is narrowed character by character, which works as long as the folder of the
        // executable has an ASCII path.
        std::ofstream page(std::string(folder.begin(), folder.end()) + "\\page.html", std::ios::binary);
        // The file starts with a UTF-8 byte order mark and writes the last letter of the title as
        // two bytes. The title has to arrive as four characters without the mark.
        page << "\xEF\xBB\xBF<title>caf\xC3\xA9</title>";
    }
    const std::wstring exe = kvltest::ExeDirectory();
    // "%20" becomes a space, "%23" a "#", and "%2525" becomes "%25", the literal end of the folder
    // name. Decoding twice would leave "%" and find nothing. "#top" is a fragment and not part of
    // the path.
    const std::wstring encoded = L"file:///" + exe + L"\\pages%20%231%20%2525\\page.html#top";
    EXPECT_EQ(Loaded(encoded, L"caf\u00e9", false, false), Load(encoded));
    const std::wstring slashes = L"file:///" + exe + L"/pages%20%231%20%2525/page.html";
    // Index 2 is the title, after the before-navigate and the navigate-complete. Forward slashes
    // lead to the same file as backslashes.
    EXPECT_EQ(L"OnTitleChanged(caf\u00e9)", Load(slashes).at(2));

    // Written as it is, "#" starts the fragment and the file is not found.
    const std::wstring raw = L"file:///" + exe + L"\\pages #1 %25\\page.html";
    // The path ends at the "#", at "pages ", so index 1 is the error and not a navigate-complete.
    EXPECT_EQ(L"OnNavigateError(" + raw + L",0x800C0005)", Load(raw).at(1));
    // The file goes first, because RemoveDirectoryW removes empty folders only.
    DeleteFileW((folder + L"\\page.html").c_str());
    RemoveDirectoryW(folder.c_str());
}

// The two pages are read from the Data folder next to the executable, and each one's title is its
// file name without the extension, which tells them apart.
TEST_F(NavigationTest, TheErrorPagesLieBesideTheEngine)
{
    struct Row {
        const wchar_t* file;
        const wchar_t* title;
    } rows[] = {{L"loadFailed.html", L"loadFailed"}, {L"loadFailed2.html", L"loadFailed2"}};
    for (const Row& row : rows) {
        const std::wstring url = L"file:///" + kvltest::ExeDirectory() + L"\\Data\\zel_ui\\web_load_failed\\" + row.file;
        EXPECT_EQ(L"OnTitleChanged(" + std::wstring(row.title) + L")", Load(url).at(2));
    }
}

// Stop comes before the messages are handled, so the load gets no further than its
// before-navigate. No error is reported, and the browser still has no document.
TEST_F(NavigationTest, StopAbandonsTheLoadUnderWay)
{
    stand.MapUrl(L"http://pages.test/ok", L"<title>ok</title>");
    sink.heard.clear();
    EXPECT_EQ(S_OK, Slots::Navigate(browser, L"http://pages.test/ok"));
    EXPECT_EQ(S_OK, Slots::Stop(browser));
    Idle();
    EXPECT_EQ(Heard{L"OnBeforeNavigate(http://pages.test/ok)"}, sink.heard);
    EXPECT_EQ(L"", stand.DocumentUrl(id));
}

TEST_F(NavigationTest, ASinkMayNavigateFromANotification)
{
    // As a control shows its error page.
    stand.MapUrl(L"http://pages.test/error.html", L"<title>error</title>");
    // The callback runs inside the notification, so Navigate is called while the engine is still
    // reporting the failure. The expected list shows that the second load begins after the error.
    sink.onHeard = [this](const std::wstring& what) {
        if (what.find(L"OnNavigateError") == 0) {
            EXPECT_EQ(S_OK, Slots::Navigate(browser, L"http://pages.test/error.html"));
        }
    };
    Heard expected = {L"OnBeforeNavigate(http://unknown.test/)", L"OnNavigateError(http://unknown.test/,0x800C0005)"};
    // The failed address left no entry in the history, so back is off even though this is the
    // second navigation.
    for (const std::wstring& line : Loaded(L"http://pages.test/error.html", L"error", false, false))
        expected.push_back(line);
    EXPECT_EQ(expected, Load(L"http://unknown.test/"));
}

// The hardest case for the engine: during a notification the first sink unadvises itself, closes
// the browser and gives back the test's last reference.
TEST_F(NavigationTest, ASinkMayCloseAndReleaseTheBrowserInANotification)
{
    stand.MapUrl(L"http://pages.test/ok", L"<title>ok</title>");
    // A browser of its own, because the fixture's is still needed by TearDown.
    void* own = nullptr;
    ASSERT_EQ(S_OK, Slots::CreateBrowser(engine.engine, &own));
    TestSink second;
    second.expectedBrowser = own;
    ASSERT_EQ(S_OK, Slots::Advise(own, static_cast<Trident::IUIWebBrowserEvents*>(&sink)));
    // Registered after the fixture's sink and therefore notified after it. It shows whether the
    // engine goes on to the next sink once the browser is closed.
    ASSERT_EQ(S_OK, Slots::Advise(own, static_cast<Trident::IUIWebBrowserEvents*>(&second)));
    ASSERT_EQ(S_OK, Slots::Create(own, engine.host, L"", LastId()));
    HWND page = Slots::GetHWND(own);
    // Counts this browser too, so one fewer is expected at the end.
    const int live = stand.LiveBrowsers();
    sink.expectedBrowser = own;
    // The lambda captures locals by reference and is stored in a sink that outlives them, which is
    // why it is cleared at the end of the test.
    sink.onHeard = [&](const std::wstring& what) {
        if (what.find(L"OnDocumentComplete") == 0) {
            Slots::Unadvise(own, static_cast<Trident::IUIWebBrowserEvents*>(&sink));
            Slots::Close(own);
            // The engine holds the browser until the notification returns.
            EXPECT_EQ(1u, Slots::Release(own));
        }
    };
    sink.heard.clear();
    ASSERT_EQ(S_OK, Slots::Navigate(own, L"http://pages.test/ok"));
    Idle();
    // Nothing after the notification that closed it, for either sink.
    EXPECT_EQ(L"OnDocumentComplete(http://pages.test/ok)", sink.heard.back());
    // The second sink heard the title but not the document-complete during which the first sink
    // closed the browser.
    EXPECT_EQ(L"OnTitleChanged(ok)", second.heard.back());
    EXPECT_FALSE(IsWindow(page));
    EXPECT_EQ(live - 1, stand.LiveBrowsers());
    // Close gave back the references on the second sink, which was never unadvised.
    EXPECT_EQ(1u, second.RefCountValue());
    sink.onHeard = nullptr;
}

// The three frames differ on purpose: a quoted name with an address relative to the folder, an
// upper-case tag with single quotes and no name, and unquoted attributes with an address relative
// to the root.
const wchar_t kFramesPage[] = LR"(<html><head><title>frames</title></head><body>
<iframe name="a" src="a.html"></iframe>
<IFRAME src='about:blank'></IFRAME>
<iframe name=b src=/sub/b.html></iframe>
</body></html>)";

// Adds a page with three frames, the third of which holds a frameset with one more, so there are
// five documents on three levels.
class FrameTest : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        stand.MapUrl(L"http://pages.test/dir/frames.html", kFramesPage);
        stand.MapUrl(L"http://pages.test/dir/a.html", L"<title>a</title>");
        // "c.html" is relative to this document and not to the top page, so it has to resolve to
        // /sub/c.html.
        stand.MapUrl(L"http://pages.test/sub/b.html", L"<frameset><frame name=\"c\" src=\"c.html\"></frameset>");
        stand.MapUrl(L"http://pages.test/sub/c.html", L"<title>c</title>");
    }
    // Runs a page script and answers the delegate's record of the documents it visited. Only that
    // record is cleared first; messages and script results keep what earlier calls added.
    std::vector<std::wstring> RunInFrames(const wchar_t* script)
    {
        engine.delegate->walk.clear();
        EXPECT_EQ(S_OK, Slots::ExecScript(browser, Trident::TRIDENT_SCRIPT_PAGE, script));
        Idle();
        return engine.delegate->walk;
    }
};

TEST_F(FrameTest, FramesLoadAgainstTheirDocumentAndThePageCompletesAfterThem)
{
    Load(L"http://pages.test/dir/frames.html");
    EXPECT_EQ(Loaded(L"http://pages.test/dir/frames.html", L"frames", false, false), sink.heard);
    // A path names frames from the top down, separated by "/". "#n" picks a frame by its position
    // from 0, which also reaches frames without a name: "#2/#0" is the same frame as "b/c".
    struct Row {
        const wchar_t* path;
        const wchar_t* url;
    } rows[] = {
        {L"", L"http://pages.test/dir/frames.html"}, {L"a", L"http://pages.test/dir/a.html"},
        {L"#1", L"about:blank"},                     {L"b", L"http://pages.test/sub/b.html"},
        {L"b/c", L"http://pages.test/sub/c.html"},   {L"#2/#0", L"http://pages.test/sub/c.html"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.url, stand.DocumentUrl(id, row.path)) << row.path;
        EXPECT_EQ(L"complete", stand.ReadyState(id, row.path)) << row.path;
    }
    // Frames load one after another once their parent has read them; a
    // parent completes after its frames, the top level last.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"Frame#" + std::to_wstring(id) + L".Load(http://pages.test/dir/frames.html)",
                  L"Frame#" + std::to_wstring(id) + L"/a.Load(http://pages.test/dir/a.html)",
                  L"Frame#" + std::to_wstring(id) + L"/a.Complete(http://pages.test/dir/a.html)",
                  L"Frame#" + std::to_wstring(id) + L"/#1.Load(about:blank)",
                  L"Frame#" + std::to_wstring(id) + L"/#1.Complete(about:blank)",
                  L"Frame#" + std::to_wstring(id) + L"/b.Load(http://pages.test/sub/b.html)",
                  L"Frame#" + std::to_wstring(id) + L"/b/c.Load(http://pages.test/sub/c.html)",
                  L"Frame#" + std::to_wstring(id) + L"/b/c.Complete(http://pages.test/sub/c.html)",
                  L"Frame#" + std::to_wstring(id) + L"/b.Complete(http://pages.test/sub/b.html)",
                  L"Frame#" + std::to_wstring(id) + L".Complete(http://pages.test/dir/frames.html)",
              }),
              kvltest::CallLogEntries({L"Frame#"}));
}

// One ExecScript call becomes one message to the delegate, which then runs the script in each
// window: the page, a, the unnamed frame, b, and then c inside b.
TEST_F(FrameTest, APageScriptReachesEveryFrameDepthFirst)
{
    Load(L"http://pages.test/dir/frames.html");
    EXPECT_EQ((std::vector<std::wstring>{L"ran http://pages.test/dir/frames.html", L"ran http://pages.test/dir/a.html",
                                         L"ran about:blank", L"ran http://pages.test/sub/b.html",
                                         L"ran http://pages.test/sub/c.html"}),
              RunInFrames(L"var x = 1;"));
    EXPECT_EQ(std::vector<std::wstring>{L"0:var x = 1;"}, engine.delegate->messages);
    // One result for each of the five documents.
    EXPECT_EQ(std::vector<HRESULT>(5, S_OK), engine.delegate->scriptResults);
    const std::wstring window = L"Window#" + std::to_wstring(id);
    // The engine's own log confirms the delegate's record: the same five windows in the same
    // order.
    EXPECT_EQ((std::vector<std::wstring>{window + L".execScript(var x = 1;)", window + L"/a.execScript(var x = 1;)",
                                         window + L"/#1.execScript(var x = 1;)", window + L"/b.execScript(var x = 1;)",
                                         window + L"/b/c.execScript(var x = 1;)"}),
              Containing(kvltest::CallLogEntries({window}), L".execScript("));
    EXPECT_EQ(1u, stand.ExecScriptCount(id));
    EXPECT_EQ(L"0:var x = 1;", stand.ExecScript(id, 0));
}

// Holds one document at a time and runs a script meanwhile. A document is skipped by its own ready
// state alone, so the frames below it and beside it are still visited.
TEST_F(FrameTest, ADocumentStillLoadingIsSkippedWhileItsLoadedRelativesRun)
{
    struct Row {
        const wchar_t* held;     // address held before "interactive"
        // Null leaves the state a held document has anyway, which the first row shows to be
        // "loading". The last row reports "Complete" with a capital and is skipped, although
        // "complete" runs: the comparison respects case. "initialized" runs as well.
        const wchar_t* state;    // the ready state it reports meanwhile
        std::vector<std::wstring> walk;
    } rows[] = {
        {L"http://pages.test/sub/b.html", nullptr,
         {L"ran http://pages.test/dir/frames.html", L"ran http://pages.test/dir/a.html", L"ran about:blank",
          L"skipped http://pages.test/sub/b.html (loading)", L"ran http://pages.test/sub/c.html"}},
        {L"http://pages.test/dir/frames.html", L"loading",
         {L"skipped http://pages.test/dir/frames.html (loading)", L"ran http://pages.test/dir/a.html",
          L"ran about:blank", L"ran http://pages.test/sub/b.html", L"ran http://pages.test/sub/c.html"}},
        {L"http://pages.test/dir/frames.html", L"initialized",
         {L"ran http://pages.test/dir/frames.html", L"ran http://pages.test/dir/a.html", L"ran about:blank",
          L"ran http://pages.test/sub/b.html", L"ran http://pages.test/sub/c.html"}},
        {L"http://pages.test/dir/a.html", L"Complete",
         {L"ran http://pages.test/dir/frames.html", L"skipped http://pages.test/dir/a.html (Complete)",
          L"ran about:blank", L"ran http://pages.test/sub/b.html", L"ran http://pages.test/sub/c.html"}},
    };
    // The first round has no earlier page to go back to; each later round does, because the page
    // was loaded in the round before.
    bool back = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.held);
        stand.HoldUrl(row.held, row.state);
        Load(L"http://pages.test/dir/frames.html");
        // No completion of the page while a document of it is held.
        EXPECT_EQ((Heard{L"OnBeforeNavigate(http://pages.test/dir/frames.html)",
                         L"OnNavigateComplete(http://pages.test/dir/frames.html)", L"OnTitleChanged(frames)"}),
                  sink.heard);
        // The script has to run before the release below, while the document is still held.
        EXPECT_EQ(row.walk, RunInFrames(L"1"));

        sink.heard.clear();
        // Releasing the address lets the load finish. The sink was cleared just before, so the
        // three closing lines are what is left to hear.
        stand.ReleaseUrl(row.held);
        Idle();
        EXPECT_EQ(Completed(L"http://pages.test/dir/frames.html", back, false), sink.heard);
        EXPECT_EQ(L"complete", stand.ReadyState(id));
        back = true;
    }
}

TEST_F(FrameTest, AFrameThatFailsIsReportedWithItsFrameNavigationText)
{
    stand.UnmapUrl(L"http://pages.test/dir/a.html");
    Load(L"http://pages.test/dir/frames.html");
    Heard expected = {L"OnBeforeNavigate(http://pages.test/dir/frames.html)",
                      L"OnNavigateComplete(http://pages.test/dir/frames.html)", L"OnTitleChanged(frames)",
                      L"OnIFrameNavigateError(http://pages.test/dir/a.html\r\na\r\n,0x800C0005)"};
    for (const std::wstring& line : Completed(L"http://pages.test/dir/frames.html", false, false))
        expected.push_back(line);
    EXPECT_EQ(expected, sink.heard);
    // The frame has no document after its failure, while the page around it completes as usual.
    EXPECT_EQ(L"", stand.DocumentUrl(id, L"a"));

    // The frame navigation text goes through the delegate to the frame of
    // that name, which loads on its own.
    stand.MapUrl(L"http://pages.test/dir/a.html", L"<title>a</title>");
    sink.heard.clear();
    // Passes the reported text back unchanged, now that the address is mapped: the delegate finds
    // frame a by its name and loads it.
    EXPECT_EQ(S_OK, Slots::ExecScript(browser, Trident::TRIDENT_SCRIPT_NAVIGATE, L"http://pages.test/dir/a.html\r\na\r\n"));
    Idle();
    EXPECT_EQ(std::vector<std::wstring>{L"2:http://pages.test/dir/a.html\r\na\r\n"}, engine.delegate->messages);
    EXPECT_EQ(std::vector<HRESULT>{S_OK}, engine.delegate->scriptResults);
    EXPECT_EQ(L"http://pages.test/dir/a.html", stand.DocumentUrl(id, L"a"));
    EXPECT_EQ(L"complete", stand.ReadyState(id, L"a"));
    // A load inside one frame sends the sink nothing, neither a navigation nor a new completion of
    // the page.
    EXPECT_TRUE(sink.heard.empty());
}

TEST_F(FrameTest, FrameNavigationTextsFindTheirTarget)
{
    Load(L"http://pages.test/dir/frames.html");
    stand.MapUrl(L"http://pages.test/new.html", L"<title>new</title>");
    // The rows share one page and build on each other. "_top" has to stay last, because it
    // replaces the page and its frames with it.
    struct Row {
        const wchar_t* text;
        HRESULT result;
        const wchar_t* path; // the frame that now shows the new page
    } rows[] = {
        {L"http://pages.test/new.html\r\nc\r\n", S_OK, L"b/c"},       // a nested frame by its name
        {L"http://pages.test/new.html\r\nnone\r\n", E_FAIL, nullptr}, // no frame of that name
        {L"http://pages.test/new.html\r\n_top\r\n", S_OK, L""},
    };
    for (const Row& row : rows) {
        engine.delegate->scriptResults.clear();
        // S_OK says that the text was accepted. Whether a frame of that name exists shows later in
        // the delegate's results, as the second row does with E_FAIL.
        EXPECT_EQ(S_OK, Slots::ExecScript(browser, Trident::TRIDENT_SCRIPT_NAVIGATE, row.text));
        Idle();
        EXPECT_EQ(std::vector<HRESULT>{row.result}, engine.delegate->scriptResults) << row.text;
        if (row.path) {
            EXPECT_EQ(L"http://pages.test/new.html", stand.DocumentUrl(id, row.path)) << row.text;
        }
    }
}

// The option kind is handled in the browser and logged there; the delegate gets no message for it.
TEST_F(FrameTest, ExecScriptRoutesItsKinds)
{
    Load(L"http://pages.test/dir/frames.html");
    EXPECT_EQ(S_OK, Slots::ExecScript(browser, Trident::TRIDENT_SCRIPT_OPTION, L"7"));
    EXPECT_EQ(E_INVALIDARG, Slots::ExecScript(browser, 3, L"x"));
    EXPECT_EQ(E_INVALIDARG, Slots::ExecScript(browser, 0, nullptr));
    Idle();
    EXPECT_TRUE(engine.delegate->messages.empty());
    EXPECT_EQ(std::vector<std::wstring>{L"TridentBrowser#" + std::to_wstring(id) + L".Option(7)"},
              kvltest::CallLogEntries({L"TridentBrowser#" + std::to_wstring(id) + L".Option"}));
    // The unknown kind 3 is recorded although it was refused, and the call without text is not, so
    // there are 2 entries.
    ASSERT_EQ(2, stand.ExecScriptCount(id));
    EXPECT_EQ(L"1:7", stand.ExecScript(id, 0));
    EXPECT_EQ(L"3:x", stand.ExecScript(id, 1));
}

// Collects objects of the page and of its frames, navigates away, and checks which of them still
// answer. At the end the count of live objects shows that nothing is left over.
TEST_F(FrameTest, ObjectsOfADocumentThatWentAnswerAccessDenied)
{
    Load(L"http://pages.test/dir/frames.html");
    // Taken with five documents loaded and before the test holds any object of its own.
    const int baseline = stand.LiveHtmlObjects();
    Com::Ptr<IUnknown> unknown;
    ASSERT_EQ(S_OK, Slots::GetWebBrowser(browser, unknown.Receive()));
    Com::Ptr<IWebBrowser2> top = unknown.As<IWebBrowser2>();
    Com::Ptr<IDispatch> dispatch;
    ASSERT_EQ(S_OK, top->get_Document(dispatch.Receive()));
    Com::Ptr<IHTMLDocument2> document = dispatch.As<IHTMLDocument2>();
    Com::Ptr<IHTMLFramesCollection2> frames;
    ASSERT_EQ(S_OK, document->get_frames(frames.Receive()));
    // The collection takes a number or a name. With three frames 0 to 2 are valid, so 3 is refused
    // below.
    Com::Variant index(0);
    Com::Variant item;
    ASSERT_EQ(S_OK, frames->item(index.get(), item.Receive()));
    Com::Ptr<IHTMLWindow2> frameA = Com::Ptr<IDispatch>(V_DISPATCH(item.get())).As<IHTMLWindow2>();
    ASSERT_TRUE(frameA);
    Com::Bstr name;
    EXPECT_EQ(S_OK, frameA->get_name(name.Receive()));
    EXPECT_EQ(L"a", name.Text());
    Com::Variant byName(L"b");
    EXPECT_EQ(S_OK, frames->item(byName.get(), item.Receive()));
    Com::Variant outside(3);
    EXPECT_EQ(E_INVALIDARG, frames->item(outside.get(), item.Receive()));

    // What the engine does not offer of these interfaces is a placeholder.
    EXPECT_EQ(E_NOTIMPL, top->GoHome());
    Com::Ptr<IHTMLElementCollection> all;
    EXPECT_EQ(E_NOTIMPL, document->get_all(all.Receive()));
    EXPECT_EQ(E_NOTIMPL, frameA->alert(nullptr));
    // The three refused calls above, one on each interface. The numbers in the log are vtable
    // indexes: GoHome is 9, after 7 methods of IUnknown and IDispatch and then GoBack and
    // GoForward.
    kvltest::ExpectUnexpectedCalls(3);
    EXPECT_EQ((std::vector<std::wstring>{L"unexpected call: IWebBrowser2, 9", L"unexpected call: IHTMLDocument2, 8",
                                         L"unexpected call: IHTMLWindow2, 16"}),
              kvltest::CallLogEntries({L"unexpected"}));

    Load(L"about:blank");
    Com::Bstr state;
    // The pointer is still valid because the test holds a reference, but its document has gone, so
    // the object refuses to answer. The same holds for the window of frame a below.
    EXPECT_EQ(E_ACCESSDENIED, document->get_readyState(state.Receive()));
    Com::Bstr code(L"1");
    EXPECT_EQ(E_ACCESSDENIED, frameA->execScript(code.get(), nullptr, nullptr));
    // The top level's web browser stays and shows the new document.
    ASSERT_EQ(S_OK, top->get_Document(dispatch.Receive()));
    ASSERT_TRUE(dispatch.As<IHTMLDocument2>());
    EXPECT_EQ(S_OK, dispatch.As<IHTMLDocument2>()->get_readyState(state.Receive()));
    EXPECT_EQ(L"complete", state.Text());

    // The test's own references have to go before the counts below, or they would be counted as
    // live objects.
    dispatch.reset();
    document.reset();
    frames.reset();
    frameA.reset();
    item.reset();
    top.reset();
    unknown.reset();
    // The blank page has no frames, so fewer objects are alive than with the frames page.
    EXPECT_GT(baseline, stand.LiveHtmlObjects());
    Slots::Close(browser);
    EXPECT_EQ(0, stand.LiveHtmlObjects());
}

// Calls execScript directly on the page's window, past the delegate, to see how the language
// argument is judged.
TEST_F(FrameTest, ScriptsInOtherLanguagesAreNotRun)
{
    Load(L"http://pages.test/dir/frames.html");
    Com::Ptr<IUnknown> unknown;
    ASSERT_EQ(S_OK, Slots::GetWebBrowser(browser, unknown.Receive()));
    Com::Ptr<IDispatch> dispatch;
    ASSERT_EQ(S_OK, unknown.As<IWebBrowser2>()->get_Document(dispatch.Receive()));
    Com::Ptr<IHTMLWindow2> window;
    ASSERT_EQ(S_OK, dispatch.As<IHTMLDocument2>()->get_parentWindow(window.Receive()));
    Com::Bstr code(L"1");
    struct Row {
        const wchar_t* language;
        HRESULT result;
    } rows[] = {{nullptr, S_OK}, {L"", S_OK}, {L"JavaScript", S_OK}, {L"jscript", S_OK}, {L"VBScript", E_INVALIDARG}};
    for (const Row& row : rows) {
        Com::Bstr language(row.language);
        // Starts with a number, so that the empty type checked below proves that the call wrote
        // the result, for the refused language too.
        Com::Variant result(5);
        EXPECT_EQ(row.result, window->execScript(code.get(), language.get(), result.get()))
            << (row.language ? row.language : L"null");
        EXPECT_EQ(VT_EMPTY, result.Type());
    }
}

} // namespace
} // namespace trident_test
