// The water progress's layers: their order, what shows in each state, and the
// layout of water, wave and texts for the control's size and percentage.
#include "controls/waterprogress/WaterProgress.h"

#include "framework/hostaccess/HostLog.h"

namespace Kavio {

namespace {

ILayer* AsLayer(IOneLineTextLayer* part)
{
    return part ? static_cast<ILayer*>(part) : nullptr;
}

int WidthOf(ILayer* layer)
{
    return layer ? layer->GetWidth() : 0;
}

int HeightOf(ILayer* layer)
{
    return layer ? layer->GetHeight() : 0;
}

} // namespace

ILayer* CWaterProgress::IntegerLayer() const
{
    return AsLayer(m_pIntegerText);
}

ILayer* CWaterProgress::FractionLayer() const
{
    return AsLayer(m_pFractionText);
}

ILayer* CWaterProgress::LabelLayer() const
{
    return AsLayer(m_pPausedLabel);
}

ILayer* CWaterProgress::WaveLayer() const
{
    IMultiStateImageBox* wave = m_pWave;
    return wave ? static_cast<ILayer*>(wave) : nullptr;
}

ILayer* CWaterProgress::WaterLayer() const
{
    IMultiStateBGLayer* water = m_pWater;
    return water ? static_cast<ILayer*>(water) : nullptr;
}

void CWaterProgress::ShowLayer(ILayer* layer, BOOL show)
{
    if (layer)
        layer->SetVisible(show);
}

void CWaterProgress::ShowTexts(BOOL show)
{
    ShowLayer(IntegerLayer(), show);
    ShowLayer(FractionLayer(), show);
}

// Bottom to top, then the texts of 0 %. The layers come in with the
// control's visibility: the ones of the other state are hidden at once.
void CWaterProgress::CoreInitLayers(RECT*)
{
    for (ILayer* layer : {WaterLayer(), WaveLayer(), IntegerLayer(), FractionLayer(), LabelLayer()}) {
        if (layer)
            AddLayerOnTop(layer, 0, 0);
    }
    ShowState(IsVisible());
    SetPercent(0.0f);
}

void CWaterProgress::CoreInitDefaults()
{
    CEventCore::InitDefaults();
    for (IOneLineTextLayer* text : {static_cast<IOneLineTextLayer*>(m_pIntegerText),
                                    static_cast<IOneLineTextLayer*>(m_pFractionText)}) {
        if (text)
            text->SetText(L"0");
    }
    for (IOneLineTextLayer* text : {static_cast<IOneLineTextLayer*>(m_pIntegerText),
                                    static_cast<IOneLineTextLayer*>(m_pFractionText),
                                    static_cast<IOneLineTextLayer*>(m_pPausedLabel)}) {
        if (text)
            text->SetTextColor(0xFFFFFF);
    }
    Redraw();
}

// Showing applies the state and lays out; the wave's state selector is told
// each time.
void CWaterProgress::CoreShowLayers(BOOL show, int fadeMs)
{
    CEventCore::ShowLayers(show, fadeMs);
    if (show && m_pWave)
        static_cast<IMultiStateSelector*>(m_pWave)->SelectState(0);
    ShowState(show);
    if (show)
        Layout();
    ControlLogFormat(1, L"[waterprogress]ShowLayers,bShow=%d", show);
}

// Shown: the wave and the texts while running, the label while paused.
// Hidden: none of them.
void CWaterProgress::ShowState(BOOL shown)
{
    ShowLayer(WaveLayer(), shown && !m_paused);
    ShowLayer(LabelLayer(), shown && m_paused);
    ShowTexts(shown && !m_paused);
}

// A pure move changes nothing inside the control.
void CWaterProgress::CoreOnRectChanged(const RECT* oldRect, const RECT* newRect)
{
    if (!oldRect || !newRect)
        return;
    if (oldRect->right - oldRect->left != newRect->right - newRect->left
        || oldRect->bottom - oldRect->top != newRect->bottom - newRect->top)
        Layout();
}

// The water is as large as the control; its top edge stands at the level of
// the percentage, 2 pixels lower. Divisions truncate toward zero.
void CWaterProgress::Layout()
{
    RECT rect = {};
    GetRect(&rect, 0);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int level = static_cast<int>(Single(Single(static_cast<float>(height) * m_percent) / 100.0f));
    const int top = height - level + 2;
    if (ILayer* water = WaterLayer()) {
        m_pWater->SetSize(width, height);
        MoveLayer(water, 0, top);
    }
    if (m_paused) {
        if (ILayer* label = LabelLayer())
            MoveLayer(label, (width - label->GetWidth()) / 2, (height - label->GetHeight()) / 2);
    } else {
        PlaceTexts(width, height, top);
    }
    Redraw();
}

// The wave on the surface; the two texts centred as one line that shares
// its bottom edge, or the whole text from 100 % on.
void CWaterProgress::PlaceTexts(int width, int height, int waterTop)
{
    if (ILayer* wave = WaveLayer())
        MoveLayer(wave, 0, waterTop - wave->GetHeight());
    ILayer* integer = IntegerLayer();
    ILayer* fraction = FractionLayer();
    const int iw = WidthOf(integer), ih = HeightOf(integer);
    const int fw = WidthOf(fraction), fh = HeightOf(fraction);
    if (m_percent >= 100.0f) {
        if (integer)
            MoveLayer(integer, (width - iw) / 2, (height - ih) / 2);
        if (fraction)
            MoveLayer(fraction, width, height);
        return;
    }
    const int ix = (width - iw - fw) / 2;
    int iy = 0;
    int fy = 0;
    if (ih > fh) {
        iy = (height - ih) / 2;
        fy = iy + ih - fh;
    } else {
        fy = (height - fh) / 2;
        iy = fy + fh - ih;
    }
    if (integer)
        MoveLayer(integer, ix, iy);
    if (fraction)
        MoveLayer(fraction, ix + iw, fy);
}

} // namespace Kavio
