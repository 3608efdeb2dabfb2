// Blink::IWebPageHost: one page of the Blink engine, made by
// IBlinkEngine::CreateWebPageHost. The page itself runs in a page process
// ("zel_browser.exe") that Initialize starts; its browser window belongs to
// that process. Everything that reaches the page (navigation, scripts, input,
// size) is queued to it and happens later; what the page reports comes back
// through the advised sink on the thread that created the page host.
//
// Binary contract: declaration order is slot order; COM calls (stdcall, the
// object as first argument). Reserved slots keep their places; nobody calls
// them. Settings made before Initialize (switches, paths, flags, colour,
// script methods) apply to every start of the page process from then on.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <unknwn.h>

#include <engines/blink/UIWebBrowserEvents.h>

namespace Blink {

// A method of a page object ("external.callcpp"): called on the page host's
// thread with a value of the engine's own (the page host, for the record) and
// the page's two arguments as texts ("" for an argument the page left out).
typedef void(STDMETHODCALLTYPE* JsMethodCallback)(void* engineValue, const wchar_t* first, const wchar_t* second);

// Bits of the flag word (SetHostFlags) that the engine reads; the others are
// kept and handed to the page process unread.
enum HostFlag : DWORD {
    HOST_FLAG_OFFSCREEN = 0x100000, // windowless: the page is painted into frames for the sink
};

struct IWebPageHost : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0; // 3
    virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0; // 4
    // Starts the page process with the page window as a child of parent at
    // rect (parent's client coordinates) and, when url is not empty, loads it.
    // Answers once the page window exists; fails while a page process runs.
    virtual HRESULT STDMETHODCALLTYPE Initialize(HWND parent, RECT rect, const wchar_t* url, int groupId) = 0; // 5
    virtual HRESULT STDMETHODCALLTYPE SetRect(int left, int top, int right, int bottom) = 0; // 6
    virtual HRESULT STDMETHODCALLTYPE SetBrowserExePath(const wchar_t* path) = 0;            // 7
    // The page's browser object (AddRef'd); it outlives the page host while held.
    virtual HRESULT STDMETHODCALLTYPE GetWebBrowser(IWebBrowser2** out) = 0;                 // 8
    // One sink per page host; Advise AddRefs it, Unadvise releases it.
    virtual HRESULT STDMETHODCALLTYPE Advise(IUIWebBrowserEvents* sink) = 0;                 // 9
    virtual HRESULT STDMETHODCALLTYPE Unadvise(IUIWebBrowserEvents* sink) = 0;               // 10
    virtual HRESULT STDMETHODCALLTYPE Reserved11() = 0;                                      // 11
    // Gives every page the method objectName.methodName; a second registration
    // of the same name replaces the callback.
    virtual HRESULT STDMETHODCALLTYPE RegisterJsMethod(const wchar_t* objectName, const wchar_t* methodName,
                                                       JsMethodCallback callback) = 0;       // 12
    virtual HRESULT STDMETHODCALLTYPE Reserved13() = 0;                                      // 13
    virtual HRESULT STDMETHODCALLTYPE Reserved14() = 0;                                      // 14
    virtual HRESULT STDMETHODCALLTYPE Reserved15() = 0;                                      // 15
    virtual HRESULT STDMETHODCALLTYPE SetHostFlags(DWORD flags) = 0;                         // 16
    // 0x01RRGGBB; a top byte of 0 leaves the page white.
    virtual HRESULT STDMETHODCALLTYPE SetBackgroundColor(DWORD color) = 0;                   // 17
    virtual HRESULT STDMETHODCALLTYPE SetRedirectDllPath(const wchar_t* path) = 0;           // 18
    virtual HRESULT STDMETHODCALLTYPE SetFlashPlugin(const wchar_t* version, const wchar_t* path) = 0; // 19
    // Text added to the page process's command line, one blank before it.
    virtual HRESULT STDMETHODCALLTYPE AppendSwitch(const wchar_t* switches) = 0;             // 20
    // Runs the text, up to its first NUL, as one script in the page.
    virtual HRESULT STDMETHODCALLTYPE ExecuteScript(const wchar_t* script) = 0;              // 21
    virtual HRESULT STDMETHODCALLTYPE Reserved22() = 0;                                      // 22
    virtual HRESULT STDMETHODCALLTYPE Reserved23() = 0;                                      // 23
    // A window message of the host for the windowless page (mouse and keys).
    virtual HRESULT STDMETHODCALLTYPE ForwardInputMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                                          HWND window, int reserved) = 0;    // 24
    virtual HRESULT STDMETHODCALLTYPE SetConfigPath(const wchar_t* path) = 0;                // 25
};

} // namespace Blink
