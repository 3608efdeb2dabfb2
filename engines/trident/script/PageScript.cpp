#include "engines/trident/script/PageScript.h"

#include "engines/common/DukText.h"
#include "host/log/CallLog.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace ZRTrident {

using DukText::ErrorText;
using DukText::PushText;
using DukText::StringAt;
using DukText::ToDukString;

namespace {

const char kSite[] = DUK_HIDDEN_SYMBOL("site");
const char kDispatchId[] = DUK_HIDDEN_SYMBOL("dispid");
const char kName[] = DUK_HIDDEN_SYMBOL("name");

ScriptSite* SiteOf(duk_context* ctx)
{
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, kSite);
    auto* site = static_cast<ScriptSite*>(duk_get_pointer(ctx, -1));
    duk_pop_2(ctx);
    return site;
}

// A script's object handed to the host: an IDispatch that offers nothing.
class ScriptObject final : public Com::Object<ScriptObject, IDispatch> {
public:
    using Interfaces = Com::Interfaces<IDispatch>;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
};

// A value of the script as the host's argument: a string is VT_BSTR (the
// empty string the null BSTR, COM's empty string), a number VT_I4 when it is
// a 32-bit integer and VT_R8 otherwise, a boolean VT_BOOL, null VT_NULL,
// undefined VT_EMPTY, anything else an object that offers nothing.
Com::Variant ArgumentAt(duk_context* ctx, duk_idx_t index)
{
    switch (duk_get_type(ctx, index)) {
    case DUK_TYPE_STRING: {
        const std::wstring text = StringAt(ctx, index);
        return text.empty() ? Com::Variant(Com::Bstr()) : Com::Variant(Com::Bstr(text));
    }
    case DUK_TYPE_NUMBER: {
        const double number = duk_get_number(ctx, index);
        const bool integral = std::floor(number) == number && number >= -2147483648.0 && number <= 2147483647.0 &&
                              !(number == 0 && std::signbit(number));
        return integral ? Com::Variant(static_cast<int>(number)) : Com::Variant(number);
    }
    case DUK_TYPE_BOOLEAN:
        return Com::Variant(duk_get_boolean(ctx, index) != 0);
    case DUK_TYPE_NULL:
        return Com::Variant::Null();
    case DUK_TYPE_UNDEFINED:
    case DUK_TYPE_NONE:
        return Com::Variant();
    default: {
        Com::Ptr<IDispatch> object = Com::Ptr<IDispatch>::Adopt(new ScriptObject);
        return Com::Variant(object.get());
    }
    }
}

// The host's answer as a value of the script; kinds without one are undefined.
void PushResult(duk_context* ctx, const VARIANT& v)
{
    switch (V_VT(&v)) {
    case VT_NULL:
        duk_push_null(ctx);
        break;
    case VT_BSTR:
        PushText(ctx, V_BSTR(&v) ? std::wstring(V_BSTR(&v), SysStringLen(V_BSTR(&v))) : std::wstring());
        break;
    case VT_I4:
        duk_push_int(ctx, V_I4(&v));
        break;
    case VT_I2:
        duk_push_int(ctx, V_I2(&v));
        break;
    case VT_R8:
        duk_push_number(ctx, V_R8(&v));
        break;
    case VT_BOOL:
        duk_push_boolean(ctx, V_BOOL(&v) != VARIANT_FALSE);
        break;
    default:
        duk_push_undefined(ctx);
        break;
    }
}

// Natives are called from Duktape, which unwinds with longjmp: C++ objects
// live only in the inner blocks, and errors are thrown after those ended.
duk_ret_t Throw(duk_context* ctx, const char* message)
{
    char text[512];
    snprintf(text, sizeof(text), "%s", message);
    return duk_error(ctx, DUK_ERR_ERROR, "%s", text);
}

duk_ret_t CallExternal(duk_context* ctx)
{
    ScriptSite* site = SiteOf(ctx);
    const duk_idx_t count = duk_get_top(ctx);
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kDispatchId);
    const DISPID id = duk_get_int(ctx, -1);
    duk_get_prop_string(ctx, -2, kName);
    char failure[512] = "";
    {
        try {
            const std::wstring name = StringAt(ctx, -1);
            duk_pop_3(ctx);
            std::vector<Com::Variant> arguments;
            for (duk_idx_t i = 0; i < count; ++i)
                arguments.push_back(ArgumentAt(ctx, i));
            Com::Variant result;
            std::wstring error;
            if (site && site->ExternalCall(name, id, arguments, result, error)) {
                PushResult(ctx, *result.get());
                return 1;
            }
            snprintf(failure, sizeof(failure), "%s", ToDukString(error).c_str());
        } catch (const std::bad_alloc&) {
            snprintf(failure, sizeof(failure), "out of memory");
        }
    }
    return Throw(ctx, failure);
}

// The get trap of `external`: (target, key, receiver).
duk_ret_t ExternalMember(duk_context* ctx)
{
    ScriptSite* site = SiteOf(ctx);
    if (!site || !duk_is_string(ctx, 1) || duk_is_symbol(ctx, 1))
        return 0;
    DISPID id = 0;
    bool known = false;
    try {
        std::wstring error;
        known = site->ExternalName(StringAt(ctx, 1), id, error);
    } catch (const std::bad_alloc&) {
        known = false;
    }
    if (!known)
        return 0;
    duk_push_c_function(ctx, CallExternal, DUK_VARARGS);
    duk_push_int(ctx, id);
    duk_put_prop_string(ctx, -2, kDispatchId);
    duk_dup(ctx, 1);
    duk_put_prop_string(ctx, -2, kName);
    return 1;
}

enum class Text { Title, ReadyState, Url, Href };

template <Text which>
duk_ret_t GetText(duk_context* ctx)
{
    ScriptSite* site = SiteOf(ctx);
    if (!site)
        return 0;
    bool pushed = false;
    try {
        const std::wstring text = which == Text::Title ? site->Title() : which == Text::ReadyState ? site->ReadyState()
                                                                                                 : site->Url();
        PushText(ctx, text);
        pushed = true;
    } catch (const std::bad_alloc&) {
    }
    return pushed ? 1 : Throw(ctx, "out of memory");
}

duk_ret_t SetTitle(duk_context* ctx)
{
    ScriptSite* site = SiteOf(ctx);
    duk_safe_to_string(ctx, 0);
    bool done = false;
    try {
        if (site)
            site->SetTitle(StringAt(ctx, 0));
        done = true;
    } catch (const std::bad_alloc&) {
    }
    return done ? 0 : Throw(ctx, "out of memory");
}

void DefineAccessor(duk_context* ctx, const char* name, duk_c_function getter, duk_c_function setter)
{
    duk_push_string(ctx, name);
    duk_push_c_function(ctx, getter, 0);
    duk_uint_t flags = DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_ENUMERABLE | DUK_DEFPROP_SET_CONFIGURABLE;
    if (setter) {
        duk_push_c_function(ctx, setter, 1);
        flags |= DUK_DEFPROP_HAVE_SETTER;
    }
    duk_def_prop(ctx, setter ? -4 : -3, flags);
}

void Fatal(void*, const char* message)
{
    // An error outside every protected call: the script engine cannot go on.
    KavioHost::LogCall(L"PageScript", L"Fatal(%hs)", message ? message : "");
    KavioHost::LogUnexpected(L"PageScript (fatal)", 0);
    TerminateProcess(GetCurrentProcess(), 0xDEAD0002);
}

} // namespace

struct PageScript::Heap {
    duk_context* ctx = nullptr;
    ~Heap()
    {
        if (ctx)
            duk_destroy_heap(ctx);
    }
};

PageScript::PageScript(ScriptSite& site) : m_site(site), m_heap(std::make_unique<Heap>())
{
    duk_context* ctx = duk_create_heap(nullptr, nullptr, nullptr, nullptr, Fatal);
    if (!ctx)
        return;
    m_heap->ctx = ctx;
    duk_push_heap_stash(ctx);
    duk_push_pointer(ctx, &m_site);
    duk_put_prop_string(ctx, -2, kSite);
    duk_pop(ctx);

    duk_push_global_object(ctx);
    duk_dup(ctx, -1);
    duk_put_prop_string(ctx, -2, "window");
    duk_dup(ctx, -1);
    duk_put_prop_string(ctx, -2, "self");
    PushText(ctx, m_site.FrameName());
    duk_put_prop_string(ctx, -2, "name");

    duk_push_object(ctx);
    DefineAccessor(ctx, "title", GetText<Text::Title>, SetTitle);
    DefineAccessor(ctx, "readyState", GetText<Text::ReadyState>, nullptr);
    DefineAccessor(ctx, "URL", GetText<Text::Url>, nullptr);
    duk_put_prop_string(ctx, -2, "document");

    duk_push_object(ctx);
    DefineAccessor(ctx, "href", GetText<Text::Href>, nullptr);
    duk_put_prop_string(ctx, -2, "location");

    duk_push_object(ctx);
    duk_push_object(ctx);
    duk_push_c_function(ctx, ExternalMember, 3);
    duk_put_prop_string(ctx, -2, "get");
    duk_push_proxy(ctx, 0);
    duk_put_prop_string(ctx, -2, "external");
    duk_pop(ctx);
}

PageScript::~PageScript() = default;

bool PageScript::Run(const wchar_t* text, std::wstring& error)
{
    duk_context* ctx = m_heap->ctx;
    if (!ctx) {
        error = L"no script heap";
        return false;
    }
    const std::string source = ToDukString(text, wcslen(text));
    duk_push_string(ctx, "page");
    bool ok = duk_pcompile_lstring_filename(ctx, 0, source.data(), source.size()) == 0 && duk_pcall(ctx, 0) == 0;
    if (!ok)
        error = ErrorText(ctx);
    duk_pop(ctx);
    return ok;
}

bool PageScript::Evaluate(const wchar_t* text, std::wstring& result)
{
    duk_context* ctx = m_heap->ctx;
    if (!ctx) {
        result = L"no script heap";
        return false;
    }
    const std::string source = ToDukString(text, wcslen(text));
    if (duk_peval_lstring(ctx, source.data(), source.size()) != 0) {
        result = ErrorText(ctx);
        duk_pop(ctx);
        return false;
    }
    return DukText::TakeResultText(ctx, result);
}

} // namespace ZRTrident
