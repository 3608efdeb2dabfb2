// CZRWebBrowser: one web page in a host window through the Trident engine
// "ZRTrident3.dll". The engine is loaded once per process, at the first
// control's creation, from the engine folder ([ZRTrident] Path of
// ".\Kavio.ini", "." by default, a relative folder being read against the
// host executable's folder) and initialised with the process's delegate
// (glue/DelegateWrapper.h). Each control asks it for one browser, places the
// browser's page window over its own rectangle, forwards IZRWebBrowser to
// it, turns its notifications into the control's events, answers a few page
// commands itself and reports its launch (web/qos).
//
// The control draws only a frame: the page is the engine's window. Its event
// sink is part of it (glue/TridentEventSink.h) and is advised from creation
// to Close.
//
// Where this differs from a plain reading of the control's rules, on purpose:
// - the page's function names are data where a script quotes them and must
//   be plain identifiers where they become code (ExcecuteJSEx refuses any
//   other), so no page text can run as script in the frames it reaches;
// - the engine folder and the render path are full paths, each refused
//   rather than cut when it does not fit MAX_PATH;
// - "set_clipboard" puts Unicode text on the clipboard, opened with the
//   control's window, and leaves the clipboard alone for an empty text;
// - TerminateRender refuses a render window of the host's own process;
// - "#" and "%" in the error pages' folder are escaped in their file: URL;
// - URLs, JSON and page texts are logged cut before "clientkey" or "web_st";
// - the library keeps its own module loaded while the engine holds its
//   delegate (glue/TridentProcess.h);
// - a second WM_CREATE while the control has its browser makes no other.
#pragma once

#include "framework/core/EventCore.h"
#include "framework/scaffold/CustomImpl.h"
#include "platform/com/ComPtr.h"
#include "web/qos/QosLaunchRecord.h"
#include "web/trident/ZRWebBrowserRegistration.h"
#include "web/trident/glue/TridentEventSink.h"

#include <engines/trident/TridentBrowser.h>
#include <kavio/ZRTridentWebBrowser.h>

#include <string>

namespace Kavio {

class CZRWebBrowser final
    : public TCustomImpl<IZRTridentWebBrowser, CZRWebBrowser, CEventCore, TridentBrowserId, 1>,
      public TTridentEventSink<CZRWebBrowser> {
public:
    CZRWebBrowser();
    ~CZRWebBrowser() = default;

    // IZRWebBrowser
    void ExcecuteJS(const wchar_t* function, const wchar_t* json) override;           // 65
    bool Navigate(const wchar_t* url) override;                                        // 66
    HWND GetBrowserWindow() override;                                                  // 67
    void ShowBrowser(bool show) override;                                              // 68
    void Close() override;                                                             // 69
    void Stop() override;                                                              // 70
    void Refresh() override;                                                           // 71
    bool Reserved72(int, int) override;                                                // 72
    void SetBrowserRect(const RECT* rect) override;                                    // 73
    void TerminateRender() override;                                                   // 74
    void ExcecuteJSEx(const wchar_t* function, const wchar_t* parameter) override;     // 75
    void GoBack() override;                                                            // 76
    void GoForward() override;                                                         // 77

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);                     // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);               // IControl 17
    void ControlEnable(BOOL enable);                                  // IControl 22
    void ControlSetFocus();                                           // IControl 25
    void ControlFinalize();                                           // primary 78, core 62
    BOOL CoreHitTest(int x, int y, int reserved);                     // core 4
    BOOL CoreHandleMessage(IVariableParam* message);                  // core 5
    void CoreInitLayers(RECT* rect);                                  // core 6
    void CoreShowLayers(BOOL show, int fadeMs);                       // core 8
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect); // core 22

    // Engine notifications (see TTridentEventSink)
    void HandleJsCall(DWORD kind, const wchar_t* text, DWORD byteCount);
    void HandleHangStateChanged(BOOL isHang);
    void HandleCrash();
    void HandleBeforeNavigate(const wchar_t* url);
    void HandleNavigateComplete(const wchar_t* url);
    void HandleDocumentComplete(const wchar_t* url);
    void HandleTitleChanged(const wchar_t* title);
    void HandleCommandStateChange(int command, BOOL enable);
    void HandleNavigateError(const wchar_t* url, int status);
    void HandleIFrameNavigateError(const wchar_t* text, int status);


private:
    // Creation (WM_CREATE)
    void OnCreate();
    void LoadEngine();

    // Page commands; true when the call is consumed.
    bool HandleJSCall(const std::wstring& name, const std::wstring& json);
    void OnClose();
    void OnSetClipboard(const std::string& jsonUtf8);

    void ShowErrorPage();
    void ReportBrowserQOS();
    void FireTextEvent(int type, int code, unsigned key, const wchar_t* text);
    HRESULT ExecScript(int kind, const std::wstring& text);

    // State
    int m_haveMenu = 0;
    int m_haveScroll = 0;
    std::wstring m_initialUrl;
    std::wstring m_currentUrl;
    std::wstring m_previousUrl;
    std::wstring m_engineFolder; // a full path without a final backslash; empty when unusable
    int m_frameRetry = 0;
    Com::Ptr<Trident::ITridentBrowser> m_browser;
    Qos::QosLaunchRecord m_qos;
    RECT m_browserRect = {};     // as last given to the browser
    int m_backEnabled = 0;
    int m_forwardEnabled = 0;
};

} // namespace Kavio
