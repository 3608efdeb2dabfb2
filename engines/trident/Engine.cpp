#include "engines/trident/Engine.h"

#include "engines/trident/Browser.h"
#include "engines/trident/Channel.h"
#include "engines/trident/RenderProcess.h"
#include "engines/trident/Fence.h"
#include "host/log/CallLog.h"

#include <engines/trident/TridentChannel.h>
#include <engines/trident/ZRTrident3Delegate.h>
#include <engines/trident/ZRTrident3UIMainParts.h>

#include <algorithm>

namespace ZRTrident {

Engine& Engine::Instance()
{
    // Never destroyed: see the header.
    static Engine* engine = new Engine;
    return *engine;
}

HRESULT Engine::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, Trident::IID_ITridentEngine))
        return E_NOINTERFACE;
    AddRef();
    *out = static_cast<Trident::ITridentEngine*>(this);
    return S_OK;
}

ULONG Engine::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refs));
}

ULONG Engine::Release()
{
    return static_cast<ULONG>(InterlockedDecrement(&m_refs));
}

HRESULT Engine::Initialize(Trident::IZRTrident3Delegate* delegate)
{
    return Fenced(L"Engine::Initialize", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(L"TridentEngine", L"Initialize(0x%08X)", static_cast<unsigned>(Word(delegate)));
        HRESULT hr = S_OK;
        if (Fails("ITridentEngine::Initialize", hr))
            return hr;
        if (!delegate)
            return E_POINTER;
        if (m_delegate) {
            KavioHost::LogCall(L"TridentEngine", L"Initialize: initialised already");
            return E_UNEXPECTED;
        }
        m_delegate = HostRef::Take(delegate, L"IZRTrident3Delegate");
        void* mainParts = nullptr;
        hr = static_cast<HRESULT>(m_delegate.Call(3, {Word(&Trident::IID_IZRTrident3UIMainParts),
                                                      Word(&Trident::IID_IZRTrident3UIMainParts), Word(&mainParts)}));
        KavioHost::LogCall(L"Delegate", L"QueryService(IZRTrident3UIMainParts) = 0x%08X", static_cast<unsigned>(hr));
        if (SUCCEEDED(hr) && mainParts)
            m_mainParts = HostRef::Adopt(mainParts, L"IZRTrident3UIMainParts");
        const int answer = static_cast<int>(m_delegate.Call(4, {}));
        KavioHost::LogCall(L"Delegate", L"Operation4() = %d", answer);
        return S_OK;
    });
}

HRESULT Engine::CreateBrowser(Trident::ITridentBrowser** out)
{
    return Fenced(L"Engine::CreateBrowser", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        HRESULT hr = S_OK;
        if (Fails("ITridentEngine::CreateBrowser", hr)) {
            KavioHost::LogCall(L"TridentEngine", L"CreateBrowser(): made to fail");
            return hr;
        }
        if (!m_delegate) {
            KavioHost::LogCall(L"TridentEngine", L"CreateBrowser(): not initialised");
            return E_UNEXPECTED;
        }
        auto* browser = new Browser(NextBrowserId());
        KavioHost::LogCall(L"TridentEngine", L"CreateBrowser() = TridentBrowser#%d", browser->Id());
        *out = browser;
        return S_OK;
    });
}

HRESULT Engine::GetChannel(Trident::ITridentChannel** out)
{
    return Fenced(L"Engine::GetChannel", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        HRESULT hr = S_OK;
        if (Fails("ITridentEngine::GetChannel", hr)) {
            KavioHost::LogCall(L"TridentEngine", L"GetChannel(): made to fail");
            return hr;
        }
        if (m_callers.empty()) {
            KavioHost::LogCall(L"TridentEngine", L"GetChannel(): no page is calling");
            return E_UNEXPECTED;
        }
        Browser* browser = m_callers.back();
        KavioHost::LogCall(L"TridentEngine", L"GetChannel() = Channel#%d", browser->Id());
        *out = Com::Ptr<Trident::ITridentChannel>(browser->TheChannel()).Detach();
        return S_OK;
    });
}

void Engine::Unregister(Browser* browser)
{
    m_browsers.erase(std::remove(m_browsers.begin(), m_browsers.end(), browser), m_browsers.end());
}

Browser* Engine::FindBrowser(int id) const
{
    for (Browser* browser : m_browsers) {
        if (browser->Id() == id)
            return browser;
    }
    return nullptr;
}

bool Engine::Fails(const char* step, HRESULT& hr)
{
    const auto found = m_failing.find(step);
    if (found == m_failing.end() || found->second.count == 0)
        return false;
    hr = found->second.hr;
    if (found->second.count > 0)
        --found->second.count;
    return true;
}

void Engine::FailStep(const std::string& step, HRESULT hr, int count)
{
    if (count == 0)
        m_failing.erase(step);
    else
        m_failing[step] = {hr, count};
}

bool Engine::HeldAs(const std::wstring& url, std::wstring& readyState) const
{
    const auto found = m_holds.find(url);
    if (found == m_holds.end())
        return false;
    readyState = found->second;
    return true;
}

void Engine::RecordScriptError(int browser, const std::wstring& text)
{
    m_scriptErrors.push_back(text);
    KavioHost::LogCall(L"PageScript", L"Error(%ls)", text.c_str());
    for (auto it = m_expectations.begin(); it != m_expectations.end(); ++it) {
        if (text.find(*it) != std::wstring::npos) {
            m_expectations.erase(it);
            return;
        }
    }
    KavioHost::LogUnexpected(L"PageScript", browser);
}

void Engine::Reset()
{
    m_failing.clear();
    m_urls.Clear();
    m_holds.clear();
    m_renderInProcess = false;
    m_scriptErrors.clear();
    m_expectations.clear();
    m_lastEvaluation.clear();
    for (Browser* browser : m_browsers)
        browser->ClearRecords();
}

void Engine::Shutdown()
{
    KavioHost::LogCall(L"TridentEngine", L"Shutdown()");
    const std::vector<Browser*> browsers = m_browsers;
    for (Browser* browser : browsers)
        browser->Close();
    m_mainParts.reset();
    m_delegate.reset();
}

} // namespace ZRTrident

using ZRTrident::Engine;
using ZRTrident::Fenced;

extern "C" HRESULT STDMETHODCALLTYPE GetClassObject(REFCLSID clsid, Trident::ITridentEngine** out)
{
    return Fenced(L"GetClassObject", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(L"TridentEngine", L"GetClassObject()");
        if (!out)
            return E_POINTER;
        *out = nullptr;
        Engine& engine = Engine::Instance();
        HRESULT hr = S_OK;
        if (engine.Fails("GetClassObject", hr))
            return hr;
        if (!IsEqualCLSID(clsid, Trident::CLSID_TridentEngine))
            return CLASS_E_CLASSNOTAVAILABLE;
        engine.AddRef();
        *out = &engine;
        return S_OK;
    });
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_DETACH) {
        // Classes of this module must not outlive it; with windows of them
        // still alive this fails and changes nothing.
        ZRTrident::UnregisterPageWindowClass();
        ZRTrident::UnregisterRenderWindowClass();
    }
    return TRUE;
}
