// The tab proxy's scene. The proxy the demo makes on its own stands for no
// tab; the cell shows a proxy at work instead: the one the mini-browser
// window made for its tab ("MultiWebCtrlBrowser_<tab>"). A script sent
// through that proxy reaches the tab's page; the cell shows that page as the
// screen does, with the proxy's answers under it.
#include "demo/ScreenCapture.h"
#include "demo/scenes/Scene.h"

#include "engines/blink/StandInControl.h"
#include "engines/minibrowser/StandInControl.h"

#include <kavio/MultiWebBrowser.h>
#include <kavio/UILib.h>

#include <string>

namespace kvldemo {

namespace {

constexpr unsigned kMultiWebBrowser = 0x01F00012;
constexpr int kAnswerHeight = 28; // the text under the page

// The first tab of the first mini-browser window; 0 when there is none.
int DemoTab(const MbStandIn& server)
{
    if (!server.BrowserCount || server.BrowserCount() == 0)
        return 0;
    const int browser = server.BrowserId(0);
    return server.TabCount(browser) > 0 ? server.TabId(browser, 0) : 0;
}

Kavio::IMultiWebBrowser* TabProxy(SceneContext& demo, int tab)
{
    if (tab == 0)
        return nullptr;
    const std::wstring name = L"MultiWebCtrlBrowser_" + std::to_wstring(tab);
    const int handle = demo.host.UILib()->FindChildByName(name.c_str(), 0);
    return handle ? static_cast<Kavio::IMultiWebBrowser*>(demo.host.UILib()->GetControl(handle)) : nullptr;
}

void Fill(SceneContext& demo, int, Kavio::IControl* control)
{
    auto* proxy = static_cast<Kavio::IMultiWebBrowser*>(control);
    const std::string line = std::string("Tab proxy alone: Navigate answers ") +
                             (proxy->Navigate(L"http://pages.kavio.test/demo/") ? "true" : "false") +
                             ", its browser window is " + (proxy->GetBrowserWindow() ? "set" : "null");
    demo.note(line.c_str());
}

// By now the mini-browser window's scene has made its window and tab.
void Pose(SceneContext& demo, int, Kavio::IControl*)
{
    const MbStandIn server;
    const ZrStandIn engine;
    const int tab = DemoTab(server);
    Kavio::IMultiWebBrowser* proxy = TabProxy(demo, tab);
    if (!proxy || !engine.module) {
        demo.note("Tab proxy at work: no mini-browser tab");
        return;
    }
    proxy->ExcecuteJSEx(L"", L"var reachedThroughProxy = 'yes';");
    server.RunUntilIdle(5000);
    const std::wstring reached = engine.Evaluate(server.TabPageId(tab), L"typeof reachedThroughProxy");
    const std::string line = "Tab proxy at work: MultiWebCtrlBrowser_" + std::to_string(tab) +
                             ", its script reached the tab's page: " + (reached == L"string" ? "yes" : "no");
    demo.note(line.c_str());
}

void Paint(SceneContext& demo, int, HDC dc, const RECT& area)
{
    const MbStandIn server;
    const ZrStandIn engine;
    const int tab = DemoTab(server);
    Kavio::IMultiWebBrowser* proxy = TabProxy(demo, tab);
    HWND page = proxy && engine.PageWindow ? engine.PageWindow(server.TabPageId(tab)) : nullptr;
    if (!page)
        return;
    // The page fills the window below its tab strip: the window gets the
    // cell's width and the page the cell's height above the answers.
    const SIZE pageSize = {area.right - area.left, area.bottom - area.top - kAnswerHeight};
    const WindowOnScreen shown(GetAncestor(page, GA_ROOT), SIZE{pageSize.cx, pageSize.cy + MB_STRIP_HEIGHT});
    server.RunUntilIdle(5000);
    engine.RunUntilIdle(5000);
    shown.Repaint(300);
    const RECT pageArea = {area.left, area.top, area.right, area.top + pageSize.cy};
    if (!shown.CopyClient(page, dc, POINT{area.left, area.top}, pageSize) || ShowsNothing(dc, pageArea)) {
        // Said as it is: the page's title read from the page process instead.
        const int pageId = server.TabPageId(tab);
        const std::wstring text = L"The page of tab " + std::to_wstring(tab) + L" runs in the engine's page process " +
                                  std::to_wstring(engine.PageProcessId(pageId)) +
                                  L"; the screen shows nothing of its window.\nIts title, read from the page: \"" +
                                  engine.Evaluate(pageId, L"document.title") + L"\"";
        WriteOver(dc, pageArea, text.c_str());
        demo.note("Tab proxy at work: the screen shows nothing of its tab's page (another process's window)");
    }

    const bool reached = engine.Evaluate(server.TabPageId(tab), L"typeof reachedThroughProxy") == L"string";
    wchar_t answers[256];
    swprintf(answers, 256, L"MultiWebCtrlBrowser_%d: Navigate %ls, browser window %ls\nExcecuteJSEx %ls tab %d's page",
             tab, proxy->Navigate(L"http://pages.kavio.test/demo/") ? L"true" : L"false",
             proxy->GetBrowserWindow() ? L"set" : L"null", reached ? L"reached" : L"did not reach", tab);
    WriteOver(dc, RECT{area.left, area.bottom - kAnswerHeight, area.right, area.bottom}, answers);
}

const SceneRegistrar kScene({kMultiWebBrowser, SIZE{320, 200}, nullptr, &Fill, &Pose, nullptr, false, &Paint});

} // namespace

} // namespace kvldemo
