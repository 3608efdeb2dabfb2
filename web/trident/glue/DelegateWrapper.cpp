/*
 * Answers the Trident engine's requests to the host and passes page calls on. A page's callcpp
 * comes in at OnJsCall through the external object and leaves as a caption drag or as one text on
 * the engine's channel. In the other direction, OnMessage splits a navigation text for
 * NavigateFrame or gives a script to RunScriptInFrames, which calls itself for nested documents.
 * GetRenderPath reads the path at each call, so SetRenderPath has to come before the engine asks.
 * The bodies run in GlueFenced, so a caught exception becomes a fallback result instead of passing
 * into the engine.
 */
#include "web/trident/glue/DelegateWrapper.h"

#include "framework/hostaccess/FactoryLocation.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "web/trident/glue/GlueFence.h"
#include "web/trident/glue/TridentProcess.h"

#include <engines/trident/TridentBrowser.h>
#include <engines/trident/TridentChannel.h>
#include <engines/trident/ZRTrident3UIMainParts.h>

#include <exdisp.h>
#include <mshtml.h>
#include <servprov.h>

#include <new>

namespace Kavio {

namespace {

constexpr wchar_t kCallName[] = L"callcpp";
constexpr wchar_t kStartDrag[] = L"start_drag";
constexpr wchar_t kLineEnd[] = L"\r\n";

// The string of a page's argument: a BSTR, the null BSTR being the empty
// string. False for anything else.
bool StringArgument(const VARIANT& value, std::wstring& text)
{
    // Nothing is converted: a number, or a string passed by reference (VT_BYREF), is refused.
    if (V_VT(&value) != VT_BSTR)
        return false;
    const BSTR b = V_BSTR(&value);
    // Taking the length from the BSTR keeps embedded null characters, and the test avoids building
    // a wstring from a null pointer.
    text = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
    return true;
}

// The page's top-level IWebBrowser2 (ITridentBrowser slot 5).
Com::Ptr<IWebBrowser2> WebBrowserOf(Trident::ITridentBrowser* page)
{
    Com::Ptr<IUnknown> unknown;
    if (!page || FAILED(page->GetWebBrowser(unknown.Receive())) || !unknown)
        return nullptr;
    return unknown.As<IWebBrowser2>();
}

// The match is exact. A document that is still "loading" is passed over, and nothing here runs the
// script in it later.
bool IsReadyToRun(const std::wstring& state)
{
    return state == L"complete" || state == L"interactive" || state == L"initialized";
}

} // namespace

// Either allocation may give null without failing the construction; QueryService and GetExternal
// then answer E_NOINTERFACE.
MiniBrowserDelegateWrapper::MiniBrowserDelegateWrapper()
    : m_mainParts(new (std::nothrow) CMainParts), m_external(new (std::nothrow) bumo_zel::common::CWebBrowserHelper)
{
    if (m_external)
        m_external->AddMethod(kCallName, this);
}

HRESULT MiniBrowserDelegateWrapper::QueryService(REFGUID, REFIID iid, void** out)
{
    return GlueFenced(L"MiniBrowserDelegateWrapper::QueryService", static_cast<HRESULT>(E_UNEXPECTED),
                      [&]() -> HRESULT {
                          if (!out)
                              return E_INVALIDARG;
                          *out = nullptr;
                          if (!IsEqualIID(iid, Trident::IID_IZRTrident3UIMainParts))
                              return E_NOTIMPL;
                          if (!m_mainParts)
                              return E_NOINTERFACE;
                          // This reference belongs to the caller. The delegate keeps its own, so a
                          // count above 1 is what MainPartsHeld takes as the engine's hold.
                          m_mainParts->AddRef();
                          *out = static_cast<Trident::IZRTrident3UIMainParts*>(m_mainParts);
                          return S_OK;
                      });
}

HRESULT MiniBrowserDelegateWrapper::GetExternal(IDispatch** out)
{
    return GlueFenced(L"MiniBrowserDelegateWrapper::GetExternal", static_cast<HRESULT>(E_UNEXPECTED),
                      [&]() -> HRESULT {
                          if (!out)
                              return E_POINTER;
                          *out = m_external;
                          return m_external ? S_OK : E_NOINTERFACE;
                      });
}

HRESULT MiniBrowserDelegateWrapper::GetRenderPath(BSTR* out)
{
    return GlueFenced(L"MiniBrowserDelegateWrapper::GetRenderPath", static_cast<HRESULT>(E_UNEXPECTED),
                      [&]() -> HRESULT {
                          if (!out)
                              return E_NOTIMPL;
                          *out = nullptr;
                          std::wstring path = m_renderPath;
                          // With the host in C:\Host, the initial "zel_render.exe" becomes
                          // C:\Host\zel_render.exe.
                          if (IsRelativePath(path.c_str())) {
                              const wchar_t* folder = GetExeDirectory();
                              if (!*folder)
                                  return E_NOTIMPL;
                              path = std::wstring(folder) + L"\\" + path;
                          }
                          // MAX_PATH is 260 and counts the terminating null, so the longest path
                          // accepted has 259 characters.
                          if (path.size() >= MAX_PATH)
                              return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
                          *out = Com::Bstr(path).Detach();
                          return S_OK;
                      });
}

HRESULT MiniBrowserDelegateWrapper::OnMessage(Trident::ITridentBrowser* page, int type, const wchar_t* text)
{
    GlueFenced(L"MiniBrowserDelegateWrapper::OnMessage", 0, [&] {
        // Handled before the null test, so a state message needs no text. The state starts at 7,
        // and nothing in this class changes it back from 1.
        if (type == Trident::TRIDENT_MESSAGE_STATE) {
            m_state = 1;
            return 0;
        }
        if (!text)
            return 0;
        if (type == Trident::TRIDENT_MESSAGE_NAVIGATE) {
            const std::wstring all = text;
            // For "U\r\nF\r\n", first is 1 and last is 4: the URL is "U" and the frame is
            // substr(3, 1), "F". For "U\r\nF" both are 1, and the frame is all that follows. Two
            // separate line ends lie at least two characters apart, so last - first - 2 cannot go
            // below zero.
            const size_t first = all.find(kLineEnd);
            const size_t last = all.rfind(kLineEnd);
            if (first == std::wstring::npos)
                NavigateFrame(page, std::wstring(), all);
            else if (first == last)
                NavigateFrame(page, all.substr(first + 2), all.substr(0, first));
            else
                NavigateFrame(page, all.substr(first + 2, last - first - 2), all.substr(0, first));
            return 0;
        }
        Com::Ptr<IWebBrowser2> browser = WebBrowserOf(page);
        Com::Ptr<IDispatch> document;
        if (browser && SUCCEEDED(browser->get_Document(document.Receive())) && document)
            RunScriptInFrames(document.get(), text);
        return 0;
    });
    // The fence's result is dropped: a failed lookup or a caught exception is not reported to the
    // engine.
    return S_OK;
}

HRESULT MiniBrowserDelegateWrapper::GetState(int* out)
{
    return GlueFenced(L"MiniBrowserDelegateWrapper::GetState", static_cast<HRESULT>(E_UNEXPECTED),
                      [&]() -> HRESULT {
                          if (!out)
                              return E_POINTER;
                          *out = m_state;
                          return S_OK;
                      });
}

void MiniBrowserDelegateWrapper::NavigateFrame(Trident::ITridentBrowser* page, const std::wstring& target,
                                               const std::wstring& url)
{
    Com::Ptr<IWebBrowser2> browser = WebBrowserOf(page);
    if (!browser)
        return;
    Com::Variant address(url.c_str());
    Com::Variant frame(target.c_str());
    Com::Variant none;
    // The empty variants stand for flags, post data and headers, which Navigate2 takes as
    // optional.
    browser->Navigate2(address.get(), none.get(), frame.get(), none.get(), none.get());
}

void MiniBrowserDelegateWrapper::RunScriptInFrames(IDispatch* document, const wchar_t* script)
{
    // Each level of the recursion has its own fence, so an exception caught in one frame's
    // document ends only that branch and the caller's loop goes on with the next frame.
    GlueFenced(L"MiniBrowserDelegateWrapper::RunScriptInFrames", 0, [&] {
        if (!document || !script)
            return 0;
        Com::Ptr<IHTMLDocument2> html = Com::Ptr<IDispatch>(document).As<IHTMLDocument2>();
        if (!html)
            return 0;
        const Com::Bstr code(script);
        Com::Bstr state;
        if (SUCCEEDED(html->get_readyState(state.Receive())) && IsReadyToRun(state.Text())) {
            Com::Ptr<IHTMLWindow2> window;
            Com::Variant result;
            // The outcome is ignored, so a script that fails here still reaches the frames below.
            // A null language means the default, JScript.
            if (SUCCEEDED(html->get_parentWindow(window.Receive())) && window)
                window->execScript(code.get(), nullptr, result.get());
        }
        Com::Ptr<IHTMLFramesCollection2> frames;
        LONG length = 0;
        // The length is read once, after this document's script has run. A frame that disappears
        // during the loop makes item fail and is skipped.
        if (FAILED(html->get_frames(frames.Receive())) || !frames || FAILED(frames->get_length(&length)))
            return 0;
        for (LONG i = 0; i < length; ++i) {
            Com::Variant index(static_cast<int>(i));
            Com::Variant item;
            if (frames->item(index.get(), item.Receive()) != S_OK || item.Type() != VT_DISPATCH ||
                !V_DISPATCH(item.get()))
                continue;
            Com::Ptr<IHTMLWindow2> frame = Com::Ptr<IDispatch>(V_DISPATCH(item.get())).As<IHTMLWindow2>();
            // MSHTML denies access to a window's document across domains, so the document is taken
            // from the frame's own IWebBrowser2, obtained through its service provider.
            Com::Ptr<IServiceProvider> services = frame ? frame.As<IServiceProvider>() : nullptr;
            Com::Ptr<IWebBrowser2> frameBrowser;
            if (!services ||
                FAILED(services->QueryService(IID_IWebBrowserApp, IID_IWebBrowser2, frameBrowser.ReceiveVoid())) ||
                !frameBrowser)
                continue;
            Com::Ptr<IDispatch> frameDocument;
            if (SUCCEEDED(frameBrowser->get_Document(frameDocument.Receive())) && frameDocument)
                RunScriptInFrames(frameDocument.get(), script);
        }
        return 0;
    });
}

void MiniBrowserDelegateWrapper::OnJsCall(const wchar_t*, int count, VARIANT* arguments)
{
    GlueFenced(L"MiniBrowserDelegateWrapper::OnJsCall", 0, [&] {
        if (count < 2 || !arguments)
            return 0;
        std::wstring name;
        std::wstring data;
        // callcpp("n", "d", "x") arrives as {"x", "d", "n"} with count 3: the name is at index 2,
        // the data at index 1, and "x" is ignored.
        if (!StringArgument(arguments[count - 1], name) || !StringArgument(arguments[count - 2], data))
            return 0;
        Trident::ITridentEngine* engine = TheTridentProcess().engine;
        if (!engine)
            return 0;
        Com::Ptr<Trident::ITridentChannel> channel;
        engine->GetChannel(channel.Receive());
        // Found anywhere in the name, the word makes the call a drag. Such a call is never sent on
        // to the channel, even when there is no host window.
        if (channel && name.find(kStartDrag) != std::wstring::npos) {
            const HWND host = GetParent(channel->GetWindow());
            if (IsWindow(host)) {
                ::SetFocus(host);
                // A press on the caption makes default window handling start its move loop, so
                // this call can last until the drag ends.
                SendMessageW(host, WM_NCLBUTTONDOWN, HTCAPTION, 0);
            }
            return 0;
        }
        if (!channel)
            return 0;
        std::wstring text = name + L";";
        text += data;
        // The size is in bytes and includes the terminating null: "a;b" is (3 + 1) * 2 = 8 bytes.
        channel->Send(0, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        return 0;
    });
}

HRESULT CreateTridentDelegate(REFIID iid, void** out, MiniBrowserDelegateWrapper** outObject)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    auto* object = new (std::nothrow) MiniBrowserDelegateWrapper;
    if (!object)
        return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(iid, out);
    // The count goes from 1 to 2 with a successful query and back to 1 here, leaving out as the
    // owner. After a failed query it reaches 0 and the object is deleted, so it must not be
    // touched below unless hr succeeded.
    object->Release();
    // This pointer carries no reference of its own; it is valid only while the one in out, or
    // another, is held.
    if (SUCCEEDED(hr) && outObject)
        *outObject = object;
    return hr;
}

} // namespace Kavio
