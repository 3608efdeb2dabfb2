// The software-restriction policy probe: whether a rule of the local machine's
// group policy forbids the page process, the client's install folder or the
// client executable. It only reads; it changes no policy.
//
// The Blink browser control runs it once per process and, when the answer is not
// PolicyNoRule, reports it as the policy result of its launch record (step 6).
#pragma once

#include "web/policy/PolicyRules.h"

namespace Kavio::Policy {

// Besides the bits of PolicyRules.h:
enum : int {
    PolicyNoRule = 0,
    PolicyRegistryUnavailable = -1, // no policy object, machine policy or key, or an unreadable policy key
    PolicyProbeFault = -2,          // a fault inside the probe, such as a rule without an element it needs
};

// The probe behind its guard: never throws, answers PolicyProbeFault for any
// fault inside. COM is initialised on the calling thread for the call when it is
// not yet (and left as it was found).
int RunSoftwareRestrictionProbe() noexcept;

// The probe itself; throws on a fault. Logs "[CZRlinkWebBrowser] GetSrpDisableAppPath
// fail" at level 0 when it answers PolicyRegistryUnavailable.
int SoftwareRestrictionProbe();

// {"zel_browser.exe", GetInstallFolderName(), "zrclient.exe"}, as written.
PolicyProbeNames ProbeNames();
// The last folder name of the host executable's path; empty for a drive's root.
std::wstring GetInstallFolderName();

} // namespace Kavio::Policy
