#include "web/blink/OffscreenBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Kavio {

namespace {

// A read-only view of the first `bytes` of a mapping, or none: a mapping that
// is shorter does not give one.
class FrameView {
public:
    FrameView(HANDLE mapping, unsigned long long bytes)
    {
        if (!mapping || bytes == 0 || bytes > static_cast<unsigned long long>(SIZE_MAX))
            return;
        const SIZE_T size = static_cast<SIZE_T>(bytes);
        void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
        if (!view)
            return;
        // A view is never shorter than asked on Windows; make sure of it anyway.
        MEMORY_BASIC_INFORMATION info = {};
        if (VirtualQuery(view, &info, sizeof info) != sizeof info || info.RegionSize < size) {
            UnmapViewOfFile(view);
            return;
        }
        m_view = static_cast<const BYTE*>(view);
    }
    ~FrameView()
    {
        if (m_view)
            UnmapViewOfFile(m_view);
    }
    FrameView(const FrameView&) = delete;
    FrameView& operator=(const FrameView&) = delete;

    const BYTE* Pixels() const { return m_view ? m_view + OffscreenBitmap::HeaderBytes : nullptr; }

private:
    const BYTE* m_view = nullptr;
};

} // namespace

bool OffscreenBitmap::TakeWholeFrame(HANDLE mapping, HWND view)
{
    RECT client = {};
    if (!mapping || !IsWindow(view) || !GetClientRect(view, &client))
        return false;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return false;
    const unsigned long long size = 4ull * static_cast<unsigned>(width) * static_cast<unsigned>(height);
    if (size > MaxBytes)
        return false;
    const FrameView frame(mapping, size + HeaderBytes);
    if (!frame.Pixels())
        return false;
    if (!m_pixels || m_bitmap.bmWidth != width || m_bitmap.bmHeight != height) {
        std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[static_cast<size_t>(size)]);
        if (!pixels)
            return false;
        Free();
        m_pixels = std::move(pixels);
        m_bitmap.bmType = 0x4D42;
        m_bitmap.bmWidth = width;
        m_bitmap.bmHeight = height;
        m_bitmap.bmWidthBytes = width * 4;
        m_bitmap.bmPlanes = 1;
        m_bitmap.bmBitsPixel = 32;
        m_bitmap.bmBits = m_pixels.get();
    }
    std::memcpy(m_pixels.get(), frame.Pixels(), static_cast<size_t>(size));
    return true;
}

bool OffscreenBitmap::TakeChangedRect(HANDLE mapping, int x, int y, int width, int height)
{
    if (!mapping || !m_pixels || width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return false;
    // The part of the rectangle that lies on the picture, in 64 bits: the
    // engine's numbers may be anything.
    const long long left = std::max<long long>(x, 0);
    const long long top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + width, m_bitmap.bmWidth);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height, m_bitmap.bmHeight);
    if (left >= right || top >= bottom)
        return false;
    const unsigned long long size = 4ull * static_cast<unsigned>(width) * static_cast<unsigned>(height);
    if (size > MaxBytes)
        return false;
    const FrameView frame(mapping, size + HeaderBytes);
    if (!frame.Pixels())
        return false;
    const size_t rowBytes = static_cast<size_t>(right - left) * 4;
    for (long long row = top; row < bottom; ++row) {
        const BYTE* from = frame.Pixels() + ((row - y) * width + (left - x)) * 4;
        BYTE* to = m_pixels.get() + (row * m_bitmap.bmWidth + left) * 4;
        std::memcpy(to, from, rowBytes);
    }
    return true;
}

bool OffscreenBitmap::DrawRects(int x, int y, const RECT& clip, RECT* source, RECT* target) const
{
    if (!m_pixels)
        return false;
    const RECT wanted = {clip.left - x, clip.top - y, clip.right - x, clip.bottom - y};
    const RECT picture = {0, 0, m_bitmap.bmWidth, m_bitmap.bmHeight};
    RECT part = {};
    if (!IntersectRect(&part, &wanted, &picture))
        return false;
    *source = part;
    *target = RECT{clip.left + (part.left - wanted.left), clip.top + (part.top - wanted.top), 0, 0};
    target->right = target->left + (part.right - part.left);
    target->bottom = target->top + (part.bottom - part.top);
    return true;
}

void OffscreenBitmap::Free()
{
    m_pixels.reset();
    m_bitmap = BITMAP{};
}

} // namespace Kavio
