// The component base as the host sees it: IComponent through raw slots, the
// release protocol, the finalisation guard and GetDLLRegistry.
#include "tests/registry/TestComponent.h"

#include "framework/component/Registrars.h"
#include "framework/registry/Exports.h"
#include "framework/registry/ModuleRegistry.h"
#include "tests/support/DebugMonitor.h"
#include "tests/support/Process.h"
#include "tests/support/ReservedSlots.h"
#include "tests/support/SlotCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvltest::CallSlot;
using kvltest::CTestComponent;

namespace {

// IComponent slots, then the test interface's one operation, then the base's.
namespace slot {
// The numbers are positions in the virtual table, so inserting or reordering a virtual in either
// interface shifts the later ones and CallSlot would call another function.
enum {
    GetComponentID = 0,
    GetVersion = 1,
    Release = 2,
    GetHostFlag = 3,
    SetHostFlag = 4,
    Reserved5 = 5,
    Reserved6 = 6,
    Reserved7 = 7,
    Probe = 8,
    ComponentFinalize = 9,
    GetDLLRegistry = 10,
};
}

// Each test starts with one recorded component and zeroed counters. A test may release the
// component itself; the pointer then dangles, so TearDown asks the registry rather than the
// pointer.
class Component : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvltest::RegisterTestCreators();
        KavioSetDllSafe(1);
        CTestComponent::counters = {};
        component = static_cast<CTestComponent*>(CreateComponent(kvltest::TestComponentId, 0));
        ASSERT_NE(component, nullptr);
    }

    void TearDown() override
    {
        // A test can leave the flag at 0, and Release would then do nothing.
        KavioSetDllSafe(1);
        // A 0 is taken to mean that the fixture's own component is still alive, so a test must
        // release whatever else it had recorded before it ends.
        if (!KavioDllCanUnloadNow())
            component->Release(1);
        EXPECT_EQ(KavioDllCanUnloadNow(), 1);
    }

    CTestComponent* component = nullptr;
};

} // namespace

TEST_F(Component, AnswersThroughItsSlots)
{
    // The slots are counted from the IComponent table, so the pointer is converted to that base
    // before its type is lost.
    void* object = static_cast<Kavio::IComponent*>(component);
    EXPECT_EQ(CallSlot<int>(object, slot::GetComponentID), kvltest::TestComponentId);
    EXPECT_EQ(CallSlot<int>(object, slot::GetVersion), 1);
    EXPECT_EQ(CallSlot<int>(object, slot::GetHostFlag), 0);
    CallSlot<void>(object, slot::SetHostFlag, 5);
    EXPECT_EQ(CallSlot<int>(object, slot::GetHostFlag), 5);
    kvltest::ExpectReservedSlots(object, kvltest::ComponentReservedSlots(), L"Component:(0x7E570001)");
    EXPECT_EQ(CallSlot<int>(object, slot::GetHostFlag), 5);
    EXPECT_EQ(CallSlot<int>(object, slot::Probe), 42);
    EXPECT_EQ(KavioDllCanUnloadNow(), 0);

    // Calling the slot directly bypasses the guard that Release uses. The count is therefore 1
    // here and 2 after the Release below.
    CallSlot<void>(object, slot::ComponentFinalize);
    EXPECT_EQ(CTestComponent::counters.finalized, 1) << "ComponentFinalize follows the interface's slots";

    wchar_t out[8] = L"";
    CallSlot<void>(object, slot::GetDLLRegistry, static_cast<const wchar_t*>(L"pref"), out, 8);
    EXPECT_STREQ(out, L"pref") << "GetDLLRegistry follows ComponentFinalize";

    CallSlot<void>(object, slot::Release, 0);
    EXPECT_EQ(CTestComponent::counters.finalized, 2) << "a direct call is not guarded";
    EXPECT_EQ(CTestComponent::counters.destroyed, 1);
    EXPECT_EQ(KavioDllCanUnloadNow(), 1);
}

TEST_F(Component, ReleaseFinalisesOnceDeletesAndForgets)
{
    component->Release(0);
    EXPECT_EQ(CTestComponent::counters.finalized, 1);
    EXPECT_EQ(CTestComponent::counters.destroyed, 1);
    EXPECT_FALSE(CTestComponent::counters.recordedWhileDestroyed)
        << "the record must go before the storage can be reused";
    EXPECT_EQ(KavioDllCanUnloadNow(), 1);
}

TEST_F(Component, ReleaseDoesNothingWhileTheDllSafeFlagIsZero)
{
    KavioSetDllSafe(0);
    // The refused Release neither finalises nor deletes, so the pointer stays valid for the second
    // call.
    component->Release(1);
    EXPECT_EQ(CTestComponent::counters.finalized, 0);
    EXPECT_EQ(KavioDllCanUnloadNow(), 0);
    KavioSetDllSafe(1);
    component->Release(0);
    EXPECT_EQ(CTestComponent::counters.finalized, 1);
    EXPECT_EQ(KavioDllCanUnloadNow(), 1);
}

TEST_F(Component, FinalisationRunsOnceWhicheverPathAsksFirst)
{
    // The result tells whether a deletion was requested during the finalisation. Nobody calls
    // Release here, so it is false, and the object is still there for the Release below.
    EXPECT_FALSE(component->FinalizeThroughCore()) << "nothing asked for the deletion";
    EXPECT_FALSE(component->FinalizeThroughCore());
    EXPECT_EQ(CTestComponent::counters.finalized, 1);
    component->Release(0);
    EXPECT_EQ(CTestComponent::counters.finalized, 1);
    EXPECT_EQ(CTestComponent::counters.destroyed, 1);
    EXPECT_EQ(KavioDllCanUnloadNow(), 1);
}

TEST_F(Component, CoreFinalisationInsideReleaseDoesNotRunItAgain)
{
    // The callback runs inside ComponentFinalize. Without the guard the inner call would enter
    // ComponentFinalize again and recurse through this same callback.
    component->onFinalize = [](CTestComponent& self) { EXPECT_FALSE(self.FinalizeThroughCore()); };
    component->Release(0);
    EXPECT_EQ(CTestComponent::counters.finalized, 1);
    EXPECT_EQ(CTestComponent::counters.destroyed, 1);
}

TEST_F(Component, ReleaseFromInsideFinalisationWaitsForTheRunningCall)
{
    struct Case {
        const char* what;
        bool throughCore;
    };
    for (const Case& c : {Case{"outer Release", false}, Case{"outer core finalisation", true}}) {
        CTestComponent::counters = {};
        CTestComponent* self = static_cast<CTestComponent*>(CreateComponent(kvltest::TestComponentId, 0));
        ASSERT_NE(self, nullptr);
        // ComponentFinalize still writes m_finalizing after the callback returns, so the inner
        // Release must leave the object standing. The outer call deletes it once the finalisation
        // has ended.
        self->onFinalize = [](CTestComponent& me) { me.Release(0); };
        // True reports the deletion asked for by the inner Release; self is already gone when the
        // call returns.
        if (c.throughCore)
            EXPECT_TRUE(self->FinalizeThroughCore()) << c.what;
        else
            self->Release(0);
        EXPECT_EQ(CTestComponent::counters.finalized, 1) << c.what;
        EXPECT_EQ(CTestComponent::counters.destroyed, 1) << c.what;
        EXPECT_FALSE(CTestComponent::counters.destroyedDuringFinalize) << c.what;
    }
    EXPECT_EQ(KavioDllCanUnloadNow(), 0) << "the fixture's component is still alive";
}

TEST_F(Component, AThrowingFinalisationStaysInside)
{
    // The throw skips the line that resets m_finalizing, so destroyedDuringFinalize says nothing
    // useful here and is not checked.
    component->onFinalize = [](CTestComponent&) { throw std::runtime_error("finalisation fails"); };
    EXPECT_NO_THROW(component->Release(0));
    EXPECT_EQ(CTestComponent::counters.destroyed, 1);
}

TEST_F(Component, GetDllRegistryDeliversPreferredOrSettingsPath)
{
    const std::wstring settings = L"C:\\Client\\Kavio";
    SetDLLRegistry(settings.c_str());
    struct Case {
        const char* what;
        const wchar_t* preferred;
        int size;
        std::wstring expected;
    };
    // The size counts the terminator: "abc" needs 4 and fits in 4, while "abcd" needs 5 and leaves
    // an empty string. Sizes of 0 and below write nothing at all.
    const Case cases[] = {
        {"null preferred", nullptr, 260, settings},
        {"empty preferred", L"", 260, settings},
        {"preferred", L"D:\\other", 260, L"D:\\other"},
        {"exact fit", L"abc", 4, L"abc"},
        {"one short", L"abcd", 4, L""},
        {"size 0", L"abc", 0, L"untouched"},
        {"negative size", L"abc", -1, L"untouched"},
    };
    for (const Case& c : cases) {
        // The preset text tells an output that was emptied from one that was not touched.
        wchar_t out[260] = L"untouched";
        component->GetDLLRegistry(c.preferred, out, c.size);
        EXPECT_EQ(std::wstring(out), c.expected) << c.what;
    }
    component->GetDLLRegistry(L"abc", nullptr, 10);
    SetDLLRegistry(nullptr);
}

TEST(ComponentCreation, CreateInstanceMakesDistinctObjects)
{
    KavioSetDllSafe(1);
    // CreateInstance goes round CreateComponent, so neither object gets a record, and each Release
    // reports a missing one with two messages.
    Kavio::IComponent* a = Kavio::CreateInstance<CTestComponent>();
    Kavio::IComponent* b = Kavio::CreateInstance<CTestComponent>();
    EXPECT_NE(a, b);
    kvltest::DebugMonitor monitor;
    a->Release(0);
    b->Release(0);
    EXPECT_EQ(monitor.Take().size(), 4u) << "neither was recorded: two message pairs";
}

// Without a debugger the break would end the process; these run in children.
TEST(ComponentDestruction, DISABLED_DestroyedWhileAlive)
{
    delete new CTestComponent;
}

TEST(ComponentDestruction, DISABLED_FailedConstruction)
{
    // CThrowingComponent throws after its base is built, so the base destructor runs for an object
    // that never came alive. That must not count as destroying a live component.
    kvltest::RegisterTestCreators();
    EXPECT_EQ(CreateComponent(kvltest::ThrowingComponentId, 0), nullptr);
}

TEST(ComponentDestruction, BreaksOnlyUnderADebuggerAndNeverForAFailedConstruction)
{
    EXPECT_EQ(kvltest::RunThisTestInChild("ComponentDestruction.DISABLED_DestroyedWhileAlive"), 0);
    EXPECT_EQ(kvltest::RunThisTestUnderDebugger("ComponentDestruction.DISABLED_DestroyedWhileAlive"), 1);
    EXPECT_EQ(kvltest::RunThisTestUnderDebugger("ComponentDestruction.DISABLED_FailedConstruction"), 0);
}
