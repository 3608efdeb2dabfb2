// IUICanvas: the drawing surface that a layer host hands to its layers' Draw
// and, through a custom draw layer, to the library's draw callbacks.
// Coordinates are the surface's; every operation is clipped to the surface.
// Our host's surface is a top-down 32-bpp DIB section: pixel (x, y) is the
// 32-bit BGRx word at Bits + y * Stride + x * 4; GDI may draw on it through
// GetDC, and a caller that writes the bits directly after GDI calls GdiFlush
// first. The surface is opaque: its fourth byte carries no meaning.
// The text colour and the font stay set until they are changed again.
// Binary contract: declaration order is slot order; no virtual destructor.
// The slot order is this project's choice and stays: the operations the
// controls call first, then the surface's own description. `DrawText` is
// renamed DrawTextW by <windows.h> in every unit alike.
#pragma once

#include <windows.h>

namespace Kavio {

enum : int { CANVAS_TYPE_GDI = 9 };

// Style bits of SelectFont.
enum CanvasFontStyle : int {
    CANVAS_FONT_BOLD = 1,
    CANVAS_FONT_ITALIC = 2,
    CANVAS_FONT_UNDERLINE = 4,
    CANVAS_FONT_STRIKEOUT = 8,
};

struct IUICanvas {
    virtual int GetType() = 0;                                                  // 0: CANVAS_TYPE_GDI
    virtual HDC GetDC() = 0;                                                    // 1: memory DC with the DIB selected; owned by the canvas
    // `color` over `rect` at `alpha` (255 opaque, 0 nothing).
    virtual void FillRect(const RECT* rect, COLORREF color, BYTE alpha) = 0;    // 2
    // A one-pixel frame just inside `rect`, drawn only inside `clip` (null:
    // the whole surface).
    virtual void FrameRect(const RECT* rect, COLORREF color, BYTE alpha, const RECT* clip) = 0; // 3
    virtual void InvertRect(const RECT* rect) = 0;                              // 4: the colours inverted
    virtual COLORREF SetTextColor(COLORREF color) = 0;                          // 5: answers the previous colour
    // Face, size in points (0: the font mapper's default height), style bits.
    // 1 when the font is selected; 0 for a null or empty face, a size below 0
    // or above 1000 points, or a font GDI cannot make (the font stays).
    virtual BOOL SelectFont(const wchar_t* face, int pointSize, int style) = 0; // 6
    // DrawTextW with the canvas's font and text colour on a transparent
    // background; answers the text height, 0 for a null text or rectangle.
    // DT_CALCRECT updates `rect`; DT_MODIFYSTRING is ignored (the text is the
    // caller's and read-only).
    virtual int DrawText(const wchar_t* text, RECT* rect, UINT flags) = 0;      // 7
    // Copies the `source` part of a 32-bpp top-down bitmap (bmBits holds
    // bmHeight rows of bmWidthBytes bytes) to the surface with its top-left at
    // clip's top-left, inside `clip`, at `alpha`; the bitmap's own alpha bytes
    // are not read. Answers 1 when something was drawn; 0 when nothing was or
    // the description is unusable (null, not 32 bpp, no pixels).
    virtual int DrawBitmap(const BITMAP* bitmap, const RECT* source, const RECT* clip, BYTE alpha) = 0; // 8
    virtual int GetWidth() = 0;                                                 // 9: pixels
    virtual int GetHeight() = 0;                                                // 10: pixels
    virtual void* GetBits() = 0;                                                // 11: first byte of the top row
    virtual int GetStride() = 0;                                                // 12: bytes per row

protected:
    ~IUICanvas() = default;
};

} // namespace Kavio
