// IExtendList: the interface of the grid list (component 0x01F00002), which
// places child controls built from one layout node in a grid of fixed-size
// cells inside a host scroll view. Binary contract: IControl's slots 0-64,
// then the two below.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IExtendList : IControl {
    // Builds the next child in the next cell, row by row; its handle, 0 when
    // refused (no host, no child layout, fewer than one column, a grid whose
    // size would not fit an int) or when the host could not build it.
    virtual int AddChild() = 0; // 65
    // Destroys every child built so far; the next child goes to the first
    // cell again. 1, or 0 without a host.
    virtual int Clear() = 0;    // 66

protected:
    ~IExtendList() = default;
};

} // namespace Kavio
