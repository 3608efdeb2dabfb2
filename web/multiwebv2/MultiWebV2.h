// CMultiWebV2: the host's handle on a top-level browser window with tabs that
// the mini-browser server runs (MiniBrowserServerWrapper.h); in the host's
// layout it draws only a black frame. Every control registers its own
// delegate with the server at construction and ends the registration at
// finalisation. For every tab the server adds, the control makes one tab
// proxy child (web/webtabproxy), through which host scripts address the tab,
// and destroys it when the tab closes. A tab's page calls reach the host:
// link and community commands as host scripts; everything else through the
// proxy's comm-center channel, then as script event 48 and UI event
// 0x1300116, or UI event 0x1300109 for a positive "dest", both fired on the
// proxy. Requests that carry "seq_num" and a positive "timeout" wait for the
// host's ExcecuteJSEx; those left unanswered get the time-out reply on the
// host clock, one per tick. Launch steps 7 and 9 are reported to the host.
//
// Where the window departs from a plain reading of its rules, on purpose:
// - a waiting request is named by its tab and its seq_num (every page
//   numbers its own requests), and a closed tab's requests are dropped with
//   it (tab ids come back);
// - a callback name becomes code only as a plain or dotted identifier, and
//   a parameter only as one JSON value (web/common/ScriptText.h): the
//   time-out reply's page-chosen callback_func, and the host's function of
//   ExcecuteJSEx, are refused otherwise;
// - delegate slot 3 is an ordinary operation that does nothing: the table
//   has no destructor;
// - a tab reported twice ends the broadcast registrations of the proxy it
//   replaces; the window handle is forgotten when the browser is destroyed;
//   every proxy made loses its owner when the window is finalised;
// - a proxy is recognised by its type id and its record in the module's
//   live-component map, never by a C++ run-time type test;
// - page JSON is read with each member's type tested before use;
// - scripts that carry a credential are logged by their function name only.
//
// Liveness: every entry point (the host's slots, the server's delegate calls,
// the clock) holds the control while it runs, and stops after a call out to
// the host once the control was released meanwhile or finalised.
#pragma once

#include "framework/core/EventCore.h"
#include "framework/scaffold/CustomImpl.h"
#include "framework/scaffold/EventSinks.h"
#include "web/blink/BridgeRequests.h"
#include "web/multiwebv2/MultiWebV2Registration.h"
#include "web/qos/QosLaunchRecord.h"

#include <engines/minibrowser/MiniBrowserDelegate.h>
#include <kavio/MultiWebV2.h>

#include <map>
#include <string>
#include <vector>

namespace Kavio {

class CMutiWebBrowser;

class CMultiWebV2 final : public TCustomImpl<IMultiWebV2, CMultiWebV2, CEventCore, MultiWebV2Id, 1>,
                          public TClockSink<CMultiWebV2> {
public:
    CMultiWebV2();
    ~CMultiWebV2() = default;

    // IMultiWebV2
    int CreateBrowser(const wchar_t* first, const wchar_t* second) override;                       // 65
    void ExcecuteJSEx(int tabId, const wchar_t* functionName, const wchar_t* parameter) override;  // 66
    void ShowWindow() override;                                                                     // 67

    // Handlers (see TCustomImpl, EventSinks.h)
    void ControlDraw(IUICanvas* surface, int x, int y);               // IControl 17
    void ControlFinalize();                                           // primary 68, core 62
    BOOL CoreHitTest(int x, int y, int reserved);                     // core 4
    void CoreInitLayers(RECT* rect);                                  // core 6
    void HandleClockTick() {}
    void HandleClock(int reserved, int handle);

    // The delegate the control registers with the server (part of it).
    MiniBrowser::IMiniBrowserDelegate* ServerDelegate() { return &m_delegate; }

private:
    // The server's calls, each fenced, with the control held; none after
    // finalisation.
    class Delegate final : public MiniBrowser::IMiniBrowserDelegate {
    public:
        explicit Delegate(CMultiWebV2& owner) : m_owner(owner) {}

        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        void Reserved3() override {}
        void OnBrowserCreated(int browser) override;
        bool OnBeforeBrowserClose(int browser) override;
        void OnBrowserDestroyed(int browser) override;
        void OnTabAdded(int browser, int tabId) override;
        void OnTabClosed(int browser, int tabId) override;
        void OnRunCallBack(int browser, int tabId, int value) override;
        void OnJSCall(int browser, int tabId, const wchar_t* name, const wchar_t* args) override;
        void OnShowMainWindow(int value) override;

    private:
        template <class Result, class Body>
        Result Notify(const wchar_t* operation, Result fallback, Body&& body);
        template <class Body>
        void Notify(const wchar_t* operation, Body&& body);

        CMultiWebV2& m_owner;
    };

    // ---- Tabs and their page calls
    void OnBrowserDestroyed(int browser);
    void OnTabAdded(int browser, int tabId);
    void OnTabClosed(int browser, int tabId);
    void OnJSCall(int tabId, const std::wstring& name, const std::wstring& args);
    int TrackRequest(int tabId, const std::wstring& args);
    void CallEventScript(const std::wstring& name, const std::wstring& args, int proxyHandle);
    // The proxy of a handle: a live tab proxy of this module, or null.
    CMutiWebBrowser* FindProxy(int handle) const;
    CMutiWebBrowser* ProxyOfTab(int tabId) const;

    // ---- Time-outs and reports
    void CheckTimeouts();
    void SendTimeout(const Bridge::PendingJsRequest& record);
    void ReportLaunch(int step);
    int GetEngineState();

    // ---- Helpers
    IUILib* Lib() const { return m_pUILibInfo ? m_pUILibInfo->UILib : nullptr; }
    bool Gone();

    Bridge::PendingRequests m_pending;      // by seq_num, then tab
    std::map<int, int> m_tabs;               // tab id -> proxy handle
    std::vector<int> m_replacedProxies;      // proxies a repeated tab notice took the place of
    Qos::QosLaunchRecord m_qos;
    IUIClock* m_clock = nullptr;
    HWND m_window = nullptr;
    int (*m_engineState)() = nullptr;
    bool m_finalized = false;
    Delegate m_delegate{*this};
};

} // namespace Kavio
