#pragma once
// The imaging kit: pictures loaded from files by content, resampled and drawn
// with their transparency.
//
//   Imaging::Picture pic;
//   if (pic.Load(L"C:\\pics\\a.png")) {       // format found from the bytes
//       pic.Resample(pic.Width() / 2, pic.Height() / 2);
//       pic.Draw(dc, rect);                   // AlphaBlend, stretched to rect
//   }
//
// Files are untrusted. A file above MaxFileBytes, a picture whose header gives
// a side above MaxSide or more than MaxPixels pixels, a PNG chunk before the
// pixel data that declares more than 8 MiB, and a JPEG 2000 header of more
// than MaxJpeg2000Tiles tiles or 4 components are refused before the decoder
// allocates for them; so is, in the end, any file a decoder rejects. A refused
// load leaves the picture empty. PNG chunks that do not change the pixels
// (texts, profiles and the like) are skipped, never buffered. Only regular disk files
// are opened (no pipes or devices). A GIF yields its first frame. Not
// thread-affine, not locked.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace Imaging {

enum class Format : int {
    None = 0,
    Bmp = 1,
    Gif = 2,
    Jpeg = 3,
    Png = 4,
    Jpeg2000 = 5,
};

constexpr uint32_t MaxFileBytes = 64u * 1024u * 1024u;
constexpr int MaxSide = 32767;                  // sides fit a signed 16-bit value
constexpr uint32_t MaxPixels = 16u * 1024u * 1024u;
// The JPEG 2000 decoder sets up eight to twelve kilobytes for every tile while
// it reads the header; this many tiles keep that near 10 MiB.
constexpr uint32_t MaxJpeg2000Tiles = 1024;

// The format that the leading bytes announce; None when unknown.
Format DetectFormat(const uint8_t* data, size_t size);

class Picture {
public:
    Picture() = default;
    Picture(Picture&&) noexcept;
    Picture& operator=(Picture&&) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    // Replaces the content with the file's picture; false (and empty) on failure.
    bool Load(const wchar_t* path);
    // Same from bytes in memory.
    bool LoadFromMemory(const uint8_t* data, size_t size);

    bool IsValid() const { return !m_pixels.empty(); }
    Format GetFormat() const { return m_format; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Premultiplied 0xAARRGGBB, rows top-down, Width() pixels per row.
    const uint32_t* Pixels() const { return m_pixels.data(); }

    // Scales to width x height (area average when shrinking, bilinear when
    // growing, both on premultiplied pixels). False, and unchanged, for an
    // empty picture or a size outside 1..MaxSide / MaxPixels.
    bool Resample(int width, int height);

    // Draws the whole picture stretched to rect with per-pixel alpha. No clip,
    // no smoothing. False for an empty picture or when GDI refuses.
    bool Draw(HDC dc, const RECT& rect) const;

    // Frees the pixels; the picture becomes empty.
    void Destroy();

private:
    Format m_format = Format::None;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

} // namespace Imaging
