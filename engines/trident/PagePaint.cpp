#include "engines/trident/PagePaint.h"

#include "platform/gdi/GdiHandles.h"

namespace ZRTrident {

namespace {

Gdi::UniqueFont PageFont(int height, int weight)
{
    return Gdi::UniqueFont(CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                       L"Tahoma"));
}

} // namespace

void PaintPage(HDC dc, const RECT& area, const std::wstring& title, const std::vector<std::wstring>& lines)
{
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, RGB(0, 0, 0));
    const Gdi::UniqueFont titleFont = PageFont(16, FW_BOLD);
    const Gdi::UniqueFont textFont = PageFont(13, FW_NORMAL);
    {
        Gdi::ScopedSelect select(dc, titleFont.get());
        RECT band = {area.left + 8, area.top, area.right - 8, area.top + kPageTitleBand};
        DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &band,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    Gdi::ScopedSelect select(dc, textFont.get());
    RECT rest = {area.left + 8, area.top + kPageTitleBand + 4, area.right - 8, area.bottom};
    for (const std::wstring& line : lines) {
        if (rest.top >= rest.bottom)
            break;
        RECT measured = rest;
        DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &rest, DT_WORDBREAK | DT_NOPREFIX);
        rest.top += (measured.bottom - measured.top) + 4;
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

} // namespace ZRTrident
