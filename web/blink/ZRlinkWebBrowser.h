// CZRlinkWebBrowser: one web page of the Blink engine ("zrclient.dll", which
// runs the page in a process of its own) inside the host. The control owns one
// page host of the engine; in windowed mode the page's browser window lies over
// the control's rectangle, in windowless mode the engine paints the page into
// frames that the control copies and draws on its custom draw layer. Page
// script reaches the host through the bridge (JsBridge.h), the comm center and
// the page commands (web/pagecommands).
//
// Where the work lives: this file's .cpp holds the properties, the operations
// of IZRWebBrowser, the message and clock handling and the control's life;
// ZRlinkEngineStart.cpp the engine load and the page host's set-up, crash
// relaunch and error pages; ZRlinkEvents.cpp the engine's notifications and the
// windowless painting; ZRlinkBridge.cpp the page calls and scripts.
//
// Liveness: every entry point (the host's slots, the engine's sink and method
// calls, the clock, the host's listeners) holds the control while it runs, and
// stops after a call out (a fired event, a host script, a page call handled by
// the host) once the control was released meanwhile or finalised (Gone()). The
// release itself completes when the entry point returns.
//
// Process-wide, on the host UI thread: the engine's class object (never
// released: at process exit the engine library may be gone before this one),
// the count of live page hosts and the counters of page-process groups.
#pragma once

#include "framework/core/EventCore.h"
#include "framework/hostaccess/KavioPtr.h"
#include "framework/scaffold/CustomImpl.h"
#include "framework/scaffold/EventSinks.h"
#include "host/ui/OwnedHandles.h"
#include "web/blink/JsBridge.h"
#include "web/blink/JsCallThunk.h"
#include "web/blink/OffscreenBitmap.h"
#include "web/blink/ZRlinkRegistration.h"
#include "web/commcenter/CommCenterChannel.h"
#include "web/pagecommands/PageCommandSet.h"
#include "web/policy/ComRef.h"
#include "web/qos/QosLaunchRecord.h"
#include "web/qos/QosReports.h"

#include <engines/blink/BlinkEngine.h>
#include <engines/blink/WebPageHost.h>
#include <kavio/HostParts.h>
#include <kavio/ZRlinkWebBrowser.h>

#include <windows.h>
#include <exdisp.h>

#include <string>

namespace Kavio {

// The ticks the control reads (GetTickCount unless a test sets a source).
using BrowserTickSource = DWORD(WINAPI*)();
DWORD BrowserTicks();
void SetBrowserTickSource(BrowserTickSource source);

// The custom draw layer's listener; the layer calls it, so it is fenced. Slot 0
// answers 0, as the Blink control's listeners do.
template <class C>
class TDrawLayerSink : public IEventImpl<ICustomDrawLayerEvent, 0> {
public:
    int OnDraw(IUICanvas* canvas, int x, int y, BYTE alpha, RECT clip) final // 1
    {
        return Fenced(Self().ReportSite(), L"OnDraw", 0, [&] { return Self().HandleDraw(canvas, x, y, alpha, clip); });
    }
    int OnDraw2(IUICanvas*, int, int, BYTE, RECT) final { return 0; } // 2

protected:
    ~TDrawLayerSink() = default;

private:
    C& Self() { return static_cast<C&>(*this); }
};

class CZRlinkWebBrowser final
    : public TCustomImpl<IZRlinkWebBrowser, CZRlinkWebBrowser, CEventCore, ZRlinkWebBrowserId, 1>,
      public TUIEventSink2<CZRlinkWebBrowser, 0>,
      public TUIEventSink<CZRlinkWebBrowser, 0>,
      public TClockSink<CZRlinkWebBrowser, 0>,
      public TDrawLayerSink<CZRlinkWebBrowser>,
      private ICommCenterOwner,
      private IPageCommandOwner,
      private Bridge::IJsBridgeOwner {
public:
    CZRlinkWebBrowser();
    ~CZRlinkWebBrowser() = default;

    // IZRWebBrowser, IZRlinkWebBrowser
    void ExcecuteJS(const wchar_t* function, const wchar_t* jsonText) override;   // 65
    bool Navigate(const wchar_t* url) override;                                   // 66
    HWND GetBrowserWindow() override;                                             // 67
    void ShowBrowser(bool show) override;                                         // 68
    void Close() override;                                                        // 69
    void Stop() override;                                                         // 70
    void Refresh() override;                                                      // 71
    bool Reserved72(int, int) override;                                           // 72
    void SetBrowserRect(const RECT* rect) override;                               // 73
    void TerminateRender() override;                                              // 74
    void ExcecuteJSEx(const wchar_t* function, const wchar_t* parameter) override; // 75
    void GoBack() override;                                                       // 76
    void GoForward() override;                                                    // 77
    void SetBackgroundColor(DWORD packedColor) override;                          // 78

    // Handlers (see TCustomImpl, EventSinks.h)
    void ControlSetProperty(IVariableParam* bag);                     // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);               // IControl 17
    void ControlEnable(BOOL enable);                                  // IControl 22
    void ControlSetFocus();                                           // IControl 25
    void ControlFinalize();                                           // primary 79, core 62
    BOOL CoreHitTest(int x, int y, int reserved);                     // core 4
    BOOL CoreHandleMessage(IVariableParam* message);                  // core 5
    void CoreInitLayers(RECT* rect);                                  // core 6
    void CoreShowLayers(BOOL show, int fadeMs);                       // core 8
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect); // core 22
    void HandleClockTick() {}
    void HandleClock(int reserved, int handle);
    void HandleUIEvent(int handle, IVariableParam* bag);
    void HandleUIEvent(int, int, IVariableParam*) {}
    int HandleDraw(IUICanvas* canvas, int x, int y, BYTE alpha, RECT clip);

    // The engine's event sink (part of the control, not counted: it lives as
    // long as the control). Its slots are fenced and hold the control.
    ::Blink::IUIWebBrowserEvents* EngineSink() { return &m_sink; }

private:
    class EventSink final : public ::Blink::IUIWebBrowserEvents {
    public:
        explicit EventSink(CZRlinkWebBrowser& owner) : m_owner(owner) {}

        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        BOOL STDMETHODCALLTYPE IsCreatorThread() override;
        DWORD STDMETHODCALLTYPE GetCreatorThreadId() override;
        HRESULT STDMETHODCALLTYPE Reserved5(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE OnTitleChanged(const wchar_t* title) override;
        HRESULT STDMETHODCALLTYPE Reserved7(DWORD_PTR) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE Reserved8(DWORD_PTR) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE OnBeforeNavigate(const wchar_t* url) override;
        HRESULT STDMETHODCALLTYPE OnNavigateError(BOOL mainFrame, const wchar_t* frameName, const wchar_t* url,
                                                  int errorCode) override;
        HRESULT STDMETHODCALLTYPE Reserved11(DWORD_PTR) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE OnCommandStateChange(BOOL canGoBack, BOOL canGoForward) override;
        HRESULT STDMETHODCALLTYPE OnDocumentComplete(const wchar_t* url) override;
        HRESULT STDMETHODCALLTYPE OnCrashed(unsigned statusCode) override;
        HRESULT STDMETHODCALLTYPE Reserved15(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE OnOffscreenFrame(HANDLE mapping, HWND view) override;
        HRESULT STDMETHODCALLTYPE OnIFrameDocumentComplete(const wchar_t* frameName, const wchar_t* url) override;
        HRESULT STDMETHODCALLTYPE OnIFrameBeforeNavigate(const wchar_t* frameName, const wchar_t* url) override;
        int STDMETHODCALLTYPE OnOffscreenFrameRect(HANDLE mapping, HWND view, int x, int y, int width,
                                                   int height) override;
        HRESULT STDMETHODCALLTYPE OnCacheFailed(const wchar_t* message) override;
        HRESULT STDMETHODCALLTYPE OnBeforeDownload(const wchar_t* url, const wchar_t* suggestedName) override;
        HRESULT STDMETHODCALLTYPE OnDownloadComplete(int status, const wchar_t* url,
                                                     const wchar_t* localFileName) override;
        HRESULT STDMETHODCALLTYPE Reserved23(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_OK; }
        HRESULT STDMETHODCALLTYPE Reserved24(DWORD_PTR) override { return S_OK; }

    private:
        // Runs a notification fenced, with the control held.
        template <class Result, class Body>
        Result Notify(const wchar_t* operation, Result fallback, Body&& body);

        CZRlinkWebBrowser& m_owner;
    };

    // ---- Engine start-up and page host (ZRlinkEngineStart.cpp)
    void OnCreate();
    bool LoadEngine();
    int GenGroupId();
    DWORD GetHostFlags() const;
    bool CheckDevToolsPak() const;
    static bool IsWindows10();
    void CallPrefetch(BYTE value);
    void AppendSwitches();
    bool CanRelaunch();
    void Relaunch();
    void ShowErrorPage();
    void NavigateIframe(const wchar_t* frameName, const wchar_t* url);

    // ---- Engine notifications and painting (ZRlinkEvents.cpp)
    void OnTitleChanged(const wchar_t* title);
    void OnBeforeNavigate(const wchar_t* url);
    void OnNavigateError(BOOL mainFrame, const wchar_t* frameName, const wchar_t* url, int errorCode);
    void OnCommandStateChange(BOOL canGoBack, BOOL canGoForward);
    void OnDocumentComplete(const wchar_t* url);
    void OnNavigateComplete(const wchar_t* url);
    void OnCrashed(unsigned statusCode);
    HRESULT OnOffscreenFrame(HANDLE mapping, HWND view);
    int OnOffscreenFrameRect(HANDLE mapping, int x, int y, int width, int height);
    void OnIFrameDocumentComplete(const wchar_t* frameName, const wchar_t* url);
    void OnIFrameBeforeNavigate(const wchar_t* frameName, const wchar_t* url);
    void OnCacheFailed(const wchar_t* message);
    void OnBeforeDownload(const wchar_t* url, const wchar_t* suggestedName);
    void OnDownloadComplete(int status, const wchar_t* url, const wchar_t* localFileName);
    // Fires a URL (or title) event: {4: type, 0x1300101: text}, format "osi".
    void FireTextEvent(int eventType, int code, const wchar_t* text);

    // ---- The bridge (ZRlinkBridge.cpp)
    void CreateJsCallback(const wchar_t* name);
    static void STDMETHODCALLTYPE JsCallEntry(void* control, void* engineValue, const wchar_t* name,
                                              const wchar_t* json);
    void OnJsCall(const std::wstring& name, const std::wstring& json);
    void CallEventScript(int code, const char* format, const char* name, const char* json);
    void RunBridgeScript(const std::wstring& script) override;
    bool HandleBridgeCommand(const std::wstring& name, const std::wstring& json) override;
    void ForwardBridgeCall(const std::wstring& name, const std::wstring& json, int dest) override;
    int BridgeLogHandle() override { return m_nHandle; }
    bool BridgeCallEnded() override { return Gone(); }
    void RunCommScript(const std::wstring& script) override { RunBridgeScript(script); }
    int GetCommLogHandle() override { return m_nHandle; }
    CEventCore& PageCore() override { return *this; }
    UILibInfo* PageHostContext() override { return m_pUILibInfo; }
    void SendPageReply(const Json::Value& request, const Json::Value& data, int retCode,
                       const std::string& msg) override;
    void CallHostAppCallback(const std::wstring& function, const std::wstring& json) override;
    bool NavigatePage(const std::wstring& url) override { return Navigate(url.c_str()); }
    std::wstring PreviousPageUrl() override { return m_previousUrl; }
    void RefreshPage() override { Refresh(); }
    void MarkPageClosed() override { m_closed = true; }
    HWND PageWindow() override { return GetEngineParentWindow(); }
    FlashState PageFlashState() override;

    // ---- Shared by the parts
    int FindWindowedAncestor();
    RECT GetPageRect();
    void SetSizeToWindow(const RECT& rect);
    int Relayout();
    HWND GetEngineParentWindow();
    static bool IsDocumentUrl(const wchar_t* url);
    void ResetWorkingsetSize();
    DWORD BrowserProcessId();
    void ReportBrowserQOS(const std::string& key);
    void ZelMonitorReport(int appId, int reportId, int value);
    // Released while an entry point ran, or finalised: the entry point stops.
    bool Gone() const { return ReleasePending() || m_finalized; }
    // Runs an operation of the host's, fenced, with the control held.
    template <class Result, class Body>
    Result Operation(const wchar_t* name, Result fallback, Body&& body);
    template <class Body>
    void Operation(const wchar_t* name, Body&& body);

    // ---- State
    // Properties (their effect comes at the page host's set-up, but for init_url_).
    int m_haveMenu = 0;
    int m_haveScroll = 0;
    int m_winMode = 1;
    int m_enableF5 = 0;
    int m_enableSelectAll = 0;
    int m_multiProcess = 0;
    int m_forceGroupId = -1;
    DWORD m_backgroundColor = 0x011C1E22;
    std::wstring m_initUrl;
    // What the engine last reported.
    int m_canGoBack = 0;
    int m_canGoForward = 0;
    // Printed as "parent=%x" by Close and ComponentFinalize; nothing sets it.
    DWORD m_parentForLogs = 0;
    // The rectangle last given to the page host, in the coordinates of the
    // window that carries the page.
    RECT m_pageRect = {};
    std::wstring m_currentUrl;
    std::wstring m_previousUrl;
    std::wstring m_jsMethodName = L"callcpp";
    std::wstring m_engineFolder;
    int m_subFrameErrors = 0;
    const DWORD m_creatorThread;
    Policy::ComRef<::Blink::IWebPageHost> m_pageHost;
    Policy::ComRef<IWebBrowser2> m_browser;
    JsCallThunk m_thunk;
    Qos::QosLaunchRecord m_qos;
    bool m_pageLoaded = false; // a page other than about:blank completed: the trim runs
    // The Flash plug-in as "get_flash_version" reports it; nothing configures
    // one, so the page hears of none.
    bool m_flashConfigured = false;
    std::wstring m_flashVersion;
    HRESULT m_flashResult = E_FAIL;
    int m_relaunchCount = 0;
    IUIClock* m_clock = nullptr;
    DWORD m_debugCookie = 0;
    DWORD m_lastTrimTick;
    bool m_created = false; // WM_CREATE was handled
    bool m_closed = false;  // no crash relaunch once set
    bool m_finalized = false;
    Qos::EngineStateFunction m_engineState = nullptr;
    // The handle OnCreate added the window-state listener on; 0 when none.
    int m_listenHandle = 0;
    OffscreenBitmap m_frame;
    TKavioPtr<ICustomDrawLayer, 1> m_drawLayer;
    // Windowless mode: the never shown "web_parent" window the page hangs in.
    KavioHost::UniqueWindow m_hiddenParent;
    EventSink m_sink;
    CommCenterChannel m_comm;
    PageCommandSet m_commands;
    Bridge::JsBridge m_bridge;
};

} // namespace Kavio
