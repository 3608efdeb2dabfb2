// The Trident browser control's scene: a page of the demo's own, shown by
// the engine stand-in in its page window, a real child of the demo's window
// (the picture holds the control's frame; the report says what the page
// showed).
//
// The engine keeps the library's delegate until it shuts down, and the
// library stays loaded while it does: once the page has been read, the scene
// shuts the stand-in engine down, as a host's engine does at its end, so that
// the demo can unload the library afterwards.
#include "demo/scenes/Scene.h"

#include "engines/trident/TridentStandIn.h"

#include <cstdio>
#include <string>

namespace kvldemo {

namespace {

constexpr unsigned kTridentBrowser = 0x01F00001;
constexpr unsigned PROP_INIT_URL = 0x10020C;
constexpr wchar_t kPageName[] = L"\\trident-page.html";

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

// The page: a title, and a script that writes what it found of the host
// into the document's title once it ran.
void Configure(SceneContext& demo, Kavio::IVariableParam* bag)
{
    const std::wstring path = demo.dataFolder + kPageName;
    if (FILE* file = _wfopen(path.c_str(), L"wb")) {
        std::fputs("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Trident page</title>"
                   "<script>document.title = 'Trident page, external.callcpp is ' + typeof external.callcpp;"
                   "</script></head><body><p>Shown by the Trident engine.</p></body></html>",
                   file);
        std::fclose(file);
    }
    bag->SetString(PROP_INIT_URL, path.c_str());
}

void Pose(SceneContext& demo, int, Kavio::IControl*)
{
    TridentStandIn engine;
    if (!engine.RunUntilIdle || !engine.Shutdown) {
        demo.note("Trident browser: no engine");
        return;
    }
    engine.RunUntilIdle(5000);
    const int browser = engine.LastBrowserId();
    const std::string line = "Trident browser: \"" + Utf8(engine.Evaluate(browser, L"", L"document.title")) +
                             "\" from " + Utf8(engine.DocumentUrl(browser));
    demo.note(line.c_str());
    engine.Shutdown();
    demo.note("Trident browser: the engine shut down and let go of the library");
}

const SceneRegistrar kScene({kTridentBrowser, SIZE{300, 120}, &Configure, nullptr, &Pose});

} // namespace

} // namespace kvldemo
