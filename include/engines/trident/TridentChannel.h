// Trident::ITridentChannel: the way back from the host to the browser of a
// page that called the host, handed out by ITridentEngine::GetChannel while
// the page's script calls its "external" object.
//
// Binary contract: declaration order is slot order; COM calls (stdcall, the
// object as first argument). The OperationN slots belong to the engine and
// are not called by the host.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace Trident {

// {0324C2E7-AFF9-4BBF-968E-59862100B160}
inline constexpr GUID IID_ITridentChannel = {0x0324C2E7, 0xAFF9, 0x4BBF, {0x96, 0x8E, 0x59, 0x86, 0x21, 0x00, 0xB1, 0x60}};

struct ITridentChannel : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Operation3() = 0; // 3
    // Carries text (UTF-16, byteCount bytes counting its terminating zero) to
    // the browser's sinks as their page call, IUIWebBrowserEvents::OnJsCall
    // (kind, text, byteCount), after the page's call has returned. kind 0 is
    // the only kind the host sends. E_INVALIDARG for a null text or a byte
    // count that is odd, below 2 or does not end at a zero; E_FAIL when the
    // browser is closed.
    virtual HRESULT STDMETHODCALLTYPE Send(DWORD kind, const wchar_t* text, DWORD byteCount) = 0; // 4
    virtual HRESULT STDMETHODCALLTYPE Operation5() = 0;                                        // 5
    virtual HRESULT STDMETHODCALLTYPE Operation6() = 0;                                        // 6
    virtual HRESULT STDMETHODCALLTYPE Operation7() = 0;                                        // 7
    // The browser's page window (ITridentBrowser::GetHWND); its parent is the
    // host's window. 0 after the browser closed.
    virtual HWND STDMETHODCALLTYPE GetWindow() = 0; // 8
};

} // namespace Trident

__CRT_UUID_DECL(Trident::ITridentChannel, 0x0324C2E7, 0xAFF9, 0x4BBF, 0x96, 0x8E, 0x59, 0x86, 0x21, 0x00, 0xB1, 0x60)
