// What the benchmark programs measure with: elapsed time, the process's
// committed memory, medians and 99th percentiles, and the message pump that
// lets windows paint between steps.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace Bench {

// Microseconds since the clock was made.
class Clock {
public:
    Clock()
    {
        QueryPerformanceFrequency(&m_frequency);
        QueryPerformanceCounter(&m_start);
    }
    double Microseconds() const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - m_start.QuadPart) * 1e6 / static_cast<double>(m_frequency.QuadPart);
    }

private:
    LARGE_INTEGER m_frequency;
    LARGE_INTEGER m_start;
};

// Microseconds on the performance counter, for differences.
inline double Now()
{
    static const Clock clock;
    return clock.Microseconds();
}

// Private committed memory of the process, in bytes.
inline long long Committed()
{
    long long total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (const BYTE* address = nullptr; VirtualQuery(address, &info, sizeof info) == sizeof info;) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE)
            total += static_cast<long long>(info.RegionSize);
        const BYTE* next = static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    return total;
}

struct Times {
    double median = 0;
    double p99 = 0;
};

inline Times Summary(std::vector<double> samples)
{
    Times t;
    if (samples.empty())
        return t;
    std::sort(samples.begin(), samples.end());
    t.median = samples[samples.size() / 2];
    t.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    return t;
}

// Dispatches what the thread's queue holds.
inline void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace Bench
