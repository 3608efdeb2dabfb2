// CImageBox: a windowless control around one host image box (214). It shows
// the picture its ImagePath names and keeps its own width and height equal
// to the picture's: every picture taken, every change of its rectangle and
// every change of AutoSize (whatever its value) sizes it again, so only its
// position is free. Decoding and drawing are the host part's.
#pragma once

#include "controls/imagebox/ImageBoxRegistration.h"

#include "framework/core/EventCore.h"
#include "framework/hostaccess/KavioPtr.h"
#include "framework/scaffold/CustomImpl.h"

#include <kavio/ImageBox.h>

namespace Kavio {

class CImageBox final : public TCustomImpl<IImageBox, CImageBox, CEventCore, ImageBoxId, 1> {
public:
    CImageBox() = default;
    ~CImageBox() = default;

    // IImageBox
    int SetImage(const wchar_t* path) override; // 65
    int SetImageEx(int a, int b) override;      // 66
    int Reserved67() override { return 0; }     // 67
    int Reserved68(int) override { return 0; }  // 68
    int Reserved69() override { return 0; }     // 69
    void Reserved70(int) override {}            // 70
    void Reserved71() override {}               // 71

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);                     // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);               // IControl 17
    BOOL CoreHitTest(int x, int y, int reserved);                     // core 4
    BOOL CoreHandleMessage(IVariableParam* message);                  // core 5
    void CoreInitLayers(RECT* rect);                                  // core 6
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect); // core 22

private:
    ILayer* ImageLayer() const;
    void SizeToImage();

    TKavioPtr<IVornImageBox, 1> m_pImageBox;
    int m_autoSize = 0; // 0 or 1
};

} // namespace Kavio
