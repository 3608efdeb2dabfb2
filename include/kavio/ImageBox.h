// IImageBox: the interface of the image box (component 0x01F00008), a
// windowless control that shows one picture through the host's image box and
// keeps its own size equal to the picture's.
// Binary contract: IControl's slots 0-64, then the seven below.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IImageBox : IControl {
    // The host image box's answer: non-zero when the picture was taken, which
    // resizes the control to it; 0 without an image box.
    virtual int SetImage(const wchar_t* path) = 0;                              // 65
    // The host image box's SetImageEx with both arguments passed through.
    virtual int SetImageEx(int a, int b) = 0;                                   // 66
    // Positions without effect: the first three answer 0.
    virtual int Reserved67() = 0;                                               // 67
    virtual int Reserved68(int) = 0;                                            // 68
    virtual int Reserved69() = 0;                                               // 69
    virtual void Reserved70(int) = 0;                                           // 70
    virtual void Reserved71() = 0;                                              // 71

protected:
    ~IImageBox() = default;
};

} // namespace Kavio
