#include "tests/imaging/AllocationMeter.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>

// The linker sends every call of the program to malloc, calloc, realloc and free
// here (-Wl,--wrap=...) and the __real_ names to the runtime's. Block sizes are
// the runtime's own (_msize), so blocks that the runtime allocated itself may be
// freed here too.
extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void __real_free(void* block);
}

namespace {

std::atomic<int64_t> g_held{0};
std::atomic<int64_t> g_peak{0};

void Count(int64_t change)
{
    const int64_t held = g_held.fetch_add(change) + change;
    int64_t peak = g_peak.load();
    while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
    }
}

int64_t SizeOf(void* block)
{
    return block ? static_cast<int64_t>(_msize(block)) : 0;
}

} // namespace

extern "C" {

void* __wrap_malloc(size_t size)
{
    void* block = __real_malloc(size);
    Count(SizeOf(block));
    return block;
}

void* __wrap_calloc(size_t count, size_t size)
{
    void* block = __real_calloc(count, size);
    Count(SizeOf(block));
    return block;
}

void* __wrap_realloc(void* block, size_t size)
{
    const int64_t before = SizeOf(block);
    void* moved = __real_realloc(block, size);
    // A failed realloc keeps the block; realloc to 0 frees it.
    if (moved)
        Count(SizeOf(moved) - before);
    else if (size == 0)
        Count(-before);
    return moved;
}

void __wrap_free(void* block)
{
    Count(-SizeOf(block));
    __real_free(block);
}

} // extern "C"

namespace kvltest {

AllocationPeak::AllocationPeak() : m_start(g_held.load())
{
    g_peak.store(m_start);
}

int64_t AllocationPeak::Bytes() const
{
    return g_peak.load() - m_start;
}

} // namespace kvltest
