#include "engines/trident/html/HtmlObjects.h"

#include "engines/trident/Browser.h"
#include "engines/trident/Page.h"
#include "engines/trident/Fence.h"
#include "host/log/CallLog.h"
#include "platform/com/Bstr.h"

#include <atomic>
#include <cwctype>
#include <new>

namespace ZRTrident {

namespace {

std::atomic<int> g_liveObjects{0};

constexpr HRESULT kScriptErrorReported = static_cast<HRESULT>(0x80020101); // SCRIPT_E_REPORTED

HRESULT Gone(const std::wstring& object, const wchar_t* operation)
{
    KavioHost::LogCall(object.c_str(), L"%ls: gone", operation);
    return E_ACCESSDENIED;
}

// out := a new BSTR of text.
HRESULT AnswerText(BSTR* out, const std::wstring& text)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The text of a string argument: VT_BSTR or a reference to a variant
// holding one. False for anything else.
bool StringOf(const VARIANT* v, std::wstring& text)
{
    if (v && V_VT(v) == (VT_VARIANT | VT_BYREF))
        v = V_VARIANTREF(v);
    if (!v || V_VT(v) != VT_BSTR)
        return false;
    text = V_BSTR(v) ? std::wstring(V_BSTR(v), SysStringLen(V_BSTR(v))) : std::wstring();
    return true;
}

bool Missing(const VARIANT* v)
{
    return !v || V_VT(v) == VT_EMPTY || V_VT(v) == VT_ERROR;
}

bool IsScriptLanguage(BSTR language)
{
    if (!language || !*language)
        return true;
    std::wstring lower(language);
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(c));
    return lower == L"javascript" || lower == L"jscript";
}

} // namespace

int LiveHtmlObjects()
{
    return g_liveObjects;
}

// ---- WebBrowserObject -------------------------------------------------------

WebBrowserObject::WebBrowserObject(Frame* frame) : m_frame(frame)
{
    ++g_liveObjects;
}

WebBrowserObject::~WebBrowserObject()
{
    --g_liveObjects;
}

HRESULT WebBrowserObject::get_Document(IDispatch** out)
{
    return Fenced(L"WebBrowserObject::get_Document", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!m_frame)
            return Gone(L"WebBrowser", L"get_Document");
        KavioHost::LogCall(m_frame->LogName(L"WebBrowser").c_str(), L"get_Document()");
        if (m_frame->document)
            *out = Com::Ptr<IDispatch>(m_frame->document->object.get()).Detach();
        return S_OK;
    });
}

HRESULT WebBrowserObject::get_LocationURL(BSTR* out)
{
    return Fenced(L"WebBrowserObject::get_LocationURL", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!m_frame)
            return Gone(L"WebBrowser", L"get_LocationURL");
        return AnswerText(out, m_frame->document ? m_frame->document->url : std::wstring());
    });
}

HRESULT WebBrowserObject::Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrameName, VARIANT* postData,
                                    VARIANT* headers)
{
    return Fenced(L"WebBrowserObject::Navigate2", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!m_frame)
            return Gone(L"WebBrowser", L"Navigate2");
        std::wstring address;
        std::wstring target;
        const bool urlOk = StringOf(url, address);
        const bool targetOk = Missing(targetFrameName) || StringOf(targetFrameName, target);
        KavioHost::LogCall(m_frame->LogName(L"WebBrowser").c_str(), L"Navigate2(%ls,%ls%ls%ls%ls)",
                           urlOk ? address.c_str() : L"<not a string>", targetOk ? target.c_str() : L"<not a string>",
                           Missing(flags) ? L"" : L",flags", Missing(postData) ? L"" : L",post data",
                           Missing(headers) ? L"" : L",headers");
        if (!urlOk || !targetOk)
            return E_INVALIDARG;
        Browser::Busy busy(m_frame->browser);
        return m_frame->browser.NavigateFrame(*m_frame, address, target);
    });
}

// ---- WindowObject -----------------------------------------------------------

WindowObject::WindowObject(Frame* frame) : m_frame(frame)
{
    ++g_liveObjects;
}

WindowObject::~WindowObject()
{
    --g_liveObjects;
}

HRESULT WindowObject::item(VARIANT* index, VARIANT* result)
{
    return Fenced(L"WindowObject::item", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!result)
            return E_POINTER;
        VariantInit(result);
        if (!m_frame)
            return Gone(L"Window", L"item");
        const Document* document = m_frame->document.get();
        Frame* found = nullptr;
        std::wstring name;
        if (index && (V_VT(index) == VT_I4 || V_VT(index) == VT_I2)) {
            const long position = V_VT(index) == VT_I4 ? V_I4(index) : V_I2(index);
            if (document && position >= 0 && position < static_cast<long>(document->frames.size()))
                found = document->frames[static_cast<size_t>(position)].get();
            KavioHost::LogCall(m_frame->LogName(L"Window").c_str(), L"item(%ld)%ls", position, found ? L"" : L": none");
        } else if (StringOf(index, name)) {
            for (size_t i = 0; document && !found && i < document->frames.size(); ++i) {
                if (document->frames[i]->name == name)
                    found = document->frames[i].get();
            }
            KavioHost::LogCall(m_frame->LogName(L"Window").c_str(), L"item(%ls)%ls", name.c_str(), found ? L"" : L": none");
        } else {
            KavioHost::LogCall(m_frame->LogName(L"Window").c_str(), L"item(<vt %d>): none",
                               index ? static_cast<int>(V_VT(index)) : -1);
        }
        if (!found)
            return E_INVALIDARG;
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = Com::Ptr<IDispatch>(found->window.get()).Detach();
        return S_OK;
    });
}

HRESULT WindowObject::get_length(LONG* out)
{
    return Fenced(L"WindowObject::get_length", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        if (!m_frame)
            return Gone(L"Window", L"get_length");
        *out = m_frame->document ? static_cast<LONG>(m_frame->document->frames.size()) : 0;
        KavioHost::LogCall(m_frame->LogName(L"Window").c_str(), L"get_length() = %ld", static_cast<long>(*out));
        return S_OK;
    });
}

HRESULT WindowObject::get_frames(IHTMLFramesCollection2** out)
{
    return Fenced(L"WindowObject::get_frames", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!m_frame)
            return Gone(L"Window", L"get_frames");
        *out = Com::Ptr<IHTMLFramesCollection2>(this).Detach();
        return S_OK;
    });
}

HRESULT WindowObject::get_name(BSTR* out)
{
    return Fenced(L"WindowObject::get_name", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!m_frame)
            return Gone(L"Window", L"get_name");
        return AnswerText(out, m_frame->name);
    });
}

HRESULT WindowObject::get_document(IHTMLDocument2** out)
{
    return Fenced(L"WindowObject::get_document", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!m_frame)
            return Gone(L"Window", L"get_document");
        if (m_frame->document)
            *out = Com::Ptr<IHTMLDocument2>(m_frame->document->object.get()).Detach();
        return S_OK;
    });
}

HRESULT WindowObject::execScript(BSTR code, BSTR language, VARIANT* result)
{
    return Fenced(L"WindowObject::execScript", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (result)
            VariantInit(result);
        if (!m_frame)
            return Gone(L"Window", L"execScript");
        const std::wstring name = m_frame->LogName(L"Window");
        const wchar_t* text = code ? code : L"";
        KavioHost::LogCall(name.c_str(), L"execScript(%ls)", text);
        if (!IsScriptLanguage(language)) {
            KavioHost::LogCall(name.c_str(), L"execScript: language %ls is not run", language);
            return E_INVALIDARG;
        }
        if (!m_frame->document)
            return E_FAIL;
        Browser::Busy busy(m_frame->browser);
        const std::wstring where = m_frame->document->url + L" execScript";
        return m_frame->document->Run(text, where) ? S_OK : kScriptErrorReported;
    });
}

HRESULT WindowObject::QueryService(REFGUID service, REFIID iid, void** out)
{
    return Fenced(L"WindowObject::QueryService", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!m_frame)
            return Gone(L"Window", L"QueryService");
        if (!IsEqualGUID(service, IID_IWebBrowserApp)) {
            KavioHost::LogCall(m_frame->LogName(L"Window").c_str(), L"QueryService: not a service of a window");
            return E_NOINTERFACE;
        }
        return m_frame->webBrowser->QueryInterface(iid, out);
    });
}

// ---- DocumentObject ---------------------------------------------------------

DocumentObject::DocumentObject(Document* document) : m_document(document)
{
    ++g_liveObjects;
}

DocumentObject::~DocumentObject()
{
    --g_liveObjects;
}

HRESULT DocumentObject::get_readyState(BSTR* out)
{
    return Fenced(L"DocumentObject::get_readyState", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!m_document)
            return Gone(L"Document", L"get_readyState");
        KavioHost::LogCall(m_document->frame.LogName(L"Document").c_str(), L"get_readyState() = %ls",
                           m_document->readyState.c_str());
        return AnswerText(out, m_document->readyState);
    });
}

HRESULT DocumentObject::get_parentWindow(IHTMLWindow2** out)
{
    return Fenced(L"DocumentObject::get_parentWindow", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!m_document)
            return Gone(L"Document", L"get_parentWindow");
        *out = Com::Ptr<IHTMLWindow2>(m_document->frame.window.get()).Detach();
        return S_OK;
    });
}

HRESULT DocumentObject::get_frames(IHTMLFramesCollection2** out)
{
    return Fenced(L"DocumentObject::get_frames", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!m_document)
            return Gone(L"Document", L"get_frames");
        *out = Com::Ptr<IHTMLFramesCollection2>(m_document->frame.window.get()).Detach();
        return S_OK;
    });
}

HRESULT DocumentObject::get_title(BSTR* out)
{
    return Fenced(L"DocumentObject::get_title", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!m_document)
            return Gone(L"Document", L"get_title");
        return AnswerText(out, m_document->title);
    });
}

HRESULT DocumentObject::get_URL(BSTR* out)
{
    return Fenced(L"DocumentObject::get_URL", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!m_document)
            return Gone(L"Document", L"get_URL");
        return AnswerText(out, m_document->url);
    });
}

} // namespace ZRTrident
