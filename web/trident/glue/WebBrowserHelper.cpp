#include "web/trident/glue/WebBrowserHelper.h"

#include "web/trident/glue/GlueFence.h"

#include <objbase.h>

namespace bumo_zel::common {

namespace {
constexpr DISPID kFirstMethodId = 10000;
}

CWebBrowserHelper::CWebBrowserHelper()
{
    CoInitialize(nullptr);
}

HRESULT CWebBrowserHelper::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
        *out = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT CWebBrowserHelper::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return Kavio::GlueFenced(L"CWebBrowserHelper::GetIDsOfNames", E_UNEXPECTED, [&]() -> HRESULT {
        if (!names || !ids)
            return E_POINTER;
        if (count == 0)
            return E_INVALIDARG;
        const auto found = names[0] ? m_methods.find(names[0]) : m_methods.end();
        ids[0] = found == m_methods.end() ? 0 : found->second.id;
        return S_OK;
    });
}

HRESULT CWebBrowserHelper::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                  UINT*)
{
    return Kavio::GlueFenced(L"CWebBrowserHelper::Invoke", S_OK, [&]() -> HRESULT {
        for (const auto& entry : m_methods) {
            const Method& method = entry.second;
            if (method.id != id)
                continue;
            if (method.callback) {
                const bool given = parameters && parameters->rgvarg;
                method.callback->OnJsCall(method.name.c_str(), given ? static_cast<int>(parameters->cArgs) : 0,
                                          given ? parameters->rgvarg : nullptr);
            }
            break;
        }
        return S_OK;
    });
}

void CWebBrowserHelper::AddMethod(const wchar_t* name, IKavWebBrowserJsCallback* callback)
{
    if (!name)
        return;
    const DISPID id = kFirstMethodId + static_cast<DISPID>(m_methods.size());
    m_methods.emplace(name, Method{id, name, callback});
}

} // namespace bumo_zel::common
