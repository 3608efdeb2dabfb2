// Allocation failures inside CreateComponent.
#include "tests/registry/TestComponent.h"

#include "framework/registry/Exports.h"
#include "tests/support/DebugMonitor.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        kvltest::FailAllocation(c.failingAllocation);
        Kavio::IComponent* component = CreateComponent(kvltest::TestComponentId, 6);
        kvltest::FailAllocation(0);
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
