#include "web/commcenter/CommCenterChannel.h"

#include "framework/core/TinyCore.h"
#include "framework/hostaccess/HostLog.h"
#include "web/commcenter/CommCenterMapping.h"
#include "web/commcenter/UrlDecode.h"
#include "web/common/LogRedaction.h"
#include "web/common/PageJson.h"
#include "web/common/ScriptText.h"

#include <json/json.h>

#include <algorithm>

namespace Kavio {
namespace {

// "cmd" when it is a JSON string, else empty.
std::string CommandOf(const Json::Value& root)
{
    const Json::Value& cmd = PageJson::Member(root, "cmd");
    return cmd.isString() ? cmd.asString() : std::string();
}

std::string ToUtf8(const std::wstring& text)
{
    return WideToUtf8(text.c_str(), static_cast<int>(text.size()));
}

std::wstring FromUtf8(const std::string& text)
{
    return Utf8ToWide(text.c_str(), -1);
}

// A service result, handed back to the comm center however the caller leaves.
class ServiceResult {
public:
    ServiceResult(char* text, void(__cdecl* freeResult)(char*)) : m_text(text), m_free(freeResult) {}
    ~ServiceResult()
    {
        if (m_text && m_free)
            m_free(m_text);
    }
    ServiceResult(const ServiceResult&) = delete;
    ServiceResult& operator=(const ServiceResult&) = delete;

private:
    char* m_text;
    void(__cdecl* m_free)(char*);
};

} // namespace

CommCenterChannel::CommCenterChannel(ICommCenterOwner& owner, ILifetimeHold* lifetime)
    : m_owner(owner), m_lifetime(lifetime)
{
}

CommCenterChannel::~CommCenterChannel()
{
    for (UnlistenEntry unlisten : m_unlistenEntries) {
        if (IsModuleCode(reinterpret_cast<const void*>(unlisten)))
            unlisten(this);
    }
}

bool CommCenterChannel::CommCenterDispatch(const std::wstring& name, const std::wstring& json)
{
    CoreHold hold(m_lifetime);
    try {
        if (name == L"call_service")
            CommCallService(json, false);
        else if (name == L"call_service_urlencode")
            CommCallService(json, true);
        else if (name == L"listen_broadcast")
            CommListenBroadcast(json);
        else if (name == L"send_broadcast")
            CommSendBroadcast(json);
        else
            return false;
    } catch (...) {
        // Only an allocation failure gets here; the call ends unanswered.
    }
    return true;
}

void CommCenterChannel::CommCallService(const std::wstring& json, bool urlEncoded)
{
    std::string text = ToUtf8(json);
    if (urlEncoded)
        UrlDecode(text, text);
    const Json::Value root = PageJson::ReadLenient(text);
    const std::string cmd = CommandOf(root);
    const std::string dataText = PageJson::CompactText(PageJson::Member(root, "data"));
    const std::string customText = PageJson::CompactText(PageJson::Member(root, "custom_data"));

    std::string answer;
    {
        CommCenterMapping mapping;
        const CommCenterTable& table = mapping.Table();
        if (table.CallService) {
            char* result = nullptr;
            table.CallService(cmd.c_str(), dataText.c_str(), &result);
            if (result) {
                ServiceResult owned(result, table.FreeResult);
                answer = result;
            }
        }
    }
    CommReplyScript(FromUtf8(cmd), FromUtf8(answer), FromUtf8(customText));
}

void CommCenterChannel::CommListenBroadcast(const std::wstring& json)
{
    const std::string cmd = CommandOf(PageJson::ReadLenient(ToUtf8(json)));
    CommCenterMapping mapping;
    const CommCenterTable& table = mapping.Table();
    // A registration that nothing could end would outlive the control, and the
    // comm center would go on calling it.
    if (!table.Listen || !table.Unlisten)
        return;
    if (std::find(m_unlistenEntries.begin(), m_unlistenEntries.end(), table.Unlisten) == m_unlistenEntries.end())
        m_unlistenEntries.push_back(table.Unlisten);
    table.Listen(cmd.c_str(), this, &CommCenterChannel::CommBroadcastCallback);
}

void CommCenterChannel::CommSendBroadcast(const std::wstring& json)
{
    const Json::Value root = PageJson::ReadLenient(ToUtf8(json));
    const std::string cmd = CommandOf(root);
    const std::string dataText = PageJson::CompactText(PageJson::Member(root, "data"));
    CommCenterMapping mapping;
    if (mapping.Table().SendBroadcast)
        mapping.Table().SendBroadcast(cmd.c_str(), dataText.c_str());
}

void CommCenterChannel::CommUnlisten()
{
    std::vector<UnlistenEntry> used;
    used.swap(m_unlistenEntries);
    for (UnlistenEntry unlisten : used) {
        // A module that has gone took its registrations with it.
        if (IsModuleCode(reinterpret_cast<const void*>(unlisten)))
            unlisten(this);
    }
    CommCenterMapping mapping;
    const UnlistenEntry current = mapping.Table().Unlisten;
    if (current && std::find(used.begin(), used.end(), current) == used.end())
        current(this);
}

void CommCenterChannel::OnDocumentChange()
{
    CommUnlisten();
}

void __cdecl CommCenterChannel::CommBroadcastCallback(void* context, const char* cmd, const char* data)
{
    if (!context)
        return;
    try {
        static_cast<CommCenterChannel*>(context)->OnCommBroadcast(cmd ? cmd : "", data ? data : "");
    } catch (...) {
        // Nothing may reach the comm center; the broadcast is lost for this page.
    }
}

void CommCenterChannel::OnCommBroadcast(const char* cmd, const char* data)
{
    CoreHold hold(m_lifetime);
    CommBroadcastScript(Utf8ToWide(cmd, -1), Utf8ToWide(data, -1));
}

void CommCenterChannel::CommReplyScript(const std::wstring& cmd, const std::wstring& answer,
                                        const std::wstring& custom)
{
    std::wstring quotedCmd = cmd;
    EscapeJsString(quotedCmd);
    std::wstring quotedAnswer = answer;
    EscapeJsonForScript(quotedAnswer);
    std::wstring quotedCustom = custom;
    EscapeJsonForScript(quotedCustom);
    Deliver(L"if(typeof on_comm_center_call_back !== 'undefined')on_comm_center_call_back('" + quotedCmd + L"','"
                + quotedAnswer + L"','" + quotedCustom + L"')",
            cmd, answer);
}

void CommCenterChannel::CommBroadcastScript(const std::wstring& cmd, const std::wstring& data)
{
    std::wstring quotedCmd = cmd;
    EscapeJsString(quotedCmd);
    std::wstring quotedData = data;
    EscapeJsonForScript(quotedData);
    Deliver(L"if(typeof on_comm_center_broadcast !== 'undefined')on_comm_center_broadcast('" + quotedCmd + L"','"
                + quotedData + L"','')",
            cmd, data);
}

void CommCenterChannel::Deliver(const std::wstring& script, const std::wstring& cmd, const std::wstring& text)
{
    const int handle = m_owner.GetCommLogHandle();
    m_owner.RunCommScript(script);
    ControlLogFormat(1, L"[CZRlinkWebBrowser]ExcecuteJS,browser_id=%d,func_name=%ls,json_param=%ls", handle,
                     RedactLogArgument(cmd).c_str(), RedactLogArgument(text).c_str());
}

} // namespace Kavio
