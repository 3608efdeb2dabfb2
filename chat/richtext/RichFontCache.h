#pragma once
// The fonts that the cells of one chat view's documents refer to.

#include <cstdint>
#include <memory>
#include <vector>

struct RichFontEntry {
    int32_t pointSize;
    int32_t style;       // 1 bold, 2 italic, 4 underline, 8 strike-out
    wchar_t face[32];    // cut to 31 characters and a terminating zero
};

// Entries live until the cache is destroyed; cells keep plain pointers.
class RichFontCache {
public:
    RichFontCache() = default;
    RichFontCache(const RichFontCache&) = delete;
    RichFontCache& operator=(const RichFontCache&) = delete;

    // The first entry equal in size, style and (case-sensitive, cut) face, or a
    // new one. A null face is the empty face. Null only when memory runs out.
    RichFontEntry* FindOrAdd(const wchar_t* face, int32_t pointSize, int32_t style);

    size_t Count() const { return m_entries.size(); }

    // Copies face into a 32-unit buffer, cut to 31 characters.
    static void CopyFace(wchar_t (&out)[32], const wchar_t* face);

private:
    std::vector<std::unique_ptr<RichFontEntry>> m_entries;
};
