/*
 * Pumps the calling thread's messages on the engine's behalf.
 */
#include "web/trident/glue/MainParts.h"

#include "web/trident/glue/GlueFence.h"

namespace Kavio {

int CMainParts::RunMessageLoop()
{
    return GlueFenced(L"CMainParts::RunMessageLoop", 0, [] {
        MSG msg;
        for (;;) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            // An error leaves no message to dispatch, and unlike WM_QUIT it posts nothing for the
            // outer loop.
            if (got == -1)
                break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return 0;
    });
}

} // namespace Kavio
