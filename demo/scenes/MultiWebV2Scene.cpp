// The mini-browser window's scene: the control opens the server's window on
// the demo page of the Blink engine stand-in (a top-level window of its own,
// so the picture holds the control's frame), gets a tab proxy for the tab,
// and sets the page's title through the window. The report says what the
// tab shows.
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

const SceneRegistrar kScene({kMultiWebV2, SIZE{200, 60}, nullptr, &Fill, nullptr});

} // namespace

} // namespace kvldemo
