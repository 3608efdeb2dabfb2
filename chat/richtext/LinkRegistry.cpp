/*
 * Keeps the links in a map by id. Add picks a free id, Find looks it up, and Remove and Clear tell
 * the listener before they free a record. The pointers handed out stay valid until then.
 */
#include "chat/richtext/LinkRegistry.h"

#include <new>

CLinkMgrEx::~CLinkMgrEx()
{
    // The listener still hears of the records left here, so it must outlive the registry or be
    // unset first.
    Clear();
}

RichLinkInfo* CLinkMgrEx::Add(int32_t type, const wchar_t* text, int32_t param1, int32_t param2,
                              const wchar_t* data)
{
    // Ends: a 32-bit process cannot hold a record for every usable id.
    while (m_nextId == 0 || m_nextId == 0xFFFFFFFFu || m_links.count(static_cast<int32_t>(m_nextId)))
        AdvanceId();
    const int32_t id = static_cast<int32_t>(m_nextId);
    try {
        auto link = std::make_unique<RichLinkInfo>(
            RichLinkInfo{type, id, param1, param2, data ? data : L"", text ? text : L""});
        RichLinkInfo* raw = link.get();
        m_links.emplace(id, std::move(link));
        AdvanceId();
        return raw;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CLinkMgrEx::AdvanceId()
{
    // Unsigned, so stepping past 0x7FFFFFFF does not overflow; the ids then turn negative as
    // int32_t.
    if (++m_nextId == 0xFFFFFFFFu)
        m_nextId = 1;
}

RichLinkInfo* CLinkMgrEx::Find(int32_t id) const
{
    auto it = m_links.find(id);
    return it == m_links.end() ? nullptr : it->second.get();
}

int CLinkMgrEx::Remove(int32_t id)
{
    auto it = m_links.find(id);
    if (it == m_links.end())
        return 0;
    if (m_listener) {
        RichLinkInfo* record = it->second.get();
        m_listener->OnRemove(record);
    }
    m_links.erase(it);
    return 1;
}

void CLinkMgrEx::Clear()
{
    if (m_listener)
        for (auto& entry : m_links) {
            RichLinkInfo* record = entry.second.get();
            m_listener->OnRemove(record);
        }
    m_links.clear();
    m_nextId = 1;
}
