#include "engines/minibrowser/Tab.h"

#include "engines/minibrowser/Engine.h"
#include "engines/minibrowser/Server.h"
#include "host/log/CallLog.h"

#include <engines/blink/UIWebBrowserEvents.h>

#include <exdisp.h>

namespace MbShell {

namespace {

// The flag word of a windowed browser control with its default settings; the
// engine stand-in reads none of these bits for a windowed page.
const DWORD kPageFlags = 0x0024A301;

void STDMETHODCALLTYPE PageCalled(void* engineValue, const wchar_t* name, const wchar_t* args)
{
    try {
        TheServer().PageCalled(static_cast<Blink::IWebPageHost*>(engineValue), name ? name : L"", args ? args : L"");
    } catch (...) {
        // Out of memory: the call is dropped.
    }
}

} // namespace

// Held by the engine between Advise and Unadvise; owned by the tab, which
// unadvises it before it goes.
class Tab::Sink final : public Blink::IUIWebBrowserEvents {
public:
    explicit Sink(Tab& tab) : m_tab(tab) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_INoThreadSafe)
            return E_NOINTERFACE;
        *out = static_cast<Blink::IUIWebBrowserEvents*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return m_references > 0 ? --m_references : 0; }
    BOOL STDMETHODCALLTYPE IsCreatorThread() override { return GetCurrentThreadId() == m_thread; }
    DWORD STDMETHODCALLTYPE GetCreatorThreadId() override { return m_thread; }

    HRESULT STDMETHODCALLTYPE OnTitleChanged(const wchar_t* title) override
    {
        try {
            m_tab.m_title = title ? title : L"";
            InvalidateRect(m_tab.m_parent, nullptr, FALSE); // the strip shows it
        } catch (...) {
            // Out of memory: the old title stays.
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnCrashed(unsigned statusCode) override
    {
        KavioHost::LogCall(L"MiniBrowserServer", L"Note(the page of tab %d ended with %u)", m_tab.m_id, statusCode);
        return S_OK;
    }

    // Nothing else of the page matters to a tab.
    HRESULT STDMETHODCALLTYPE Reserved5(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved7(DWORD_PTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved8(DWORD_PTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnBeforeNavigate(const wchar_t*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnNavigateError(BOOL, const wchar_t*, const wchar_t*, int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved11(DWORD_PTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnCommandStateChange(BOOL, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocumentComplete(const wchar_t*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved15(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnOffscreenFrame(HANDLE mapping, HWND) override
    {
        if (mapping)
            CloseHandle(mapping);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnIFrameDocumentComplete(const wchar_t*, const wchar_t*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnIFrameBeforeNavigate(const wchar_t*, const wchar_t*) override { return S_OK; }
    int STDMETHODCALLTYPE OnOffscreenFrameRect(HANDLE mapping, HWND, int, int, int, int) override
    {
        if (mapping)
            CloseHandle(mapping);
        return 0;
    }
    HRESULT STDMETHODCALLTYPE OnCacheFailed(const wchar_t*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnBeforeDownload(const wchar_t*, const wchar_t*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDownloadComplete(int, const wchar_t*, const wchar_t*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved23(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved24(DWORD_PTR) override { return S_OK; }

private:
    Tab& m_tab;
    const DWORD m_thread = GetCurrentThreadId();
    ULONG m_references = 0;
};

Tab::Tab(int id, HWND parent, std::wstring url) : m_id(id), m_parent(parent), m_url(std::move(url)) {}

std::unique_ptr<Tab> Tab::Open(int id, HWND parent, const RECT& area, const std::wstring& url)
{
    std::unique_ptr<Tab> tab(new Tab(id, parent, url));
    tab->m_host = NewPageHost(&tab->m_pageId);
    if (!tab->m_host)
        return nullptr;
    tab->m_sink = std::make_unique<Sink>(*tab);
    Blink::IWebPageHost* host = tab->m_host;
    const std::wstring folder = ModuleFolder();
    host->Advise(tab->m_sink.get());
    host->SetBrowserExePath((folder + L"zel_browser.exe").c_str());
    host->RegisterJsMethod(L"external", L"callcpp", &PageCalled);
    host->SetHostFlags(kPageFlags);
    const HRESULT hr = host->Initialize(parent, area, url.c_str(), id);
    host->GetWebBrowser(&tab->m_browser);
    if (FAILED(hr)) {
        KavioHost::LogCall(L"MiniBrowserServer", L"Note(the page of tab %d did not start: 0x%08X)", id,
                           static_cast<unsigned>(hr));
        return nullptr;
    }
    return tab;
}

Tab::~Tab()
{
    if (m_host) {
        if (m_sink)
            m_host->Unadvise(m_sink.get());
        m_host->SetRect(0, 0, 0, 0);
        m_host->Release();
    }
    if (m_browser) {
        m_browser->Quit();
        m_browser->Release();
    }
}

void Tab::Show(const RECT& area)
{
    m_host->SetRect(area.left, area.top, area.right, area.bottom);
    if (HWND window = PageWindow())
        ShowWindow(window, SW_SHOWNOACTIVATE);
}

void Tab::Hide()
{
    if (HWND window = PageWindow())
        ShowWindow(window, SW_HIDE);
}

HWND Tab::PageWindow() const
{
    SHANDLE_PTR window = 0;
    if (!m_browser || FAILED(m_browser->get_HWND(&window)))
        return nullptr;
    return reinterpret_cast<HWND>(window);
}

bool Tab::Execute(const std::wstring& script)
{
    return SUCCEEDED(m_host->ExecuteScript(script.c_str()));
}

} // namespace MbShell
