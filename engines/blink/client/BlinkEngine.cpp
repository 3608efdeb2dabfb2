/*
 * Implements the engine's class object, which hands out page hosts and cookies, and a second
 * object with the same interface that records each call as unexpected. The working object logs a
 * call, then asks State().Refuses whether a test wants that step to fail, and only then acts. Its
 * reference count is kept in State() and does not control its lifetime.
 */
#include "engines/blink/client/BlinkEngine.h"

#include "engines/blink/client/EngineState.h"
#include "engines/blink/client/PageHost.h"
#include "host/log/CallLog.h"

#include <set>

namespace ZrClient {

using KavioHost::LogCall;

namespace {

const wchar_t kName[] = L"BlinkEngine";

class CBlinkEngine final : public Blink::IBlinkEngine {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // Only IUnknown is answered here; for any other interface the caller gets null and
        // E_NOINTERFACE.
        if (riid != IID_IUnknown)
            return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IUnknown*>(this);
        return S_OK;
    }
    // The object lives as long as the module; the count is kept for tests.
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        const int count = ++State().engineReferences;
        LogCall(kName, L"AddRef()=%d", count);
        return static_cast<ULONG>(count);
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const int count = --State().engineReferences;
        LogCall(kName, L"Release()=%d", count);
        // The 2 is Release's slot in the vtable. The answer is held at 0 below, since -1 as a
        // ULONG would read as 4294967295.
        if (count < 0)
            KavioHost::LogUnexpected(L"IBlinkEngine (released more often than referenced)", 2);
        return count < 0 ? 0 : static_cast<ULONG>(count);
    }

    HRESULT STDMETHODCALLTYPE CreateWebPageHost(Blink::IWebPageHost** out) override
    {
        // No C++ exception may cross the COM boundary, so anything thrown inside becomes
        // E_OUTOFMEMORY.
        try {
            LogCall(kName, L"CreateWebPageHost()");
            if (!out)
                return E_POINTER;
            *out = nullptr;
            HRESULT hr = S_OK;
            // hr may be a success code here, so the caller can see S_OK with a null page host;
            // *out has to be cleared before this return. A refused call also takes no page number.
            if (State().Refuses(kName, "IBlinkEngine::CreateWebPageHost", hr))
                return hr;
            const int id = State().NewPageId();
            *out = CreatePageHost(id);
            if (!*out)
                return E_FAIL;
            LogCall(kName, L"Created(PageHost#%d)", id);
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    HRESULT STDMETHODCALLTYPE Operation4() override
    {
        LogCall(kName, L"Operation4()");
        HRESULT hr = S_OK;
        return State().Refuses(kName, "IBlinkEngine::Operation4", hr) ? hr : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Operation5(DWORD* cookie) override
    {
        try {
            LogCall(kName, L"Operation5()");
            if (!cookie)
                return E_POINTER;
            HRESULT hr = S_OK;
            if (State().Refuses(kName, "IBlinkEngine::Operation5", hr))
                return hr;
            *cookie = m_nextCookie++;
            // Remembered so that Operation6 can tell a cookie given out here from an unknown one.
            m_cookies.insert(*cookie);
            LogCall(kName, L"Cookie(%lu)", *cookie);
            return S_OK;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    HRESULT STDMETHODCALLTYPE Operation6(DWORD cookie) override
    {
        LogCall(kName, L"Operation6(%lu)", cookie);
        HRESULT hr = S_OK;
        if (State().Refuses(kName, "IBlinkEngine::Operation6", hr))
            return hr;
        // Zero is accepted silently. Another value is erased when known and otherwise only noted
        // in the log; the result is S_OK either way. After Operation5 gave 7001, the first
        // Operation6(7001) passes quietly and a second one leaves the note.
        if (cookie != 0 && m_cookies.erase(cookie) == 0)
            LogCall(kName, L"Note(cookie %lu was never handed out)", cookie);
        return S_OK;
    }

private:
    DWORD m_nextCookie = 7001;
    std::set<DWORD> m_cookies;
};

// Each method passes its own vtable slot to Used, counted from QueryInterface at 0, so the log
// tells which one was called. The numbers must follow the interface's method order. AddRef and
// Release answer a constant 1 and count nothing.
class CRefusedEngine final : public Blink::IBlinkEngine {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return Used(0, E_NOINTERFACE); }
    ULONG STDMETHODCALLTYPE AddRef() override { return Used(1, 1); }
    ULONG STDMETHODCALLTYPE Release() override { return Used(2, 1); }
    HRESULT STDMETHODCALLTYPE CreateWebPageHost(Blink::IWebPageHost** out) override
    {
        if (out)
            *out = nullptr;
        return Used(3, E_FAIL);
    }
    HRESULT STDMETHODCALLTYPE Operation4() override { return Used(4, E_FAIL); }
    HRESULT STDMETHODCALLTYPE Operation5(DWORD*) override { return Used(5, E_FAIL); }
    HRESULT STDMETHODCALLTYPE Operation6(DWORD) override { return Used(6, E_FAIL); }

private:
    static int Used(int slot, int answer)
    {
        KavioHost::LogUnexpected(L"IBlinkEngine (left by a refused GetClassObject)", slot);
        return answer;
    }
};

} // namespace

// Never destroyed: a host may release the class object from its own static
// destructors, after this module was told the process ends.
Blink::IBlinkEngine* TheEngine()
{
    // Only the pointer is static, so no destructor is registered for the object, and every call
    // returns the same one.
    static CBlinkEngine* engine = new CBlinkEngine;
    return engine;
}

Blink::IBlinkEngine* RefusedEngine()
{
    // Kept alive in the same way, so a late call through a stale pointer is still recorded.
    static CRefusedEngine* engine = new CRefusedEngine;
    return engine;
}

} // namespace ZrClient
