// The launch and quality record of a browser control (the Blink control, the
// Trident control and the mini-browser window each own one, as a member). The
// control fills the fields as its page comes up; at each reporting step the
// record becomes one compact JSON text for the host (QosReports.h).
//
// Fields keep their values across reports, so a later report repeats what was
// not refreshed; only the text value is emptied by every build.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Kavio::Qos {

enum : int32_t {
    QosKindTrident = 1,          // the Trident control and the mini-browser window
    QosKindBlink = 2,            // set by the Blink control's constructor
    QosKindBlinkCacheFailed = 5, // a Blink control after an engine cache failure, from then on
};

// Reporting steps. There is no step 5: a cache failure changes the kind instead.
enum : int32_t {
    QosStepLaunched = 1,     // page host or browser created and initialised
    QosStepDocument = 2,     // first document completion after a navigation, or a navigation error
    QosStepCrashed = 3,      // the page process crashed
    QosStepSubFrame = 4,     // a sub-frame with a start tick completed; the report's key is its URL
    QosStepPolicy = 6,       // the policy probe answered non-zero (once per process)
    QosStepServerWindow = 7, // the mini-browser window's server window was created
    QosStepNavigate = 8,     // a navigation request of the Blink control that holds the engine state
    QosStepTabAdded = 9,     // a tab was added to the mini-browser window
};

struct QosLaunchRecord {
    int32_t step = QosStepLaunched;
    int32_t kind = QosKindTrident;
    int32_t firstBrowser = 0;          // 1 in the first Blink, or first Trident, control of the process
    int32_t engineLoadMs = 0;          // creation start to the end of the engine load
    int32_t initialisationMs = 0;      // end of the set-up to the end of the page initialisation
    int32_t setUpMs = 0;               // end of the engine load to the end of the configuration
    uint32_t navigateCallTick = 0;     // GetTickCount of an accepted navigation; 0 = none pending
    uint32_t beforeNavigateTick = 0;   // GetTickCount of the engine's before-navigate notification
    uint32_t documentCompleteTick = 0; // GetTickCount of the document completion
    int32_t errorCode = 0;             // the navigation error; 0 after a completed document
    int32_t crashStatus = 0;           // the engine's status code of a page-process crash
    int32_t policyResult = 0;          // the software-restriction probe's answer
    int32_t engineState = 0;           // the Blink engine's GetCurrentState(), taken at each report
    // Per sub-frame URL (UTF-8), the tick of its last before-navigate notification.
    std::map<std::string, uint32_t> subFrameStartTicks;
    std::string textValue;             // UTF-8 URL of the completed or failed document

    // The report: {"int_count":13,"int_val":[...],"oc_type":0,"qos_report_id":12440,
    // "str_count":1,"str_val1":...} written by jsoncpp's FastWriter, members in byte
    // order of their names, followed by one line feed. int_val holds step, kind,
    // first-browser flag, the three times, A, error code, 0 (reserved, never
    // written), crash status, B, policy result and engine state.
    //   Step 4: A = B = now - the start tick stored under key (0 when none), and
    //           str_val1 is key.
    //   Others: A = document-complete - navigate-call tick, B = document-complete -
    //           before-navigate tick, and str_val1 is the text value; key is unused.
    // Differences wrap at 32 bits and are signed. A difference with a tick that
    // is 0 (never set, or cleared) is 0.
    // Empties the text value, also when the build fails; throws only when memory
    // runs out.
    std::string ToJson(const std::string& key);
};

} // namespace Kavio::Qos
