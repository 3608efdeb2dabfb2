#include "web/blink/BridgeJson.h"

#include <cstring>
#include <memory>

namespace Kavio::Bridge {

bool ReadStrict(const std::string& utf8, Json::Value* root)
{
    *root = Json::Value();
    try {
        // One reader for the UI thread, made at the first call.
        static const std::unique_ptr<Json::CharReader> reader = [] {
            Json::CharReaderBuilder builder;
            Json::CharReaderBuilder::strictMode(&builder.settings_);
            return std::unique_ptr<Json::CharReader>(builder.newCharReader());
        }();
        if (reader->parse(utf8.data(), utf8.data() + utf8.size(), root, nullptr))
            return true;
    } catch (const std::exception&) {
        // Nested deeper than the reader's limit, or out of memory.
    }
    *root = Json::Value();
    return false;
}

const Json::Value& MemberOf(const Json::Value& root, const char* name)
{
    if (!root.isObject())
        return Json::Value::nullSingleton();
    const Json::Value* member = root.find(name, name + std::strlen(name));
    return member ? *member : Json::Value::nullSingleton();
}

std::string CompactJson(const Json::Value& value)
{
    Json::FastWriter writer;
    return writer.write(value);
}

} // namespace Kavio::Bridge
