// The host clock. Tests step it by hand; a demo host drives it from a real
// timer. Each sink is registered once: adding it again only replaces its
// handle pointer. A tick walks a snapshot of the listeners and skips those
// removed by an earlier listener of the same tick.
#pragma once

#include <windows.h>

#include <kavio/UIClock.h>

#include "host/log/HostExport.h"

#include <vector>

namespace KavioHost {

class KAVIOHOST_API UIClock final : public Kavio::IUIClock {
public:
    explicit UIClock(int intervalMs = 30);
    ~UIClock();
    UIClock(const UIClock&) = delete;
    UIClock& operator=(const UIClock&) = delete;

    void ClockReserved0() override {}
    void ClockReserved1() override {}
    void ClockReserved2() override {}
    void ClockReserved3() override {}
    void ClockReserved4() override {}
    void ClockReserved5() override {}
    void ClockReserved6() override {}
    void ClockReserved7() override {}
    void ClockReserved8() override {}
    int GetInterval() override;
    void AddClockListener(Kavio::IUIClockEvent* sink, const int* handle) override;
    void RemoveClockListener(Kavio::IUIClockEvent* sink) override;

    // Operations
    void SetInterval(int ms) { m_interval = ms; }
    void Step(int ticks = 1);
    // Steps once per interval from a thread timer until StopTimer; the
    // calling thread must pump messages.
    void StartTimer();
    void StopTimer();
    int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

private:
    struct Listener {
        Kavio::IUIClockEvent* sink;
        const int* handle;
    };

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);

    int m_interval;
    std::vector<Listener> m_listeners;
    UINT_PTR m_timer = 0;
};

} // namespace KavioHost
