// The bases through which a control listens to the host: the host clock
// (IUIClockEvent) and the host's UI events (IUILibEvent, IUILibEvent2). The host
// calls their slots, so each slot is final and fenced (framework/component/Fence.h)
// and calls the control's handler, a plain public member of the control C with the
// slot's arguments:
//   TClockSink<C>     HandleClockTick(), HandleClock(int reserved, int handle)
//   TUIEventSink<C>   HandleUIEvent(int handle, IVariableParam* bag)
//   TUIEventSink2<C>  HandleUIEvent(int handle, int eventType, IVariableParam* bag)
// A control that derives from a sink must define its handlers; slot 0 answers
// the version, 1 unless the control's contract names another. A handler may release the control: the sink touches nothing of it
// afterwards.
#pragma once

#include "framework/component/Fence.h"

#include <kavio/UILibEvent.h>

namespace Kavio {

template <class C, int Version = 1>
class TClockSink : public IEventImpl<IUIClockEvent, Version> {
public:
    void OnClockTick() final { Fenced(Self().ReportSite(), L"OnClockTick", [&] { Self().HandleClockTick(); }); } // 1
    void OnClock(int reserved, int handle) final // 2
    {
        Fenced(Self().ReportSite(), L"OnClock", [&] { Self().HandleClock(reserved, handle); });
    }

protected:
    ~TClockSink() = default;

private:
    C& Self() { return static_cast<C&>(*this); }
};

template <class C, int Version = 1>
class TUIEventSink : public IEventImpl<IUILibEvent, Version> {
public:
    void OnUIEvent(int handle, IVariableParam* bag) final // 1
    {
        Fenced(Self().ReportSite(), L"OnUIEvent", [&] { Self().HandleUIEvent(handle, bag); });
    }

protected:
    ~TUIEventSink() = default;

private:
    C& Self() { return static_cast<C&>(*this); }
};

template <class C, int Version = 1>
class TUIEventSink2 : public IEventImpl<IUILibEvent2, Version> {
public:
    void OnUIEvent(int handle, int eventType, IVariableParam* bag) final // 1
    {
        Fenced(Self().ReportSite(), L"OnUIEvent", [&] { Self().HandleUIEvent(handle, eventType, bag); });
    }

protected:
    ~TUIEventSink2() = default;

private:
    C& Self() { return static_cast<C&>(*this); }
};

} // namespace Kavio
