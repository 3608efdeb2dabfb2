#include "engines/blink/client/PageHost.h"

#include "host/log/CallLog.h"

#include <olectl.h>

#include <cwchar>

namespace ZrClient {

using KavioHost::LogCall;

namespace {

// Runs an operation so that no exception leaves it.
template <class Body>
HRESULT Fenced(Body body)
{
    try {
        return body();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

std::wstring Hex(const void* p)
{
    wchar_t text[16];
    _snwprintf(text, 16, L"0x%08X", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(p)));
    text[15] = L'\0';
    return text;
}

// A text out of a VARIANT that should hold one (one level of reference
// followed); false when it holds none.
bool VariantText(const VARIANT* v, std::wstring& text)
{
    if (v && V_VT(v) == (VT_BYREF | VT_VARIANT))
        v = V_VARIANTREF(v);
    if (!v || V_VT(v) != VT_BSTR)
        return false;
    text = V_BSTR(v) ? std::wstring(V_BSTR(v), SysStringLen(V_BSTR(v))) : std::wstring();
    return true;
}

bool IsMissing(const VARIANT* v)
{
    return !v || V_VT(v) == VT_EMPTY || V_VT(v) == VT_ERROR || V_VT(v) == VT_NULL;
}

std::wstring VariantShown(const VARIANT* v)
{
    std::wstring text;
    if (IsMissing(v))
        return L"-";
    if (VariantText(v, text))
        return text;
    if (V_VT(v) == VT_I4)
        return std::to_wstring(V_I4(v));
    return L"vt" + std::to_wstring(V_VT(v));
}

class CPageBrowser final : public IWebBrowser2 {
public:
    explicit CPageBrowser(std::shared_ptr<Page> page)
        : m_page(std::move(page))
        , m_name(L"Browser#" + std::to_wstring(m_page->Id()))
    {
        ++State().liveBrowsers;
    }
    ~CPageBrowser() { --State().liveBrowsers; }
    CPageBrowser(const CPageBrowser&) = delete;
    CPageBrowser& operator=(const CPageBrowser&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IWebBrowser && riid != IID_IWebBrowserApp &&
            riid != IID_IWebBrowser2)
            return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IWebBrowser2*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: nobody scripts this object.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return Unused(3); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return Unused(4); }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return Unused(5); }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return Unused(6);
    }

    // The operations the browser controls use.
    HRESULT STDMETHODCALLTYPE GoBack() override { return Simple("IWebBrowser2::GoBack", L"GoBack()", ZelChannel::CMD_GO_BACK, 7); }
    HRESULT STDMETHODCALLTYPE GoForward() override
    {
        return Simple("IWebBrowser2::GoForward", L"GoForward()", ZelChannel::CMD_GO_FORWARD, 8);
    }
    HRESULT STDMETHODCALLTYPE Refresh() override
    {
        return Simple("IWebBrowser2::Refresh", L"Refresh()", ZelChannel::CMD_REFRESH, 12);
    }
    HRESULT STDMETHODCALLTYPE Stop() override { return Simple("IWebBrowser2::Stop", L"Stop()", ZelChannel::CMD_STOP, 14); }
    HRESULT STDMETHODCALLTYPE Quit() override
    {
        return Fenced([&] {
            CheckThread(32);
            LogCall(m_name.c_str(), L"Quit()");
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebBrowser2::Quit", hr))
                return hr;
            return m_page->Quit() ? S_OK : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE get_HWND(SHANDLE_PTR* out) override
    {
        return Fenced([&] {
            CheckThread(37);
            LogCall(m_name.c_str(), L"get_HWND()");
            if (!out)
                return E_POINTER;
            *out = 0;
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebBrowser2::get_HWND", hr))
                return hr;
            const auto answer = State().browserWindows.find(m_page->Id());
            *out = reinterpret_cast<SHANDLE_PTR>(answer != State().browserWindows.end() ? answer->second
                                                                                       : m_page->Window());
            return *out ? S_OK : E_FAIL;
        });
    }
    HRESULT STDMETHODCALLTYPE Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* postData,
                                        VARIANT* headers) override
    {
        return Fenced([&] {
            CheckThread(52);
            LogCall(m_name.c_str(), L"Navigate2(%ls,%ls,%ls,%ls,%ls)", VariantShown(url).c_str(),
                    VariantShown(flags).c_str(), VariantShown(target).c_str(), VariantShown(postData).c_str(),
                    VariantShown(headers).c_str());
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebBrowser2::Navigate2", hr))
                return hr;
            std::wstring address, frame;
            if (!VariantText(url, address) || address.empty())
                return E_INVALIDARG;
            if (!IsMissing(target) && !VariantText(target, frame))
                return E_INVALIDARG;
            return m_page->Navigate(address, frame) ? S_OK : E_UNEXPECTED;
        });
    }

    // Operations no browser control calls.
    HRESULT STDMETHODCALLTYPE GoHome() override { return Unused(9); }
    HRESULT STDMETHODCALLTYPE GoSearch() override { return Unused(10); }
    HRESULT STDMETHODCALLTYPE Navigate(BSTR URL, VARIANT *Flags, VARIANT *TargetFrameName, VARIANT *PostData, VARIANT *Headers) override { return Unused(11); }
    HRESULT STDMETHODCALLTYPE Refresh2(VARIANT *Level) override { return Unused(13); }
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch **ppDisp) override { return Unused(15); }
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch **ppDisp) override { return Unused(16); }
    HRESULT STDMETHODCALLTYPE get_Container(IDispatch **ppDisp) override { return Unused(17); }
    HRESULT STDMETHODCALLTYPE get_Document(IDispatch **ppDisp) override { return Unused(18); }
    HRESULT STDMETHODCALLTYPE get_TopLevelContainer(VARIANT_BOOL *pBool) override { return Unused(19); }
    HRESULT STDMETHODCALLTYPE get_Type(BSTR *Type) override { return Unused(20); }
    HRESULT STDMETHODCALLTYPE get_Left(LONG *pl) override { return Unused(21); }
    HRESULT STDMETHODCALLTYPE put_Left(LONG Left) override { return Unused(22); }
    HRESULT STDMETHODCALLTYPE get_Top(LONG *pl) override { return Unused(23); }
    HRESULT STDMETHODCALLTYPE put_Top(LONG Top) override { return Unused(24); }
    HRESULT STDMETHODCALLTYPE get_Width(LONG *pl) override { return Unused(25); }
    HRESULT STDMETHODCALLTYPE put_Width(LONG Width) override { return Unused(26); }
    HRESULT STDMETHODCALLTYPE get_Height(LONG *pl) override { return Unused(27); }
    HRESULT STDMETHODCALLTYPE put_Height(LONG Height) override { return Unused(28); }
    HRESULT STDMETHODCALLTYPE get_LocationName(BSTR *LocationName) override { return Unused(29); }
    HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR *LocationURL) override { return Unused(30); }
    HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL *pBool) override { return Unused(31); }
    HRESULT STDMETHODCALLTYPE ClientToWindow(int *pcx, int *pcy) override { return Unused(33); }
    HRESULT STDMETHODCALLTYPE PutProperty(BSTR Property, VARIANT vtValue) override { return Unused(34); }
    HRESULT STDMETHODCALLTYPE GetProperty(BSTR Property, VARIANT *pvtValue) override { return Unused(35); }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR *Name) override { return Unused(36); }
    HRESULT STDMETHODCALLTYPE get_FullName(BSTR *FullName) override { return Unused(38); }
    HRESULT STDMETHODCALLTYPE get_Path(BSTR *Path) override { return Unused(39); }
    HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL *pBool) override { return Unused(40); }
    HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL Value) override { return Unused(41); }
    HRESULT STDMETHODCALLTYPE get_StatusBar(VARIANT_BOOL *pBool) override { return Unused(42); }
    HRESULT STDMETHODCALLTYPE put_StatusBar(VARIANT_BOOL Value) override { return Unused(43); }
    HRESULT STDMETHODCALLTYPE get_StatusText(BSTR *StatusText) override { return Unused(44); }
    HRESULT STDMETHODCALLTYPE put_StatusText(BSTR StatusText) override { return Unused(45); }
    HRESULT STDMETHODCALLTYPE get_ToolBar(int *Value) override { return Unused(46); }
    HRESULT STDMETHODCALLTYPE put_ToolBar(int Value) override { return Unused(47); }
    HRESULT STDMETHODCALLTYPE get_MenuBar(VARIANT_BOOL *Value) override { return Unused(48); }
    HRESULT STDMETHODCALLTYPE put_MenuBar(VARIANT_BOOL Value) override { return Unused(49); }
    HRESULT STDMETHODCALLTYPE get_FullScreen(VARIANT_BOOL *pbFullScreen) override { return Unused(50); }
    HRESULT STDMETHODCALLTYPE put_FullScreen(VARIANT_BOOL bFullScreen) override { return Unused(51); }
    HRESULT STDMETHODCALLTYPE QueryStatusWB(OLECMDID cmdID, OLECMDF *pcmdf) override { return Unused(53); }
    HRESULT STDMETHODCALLTYPE ExecWB(OLECMDID cmdID, OLECMDEXECOPT cmdexecopt, VARIANT *pvaIn, VARIANT *pvaOut) override { return Unused(54); }
    HRESULT STDMETHODCALLTYPE ShowBrowserBar(VARIANT *pvaClsid, VARIANT *pvarShow, VARIANT *pvarSize) override { return Unused(55); }
    HRESULT STDMETHODCALLTYPE get_ReadyState(READYSTATE *plReadyState) override { return Unused(56); }
    HRESULT STDMETHODCALLTYPE get_Offline(VARIANT_BOOL *pbOffline) override { return Unused(57); }
    HRESULT STDMETHODCALLTYPE put_Offline(VARIANT_BOOL bOffline) override { return Unused(58); }
    HRESULT STDMETHODCALLTYPE get_Silent(VARIANT_BOOL *pbSilent) override { return Unused(59); }
    HRESULT STDMETHODCALLTYPE put_Silent(VARIANT_BOOL bSilent) override { return Unused(60); }
    HRESULT STDMETHODCALLTYPE get_RegisterAsBrowser(VARIANT_BOOL *pbRegister) override { return Unused(61); }
    HRESULT STDMETHODCALLTYPE put_RegisterAsBrowser(VARIANT_BOOL bRegister) override { return Unused(62); }
    HRESULT STDMETHODCALLTYPE get_RegisterAsDropTarget(VARIANT_BOOL *pbRegister) override { return Unused(63); }
    HRESULT STDMETHODCALLTYPE put_RegisterAsDropTarget(VARIANT_BOOL bRegister) override { return Unused(64); }
    HRESULT STDMETHODCALLTYPE get_TheaterMode(VARIANT_BOOL *pbRegister) override { return Unused(65); }
    HRESULT STDMETHODCALLTYPE put_TheaterMode(VARIANT_BOOL bRegister) override { return Unused(66); }
    HRESULT STDMETHODCALLTYPE get_AddressBar(VARIANT_BOOL *Value) override { return Unused(67); }
    HRESULT STDMETHODCALLTYPE put_AddressBar(VARIANT_BOOL Value) override { return Unused(68); }
    HRESULT STDMETHODCALLTYPE get_Resizable(VARIANT_BOOL *Value) override { return Unused(69); }
    HRESULT STDMETHODCALLTYPE put_Resizable(VARIANT_BOOL Value) override { return Unused(70); }
private:
    HRESULT Unused(int slot)
    {
        KavioHost::LogUnexpected(L"IWebBrowser2", slot);
        return E_NOTIMPL;
    }
    void CheckThread(int slot)
    {
        if (GetCurrentThreadId() != m_page->Thread())
            KavioHost::LogUnexpected(L"IWebBrowser2 (off the page's thread)", slot);
    }
    HRESULT Simple(const char* step, const wchar_t* shown, DWORD command, int slot)
    {
        return Fenced([&] {
            CheckThread(slot);
            LogCall(m_name.c_str(), L"%ls", shown);
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), step, hr))
                return hr;
            return m_page->Simple(command) ? S_OK : E_UNEXPECTED;
        });
    }

    std::shared_ptr<Page> m_page;
    std::wstring m_name;
    ULONG m_references = 1;
};

class CPageHost final : public Blink::IWebPageHost {
public:
    explicit CPageHost(std::shared_ptr<Page> page)
        : m_page(std::move(page))
        , m_name(L"PageHost#" + std::to_wstring(m_page->Id()))
    {
        m_page->SetPageHost(this);
        ++State().livePageHosts;
    }
    ~CPageHost()
    {
        m_page->SetPageHost(nullptr);
        if (m_browser)
            m_browser->Release();
        --State().livePageHosts;
    }
    CPageHost(const CPageHost&) = delete;
    CPageHost& operator=(const CPageHost&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown)
            return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IUnknown*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Reserved3() override { return Unused(3); }
    HRESULT STDMETHODCALLTYPE Reserved4() override { return Unused(4); }

    HRESULT STDMETHODCALLTYPE Initialize(HWND parent, RECT rect, const wchar_t* url, int groupId) override
    {
        return Fenced([&] {
            CheckThread(5);
            LogCall(m_name.c_str(), L"Initialize(%ls,(%ld,%ld,%ld,%ld),%ls,%d)", Hex(parent).c_str(), rect.left,
                    rect.top, rect.right, rect.bottom, Shown(url), groupId);
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebPageHost::Initialize", hr))
                return hr;
            return m_page->Initialize(parent, rect, url ? url : L"", groupId);
        });
    }
    HRESULT STDMETHODCALLTYPE SetRect(int left, int top, int right, int bottom) override
    {
        return Fenced([&] {
            CheckThread(6);
            LogCall(m_name.c_str(), L"SetRect(%d,%d,%d,%d)", left, top, right, bottom);
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebPageHost::SetRect", hr))
                return hr;
            m_page->SetRect(RECT{left, top, right, bottom});
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE SetBrowserExePath(const wchar_t* path) override
    {
        return Setting(7, "IWebPageHost::SetBrowserExePath", L"SetBrowserExePath", path,
                       [&] { m_page->SetExePath(path); });
    }
    HRESULT STDMETHODCALLTYPE GetWebBrowser(IWebBrowser2** out) override
    {
        return Fenced([&] {
            CheckThread(8);
            LogCall(m_name.c_str(), L"GetWebBrowser()");
            if (!out)
                return E_POINTER;
            *out = nullptr;
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebPageHost::GetWebBrowser", hr))
                return hr;
            if (!m_browser)
                m_browser = new CPageBrowser(m_page);
            m_browser->AddRef();
            *out = m_browser;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Advise(Blink::IUIWebBrowserEvents* sink) override
    {
        return Fenced([&] {
            CheckThread(9);
            LogCall(m_name.c_str(), L"Advise(%ls)", Hex(sink).c_str());
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebPageHost::Advise", hr))
                return hr;
            return m_page->Advise(sink);
        });
    }
    HRESULT STDMETHODCALLTYPE Unadvise(Blink::IUIWebBrowserEvents* sink) override
    {
        return Fenced([&] {
            CheckThread(10);
            LogCall(m_name.c_str(), L"Unadvise(%ls)", Hex(sink).c_str());
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebPageHost::Unadvise", hr))
                return hr;
            return m_page->Unadvise(sink);
        });
    }
    HRESULT STDMETHODCALLTYPE Reserved11() override { return Unused(11); }
    HRESULT STDMETHODCALLTYPE RegisterJsMethod(const wchar_t* objectName, const wchar_t* methodName,
                                               Blink::JsMethodCallback callback) override
    {
        return Fenced([&] {
            CheckThread(12);
            LogCall(m_name.c_str(), L"RegisterJsMethod(%ls,%ls,%ls)", Shown(objectName), Shown(methodName),
                    Hex(reinterpret_cast<const void*>(callback)).c_str());
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebPageHost::RegisterJsMethod", hr))
                return hr;
            if (!objectName || !methodName)
                return E_POINTER;
            return m_page->RegisterJsMethod(objectName, methodName, callback);
        });
    }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return Unused(13); }
    HRESULT STDMETHODCALLTYPE Reserved14() override { return Unused(14); }
    HRESULT STDMETHODCALLTYPE Reserved15() override { return Unused(15); }
    HRESULT STDMETHODCALLTYPE SetHostFlags(DWORD flags) override
    {
        return Fenced([&] {
            CheckThread(16);
            LogCall(m_name.c_str(), L"SetHostFlags(0x%08X)", static_cast<unsigned>(flags));
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebPageHost::SetHostFlags", hr))
                return hr;
            m_page->SetFlags(flags);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE SetBackgroundColor(DWORD color) override
    {
        return Fenced([&] {
            CheckThread(17);
            LogCall(m_name.c_str(), L"SetBackgroundColor(0x%08X)", static_cast<unsigned>(color));
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebPageHost::SetBackgroundColor", hr))
                return hr;
            m_page->SetBackground(color);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE SetRedirectDllPath(const wchar_t* path) override
    {
        return Setting(18, "IWebPageHost::SetRedirectDllPath", L"SetRedirectDllPath", path, [] {});
    }
    HRESULT STDMETHODCALLTYPE SetFlashPlugin(const wchar_t* version, const wchar_t* path) override
    {
        return Fenced([&] {
            CheckThread(19);
            LogCall(m_name.c_str(), L"SetFlashPlugin(%ls,%ls)", Shown(version), Shown(path));
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebPageHost::SetFlashPlugin", hr))
                return hr;
            return version && path ? S_OK : E_POINTER;
        });
    }
    HRESULT STDMETHODCALLTYPE AppendSwitch(const wchar_t* switches) override
    {
        return Setting(20, "IWebPageHost::AppendSwitch", L"AppendSwitch", switches,
                       [&] { m_page->AppendSwitch(switches); });
    }
    HRESULT STDMETHODCALLTYPE ExecuteScript(const wchar_t* script) override
    {
        return Fenced([&] {
            CheckThread(21);
            LogCall(m_name.c_str(), L"ExecuteScript(%ls)", Shown(script));
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebPageHost::ExecuteScript", hr))
                return hr;
            if (!script)
                return E_POINTER;
            if (m_page->ExecuteScript(script))
                return S_OK;
            LogCall(m_name.c_str(), L"Note(no page process: the script is dropped)");
            return E_UNEXPECTED;
        });
    }
    HRESULT STDMETHODCALLTYPE Reserved22() override { return Unused(22); }
    HRESULT STDMETHODCALLTYPE Reserved23() override { return Unused(23); }
    HRESULT STDMETHODCALLTYPE ForwardInputMessage(UINT message, WPARAM wParam, LPARAM lParam, HWND window,
                                                  int reserved) override
    {
        return Fenced([&] {
            CheckThread(24);
            LogCall(m_name.c_str(), L"ForwardInputMessage(0x%04X,0x%08X,0x%08X,%ls,%d)", message,
                    static_cast<unsigned>(wParam), static_cast<unsigned>(lParam), Hex(window).c_str(), reserved);
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), "IWebPageHost::ForwardInputMessage", hr))
                return hr;
            return m_page->Input(message, wParam, lParam) ? S_OK : E_UNEXPECTED;
        });
    }
    HRESULT STDMETHODCALLTYPE SetConfigPath(const wchar_t* path) override
    {
        return Setting(25, "IWebPageHost::SetConfigPath", L"SetConfigPath", path, [] {});
    }

private:
    HRESULT Unused(int slot)
    {
        KavioHost::LogUnexpected(L"IWebPageHost", slot);
        return E_NOTIMPL;
    }
    void CheckThread(int slot)
    {
        if (GetCurrentThreadId() != m_page->Thread())
            KavioHost::LogUnexpected(L"IWebPageHost (off the page's thread)", slot);
    }
    // A text setting: logged, refused on request, null refused.
    template <class Apply>
    HRESULT Setting(int slot, const char* step, const wchar_t* operation, const wchar_t* text, Apply apply)
    {
        return Fenced([&] {
            CheckThread(slot);
            LogCall(m_name.c_str(), L"%ls(%ls)", operation, Shown(text));
            HRESULT hr = S_OK;
            if (State().Refuses(m_name.c_str(), step, hr))
                return hr;
            if (!text)
                return E_POINTER;
            apply();
            return S_OK;
        });
    }

    std::shared_ptr<Page> m_page;
    std::wstring m_name;
    CPageBrowser* m_browser = nullptr; // one reference, for the page host's life
    ULONG m_references = 1;
};

} // namespace

Blink::IWebPageHost* CreatePageHost(int id)
{
    std::shared_ptr<Page> page = Page::Create(id);
    if (!page)
        return nullptr;
    State().AddPage(page);
    return new CPageHost(std::move(page));
}

} // namespace ZrClient
