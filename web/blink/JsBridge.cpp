#include "web/blink/JsBridge.h"

#include "framework/hostaccess/HostLog.h"
#include "web/blink/BridgeJson.h"
#include "web/blink/BridgeScripts.h"
#include "web/common/LogRedaction.h"

namespace Kavio::Bridge {

namespace {

std::wstring Wide(const std::string& utf8)
{
    return Utf8ToWide(utf8.c_str(), static_cast<int>(utf8.size()));
}

} // namespace

void JsBridge::OnJsCall(const std::wstring& name, const std::wstring& json, DWORD now)
{
    const int dest = TrackRequest(json, now);
    if (HandleJSCall(name, json) || m_owner.BridgeCallEnded())
        return;
    m_owner.ForwardBridgeCall(name, json, dest);
}

int JsBridge::TrackRequest(const std::wstring& json, DWORD now)
{
    const RequestKeys keys = ReadRequestKeys(json);
    if (!keys.parsed)
        return -1;
    m_pending.Add(keys.seqNum, keys.timeout, keys.callbackFunc, now);
    return keys.dest;
}

bool JsBridge::HandleJSCall(const std::wstring& name, const std::wstring& json)
{
    const int handle = m_owner.BridgeLogHandle();
    if (CarriesLogSecret(json))
        ControlLogFormat(1, L"[CZRlinkWebBrowser]HandleJSCall,browser_id=%d,func_name=%ls", handle,
                         RedactLogArgument(name).c_str());
    else
        ControlLogFormat(1, L"[CZRlinkWebBrowser]HandleJSCall,browser_id=%d,func_name=%ls,param=%ls", handle,
                         RedactLogArgument(name).c_str(), json.c_str());
    return m_owner.HandleBridgeCommand(name, json);
}

void JsBridge::ExcecuteJS(const wchar_t* function, const wchar_t* json)
{
    if (!function || !json)
        return;
    m_owner.RunBridgeScript(HostCallbackScript(function, json));
    if (m_owner.BridgeCallEnded())
        return;
    ControlLogFormat(1, L"[CZRlinkWebBrowser]ExcecuteJS,browser_id=%d,func_name=%ls,json_param=%ls",
                     m_owner.BridgeLogHandle(), RedactLogArgument(function).c_str(),
                     RedactLogArgument(json).c_str());
}

void JsBridge::ExcecuteJSEx(const wchar_t* function, const wchar_t* parameter)
{
    if (!function || !parameter)
        return;
    m_pending.Retire(parameter);
    const int handle = m_owner.BridgeLogHandle();
    const std::wstring name = RedactLogArgument(function);
    std::wstring script;
    if (!PageFunctionScript(function, parameter, &script)) {
        ControlLogFormat(1, L"[CZRlinkWebBrowser]ExcecuteJSEx refused,browser_id=%d,func_name=%ls", handle,
                         name.c_str());
        return;
    }
    m_owner.RunBridgeScript(script);
    if (m_owner.BridgeCallEnded())
        return;
    if (CarriesLogSecret(parameter))
        ControlLogFormat(1, L"[CZRlinkWebBrowser]ExcecuteJSEx,browser_id=%d,func_name=%ls", handle, name.c_str());
    else
        ControlLogFormat(1, L"[CZRlinkWebBrowser]ExcecuteJSEx,browser_id=%d,func_name=%ls,param=%ls", handle,
                         name.c_str(), parameter);
}

void JsBridge::SendReply(const Json::Value& request, const Json::Value& data, int retCode, const std::string& msg)
{
    // The member is the page's: only a string can name a function.
    const Json::Value& callback = MemberOf(request, "callback_func");
    if (!callback.isString())
        return;
    Json::Value reply = request;
    reply["retCode"] = retCode;
    reply["msg"] = msg;
    reply["data"] = data;
    ExcecuteJSEx(Wide(callback.asString()).c_str(), Wide(CompactJson(reply)).c_str());
}

void JsBridge::CheckTimeouts(DWORD now)
{
    PendingJsRequest record;
    if (m_pending.TakeExpired(now, &record))
        SendTimeout(record);
}

void JsBridge::SendTimeout(const PendingJsRequest& record)
{
    if (record.callbackFunc.empty())
        return;
    Json::Value reply(Json::objectValue);
    reply["retCode"] = -1;
    reply["msg"] = "rsp timeout!";
    reply["seq_num"] = record.seqNum;
    reply["data"] = "";
    const std::wstring callback = Wide(record.callbackFunc);
    const int handle = m_owner.BridgeLogHandle();
    ExcecuteJSEx(callback.c_str(), Wide(CompactJson(reply)).c_str());
    if (m_owner.BridgeCallEnded())
        return;
    ControlLogFormat(1, L"[CZRlinkWebBrowser]SendTimeout,browser_id=%d,callback=%ls,seq=%ls", handle,
                     RedactLogArgument(callback).c_str(), RedactLogArgument(Wide(record.seqNum)).c_str());
}

} // namespace Kavio::Bridge
