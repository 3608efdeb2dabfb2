#include "web/blink/BridgeRequests.h"

#include "framework/hostaccess/HostLog.h"
#include "web/common/PageJson.h"

namespace Kavio::Bridge {
namespace {

// A member of an object root that is a JSON string; null otherwise.
const Json::Value* StringMember(const Json::Value& root, const char* name)
{
    const Json::Value& member = PageJson::Member(root, name);
    return member.isString() ? &member : nullptr;
}

} // namespace

std::string TimeoutReply(const PendingJsRequest& request)
{
    Json::Value reply(Json::objectValue);
    reply["retCode"] = -1;
    reply["msg"] = "rsp timeout!";
    reply["seq_num"] = request.seqNum;
    reply["data"] = "";
    return PageJson::CompactText(reply);
}

RequestKeys ReadRequestKeys(const std::wstring& json)
{
    RequestKeys keys;
    Json::Value root;
    if (!PageJson::ReadStrict(WideToUtf8(json.c_str(), static_cast<int>(json.size())), root))
        return keys;
    keys.parsed = true;
    if (const Json::Value* seq = StringMember(root, "seq_num"))
        keys.seqNum = seq->asString();
    if (const Json::Value* timeout = StringMember(root, "timeout"))
        keys.timeout = PageJson::LeadingInt(timeout->asString());
    if (const Json::Value* callback = StringMember(root, "callback_func"))
        keys.callbackFunc = callback->asString();
    if (const Json::Value* dest = StringMember(root, "dest"))
        keys.dest = PageJson::LeadingInt(dest->asString());
    return keys;
}

void PendingRequests::Add(const std::string& seqNum, int timeout, const std::string& callbackFunc, DWORD now,
                          int tabId)
{
    if (timeout <= 0 || seqNum.empty())
        return;
    m_table.emplace(std::make_pair(seqNum, tabId), PendingJsRequest{timeout, {0, 0}, now, seqNum, callbackFunc, tabId});
}

bool PendingRequests::Retire(const std::wstring& answerJson, int tabId)
{
    if (m_table.empty())
        return false;
    Json::Value root;
    if (!PageJson::ReadStrict(WideToUtf8(answerJson.c_str(), static_cast<int>(answerJson.size())), root))
        return false;
    const Json::Value* seq = StringMember(root, "seq_num");
    return seq && m_table.erase(std::make_pair(seq->asString(), tabId)) > 0;
}

void PendingRequests::DropTab(int tabId)
{
    for (auto it = m_table.begin(); it != m_table.end();) {
        if (it->second.tabId == tabId)
            it = m_table.erase(it);
        else
            ++it;
    }
}

bool PendingRequests::TakeExpired(DWORD now, PendingJsRequest* out)
{
    for (auto it = m_table.begin(); it != m_table.end(); ++it) {
        const PendingJsRequest& request = it->second;
        if (request.timeout > 0 && now - request.startTick > static_cast<DWORD>(request.timeout)) {
            *out = std::move(it->second);
            m_table.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace Kavio::Bridge
