#include "host/controls/Painting.h"

#include "host/parts/Paint.h"

#include <cwchar>

namespace KavioHost {

namespace {

RECT Inside(const RECT& area, const RECT& clip)
{
    RECT out{};
    IntersectRect(&out, &area, &clip);
    return out;
}

} // namespace

void FillArea(HDC dc, const RECT& area, const RECT& clip, COLORREF color, BYTE alpha)
{
    const RECT target = Inside(area, clip);
    if (IsRectEmpty(&target) || alpha == 0)
        return;
    if (alpha == 255) {
        Gdi::UniqueBrush brush(CreateSolidBrush(color));
        FillRect(dc, &target, brush.get());
        return;
    }
    // One pixel of the colour, stretched over the target at the alpha.
    Gdi::UniqueDC source(CreateCompatibleDC(dc));
    Gdi::UniqueBitmap pixel(CreateCompatibleBitmap(dc, 1, 1));
    if (!source || !pixel)
        return;
    Gdi::ScopedSelect select(source.get(), pixel.get());
    SetPixelV(source.get(), 0, 0, color);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
    GdiAlphaBlend(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source.get(),
                  0, 0, 1, 1, blend);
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
    ScopedClip cut(dc, target);
    Gdi::ScopedSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previous = SetTextColor(dc, color);
    RECT box = area;
    DrawTextW(dc, text, static_cast<int>(wcslen(text)), &box, format | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, previous);
    SetBkMode(dc, mode);
}

} // namespace KavioHost
