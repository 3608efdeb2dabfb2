// IUICanvas: the drawing surface that a layer host hands to its layers' Draw.
// Our host's surface is a top-down 32-bpp DIB section: pixel (x, y) is the
// 32-bit BGRA word at Bits + y * Stride + x * 4. GDI may draw on it through
// GetDC; a caller that writes the bits directly after GDI calls GdiFlush first.
// Binary contract: declaration order is slot order; no virtual destructor.
#pragma once

#include <windows.h>

namespace Kavio {

struct IUICanvas {
    virtual HDC GetDC() = 0;         // 0: memory DC with the DIB selected; owned by the canvas
    virtual void* GetBits() = 0;     // 1: first byte of the top row
    virtual int GetWidth() = 0;      // 2: pixels
    virtual int GetHeight() = 0;     // 3: pixels
    virtual int GetStride() = 0;     // 4: bytes per row

protected:
    ~IUICanvas() = default;
};

} // namespace Kavio
