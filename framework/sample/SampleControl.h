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

    // IControl
    void SetProperty(IVariableParam* bag) override; // 10, core 64
    void Draw(IUICanvas* surface, int x, int y) override; // 17, core 71

    // ISampleControl
    void SetText(const wchar_t* text) override;      // 65
    void SetImagePath(const wchar_t* path) override; // 66

    // Primary 67, core 62.
    void ComponentFinalize() override;

    // Core
    BOOL HitTest(int x, int y, int reserved) override;                   // 4
    BOOL HandleMessage(IVariableParam* message) override;                // 5
    void InitLayers(RECT* rect) override;                                // 6
    void ShowLayers(BOOL show, int fadeMs) override;                     // 8
    void OnRectChanged(const RECT* oldRect, const RECT* newRect) override; // 22
    void InitDefaults() override;                                        // 109

private:
    int ImageWidth() const;

    // Destroyed in reverse order: the text layer first, then the image box.
    TKavioPtr<IVornImageBox, 1> m_pImageBox;
    TKavioPtr<IOneLineTextLayer, 1> m_pTextLayer;
};

} // namespace Kavio
