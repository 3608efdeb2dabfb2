/*
 * Gives the registry tests one creator that succeeds and three that fail, by a throwing
 * constructor, a null result and std::bad_alloc.
 */
#include "tests/registry/TestComponent.h"

#include "framework/component/Registrars.h"

#include <new>

namespace kvltest {

ComponentCounters CTestComponent::counters;

namespace {

Kavio::IComponent* CreateNothing()
{
    return nullptr;
}

Kavio::IComponent* FailAllocation()
{
    throw std::bad_alloc();
}

void DescribeNothing() {}

} // namespace

void RegisterTestCreators()
{
    // The initialiser of a local static runs once, so repeated calls from the fixtures add no
    // second entries to the creator table.
    static const bool registered = [] {
        Kavio::RegisterComponent(TestComponentId, &Kavio::CreateInstance<CTestComponent>, &DescribeNothing);
        Kavio::RegisterComponent(ThrowingComponentId, &Kavio::CreateInstance<CThrowingComponent>,
                                 &DescribeNothing);
        Kavio::RegisterComponentCreator(NullCreatorId, &CreateNothing);
        Kavio::RegisterComponentCreator(BadAllocCreatorId, &FailAllocation);
        return true;
    }();
    (void)registered;
}

} // namespace kvltest
