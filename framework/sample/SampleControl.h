// CSampleControl: the smallest complete control. It owns a host window (the
// window core) and two host parts, an image box and a one-line text layer,
// placed side by side: the image at (0, 0), the text right after the image.
// The text turns red while the pointer hovers over the control and black when
// it leaves.
//
// Differences from a plain window-core control, on purpose:
// - the window core's background layer is set up but never attached, and the
//   control's rectangle changes do not resize it;
// - finalisation runs the event core's body only: the window control is given
//   back when the window core is destroyed, after the two parts.
#pragma once

#include "framework/core/WinCore.h"
#include "framework/hostaccess/KavioPtr.h"
#include "framework/sample/SampleRegistration.h"
#include "framework/scaffold/CustomImpl.h"

#include <kavio/SampleControl.h>

namespace Kavio {

class CSampleControl final
    : public TCustomImpl<ISampleControl, CSampleControl, CWinCore, SampleControlId, 1> {
public:
    CSampleControl() = default;
    ~CSampleControl() = default;

    // ISampleControl
    void SetText(const wchar_t* text) override;      // 65
    void SetImagePath(const wchar_t* path) override; // 66

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);                // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);          // IControl 17
    void ControlFinalize();                                      // primary 67, core 62
    BOOL CoreHitTest(int x, int y, int reserved);                // core 4
    BOOL CoreHandleMessage(IVariableParam* message);             // core 5
    void CoreInitLayers(RECT* rect);                             // core 6
    void CoreShowLayers(BOOL show, int fadeMs);                  // core 8
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect); // core 22
    void CoreInitDefaults();                                     // core 109

private:
    int ImageWidth() const;

    // Destroyed in reverse order: the text layer first, then the image box.
    TKavioPtr<IVornImageBox, 1> m_pImageBox;
    TKavioPtr<IOneLineTextLayer, 1> m_pTextLayer;
};

} // namespace Kavio
