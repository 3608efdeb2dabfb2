// The Blink browser control's side of the JavaScript bridge: the page's
// "external.callcpp" entry, the control's own handling of page calls, what it
// forwards to the host, and the window-state notifications for the page.
#include "web/blink/ZRlinkWebBrowser.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/hostaccess/HostLog.h"
#include "web/common/LogRedaction.h"

#include <kavio/HostServices.h>
#include <kavio/VariableParam.h>

namespace Kavio {

namespace {

// Script names and formats go to the host in the thread's ANSI code page.
std::string ThreadAnsi(const wchar_t* text)
{
    const int bytes = WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return std::string();
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, &out[0], bytes, nullptr, nullptr);
    out.resize(static_cast<size_t>(bytes) - 1);
    return out;
}

} // namespace

void CZRlinkWebBrowser::CreateJsCallback(const wchar_t* name)
{
    ControlLogFormat(1, L"[CZRlinkWebBrowser]CreateJsCallback,js_call=%ls,browser:%d", name, m_nHandle);
    m_jsMethodName = name;
    if (!m_thunk.Build(this, &CZRlinkWebBrowser::JsCallEntry)) {
        ControlLogFormat(0, L"[CZRlinkWebBrowser]mem alloc fail,broser_id=%d", m_nHandle);
        return;
    }
    if (m_pageHost)
        m_pageHost->RegisterJsMethod(L"external", m_jsMethodName.c_str(), m_thunk.Callback());
}

// The engine's call: nothing of it may reach back into the engine but the
// return. The texts are copied before anything else runs.
void STDMETHODCALLTYPE CZRlinkWebBrowser::JsCallEntry(void* control, void*, const wchar_t* name, const wchar_t* json)
{
    if (!control)
        return;
    auto* self = static_cast<CZRlinkWebBrowser*>(control);
    Fenced(self->ReportSite(), L"JsCallEntry", [&] {
        CoreHold hold(self->m_pLifetime);
        if (self->m_finalized)
            return;
        self->OnJsCall(name ? name : L"", json ? json : L"");
    });
}

void CZRlinkWebBrowser::OnJsCall(const std::wstring& name, const std::wstring& json)
{
    m_bridge.OnJsCall(name, json, BrowserTicks());
}

void CZRlinkWebBrowser::RunBridgeScript(const std::wstring& script)
{
    if (m_pageHost)
        m_pageHost->ExecuteScript(script.c_str());
}

// The comm center's four names first, then the page commands; a command that
// does not consume the call ("close_dlg") lets it go on to the host.
bool CZRlinkWebBrowser::HandleBridgeCommand(const std::wstring& name, const std::wstring& json)
{
    if (m_comm.CommCenterDispatch(name, json))
        return true;
    return m_commands.Dispatch(name, json).consumed;
}

void CZRlinkWebBrowser::SendPageReply(const Json::Value& request, const Json::Value& data, int retCode,
                                      const std::string& msg)
{
    m_bridge.SendReply(request, data, retCode, msg);
}

void CZRlinkWebBrowser::CallHostAppCallback(const std::wstring& function, const std::wstring& json)
{
    m_bridge.ExcecuteJS(function.c_str(), json.c_str());
}

IPageCommandOwner::FlashState CZRlinkWebBrowser::PageFlashState()
{
    return FlashState{m_flashConfigured && m_flashResult == S_OK, m_flashVersion};
}

void CZRlinkWebBrowser::ForwardBridgeCall(const std::wstring& name, const std::wstring& json, int dest)
{
    const int eventType = dest > 0 ? UIEVENT_WEB_JS_CALL : Qos::UIEVENT_WEB_JS_NOTIFY;
    if (dest <= 0) {
        const std::string name8 = WideToUtf8(name.c_str(), static_cast<int>(name.size()));
        const std::string json8 = WideToUtf8(json.c_str(), static_cast<int>(json.size()));
        CallEventScript(EVENT_ZRLINK_JS_CALLBACK, "ossi", name8.c_str(), json8.c_str());
        if (Gone())
            return;
    }
    VariableParamHolder bag;
    if (bag) {
        bag->SetInt(EVENTKEY_TYPE, eventType);
        bag->SetString(Qos::WEBKEY_FUNCTION_NAME, name.c_str());
        bag->SetString(Qos::WEBKEY_JSON_TEXT, json.c_str());
    }
    FireEvent(eventType, bag, 0, nullptr);
}

// Only the script bound to the code, with no note to the event hub: the UI
// event that follows is the host's notice of the call.
void CZRlinkWebBrowser::CallEventScript(int code, const char* format, const char* name, const char* json)
{
    if (!GetHostScriptDispatcher())
        return;
    wchar_t function[64] = {};
    if (!GetEventScriptName(code, function, 64))
        return;
    const std::string narrow = ThreadAnsi(function);
    if (!narrow.empty())
        CallScript(narrow.c_str(), format, ScriptObject(), name, json, m_nHandle);
}

// Window-state events of the nearest windowed ancestor, and its size changes.
void CZRlinkWebBrowser::HandleUIEvent(int, IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    switch (bag->GetInt(EVENTKEY_TYPE, 0)) {
    case UIEVENT_WINDOW_MAXIMIZED:
        m_bridge.ExcecuteJS(L"on_window_maxisized", L"");
        break;
    case UIEVENT_WINDOW_MINIMIZED:
        m_bridge.ExcecuteJS(L"on_window_minimized", L"");
        break;
    case UIEVENT_WINDOW_RESTORED:
        m_bridge.ExcecuteJS(L"on_window_restored", L"");
        break;
    case UIEVENT_MESSAGE:
        if (bag->GetInt(MSGKEY_MESSAGE, 0) == WM_SIZE)
            Relayout();
        break;
    default:
        break;
    }
}

} // namespace Kavio
