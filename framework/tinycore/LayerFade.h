// CLayerFade: fades the layers of one control, named by its handle, between alpha 0
// and a maximum alpha, one step per tick of the host clock of that control's layer
// host. It drives whatever core the layer manager knows for the handle
// (SetLayersAlpha, SetLayersVisible) and reports the end through that core's
// FireEventDefault as UIEVENT_FADEIN_END (code OnFadeInEnd) or UIEVENT_FADEOUT_END
// (code OnFadeOutEnd).
//
// Contract beyond the plain steps:
// - every fade ends: the step is at least one alpha unit per tick, so a duration
//   longer than (maximum alpha x interval) runs at one unit per tick;
// - the fade is registered with the clock once per run (idle -> running) and
//   removed when the run stops, by Stop or by the tick that finds the end value;
// - a run keeps the core and clock it started with until it stops, so Stop always
//   undoes the run where it was made;
// - the end event is the last thing a tick does: its listeners may destroy the
//   control, and with it this fade.
#pragma once

#include "framework/core/EventCodes.h"

#include <kavio/UILibEvent.h>

#include <windows.h>

namespace Kavio {

struct IUILib;
struct ILayerManager;
struct IControl;
struct IControlCore;
struct IUIClock;

// Empty helper base; no members, no virtual operations.
class CParamHelper {};

class CLayerFade final : public IEventImpl<IUIClockEvent, 1>, public CParamHelper {
public:
    CLayerFade() = default;
    ~CLayerFade() = default; // the owner stops a running fade first
    CLayerFade(const CLayerFade&) = delete;
    CLayerFade& operator=(const CLayerFade&) = delete;

    // IUIClockEvent (slots 1 and 2; slot 0 from IEventImpl answers 1)
    void OnClockTick() override;
    void OnClock(int reserved, int handle) override;

    // Binds the fade to the control of `handle`. TRUE when the layer manager knows a
    // core for the handle and a clock is known (from that core's layer host, or kept
    // from an earlier attach). While a fade runs, its core and clock stay; the answer
    // is then TRUE only for the same handle and core.
    BOOL Attach(IUILib* uiLib, ILayerManager* layerManager, int handle);
    // Starts a fade, or redirects a running one from its current alpha. Does nothing
    // without an attached core and clock.
    void Start(BOOL fadeIn, unsigned durationMs);
    // Ends a running fade at once: layers visible after a fade-in, hidden after a
    // fade-out, at the maximum alpha; no end event. Nothing when idle.
    void Stop();
    void SetMaxAlpha(BYTE alpha) { m_byMaxAlpha = alpha; }

    // Attributes
    int Alpha() const { return m_nAlpha; }
    int Step() const { return m_nStep; }
    BYTE MaxAlpha() const { return m_byMaxAlpha; }
    BOOL IsRunning() const { return m_bRunning; }
    BOOL IsFadeIn() const { return m_bFadeIn; }

private:
    void Tick();

    int m_nAlpha = 255;
    int m_nStep = 0;
    BYTE m_byMaxAlpha = 255;
    BOOL m_bRunning = FALSE;
    BOOL m_bFadeIn = FALSE;
    int m_nHandle = 0;
    IUIClock* m_pClock = nullptr;
    IUILib* m_pUILib = nullptr;
    ILayerManager* m_pLayerManager = nullptr;
    IControl* m_pControl = nullptr;
    IControlCore* m_pCore = nullptr;
};

} // namespace Kavio
