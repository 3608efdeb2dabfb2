// SavedDataStore: the JSON values that pages keep with "save_data" and read back
// with "get_data", one store per browser control type for the whole process,
// shared by every control of that type (the Blink controls share one, the
// Trident controls another). It starts as JSON null, becomes an object with the
// first value saved, and is never written to disk; nothing removes a member.
// Host UI thread only: no lock.
#pragma once

#include <json/json.h>

#include <string>

namespace Kavio {

class SavedDataStore {
public:
    // The store of the controls of this component id, made on first use and
    // kept until the process ends.
    static SavedDataStore& OfType(unsigned componentId);

    SavedDataStore() = default;
    SavedDataStore(const SavedDataStore&) = delete;
    SavedDataStore& operator=(const SavedDataStore&) = delete;

    // "save_data" {name: value, ...}: every member of a parameter that is an
    // object with members replaces the member of that name; the store's other
    // members stay. Anything else stores nothing.
    void SaveData(const std::string& jsonUtf8);

    // "get_data" {"callback", "key_count", "keys"}: the page function that is to
    // receive the answer (the callback, or "send_data" when it is empty) and the
    // answer's compact JSON text, ending in a line feed. A key_count of 0 answers
    // the whole store, a positive one the first key_count non-empty keys of the
    // "keys" array (a key the store lacks answers null and is kept as a null
    // member from then on), a negative one null.
    struct Answer {
        std::wstring function;
        std::wstring json;
    };
    Answer GetData(const std::string& jsonUtf8);

    const Json::Value& Contents() const { return m_store; }

private:
    Json::Value m_store;
};

} // namespace Kavio
