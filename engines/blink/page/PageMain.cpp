// zel_browser.exe: the page process of the Blink engine stand-in. Started by
// zrclient.dll with the collected switches and its own page switches
// (--zr-host-channel, --zr-host-pid, --zr-generation, --zr-parent,
// --zr-rect, --zr-flags, --zr-background); it ends on the host's quit
// command (exit code 0), when the host process ends (0), or when a test asks
// it to crash (the code asked for). It cannot start: 1 without the page
// switches, 2 without its channel or script heap, 3 when the host process
// cannot be watched, 4 without its window, 5 out of memory.
#include "engines/blink/page/PageApp.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        ZelPage::PageOptions options;
        if (!ZelPage::ParsePageOptions(GetCommandLineW(), options))
            return 1;
        ZelPage::PageApp app(options);
        return app.Run();
    } catch (...) {
        return 5;
    }
}
