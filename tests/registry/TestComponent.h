// A component that exists only in the unit tests: it counts its finalisations and
// destructions and lets a test act from inside its finalisation.
#pragma once

#include "framework/component/ComponentImpl.h"

#include <functional>
#include <stdexcept>

namespace kvltest {

struct ITestComponent : Kavio::IComponent {
    virtual int Probe() = 0; // 8

protected:
    ~ITestComponent() = default;
};

enum : int {
    TestComponentId = 0x7E570001,
    ThrowingComponentId = 0x7E570002,
    NullCreatorId = 0x7E570003,
    BadAllocCreatorId = 0x7E570004,
};

struct ComponentCounters {
    int finalized = 0;
    int destroyed = 0;
    bool destroyedDuringFinalize = false;
    bool recordedWhileDestroyed = false; // its live-component record outlived it
};

class CTestComponent final
    : public Kavio::TComponentImpl_kvl<ITestComponent, CTestComponent, TestComponentId, 1, 0> {
public:
    // Shared by every instance; tests reset it.
    static ComponentCounters counters;

    ~CTestComponent()
    {
        ++counters.destroyed;
        if (m_finalizing)
            counters.destroyedDuringFinalize = true;
        Kavio::ModuleLockGuard lock;
        if (Kavio::LiveComponents().count(this) != 0)
            counters.recordedWhileDestroyed = true;
    }

    int Probe() override { return 42; }

    void ComponentFinalize() override
    {
        ++counters.finalized;
        m_finalizing = true;
        if (onFinalize)
            onFinalize(*this);
        m_finalizing = false;
    }

    // Stands in for the control core's finalisation request.
    bool FinalizeThroughCore() { return FinalizeFromCore(); }

    std::function<void(CTestComponent&)> onFinalize;

private:
    bool m_finalizing = false;
};

// Its constructor fails after the component part was built.
class CThrowingComponent final
    : public Kavio::TComponentImpl_kvl<ITestComponent, CThrowingComponent, ThrowingComponentId, 1, 0> {
public:
    CThrowingComponent() { throw std::runtime_error("construction fails"); }
    int Probe() override { return 0; }
    void ComponentFinalize() override {}
};

} // namespace kvltest

namespace kvltest {

// Registers, once per process, the creators of the ids above (NullCreatorId's
// returns null, BadAllocCreatorId's throws std::bad_alloc).
void RegisterTestCreators();

} // namespace kvltest
