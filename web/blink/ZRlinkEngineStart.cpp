// The Blink browser control's engine: loading it once per process, setting up
// the control's page host in the engine's order, numbering page-process groups,
// relaunching a crashed page and the error pages.
#include "web/blink/ZRlinkWebBrowser.h"

#include "framework/hostaccess/HostLog.h"
#include "web/blink/EngineSettings.h"
#include "web/blink/ZRlinkProcess.h"
#include "web/common/LogRedaction.h"

#include <kavio/UILib.h>

#include <ole2.h>

namespace Kavio {

namespace ZRlink {

ProcessState& Process()
{
    static ProcessState state;
    return state;
}

} // namespace ZRlink

namespace {

const wchar_t kFlashVersion[] = L"18.0.0.209";

const wchar_t kUserAgent[] = L" --user-agent=\"Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like "
                             L"Gecko) Chrome/43.0.2357.130 Safari/537.36 zrlink ";

enum : DWORD {
    kFlagsAlways = 0x248301,
    kFlagNoSelectAll = 0x2,
    kFlagNoF5 = 0x4,
    kFlagMenu = 0x8,
    kFlagSingleProcess = 0x10,
    kFlagNoScroll = 0x40,
    kFlagWindowed = 0x2000,
    kFlagsWindowless = 0x101490,
};

struct OsVersionInfo {
    ULONG size;
    ULONG major;
    ULONG minor;
    ULONG build;
    ULONG platform;
    WCHAR servicePack[128];
};
static_assert(sizeof(OsVersionInfo) == 276, "RTL_OSVERSIONINFOW");

} // namespace

bool CZRlinkWebBrowser::LoadEngine()
{
    ZRlink::ProcessState& process = ZRlink::Process();
    if (process.engine)
        return false;
    OleInitialize(nullptr);
    HMODULE library = LoadLibraryW((m_engineFolder + L"\\zrclient.dll").c_str());
    if (!library)
        return false;
    const auto getClassObject =
        reinterpret_cast<::Blink::GetClassObjectProc>(reinterpret_cast<void*>(GetProcAddress(library, "GetClassObject")));
    if (!getClassObject) {
        FreeLibrary(library);
        return false;
    }
    // Into a local first: what a refusing engine writes into the out-pointer is
    // no class object, and the next control must try the load again.
    ::Blink::IBlinkEngine* engine = nullptr;
    const HRESULT hr = getClassObject(::Blink::CLSID_BlinkEngine, &engine);
    if (FAILED(hr) || !engine) {
        FreeLibrary(library);
        return false;
    }
    process.engine = engine;
    m_engineState = reinterpret_cast<Qos::EngineStateFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetCurrentState")));
    return true;
}

void CZRlinkWebBrowser::CallPrefetch(BYTE value)
{
    const auto prefetch = reinterpret_cast<::Blink::PrefetchProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("zrclient.dll"), "Prefetch")));
    if (prefetch)
        prefetch(value);
    else
        ControlLogFormat(1, L"[CZRlinkWebBrowser]get prefetch failed");
}

// Once per control: a second WM_CREATE would make a second page host over the
// first one's, which nothing would close.
void CZRlinkWebBrowser::OnCreate()
{
    if (m_created)
        return;
    m_created = true;
    ZRlink::ProcessState& process = ZRlink::Process();
    m_qos.firstBrowser = process.firstBrowser ? 1 : 0;
    process.firstBrowser = false;
    const DWORD start = GetTickCount();
    LoadEngine();
    if (m_qos.firstBrowser == 0 && process.livePageHosts == 0)
        CallPrefetch(0);
    if (const int ancestor = FindWindowedAncestor(); ancestor != 0) {
        if (IUILib* lib = UILib()) {
            lib->AddUIEventListener(ancestor, static_cast<IUILibEvent*>(this));
            m_listenHandle = ancestor;
        }
    }
    m_qos.engineLoadMs = static_cast<int>(GetTickCount() - start);
    ::Blink::IBlinkEngine* engine = process.engine;
    if (!engine)
        return;
    if (!IsWindow(GetHWND())) {
        ControlLogFormat(1, L"[CZRlinkWebBrowser]OnCreate failed, invalid hwnd, browser_id=%d", m_nHandle);
        return;
    }
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnCreate,browser_id=%d,parent_hwnd=%x", m_nHandle,
                     static_cast<unsigned>(reinterpret_cast<UINT_PTR>(GetEngineParentWindow())));

    const HRESULT created = engine->CreateWebPageHost(m_pageHost.put());
    if (FAILED(created) || !m_pageHost) {
        m_pageHost.reset();
        ControlLogFormat(1, L"[CZRlinkWebBrowser]CreateWebPageHost failed,browser_id=%d, res=%d", m_nHandle,
                         static_cast<int>(created));
    } else {
        ++process.livePageHosts;
        m_pageHost->Advise(&m_sink);
        m_pageHost->SetBrowserExePath((m_engineFolder + L"\\zel_browser.exe").c_str());
        const std::wstring redirect = m_engineFolder + L"\\redirecturl.dll";
        m_pageHost->SetRedirectDllPath(redirect.c_str());
        ControlLogFormat(1, L"[CZRlinkWebBrowser]SetRedirectDllPath:%ls", redirect.c_str());
        AppendSwitches();
        CreateJsCallback(m_jsMethodName.c_str());
        m_pageHost->SetHostFlags(GetHostFlags());
        m_pageHost->SetBackgroundColor(m_backgroundColor);
        m_qos.setUpMs = static_cast<int>(GetTickCount() - start) - m_qos.engineLoadMs;
        m_pageHost->SetFlashPlugin(kFlashVersion, (m_engineFolder + L"\\PepperFlash\\pepflashplayer.dll").c_str());
        m_pageHost->SetConfigPath((m_engineFolder + L"\\config.ini").c_str());
        m_pageRect = GetPageRect();
        if (m_winMode == 0 && !m_hiddenParent)
            m_hiddenParent.reset(CreateWindowExW(0, L"Static", L"web_parent", 0, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                                 nullptr, nullptr, nullptr, nullptr));
        const HRESULT initialized = m_pageHost->Initialize(GetEngineParentWindow(), m_pageRect, L"", GenGroupId());
        m_pageHost->GetWebBrowser(m_browser.put());
        m_qos.initialisationMs =
            static_cast<int>(GetTickCount() - start) - m_qos.engineLoadMs - m_qos.setUpMs;
        m_qos.step = Qos::QosStepLaunched;
        ReportBrowserQOS("");
        if (Gone())
            return;
        if (FAILED(initialized)) {
            ControlLogFormat(1, L"[CZRlinkWebBrowser]Initialize failed,browser_id=%d", m_nHandle);
        } else {
            Navigate(m_initUrl.c_str());
            if (Gone())
                return;
            ShowBrowser(true);
            ControlLogFormat(1, L"[CZRlinkWebBrowser]Initialize success,browser_id=%d,custom_id=%d", m_nHandle,
                             GetLayerValue());
        }
    }
    if (m_clock)
        m_clock->AddClockListener(static_cast<IUIClockEvent*>(this), &m_nHandle);
    Qos::ReportRspQosOnce(m_qos, *this, m_engineState);
}

// The remote-debugging switch counts only as a whole argument of the host's
// command line with a port of digits (EngineSettings.h); the group numbers
// (GenGroupId) ask the same question.
void CZRlinkWebBrowser::AppendSwitches()
{
    ZRlink::ProcessState& process = ZRlink::Process();
    const std::wstring debugging = ZRlink::ProcessRemoteDebuggingSwitch();
    if (!debugging.empty()) {
        if (process.remoteDebuggingUsers == 0)
            process.engine->Operation5(&m_debugCookie);
        ++process.remoteDebuggingUsers;
        m_pageHost->AppendSwitch(debugging.c_str());
    } else if (process.noSwitch) {
        process.noSwitch = false;
        process.engine->Operation4();
    }
    m_pageHost->AppendSwitch(L"--watch-plugins");
    if (IsWindows10())
        m_pageHost->AppendSwitch(L"--disable-direct-write");
    m_pageHost->AppendSwitch((kUserAgent + ZRlink::HostExeName() + L"\"").c_str());
    m_pageHost->AppendSwitch(L"--enable-npapi --force-device-scale-factor=1");
    const std::wstring extra = ZRlink::ReadExtraCmd();
    if (!extra.empty())
        m_pageHost->AppendSwitch(extra.c_str());
}

DWORD CZRlinkWebBrowser::GetHostFlags() const
{
    DWORD flags = kFlagsAlways;
    if (m_enableSelectAll == 0)
        flags |= kFlagNoSelectAll;
    if (m_enableF5 == 0)
        flags |= kFlagNoF5;
    if (m_haveMenu != 0)
        flags |= kFlagMenu;
    if (m_haveScroll == 0)
        flags |= kFlagNoScroll;
    if (m_winMode != 0) {
        flags |= kFlagWindowed;
        if (m_multiProcess == 0 && !CheckDevToolsPak())
            flags |= kFlagSingleProcess;
    } else {
        flags |= kFlagsWindowless;
    }
    return flags;
}

bool CZRlinkWebBrowser::CheckDevToolsPak() const
{
    const HANDLE opened = CreateFileW((m_engineFolder + L"\\devtools_resources.pak").c_str(), GENERIC_READ,
                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const KavioHost::UniqueHandle file(opened == INVALID_HANDLE_VALUE ? nullptr : opened);
    return file && ZRlink::ReadSingleProcessDebug() != 1;
}

bool CZRlinkWebBrowser::IsWindows10()
{
    HMODULE ntdll = LoadLibraryW(L"ntdll.dll");
    if (!ntdll)
        return false;
    using RtlGetVersionProc = LONG(WINAPI*)(OsVersionInfo*);
    const auto getVersion =
        reinterpret_cast<RtlGetVersionProc>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    bool ten = false;
    if (getVersion) {
        OsVersionInfo info = {};
        info.size = sizeof info;
        ten = getVersion(&info) >= 0 && info.major == 10;
    }
    FreeLibrary(ntdll);
    return ten;
}

int CZRlinkWebBrowser::GenGroupId()
{
    ZRlink::ProcessState& process = ZRlink::Process();
    int group = m_forceGroupId != -1 ? m_forceGroupId : static_cast<int>(GetLayerValue());
    if (group == 0 && m_forceGroupId == -1)
        group = process.groupCounter++;
    if (!ZRlink::ProcessRemoteDebuggingSwitch().empty())
        group = 1;
    ControlLogFormat(1, L"[CZRlinkWebBrowser]GenGroupId,group_id=%d,browser_id=%d", group, m_nHandle);
    return group;
}

// ---- Crash relaunch

// The engine parent window of a windowless page is the never shown "web_parent"
// window, whose visibility would forbid every relaunch: there the control's own
// visibility in the host counts instead.
bool CZRlinkWebBrowser::CanRelaunch()
{
    HWND parent = GetEngineParentWindow();
    if (!IsWindow(parent) || m_relaunchCount >= 5 || m_closed || !m_pageHost)
        return false;
    return m_winMode != 0 ? IsWindowVisible(parent) != 0 : IsVisible() != 0;
}

void CZRlinkWebBrowser::Relaunch()
{
    ++m_relaunchCount;
    m_pageRect = GetPageRect();
    ZRlink::ProcessState& process = ZRlink::Process();
    const unsigned group =
        static_cast<unsigned>(GenGroupId()) * 100u + static_cast<unsigned>(process.relaunchCounter++);
    m_pageHost->Initialize(GetEngineParentWindow(), m_pageRect, m_currentUrl.c_str(), static_cast<int>(group));
    ControlLogFormat(1, L"[CZRlinkWebBrowser]relaunch,browser_id=%d,group_id=%u", m_nHandle, group);
    Navigate(m_currentUrl.c_str());
}

// ---- Error pages

void CZRlinkWebBrowser::ShowErrorPage()
{
    ControlLogFormat(0, L"[CZRlinkWebBrowser]ShowErrorPage,broser_id=%d", m_nHandle);
    const std::wstring page = std::wstring(ZRlink::ErrorPageBase) + (m_pageRect.top <= 10 ? L"loadFailed.html" : L"loadFailed2.html");
    if (m_currentUrl != page)
        Navigate(page.c_str());
}

void CZRlinkWebBrowser::NavigateIframe(const wchar_t* frameName, const wchar_t* url)
{
    if (!m_browser || !frameName || !url)
        return;
    VARIANT address, target, empty;
    VariantInit(&address);
    VariantInit(&target);
    VariantInit(&empty);
    V_VT(&address) = VT_BSTR;
    V_BSTR(&address) = SysAllocString(url);
    V_VT(&target) = VT_BSTR;
    V_BSTR(&target) = SysAllocString(frameName);
    if (V_BSTR(&address) && V_BSTR(&target))
        m_browser->Navigate2(&address, &empty, &target, &empty, &empty);
    VariantClear(&address);
    VariantClear(&target);
    ControlLogFormat(1, L"[CZRlinkWebBrowser]NavigateIframe,browser_id=%d,frame=%ls,url=%ls", m_nHandle,
                     RedactLogArgument(frameName).c_str(), RedactLogArgument(url).c_str());
}

} // namespace Kavio
