#include "host/ui/Canvas.h"

#include <algorithm>

namespace KavioHost {

Canvas::Canvas(int width, int height, DWORD fill)
{
    Create(width, height);
    Fill(fill);
}

Canvas::~Canvas()
{
    Destroy();
}

HDC Canvas::GetDC() { return m_dc; }
void* Canvas::GetBits() { return m_bits; }
int Canvas::GetWidth() { return m_width; }
int Canvas::GetHeight() { return m_height; }
int Canvas::GetStride() { return m_width * 4; }

void Canvas::Resize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == m_width && height == m_height)
        return;
    Destroy();
    Create(width, height);
}

void Canvas::Fill(DWORD argb)
{
    if (!m_bits)
        return;
    GdiFlush();
    std::fill_n(static_cast<DWORD*>(m_bits), static_cast<size_t>(m_width) * m_height, argb);
}

DWORD Canvas::Pixel(int x, int y)
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    GdiFlush();
    return static_cast<const DWORD*>(m_bits)[static_cast<size_t>(y) * m_width + x];
}

void Canvas::BlitTo(HDC target, int x, int y)
{
    if (m_dc && target)
        BitBlt(target, x, y, m_width, m_height, m_dc, 0, 0, SRCCOPY);
}

void Canvas::Create(int width, int height)
{
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    if (m_dc && m_bitmap)
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
}

void Canvas::Destroy()
{
    if (m_dc && m_oldBitmap)
        SelectObject(m_dc, m_oldBitmap);
    if (m_bitmap)
        DeleteObject(m_bitmap);
    if (m_dc)
        DeleteDC(m_dc);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_oldBitmap = nullptr;
    m_bits = nullptr;
}

} // namespace KavioHost
