// CMutiWebBrowser: one tab of a mini-browser window (web/multiwebv2) in the
// host's control tree, a child of the window named "MultiWebCtrlBrowser_"
// and the tab id. It has no browser of its own: host scripts written for
// browser controls address the tab through it. Every browser operation
// answers a fixed result, but ExcecuteJSEx, which goes to the tab through the
// window with the proxy's tab id. It carries the tab's comm-center channel:
// the window hands each page call of the tab to CommCenterDispatch, and the
// channel's replies and broadcasts reach the tab through the window. The
// window fires the tab's page-call events on the proxy (FireTabCall), so a
// host listens to the proxy as to a browser control.
//
// Where the proxy departs from a plain reading of its rules, on purpose: the
// window clears the proxy's owner when it is finalised (ClearOwner), and
// ends its broadcast registrations when a second notice of its tab takes
// its place (CommUnlisten), so that neither a dead window nor an orphaned
// proxy is ever called.
#pragma once

#include "framework/core/EventCore.h"
#include "framework/scaffold/CustomImpl.h"
#include "web/commcenter/CommCenterChannel.h"
#include "web/webtabproxy/MultiWebBrowserRegistration.h"

#include <kavio/MultiWebBrowser.h>
#include <kavio/MultiWebV2.h>

#include <string>

namespace Kavio {

class CMutiWebBrowser final : public TCustomImpl<IMultiWebBrowser, CMutiWebBrowser, CEventCore, MultiWebBrowserId, 1>,
                              private ICommCenterOwner {
public:
    CMutiWebBrowser();
    ~CMutiWebBrowser() = default;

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

    // Handlers (see TCustomImpl)
    void ControlDraw(IUICanvas* surface, int x, int y);               // IControl 17
    void ControlEnable(BOOL enable);                                  // IControl 22
    void ControlFinalize();                                           // primary 79, core 62
    BOOL CoreHitTest(int x, int y, int reserved);                     // core 4

    // ---- The window's side (not slots)
    // Called once by the window right after it made the proxy; the window is
    // not owned.
    void SetOwner(int tabId, IMultiWebV2* owner);
    // The window is going: nothing reaches it from here on.
    void ClearOwner() { m_owner = nullptr; }
    int TabId() const { return m_tabId; }
    // The comm center's four page calls; false for any other name.
    bool CommCenterDispatch(const std::wstring& name, const std::wstring& json);
    void CommUnlisten() { m_comm.CommUnlisten(); }
    // Fires a page call of the tab on the proxy: {4: type, 0x1300110: name,
    // 0x1300111: json}, code 0, no format.
    void FireTabCall(int eventType, const std::wstring& name, const std::wstring& json);

private:
    // ICommCenterOwner: the channel's scripts go whole to the tab.
    void RunCommScript(const std::wstring& script) override;
    int GetCommLogHandle() override { return m_nHandle; }

    int m_tabId = -1;
    IMultiWebV2* m_owner = nullptr;
    CommCenterChannel m_comm;
};

} // namespace Kavio
