// The stand-in local group-policy object: one class object for
// CLSID_GroupPolicyObject making policy objects that open the local machine's
// policy and hand out the served key as its machine section.
#include "tests/policy/GpoStandIn.h"
#include "tests/policy/OwnedKey.h"
#include "tests/policy/standin/KeyWatch.h"

#include <prsht.h> // gpedit.h needs it; the lean windows.h leaves it out
#include <initguid.h>
#include <gpedit.h>

#include <algorithm>
#include <new>
#include <string>

namespace {

HMODULE g_module = nullptr;
std::wstring g_servedKey;
int g_fault = GpoFaultNone;
GpoStandInState g_state = {};

HRESULT Unexpected()
{
    ++g_state.unexpectedCalls;
    return E_NOTIMPL;
}

class PolicyObject final : public IGroupPolicyObject {
public:
    PolicyObject() { ++g_state.objectsAlive; }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IGroupPolicyObject) {
            *out = static_cast<IGroupPolicyObject*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0) {
            --g_state.objectsAlive;
            delete this;
        }
        return refs;
    }

    STDMETHODIMP OpenLocalMachineGPO(DWORD flags) override
    {
        ++g_state.openCalls;
        g_state.openFlags = flags;
        if (g_fault == GpoFaultOpenRefused)
            return E_ACCESSDENIED;
        m_flags = flags;
        m_opened = true;
        return S_OK;
    }

    // As the system's object: E_FAIL while no registry is loaded; the handle has
    // all access rights and the caller closes it.
    STDMETHODIMP GetRegistryKey(DWORD section, HKEY* key) override
    {
        ++g_state.keyCalls;
        g_state.keySection = section;
        if (!key)
            return E_POINTER;
        *key = nullptr;
        if (g_fault == GpoFaultNoKey || !m_opened || !(m_flags & GPO_OPEN_LOAD_REGISTRY))
            return E_FAIL;
        if (section != GPO_SECTION_MACHINE)
            return E_INVALIDARG;
        const LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, g_servedKey.c_str(), 0, KEY_ALL_ACCESS, key);
        if (status != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(status);
        ++g_state.keysHandedOut;
        gpostandin::WatchKey(*key);
        return S_OK;
    }

    STDMETHODIMP New(LPOLESTR, LPOLESTR, DWORD) override { return Unexpected(); }
    STDMETHODIMP OpenDSGPO(LPOLESTR, DWORD) override { return Unexpected(); }
    STDMETHODIMP OpenRemoteMachineGPO(LPOLESTR, DWORD) override { return Unexpected(); }
    STDMETHODIMP Save(WINBOOL, WINBOOL, GUID*, GUID*) override { return Unexpected(); }
    STDMETHODIMP Delete() override { return Unexpected(); }
    STDMETHODIMP GetName(LPOLESTR, int) override { return Unexpected(); }
    STDMETHODIMP GetDisplayName(LPOLESTR, int) override { return Unexpected(); }
    STDMETHODIMP SetDisplayName(LPOLESTR) override { return Unexpected(); }
    STDMETHODIMP GetPath(LPOLESTR, int) override { return Unexpected(); }
    STDMETHODIMP GetDSPath(DWORD, LPOLESTR, int) override { return Unexpected(); }
    STDMETHODIMP GetFileSysPath(DWORD, LPOLESTR, int) override { return Unexpected(); }
    STDMETHODIMP GetOptions(DWORD*) override { return Unexpected(); }
    STDMETHODIMP SetOptions(DWORD, DWORD) override { return Unexpected(); }
    STDMETHODIMP GetType(GROUP_POLICY_OBJECT_TYPE*) override { return Unexpected(); }
    STDMETHODIMP GetMachineName(LPOLESTR, int) override { return Unexpected(); }
    STDMETHODIMP GetPropertySheetPages(HPROPSHEETPAGE**, UINT*) override { return Unexpected(); }

private:
    ~PolicyObject() = default;

    ULONG m_refs = 1;
    DWORD m_flags = 0;
    bool m_opened = false;
};

// Static: the module stays loaded while the tests run (DllCanUnloadNow never
// agrees, since the executable's imports point into it).
class ClassObject final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        if (g_fault == GpoFaultNoObject)
            return CLASS_E_CLASSNOTAVAILABLE;
        PolicyObject* object = new (std::nothrow) PolicyObject();
        if (!object)
            return E_OUTOFMEMORY;
        const HRESULT hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

ClassObject g_classObject;

} // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = module;
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (clsid != CLSID_GroupPolicyObject)
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_classObject.QueryInterface(iid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow()
{
    return S_FALSE;
}

extern "C" HRESULT GpoStandInRegister()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return E_FAIL;
    wchar_t clsid[40];
    StringFromGUID2(CLSID_GroupPolicyObject, clsid, 40);
    const std::wstring key = std::wstring(L"CLSID\\") + clsid + L"\\InprocServer32";
    policytest::OwnedKey server;
    LONG status = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  server.put(), nullptr);
    if (status != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(status);
    static const wchar_t model[] = L"Both";
    status = RegSetValueExW(server.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                            (length + 1) * sizeof(wchar_t));
    if (status == ERROR_SUCCESS)
        status = RegSetValueExW(server.get(), L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model),
                                sizeof model);
    return HRESULT_FROM_WIN32(status);
}

extern "C" void GpoStandInReset(const wchar_t* servedKey)
{
    g_servedKey = servedKey ? servedKey : L"";
    g_fault = GpoFaultNone;
    const int alive = g_state.objectsAlive;
    g_state = {};
    g_state.objectsAlive = alive;
    gpostandin::ClearWatch();
}

extern "C" void GpoStandInSetFault(int fault)
{
    g_fault = fault;
}

extern "C" void GpoStandInGetState(GpoStandInState* state)
{
    *state = g_state;
    state->keysOpen = gpostandin::WatchedKeyCount();
}

extern "C" int GpoStandInKeyOpens(GpoKeyOpen* out, int capacity)
{
    const std::vector<GpoKeyOpen>& opens = gpostandin::KeyOpens();
    std::copy_n(opens.begin(), std::min<size_t>(opens.size(), static_cast<size_t>(capacity)), out);
    return static_cast<int>(opens.size());
}
