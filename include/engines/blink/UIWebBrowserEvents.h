// Blink::IUIWebBrowserEvents: the event sink that a page host of the Blink
// engine calls (IWebPageHost::Advise). Not to be confused with the Trident
// engine's interface of the same name, which has another layout.
//
// Binary contract: declaration order is slot order; COM calls (stdcall, the
// sink as first argument). Notifications come on the thread that created
// the page host, from its message loop, never from inside an operation of
// the engine; the unnamed slots are never called, their argument counts keep
// the table in place. Texts are valid for the duration of the call only.
// Results the engine does not read are HRESULTs; answer S_OK.
#pragma once

#include <engines/NoThreadSafe.h>

namespace Blink {

struct IUIWebBrowserEvents : INoThreadSafe {
    virtual HRESULT STDMETHODCALLTYPE Reserved5(DWORD_PTR, DWORD_PTR, DWORD_PTR) = 0;     // 5
    virtual HRESULT STDMETHODCALLTYPE OnTitleChanged(const wchar_t* title) = 0;             // 6
    virtual HRESULT STDMETHODCALLTYPE Reserved7(DWORD_PTR) = 0;                             // 7
    virtual HRESULT STDMETHODCALLTYPE Reserved8(DWORD_PTR) = 0;                             // 8
    virtual HRESULT STDMETHODCALLTYPE OnBeforeNavigate(const wchar_t* url) = 0;             // 9
    // mainFrame FALSE: a sub-frame, named frameName ("" for an unnamed one).
    // errorCode: a network error (negative) or an HTTP status.
    virtual HRESULT STDMETHODCALLTYPE OnNavigateError(BOOL mainFrame, const wchar_t* frameName,
                                                      const wchar_t* url, int errorCode) = 0; // 10
    virtual HRESULT STDMETHODCALLTYPE Reserved11(DWORD_PTR) = 0;                             // 11
    virtual HRESULT STDMETHODCALLTYPE OnCommandStateChange(BOOL canGoBack, BOOL canGoForward) = 0; // 12
    virtual HRESULT STDMETHODCALLTYPE OnDocumentComplete(const wchar_t* url) = 0;           // 13
    // The page process ended without being asked to; statusCode is its exit code.
    virtual HRESULT STDMETHODCALLTYPE OnCrashed(unsigned statusCode) = 0;                   // 14
    virtual HRESULT STDMETHODCALLTYPE Reserved15(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) = 0; // 15
    // Windowless pages. mapping: a file mapping of this process, handed over
    // (the sink closes it), holding a 54-byte bitmap file header and then the
    // pixels, 32 bits each, rows top-down without padding. view: the page's
    // window, whose client size is the page size.
    // A whole page image of view's client size.
    virtual HRESULT STDMETHODCALLTYPE OnOffscreenFrame(HANDLE mapping, HWND view) = 0;      // 16
    virtual HRESULT STDMETHODCALLTYPE OnIFrameDocumentComplete(const wchar_t* frameName, const wchar_t* url) = 0; // 17
    virtual HRESULT STDMETHODCALLTYPE OnIFrameBeforeNavigate(const wchar_t* frameName, const wchar_t* url) = 0;   // 18
    // A changed rectangle of the page: the mapping holds width * height pixels.
    virtual int STDMETHODCALLTYPE OnOffscreenFrameRect(HANDLE mapping, HWND view, int x, int y, int width,
                                                       int height) = 0;                     // 19
    virtual HRESULT STDMETHODCALLTYPE OnCacheFailed(const wchar_t* message) = 0;            // 20
    virtual HRESULT STDMETHODCALLTYPE OnBeforeDownload(const wchar_t* url, const wchar_t* suggestedName) = 0; // 21
    // status 0: the file was written to localFileName; otherwise the download
    // failed and localFileName is empty.
    virtual HRESULT STDMETHODCALLTYPE OnDownloadComplete(int status, const wchar_t* url,
                                                         const wchar_t* localFileName) = 0; // 22
    virtual HRESULT STDMETHODCALLTYPE Reserved23(DWORD_PTR, DWORD_PTR, DWORD_PTR) = 0;       // 23
    virtual HRESULT STDMETHODCALLTYPE Reserved24(DWORD_PTR) = 0;                             // 24
};

} // namespace Blink
