// Allocation failures inside CreateComponent. This program's operator new can be
// told to fail the n-th allocation of the calling thread (other threads, such as
// the debug monitor's, are not affected).
#include "tests/registry/TestComponent.h"

#include "framework/registry/Exports.h"
#include "tests/support/DebugMonitor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

thread_local int t_allocationsUntilFailure = 0; // 0: never fail

} // namespace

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

TEST(AllocationFailure, InTheCreatorOrTheRecordGivesNullAndLeaksNothing)
{
    kvltest::RegisterTestCreators();
    KavioSetDllSafe(1);
    kvltest::DebugMonitor monitor;
    const std::string pair = "Kavio[Error]:CreateComponent method return NULL.\n|Kavio[Error]: ComponentID=" +
                             std::to_string(kvltest::TestComponentId) + " CreatorID=6";
    struct Case {
        const char* what;
        int failingAllocation; // 1: the component, 2: its live-component record
        int destroyed;
    };
    for (const Case& c : {Case{"component", 1, 0}, Case{"record", 2, 1}}) {
        kvltest::CTestComponent::counters = {};
        monitor.Clear();
        t_allocationsUntilFailure = c.failingAllocation;
        Kavio::IComponent* component = CreateComponent(kvltest::TestComponentId, 6);
        t_allocationsUntilFailure = 0;
        EXPECT_EQ(component, nullptr) << c.what;
        EXPECT_EQ(kvltest::CTestComponent::counters.destroyed, c.destroyed) << c.what;
        EXPECT_EQ(KavioDllCanUnloadNow(), 1) << c.what;
        std::string messages;
        for (const std::string& m : monitor.Take())
            messages += (messages.empty() ? "" : "|") + m;
        // The unrecorded component's release reports its missing record first.
        const std::string tail = messages.size() >= pair.size() ? messages.substr(messages.size() - pair.size()) : "";
        EXPECT_EQ(tail, pair) << c.what << ": " << messages;
    }
}
