// The Blink browser control: one windowless page, the demo page the engine
// serves, painted from the engine's frames on the control's draw layer. Once
// the page is there the host calls into it through the bridge, and the page
// shows what it received in its title.
#include "demo/scenes/Scene.h"

#include <kavio/ZRlinkWebBrowser.h>

namespace {

const unsigned kBlinkBrowser = 0x01F0000A;
const unsigned PROP_INIT_URL = 0x10020C, PROP_WIN_MODE = 0x1100106;

void Configure(kvldemo::SceneContext&, Kavio::IVariableParam* bag)
{
    bag->SetInt(PROP_WIN_MODE, 0);
    bag->SetString(PROP_INIT_URL, L"http://pages.kavio.test/demo/");
}

// The page runs in a process of its own: its answers come through the UI
// thread's messages, which the scene lets run for a moment.
void Pose(kvldemo::SceneContext& demo, int, Kavio::IControl* control)
{
    if (!control)
        return;
    static_cast<Kavio::IZRlinkWebBrowser*>(control)->ExcecuteJS(L"host call", L"{\"from\":\"the host\"}");
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 400) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    demo.note("Blink browser: windowless, http://pages.kavio.test/demo/, on_hostapp_callback('host call', ...)");
}

const kvldemo::SceneRegistrar kScene({kBlinkBrowser, {320, 200}, &Configure, nullptr, &Pose});

} // namespace
