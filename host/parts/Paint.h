// GDI helpers of the drawing parts beside the shared handle types: a clip that
// undoes itself.
#pragma once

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

} // namespace KavioHost
