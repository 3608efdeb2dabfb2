// MiniBrowser::IMiniBrowserDelegate: what the mini-browser server reports
// back to the host (IMiniBrowserServer::Init hands one over).
//
// Binary contract: declaration order is slot order. Slots 0-2 are IUnknown's
// COM calls (stdcall, the delegate as first argument); slots 3-11 are
// ordinary C++ virtuals (thiscall: the delegate in ECX, the callee pops its
// arguments). No destructor is in the table: slot 3 is where the
// interface's first form declared its virtual destructor, and this compiler
// would give a virtual destructor two slots and shift every later one. Slot
// 3 is an ordinary operation that no server calls; an implementation must
// not destroy itself in it.
//
// The bodies here are the interface's own defaults: nothing, and true from
// OnBeforeBrowserClose. Browser ids and tab ids are the server's (see
// MiniBrowserServer.h); texts are valid for the duration of the call only.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace MiniBrowser {

struct IMiniBrowserDelegate : IUnknown {
    virtual void Reserved3() {}                                                      // 3
    // The browser's window exists (after IMiniBrowserServer::CreateBrowser).
    virtual void OnBrowserCreated(int browser) {}                                    // 4
    // The user asked to close the window: false keeps it open.
    virtual bool OnBeforeBrowserClose(int browser) { return true; }                  // 5
    // The window is gone; OnTabClosed came first for each of its tabs.
    virtual void OnBrowserDestroyed(int browser) {}                                  // 6
    virtual void OnTabAdded(int browser, int tabId) {}                               // 7
    virtual void OnTabClosed(int browser, int tabId) {}                              // 8
    // value: the server's own word for the call-back.
    virtual void OnRunCallBack(int browser, int tabId, int value) {}                 // 9
    // The tab's page called external.callcpp(name, args).
    virtual void OnJSCall(int browser, int tabId, const wchar_t* name, const wchar_t* args) {} // 10
    // The user asked for the host's main window; value: the server's own word.
    virtual void OnShowMainWindow(int value) {}                                      // 11

protected:
    ~IMiniBrowserDelegate() = default;
};

} // namespace MiniBrowser
