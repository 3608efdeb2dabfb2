#pragma once
// One owning type per GDI handle kind, plus a scoped selection that puts the
// previous object back. Move-only; a null handle owns nothing.

#include <windows.h>

#include <utility>

namespace Gdi {

template <class H, class Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(H h) : m_h(h) {}
    UniqueHandle(UniqueHandle&& other) noexcept : m_h(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    H get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    H release() { return std::exchange(m_h, nullptr); }
    void reset(H h = nullptr)
    {
        if (m_h)
            Traits::Close(m_h);
        m_h = h;
    }

private:
    H m_h = nullptr;
};

struct DeleteDCTraits {
    static void Close(HDC h) { ::DeleteDC(h); }
};
struct DeleteObjectTraits {
    static void Close(HGDIOBJ h) { ::DeleteObject(h); }
};

using UniqueDC = UniqueHandle<HDC, DeleteDCTraits>;
using UniqueBitmap = UniqueHandle<HBITMAP, DeleteObjectTraits>;
using UniqueFont = UniqueHandle<HFONT, DeleteObjectTraits>;
using UniqueBrush = UniqueHandle<HBRUSH, DeleteObjectTraits>;

// The screen DC, released on scope exit.
class ScreenDC {
public:
    ScreenDC() : m_dc(::GetDC(nullptr)) {}
    ~ScreenDC()
    {
        if (m_dc)
            ::ReleaseDC(nullptr, m_dc);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

// Selects an object into a DC for the scope and selects the previous one back.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ obj) : m_dc(dc), m_prev(::SelectObject(dc, obj)) {}
    ~ScopedSelect()
    {
        if (m_prev && m_prev != HGDI_ERROR)
            ::SelectObject(m_dc, m_prev);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    bool ok() const { return m_prev && m_prev != HGDI_ERROR; }

private:
    HDC m_dc;
    HGDIOBJ m_prev;
};

// Narrows a DC's clipping to a rectangle (logical units) for the scope; the
// DC's saved state, its clipping with it, comes back at the end. A null DC
// is left alone.
class ScopedClip {
public:
    ScopedClip(HDC dc, const RECT& rect) : m_dc(dc), m_saved(dc ? ::SaveDC(dc) : 0)
    {
        if (m_saved)
            ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
    ~ScopedClip()
    {
        if (m_saved)
            ::RestoreDC(m_dc, m_saved);
    }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    HDC m_dc;
    int m_saved;
};

// A 32-bpp top-down DIB section; bits points at width * height pixels.
inline UniqueBitmap CreateTopDownDib(HDC dc, int width, int height, void** bits)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    bi.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    *bits = nullptr;
    UniqueBitmap bmp(::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits, nullptr, 0));
    if (!bmp)
        *bits = nullptr;
    return bmp;
}

} // namespace Gdi
