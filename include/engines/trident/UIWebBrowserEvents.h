// Trident::IUIWebBrowserEvents: the event sink that a browser of the Trident
// engine calls (ITridentBrowser::Advise). Not to be confused with the Blink
// engine's interface of the same name, which has another layout.
//
// Binary contract: declaration order is slot order; COM calls (stdcall, the
// sink as first argument). The engine calls the sink only from the message
// loop of the thread that created the browser, after asking
// INoThreadSafe::IsCreatorThread, and never from inside an operation of its
// own; it never calls the unnamed slots 12 and 14. The first argument of
// every notification is the browser that sends it. Texts are valid for the
// duration of the call only and never null. The engine does not read the
// results; answer S_OK.
#pragma once

#include <engines/NoThreadSafe.h>

namespace Trident {

struct ITridentBrowser;

// {E568CC89-5566-4003-9284-1386D7B829B4}
inline constexpr GUID IID_IUIWebBrowserEvents = {0xE568CC89, 0x5566, 0x4003, {0x92, 0x84, 0x13, 0x86, 0xD7, 0xB8, 0x29, 0xB4}};

struct IUIWebBrowserEvents : INoThreadSafe {
    // A page call carried by ITridentChannel::Send: kind, text and byte count
    // as the host sent them.
    virtual HRESULT STDMETHODCALLTYPE OnJsCall(ITridentBrowser* browser, DWORD kind, const wchar_t* text,
                                               DWORD byteCount) = 0;                                      // 5
    virtual HRESULT STDMETHODCALLTYPE OnHangStateChanged(ITridentBrowser* browser, BOOL isHang) = 0;      // 6
    // The render process ended without being asked to (ITridentBrowser::Close asks).
    virtual HRESULT STDMETHODCALLTYPE OnCrash(ITridentBrowser* browser) = 0;                             // 7
    // The top-level page is about to load url (not sent for frames).
    virtual HRESULT STDMETHODCALLTYPE OnBeforeNavigate(ITridentBrowser* browser, const wchar_t* url) = 0;   // 8
    // The top-level page's new document exists (its scripts have not run yet).
    virtual HRESULT STDMETHODCALLTYPE OnNavigateComplete(ITridentBrowser* browser, const wchar_t* url) = 0; // 9
    // The top-level document and all its frames are loaded (ready state "complete").
    virtual HRESULT STDMETHODCALLTYPE OnDocumentComplete(ITridentBrowser* browser, const wchar_t* url) = 0; // 10
    // The top-level document's title: from its <title>, or set by a script.
    virtual HRESULT STDMETHODCALLTYPE OnTitleChanged(ITridentBrowser* browser, const wchar_t* title) = 0;  // 11
    virtual HRESULT STDMETHODCALLTYPE Reserved12(ITridentBrowser* browser, DWORD_PTR) = 0;                 // 12
    // command: TRIDENT_COMMAND_BACK or TRIDENT_COMMAND_FORWARD; sent for both
    // after every top-level load that completes.
    virtual HRESULT STDMETHODCALLTYPE OnCommandStateChange(ITridentBrowser* browser, int command,
                                                           BOOL enable) = 0;                              // 13
    virtual HRESULT STDMETHODCALLTYPE Reserved14(ITridentBrowser* browser, DWORD_PTR) = 0;                 // 14
    // The top-level page could not be loaded; status is the engine's code
    // (INET_E_* for addresses it cannot reach, or the one a test mapped).
    virtual HRESULT STDMETHODCALLTYPE OnNavigateError(ITridentBrowser* browser, const wchar_t* url,
                                                      int status) = 0;                                    // 15
    // A frame could not be loaded. text: "URL\r\nframe name\r\n", the form of
    // a frame navigation text (ExecScript kind 2).
    virtual HRESULT STDMETHODCALLTYPE OnIFrameNavigateError(ITridentBrowser* browser, const wchar_t* text,
                                                            int status) = 0;                              // 16
};

} // namespace Trident

__CRT_UUID_DECL(Trident::IUIWebBrowserEvents, 0xE568CC89, 0x5566, 0x4003, 0x92, 0x84, 0x13, 0x86, 0xD7, 0xB8, 0x29, 0xB4)
