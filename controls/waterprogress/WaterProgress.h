// CWaterProgress: a windowless control that shows a percentage as a water
// level. Five host parts are its layers, bottom to top: the water (a
// background layer as large as the control whose top edge follows the
// percentage), the wave (a picture riding on the water's surface), the
// integer part and the fraction part of the percentage ("42" ".37%", or
// "100%" alone), and the pause label, which replaces the wave and the texts
// while the progress is paused.
//
// Deliberate choices:
// SetPercent refuses NaN along with the values outside 0-100, and every text
// is formatted within its buffer; the layers show the running or paused
// state as soon as they are attached; finalisation is the framework's, so
// the five layers leave the layer host before the parts are given back.
#pragma once

#include "controls/waterprogress/WaterProgressRegistration.h"

#include "framework/core/EventCore.h"
#include "framework/hostaccess/KavioPtr.h"
#include "framework/scaffold/CustomImpl.h"

#include <kavio/WaterProgress.h>

namespace Kavio {

class CWaterProgress final : public TCustomImpl<IWaterProgress, CWaterProgress, CEventCore, WaterProgressId, 1> {
public:
    CWaterProgress();
    ~CWaterProgress() = default;

    // IWaterProgress
    void SetPercent(float percent) override; // 65
    void Pause() override;                   // 66
    void Resume() override;                  // 67

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);                     // IControl 10
    BOOL CoreHitTest(int x, int y, int reserved);                     // core 4
    BOOL CoreHandleMessage(IVariableParam* message);                  // core 5
    void CoreInitLayers(RECT* rect);                                  // core 6
    void CoreShowLayers(BOOL show, int fadeMs);                       // core 8
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect); // core 22
    void CoreInitDefaults();                                          // core 109

private:
    // The parts as layers; null for a part the factory did not make.
    ILayer* IntegerLayer() const;
    ILayer* FractionLayer() const;
    ILayer* LabelLayer() const;
    ILayer* WaveLayer() const;
    ILayer* WaterLayer() const;

    void Layout();
    void PlaceTexts(int width, int height, int waterTop);
    void ShowTexts(BOOL show);
    void ShowState(BOOL shown);
    static void ShowLayer(ILayer* layer, BOOL show);
    // The value in single precision: the x87 unit keeps intermediate results
    // wider, and the stored percent, the texts and the water level must all
    // see the same float.
    static float Single(float value);

    // Created in this order, released in the reverse.
    TKavioPtr<IOneLineTextLayer, 1> m_pIntegerText;
    TKavioPtr<IOneLineTextLayer, 1> m_pFractionText;
    TKavioPtr<IOneLineTextLayer, 1> m_pPausedLabel;
    TKavioPtr<IMultiStateImageBox, 1> m_pWave;
    TKavioPtr<IMultiStateBGLayer, 1> m_pWater;
    float m_percent = 0.0f; // the last accepted value plus 0.0001
    int m_paused = 0;
};

} // namespace Kavio
