// IZRlinkWebBrowser: the Blink browser control (component 0x01F0000A).
// Binary contract: IZRWebBrowser's slots 0-77, then the operation below.
#pragma once

#include <kavio/ZRWebBrowser.h>

namespace Kavio {

struct IZRlinkWebBrowser : IZRWebBrowser {
    // Hands 0x01RRGGBB to the page; the colour the control keeps for a later
    // page start is not changed.
    virtual void SetBackgroundColor(DWORD packedColor) = 0; // 78

protected:
    ~IZRlinkWebBrowser() = default;
};

} // namespace Kavio
