// Drawing of the host's own controls on a layer host's surface, with GDI on
// the surface's DC. Every call draws only inside `clip` (surface
// coordinates); colours are drawn over what is there, at an alpha for fills.
#pragma once

#include <windows.h>

namespace KavioHost {

void FillArea(HDC dc, const RECT& area, const RECT& clip, COLORREF color, BYTE alpha = 255);
// A frame `width` pixels wide just inside `area`.
void FrameArea(HDC dc, const RECT& area, const RECT& clip, COLORREF color, int width);
// One line of text in the default GUI font; `format` takes DrawText's
// alignment flags (DT_SINGLELINE is always added).
void DrawTextIn(HDC dc, const RECT& area, const RECT& clip, const wchar_t* text, COLORREF color, UINT format);

} // namespace KavioHost
