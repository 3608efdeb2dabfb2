// IZRTridentWebBrowser: the interface of the Trident browser control
// (component 0x01F00001). Binary contract: IZRWebBrowser's slots 0-77; it
// adds none.
#pragma once

#include <kavio/ZRWebBrowser.h>

namespace Kavio {

struct IZRTridentWebBrowser : IZRWebBrowser {
protected:
    ~IZRTridentWebBrowser() = default;
};

} // namespace Kavio
