#include "host/parts/PartBase.h"
#include "host/parts/Paint.h"

#include <map>

namespace KavioHost {

namespace {

std::map<std::wstring, int>& PartCounts()
{
    static std::map<std::wstring, int> counts;
    return counts;
}

int g_liveParts = 0;

} // namespace

int LivePartCount()
{
    return g_liveParts;
}

void CountPart(int delta)
{
    g_liveParts += delta;
}

std::wstring NextPartName(const wchar_t* kind)
{
    const int n = ++PartCounts()[kind];
    return kind + std::to_wstring(n);
}

void ResetPartNames()
{
    PartCounts().clear();
}

RECT VisibleArea(Kavio::IUICanvas* canvas, int x, int y, int width, int height, const RECT* clip)
{
    RECT area{x, y, x + width, y + height};
    if (clip) {
        const RECT onSurface{x + clip->left, y + clip->top, x + clip->right, y + clip->bottom};
        IntersectRect(&area, &area, &onSurface);
    }
    const RECT bounds{0, 0, canvas->GetWidth(), canvas->GetHeight()};
    IntersectRect(&area, &area, &bounds);
    return area;
}

void FillBlended(Kavio::IUICanvas* surface, const RECT& area, COLORREF color, BYTE alpha)
{
    auto* bits = static_cast<BYTE*>(surface->GetBits());
    if (!bits || alpha == 0)
        return;
    GdiFlush();
    const int stride = surface->GetStride();
    const unsigned r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    for (int row = area.top; row < area.bottom; ++row) {
        BYTE* pixel = bits + row * stride + area.left * 4;
        for (int column = area.left; column < area.right; ++column, pixel += 4) {
            pixel[0] = static_cast<BYTE>((b * alpha + pixel[0] * (255u - alpha)) / 255u);
            pixel[1] = static_cast<BYTE>((g * alpha + pixel[1] * (255u - alpha)) / 255u);
            pixel[2] = static_cast<BYTE>((r * alpha + pixel[2] * (255u - alpha)) / 255u);
            pixel[3] = 255;
        }
    }
}

} // namespace KavioHost
