// The host clock. Tests step it by hand; a demo host drives it from a real
// timer. Each sink is registered once: adding it again only replaces its
// handle pointer. A tick walks a snapshot of the listeners and skips those
// removed by an earlier listener of the same tick.
#pragma once

#include <windows.h>

#include <kavio/UIClock.h>

#include "host/log/CallLog.h"
#include "host/log/HostExport.h"

#include <vector>

namespace KavioHost {

class KAVIOHOST_API UIClock final : public Kavio::IUIClock {
public:
    explicit UIClock(int intervalMs = 30);
    ~UIClock();
    UIClock(const UIClock&) = delete;
    UIClock& operator=(const UIClock&) = delete;

    void ClockReserved0() override { LogUnexpected(L"IUIClock", 0); }
    void ClockReserved1() override { LogUnexpected(L"IUIClock", 1); }
    void ClockReserved2() override { LogUnexpected(L"IUIClock", 2); }
    void ClockReserved3() override { LogUnexpected(L"IUIClock", 3); }
    void ClockReserved4() override { LogUnexpected(L"IUIClock", 4); }
    void ClockReserved5() override { LogUnexpected(L"IUIClock", 5); }
    void ClockReserved6() override { LogUnexpected(L"IUIClock", 6); }
    void ClockReserved7() override { LogUnexpected(L"IUIClock", 7); }
    void ClockReserved8() override { LogUnexpected(L"IUIClock", 8); }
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
