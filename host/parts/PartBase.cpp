#include "host/parts/PartBase.h"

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

} // namespace KavioHost
