#include "web/blink/ZRlinkWebBrowser.h"

#include "framework/component/Registrars.h"
#include "framework/hostaccess/HostLog.h"
#include "web/blink/EngineSettings.h"
#include "web/blink/ZRlinkProcess.h"
#include "web/common/LogRedaction.h"
#include "web/pagecommands/SavedDataStore.h"
#include "web/recordlog/RecordLogger.h"

#include <kavio/Canvas.h>
#include <kavio/ControlTree.h>
#include <kavio/HostServices.h>
#include <kavio/LayerManager.h>
#include <kavio/UILib.h>
#include <kavio/UILibEvent.h>
#include <kavio/VariableParam.h>

#include <cwchar>
#include <cwctype>

namespace Kavio {

namespace {

BrowserTickSource g_tickSource = nullptr;

constexpr DWORD kTrimIntervalMs = 30000;
constexpr SIZE_T kTrimMinimum = 0x1E00000; // 30 MiB
constexpr SIZE_T kTrimMaximum = 0x5000000; // 80 MiB

// Case-insensitive search for an ASCII word.
bool ContainsNoCase(const std::wstring& text, const wchar_t* word)
{
    const size_t length = std::wcslen(word);
    if (text.size() < length)
        return false;
    for (size_t at = 0; at + length <= text.size(); ++at) {
        size_t i = 0;
        while (i < length && std::towlower(text[at + i]) == std::towlower(word[i]))
            ++i;
        if (i == length)
            return true;
    }
    return false;
}

// Parses "RGB:r,g,b" into 0x01RRGGBB; each number is taken as it is, without a
// range test, as the host has always done.
bool ParsePackedColor(const wchar_t* text, DWORD* out)
{
    int red = 0, green = 0, blue = 0;
    if (std::swscanf(text, L"RGB:%d,%d,%d", &red, &green, &blue) != 3)
        return false;
    *out = (1u << 24) | (static_cast<DWORD>(red) << 16) | (static_cast<DWORD>(green) << 8) |
           static_cast<DWORD>(blue);
    return true;
}

} // namespace

DWORD BrowserTicks()
{
    return g_tickSource ? g_tickSource() : GetTickCount();
}

void SetBrowserTickSource(BrowserTickSource source)
{
    g_tickSource = source;
}

// ---- Life

CZRlinkWebBrowser::CZRlinkWebBrowser()
    : m_engineFolder(ZRlink::ReadEngineFolder())
    , m_creatorThread(GetCurrentThreadId())
    , m_lastTrimTick(BrowserTicks())
    , m_sink(*this)
    , m_comm(*this, m_pLifetime)
    , m_commands(*this, m_pLifetime, SavedDataStore::OfType(ZRlinkWebBrowserId))
    , m_bridge(*this)
{
    m_qos.kind = Qos::QosKindBlink;
    if (IHostLogger* logger = GetHostLogger())
        RecordLogger::Instance()->SetLevel(RecordLogger::MapHostLevel(logger->GetLevel()));
    if (m_drawLayer) {
        m_drawLayer->SetVisible(1);
        m_drawLayer->AddDrawListener(this, 0);
    }
}

template <class Result, class Body>
Result CZRlinkWebBrowser::Operation(const wchar_t* name, Result fallback, Body&& body)
{
    return Fenced(ReportSite(), name, fallback, [&] {
        CoreHold hold(m_pLifetime);
        return body();
    });
}

template <class Body>
void CZRlinkWebBrowser::Operation(const wchar_t* name, Body&& body)
{
    Fenced(ReportSite(), name, [&] {
        CoreHold hold(m_pLifetime);
        body();
    });
}

// ---- Properties

void CZRlinkWebBrowser::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    if (Gone())
        return;
    if (bag->HasString(PROP_ZRLINK_INIT_URL) && bag->GetStringLength(PROP_ZRLINK_INIT_URL) > 0) {
        if (const wchar_t* url = bag->GetStringPtr(PROP_ZRLINK_INIT_URL)) {
            m_initUrl = url;
            Navigate(m_initUrl.c_str());
            if (Gone())
                return;
        }
    }
    struct IntProperty {
        unsigned id;
        int* member;
        bool remove;
    };
    const IntProperty ints[] = {
        {PROP_ZRLINK_HAVE_MENU, &m_haveMenu, true},
        {PROP_ZRLINK_HAVE_SCROLL, &m_haveScroll, true},
        {PROP_ZRLINK_ENABLE_F5, &m_enableF5, true},
        {PROP_ZRLINK_ENABLE_SELECT_ALL, &m_enableSelectAll, true},
        {PROP_ZRLINK_WIN_MODE, &m_winMode, true},
        {PROP_ZRLINK_MULTI_PROCESS, &m_multiProcess, false},
        {PROP_ZRLINK_FORCE_GROUP_ID, &m_forceGroupId, true},
    };
    for (const IntProperty& property : ints) {
        if (bag->HasInt(property.id))
            *property.member = bag->GetInt(property.id, property.remove ? 1 : 0);
    }
    if (bag->HasString(PROP_ZRLINK_BACKGROUND_COLOR)) {
        wchar_t text[64] = {};
        bag->GetString(PROP_ZRLINK_BACKGROUND_COLOR, text, 64, 1);
        ParsePackedColor(text, &m_backgroundColor);
    }
}

// ---- IZRWebBrowser

void CZRlinkWebBrowser::ExcecuteJS(const wchar_t* function, const wchar_t* jsonText)
{
    Operation(L"ExcecuteJS", [&] { m_bridge.ExcecuteJS(function, jsonText); });
}

void CZRlinkWebBrowser::ExcecuteJSEx(const wchar_t* function, const wchar_t* parameter)
{
    Operation(L"ExcecuteJSEx", [&] { m_bridge.ExcecuteJSEx(function, parameter); });
}

bool CZRlinkWebBrowser::Navigate(const wchar_t* url)
{
    return Operation(L"Navigate", false, [&] {
        if (!url || !*url)
            return false;
        std::wstring target = url;
        ControlLogFormat(1, L"[CZRlinkWebBrowser]Navigate,browser_id=%d, lpzUrl=%ls", m_nHandle,
                         RedactLogArgument(target).c_str());
        if (!ContainsNoCase(target, L"about:blank") && !ContainsNoCase(target, L"http:") &&
            !ContainsNoCase(target, L"https:") && !ContainsNoCase(target, L"file:"))
            target = L"file://" + target;
        bool accepted = false;
        if (m_browser) {
            m_previousUrl = m_currentUrl;
            m_currentUrl = target;
            VARIANT address, empty;
            VariantInit(&address);
            VariantInit(&empty);
            V_VT(&address) = VT_BSTR;
            V_BSTR(&address) = SysAllocStringLen(target.data(), static_cast<UINT>(target.size()));
            const HRESULT hr = V_BSTR(&address) ? m_browser->Navigate2(&address, &empty, &empty, &empty, &empty)
                                                : E_OUTOFMEMORY;
            VariantClear(&address);
            if (FAILED(hr)) {
                ControlLogFormat(1, L"[CZRlinkWebBrowser]Navigate fail,browser_id=%u", m_nHandle);
            } else {
                m_qos.navigateCallTick = GetTickCount();
                accepted = true;
            }
        }
        if (m_engineState) {
            m_qos.step = Qos::QosStepNavigate;
            ReportBrowserQOS("");
        }
        return accepted;
    });
}

HWND CZRlinkWebBrowser::GetBrowserWindow()
{
    return Operation(L"GetBrowserWindow", static_cast<HWND>(nullptr), [&]() -> HWND {
        if (!m_pageHost)
            return nullptr;
        Policy::ComRef<IWebBrowser2> browser;
        if (FAILED(m_pageHost->GetWebBrowser(browser.put())) || !browser)
            return nullptr;
        SHANDLE_PTR window = 0;
        if (FAILED(browser->get_HWND(&window)))
            return nullptr;
        return reinterpret_cast<HWND>(window);
    });
}

void CZRlinkWebBrowser::ShowBrowser(bool show)
{
    Operation(L"Show", [&] {
        ControlLogFormat(1, L"[CZRlinkWebBrowser]Show,browser_id=%d,show=%d", m_nHandle, show ? 1 : 0);
        if (HWND window = GetBrowserWindow(); IsWindow(window))
            ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    });
}

void CZRlinkWebBrowser::Close()
{
    Operation(L"Close", [&] {
        ControlLogFormat(1, L"[CZRlinkWebBrowser]Close,browser_id=%d,parent=%x", m_nHandle, m_parentForLogs);
        // The listener goes from the handle it was added on: the tree may have
        // changed since, and another ancestor never had it.
        if (m_listenHandle != 0) {
            if (IUILib* lib = UILib())
                lib->RemoveUIEventListener(m_listenHandle, static_cast<IUILibEvent*>(this));
            m_listenHandle = 0;
        }
        m_closed = true;
        if (m_clock)
            m_clock->RemoveClockListener(static_cast<IUIClockEvent*>(this));
        if (m_pageHost) {
            if (HWND window = GetBrowserWindow(); IsWindow(window))
                ::SetParent(window, nullptr);
            --ZRlink::Process().livePageHosts;
            m_pageHost->Unadvise(&m_sink);
            m_pageHost->SetRect(0, 0, 0, 0);
            m_pageHost.reset();
            if (m_browser) {
                m_browser->Quit();
                m_browser.reset();
            }
            if (::Blink::IBlinkEngine* engine = ZRlink::Process().engine)
                engine->Operation6(m_debugCookie);
            m_debugCookie = 0;
        }
        CallScript("web_register_center.handle_unregister_all_event", "ssi", "unregister_all_event", "", m_nHandle);
        if (Gone())
            return;
        RecordLogger::Instance()->Flush();
        ControlLogFormat(1, L"[CZRlinkWebBrowser]Close done,browser_id=%d,parent=%x", m_nHandle, m_parentForLogs);
    });
}

void CZRlinkWebBrowser::Stop()
{
    Operation(L"Stop", [&] {
        if (m_browser)
            m_browser->Stop();
    });
}

void CZRlinkWebBrowser::Refresh()
{
    Operation(L"Refresh", [&] {
        ControlLogFormat(1, L"[CZRlinkWebBrowser]Refresh,browser_id=%d", m_nHandle);
        if (m_browser)
            m_browser->Refresh();
        m_comm.CommUnlisten();
    });
}

bool CZRlinkWebBrowser::Reserved72(int, int)
{
    return true;
}

void CZRlinkWebBrowser::SetBrowserRect(const RECT* rect)
{
    Operation(L"SetBrowserRect", [&] {
        if (!rect)
            return;
        RECT copy = *rect;
        static_cast<IControl*>(this)->Move(&copy);
        if (!Gone())
            Relayout();
    });
}

void CZRlinkWebBrowser::TerminateRender()
{
    Operation(L"TerminateRender", [&] {
        ControlLogFormat(1, L"[CZRlinkWebBrowser]TerminateRender,browser_id=%d", m_nHandle);
        m_closed = true;
        if (!m_pageHost)
            return;
        const DWORD processId = BrowserProcessId();
        // The browser window of a page runs in the page process; one that
        // answers with the host's own process (or none) is not ended.
        if (processId == 0 || processId == GetCurrentProcessId()) {
            ControlLogFormat(0, L"[CZRlinkWebBrowser]TerminateRender refused,browser_id=%d,pid:%lu", m_nHandle,
                             processId);
            return;
        }
        const KavioHost::UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
        if (!process)
            return;
        TerminateProcess(process.get(), 0);
        ControlLogFormat(1, L"[CZRlinkWebBrowser]TerminateProcess,browser_id=%d,pid:%d", m_nHandle, processId);
    });
}

void CZRlinkWebBrowser::GoBack()
{
    Operation(L"GoBack", [&] {
        const DWORD id = GetLayerValue();
        ControlLogFormat(1, L"[CZRlinkWebBrowser]GoBack, browser:%d", id);
        if (m_canGoBack && m_browser)
            m_browser->GoBack();
        else
            ControlLogFormat(1, L"[CZRlinkWebBrowser]GoBack failed,browser:%d", id);
    });
}

void CZRlinkWebBrowser::GoForward()
{
    Operation(L"GoForward", [&] {
        const DWORD id = GetLayerValue();
        ControlLogFormat(1, L"[CZRlinkWebBrowser]GoForward, browser:%d", id);
        if (m_canGoForward && m_browser)
            m_browser->GoForward();
        else
            ControlLogFormat(1, L"[CZRlinkWebBrowser]GoForward failed,browser:%d", id);
    });
}

void CZRlinkWebBrowser::SetBackgroundColor(DWORD packedColor)
{
    Operation(L"SetBackgroundColor", [&] {
        if (m_pageHost)
            m_pageHost->SetBackgroundColor(packedColor);
        else
            ControlLogFormat(1, L"[CZRlinkWebBrowser]SetBackgroundColor: web_page_host_ ptr is null");
    });
}

// ---- IControl handlers

// The page is not drawn here: in windowless mode the custom draw layer paints it.
void CZRlinkWebBrowser::ControlDraw(IUICanvas* surface, int x, int y)
{
    if (!surface)
        return;
    RECT rect = ClientRect();
    OffsetRect(&rect, x, y);
    surface->FrameRect(&rect, 0, 255, &rect);
}

// The page's window only; the control stays enabled in the host tree.
void CZRlinkWebBrowser::ControlEnable(BOOL enable)
{
    CoreHold hold(m_pLifetime);
    if (HWND window = GetBrowserWindow(); IsWindow(window))
        EnableWindow(window, enable);
}

void CZRlinkWebBrowser::ControlSetFocus()
{
    CoreHold hold(m_pLifetime);
    ControlLogFormat(1, L"[CZRlinkWebBrowser]SetFocus,browser_id=%d", m_nHandle);
    if (HWND window = GetBrowserWindow(); IsWindow(window))
        ::SetFocus(window);
}

// ---- Core handlers

BOOL CZRlinkWebBrowser::CoreHitTest(int, int, int)
{
    return 0;
}

// The message keys are taken out of the bag: the control does its own handling
// instead of the core's message events.
BOOL CZRlinkWebBrowser::CoreHandleMessage(IVariableParam* message)
{
    if (!message)
        return 0;
    CoreHold hold(m_pLifetime);
    const UINT id = static_cast<UINT>(message->GetInt(MSGKEY_MESSAGE, 1));
    const WPARAM wParam = message->GetDword(MSGKEY_WPARAM, 1);
    const LPARAM lParam = static_cast<LPARAM>(message->GetDword(MSGKEY_LPARAM, 1));
    if (id == WM_CREATE)
        OnCreate();
    else if (id == WM_DESTROY)
        Close();
    if (!Gone() && m_winMode == 0 && m_pageHost)
        m_pageHost->ForwardInputMessage(id, wParam, lParam, m_hiddenParent.get(), 1);
    return 0;
}

void CZRlinkWebBrowser::CoreInitLayers(RECT*)
{
    ILayerHost* host = GetLayerHost();
    if (!host)
        return;
    m_clock = host->GetClock();
    if (m_winMode == 0 && m_drawLayer)
        AddLayerOnTop(static_cast<ILayer*>(m_drawLayer), 0, 0);
}

void CZRlinkWebBrowser::CoreShowLayers(BOOL show, int fadeMs)
{
    CLayerCore::ShowLayers(show, fadeMs);
    ShowBrowser(show != 0);
}

void CZRlinkWebBrowser::CoreOnRectChanged(const RECT*, const RECT*)
{
    Relayout();
}

// ---- Clock

void CZRlinkWebBrowser::HandleClock(int, int handle)
{
    if (handle == 0 || handle != m_nHandle)
        return;
    CoreHold hold(m_pLifetime);
    const DWORD now = BrowserTicks();
    if (m_pageLoaded && now - m_lastTrimTick > kTrimIntervalMs) {
        m_lastTrimTick = now;
        ResetWorkingsetSize();
    }
    m_bridge.CheckTimeouts(now);
}

void CZRlinkWebBrowser::ResetWorkingsetSize()
{
    ControlLogFormat(1, L"[CZRlinkWebBrowser]ResetWorkingsetSize,browser_id=%d", m_nHandle);
    if (!m_pageHost)
        return;
    const KavioHost::UniqueHandle process(OpenProcess(PROCESS_SET_QUOTA, FALSE, BrowserProcessId()));
    if (!process) {
        ControlLogFormat(1, L"[CZRlinkWebBrowser]ResetWorkingsetSize OpenProcess failed!%lu", GetLastError());
        return;
    }
    if (!SetProcessWorkingSetSize(process.get(), kTrimMinimum, kTrimMaximum))
        ControlLogFormat(1, L"[CZRlinkWebBrowser]SetProcessWorkingSetSizeEx failed!%lu", GetLastError());
}

DWORD CZRlinkWebBrowser::BrowserProcessId()
{
    DWORD processId = 0;
    if (HWND window = GetBrowserWindow(); IsWindow(window))
        GetWindowThreadProcessId(window, &processId);
    return processId;
}

// ---- Layout

int CZRlinkWebBrowser::FindWindowedAncestor()
{
    ILayerManager* manager = LayerManager();
    IControlTree* tree = Tree();
    if (!manager || !tree)
        return 0;
    int handle = m_nHandle;
    while (handle != 0 && !IsWindow(manager->GetHWND(handle))) {
        handle = tree->GetParent(handle);
        if (handle == -1)
            handle = 0;
    }
    return handle;
}

RECT CZRlinkWebBrowser::GetPageRect()
{
    RECT rect = {};
    GetRect(&rect, 0);
    if (m_winMode == 0) {
        OffsetRect(&rect, -rect.left, -rect.top);
        return rect;
    }
    if (IControlTree* tree = Tree()) {
        IControl* parent = GetParent();
        tree->MapRect(parent ? parent->GetHandle() : 0, FindWindowedAncestor(), &rect);
    }
    return rect;
}

void CZRlinkWebBrowser::SetSizeToWindow(const RECT& rect)
{
    ControlLogFormat(1, L"[CZRlinkWebBrowser]SetSizeToWindow,browser_id=%d,%d,%d,%d,%d", m_nHandle, rect.left,
                     rect.top, rect.right, rect.bottom);
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
        ControlLogFormat(1, L"[CZRlinkWebBrowser]SetSizeToWindow,invalid rect\xFF01");
        return;
    }
    if (!m_pageHost)
        return;
    m_pageHost->SetRect(rect.left, rect.top, rect.right, rect.bottom);
    m_pageRect = rect;
}

int CZRlinkWebBrowser::Relayout()
{
    const RECT page = GetPageRect();
    if (!EqualRect(&page, &m_pageRect))
        SetSizeToWindow(page);
    if (!m_drawLayer)
        return 0;
    RECT rect = {};
    GetRect(&rect, 0);
    return m_drawLayer->SetSize(rect.right - rect.left, rect.bottom - rect.top);
}

HWND CZRlinkWebBrowser::GetEngineParentWindow()
{
    return m_winMode != 0 ? GetHWND() : m_hiddenParent.get();
}

bool CZRlinkWebBrowser::IsDocumentUrl(const wchar_t* url)
{
    return url && !ContainsNoCase(url, L"about:blank");
}

// ---- Reports

void CZRlinkWebBrowser::ReportBrowserQOS(const std::string& key)
{
    Qos::ReportBrowserQOS(m_qos, *this, key, m_engineState);
}

void CZRlinkWebBrowser::ZelMonitorReport(int appId, int reportId, int value)
{
    Qos::ZelMonitorReport(*this, appId, reportId, value);
}

// ---- Finalisation

void CZRlinkWebBrowser::ControlFinalize()
{
    if (m_drawLayer)
        m_drawLayer->RemoveDrawListener(this);
    m_comm.CommUnlisten();
    Close();
    m_frame.Free();
    m_hiddenParent.reset();
    CEventCore::ComponentFinalize();
    m_thunk.Free();
    m_finalized = true;
    ControlLogFormat(1, L"[CZRlinkWebBrowser]ComponentFinalize,browser_id=%d,parent=%x", m_nHandle, m_parentForLogs);
}

// ---- Registration

void RegisterZRlinkWebBrowser()
{
    RegisterComponent(ZRlinkWebBrowserId, &CreateInstance<CZRlinkWebBrowser>, &DescribeZRlinkWebBrowser);
}

} // namespace Kavio
