#pragma once
// An offscreen GDI surface: a memory DC holding a 32-bpp top-down DIB section
// and one cached font. The rich text measures its runs on the process-wide
// instance (SharedMeasureCanvas); the animation pass uses a canvas of its own
// as a scratch bitmap. The canvas never draws to the screen and refers to no
// control. UI thread only, no locking.
//
// The surface and the font are made on first use, not in the constructor.
// GDI failures are not reported: extents are {0, 0} and drawing does nothing.

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/gdi/GdiHandles.h"

class MeasureCanvas {
public:
    enum StyleBits : uint32_t {
        StyleBold = 1,
        StyleItalic = 2,
        StyleUnderline = 4,
        StyleStrikeOut = 8,
    };

    MeasureCanvas() = default;
    ~MeasureCanvas();
    MeasureCanvas(const MeasureCanvas&) = delete;
    MeasureCanvas& operator=(const MeasureCanvas&) = delete;

    // Face, size in points, StyleBits; the font is rebuilt only when one of them changed.
    void SetFont(const wchar_t* face, int pointSize, uint32_t style);

    // Extent of the first length characters; length 0 (or below) measures up
    // to the terminating zero. {0, 0} for a null text or without a surface.
    SIZE GetTextExtent(const wchar_t* text, int length);

    // A new non-zero size takes effect (white again) on the next use. A zero
    // side frees the surface and the font at once; the canvas then falls back
    // to a 1 x 1 surface, so measuring keeps working.
    void Resize(int width, int height);

    // The memory DC, null before the first use; does not create the surface.
    HDC GetDC() const { return m_dc.get(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Pixels of the surface (0xAARRGGBB, rows top-down), null without one.
    const uint32_t* Pixels() const { return m_pixels; }

    // Act on the current DC; they do not create the surface.
    void InvertRect(const RECT* rect);
    // Equal rectangles copy with BitBlt, others stretch from src to dst.
    void Blit(HDC dst, const RECT* dstRect, const RECT* srcRect);

    // Frame (whole surface for null) and fill with a temporary solid brush.
    void FrameRect(COLORREF color, const RECT* rect);
    void FillRect(const RECT* rect, COLORREF color);

    void SetTextColor(COLORREF color) { m_textColor = color; }
    // DrawTextW on a transparent background in the stored text colour.
    void DrawText(const wchar_t* text, RECT* rect, UINT format);

    // The weight of a font with these style bits: bold 700, else normal 400.
    static int WeightFor(uint32_t style);
    // Logical height for a point size at 96 dpi, truncated toward zero.
    static int HeightFor(int pointSize);

private:
    bool EnsureSurface();
    void FreeSurface();
    void RebuildFont();

    Gdi::UniqueDC m_dc;
    uint32_t* m_pixels = nullptr;
    Gdi::UniqueBitmap m_bitmap;
    HGDIOBJ m_prevBitmap = nullptr;
    HGDIOBJ m_prevFont = nullptr;
    Gdi::UniqueFont m_font;
    COLORREF m_textColor = 0;
    bool m_surfaceDirty = false;
    bool m_fontDirty = true;
    std::wstring m_face;
    int m_pointSize = 0;
    uint32_t m_style = 0;
    int m_width = 1;
    int m_height = 1;
};

// The process-wide measuring canvas, made on first use and destroyed when the
// module unloads.
MeasureCanvas& SharedMeasureCanvas();
