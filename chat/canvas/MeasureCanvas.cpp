/*
 * Measures and draws text on an off-screen 32-bit bitmap that is built only when a call needs it.
 * Resize and SetFont mostly just record values and mark them as changed; EnsureSurface then makes
 * the device context and bitmap, and RebuildFont selects the font into it, so text calls run the
 * two in that order. Dropping the surface drops the font too and marks it for rebuilding. Users of
 * the shared canvas also share its font and size, so each has to set its own before measuring.
 */
#include "chat/canvas/MeasureCanvas.h"

#include <cstring>

MeasureCanvas::~MeasureCanvas()
{
    FreeSurface();
}

void MeasureCanvas::SetFont(const wchar_t* face, int pointSize, uint32_t style)
{
    const wchar_t* name = face ? face : L"";
    if (m_face == name && m_pointSize == pointSize && m_style == style)
        return;
    m_face = name;
    m_pointSize = pointSize;
    m_style = style;
    m_fontDirty = true;
}

SIZE MeasureCanvas::GetTextExtent(const wchar_t* text, int length)
{
    SIZE size = {0, 0};
    if (!text || !EnsureSurface())
        return size;
    RebuildFont();
    // A length of 0 or less means the whole string up to its terminator.
    const int count = length > 0 ? length : ::lstrlenW(text);
    if (!::GetTextExtentExPointW(m_dc.get(), text, count, 0, nullptr, nullptr, &size))
        size = SIZE{0, 0};
    return size;
}

void MeasureCanvas::Resize(int width, int height)
{
    if (width == m_width && height == m_height)
        return;
    if (width <= 0 || height <= 0) {
        // Documents release the shared canvas this way while others still
        // measure on it: free everything now, keep a minimal size.
        FreeSurface();
        // EnsureSurface refuses sizes below 1, so this minimum lets later measuring work. The
        // changed flag is not needed, since a missing device context forces a rebuild anyway.
        m_width = 1;
        m_height = 1;
        return;
    }
    m_width = width;
    m_height = height;
    m_surfaceDirty = true;
}

void MeasureCanvas::InvertRect(const RECT* rect)
{
    ::InvertRect(m_dc.get(), rect);
}

void MeasureCanvas::Blit(HDC dst, const RECT* dstRect, const RECT* srcRect)
{
    if (!dstRect || !srcRect)
        return;
    // Only identical rectangles take the plain copy; the same size at another place goes through
    // StretchBlt at a scale of 1.
    if (::EqualRect(dstRect, srcRect)) {
        ::BitBlt(dst, dstRect->left, dstRect->top, dstRect->right - dstRect->left,
                 dstRect->bottom - dstRect->top, m_dc.get(), srcRect->left, srcRect->top, SRCCOPY);
    } else {
        ::StretchBlt(dst, dstRect->left, dstRect->top, dstRect->right - dstRect->left,
                     dstRect->bottom - dstRect->top, m_dc.get(), srcRect->left, srcRect->top,
                     srcRect->right - srcRect->left, srcRect->bottom - srcRect->top, SRCCOPY);
    }
}

void MeasureCanvas::FrameRect(COLORREF color, const RECT* rect)
{
    if (!EnsureSurface())
        return;
    // A null rectangle frames the whole canvas.
    const RECT whole = {0, 0, m_width, m_height};
    Gdi::UniqueBrush brush(::CreateSolidBrush(color));
    if (brush)
        ::FrameRect(m_dc.get(), rect ? rect : &whole, brush.get());
}

void MeasureCanvas::FillRect(const RECT* rect, COLORREF color)
{
    if (!rect || !EnsureSurface())
        return;
    Gdi::UniqueBrush brush(::CreateSolidBrush(color));
    if (brush)
        ::FillRect(m_dc.get(), rect, brush.get());
}

void MeasureCanvas::DrawText(const wchar_t* text, RECT* rect, UINT format)
{
    if (!text || !rect || !EnsureSurface())
        return;
    RebuildFont();
    ::SetBkMode(m_dc.get(), TRANSPARENT);
    ::SetTextColor(m_dc.get(), m_textColor);
    ::DrawTextW(m_dc.get(), text, ::lstrlenW(text), rect, format);
}

int MeasureCanvas::WeightFor(uint32_t style)
{
    return (style & StyleBold) ? FW_BOLD : FW_NORMAL;
}

int MeasureCanvas::HeightFor(int pointSize)
{
    // Negative heights ask GDI for character height without internal leading. The scale is fixed
    // at 96 dots per inch: 9 points give -12, and 10 points give -13, the fraction being cut off.
    return (pointSize * -96) / 72;
}

bool MeasureCanvas::EnsureSurface()
{
    if (m_dc && !m_surfaceDirty)
        return true;
    // The new surface is kept in locals until everything has succeeded; a failure leaves the
    // members empty, and the next call tries again.
    FreeSurface();
    if (m_width <= 0 || m_height <= 0)
        return false;
    Gdi::ScreenDC screen;
    Gdi::UniqueDC dc(::CreateCompatibleDC(screen.get()));
    if (!dc)
        return false;
    void* bits = nullptr;
    Gdi::UniqueBitmap bitmap = Gdi::CreateTopDownDib(screen.get(), m_width, m_height, &bits);
    if (!bitmap)
        return false;
    HGDIOBJ prev = ::SelectObject(dc.get(), bitmap.get());
    if (!prev || prev == HGDI_ERROR)
        return false;
    // Four bytes per pixel need no row padding, so one fill turns the whole bitmap white. The cast
    // makes the product size_t before it can overflow an int.
    std::memset(bits, 0xFF, static_cast<size_t>(m_width) * m_height * 4);
    ::SelectObject(dc.get(), ::GetStockObject(WHITE_BRUSH));
    ::SelectObject(dc.get(), ::GetStockObject(BLACK_PEN));
    m_dc = std::move(dc);
    m_bitmap = std::move(bitmap);
    m_prevBitmap = prev;
    m_pixels = static_cast<uint32_t*>(bits);
    m_surfaceDirty = false;
    return true;
}

void MeasureCanvas::FreeSurface()
{
    // GDI does not delete a bitmap or font properly while it is selected, so the original objects
    // go back first.
    if (m_dc) {
        if (m_prevBitmap)
            ::SelectObject(m_dc.get(), m_prevBitmap);
        if (m_prevFont)
            ::SelectObject(m_dc.get(), m_prevFont);
        m_dc.reset();
    }
    m_prevBitmap = nullptr;
    m_prevFont = nullptr;
    m_bitmap.reset();
    m_font.reset();
    m_pixels = nullptr;
    m_fontDirty = true;
}

void MeasureCanvas::RebuildFont()
{
    if (!m_fontDirty || !m_dc)
        return;
    // The old font must leave the device context before it is deleted.
    if (m_prevFont) {
        ::SelectObject(m_dc.get(), m_prevFont);
        m_prevFont = nullptr;
    }
    m_font.reset();
    LOGFONTW lf = {};
    lf.lfHeight = HeightFor(m_pointSize);
    lf.lfWeight = WeightFor(m_style);
    lf.lfItalic = (m_style & StyleItalic) ? 1 : 0;
    lf.lfUnderline = (m_style & StyleUnderline) ? 1 : 0;
    lf.lfStrikeOut = (m_style & StyleStrikeOut) ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynW(lf.lfFaceName, m_face.c_str(), LF_FACESIZE);
    m_font.reset(::CreateFontIndirectW(&lf));
    if (m_font) {
        HGDIOBJ prev = ::SelectObject(m_dc.get(), m_font.get());
        if (prev && prev != HGDI_ERROR)
            m_prevFont = prev;
    }
    // Cleared even if no font could be made; the device context's original font then serves until
    // the next change.
    m_fontDirty = false;
}

MeasureCanvas& SharedMeasureCanvas()
{
    static MeasureCanvas canvas;
    return canvas;
}
