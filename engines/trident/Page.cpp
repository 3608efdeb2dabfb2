#include "engines/trident/Page.h"

#include "engines/trident/Browser.h"
#include "engines/trident/Engine.h"
#include "engines/trident/html/HtmlObjects.h"
#include "host/log/CallLog.h"

#include <oleauto.h>

namespace ZRTrident {

namespace {

// A variant as the call log shows it: "BSTR:text", "BSTR:null", "I4:3", ...
std::wstring Logged(const VARIANT& v)
{
    switch (V_VT(&v)) {
    case VT_EMPTY:
        return L"EMPTY";
    case VT_NULL:
        return L"NULL";
    case VT_BSTR:
        return V_BSTR(&v) ? L"BSTR:" + std::wstring(V_BSTR(&v), SysStringLen(V_BSTR(&v))) : L"BSTR:null";
    case VT_I4:
        return L"I4:" + std::to_wstring(V_I4(&v));
    case VT_R8:
        return L"R8:" + std::to_wstring(V_R8(&v));
    case VT_BOOL:
        return V_BOOL(&v) ? L"BOOL:true" : L"BOOL:false";
    case VT_DISPATCH:
        return L"DISPATCH";
    default:
        return L"VT:" + std::to_wstring(V_VT(&v));
    }
}

} // namespace

Frame::Frame(Browser& owner, Frame* parentFrame, int position, std::wstring frameName)
    : browser(owner),
      parent(parentFrame),
      index(position),
      id(owner.NextFrameId()),
      name(std::move(frameName)),
      webBrowser(Com::Ptr<WebBrowserObject>::Adopt(new WebBrowserObject(this))),
      window(Com::Ptr<WindowObject>::Adopt(new WindowObject(this)))
{
    browser.RegisterFrame(this);
}

Frame::~Frame()
{
    document.reset();
    webBrowser->Orphan();
    window->Orphan();
    browser.UnregisterFrame(this);
}

bool Frame::Done() const
{
    if (loading)
        return false;
    return failed || (document && !document->held && document->readyState == L"complete");
}

std::wstring Frame::Path() const
{
    if (IsTop())
        return std::wstring();
    const std::wstring own = name.empty() ? L"#" + std::to_wstring(index) : name;
    const std::wstring above = parent->Path();
    return above.empty() ? own : above + L"/" + own;
}

std::wstring Frame::LogName(const wchar_t* object) const
{
    const std::wstring path = Path();
    return std::wstring(object) + L"#" + std::to_wstring(browser.Id()) + (path.empty() ? L"" : L"/" + path);
}

void Frame::SetDocument(std::unique_ptr<Document> next)
{
    // The old document goes first: its frames unregister before new ones come.
    document.reset();
    document = std::move(next);
}

Document::Document(Frame& owner, std::wstring address, int seq)
    : frame(owner), url(std::move(address)), loadSeq(seq)
{
    object = Com::Ptr<DocumentObject>::Adopt(new DocumentObject(this));
    const HostRef& delegate = Engine::Instance().Delegate();
    if (delegate) {
        void* dispatch = nullptr;
        const HRESULT hr = static_cast<HRESULT>(delegate.Call(5, {Word(&dispatch)}));
        KavioHost::LogCall(L"Delegate", L"GetExternal() = 0x%08X", static_cast<unsigned>(hr));
        if (SUCCEEDED(hr) && dispatch)
            external = HostRef::Adopt(dispatch, L"IDispatch");
    }
    script = std::make_unique<PageScript>(*this);
}

Document::~Document()
{
    // Scripts first: the environment may hold values of the host's objects.
    script.reset();
    frames.clear();
    object->Orphan();
}

bool Document::Run(const wchar_t* text, const std::wstring& where)
{
    std::wstring error;
    if (script->Run(text, error))
        return true;
    Engine::Instance().RecordScriptError(frame.browser.Id(), where + L": " + error);
    return false;
}

void Document::SetTitle(const std::wstring& text)
{
    title = text;
    frame.browser.TitleChanged(frame, text);
}

bool Document::ExternalName(const std::wstring& name, DISPID& id, std::wstring& error)
{
    if (!external) {
        error = L"the host gave no external object";
        return false;
    }
    std::wstring copy = name;
    wchar_t* names[] = {&copy[0]};
    id = DISPID_UNKNOWN;
    const HRESULT hr = static_cast<HRESULT>(external.Call(
        5, {Word(&IID_NULL), Word(names), 1, LOCALE_USER_DEFAULT, Word(&id)}));
    KavioHost::LogCall(frame.LogName(L"External").c_str(), L"GetIDsOfNames(%ls) = 0x%08X, %ld", name.c_str(),
                       static_cast<unsigned>(hr), static_cast<long>(id));
    if (FAILED(hr)) {
        error = L"external." + name + L" is refused (" + Hex(static_cast<unsigned>(hr)) + L")";
        return false;
    }
    return true;
}

bool Document::ExternalCall(const std::wstring& name, DISPID id, std::vector<Com::Variant>& arguments,
                            Com::Variant& result, std::wstring& error)
{
    if (!external) {
        error = L"the host gave no external object";
        return false;
    }
    std::wstring logged;
    for (const Com::Variant& argument : arguments)
        logged += (logged.empty() ? L"" : L",") + Logged(*argument.get());
    // The last argument comes first in DISPPARAMS.
    std::vector<Com::Variant> reversed;
    reversed.reserve(arguments.size());
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
        reversed.push_back(std::move(*it));
    arguments.clear();
    DISPPARAMS params = {};
    params.rgvarg = Com::VariantArray(reversed);
    params.cArgs = static_cast<UINT>(reversed.size());
    EXCEPINFO exception = {};
    UINT argumentError = 0;
    KavioHost::LogCall(frame.LogName(L"External").c_str(), L"Invoke(%ls=%ld,[%ls])", name.c_str(),
                       static_cast<long>(id), logged.c_str());
    Browser::Busy busy(frame.browser);
    Engine::Instance().EnterPageCall(&frame.browser);
    const HRESULT hr = static_cast<HRESULT>(external.Call(
        6, {static_cast<DWORD>(id), Word(&IID_NULL), LOCALE_USER_DEFAULT, DISPATCH_METHOD, Word(&params),
            Word(result.Receive()), Word(&exception), Word(&argumentError)}));
    Engine::Instance().LeavePageCall();
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    if (FAILED(hr)) {
        error = L"external." + name + L" failed (" + Hex(static_cast<unsigned>(hr)) + L")";
        return false;
    }
    return true;
}

} // namespace ZRTrident
