// MiniBrowser::IMiniBrowserServer: the object of the mini-browser server
// library "minibrowser_shell.dll", which runs top-level browser windows with
// tabs whose pages are pages of the Blink engine. One object per process,
// answered by the library's one export, found by name:
//   IMiniBrowserServer* GetMiniBrowserServer()   no arguments; never null
//
// Binary contract: declaration order is slot order; ordinary C++ virtuals
// (thiscall: the object in ECX, the callee pops its arguments), no
// destructor in the table. Slots 4 and 6 have no use: a call records an
// unexpected call and answers E_NOTIMPL.
//
// Thread: every operation belongs to the thread that got the object (the
// host's UI thread); a call from another thread is refused. The server calls
// its delegates on that thread from its message loop, never from inside
// one of these operations, except IUnknown::AddRef in Init and
// IUnknown::Release in Uninit.
//
// Delegates. Init opens a registration for a delegate, Uninit ends the most
// recent one still open; neither CreateBrowser nor Uninit names a delegate.
// A browser reports to the delegate of the most recent open registration
// at the time it was made, and to no other. When a delegate's last
// registration ends, the server closes that delegate's browsers without
// calling it, and drops what it had still to tell it: after Uninit it is
// never called again. So several hosts of the server each make their
// browser after their own Init and end their registrations in reverse order.
//
// Ids. Browser ids count up from 0x1001 and are not reused. Tab ids are
// unique among the open tabs of all browsers: a new tab takes the lowest
// free id from 1, so the id of a closed tab comes back.
//
// Texts are BSTRs the server copies; it frees none. A null BSTR is empty.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <engines/minibrowser/MiniBrowserDelegate.h>

namespace MiniBrowser {

struct IMiniBrowserServer;

typedef IMiniBrowserServer* (*GetMiniBrowserServerProc)();

struct IMiniBrowserServer {
    // E_POINTER for a null delegate; S_OK otherwise (a delegate registered
    // again needs one more Uninit).
    virtual HRESULT Init(IMiniBrowserDelegate* delegate) = 0;                   // 0
    // E_UNEXPECTED when no registration is open.
    virtual HRESULT Uninit() = 0;                                               // 1
    // A new top-level window at rect (screen coordinates; null: 1024 x 800 at
    // the system's place) titled `title`, hidden unless `show`, above all
    // ordinary windows when `topmost`, owned by the window `owner` (a handle
    // as an integer; 0: none). When url is not empty its first tab loads it.
    // Answers the browser id; 0 when refused (no open registration, an owner
    // that is no window, no window made).
    virtual int CreateBrowser(BSTR url, BSTR title, RECT* rect, int owner, bool show, bool topmost) = 0; // 2
    // Queues the script to the page of the tab: S_OK; E_INVALIDARG for a tab
    // that is not open; S_FALSE for an empty script (nothing runs).
    virtual HRESULT ExecuteJS(int tabId, BSTR script) = 0;                     // 3
    virtual HRESULT Reserved4(int, int, bool) = 0;                              // 4
    // The browser's top-level window; null for a browser that is not open.
    virtual HWND GetWindow(int browser) = 0;                                    // 5
    virtual HRESULT Reserved6(int, int) = 0;                                    // 6

protected:
    ~IMiniBrowserServer() = default;
};

} // namespace MiniBrowser
