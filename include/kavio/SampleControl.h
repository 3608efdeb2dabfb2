// ISampleControl: the interface of the sample control (component 0x01F00000),
// a control with a window of its own that shows an image followed by one line
// of text. Binary contract: IControl's slots 0-64, then the two below.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct ISampleControl : IControl {
    // A null text changes nothing; an empty one clears the line.
    virtual void SetText(const wchar_t* text) = 0;      // 65
    // A null path changes nothing; the image box's load result is not reported.
    virtual void SetImagePath(const wchar_t* path) = 0; // 66

protected:
    ~ISampleControl() = default;
};

} // namespace Kavio
