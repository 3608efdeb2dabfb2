#pragma once
// The picture cache of one chat view: pictures shared by path, and the entries
// through which picture cells use them.

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/imaging/Picture.h"

// One picture file, loaded on the first size query or draw and then fitted:
// to the forced size when that is on, else into the maximum size (a picture
// too wide is scaled to the maximum width and its height is not tested again;
// else one too tall is scaled to the maximum height).
class RichImage {
public:
    RichImage(const wchar_t* path, const wchar_t* faceIndex, SIZE maxSize, SIZE forcedSize,
              bool forced);
    RichImage(const RichImage&) = delete;
    RichImage& operator=(const RichImage&) = delete;

    // Loads once; false when the path is not a local file, the kit refuses
    // the file, or a size is not positive. A failure is kept: the file is not
    // read again until Unload or SetPath.
    bool Load();
    // The fitted size, loading first; {0, 0} when the picture cannot load.
    SIZE GetDisplaySize();
    // Draws the fitted picture into rect with its transparency, loading first.
    void Draw(HDC dc, const RECT& rect);
    // Drops the pixels and a kept failure; the next use loads again.
    void Unload();
    // Takes another file; the next use loads it.
    void SetPath(const wchar_t* path, const wchar_t* faceIndex);

    bool IsLoaded() const { return m_loaded; }
    bool IsAnimated() const { return m_animated; }
    const std::wstring& Path() const { return m_path; }
    const std::wstring& FaceIndex() const { return m_faceIndex; }
    SIZE SourceSize() const { return m_source; }

    // Chat content may name only local files: no UNC (\\server\share or
    // //server/share) and no device or NT namespace (\\.\, \\?\, \??\) paths.
    static bool IsLocalPath(const wchar_t* path);

private:
    bool TryLoad();

    bool m_loaded = false;
    bool m_failed = false;
    std::wstring m_path;
    std::wstring m_faceIndex;
    SIZE m_maxSize;
    SIZE m_forcedSize;
    SIZE m_source = {0, 0};
    SIZE m_display = {0, 0};
    bool m_animated = false;
    bool m_forced;
    std::unique_ptr<Imaging::Picture> m_picture;
};

// One use of a picture by a cell. The layout pass writes x, y, line and cell.
struct RichImageEntry {
    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t line = 0;
    int32_t cell = 0;
    RichImage* picture = nullptr;  // owned by the cache
    void* ownerData = nullptr;
    DWORD lastFrameTick = 0;
};

class RichImageCache {
public:
    static constexpr SIZE DefaultMaxSize = {486, 400};

    RichImageCache() = default;
    ~RichImageCache();
    RichImageCache(const RichImageCache&) = delete;
    RichImageCache& operator=(const RichImageCache&) = delete;

    // A new entry for the picture of path (made, unloaded, when the path is
    // new; exact, case-sensitive match). Null only when memory runs out.
    RichImageEntry* Add(const wchar_t* path, const wchar_t* faceIndex, void* ownerData);
    RichImageEntry* Find(int32_t entryId) const;
    // 1 when the entry existed and was deleted, else 0. Pictures stay.
    int Remove(int32_t entryId);
    // The picture cached for path, null when none.
    RichImage* FindPicture(const wchar_t* path) const;

    // Pictures made after this call are fitted to size exactly (forced) or
    // not; the chat view keeps the default (off).
    void SetForcedSize(SIZE size, bool forced);

    // Entry ids run up to 0x7FFFFFFF and then from 1 again, passing over ids
    // that live entries still hold. The id the next Add tries first; tests
    // use it to come round the range.
    void SetNextEntryId(int32_t id) { m_nextEntryId = id; }

    size_t PictureCount() const { return m_pictures.size(); }
    size_t EntryCount() const { return m_entries.size(); }

private:
    void AdvanceEntryId();

    std::map<int32_t, std::unique_ptr<RichImage>> m_pictures;
    int32_t m_nextPictureKey = 1;
    SIZE m_maxSize = DefaultMaxSize;
    SIZE m_forcedSize = {0, 0};
    bool m_forced = false;
    int32_t m_nextEntryId = 1;
    std::map<int32_t, std::unique_ptr<RichImageEntry>> m_entries;
};
