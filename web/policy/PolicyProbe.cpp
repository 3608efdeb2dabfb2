/*
 * Runs the probe in two layers: the outer one joins COM and turns anything thrown into
 * PolicyProbeFault, the inner one reads both rule lists and checks them against three names. Lists
 * that cannot be read end the probe before a rule is checked.
 */
#include "web/policy/PolicyProbe.h"

#include "framework/hostaccess/FactoryLocation.h"
#include "framework/hostaccess/HostLog.h"
#include "web/policy/PolicyRegistry.h"

#include <objbase.h>

namespace Kavio::Policy {

namespace {

// Joins the thread's apartment for a scope, or makes one and ends it again.
class ComScope {
public:
    // The call fails on a thread that already has another apartment model; COM is usable there all
    // the same, and CoUninitialize must then not run.
    ComScope() : m_initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope()
    {
        if (m_initialised)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool m_initialised; // S_OK and S_FALSE both count and are balanced
};

} // namespace

std::wstring GetInstallFolderName()
{
    const wchar_t* folder = GetExeDirectory(); // "C:" for a drive's root
    const wchar_t* slash = FindLastChar(folder, L'\\');
    // "D:\Games\Client" gives "Client"; "D:" has no backslash and gives an empty name.
    return slash ? std::wstring(slash + 1) : std::wstring();
}

PolicyProbeNames ProbeNames()
{
    return {L"zel_browser.exe", GetInstallFolderName(), L"zrclient.exe"};
}

int SoftwareRestrictionProbe()
{
    const PolicyProbeNames names = ProbeNames();
    std::vector<std::wstring> srpPaths;
    std::vector<std::wstring> appLockerRules;
    if (!ReadLocalPolicyRules(srpPaths, appLockerRules)) {
        ControlLogFormat(0, L"[CZRlinkWebBrowser] GetSrpDisableAppPath fail");
        return PolicyRegistryUnavailable;
    }
    return CheckSrpPathRules(srpPaths, names) | CheckAppLockerRules(appLockerRules, names);
}

int RunSoftwareRestrictionProbe() noexcept
{
    try {
        // Outlives the probe call, so the COM pointers made inside are released before
        // CoUninitialize.
        const ComScope com;
        return SoftwareRestrictionProbe();
    } catch (...) {
        return PolicyProbeFault;
    }
}

} // namespace Kavio::Policy
