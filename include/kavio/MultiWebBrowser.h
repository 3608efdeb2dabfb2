// IMultiWebBrowser: the interface of a mini-browser window's tab proxy
// (component 0x01F00012), the browser control a host script addresses for one
// tab. Binary contract: IZRlinkWebBrowser's slots 0-78; it adds none.
// ComponentFinalize, GetDLLRegistry and MoveEx follow at 79-81.
//
// Every browser operation answers a fixed result but ExcecuteJSEx, which
// goes to the tab through its window.
#pragma once

#include <kavio/ZRlinkWebBrowser.h>

namespace Kavio {

struct IMultiWebBrowser : IZRlinkWebBrowser {
protected:
    ~IMultiWebBrowser() = default;
};

} // namespace Kavio
