// MiniBrowserDelegateWrapper: the one delegate of the process that the
// Trident engine is initialised with. It tells the engine where the render
// executable lies, hands out the UI main parts (with the message loop) and
// the pages' "external" object, and carries out the engine's page-side
// requests: a script for every frame of a page, a frame navigation. A page's
// "callcpp" reaches it through the external object and goes on, through the
// engine's channel, to the calling page's browser control.
//
// The delegate owns its main parts and external object for the rest of the
// process; neither is released when the delegate goes. The engine calls
// every slot on the host's UI thread; each is fenced.
#pragma once

#include "web/trident/glue/ComBase.h"
#include "web/trident/glue/MainParts.h"
#include "web/trident/glue/WebBrowserHelper.h"

#include <engines/trident/ZRTrident3Delegate.h>

#include <oaidl.h>

#include <string>

namespace Kavio {

class MiniBrowserDelegateWrapper final
    : public CSimpleComObject<Trident::IZRTrident3Delegate, IServiceProvider>,
      public bumo_zel::common::IKavWebBrowserJsCallback {
public:
    MiniBrowserDelegateWrapper();

    // IZRTrident3Delegate
    // Hands out the main parts (AddRef'd) for their interface id, whatever
    // the service id: E_INVALIDARG for a null out, E_NOTIMPL for another
    // interface id.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) override; // 3
    int STDMETHODCALLTYPE Operation4() override { return 1; }                                   // 4
    // The external object, without AddRef (it is never deleted).
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** out) override;                            // 5
    // The render path as a new BSTR: as set when it is a full path, else
    // behind the host executable's folder. A result of MAX_PATH characters
    // or more is refused (ERROR_FILENAME_EXCED_RANGE), never cut;
    // E_NOTIMPL for a null out or when the executable's folder is unknown.
    HRESULT STDMETHODCALLTYPE GetRenderPath(BSTR* out) override;                                 // 6
    // type 1: the state becomes 1. type 2: "URL\r\nframe\r\n" navigates the
    // frame of that name (a text without CR LF: the whole text, no target).
    // Any other type: text is a script for every frame of the page that is
    // ready (RunScriptInFrames). Always S_OK.
    HRESULT STDMETHODCALLTYPE OnMessage(Trident::ITridentBrowser* page, int type,
                                        const wchar_t* text) override;                           // 7
    HRESULT STDMETHODCALLTYPE GetState(int* out) override;                                       // 8
    void OnFinalRelease() override { delete this; }                                              // 9

    // Runs script in the document when its ready state is "complete",
    // "interactive" or "initialized", then in its frames' documents, depth
    // first in index order; each document decides on its own state. Failing
    // queries skip that document or frame.
    virtual void RunScriptInFrames(IDispatch* document, const wchar_t* script); // 10

    // IKavWebBrowserJsCallback: a page called "callcpp"(name, data). The
    // arguments come last first, so the name is the last of the array and
    // the data the one before it, whatever their number; fewer than two, or
    // one that is not a string, and nothing happens. A name containing
    // "start_drag" starts a caption drag of the page's host window; any other
    // call goes to the page's browser as "<name>;<data>" ("<name>;" for empty
    // data) through the engine's channel.
    void OnJsCall(const wchar_t* name, int count, VARIANT* arguments) override;

    // Replaces the render path (the engine folder's "zel_render.exe").
    void SetRenderPath(const std::wstring& path) { m_renderPath = path; }

    // Whether the engine holds the main parts (a reference beyond ours).
    bool MainPartsHeld() const { return m_mainParts && m_mainParts->RefCountValue() > 1; }
    CMainParts* MainParts() const { return m_mainParts; }
    bumo_zel::common::CWebBrowserHelper* External() const { return m_external; }

private:
    ~MiniBrowserDelegateWrapper() = default;

    void NavigateFrame(Trident::ITridentBrowser* page, const std::wstring& target, const std::wstring& url);

    CMainParts* m_mainParts;
    bumo_zel::common::CWebBrowserHelper* m_external;
    int m_state = 7;
    std::wstring m_renderPath = L"zel_render.exe";
};

// A new delegate asked for iid into out, which then holds its only
// reference (a failed query deletes it): E_INVALIDARG for a null out,
// E_OUTOFMEMORY when it cannot be made. outObject, when given, receives the
// object on success only.
HRESULT CreateTridentDelegate(REFIID iid, void** out, MiniBrowserDelegateWrapper** outObject);

} // namespace Kavio
