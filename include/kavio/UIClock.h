// The host clock and its listener interfaces.
// IUIClock has two tables: its first (slot 9 GetInterval) and, at offset 4, the
// listener table (slots 0-1). A listener added with a null handle pointer gets
// IUIClockEvent::OnClockTick on every tick; one added with a pointer gets
// OnClock(0, *handle), the handle read at each tick. The clock does not own
// its listeners; a listener removes itself before it dies.
// Binary contract: declaration order is slot order; no virtual destructors.
#pragma once

namespace Kavio {

struct IEvent {
    virtual int GetVersion() = 0; // 0

protected:
    ~IEvent() = default;
};

struct IUIClockEvent : IEvent {
    virtual void OnClockTick() = 0;                    // 1
    virtual void OnClock(int reserved, int handle) = 0; // 2

protected:
    ~IUIClockEvent() = default;
};

struct IUIClockTimer {
    virtual void ClockReserved0() = 0; // 0
    virtual void ClockReserved1() = 0; // 1
    virtual void ClockReserved2() = 0; // 2
    virtual void ClockReserved3() = 0; // 3
    virtual void ClockReserved4() = 0; // 4
    virtual void ClockReserved5() = 0; // 5
    virtual void ClockReserved6() = 0; // 6
    virtual void ClockReserved7() = 0; // 7
    virtual void ClockReserved8() = 0; // 8
    virtual int GetInterval() = 0;     // 9: milliseconds per tick

protected:
    ~IUIClockTimer() = default;
};

struct IUIClockListeners {
    virtual void AddClockListener(IUIClockEvent* sink, const int* handle) = 0; // 0
    virtual void RemoveClockListener(IUIClockEvent* sink) = 0;                 // 1

protected:
    ~IUIClockListeners() = default;
};

struct IUIClock : IUIClockTimer, IUIClockListeners {
protected:
    ~IUIClock() = default;
};

} // namespace Kavio
