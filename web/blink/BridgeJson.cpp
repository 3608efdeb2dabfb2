/*
 * Parses and writes JSON for the bridge, turning parse failures into a false result and lookups
 * that find nothing into a shared null value.
 */
#include "web/blink/BridgeJson.h"

#include <cstring>

namespace Kavio::Bridge {

bool ReadStrict(const std::string& utf8, Json::Value* root)
{
    *root = Json::Value();
    try {
        Json::Reader reader(Json::Features::strictMode());
        if (reader.parse(utf8.data(), utf8.data() + utf8.size(), *root, false))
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
    // find neither adds a missing member nor throws, and the root is already known to be an object
    // here.
    const Json::Value* member = root.find(name, name + std::strlen(name));
    return member ? *member : Json::Value::nullSingleton();
}

std::string CompactJson(const Json::Value& value)
{
    Json::FastWriter writer;
    return writer.write(value);
}

} // namespace Kavio::Bridge
