// IWaterProgress: the interface of the water-level progress (component
// 0x01F0000B), a windowless control that shows a percentage as water rising
// from its bottom, with a wave on the surface and the percentage in its
// middle, or a pause label instead of the wave and the text.
// Binary contract: IControl's slots 0-64, then the three below.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IWaterProgress : IControl {
    // 0 to 100; anything else (NaN included) changes nothing.
    virtual void SetPercent(float percent) = 0;                                 // 65
    virtual void Pause() = 0;                                                   // 66
    virtual void Resume() = 0;                                                  // 67

protected:
    ~IWaterProgress() = default;
};

} // namespace Kavio
