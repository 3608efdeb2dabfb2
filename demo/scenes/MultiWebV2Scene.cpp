// The mini-browser window's scene: the control opens the server's window on
// the demo page of the Blink engine stand-in, gets a tab proxy for the tab,
// and sets the page's title through the window. The report says what the
// tab shows; the cell shows the server's window as the screen does, sized to
// the cell: its tab strip and the tab's page, or, where the screen shows
// nothing of the page (a window of the engine's page process), that fact and
// the title read from the page.
#include "demo/ScreenCapture.h"
#include "demo/scenes/Scene.h"

#include "engines/blink/StandInControl.h"
#include "engines/minibrowser/StandInControl.h"

#include <kavio/MultiWebV2.h>
#include <kavio/UILib.h>

#include <string>

namespace kvldemo {

namespace {

constexpr unsigned kMultiWebV2 = 0x01F00011;

std::string Utf8(const std::wstring& text)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], bytes, nullptr,
                            nullptr);
    return out;
}

void Fill(SceneContext& demo, int handle, Kavio::IControl* control)
{
    auto* window = static_cast<Kavio::IMultiWebV2*>(control);
    window->CreateBrowser(L"KVLCustom mini-browser", L"http://pages.kavio.test/demo/");
    const MbStandIn server;
    const ZrStandIn engine;
    if (!server.RunUntilIdle || !server.BrowserCount || server.BrowserCount() == 0) {
        demo.note("Mini-browser window: no server");
        return;
    }
    server.RunUntilIdle(5000);
    const int browser = server.BrowserId(0);
    const int tab = server.TabCount(browser) > 0 ? server.TabId(browser, 0) : 0;
    window->ExcecuteJSEx(tab, L"", L"document.title = 'Titled by the host through its window';");
    server.RunUntilIdle(5000);
    const std::wstring proxy = L"MultiWebCtrlBrowser_" + std::to_wstring(tab);
    const bool hasProxy = demo.host.UILib()->FindChildByName(proxy.c_str(), handle) != 0;
    const std::wstring title =
        engine.module ? engine.Evaluate(server.TabPageId(tab), L"document.title") : L"(no engine)";
    const std::string line = "Mini-browser window: " + std::to_string(server.TabCount(browser)) + " tab(s), " +
                             (hasProxy ? Utf8(proxy) : std::string("no proxy")) + ", the tab's title \"" +
                             Utf8(title) + "\"";
    demo.note(line.c_str());
}

// The server's window, found above the page window of its first tab; null
// when there is none.
HWND ServerWindow(const MbStandIn& server, const ZrStandIn& engine)
{
    if (!server.BrowserCount || server.BrowserCount() == 0 || !engine.PageWindow)
        return nullptr;
    const int browser = server.BrowserId(0);
    if (server.TabCount(browser) == 0)
        return nullptr;
    HWND page = engine.PageWindow(server.TabPageId(server.TabId(browser, 0)));
    return page ? GetAncestor(page, GA_ROOT) : nullptr;
}

void Paint(SceneContext& demo, int, HDC dc, const RECT& area)
{
    const MbStandIn server;
    const ZrStandIn engine;
    HWND window = ServerWindow(server, engine);
    if (!window) {
        demo.note("Mini-browser window: no window to show");
        return;
    }
    const SIZE size = {area.right - area.left, area.bottom - area.top};
    const WindowOnScreen shown(window, size);
    server.RunUntilIdle(5000);
    engine.RunUntilIdle(5000);
    shown.Repaint(300);
    if (!shown.CopyClient(window, dc, POINT{area.left, area.top}, size)) {
        demo.note("Mini-browser window: the screen gave no picture of it");
        return;
    }
    const RECT page = {area.left, area.top + MB_STRIP_HEIGHT, area.right, area.bottom};
    if (ShowsNothing(dc, page)) {
        // Said as it is: the page's title read from the page process instead.
        const int tab = server.TabId(server.BrowserId(0), 0);
        const int pageId = server.TabPageId(tab);
        const std::wstring text = L"Tab " + std::to_wstring(tab) + L"'s page runs in the engine's page process " +
                                  std::to_wstring(engine.PageProcessId(pageId)) +
                                  L"; the screen shows nothing of its window.\nIts title, read from the page: \"" +
                                  engine.Evaluate(pageId, L"document.title") + L"\"";
        WriteOver(dc, page, text.c_str());
        demo.note("Mini-browser window: the screen shows the tab strip, not the page of the other process");
    }
}

const SceneRegistrar kScene({kMultiWebV2, SIZE{320, 200}, nullptr, &Fill, nullptr, nullptr, false, &Paint});

} // namespace

} // namespace kvldemo
