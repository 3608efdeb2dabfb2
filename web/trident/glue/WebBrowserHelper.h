// The object that every page of the Trident engine reaches as its
// "external": a small IDispatch whose methods are names registered with a
// callback each. The delegate registers one, "callcpp", and owns the object
// for the life of the process, so it is not reference counted (AddRef and
// Release answer 1 and nothing is ever deleted).
//
// Dispatch ids count from 10000 in the order of registration. A name that is
// not registered is given id 0 and calls of it do nothing, so a page sees no
// script error. Every operation is fenced: the engine calls them from a
// page's script.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <map>
#include <string>

namespace bumo_zel::common {

// What a registered method calls: its name, the number of arguments and the
// arguments as the engine hands them over (the last argument first).
class IKavWebBrowserJsCallback {
public:
    virtual void OnJsCall(const wchar_t* name, int count, VARIANT* arguments) = 0; // 0

protected:
    ~IKavWebBrowserJsCallback() = default;
};

class CWebBrowserHelper final : public IDispatch {
public:
    // Initialises COM for the calling thread; the table starts empty.
    CWebBrowserHelper();

    // IUnknown: IUnknown and IDispatch only.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Looks up the first name only; S_OK for any name (E_POINTER for null
    // names or ids, E_INVALIDARG for a count of 0).
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    // Calls the callback of the method with that id with the parameters'
    // count and array (0 and null for null parameters); flags, result and
    // exception are not touched. Always S_OK.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    // Registers name (case-sensitive) with id 10000 + the number of names so
    // far; a name registered already keeps its entry.
    void AddMethod(const wchar_t* name, IKavWebBrowserJsCallback* callback);

private:
    struct Method {
        DISPID id;
        std::wstring name;
        IKavWebBrowserJsCallback* callback;
    };

    std::map<std::wstring, Method> m_methods;
};

} // namespace bumo_zel::common
