// A drawing surface over a top-down 32-bpp DIB section with its own memory
// DC. The operations of IUICanvas that draw, and GetType and GetDC, record
// their calls in the call log as "<name>.<Operation>(<arguments>)"; the
// surface description (size, bits, stride) is read on every paint and is not
// recorded.
#pragma once

#include <windows.h>

#include <kavio/Canvas.h>

#include "host/log/HostExport.h"
#include "platform/gdi/GdiHandles.h"

#include <string>

namespace KavioHost {

class KAVIOHOST_API Canvas final : public Kavio::IUICanvas {
public:
    // A surface of at least 1 x 1 pixel, filled with `fill` (0xAARRGGBB).
    Canvas(int width, int height, DWORD fill = 0xFFFFFFFF, const wchar_t* name = L"Canvas");
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int GetType() override;
    HDC GetDC() override;
    void FillRect(const RECT* rect, COLORREF color, BYTE alpha) override;
    void FrameRect(const RECT* rect, COLORREF color, BYTE alpha, const RECT* clip) override;
    void InvertRect(const RECT* rect) override;
    COLORREF SetTextColor(COLORREF color) override;
    BOOL SelectFont(const wchar_t* face, int pointSize, int style) override;
    int DrawText(const wchar_t* text, RECT* rect, UINT flags) override;
    int DrawBitmap(const BITMAP* bitmap, const RECT* source, const RECT* clip, BYTE alpha) override;
    int GetWidth() override;
    int GetHeight() override;
    void* GetBits() override;
    int GetStride() override;

    // Operations (not recorded)
    void Resize(int width, int height);
    void Fill(DWORD argb);
    // The pixel as 0xAARRGGBB; 0 outside the surface.
    DWORD Pixel(int x, int y);
    // Copies the surface to `target` at (x, y).
    void BlitTo(HDC target, int x, int y);

private:
    void Create(int width, int height);
    void Destroy();
    // `area` cut to the surface.
    RECT OnSurface(const RECT& area) const;
    // Blends `color` over `area` (already on the surface) at `alpha`.
    void Blend(const RECT& area, COLORREF color, BYTE alpha);

    std::wstring m_name;
    Gdi::UniqueDC m_dc;
    Gdi::UniqueBitmap m_bitmap;
    HGDIOBJ m_oldBitmap = nullptr;
    void* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    COLORREF m_textColor = 0;
    Gdi::UniqueFont m_font; // selected into the DC only while DrawText runs
};

} // namespace KavioHost
