// The frame the browser controls, the tab containers and the tab proxy draw
// over themselves: the outline of the client rectangle in colour 0, fully
// opaque, clipped to that rectangle, at the drawing's origin. A null surface
// draws nothing.
#pragma once

#include <kavio/Canvas.h>

#include <windows.h>

namespace Kavio {

inline void FrameClientRect(IUICanvas* surface, RECT client, int x, int y)
{
    if (!surface)
        return;
    OffsetRect(&client, x, y);
    surface->FrameRect(&client, 0, 255, &client);
}

} // namespace Kavio
