// GDI helpers of the drawing parts beside the shared handle types: a clip that
// undoes itself and a blended fill straight into the 32-bpp surface.
#pragma once

#include <kavio/Canvas.h>

#include "platform/gdi/GdiHandles.h"

#include <windows.h>

namespace KavioHost {

// Limits GDI drawing on a DC to one rectangle for one scope.
class ScopedClip {
public:
    ScopedClip(HDC dc, const RECT& area) : m_dc(dc), m_saved(SaveDC(dc))
    {
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    }
    ~ScopedClip() { RestoreDC(m_dc, m_saved); }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    HDC m_dc;
    int m_saved;
};

// Fills `area` (already inside the surface) with `color` at `alpha`; the
// surface's pixels stay opaque.
void FillBlended(Kavio::IUICanvas* surface, const RECT& area, COLORREF color, BYTE alpha);

} // namespace KavioHost
