// A drawing surface over a top-down 32-bpp DIB section with its own memory DC.
#pragma once

#include <windows.h>

#include <kavio/Canvas.h>

#include "host/log/HostExport.h"

namespace KavioHost {

class KAVIOHOST_API Canvas final : public Kavio::IUICanvas {
public:
    // A surface of at least 1 x 1 pixel, filled with `fill` (0xAARRGGBB).
    Canvas(int width, int height, DWORD fill = 0xFFFFFFFF);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC GetDC() override;
    void* GetBits() override;
    int GetWidth() override;
    int GetHeight() override;
    int GetStride() override;

    // Operations
    void Resize(int width, int height);
    void Fill(DWORD argb);
    // The pixel as 0xAARRGGBB; 0 outside the surface.
    DWORD Pixel(int x, int y);
    // Copies the surface to `target` at (x, y).
    void BlitTo(HDC target, int x, int y);

private:
    void Create(int width, int height);
    void Destroy();

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    void* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

} // namespace KavioHost
