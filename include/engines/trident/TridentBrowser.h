// Trident::ITridentBrowser: one browser of the Trident engine, made by
// ITridentEngine::CreateBrowser. It shows one page (with its frames) in a
// child window of the host and runs it with a render process
// "zel_render.exe" of its own, started from the delegate's render path.
//
// Binary contract: declaration order is slot order; COM calls (stdcall, the
// object as first argument). The OperationN slots belong to the engine and
// are not called by the host. All operations expect the thread that created
// the browser; notifications reach the advised sinks later, from that
// thread's message loop, never from inside these operations.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace Trident {

struct IUIWebBrowserEvents;

// {F4A808E5-D41B-47A3-AB51-24674D1B6E02}
inline constexpr GUID IID_ITridentBrowser = {0xF4A808E5, 0xD41B, 0x47A3, {0xAB, 0x51, 0x24, 0x67, 0x4D, 0x1B, 0x6E, 0x02}};

// Commands of IUIWebBrowserEvents::OnCommandStateChange.
enum : int {
    TRIDENT_COMMAND_FORWARD = 1,
    TRIDENT_COMMAND_BACK = 2,
};

// Kinds of ExecScript.
enum : int {
    TRIDENT_SCRIPT_PAGE = 0,     // a script for every frame of the page (IZRTrident3Delegate::OnMessage, type 0)
    TRIDENT_SCRIPT_OPTION = 1,   // an option text for the engine itself
    TRIDENT_SCRIPT_NAVIGATE = 2, // a frame navigation text "URL\r\nframe name\r\n" (OnMessage, type 2)
};

struct ITridentBrowser : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Operation3() = 0; // 3
    virtual HRESULT STDMETHODCALLTYPE Operation4() = 0; // 4
    // The page's top-level web browser, an object that answers IWebBrowser2
    // (AddRef'd). This browser is the page object that the engine hands to
    // IZRTrident3Delegate::OnMessage. E_FAIL without a page (before Create,
    // after a failed one, after Close).
    virtual HRESULT STDMETHODCALLTYPE GetWebBrowser(IUnknown** out) = 0; // 5
    // The page window: a child of the parent given to Create (0 before, and after Close).
    virtual HWND STDMETHODCALLTYPE GetHWND() = 0;       // 6
    virtual HRESULT STDMETHODCALLTYPE Operation7() = 0; // 7
    // A window of the render process, a child of the page window filling it
    // (0 while no render process runs).
    virtual HWND STDMETHODCALLTYPE GetRenderHWND() = 0; // 8
    // Places the page window, in its parent's client coordinates.
    virtual HRESULT STDMETHODCALLTYPE SetRect(const RECT* rect) = 0; // 9
    // Ends the render process, destroys the page window and drops the page.
    // Sinks still advised are released. Every later operation fails.
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;       // 10
    virtual HRESULT STDMETHODCALLTYPE Operation11() = 0; // 11
    // Starts loading url in the page (asynchronously). Negative: refused.
    virtual HRESULT STDMETHODCALLTYPE Navigate(const wchar_t* url) = 0; // 12
    // Reloads the current page; the level is not looked at.
    virtual HRESULT STDMETHODCALLTYPE Refresh(int level) = 0; // 13
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;             // 14
    virtual HRESULT STDMETHODCALLTYPE GoForward() = 0;        // 15
    virtual HRESULT STDMETHODCALLTYPE GoBack() = 0;           // 16
    // The engine holds the sink (AddRef) until Unadvise or Close. The sink
    // must answer INoThreadSafe; the engine asks it before every notification
    // whether it is called on the thread that created it.
    virtual HRESULT STDMETHODCALLTYPE Advise(IUIWebBrowserEvents* sink) = 0;   // 17
    virtual HRESULT STDMETHODCALLTYPE Unadvise(IUIWebBrowserEvents* sink) = 0; // 18
    virtual HRESULT STDMETHODCALLTYPE Operation19() = 0;                       // 19
    virtual HRESULT STDMETHODCALLTYPE Operation20() = 0;                       // 20
    virtual HRESULT STDMETHODCALLTYPE Operation21() = 0;                       // 21
    // kind: TRIDENT_SCRIPT_*; text is copied. Page scripts and frame
    // navigation texts are handed to the delegate's OnMessage in order with
    // the page's loading.
    virtual HRESULT STDMETHODCALLTYPE ExecScript(int kind, const wchar_t* text) = 0; // 22
    // Makes the page window under parent and starts the render process. The
    // host passes "" as `reserved`. index numbers the host's browsers.
    // Negative: no page (the render process could not be started); the
    // browser then has no window and its page operations fail.
    virtual HRESULT STDMETHODCALLTYPE Create(HWND parent, const wchar_t* reserved, int index) = 0; // 23
};

} // namespace Trident

__CRT_UUID_DECL(Trident::ITridentBrowser, 0xF4A808E5, 0xD41B, 0x47A3, 0xAB, 0x51, 0x24, 0x67, 0x4D, 0x1B, 0x6E, 0x02)
