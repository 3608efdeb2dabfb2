// The stand-ins' loops that wait for their pages serve the thread's messages
// in between.
#pragma once

#include <windows.h>

namespace StandIn {

// Dispatches the messages waiting on this thread. False when one was
// WM_QUIT: it is posted again for the loop that owns the thread.
inline bool DispatchWaitingMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

} // namespace StandIn
