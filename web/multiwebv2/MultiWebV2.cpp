// The mini-browser window: the server's window, the delegate, the tabs and
// their proxies, the page calls, request tracking and time-outs, the launch
// reports, drawing and finalisation.
#include "web/multiwebv2/MultiWebV2.h"

#include "controls/common/Hosted.h"
#include "framework/bag/VariableParamHolder.h"
#include "framework/component/Fence.h"
#include "framework/component/Registrars.h"
#include "framework/hostaccess/HostLog.h"
#include "web/common/ClientFrame.h"
#include "web/common/LogRedaction.h"
#include "web/common/ScriptText.h"
#include "web/common/WebEvents.h"
#include "web/multiwebv2/MiniBrowserServerWrapper.h"
#include "web/pagecommands/PageScripts.h"
#include "web/qos/QosReports.h"
#include "web/webtabproxy/MultiWebBrowser.h"

#include <kavio/Canvas.h>
#include <kavio/LayerHost.h>
#include <kavio/UIClock.h>
#include <kavio/VariableParam.h>

#include <oleauto.h>

namespace Kavio {

namespace {

// A BSTR copy for one server call.
class BstrCopy {
public:
    explicit BstrCopy(const std::wstring& text) : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
    }
    ~BstrCopy() { SysFreeString(m_text); }
    BstrCopy(const BstrCopy&) = delete;
    BstrCopy& operator=(const BstrCopy&) = delete;
    BSTR get() const { return m_text; }

private:
    BSTR m_text;
};

std::wstring Text(const wchar_t* text)
{
    return text ? std::wstring(text) : std::wstring();
}

std::string Utf8(const std::wstring& text)
{
    return WideToUtf8(text.c_str(), static_cast<int>(text.size()));
}

std::wstring Wide(const std::string& utf8)
{
    return Utf8ToWide(utf8.c_str(), static_cast<int>(utf8.size()));
}

} // namespace

CMultiWebV2::CMultiWebV2()
{
    GetMiniBrowserServerWrapper().Init(&m_delegate);
}

// ---- IMultiWebV2

int CMultiWebV2::CreateBrowser(const wchar_t* first, const wchar_t* second)
{
    return Fenced(ReportSite(), L"CreateBrowser", 1, [&] {
        CoreHold hold(m_pLifetime);
        MiniBrowserServerWrapper& server = GetMiniBrowserServerWrapper();
        const BstrCopy url(Text(second));
        const BstrCopy title(Text(first));
        RECT rect = {0, 0, 1024, 800};
        const int browser = server.CreateBrowser(url.get(), title.get(), &rect, 0, false, false);
        m_window = server.GetWindow(browser);
        ReportLaunch(Qos::QosStepServerWindow);
        return 1;
    });
}

void CMultiWebV2::ExcecuteJSEx(int tabId, const wchar_t* functionName, const wchar_t* parameter)
{
    Fenced(ReportSite(), L"ExcecuteJSEx", [&] {
        CoreHold hold(m_pLifetime);
        const std::wstring function = Text(functionName);
        const std::wstring given = Text(parameter);
        std::wstring script;
        if (function.empty()) {
            script = given;
        } else {
            m_pending.Retire(given, tabId);
            if (!PageFunctionScript(function, given, &script)) {
                ControlLogFormat(1, L"[CMultiWebV2]ExcecuteJSEx refused,tab_id=%d,%ls", tabId,
                                 RedactLogArgument(function).c_str());
                return;
            }
        }
        if (CarriesLogSecret(given))
            ControlLogFormat(1, L"[CMultiWebV2]ExcecuteJSEx,tab_id=%d,%ls", tabId, RedactLogArgument(function).c_str());
        else
            ControlLogFormat(1, L"[CMultiWebV2]ExcecuteJSEx,tab_id=%d,%ls", tabId, script.c_str());
        const BstrCopy text(script);
        GetMiniBrowserServerWrapper().ExecuteJS(tabId, text.get());
    });
}

void CMultiWebV2::ShowWindow()
{
    if (m_window)
        ::ShowWindow(m_window, SW_SHOWMAXIMIZED);
}

// ---- The delegate

template <class Result, class Body>
Result CMultiWebV2::Delegate::Notify(const wchar_t* operation, Result fallback, Body&& body)
{
    return Fenced(m_owner.ReportSite(), operation, fallback, [&] {
        CoreHold hold(m_owner.m_pLifetime);
        if (m_owner.m_finalized)
            return fallback;
        return body();
    });
}

template <class Body>
void CMultiWebV2::Delegate::Notify(const wchar_t* operation, Body&& body)
{
    Notify(operation, 0, [&] {
        body();
        return 0;
    });
}

HRESULT STDMETHODCALLTYPE CMultiWebV2::Delegate::QueryInterface(REFIID, void** out)
{
    if (!out)
        return E_POINTER;
    *out = static_cast<MiniBrowser::IMiniBrowserDelegate*>(this);
    return S_OK;
}

void CMultiWebV2::Delegate::OnBrowserCreated(int browser)
{
    Notify(L"OnBrowserCreated", [&] { ControlLogFormat(1, L"[CMultiWebV2]OnBrowserCreated,browser=%x", browser); });
}

bool CMultiWebV2::Delegate::OnBeforeBrowserClose(int browser)
{
    return Notify(L"OnBeforeBrowserClose", true, [&] {
        ControlLogFormat(1, L"[CMultiWebV2]OnBeforeBrowserClose,browser=%x", browser);
        return true;
    });
}

void CMultiWebV2::Delegate::OnBrowserDestroyed(int browser)
{
    Notify(L"OnBrowserDestroyed", [&] { m_owner.OnBrowserDestroyed(browser); });
}

void CMultiWebV2::Delegate::OnTabAdded(int browser, int tabId)
{
    Notify(L"OnTabAdded", [&] { m_owner.OnTabAdded(browser, tabId); });
}

void CMultiWebV2::Delegate::OnTabClosed(int browser, int tabId)
{
    Notify(L"OnTabClosed", [&] { m_owner.OnTabClosed(browser, tabId); });
}

void CMultiWebV2::Delegate::OnRunCallBack(int browser, int tabId, int)
{
    Notify(L"OnRunCallBack",
           [&] { ControlLogFormat(1, L"[CMultiWebV2]OnRunCallBack,browser=%x,tab_id=%d", browser, tabId); });
}

void CMultiWebV2::Delegate::OnJSCall(int, int tabId, const wchar_t* name, const wchar_t* args)
{
    // The texts are the server's for the call only.
    Notify(L"OnJSCall", [&] { m_owner.OnJSCall(tabId, Text(name), Text(args)); });
}

void CMultiWebV2::Delegate::OnShowMainWindow(int)
{
    Notify(L"OnShowMainWindow", [&] { m_owner.CallScript("event_center.send_event", "ss", "SHOW_MAIN_WND", ""); });
}

// ---- Tabs

void CMultiWebV2::OnTabAdded(int browser, int tabId)
{
    ControlLogFormat(1, L"[CMultiWebV2]OnTabAdded,browser=%x,tab_id=%d", browser, tabId);
    IUILib* lib = Lib();
    // Without a handle of its own the proxy would be made a root.
    if (!lib || m_nHandle == 0)
        return;
    const auto known = m_tabs.find(tabId);
    if (known != m_tabs.end()) {
        // The proxy stays a child of the window, but hears nothing more.
        if (CMutiWebBrowser* replaced = FindProxy(known->second))
            replaced->CommUnlisten();
        m_replacedProxies.push_back(known->second);
        m_tabs.erase(known);
    }
    VariableParamHolder bag;
    int handle = 0;
    if (bag) {
        bag->SetDword(0x100000, MultiWebBrowserId);
        const std::wstring name = L"MultiWebCtrlBrowser_" + std::to_wstring(tabId);
        handle = lib->CreateChild(bag, name.c_str(), m_nHandle);
    }
    if (Gone())
        return;
    if (handle != 0) {
        m_tabs[tabId] = handle;
        if (CMutiWebBrowser* proxy = FindProxy(handle))
            proxy->SetOwner(tabId, this);
    } else {
        ControlLogFormat(1, L"[CMultiWebV2]MultiWebCtrlBrowser create failed");
    }
    ReportLaunch(Qos::QosStepTabAdded);
}

void CMultiWebV2::OnTabClosed(int browser, int tabId)
{
    ControlLogFormat(1, L"[CMultiWebV2]OnTabClosed,browser=%x,tab_id=%d", browser, tabId);
    IUILib* lib = Lib();
    if (!lib)
        return;
    m_pending.DropTab(tabId);
    const auto known = m_tabs.find(tabId);
    if (known == m_tabs.end())
        return;
    const int handle = known->second;
    m_tabs.erase(known);
    lib->DestroyChild(handle);
}

void CMultiWebV2::OnBrowserDestroyed(int browser)
{
    ControlLogFormat(1, L"[CMultiWebV2]OnBrowserDestroyed,browser=%x", browser);
    IUILib* lib = Lib();
    if (!lib)
        return;
    // The server's ids of a window that is gone name nothing of ours any more;
    // its handle may be another window's soon.
    m_window = nullptr;
    std::map<int, int> tabs;
    tabs.swap(m_tabs);
    m_pending.Clear();
    for (const auto& tab : tabs) {
        lib->DestroyChild(tab.second);
        if (Gone())
            return;
    }
}

void CMultiWebV2::OnJSCall(int tabId, const std::wstring& name, const std::wstring& args)
{
    if (!Lib() || m_tabs.find(tabId) == m_tabs.end())
        return;
    if (name == L"open_inner_link") {
        OpenInnerLink(*this, Utf8(args));
        return;
    }
    if (name == L"open_game_community") {
        CallScript("event_center.send_event", "ss", "game_menue_event.OPEN_GAME_COMMUNITY", Utf8(args).c_str());
        return;
    }
    CMutiWebBrowser* proxy = ProxyOfTab(tabId);
    if (!proxy)
        return;
    proxy->CommCenterDispatch(name, args);
    if (Gone())
        return;
    const int dest = TrackRequest(tabId, args);
    // What the comm center ran may have closed the tab.
    proxy = ProxyOfTab(tabId);
    if (!proxy)
        return;
    if (dest > 0) {
        proxy->FireTabCall(UIEVENT_WEB_JS_CALL, name, args);
        return;
    }
    const int proxyHandle = m_tabs[tabId];
    CallEventScript(name, args, proxyHandle);
    if (Gone())
        return;
    if (CMutiWebBrowser* notified = ProxyOfTab(tabId))
        notified->FireTabCall(Qos::UIEVENT_WEB_JS_NOTIFY, name, args);
}

int CMultiWebV2::TrackRequest(int tabId, const std::wstring& args)
{
    const Bridge::RequestKeys keys = Bridge::ReadRequestKeys(args);
    if (!keys.parsed)
        return -1;
    m_pending.Add(keys.seqNum, keys.timeout, keys.callbackFunc, GetTickCount(), tabId);
    return keys.dest;
}

// Only the script bound to the code, with no note to the event hub: the UI
// event that follows is the host's notice of the call.
void CMultiWebV2::CallEventScript(const std::wstring& name, const std::wstring& args, int proxyHandle)
{
    if (!GetHostScriptDispatcher())
        return;
    wchar_t function[64] = {};
    if (!GetEventScriptName(MWV2_EVENT_JS_CALLBACK, function, 64))
        return;
    const std::string narrow = ThreadAnsiText(function);
    if (!narrow.empty())
        CallScript(narrow.c_str(), "ossi", ScriptObject(), Utf8(name).c_str(), Utf8(args).c_str(), proxyHandle);
}

CMutiWebBrowser* CMultiWebV2::FindProxy(int handle) const
{
    IUILib* lib = Lib();
    IControl* control = lib && handle != 0 ? lib->GetControl(handle) : nullptr;
    if (!control || control->GetTypeID() != MultiWebBrowserId ||
        !IsLiveComponentOf(control, static_cast<int>(MultiWebBrowserId)))
        return nullptr;
    return static_cast<CMutiWebBrowser*>(static_cast<IMultiWebBrowser*>(control));
}

CMutiWebBrowser* CMultiWebV2::ProxyOfTab(int tabId) const
{
    const auto known = m_tabs.find(tabId);
    return known != m_tabs.end() ? FindProxy(known->second) : nullptr;
}

// ---- Time-outs and reports

void CMultiWebV2::HandleClock(int, int handle)
{
    if (handle != m_nHandle || m_finalized)
        return;
    CoreHold hold(m_pLifetime);
    CheckTimeouts();
}

void CMultiWebV2::CheckTimeouts()
{
    Bridge::PendingJsRequest record;
    if (m_pending.TakeExpired(GetTickCount(), &record))
        SendTimeout(record);
}

void CMultiWebV2::SendTimeout(const Bridge::PendingJsRequest& record)
{
    if (record.callbackFunc.empty())
        return;
    const std::wstring callback = Wide(record.callbackFunc);
    if (m_tabs.find(record.tabId) != m_tabs.end())
        ExcecuteJSEx(record.tabId, callback.c_str(), Wide(Bridge::TimeoutReply(record)).c_str());
    ControlLogFormat(1, L"[CZRlinkWebBrowser]SendTimeout,browser_id=%d,callback=%ls,seq=%ls", m_nHandle,
                     RedactLogArgument(callback).c_str(), RedactLogArgument(Wide(record.seqNum)).c_str());
}

void CMultiWebV2::ReportLaunch(int step)
{
    Qos::ReportLaunch(m_qos, *this, step, GetEngineState());
}

// The Blink engine beside the server, loaded for its state alone; looked for
// again at every report until it is found.
int CMultiWebV2::GetEngineState()
{
    if (!m_engineState) {
        const std::wstring folder = HostExecutableFolder();
        const std::wstring path = folder + L"ZRBlink\\zrclient.dll";
        if (!folder.empty() && path.size() < MAX_PATH) {
            if (HMODULE engine = LoadLibraryW(path.c_str()))
                m_engineState = reinterpret_cast<int (*)()>(
                    reinterpret_cast<void*>(GetProcAddress(engine, "GetCurrentState")));
        }
    }
    return m_engineState ? m_engineState() : 0;
}

// ---- Helpers

bool CMultiWebV2::Gone()
{
    return m_finalized || ReleasePending() || !IsStillHosted(Lib(), m_nHandle, this);
}

// ---- Drawing and core operations

void CMultiWebV2::ControlDraw(IUICanvas* surface, int x, int y)
{
    TCustomImpl::ControlDraw(surface, x, y);
    FrameClientRect(surface, ClientRect(), x, y);
}

BOOL CMultiWebV2::CoreHitTest(int x, int y, int reserved)
{
    CLayerCore::HitTest(x, y, reserved);
    return 0;
}

void CMultiWebV2::CoreInitLayers(RECT* rect)
{
    CTinyCore::InitLayers(rect);
    if (m_clock || !m_pLayerHost)
        return;
    m_clock = m_pLayerHost->GetClock();
    if (m_clock)
        m_clock->AddClockListener(static_cast<IUIClockEvent*>(this), &m_nHandle);
}

void CMultiWebV2::ControlFinalize()
{
    m_finalized = true;
    for (const auto& tab : m_tabs) {
        if (CMutiWebBrowser* proxy = FindProxy(tab.second))
            proxy->ClearOwner();
    }
    for (int handle : m_replacedProxies) {
        if (CMutiWebBrowser* proxy = FindProxy(handle))
            proxy->ClearOwner();
    }
    TCustomImpl::ControlFinalize();
    GetMiniBrowserServerWrapper().Uninit();
    if (m_clock)
        m_clock->RemoveClockListener(static_cast<IUIClockEvent*>(this));
    m_clock = nullptr;
    ControlLogFormat(1, L"[CMultiWebV2]ComponentFinalize");
}

void RegisterMultiWebV2()
{
    RegisterComponent(MultiWebV2Id, &CreateInstance<CMultiWebV2>, &DescribeMultiWebV2);
}

} // namespace Kavio
