#include "framework/tinycore/LayerFade.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/component/Fence.h"

#include <kavio/ControlCore.h>
#include <kavio/LayerHost.h>
#include <kavio/LayerManager.h>
#include <kavio/UIClock.h>

#include <algorithm>

namespace Kavio {

namespace {

// Alpha units per tick: (maximum x interval) / duration, truncated, in 64 bits so no
// interval overflows it, and never below 1 so that the end value is always reached.
// A duration of 0 takes the whole range in one tick.
int StepFor(BYTE maxAlpha, int intervalMs, unsigned durationMs)
{
    if (durationMs == 0)
        return std::max<int>(maxAlpha, 1);
    const long long step = static_cast<long long>(maxAlpha) * intervalMs / static_cast<long long>(durationMs);
    return static_cast<int>(std::clamp<long long>(step, 1, std::max<int>(maxAlpha, 1)));
}

} // namespace

BOOL CLayerFade::Attach(IUILib* uiLib, ILayerManager* layerManager, int handle)
{
    if (handle == 0) // not registered: nothing to ask the layer manager about
        return FALSE;
    m_pUILib = uiLib;
    m_pLayerManager = layerManager;
    IControl* const control = layerManager ? layerManager->GetControl(handle) : nullptr;
    IControlCore* const core = layerManager ? layerManager->GetCore(handle) : nullptr;

    if (m_bRunning)
        return core && core == m_pCore && handle == m_nHandle;

    m_pControl = control;
    m_pCore = core;
    if (core) {
        if (ILayerHost* const host = core->GetLayerHost()) {
            if (IUIClock* const clock = host->GetClock())
                m_pClock = clock;
        }
    }
    if (!m_pCore || !m_pClock)
        return FALSE;
    m_nHandle = handle;
    return TRUE;
}

void CLayerFade::Start(BOOL fadeIn, unsigned durationMs)
{
    if (!m_pCore || !m_pClock)
        return;
    m_bFadeIn = fadeIn ? TRUE : FALSE;
    const int step = StepFor(m_byMaxAlpha, m_pClock->GetInterval(), durationMs);
    if (m_bFadeIn) {
        if (!m_bRunning)
            m_nAlpha = 0;
        m_nStep = step;
    } else {
        if (!m_bRunning)
            m_nAlpha = m_byMaxAlpha;
        m_nStep = -step;
    }
    m_pCore->SetLayersAlpha(static_cast<BYTE>(m_nAlpha));
    if (!m_bRunning) {
        m_bRunning = TRUE;
        m_pClock->AddClockListener(this, nullptr);
    }
}

void CLayerFade::Stop()
{
    if (!m_bRunning)
        return;
    m_bRunning = FALSE; // first, so a core that re-enters the fade finds it idle
    if (m_pCore) {
        m_pCore->SetLayersVisible(m_bFadeIn, TRUE);
        m_pCore->SetLayersAlpha(m_byMaxAlpha);
    }
    if (m_pClock)
        m_pClock->RemoveClockListener(this);
}

// The host clock calls this: nothing may cross back into it.
void CLayerFade::OnClockTick()
{
    Fenced(FenceSite{m_pLayerManager, m_nHandle}, L"OnClockTick", [&] { Tick(); });
}

void CLayerFade::Tick()
{
    if (!m_bRunning || !m_pCore)
        return;
    const bool ended = m_bFadeIn ? m_nAlpha == m_byMaxAlpha : m_nAlpha == 0;
    if (!ended) {
        m_nAlpha = std::clamp(m_nAlpha + m_nStep, 0, static_cast<int>(m_byMaxAlpha));
        m_pCore->SetLayersAlpha(static_cast<BYTE>(m_nAlpha));
        return;
    }

    Stop();
    IControlCore* const core = m_pLayerManager ? m_pLayerManager->GetCore(m_nHandle) : nullptr;
    if (!core)
        return;
    const bool fadeIn = m_bFadeIn != FALSE;
    VariableParamHolder args;
    const int type = fadeIn ? UIEVENT_FADEIN_END : UIEVENT_FADEOUT_END;
    if (args)
        args->SetInt(EVENTKEY_TYPE, type);
    // Last use of this object: the event may release the control and the fade.
    core->FireEventDefault(type, args, fadeIn ? OnFadeInEnd : OnFadeOutEnd);
}

void CLayerFade::OnClock(int, int) {}

} // namespace Kavio
