// Reading and writing the bridge's JSON with jsoncpp, without letting anything
// jsoncpp throws (a nesting deeper than the reader's limit, a member access on a
// value of another type) reach the caller.
#pragma once

#include <json/json.h>

#include <string>

namespace Kavio::Bridge {

// jsoncpp's strict features: no comments, an object or array root (what
// follows the root is not read; of members of one name the last counts).
// False, and *root null, for anything else.
bool ReadStrict(const std::string& utf8, Json::Value* root);

// A member of an object root; the null value for a missing member and for a
// root of another type.
const Json::Value& MemberOf(const Json::Value& root, const char* name);

// Compact, members in byte order of their names, non-ASCII written as \u
// escapes, one line feed at the end. Throws only when memory runs out.
std::string CompactJson(const Json::Value& value);

} // namespace Kavio::Bridge
