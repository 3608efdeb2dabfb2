// ITDialog: the host's dialog (component type 300), an IControl with a
// top-level window of its own whose operations continue the table at slot
// 65 (the host's own choice, kept stable). A control finds out whether a
// control is a dialog by its GetInterfaceName, which answers "ITDialog", or
// its GetTypeID, 300; the IControl pointer is then the ITDialog pointer.
// The window's state changes fire the UI events 0x300105 (minimized),
// 0x300106 (restored) and 0x300107 (maximized), and every change of its size
// the message event WM_SIZE.
// Binary contract: declaration order is slot order; no virtual destructor.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct ITDialog : IControl {
    virtual void Minimize() = 0;  // 65
    virtual void Maximize() = 0;  // 66
    virtual void Restore() = 0;   // 67

protected:
    ~ITDialog() = default;
};

} // namespace Kavio
