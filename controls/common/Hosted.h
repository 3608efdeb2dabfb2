// Whether a control is still the host's. The host forgets a control's handle
// as soon as it destroys it, even while a hold defers the control's release,
// so code that runs after a call-out able to destroy the control (an event,
// a script, another control) goes on only while this answers true.
#pragma once

#include <kavio/Control.h>
#include <kavio/UILib.h>

namespace Kavio {

inline bool IsStillHosted(IUILib* lib, int handle, const IControl* self)
{
    return lib && handle != 0 && lib->GetControl(handle) == self;
}

} // namespace Kavio
