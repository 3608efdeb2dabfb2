#pragma once
// The link registry of one chat view: every link of its documents by id.

#include "chat/richtext/RichRecordArray.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct RichLinkInfo {
    int32_t type;
    int32_t id;
    int32_t param1;
    int32_t param2;
    std::wstring data;
    std::wstring text;
};

// Ids run up from 1 through the whole 32-bit range; 0 and -1 are
// never handed out (after -2 comes 1), nor an id that a live record still
// holds once the ids have come round. Records are owned by the registry.
class CLinkMgrEx {
public:
    CLinkMgrEx() = default;
    virtual ~CLinkMgrEx();
    CLinkMgrEx(const CLinkMgrEx&) = delete;
    CLinkMgrEx& operator=(const CLinkMgrEx&) = delete;

    // A null text or data is stored empty. Null only when memory runs out.
    RichLinkInfo* Add(int32_t type, const wchar_t* text, int32_t param1, int32_t param2,
                      const wchar_t* data);
    RichLinkInfo* Find(int32_t id) const;
    // 1 when the id was registered and its record deleted, else 0.
    int Remove(int32_t id);
    // Deletes every record; ids start again at 1.
    void Clear();

    size_t Count() const { return m_links.size(); }
    // The id the next Add tries first; tests use it to come round the range.
    void SetNextId(int32_t id) { m_nextId = static_cast<uint32_t>(id); }
    // Told about each record before it is deleted; not owned; may be null.
    void SetListener(IObjtEvent<RichLinkInfo>* listener) { m_listener = listener; }

private:
    void AdvanceId();

    std::map<int32_t, std::unique_ptr<RichLinkInfo>> m_links;
    uint32_t m_nextId = 1;
    IObjtEvent<RichLinkInfo>* m_listener = nullptr;
};
