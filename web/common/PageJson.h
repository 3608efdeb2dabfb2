// How the browser controls read and write the JSON a page or a peer sends (the
// page commands, the bridge's requests and replies, the comm center's calls).
// That JSON is outside input: no text makes anything here throw (running out
// of memory aside, which reaches the caller), and every value is tested for its
// type before it is used (jsoncpp throws on member access of an array or a
// string, and on asString / asInt of the wrong type or range).
#pragma once

#include <json/json.h>

#include <string>

namespace Kavio::PageJson {

// The default reading: comments allowed, any root, the reader's result not
// tested. What the reader built before an error is kept; a text it gives up on
// (nesting deeper than its limit) yields null, like one that does not parse at
// all.
Json::Value ReadLenient(const std::string& text);

// The strict reading: no comments, the root an object or an array (what
// follows the root is not read; of members of one name the last counts).
// False when the text does not parse that way; root is then null.
bool ReadStrict(const std::string& text, Json::Value& root);

// A member of an object; the null value for a missing member and for anything
// that is not an object. A value that is not an object counts as an object
// without members.
const Json::Value& Member(const Json::Value& value, const char* name);
bool HasMember(const Json::Value& value, const char* name);

// The text of a value: its text for a JSON string, "true" or "false" for a
// boolean, and empty for null, a number, an array or an object.
std::string TextOf(const Json::Value& value);
std::string MemberText(const Json::Value& value, const char* name);

// A value as an integer: a JSON number truncated towards zero and held to the
// 32-bit range, 1 or 0 for a boolean, 0 for anything else.
int TruncatedInt(const Json::Value& value);

// Decimal text read as the C library's atoi reads it (leading white space, an
// optional sign, the leading digits, 0 when none), held to the 32-bit range
// where atoi would overflow.
int LeadingInt(const std::string& text);

// Compact text, object members in byte order of their names, ending in one
// line feed; every character outside ASCII is written as a \u escape.
std::string CompactText(const Json::Value& value);

} // namespace Kavio::PageJson
