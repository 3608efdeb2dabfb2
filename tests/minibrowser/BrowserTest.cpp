// Browsers: the real top-level window the control shows maximised, its
// tabs (ids, strip order, the current one, clicks in the strip), and every
// notice a browser brings its delegate, closing included.
#include "tests/minibrowser/ServerFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"

#include <algorithm>

using mbtest::Calls;
using mbtest::Hex;
using mbtest::ServerTest;

namespace {

class BrowserTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const wchar_t* name : {L"a", L"b", L"c"}) {
            const std::wstring page = L"<html><head><title>Page " + std::wstring(name) +
                                      L"</title></head><body>" + name + L"</body></html>";
            zr.MapUrl((L"http://site.test/" + std::wstring(name)).c_str(), page.c_str());
        }
        ASSERT_EQ(server->Init(&delegate), S_OK);
    }
    // The page window of a tab in its browser window's client coordinates.
    RECT PagePlace(int tab, HWND window)
    {
        RECT placed = {-1, -1, -1, -1};
        HWND page = zr.PageWindow(mb.TabPageId(tab));
        if (!page)
            return placed;
        GetWindowRect(page, &placed);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
        return placed;
    }
    // Whether the page window of a tab is shown (its own style: the browser
    // window itself may be hidden).
    bool Shown(int tab)
    {
        HWND page = zr.PageWindow(mb.TabPageId(tab));
        return page && (GetWindowLongW(page, GWL_STYLE) & WS_VISIBLE) != 0;
    }
    Calls Tabs(int browser)
    {
        Calls ids;
        for (int i = 0; i < mb.TabCount(browser); ++i)
            ids.push_back(std::to_wstring(mb.TabId(browser, i)));
        return ids;
    }
};

bool Same(RECT a, RECT b)
{
    return EqualRect(&a, &b) != 0;
}

} // namespace

TEST_F(BrowserTest, ABrowserIsAHiddenTopLevelWindowThatTheControlShowsMaximised)
{
    const int browser = CreateAsTheControlDoes(L"http://site.test/a", L"Games");
    EXPECT_EQ(browser, 0x1001);
    EXPECT_TRUE(delegate.calls.empty()) << "notices come from the message loop, not from inside the call";
    const HWND window = server->GetWindow(browser);
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetAncestor(window, GA_ROOT), window);
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    RECT frame = {};
    GetWindowRect(window, &frame);
    EXPECT_TRUE(Same(frame, RECT{0, 0, 1024, 800}));
    wchar_t caption[32] = {};
    GetWindowTextW(window, caption, 32);
    EXPECT_STREQ(caption, L"Games");

    Idle();
    EXPECT_EQ(delegate.calls, (Calls{L"OnBrowserCreated(0x1001)", L"OnTabAdded(0x1001,1)"}));
    EXPECT_EQ(Evaluate(1, L"document.title"), L"Page a");

    ShowWindow(window, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(IsZoomed(window));
}

TEST_F(BrowserTest, TheCurrentTabsPageFillsTheWindowBelowTheStrip)
{
    const int browser = CreateAsTheControlDoes(L"http://site.test/a");
    const HWND window = server->GetWindow(browser);
    Idle();
    HWND page = zr.PageWindow(mb.TabPageId(1));
    ASSERT_TRUE(IsWindow(page));
    EXPECT_EQ(GetAncestor(page, GA_PARENT), window);
    DWORD owner = 0;
    GetWindowThreadProcessId(page, &owner);
    EXPECT_NE(owner, GetCurrentProcessId()) << "the page runs in the engine's page process";
    RECT client = {};
    GetClientRect(window, &client);
    const RECT below = {0, MB_STRIP_HEIGHT, client.right, client.bottom};
    EXPECT_TRUE(Same(PagePlace(1, window), below));
    EXPECT_TRUE(Shown(1));

    // A new tab becomes current; the other page is hidden.
    EXPECT_EQ(mb.OpenTab(browser, L"http://site.test/b"), 2);
    Idle();
    EXPECT_EQ(mb.CurrentTab(browser), 2);
    EXPECT_TRUE(Same(PagePlace(2, window), below));
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(1));

    // The window's size reaches the current page.
    SetWindowPos(window, nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    Idle();
    GetClientRect(window, &client);
    EXPECT_TRUE(Same(PagePlace(2, window), RECT{0, MB_STRIP_HEIGHT, client.right, client.bottom}));
}

TEST_F(BrowserTest, TheArgumentsOfCreateBrowser)
{
    HWND owner = CreateWindowExW(0, L"Static", L"owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                 nullptr);
    RECT rect = {20, 30, 420, 330};
    const int browser = Create(L"", L"", &rect, static_cast<int>(reinterpret_cast<UINT_PTR>(owner)), true, true);
    EXPECT_EQ(browser, 0x1001);
    const HWND window = server->GetWindow(browser);
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetWindow(window, GW_OWNER), owner);
    RECT frame = {};
    GetWindowRect(window, &frame);
    EXPECT_TRUE(Same(frame, rect));
    Idle();
    EXPECT_EQ(delegate.calls, (Calls{L"OnBrowserCreated(0x1001)"})) << "no url, no tab";
    EXPECT_EQ(mb.TabCount(browser), 0);

    const int defaults = Create(nullptr, nullptr, nullptr, 0, false, false);
    EXPECT_EQ(defaults, 0x1002) << "ids count up";
    const HWND plain = server->GetWindow(defaults);
    GetWindowRect(plain, &frame);
    EXPECT_EQ(frame.right - frame.left, 1024);
    EXPECT_EQ(frame.bottom - frame.top, 800);
    EXPECT_FALSE(IsWindowVisible(plain));
    EXPECT_EQ(GetWindowLongW(plain, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetWindow(plain, GW_OWNER), nullptr);
    DestroyWindow(owner);
}

TEST_F(BrowserTest, RefusedBrowsersAndWindows)
{
    const struct {
        const wchar_t* what;
        const char* failingStep;
        int owner;
        const wchar_t* note;
    } cases[] = {
        {L"a failing step", "IMiniBrowserServer::CreateBrowser", 0, L"MiniBrowserServer.Failed(IMiniBrowserServer::CreateBrowser)"},
        {L"an owner that is no window", nullptr, 0x7FFF0000, L"MiniBrowserServer.Note(refused: the owner 2147418112 is no window)"},
    };
    for (const auto& c : cases) {
        if (c.failingStep)
            mb.FailStep(c.failingStep, S_OK, 1);
        KavioHost::ClearCallLog();
        RECT rect = {0, 0, 300, 200};
        EXPECT_EQ(Create(L"http://site.test/a", L"", &rect, c.owner, false, false), 0) << c.what;
        EXPECT_EQ(kvltest::CallLogEntries({L"MiniBrowserServer.Note", L"MiniBrowserServer.Failed"}), (Calls{c.note}));
    }
    EXPECT_EQ(mb.BrowserCount(), 0);

    const int browser = CreateAsTheControlDoes(L"");
    EXPECT_EQ(browser, 0x1001) << "refusals take no id";
    EXPECT_EQ(server->GetWindow(0x1002), nullptr);
    EXPECT_EQ(server->GetWindow(0), nullptr);
    mb.FailStep("IMiniBrowserServer::GetWindow", S_OK, 1);
    EXPECT_EQ(server->GetWindow(browser), nullptr);
    EXPECT_NE(server->GetWindow(browser), nullptr) << "one failing call only";

    // Without an open registration there is nobody to report to.
    EXPECT_EQ(server->Uninit(), S_OK);
    EXPECT_EQ(CreateAsTheControlDoes(L"http://site.test/a"), 0);
    EXPECT_EQ(kvltest::CallLogEntries({L"MiniBrowserServer.Note"}).back(),
              L"MiniBrowserServer.Note(refused: no registration is open)");
    Idle();
    EXPECT_TRUE(delegate.calls.empty()) << "the browser went with the registration, untold";
}

TEST_F(BrowserTest, TabsTakeTheLowestFreeIdAmongAllBrowsers)
{
    const int first = CreateAsTheControlDoes(L"http://site.test/a");
    EXPECT_EQ(mb.OpenTab(first, L"http://site.test/b"), 2);
    const int other = CreateAsTheControlDoes(L"http://site.test/c");
    EXPECT_EQ(mb.TabId(other, 0), 3);
    EXPECT_EQ(mb.TabBrowser(3), other);
    EXPECT_EQ(mb.CloseTab(1), 1);
    EXPECT_EQ(mb.CloseTab(1), 0) << "closed already";
    EXPECT_EQ(mb.OpenTab(other, L"http://site.test/a"), 1) << "a closed tab's id comes back";
    EXPECT_EQ(mb.OpenTab(0x7777, L"http://site.test/a"), 0) << "no such browser";
    mb.FailStep("Tab", S_OK, 1);
    EXPECT_EQ(mb.OpenTab(first, L"http://site.test/a"), 0) << "no page, no tab";
    Idle();
    EXPECT_EQ(delegate.calls,
              (Calls{L"OnBrowserCreated(0x1001)", L"OnTabAdded(0x1001,1)", L"OnTabAdded(0x1001,2)",
                     L"OnBrowserCreated(0x1002)", L"OnTabAdded(0x1002,3)", L"OnTabClosed(0x1001,1)",
                     L"OnTabAdded(0x1002,1)"}));
    EXPECT_EQ(Tabs(first), (Calls{L"2"}));
    EXPECT_EQ(Tabs(other), (Calls{L"3", L"1"}));
    EXPECT_EQ(Evaluate(1, L"document.title"), L"Page a") << "the reused id names the new tab's page";
    EXPECT_EQ(mb.TabPageId(9), 0);
    EXPECT_EQ(mb.TabBrowser(9), 0);
}

TEST_F(BrowserTest, ClosingTheCurrentTabMakesItsRightNeighbourElseItsLeftOneCurrent)
{
    const int browser = CreateAsTheControlDoes(L"http://site.test/a");
    mb.OpenTab(browser, L"http://site.test/b");
    mb.OpenTab(browser, L"http://site.test/c");
    EXPECT_EQ(mb.CurrentTab(browser), 3);
    const struct {
        int close;
        int current;
        Calls left;
    } steps[] = {
        {2, 3, {L"1", L"3"}}, // not the current one: nothing moves
        {3, 1, {L"1"}},       // the last one: its left neighbour
        {1, 0, {}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(mb.CloseTab(step.close), 1);
        EXPECT_EQ(mb.CurrentTab(browser), step.current) << "after closing tab " << step.close;
        EXPECT_EQ(Tabs(browser), step.left);
    }
    mb.OpenTab(browser, L"http://site.test/a");
    mb.OpenTab(browser, L"http://site.test/b");
    mb.OpenTab(browser, L"http://site.test/c");
    const HWND window = server->GetWindow(browser);
    // A click in the first cell.
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    Idle();
    EXPECT_EQ(mb.CurrentTab(browser), 1);
    EXPECT_EQ(mb.CloseTab(1), 1);
    EXPECT_EQ(mb.CurrentTab(browser), 2) << "the middle one: its right neighbour";
    Idle();
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_TRUE(Same(PagePlace(2, window), RECT{0, MB_STRIP_HEIGHT, client.right, client.bottom}));
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(3));
    EXPECT_EQ(delegate.Recorded(L"OnTabClosed"),
              (Calls{L"OnTabClosed(0x1001,2)", L"OnTabClosed(0x1001,3)", L"OnTabClosed(0x1001,1)",
                     L"OnTabClosed(0x1001,1)"}));
}

TEST_F(BrowserTest, AClickInTheStripSelectsTheTabOfThatCell)
{
    const int browser = CreateAsTheControlDoes(L"http://site.test/a");
    mb.OpenTab(browser, L"http://site.test/b");
    mb.OpenTab(browser, L"http://site.test/c");
    const HWND window = server->GetWindow(browser);
    RECT client = {};
    GetClientRect(window, &client);
    const int cell = std::min<int>(MB_CELL_WIDTH, client.right / 3);
    const struct {
        int x, y;
        int current;
    } clicks[] = {
        {cell + 1, 5, 2},
        {0, MB_STRIP_HEIGHT - 1, 1},
        {3 * cell + 5, 5, 1},                   // beyond the last cell
        {2 * cell + 5, MB_STRIP_HEIGHT + 2, 1}, // below the strip
        {3 * cell - 1, 0, 3},
    };
    for (const auto& click : clicks) {
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
        Idle();
        EXPECT_EQ(mb.CurrentTab(browser), click.current) << "click at " << click.x << "," << click.y;
        for (int tab = 1; tab <= 3; ++tab)
            EXPECT_EQ(Shown(tab), tab == click.current) << "tab " << tab;
    }
}

TEST_F(BrowserTest, NoticesOnRequestGoToTheBrowsersDelegate)
{
    const int browser = CreateAsTheControlDoes(L"http://site.test/a");
    Idle();
    delegate.calls.clear();
    KavioHost::ClearCallLog();
    EXPECT_EQ(mb.RepeatTabAdded(1), 1);
    EXPECT_EQ(mb.RunCallBack(1, 77), 1);
    EXPECT_EQ(mb.ShowMainWindow(browser, -3), 1);
    EXPECT_EQ(mb.RepeatTabAdded(2), 0);
    EXPECT_EQ(mb.RunCallBack(2, 1), 0);
    EXPECT_EQ(mb.ShowMainWindow(0x7777, 1), 0);
    EXPECT_TRUE(delegate.calls.empty()) << "queued, not told at once";
    Idle();
    EXPECT_EQ(delegate.calls,
              (Calls{L"OnTabAdded(0x1001,1)", L"OnRunCallBack(0x1001,1,77)", L"OnShowMainWindow(-3)"}));
    EXPECT_EQ(kvltest::CallLogEntries({L"Delegate#1.On"}),
              (Calls{L"Delegate#1.OnTabAdded(0x1001,1)", L"Delegate#1.OnRunCallBack(0x1001,1,77)",
                     L"Delegate#1.OnShowMainWindow(-3)"}));
}

TEST_F(BrowserTest, ClosingTheWindowAsksTheDelegateFirst)
{
    const int browser = CreateAsTheControlDoes(L"http://site.test/a");
    mb.OpenTab(browser, L"http://site.test/b");
    const HWND window = server->GetWindow(browser);
    Idle();
    const int pages = zr.LivePageHosts();
    delegate.calls.clear();

    delegate.closeAnswer = false;
    PostMessageW(window, WM_CLOSE, 0, 0);
    Idle();
    EXPECT_EQ(delegate.calls, (Calls{L"OnBeforeBrowserClose(0x1001)"}));
    EXPECT_TRUE(IsWindow(window)) << "the delegate kept it open";
    EXPECT_EQ(kvltest::CallLogEntries({L"Delegate#1.OnBeforeBrowserClose"}).back(),
              L"Delegate#1.OnBeforeBrowserClose=0");

    delegate.calls.clear();
    delegate.closeAnswer = true;
    PostMessageW(window, WM_CLOSE, 0, 0);
    Idle();
    EXPECT_EQ(delegate.calls, (Calls{L"OnBeforeBrowserClose(0x1001)", L"OnTabClosed(0x1001,1)",
                                     L"OnTabClosed(0x1001,2)", L"OnBrowserDestroyed(0x1001)"}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(server->GetWindow(browser), nullptr);
    EXPECT_EQ(zr.LivePageHosts(), pages - 2);
    EXPECT_EQ(mb.BrowserCount(), 0);
    EXPECT_EQ(mb.TabBrowser(1), 0);
    EXPECT_EQ(CreateAsTheControlDoes(L""), 0x1002) << "browser ids are not reused";
}

TEST_F(BrowserTest, AWindowDestroyedByAnotherReportsAsAClosedOne)
{
    const int browser = CreateAsTheControlDoes(L"http://site.test/a");
    mb.OpenTab(browser, L"http://site.test/b");
    Idle();
    delegate.calls.clear();
    DestroyWindow(server->GetWindow(browser));
    EXPECT_TRUE(delegate.calls.empty());
    Idle();
    EXPECT_EQ(delegate.calls,
              (Calls{L"OnTabClosed(0x1001,1)", L"OnTabClosed(0x1001,2)", L"OnBrowserDestroyed(0x1001)"}));
    EXPECT_EQ(zr.LivePageHosts(), 0);
}

TEST_F(BrowserTest, ADelegateThatEndsItsRegistrationWhileAskedToCloseIsToldNoMore)
{
    const int browser = CreateAsTheControlDoes(L"http://site.test/a");
    const HWND window = server->GetWindow(browser);
    Idle();
    delegate.calls.clear();
    delegate.onCall = [&](const std::wstring& call) {
        if (call.rfind(L"OnBeforeBrowserClose", 0) == 0) {
            EXPECT_EQ(server->Uninit(), S_OK);
        }
    };
    PostMessageW(window, WM_CLOSE, 0, 0);
    Idle();
    EXPECT_EQ(delegate.calls, (Calls{L"OnBeforeBrowserClose(0x1001)"}));
    EXPECT_FALSE(IsWindow(window)) << "its browser went with its registration";
    EXPECT_EQ(delegate.references, 0);
}
