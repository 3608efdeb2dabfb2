#include "tests/support/FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

thread_local int t_allocationsUntilFailure = 0; // 0: never fail

} // namespace

void kvltest::FailAllocation(int n)
{
    t_allocationsUntilFailure = n;
}

void* operator new(std::size_t size)
{
    if (t_allocationsUntilFailure > 0 && --t_allocationsUntilFailure == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
