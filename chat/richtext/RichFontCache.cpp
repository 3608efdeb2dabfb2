/*
 * Keeps one entry per distinct font, found by linear search; entries are allocated one by one, so
 * their addresses survive growth of the vector.
 */
#include "chat/richtext/RichFontCache.h"

#include <cwchar>
#include <new>

void RichFontCache::CopyFace(wchar_t (&out)[32], const wchar_t* face)
{
    size_t n = 0;
    if (face)
        for (; n < 31 && face[n]; ++n)
            out[n] = face[n];
    out[n] = 0;
}

RichFontEntry* RichFontCache::FindOrAdd(const wchar_t* face, int32_t pointSize, int32_t style)
{
    RichFontEntry key = {pointSize, style, {}};
    // Cut the face as the stored ones are, or a longer name would never match its entry.
    CopyFace(key.face, face);
    for (const auto& entry : m_entries)
        if (entry->pointSize == pointSize && entry->style == style &&
            std::wcscmp(entry->face, key.face) == 0)
            return entry.get();
    try {
        m_entries.push_back(std::make_unique<RichFontEntry>(key));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_entries.back().get();
}
