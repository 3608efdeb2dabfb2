#include "host/ui/UIClock.h"

#include "host/log/CallLog.h"

#include <algorithm>
#include <map>

namespace KavioHost {

namespace {

const wchar_t kObject[] = L"Clock";

unsigned Id(const void* p)
{
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p));
}

// Thread timers carry no context: the clock is found by its timer id.
std::map<UINT_PTR, UIClock*>& Timers()
{
    static std::map<UINT_PTR, UIClock*> timers;
    return timers;
}

} // namespace

UIClock::UIClock(int intervalMs)
    : m_interval(intervalMs)
{
}

UIClock::~UIClock()
{
    StopTimer();
}

int UIClock::GetInterval()
{
    LogCall(kObject, L"GetInterval()");
    return m_interval;
}

void UIClock::AddClockListener(Kavio::IUIClockEvent* sink, const int* handle)
{
    if (handle)
        LogCall(kObject, L"AddClockListener(0x%08X,&%d)", Id(sink), *handle);
    else
        LogCall(kObject, L"AddClockListener(0x%08X,null)", Id(sink));
    if (!sink)
        return;
    for (Listener& l : m_listeners) {
        if (l.sink == sink) {
            l.handle = handle;
            return;
        }
    }
    m_listeners.push_back({sink, handle});
}

void UIClock::RemoveClockListener(Kavio::IUIClockEvent* sink)
{
    LogCall(kObject, L"RemoveClockListener(0x%08X)", Id(sink));
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [sink](const Listener& l) { return l.sink == sink; }),
                      m_listeners.end());
}

void UIClock::Step(int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        LogCall(kObject, L"Tick()");
        std::vector<Listener> snapshot = m_listeners;
        for (const Listener& l : snapshot) {
            auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                                   [&l](const Listener& x) { return x.sink == l.sink; });
            if (it == m_listeners.end())
                continue; // removed during this tick
            if (it->handle)
                it->sink->OnClock(0, *it->handle);
            else
                it->sink->OnClockTick();
        }
    }
}

void UIClock::StartTimer()
{
    if (m_timer)
        return;
    m_timer = SetTimer(nullptr, 0, m_interval > 0 ? m_interval : 30, &UIClock::OnTimer);
    if (m_timer)
        Timers()[m_timer] = this;
}

void UIClock::StopTimer()
{
    if (!m_timer)
        return;
    KillTimer(nullptr, m_timer);
    Timers().erase(m_timer);
    m_timer = 0;
}

void CALLBACK UIClock::OnTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    try {
        auto it = Timers().find(id);
        if (it != Timers().end())
            it->second->Step(1);
    } catch (...) {
        // A listener's failure ends this tick only; the timer goes on.
    }
}

} // namespace KavioHost
