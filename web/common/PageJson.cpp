#include "web/common/PageJson.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace Kavio::PageJson {

Json::Value ReadLenient(const std::string& text)
{
    Json::Value root;
    try {
        Json::Reader reader;
        reader.parse(text, root, false);
    } catch (const Json::Exception&) {
        // The reader's nesting limit; what it built is dropped.
        root = Json::Value();
    }
    return root;
}

bool ReadStrict(const std::string& text, Json::Value& root)
{
    root = Json::Value();
    bool parsed = false;
    try {
        Json::Reader reader(Json::Features::strictMode());
        parsed = reader.parse(text, root, false);
    } catch (const Json::Exception&) {
        parsed = false;
    }
    if (!parsed)
        root = Json::Value();
    return parsed;
}

const Json::Value& Member(const Json::Value& value, const char* name)
{
    if (!value.isObject())
        return Json::Value::nullSingleton();
    const Json::Value* member = value.find(name, name + std::strlen(name));
    return member ? *member : Json::Value::nullSingleton();
}

bool HasMember(const Json::Value& value, const char* name)
{
    return value.isObject() && value.find(name, name + std::strlen(name)) != nullptr;
}

std::string TextOf(const Json::Value& value)
{
    if (value.isString())
        return value.asString();
    if (value.isBool())
        return value.asBool() ? "true" : "false";
    return std::string();
}

std::string MemberText(const Json::Value& value, const char* name)
{
    return TextOf(Member(value, name));
}

int TruncatedInt(const Json::Value& value)
{
    if (value.isBool())
        return value.asBool() ? 1 : 0;
    if (!value.isNumeric())
        return 0;
    if (value.isInt())
        return value.asInt();
    const double number = value.asDouble();
    if (std::isnan(number))
        return 0;
    if (number >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (number <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(number);
}

int LeadingInt(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long magnitude = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return negative ? static_cast<int>(-magnitude) : static_cast<int>(magnitude);
}

std::string CompactText(const Json::Value& value)
{
    Json::FastWriter writer;
    return writer.write(value);
}

} // namespace Kavio::PageJson
