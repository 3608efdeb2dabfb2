/*
 * Keeps the JSON members that pages save in one process-wide value per component id and builds the
 * answer to a later read. Writes go through string keys alone, so the store is either null or an
 * object, which the member access in both methods relies on. Calling the page function named in
 * the answer is left to the caller.
 */
#include "web/pagecommands/SavedDataStore.h"

#include "framework/hostaccess/HostLog.h"
#include "web/common/PageJson.h"

#include <map>

namespace Kavio {
namespace {

std::wstring Wide(const std::string& utf8)
{
    return Utf8ToWide(utf8.data(), static_cast<int>(utf8.size()));
}

} // namespace

SavedDataStore& SavedDataStore::OfType(unsigned componentId)
{
    // Map nodes do not move, so a reference handed out stays valid when stores for other ids are
    // added.
    static std::map<unsigned, SavedDataStore> stores;
    return stores[componentId];
}

void SavedDataStore::SaveData(const std::string& jsonUtf8)
{
    const Json::Value params = PageJson::ReadLenient(jsonUtf8);
    if (!params.isObject() || params.empty())
        return;
    for (auto member = params.begin(); member != params.end(); ++member)
        m_store[member.name()] = *member;
}

SavedDataStore::Answer SavedDataStore::GetData(const std::string& jsonUtf8)
{
    const Json::Value params = PageJson::ReadLenient(jsonUtf8);
    const std::string callback = PageJson::MemberText(params, "callback");
    const int count = PageJson::TruncatedInt(PageJson::Member(params, "key_count"));

    Json::Value reply;
    if (count == 0) {
        reply = m_store;
    } else if (count > 0) {
        const Json::Value& keys = PageJson::Member(params, "keys");
        if (keys.isArray()) {
            const Json::ArrayIndex available = keys.size();
            // count limits array positions, so an empty key uses one up: key_count 2 with the keys
            // "", "a", "b" answers "a" alone.
            for (Json::ArrayIndex i = 0; i < available && i < static_cast<Json::ArrayIndex>(count); ++i) {
                const std::string key = PageJson::TextOf(keys[i]);
                if (!key.empty())
                    reply[key] = m_store[key];
            }
        }
    }
    return Answer{callback.empty() ? std::wstring(L"send_data") : Wide(callback), Wide(PageJson::CompactText(reply))};
}

} // namespace Kavio
