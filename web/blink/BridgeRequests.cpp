/*
 * Reads the control fields out of a bridge request and keeps a table of requests that await an
 * answer. A request enters the table with its start tick and leaves it by an answer carrying the
 * same seq_num or by running out of time. Fields that are not JSON strings count as absent.
 */
#include "web/blink/BridgeRequests.h"

#include "framework/hostaccess/HostLog.h"
#include "web/blink/BridgeJson.h"

#include <climits>

namespace Kavio::Bridge {
namespace {

// A member of an object root that is a JSON string; null otherwise.
const Json::Value* StringMember(const Json::Value& root, const char* name)
{
    const Json::Value& member = MemberOf(root, name);
    return member.isString() ? &member : nullptr;
}

} // namespace

// Skips leading white space, takes one sign and stops at the first non-digit: " -12ms" gives -12,
// and text without digits gives 0.
int DecimalValue(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Capping one above INT_MAX prevents overflow on long input and still lets -2147483648
        // through exactly.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

RequestKeys ReadRequestKeys(const std::wstring& json)
{
    RequestKeys keys;
    Json::Value root;
    if (!ReadStrict(WideToUtf8(json.c_str(), static_cast<int>(json.size())), &root))
        return keys;
    keys.parsed = true;
    if (const Json::Value* seq = StringMember(root, "seq_num"))
        keys.seqNum = seq->asString();
    if (const Json::Value* timeout = StringMember(root, "timeout"))
        keys.timeout = DecimalValue(timeout->asString());
    if (const Json::Value* callback = StringMember(root, "callback_func"))
        keys.callbackFunc = callback->asString();
    if (const Json::Value* dest = StringMember(root, "dest"))
        keys.dest = DecimalValue(dest->asString());
    return keys;
}

void PendingRequests::Add(const std::string& seqNum, int timeout, const std::string& callbackFunc, DWORD now)
{
    // Such requests are never tracked, so an answer to one makes Retire return false.
    if (timeout <= 0 || seqNum.empty())
        return;
    m_table.emplace(seqNum, PendingJsRequest{timeout, {0, 0}, now, seqNum, callbackFunc});
}

bool PendingRequests::Retire(const std::wstring& answerJson)
{
    if (m_table.empty())
        return false;
    Json::Value root;
    if (!ReadStrict(WideToUtf8(answerJson.c_str(), static_cast<int>(answerJson.size())), &root))
        return false;
    const Json::Value* seq = StringMember(root, "seq_num");
    return seq && m_table.erase(seq->asString()) > 0;
}

bool PendingRequests::TakeExpired(DWORD now, PendingJsRequest* out)
{
    for (auto it = m_table.begin(); it != m_table.end(); ++it) {
        const PendingJsRequest& request = it->second;
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFFB to 5 is 10 ticks.
        // A timeout of 10 expires at 11.
        if (request.timeout > 0 && now - request.startTick > static_cast<DWORD>(request.timeout)) {
            *out = std::move(it->second);
            m_table.erase(it);
            // One request is taken per call, so a caller repeats until false.
            return true;
        }
    }
    return false;
}

} // namespace Kavio::Bridge
