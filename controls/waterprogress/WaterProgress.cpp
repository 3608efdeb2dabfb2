#include "controls/waterprogress/WaterProgress.h"

#include "framework/component/Registrars.h"
#include "framework/hostaccess/HostLog.h"
#include "framework/hostaccess/WideFormat.h"

#include <kavio/VariableParam.h>

namespace Kavio {

namespace {

constexpr int kTextChars = 10;
constexpr float kPercentBias = 0.0001f;
const wchar_t kPausedText[] = L"已暂停";

} // namespace

float CWaterProgress::Single(float value)
{
    volatile float stored = value;
    return stored;
}

// The integer text gets a normal weight three units further down the height
// scale; the label the same font one unit back.
CWaterProgress::CWaterProgress()
{
    if (m_pIntegerText) {
        LOGFONTW font = {};
        m_pIntegerText->GetFont(&font);
        font.lfWeight = FW_NORMAL;
        font.lfHeight -= 3;
        m_pIntegerText->SetFont(&font);
        font.lfHeight += 1;
        if (m_pPausedLabel)
            m_pPausedLabel->SetFont(&font);
    }
    if (m_pPausedLabel)
        m_pPausedLabel->SetText(kPausedText);
    ShowLayer(WaveLayer(), TRUE);
    ShowLayer(LabelLayer(), FALSE);
    if (m_pFractionText)
        ShowTexts(TRUE);
}

// ---- The percentage

// The bias keeps a value such as 12.34 from showing as .33; 99.9999 becomes
// exactly 100. NaN compares false with both bounds and is refused with them.
void CWaterProgress::SetPercent(float percent)
{
    if (!(percent >= 0.0f && percent <= 100.0f))
        return;
    const float value = Single(percent + kPercentBias);
    if (value == m_percent)
        return;
    m_percent = value;
    const int whole = static_cast<int>(value);
    const int hundredths = static_cast<int>(Single(Single(value - static_cast<float>(whole)) * 100.0f));
    wchar_t integer[kTextChars] = L"";
    wchar_t fraction[kTextChars] = L"";
    if (value >= 100.0f) {
        FormatWide(integer, kTextChars, L"%d%%", whole);
    } else {
        FormatWide(integer, kTextChars, L"%d", whole);
        FormatWide(fraction, kTextChars, hundredths >= 10 ? L".%d%%" : L".0%d%%", hundredths);
    }
    if (m_pIntegerText)
        m_pIntegerText->SetText(integer);
    if (m_pFractionText)
        m_pFractionText->SetText(fraction);
    Layout();
}

// ---- Pause and resume: the state is kept while the control is not shown and
// applied when it is.

void CWaterProgress::Pause()
{
    ControlLogFormat(1, L"[waterprogress]Pause");
    if (m_paused)
        return;
    m_paused = 1;
    if (!IsVisible())
        return;
    if (ILayer* wave = WaveLayer()) {
        wave->SetVisible(FALSE);
        InvalidateLayer(wave);
    }
    ShowLayer(LabelLayer(), TRUE);
    ShowTexts(FALSE);
    Layout();
}

void CWaterProgress::Resume()
{
    ControlLogFormat(1, L"[waterprogress]Resume");
    if (!m_paused)
        return;
    m_paused = 0;
    if (!IsVisible())
        return;
    ShowLayer(WaveLayer(), TRUE);
    if (ILayer* label = LabelLayer()) {
        label->SetVisible(FALSE);
        InvalidateLayer(label);
    }
    ShowTexts(TRUE);
    Layout();
}

// ---- Properties

// TextFont reaches the texts only with TextColor; no layout follows.
void CWaterProgress::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    if (bag->HasDword(PROP_WP_TEXT_COLOR)) {
        for (IOneLineTextLayer* text : {static_cast<IOneLineTextLayer*>(m_pIntegerText),
                                        static_cast<IOneLineTextLayer*>(m_pFractionText),
                                        static_cast<IOneLineTextLayer*>(m_pPausedLabel)}) {
            if (text)
                text->SetProperties(bag);
        }
    }
    const bool hasAlpha = bag->HasBool(PROP_WP_ALPHA) != 0;
    const BYTE alpha = hasAlpha ? bag->GetBool(PROP_WP_ALPHA, 1) : 0;
    if (bag->HasDword(PROP_WP_BACKGROUND_COLOR) && m_pWater)
        m_pWater->SetProperties(bag);
    if (bag->HasString(PROP_WP_IMAGE) && m_pWave)
        m_pWave->SetProperties(bag);
    if (hasAlpha) {
        if (ILayer* water = WaterLayer())
            water->SetAlpha(alpha);
    }
}

// ---- Registration

void RegisterWaterProgress()
{
    RegisterComponent(WaterProgressId, &CreateInstance<CWaterProgress>, &DescribeWaterProgress);
}

} // namespace Kavio
