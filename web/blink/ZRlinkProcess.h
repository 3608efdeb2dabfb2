// What all Blink browser controls of the process share. Host UI thread only.
#pragma once

#include <engines/blink/BlinkEngine.h>

namespace Kavio::ZRlink {

// The error pages' folder on the web: loadFailed.html (a page that fills its
// window), loadFailed2.html (a page that lies lower) and loadFailed3.html (a
// sub-frame).
inline constexpr wchar_t ErrorPageBase[] = L"http://pages.kavio.test/web_load_failed/";

struct ProcessState {
    // Set by the first engine load that succeeds; never released (the engine
    // library stays loaded, and at process exit it may be unloaded first).
    ::Blink::IBlinkEngine* engine = nullptr;
    // Cleared by the first page host set-up without the remote-debugging switch,
    // which calls IBlinkEngine::Operation4 once.
    bool noSwitch = true;
    int remoteDebuggingUsers = 0;
    int groupCounter = 500000;
    int relaunchCounter = 103;
    // Copied into the first control's launch record, then cleared.
    bool firstBrowser = true;
    // Page hosts that exist: counted when one is made, and again when Close
    // gives it back, so a failed set-up leaves the count as it was.
    int livePageHosts = 0;
};

ProcessState& Process();

} // namespace Kavio::ZRlink
