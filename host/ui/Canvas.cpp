/*
 * Draws rectangles, text and bitmaps into an off-screen 32-bit surface that GDI and direct memory
 * access share. Create makes a memory DC with a DIB section selected into it, Destroy takes the
 * pair apart, and Resize runs one after the other. Rectangles and bitmaps are cut to the surface
 * by OnSurface before they are drawn. FillRect and FrameRect then meet in Blend, and translucent
 * colours and bitmaps pass through a Scratch bitmap to AlphaBlend. Fill and Pixel touch the memory
 * directly, so they flush GDI's pending drawing first.
 */
#include "host/ui/Canvas.h"

#include "host/log/CallLog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace KavioHost {

namespace {

const int kMaxPointSize = 1000;
// Bitmap rows and columns stay below 2^29 (the buffer below 2^31 bytes), so
// an offset of at most 2^30 keeps every coordinate inside an int.
const int64_t kMaxOffset = 1 << 30;

// The negative height puts the top row first in memory. At 32 bits per pixel rows need no padding,
// so a row is exactly width * 4 bytes, which GetStride, Pixel and the copy in DrawBitmap rely on.
BITMAPINFO TopDown(int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A top-down 32-bpp DIB section of its own, selected into a memory DC for
// the object's lifetime: the source of an AlphaBlend.
class Scratch {
public:
    // A failure of either object leaves m_old null and so shows up in Ready, which must be checked
    // before Bits or Dc is used.
    Scratch(HDC compatible, int width, int height)
        : m_dc(CreateCompatibleDC(compatible))
    {
        const BITMAPINFO info = TopDown(width, height);
        m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0));
        if (m_dc && m_bitmap)
            m_old = SelectObject(m_dc.get(), m_bitmap.get());
    }
    // The DC's first bitmap goes back in before the members are destroyed, because GDI does not
    // delete a bitmap that is still selected into a DC.
    ~Scratch()
    {
        if (m_old)
            SelectObject(m_dc.get(), m_old);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool Ready() const { return m_old != nullptr && m_bits != nullptr; }
    HDC Dc() const { return m_dc.get(); }
    DWORD* Bits() const { return static_cast<DWORD*>(m_bits); }

private:
    Gdi::UniqueDC m_dc;
    Gdi::UniqueBitmap m_bitmap;
    void* m_bits = nullptr;
    HGDIOBJ m_old = nullptr;
};

} // namespace

// Create raises the size to at least 1 by 1. If it gets no pixel memory, Fill does nothing.
Canvas::Canvas(int width, int height, DWORD fill, const wchar_t* name)
    : m_name(name ? name : L"Canvas")
{
    Create(width, height);
    Fill(fill);
}

Canvas::~Canvas()
{
    Destroy();
}

int Canvas::GetType()
{
    LogCall(m_name.c_str(), L"GetType()");
    return Kavio::CANVAS_TYPE_GDI;
}

// The canvas keeps ownership of the DC. A Resize to another size replaces it, so callers must
// fetch it again afterwards.
HDC Canvas::GetDC()
{
    LogCall(m_name.c_str(), L"GetDC()");
    return m_dc.get();
}

void Canvas::FillRect(const RECT* rect, COLORREF color, BYTE alpha)
{
    if (!rect) {
        LogCall(m_name.c_str(), L"FillRect(null,0x%06lX,%u)", color, alpha);
        return;
    }
    LogCall(m_name.c_str(), L"FillRect(%ld,%ld,%ld,%ld,0x%06lX,%u)", rect->left, rect->top, rect->right,
            rect->bottom, color, alpha);
    // Parts outside the surface are dropped: {-5,0,10,10} is filled from x = 0. An inverted or
    // fully outside rectangle comes back empty and draws nothing.
    const RECT area = OnSurface(*rect);
    if (!IsRectEmpty(&area))
        Blend(area, color, alpha);
}

// The four edges do not overlap, so a translucent frame is blended once per
// pixel; a rectangle one pixel high or wide has only one edge in that
// direction.
void Canvas::FrameRect(const RECT* rect, COLORREF color, BYTE alpha, const RECT* clip)
{
    if (!rect) {
        LogCall(m_name.c_str(), L"FrameRect(null,0x%06lX,%u)", color, alpha);
        return;
    }
    if (clip)
        LogCall(m_name.c_str(), L"FrameRect(%ld,%ld,%ld,%ld,0x%06lX,%u,%ld,%ld,%ld,%ld)", rect->left, rect->top,
                rect->right, rect->bottom, color, alpha, clip->left, clip->top, clip->right, clip->bottom);
    else
        LogCall(m_name.c_str(), L"FrameRect(%ld,%ld,%ld,%ld,0x%06lX,%u,null)", rect->left, rect->top, rect->right,
                rect->bottom, color, alpha);
    const RECT& r = *rect;
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // A 4 by 3 rectangle gets 4 pixels on top, 4 at the bottom and 1 on each side, 10 in all. With
    // one row, top and bottom are the same edge and the side edges come out empty; with one
    // column, left and right coincide.
    const bool oneRow = r.bottom == r.top + 1, oneColumn = r.right == r.left + 1;
    const RECT edges[4] = {
        {r.left, r.top, r.right, r.top + 1},
        {r.left, r.bottom - 1, r.right, r.bottom},
        {r.left, r.top + 1, r.left + 1, r.bottom - 1},
        {r.right - 1, r.top + 1, r.right, r.bottom - 1},
    };
    for (int i = 0; i < 4; ++i) {
        if ((i == 1 && oneRow) || (i == 3 && oneColumn))
            continue;
        // The edges are computed from the full rectangle and cut afterwards, so clipping hides
        // parts of the frame but never draws a new edge along the clip.
        RECT area = OnSurface(edges[i]);
        if (clip)
            IntersectRect(&area, &area, clip);
        if (!IsRectEmpty(&area))
            Blend(area, color, alpha);
    }
}

void Canvas::InvertRect(const RECT* rect)
{
    if (!rect) {
        LogCall(m_name.c_str(), L"InvertRect(null)");
        return;
    }
    LogCall(m_name.c_str(), L"InvertRect(%ld,%ld,%ld,%ld)", rect->left, rect->top, rect->right, rect->bottom);
    const RECT area = OnSurface(*rect);
    if (!IsRectEmpty(&area))
        ::InvertRect(m_dc.get(), &area);
}

COLORREF Canvas::SetTextColor(COLORREF color)
{
    LogCall(m_name.c_str(), L"SetTextColor(0x%06lX)", color);
    // The old colour is returned so that a caller can restore it. The new one reaches the DC only
    // inside DrawText.
    return std::exchange(m_textColor, color);
}

// Logical height -points * 96 / 72: the surface is measured at 96 dpi.
BOOL Canvas::SelectFont(const wchar_t* face, int pointSize, int style)
{
    LogCall(m_name.c_str(), L"SelectFont(%ls,%d,%d)", face ? face : L"null", pointSize, style);
    // The upper limit also keeps the multiplication below far from overflow.
    if (!face || !*face || pointSize < 0 || pointSize > kMaxPointSize)
        return FALSE;
    LOGFONTW font = {};
    // 12 points give -16; 10 points give -13, as the division drops the fraction.
    font.lfHeight = pointSize * -96 / 72;
    font.lfWeight = (style & Kavio::CANVAS_FONT_BOLD) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (style & Kavio::CANVAS_FONT_ITALIC) ? 1 : 0;
    font.lfUnderline = (style & Kavio::CANVAS_FONT_UNDERLINE) ? 1 : 0;
    font.lfStrikeOut = (style & Kavio::CANVAS_FONT_STRIKEOUT) ? 1 : 0;
    font.lfCharSet = DEFAULT_CHARSET;
    // A face name that is too long is cut to 31 characters and still terminated.
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    // The new font is made before the old one is released, so a failure keeps the current font.
    HFONT made = CreateFontIndirectW(&font);
    if (!made)
        return FALSE;
    m_font.reset(made);
    return TRUE;
}

int Canvas::DrawText(const wchar_t* text, RECT* rect, UINT flags)
{
    if (!text || !rect) {
        LogCall(m_name.c_str(), L"DrawText(%ls,%ls,0x%X)", text ? text : L"null", rect ? L"rect" : L"null", flags);
        return 0;
    }
    LogCall(m_name.c_str(), L"DrawText(%ls,%ld,%ld,%ld,%ld,0x%X)", text, rect->left, rect->top, rect->right,
            rect->bottom, flags);
    if (!m_dc)
        return 0;
    // GetDC hands this same DC to other code, so mode, colour and font are restored after drawing.
    const int oldMode = SetBkMode(m_dc.get(), TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(m_dc.get(), m_textColor);
    // Until SelectFont has succeeded once, the text uses whatever font the DC already holds.
    const HGDIOBJ oldFont = m_font ? SelectObject(m_dc.get(), m_font.get()) : nullptr;
    // DT_MODIFYSTRING would let DrawTextW write into the text, which is const here, so the flag is
    // removed. `rect` can still be changed, for example with DT_CALCRECT.
    const int height = ::DrawTextW(m_dc.get(), text, -1, rect, flags & ~static_cast<UINT>(DT_MODIFYSTRING));
    if (oldFont)
        SelectObject(m_dc.get(), oldFont);
    ::SetTextColor(m_dc.get(), oldColor);
    SetBkMode(m_dc.get(), oldMode);
    return height;
}

int Canvas::DrawBitmap(const BITMAP* bitmap, const RECT* source, const RECT* clip, BYTE alpha)
{
    if (!bitmap || !source || !clip) {
        LogCall(m_name.c_str(), L"DrawBitmap(%ls,%ls,%ls,%u)", bitmap ? L"bitmap" : L"null",
                source ? L"source" : L"null", clip ? L"clip" : L"null", alpha);
        return 0;
    }
    LogCall(m_name.c_str(), L"DrawBitmap(%ldx%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%u)", bitmap->bmWidth,
            bitmap->bmHeight, source->left, source->top, source->right, source->bottom, clip->left, clip->top,
            clip->right, clip->bottom, alpha);
    const LONG width = bitmap->bmWidth, height = bitmap->bmHeight, stride = bitmap->bmWidthBytes;
    // Only 32-bit bitmaps with their pixels in memory are taken. A row must hold `width` full
    // pixels, and the 64-bit products keep the size checks themselves from overflowing.
    if (!bitmap->bmBits || bitmap->bmBitsPixel != 32 || width <= 0 || height <= 0
        || static_cast<int64_t>(stride) < static_cast<int64_t>(width) * 4
        || static_cast<int64_t>(stride) * height > INT32_MAX || !m_dc)
        return 0;

    // The surface area that shows bitmap pixel (x, y) at (x + dx, y + dy). An
    // offset no surface can use is refused before it can overflow.
    const int64_t dx64 = static_cast<int64_t>(clip->left) - source->left;
    const int64_t dy64 = static_cast<int64_t>(clip->top) - source->top;
    if (dx64 < -kMaxOffset || dx64 > kMaxOffset || dy64 < -kMaxOffset || dy64 > kMaxOffset)
        return 0;
    const int dx = static_cast<int>(dx64), dy = static_cast<int>(dy64);
    // The area is cut three times: to the bitmap's own pixels, then after the shift to `clip`,
    // then to the surface. For a 10 by 10 bitmap with source {0,0,10,10} and clip {5,5,9,9}, dx
    // and dy are 5, and {5,5,15,15} shrinks to the 4 by 4 area {5,5,9,9}.
    const RECT bounds = {0, 0, width, height};
    RECT inBitmap = {};
    IntersectRect(&inBitmap, source, &bounds);
    RECT area = inBitmap;
    OffsetRect(&area, dx, dy);
    IntersectRect(&area, &area, clip);
    area = OnSurface(area);
    if (IsRectEmpty(&area))
        return 0;

    const int w = area.right - area.left, h = area.bottom - area.top;
    // AlphaBlend reads from a DC, while the caller's pixels are plain memory, so the visible part
    // is copied into a bitmap of exactly that size.
    Scratch copy(m_dc.get(), w, h);
    if (!copy.Ready())
        return 0;
    const auto* pixels = static_cast<const BYTE*>(bitmap->bmBits);
    for (int row = 0; row < h; ++row) {
        // Subtracting dx and dy turns surface positions back into bitmap positions: in the example
        // above, surface pixel (5,5) reads bitmap pixel (0,0). The source advances by the caller's
        // stride, the copy by w pixels.
        const BYTE* from = pixels + static_cast<size_t>(area.top - dy + row) * stride + (area.left - dx) * 4;
        std::memcpy(copy.Bits() + static_cast<size_t>(row) * w, from, static_cast<size_t>(w) * 4);
    }
    GdiFlush();
    // The last field, 0, makes AlphaBlend ignore the alpha bytes of the pixels; only the constant
    // `alpha` sets the opacity.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, 0};
    return AlphaBlend(m_dc.get(), area.left, area.top, w, h, copy.Dc(), 0, 0, w, h, blend) ? 1 : 0;
}

int Canvas::GetWidth() { return m_width; }
int Canvas::GetHeight() { return m_height; }
// The pointer is valid only until a Resize to another size, and is null if the pixel memory could
// not be made.
void* Canvas::GetBits() { return m_bits; }
int Canvas::GetStride() { return m_width * 4; }

void Canvas::Resize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The same size keeps the pixels, the DC and the bits pointer. Any other size discards them
    // all, and the old picture is not carried over.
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
    // Writes the value as it is into every pixel, top byte included, with no blending. Its byte
    // order is that of the DIB, with blue lowest, not that of a COLORREF.
    std::fill_n(static_cast<DWORD*>(m_bits), static_cast<size_t>(m_width) * m_height, argb);
}

DWORD Canvas::Pixel(int x, int y)
{
    // A position outside the surface reads as 0, which a caller cannot tell from a pixel that
    // holds 0.
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    GdiFlush();
    // Rows follow each other without gaps: on a surface 10 wide, pixel (3,2) is at index 23.
    return static_cast<const DWORD*>(m_bits)[static_cast<size_t>(y) * m_width + x];
}

void Canvas::BlitTo(HDC target, int x, int y)
{
    // Copies the whole surface opaquely and unscaled.
    if (m_dc && target)
        BitBlt(target, x, y, m_width, m_height, m_dc.get(), 0, 0, SRCCOPY);
}

void Canvas::Create(int width, int height)
{
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    const BITMAPINFO info = TopDown(m_width, m_height);
    m_dc.reset(CreateCompatibleDC(nullptr));
    m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0));
    // m_oldBitmap stays null unless the selection worked, which tells Destroy whether there is
    // something to put back.
    if (m_dc && m_bitmap)
        m_oldBitmap = SelectObject(m_dc.get(), m_bitmap.get());
}

void Canvas::Destroy()
{
    // The original bitmap must be selected again before ours is released, and the DC goes last.
    // The cleared fields leave the object ready for Create.
    if (m_dc && m_oldBitmap)
        SelectObject(m_dc.get(), m_oldBitmap);
    m_oldBitmap = nullptr;
    m_bitmap.reset();
    m_dc.reset();
    m_bits = nullptr;
}

// IntersectRect sets the result to all zeros when nothing overlaps, so callers need only test for
// an empty rectangle.
RECT Canvas::OnSurface(const RECT& area) const
{
    const RECT bounds = {0, 0, m_width, m_height};
    RECT cut = {};
    IntersectRect(&cut, &area, &bounds);
    return cut;
}

// Expects an area already cut to the surface. Alpha 0 draws nothing and 255 uses a plain brush. In
// between, red and blue change places, since a COLORREF has red in the low byte and a DIB pixel
// has blue there: 0x0000FF becomes 0xFF0000.
void Canvas::Blend(const RECT& area, COLORREF color, BYTE alpha)
{
    if (!m_dc || alpha == 0)
        return;
    if (alpha == 255) {
        Gdi::UniqueBrush brush(CreateSolidBrush(color));
        if (brush)
            ::FillRect(m_dc.get(), &area, brush.get());
        return;
    }
    // One pixel of the colour, stretched over the area at constant alpha.
    Scratch pixel(m_dc.get(), 1, 1);
    if (!pixel.Ready())
        return;
    *pixel.Bits() = (static_cast<DWORD>(GetRValue(color)) << 16) | (static_cast<DWORD>(GetGValue(color)) << 8)
        | GetBValue(color);
    GdiFlush();
    // At alpha 51, one fifth of the colour is mixed with four fifths of what the surface already
    // shows.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, 0};
    AlphaBlend(m_dc.get(), area.left, area.top, area.right - area.left, area.bottom - area.top, pixel.Dc(), 0, 0, 1, 1,
               blend);
}

} // namespace KavioHost
