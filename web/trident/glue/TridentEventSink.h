// The Trident engine's event sink as a base of the browser control C that it
// lives in (ITridentBrowser::Advise takes it). The engine calls its slots, so
// each is final, fenced (framework/component/Fence.h) and answers S_OK; the
// notifications call C's handlers, plain members with the slot's arguments
// after the browser (which C does not need):
//   HandleJsCall(DWORD kind, const wchar_t* text, DWORD byteCount)   5
//   HandleHangStateChanged(BOOL isHang)                              6
//   HandleCrash()                                                    7
//   HandleBeforeNavigate(const wchar_t* url)                         8
//   HandleNavigateComplete(const wchar_t* url)                       9
//   HandleDocumentComplete(const wchar_t* url)                       10
//   HandleTitleChanged(const wchar_t* title)                         11
//   HandleCommandStateChange(int command, BOOL enable)               13
//   HandleNavigateError(const wchar_t* url, int status)              15
//   HandleIFrameNavigateError(const wchar_t* text, int status)       16
// The defaults below do nothing; C hides those it handles. Slots 12 and 14
// have no handler. C provides ReportSite() (the control's fence site).
//
// The sink is part of C: its reference count starts at 1 for C and the
// engine's references come and go with Advise, Unadvise and Close, but the
// count never ends C, whatever the engine does with it. C ends through the
// framework's release, after it has closed its browser.
#pragma once

#include "framework/component/Fence.h"
#include "web/trident/glue/ComBase.h"

#include <engines/trident/UIWebBrowserEvents.h>

namespace Kavio {

template <class C>
class TTridentEventSink : public CNoThreadSafe<Trident::IUIWebBrowserEvents> {
    using Browser = Trident::ITridentBrowser;

public:
    HRESULT STDMETHODCALLTYPE OnJsCall(Browser*, DWORD kind, const wchar_t* text, DWORD byteCount) final // 5
    {
        return Fence(L"OnJsCall", [&] { Self().HandleJsCall(kind, text, byteCount); });
    }
    HRESULT STDMETHODCALLTYPE OnHangStateChanged(Browser*, BOOL isHang) final // 6
    {
        return Fence(L"OnHangStateChanged", [&] { Self().HandleHangStateChanged(isHang); });
    }
    HRESULT STDMETHODCALLTYPE OnCrash(Browser*) final // 7
    {
        return Fence(L"OnCrash", [&] { Self().HandleCrash(); });
    }
    HRESULT STDMETHODCALLTYPE OnBeforeNavigate(Browser*, const wchar_t* url) final // 8
    {
        return Fence(L"OnBeforeNavigate", [&] { Self().HandleBeforeNavigate(url); });
    }
    HRESULT STDMETHODCALLTYPE OnNavigateComplete(Browser*, const wchar_t* url) final // 9
    {
        return Fence(L"OnNavigateComplete", [&] { Self().HandleNavigateComplete(url); });
    }
    HRESULT STDMETHODCALLTYPE OnDocumentComplete(Browser*, const wchar_t* url) final // 10
    {
        return Fence(L"OnDocumentComplete", [&] { Self().HandleDocumentComplete(url); });
    }
    HRESULT STDMETHODCALLTYPE OnTitleChanged(Browser*, const wchar_t* title) final // 11
    {
        return Fence(L"OnTitleChanged", [&] { Self().HandleTitleChanged(title); });
    }
    HRESULT STDMETHODCALLTYPE Reserved12(Browser*, DWORD_PTR) final { return S_OK; } // 12
    HRESULT STDMETHODCALLTYPE OnCommandStateChange(Browser*, int command, BOOL enable) final // 13
    {
        return Fence(L"OnCommandStateChange", [&] { Self().HandleCommandStateChange(command, enable); });
    }
    HRESULT STDMETHODCALLTYPE Reserved14(Browser*, DWORD_PTR) final { return S_OK; } // 14
    HRESULT STDMETHODCALLTYPE OnNavigateError(Browser*, const wchar_t* url, int status) final // 15
    {
        return Fence(L"OnNavigateError", [&] { Self().HandleNavigateError(url, status); });
    }
    HRESULT STDMETHODCALLTYPE OnIFrameNavigateError(Browser*, const wchar_t* text, int status) final // 16
    {
        return Fence(L"OnIFrameNavigateError", [&] { Self().HandleIFrameNavigateError(text, status); });
    }

    // Embedded in C: nothing to end here.
    void OnFinalRelease() final {}

    // The sink as the engine takes it.
    Trident::IUIWebBrowserEvents* Sink() { return this; }

    // Handlers: the defaults.
    void HandleJsCall(DWORD, const wchar_t*, DWORD) {}
    void HandleHangStateChanged(BOOL) {}
    void HandleCrash() {}
    void HandleBeforeNavigate(const wchar_t*) {}
    void HandleNavigateComplete(const wchar_t*) {}
    void HandleDocumentComplete(const wchar_t*) {}
    void HandleTitleChanged(const wchar_t*) {}
    void HandleCommandStateChange(int, BOOL) {}
    void HandleNavigateError(const wchar_t*, int) {}
    void HandleIFrameNavigateError(const wchar_t*, int) {}

protected:
    TTridentEventSink() = default;
    ~TTridentEventSink() = default;

private:
    C& Self() { return static_cast<C&>(*this); }

    template <class Body>
    HRESULT Fence(const wchar_t* operation, Body&& body)
    {
        Fenced(Self().ReportSite(), operation, body);
        return S_OK;
    }
};

} // namespace Kavio
