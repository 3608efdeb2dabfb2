#include "host/controls/Painting.h"

#include "host/parts/Paint.h"

#include <cwchar>

namespace KavioHost {

namespace {

// The pixels of the DIB section selected into `dc`, when it is a 32-bpp one.
struct Pixels {
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool topDown = true;

    explicit Pixels(HDC dc)
    {
        DIBSECTION section{};
        HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
        if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section))
            return;
        if (section.dsBm.bmBitsPixel != 32 || !section.dsBm.bmBits)
            return;
        bits = static_cast<BYTE*>(section.dsBm.bmBits);
        width = section.dsBm.bmWidth;
        height = section.dsBm.bmHeight;
        stride = section.dsBm.bmWidthBytes;
        topDown = section.dsBmih.biHeight < 0;
    }
    BYTE* Row(int y) const { return bits + static_cast<size_t>(topDown ? y : height - 1 - y) * stride; }
    // `area` cut to the surface.
    RECT Cut(const RECT& area) const
    {
        const RECT bounds{0, 0, width, height};
        RECT out{};
        IntersectRect(&out, &area, &bounds);
        return out;
    }
};

RECT Inside(const RECT& area, const RECT& clip)
{
    RECT out{};
    IntersectRect(&out, &area, &clip);
    return out;
}

void MakeOpaque(HDC dc, const RECT& area)
{
    Pixels pixels(dc);
    if (!pixels.bits)
        return;
    GdiFlush();
    const RECT cut = pixels.Cut(area);
    for (int y = cut.top; y < cut.bottom; ++y) {
        BYTE* pixel = pixels.Row(y) + cut.left * 4;
        for (int x = cut.left; x < cut.right; ++x, pixel += 4)
            pixel[3] = 255;
    }
}

} // namespace

void FillArea(HDC dc, const RECT& area, const RECT& clip, COLORREF color, BYTE alpha)
{
    const RECT target = Inside(area, clip);
    if (IsRectEmpty(&target) || alpha == 0)
        return;
    Pixels pixels(dc);
    if (!pixels.bits) {
        Gdi::UniqueBrush brush(CreateSolidBrush(color));
        FillRect(dc, &target, brush.get());
        return;
    }
    GdiFlush();
    const RECT cut = pixels.Cut(target);
    const unsigned r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    for (int y = cut.top; y < cut.bottom; ++y) {
        BYTE* pixel = pixels.Row(y) + cut.left * 4;
        for (int x = cut.left; x < cut.right; ++x, pixel += 4) {
            pixel[0] = static_cast<BYTE>((b * alpha + pixel[0] * (255u - alpha)) / 255u);
            pixel[1] = static_cast<BYTE>((g * alpha + pixel[1] * (255u - alpha)) / 255u);
            pixel[2] = static_cast<BYTE>((r * alpha + pixel[2] * (255u - alpha)) / 255u);
            pixel[3] = 255;
        }
    }
}

void FrameArea(HDC dc, const RECT& area, const RECT& clip, COLORREF color, int width)
{
    FillArea(dc, RECT{area.left, area.top, area.right, area.top + width}, clip, color);
    FillArea(dc, RECT{area.left, area.bottom - width, area.right, area.bottom}, clip, color);
    FillArea(dc, RECT{area.left, area.top + width, area.left + width, area.bottom - width}, clip, color);
    FillArea(dc, RECT{area.right - width, area.top + width, area.right, area.bottom - width}, clip, color);
}

void DrawTextIn(HDC dc, const RECT& area, const RECT& clip, const wchar_t* text, COLORREF color, UINT format)
{
    const RECT target = Inside(area, clip);
    if (IsRectEmpty(&target) || !text || !*text)
        return;
    {
        ScopedClip cut(dc, target);
        Gdi::ScopedSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
        const int mode = SetBkMode(dc, TRANSPARENT);
        const COLORREF previous = SetTextColor(dc, color);
        RECT box = area;
        DrawTextW(dc, text, static_cast<int>(wcslen(text)), &box, format | DT_SINGLELINE | DT_NOPREFIX);
        SetTextColor(dc, previous);
        SetBkMode(dc, mode);
    }
    MakeOpaque(dc, target);
}

} // namespace KavioHost
