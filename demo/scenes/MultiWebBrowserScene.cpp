// The tab proxy's scene: made by the demo on its own, outside a mini-browser
// window, it stands for no tab; the report shows its fixed answers (the
// mini-browser window's scene shows a proxy at work).
#include "demo/scenes/Scene.h"

#include <kavio/MultiWebBrowser.h>

#include <string>

namespace kvldemo {

namespace {

constexpr unsigned kMultiWebBrowser = 0x01F00012;

void Fill(SceneContext& demo, int, Kavio::IControl* control)
{
    auto* proxy = static_cast<Kavio::IMultiWebBrowser*>(control);
    const std::string line = std::string("Tab proxy alone: Navigate answers ") +
                             (proxy->Navigate(L"http://pages.kavio.test/demo/") ? "true" : "false") +
                             ", its browser window is " + (proxy->GetBrowserWindow() ? "set" : "null");
    demo.note(line.c_str());
}

const SceneRegistrar kScene({kMultiWebBrowser, SIZE{200, 60}, nullptr, &Fill, nullptr});

} // namespace

} // namespace kvldemo
