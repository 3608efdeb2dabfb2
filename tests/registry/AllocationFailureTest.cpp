// Allocation failures inside CreateComponent.
#include "tests/registry/TestComponent.h"

#include "framework/registry/Exports.h"
#include "tests/support/DebugMonitor.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A component whose record cannot be stored is ended at once, also while the
// DLL-safe flag is 0 (the host never saw it, so nobody else could release it),
// and without the message pair of a removal that found no record.
TEST(AllocationFailure, InTheCreatorOrTheRecordGivesNullAndLeaksNothing)
{
    kvltest::RegisterTestCreators();
    kvltest::DebugMonitor monitor;
    const std::string pair = "Kavio[Error]:CreateComponent method return NULL.\n|Kavio[Error]: ComponentID=" +
                             std::to_string(kvltest::TestComponentId) + " CreatorID=6";
    struct Case {
        const char* what;
        int failingAllocation; // 1: the component, 2: its live-component record
        int dllSafe;
        int destroyed;
    };
    for (const Case& c : {Case{"component", 1, 1, 0}, Case{"record", 2, 1, 1}, Case{"record, flag 0", 2, 0, 1}}) {
        kvltest::CTestComponent::counters = {};
        KavioSetDllSafe(c.dllSafe);
        monitor.Clear();
        kvltest::FailAllocation(c.failingAllocation);
        Kavio::IComponent* component = CreateComponent(kvltest::TestComponentId, 6);
        kvltest::FailAllocation(0);
        EXPECT_EQ(component, nullptr) << c.what;
        EXPECT_EQ(kvltest::CTestComponent::counters.finalized, c.destroyed) << c.what;
        EXPECT_EQ(kvltest::CTestComponent::counters.destroyed, c.destroyed) << c.what;
        EXPECT_EQ(KavioDllCanUnloadNow(), 1) << c.what;
        std::string messages;
        for (const std::string& m : monitor.Take())
            messages += (messages.empty() ? "" : "|") + m;
        EXPECT_EQ(messages, pair) << c.what;
    }
    KavioSetDllSafe(1);
    // Later releases obey the flag again.
    KavioSetDllSafe(0);
    Kavio::IComponent* kept = CreateComponent(kvltest::TestComponentId, 7);
    ASSERT_NE(kept, nullptr);
    kept->Release(0);
    EXPECT_EQ(KavioDllCanUnloadNow(), 0);
    KavioSetDllSafe(1);
    kept->Release(0);
    EXPECT_EQ(KavioDllCanUnloadNow(), 1);
}
