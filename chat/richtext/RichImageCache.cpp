/*
 * Maps picture paths to shared pictures and gives each use its own entry with an id. Add finds or
 * makes the picture without reading the file; the first Load, GetDisplaySize or Draw decodes and
 * fits it. Entries refer to pictures by plain pointers, and removing an entry leaves its picture
 * cached, so other entries of the same path keep working.
 */
#include "chat/richtext/RichImageCache.h"

#include <algorithm>
#include <new>

namespace {

bool IsSlash(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

} // namespace

RichImage::RichImage(const wchar_t* path, const wchar_t* faceIndex, SIZE maxSize, SIZE forcedSize,
                     bool forced)
    : m_path(path ? path : L""),
      m_faceIndex(faceIndex ? faceIndex : L""),
      m_maxSize(maxSize),
      m_forcedSize(forcedSize),
      m_forced(forced)
{
}

bool RichImage::IsLocalPath(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    if (IsSlash(path[0]) && IsSlash(path[1]))
        return false;  // UNC, \\.\ and \\?\ .
    // Each test runs only when the one before it matched, so a short path is not read past its
    // terminating zero.
    if (IsSlash(path[0]) && path[1] == L'?' && path[2] == L'?' && IsSlash(path[3]))
        return false;
    return true;
}

bool RichImage::Load()
{
    if (m_loaded)
        return true;
    if (m_failed)
        return false;
    m_failed = !TryLoad();
    return !m_failed;
}

bool RichImage::TryLoad()
{
    if (!IsLocalPath(m_path.c_str()))
        return false;
    try {
        auto picture = std::make_unique<Imaging::Picture>();
        if (!picture->Load(m_path.c_str()))
            return false;
        // Sides are read as signed 16-bit values; the kit keeps them in range.
        const int width = static_cast<int16_t>(picture->Width());
        const int height = static_cast<int16_t>(picture->Height());
        // A side of 40000 would read as -25536 in 16 bits and be refused here, as would an empty
        // picture.
        if (width <= 0 || height <= 0)
            return false;
        SIZE display = {width, height};
        if (m_forced) {
            if (m_forcedSize.cx < 1 || m_forcedSize.cy < 1)
                return false;
            display = m_forcedSize;
        } else if (display.cx > m_maxSize.cx) {
            // A 4860 x 5 picture with a maximum width of 486 gives 5 * 486 / 4860 = 0, raised to 1
            // so that no side vanishes. The height must be computed first, while display.cx is
            // still the source width.
            display.cy = std::max<LONG>(1, display.cy * m_maxSize.cx / display.cx);
            display.cx = m_maxSize.cx;
        } else if (display.cy > m_maxSize.cy) {
            display.cx = std::max<LONG>(1, display.cx * m_maxSize.cy / display.cy);
            display.cy = m_maxSize.cy;
        }
        if ((display.cx != width || display.cy != height) &&
            !picture->Resample(display.cx, display.cy))
            return false;
        // Members change only once nothing can fail any more, so a failed load leaves no half-set
        // picture.
        m_source = SIZE{width, height};
        m_display = display;
        m_animated = picture->GetFormat() == Imaging::Format::Gif;
        m_picture = std::move(picture);
        m_loaded = true;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

SIZE RichImage::GetDisplaySize()
{
    return Load() ? m_display : SIZE{0, 0};
}

void RichImage::Draw(HDC dc, const RECT& rect)
{
    if (Load() && m_picture)
        m_picture->Draw(dc, rect);
}

void RichImage::Unload()
{
    m_picture.reset();
    m_loaded = false;
    m_failed = false;
    m_source = SIZE{0, 0};
    m_display = SIZE{0, 0};
}

void RichImage::SetPath(const wchar_t* path, const wchar_t* faceIndex)
{
    // Also clears a kept failure, which would otherwise stop the new file from being tried.
    Unload();
    m_path = path ? path : L"";
    m_faceIndex = faceIndex ? faceIndex : L"";
}

RichImageCache::~RichImageCache()
{
    m_entries.clear();
    m_pictures.clear();
}

RichImageEntry* RichImageCache::Add(const wchar_t* path, const wchar_t* faceIndex, void* ownerData)
{
    try {
        RichImage* picture = FindPicture(path);
        if (!picture) {
            auto made = std::make_unique<RichImage>(path, faceIndex, m_maxSize, m_forcedSize, m_forced);
            picture = made.get();
            // Stays cached even if the entry below cannot be allocated; the next Add of this path
            // finds it.
            m_pictures[m_nextPictureKey] = std::move(made);
            ++m_nextPictureKey;
        }
        // Ends: a 32-bit process cannot hold an entry for every positive id.
        while (m_nextEntryId < 1 || m_entries.count(m_nextEntryId))
            AdvanceEntryId();
        auto entry = std::make_unique<RichImageEntry>();
        entry->id = m_nextEntryId;
        entry->picture = picture;
        entry->ownerData = ownerData;
        RichImageEntry* raw = entry.get();
        m_entries.emplace(m_nextEntryId, std::move(entry));
        AdvanceEntryId();
        return raw;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void RichImageCache::AdvanceEntryId()
{
    // Tests before adding, so INT32_MAX does not overflow: it goes to 1, as does a start of 0 or
    // below.
    m_nextEntryId = m_nextEntryId >= 1 && m_nextEntryId < INT32_MAX ? m_nextEntryId + 1 : 1;
}

RichImageEntry* RichImageCache::Find(int32_t entryId) const
{
    auto it = m_entries.find(entryId);
    return it == m_entries.end() ? nullptr : it->second.get();
}

int RichImageCache::Remove(int32_t entryId)
{
    return m_entries.erase(entryId) ? 1 : 0;
}

RichImage* RichImageCache::FindPicture(const wchar_t* path) const
{
    const wchar_t* key = path ? path : L"";
    // Compares the current paths, so a picture given another file by SetPath is found under the
    // new one.
    for (const auto& item : m_pictures)
        if (item.second->Path() == key)
            return item.second.get();
    return nullptr;
}

void RichImageCache::SetForcedSize(SIZE size, bool forced)
{
    m_forcedSize = size;
    m_forced = forced;
}
