// IVScrollBar: the host's vertical scroll bar (component type 364), an
// IControl whose own operations continue its table at slot 65.
// Binary contract: declaration order is slot order; no virtual destructor.
// Slots 72 and 73 are the host's given positions; 65-67 are the host's own
// choice, kept stable; 68-71 are reserved and record an unexpected call.
//
// The range is `total` units (pixels of content) seen through a `page`, in
// positions of `step` units: the position runs from 0 to
// ceil((total - page) / step). The operations below never notify. When the
// user moves the thumb (or ExternalCommand moves it) the bar tells its owner
// twice, at once: the UI event 0x300C00 to its listeners and WM_NOTIFY to its
// parent control, wParam = the bar's handle, lParam = an IVariableParam* with
// key 4 = 0x300C00, 0x300C01 (int) = 0 and 0x300C02 (dword) = a SCROLLINFO*
// whose nPos is the new position; both bags are valid during the call only.
#pragma once

#include <windows.h>

#include <kavio/Control.h>

namespace Kavio {

struct IVScrollBar : IControl {
    // A step below 1 counts as 1; the position is kept inside the new range.
    virtual void SetScrollInfo(int total, int page, int step, int pos, BOOL redraw) = 0; // 65
    virtual void SetScrollPos(int pos, BOOL redraw) = 0;                                // 66
    virtual int GetScrollPos() = 0;                                                     // 67
    virtual void BarReserved68() = 0;                                                   // 68
    virtual void BarReserved69() = 0;                                                   // 69
    virtual void BarReserved70() = 0;                                                   // 70
    virtual void BarReserved71() = 0;                                                   // 71
    // The content is gone: range and position 0.
    virtual void ContentCleared() = 0;                                                  // 72
    // Moves the thumb to the end of the range and tells the owner, as a user
    // scroll does (a view that follows its newest line uses it).
    virtual void ExternalCommand() = 0;                                                 // 73

protected:
    ~IVScrollBar() = default;
};

} // namespace Kavio
