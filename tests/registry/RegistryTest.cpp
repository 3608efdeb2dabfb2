// The module registry through its exports: creator table, CreateComponent, the
// live-component map, KavioDllFreeMap, the leak report and the set-up values.
#include "tests/registry/TestComponent.h"

#include "framework/describe/SelfDescription.h"
#include "framework/component/Registrars.h"
#include "framework/registry/Exports.h"
#include "framework/registry/ModuleRegistry.h"
#include "tests/support/DebugMonitor.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using kvltest::CTestComponent;
using kvltest::DebugMonitor;
using Messages = std::vector<std::string>;

namespace {

// Arguments the format does not use are ignored, and longer text is cut to 255 characters. A
// negative id survives the trip through unsigned: -5 is passed as 4294967291 and %d prints -5.
std::string Format(const char* format, unsigned a, unsigned b = 0, unsigned c = 0)
{
    char text[256];
    snprintf(text, sizeof(text), format, a, b, c);
    return text;
}

// Builds the two messages of a failed creation in the form Joined gives them. The first ends in
// its own newline and the second has none, so the separator stands between "\n" and "Kavio".
std::string CreatePair(const char* first, int componentId, unsigned creatorId)
{
    return std::string(first) + "|" + Format("Kavio[Error]: ComponentID=%d CreatorID=%u", componentId, creatorId);
}

// Gives one string, so that a mismatch shows the whole sequence. No messages give an empty string.
std::string Joined(const Messages& messages)
{
    std::string text;
    for (const std::string& m : messages)
        text += (text.empty() ? "" : "|") + m;
    return text;
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvltest::RegisterTestCreators();
        KavioSetDllSafe(1);
        CTestComponent::counters = {};
        // The registry belongs to the process, so a component left by an earlier test would spoil
        // the counts and the unload answers here.
        ASSERT_EQ(KavioDllCanUnloadNow(), 1) << "a previous test left components alive";
    }

    void TearDown() override
    {
        KavioSetDllSafe(1);
        // The pointers are copied under the lock and released afterwards, because Release erases
        // the component's record and would invalidate the iterator of a loop over the map itself.
        std::vector<Kavio::IComponent*> left;
        {
            Kavio::ModuleLockGuard lock;
            for (const auto& entry : Kavio::LiveComponents())
                left.push_back(entry.first);
        }
        for (Kavio::IComponent* component : left)
            component->Release(1);
    }

    // The downcast holds because the creator registered for this id builds a CTestComponent. A
    // failed creation stays null.
    static CTestComponent* Create(unsigned creatorId = 0)
    {
        return static_cast<CTestComponent*>(CreateComponent(kvltest::TestComponentId, creatorId));
    }

    // Listens from before SetUp, so a test that expects no messages also covers the fixture's own
    // steps. Take hands over what has come in and empties the list.
    DebugMonitor monitor;
};

} // namespace

// Table rules need a creator table that nothing has touched: a fresh process.
TEST(CreatorTable, DISABLED_RulesInFreshProcess)
{
    EXPECT_EQ(Kavio::GetDllSafeFlag(), 0) << "0 until the module lock exists";
    EXPECT_EQ(GetComponentIDs(nullptr, 0), 0);

    Kavio::RegisterComponentCreator(0, &Kavio::CreateInstance<CTestComponent>);
    EXPECT_EQ(Kavio::GetDllSafeFlag(), 1) << "the first registration creates the lock";
    // Id 0 and a null creator are both refused, so the table is still empty, although the first
    // call has already created the lock.
    Kavio::RegisterComponentCreator(5, nullptr);
    EXPECT_EQ(GetComponentIDs(nullptr, 0), 0);

    // A repeated id is listed twice and the first entry creates.
    static int firstCalls = 0;
    Kavio::RegisterComponentCreator(kvltest::TestComponentId, [] {
        ++firstCalls;
        return Kavio::CreateInstance<CTestComponent>();
    });
    // Were this later entry used, CreateComponent would return null and the assertion below would
    // stop the test.
    Kavio::RegisterComponentCreator(kvltest::TestComponentId, [] { return static_cast<Kavio::IComponent*>(nullptr); });
    Kavio::IComponent* created = CreateComponent(kvltest::TestComponentId, 1);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(firstCalls, 1);
    created->Release(0);

    // The repeated id already fills two entries, so 510 of these 518 registrations fit: ids 3 to
    // 512 land at indexes 2 to 511, and 513 to 520 are dropped.
    for (int id = 3; id <= 520; ++id)
        Kavio::RegisterComponentCreator(id, &Kavio::CreateInstance<CTestComponent>);
    ASSERT_EQ(GetComponentIDs(nullptr, 0), 512);

    // Two elements more than the table holds; the -1 left at index 512 shows that nothing is
    // written past the last entry.
    std::vector<int> ids(514, -1);
    EXPECT_EQ(GetComponentIDs(ids.data(), 514), 512);
    EXPECT_EQ(ids[0], kvltest::TestComponentId);
    EXPECT_EQ(ids[1], kvltest::TestComponentId);
    EXPECT_EQ(ids[2], 3);
    EXPECT_EQ(ids[511], 512) << "entries after the 512th are dropped";
    EXPECT_EQ(ids[512], -1);
    EXPECT_EQ(Kavio::FindComponentCreator(513), nullptr);

    // Capacity below the count, negative, and a null buffer with a capacity.
    std::fill(ids.begin(), ids.end(), -1);
    // The result is the full count whatever the capacity, so a caller can see that its buffer was
    // too small. Only three ids are written here.
    EXPECT_EQ(GetComponentIDs(ids.data(), 3), 512);
    EXPECT_EQ(ids[2], 3);
    EXPECT_EQ(ids[3], -1);
    std::fill(ids.begin(), ids.end(), -1);
    EXPECT_EQ(GetComponentIDs(ids.data(), -1), 512);
    EXPECT_EQ(ids[0], -1);
    EXPECT_EQ(GetComponentIDs(nullptr, 5), 512);
}

TEST(CreatorTable, Rules)
{
    // The DISABLED_ prefix keeps an ordinary run from executing the rules in this process, where
    // other tests have already filled the table.
    EXPECT_EQ(kvltest::RunThisTestInChild("CreatorTable.DISABLED_RulesInFreshProcess"), 0);
}

TEST_F(Registry, CreateComponentFailuresGiveNullAndTheMessagePair)
{
    // The texts are compared byte for byte: one has a space after the first colon, the other does
    // not.
    static const char notFound[] = "Kavio[Error]: Can't find the factory method of Component\n";
    static const char returnedNull[] = "Kavio[Error]:CreateComponent method return NULL.\n";
    struct Case {
        const char* what;
        int componentId;
        unsigned creatorId;
        const char* firstMessage;
    };
    // A creator that returns null and one that throws look the same to the host: no exception
    // leaves CreateComponent. The second row needs the component id printed as signed and the
    // creator id as unsigned.
    const Case cases[] = {
        {"unregistered id", 0x01F000FF, 7, notFound},
        {"negative id, large creator id", -5, 4000000000u, notFound},
        {"creator returns null", kvltest::NullCreatorId, 3, returnedNull},
        {"creator's allocation fails", kvltest::BadAllocCreatorId, 4, returnedNull},
        {"constructor throws", kvltest::ThrowingComponentId, 5, returnedNull},
    };
    for (const Case& c : cases) {
        monitor.Clear();
        EXPECT_EQ(CreateComponent(c.componentId, c.creatorId), nullptr) << c.what;
        EXPECT_EQ(Joined(monitor.Take()), CreatePair(c.firstMessage, c.componentId, c.creatorId)) << c.what;
        EXPECT_EQ(KavioDllCanUnloadNow(), 1) << c.what;
    }
}

TEST_F(Registry, CreatedComponentsAreRecordedUntilReleased)
{
    // Both share one component id and one creator id, so the map must tell them apart by pointer.
    CTestComponent* first = Create(11);
    CTestComponent* second = Create(11);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    {
        Kavio::ModuleLockGuard lock;
        const Kavio::LiveComponentMap& map = Kavio::LiveComponents();
        ASSERT_EQ(map.size(), 2u);
        // The reference points into the map, so it is used up before the releases below erase the
        // record.
        const Kavio::LiveComponentRecord& record = map.at(first);
        EXPECT_EQ(record.componentId, kvltest::TestComponentId);
        EXPECT_EQ(record.creatorId, 11u);
        EXPECT_EQ(record.component, first);
    }
    EXPECT_EQ(KavioDllCanUnloadNow(), 0);
    first->Release(0);
    EXPECT_EQ(KavioDllCanUnloadNow(), 0);
    second->Release(0);
    EXPECT_EQ(KavioDllCanUnloadNow(), 1);
    EXPECT_EQ(CTestComponent::counters.destroyed, 2);
    EXPECT_EQ(monitor.Take(), Messages{});
}

TEST_F(Registry, RemovingAnUnrecordedComponentIsReported)
{
    CTestComponent* unrecorded = new CTestComponent;
    // The text is built before Release deletes the object. The address is cut to its low 32 bits,
    // in upper-case hex: 0x1A2B3C4D5E0 would be written as 0xB3C4D5E0.
    const std::string pointer = Format("Kavio[Error]: IComponent* = 0x%08X\n",
                                       static_cast<unsigned>(reinterpret_cast<UINT_PTR>(unrecorded)));
    unrecorded->Release(0);
    EXPECT_EQ(CTestComponent::counters.finalized, 1);
    EXPECT_EQ(CTestComponent::counters.destroyed, 1);
    EXPECT_EQ(monitor.Take(), (Messages{"Kavio[Error]: To remove a component not exist\n", pointer}));
}

struct FreeMapCase {
    const char* what;
    std::vector<bool> flaggedByAddress; // host flag set, lowest address first
};

class FreeMap : public Registry, public ::testing::WithParamInterface<FreeMapCase> {};

TEST_P(FreeMap, ReleasesExactlyTheFlaggedComponents)
{
    const std::vector<bool>& flagged = GetParam().flaggedByAddress;
    std::vector<CTestComponent*> components;
    for (size_t i = 0; i < flagged.size(); ++i)
        components.push_back(Create());
    // The map is walked in pointer order, so sorting gives each flag a known place in that walk:
    // {true, false, false, true} marks its first and last entries.
    std::sort(components.begin(), components.end());
    std::vector<Kavio::IComponent*> kept;
    for (size_t i = 0; i < flagged.size(); ++i) {
        // Flagged components get different non-zero values, such as 2 and 3 in the "middle" case,
        // so a comparison with 1 alone would not pass.
        components[i]->SetHostFlag(flagged[i] ? static_cast<int>(i) + 1 : 0);
        if (!flagged[i])
            kept.push_back(components[i]);
    }
    KavioDllFreeMap();

    std::vector<Kavio::IComponent*> left;
    {
        Kavio::ModuleLockGuard lock;
        for (const auto& entry : Kavio::LiveComponents())
            left.push_back(entry.first);
    }
    // Both lists are in ascending pointer order and can be compared directly. Released components
    // are compared by absence, as their pointers are dangling by now.
    EXPECT_EQ(left, kept);
    EXPECT_EQ(CTestComponent::counters.destroyed, static_cast<int>(flagged.size() - kept.size()));
}

INSTANTIATE_TEST_SUITE_P(MixedHostFlags, FreeMap,
                         ::testing::Values(FreeMapCase{"all", {true, true, true}},
                                           FreeMapCase{"none", {false, false, false}},
                                           FreeMapCase{"ends", {true, false, false, true}},
                                           FreeMapCase{"middle", {false, true, true, false}},
                                           FreeMapCase{"alternating", {true, false, true, false, true}}));

TEST_F(Registry, FreeMapWithTheDllSafeFlagOffReleasesNothingAndEnds)
{
    CTestComponent* component = Create();
    component->SetHostFlag(1);
    // With the flag at 0 a Release removes no record, so a loop that waited for the flagged
    // records to disappear would never end. TearDown sets the flag again and releases the
    // component.
    KavioSetDllSafe(0);
    KavioDllFreeMap();
    EXPECT_EQ(KavioDllCanUnloadNow(), 0);
    EXPECT_EQ(CTestComponent::counters.finalized, 0);
}

TEST_F(Registry, FreeMapSurvivesAReleaseThatRemovesOtherRecords)
{
    // The lowest component's finalisation releases the next one and the highest,
    // which a walk holding on to its iterator would then visit freed.
    std::vector<CTestComponent*> c = {Create(), Create(), Create(), Create()};
    std::sort(c.begin(), c.end());
    for (CTestComponent* component : c)
        component->SetHostFlag(1);
    CTestComponent* next = c[1];
    CTestComponent* last = c[3];
    c[0]->onFinalize = [next, last](CTestComponent&) {
        next->Release(0);
        last->Release(0);
    };
    // The first release ends c[0], c[1] and c[3], which leaves c[2] to the walk. A total of 4
    // shows that none was skipped or finalised twice.
    KavioDllFreeMap();
    EXPECT_EQ(KavioDllCanUnloadNow(), 1);
    EXPECT_EQ(CTestComponent::counters.finalized, 4);
    EXPECT_EQ(CTestComponent::counters.destroyed, 4);
}

TEST_F(Registry, LeakReportListsRecordsInPointerOrder)
{
    Kavio::ReportLeakedComponents();
    EXPECT_EQ(monitor.Take(), Messages{}) << "nothing to report";

    std::vector<CTestComponent*> c = {Create(0x10), Create(0x20), Create(0x30)};
    // Allocation order need not be address order, so each creator id is kept with its pointer
    // while sorting.
    std::vector<std::pair<CTestComponent*, unsigned>> byAddress = {{c[0], 0x10}, {c[1], 0x20}, {c[2], 0x30}};
    std::sort(byAddress.begin(), byAddress.end());
    const std::string rule = "Kavio[Error]:" + std::string(65, '=') + "\n";
    Messages expected = {rule, "Kavio[Error]:Found leak Kavio components. Count:3\n"};
    for (const auto& entry : byAddress)
        expected.push_back(Format("Kavio[Error]:ComponentID:0x%08x CreatorID:0x%08x Pointer:0x%08x\n",
                                  kvltest::TestComponentId, entry.second,
                                  static_cast<unsigned>(reinterpret_cast<UINT_PTR>(entry.first))));
    // Three leaks make six messages: rule, count, three records, rule. The records use lower-case
    // hex, unlike the message about a missing record.
    expected.push_back(rule);
    Kavio::ReportLeakedComponents();
    EXPECT_EQ(monitor.Take(), expected);
    EXPECT_EQ(KavioDllCanUnloadNow(), 0) << "the report releases nothing";
}

TEST_F(Registry, SetDllRegistryStoresPathsThatFit)
{
    // 259 characters and the terminator fill 260 places. One character more is not stored in part:
    // the path becomes empty.
    const std::wstring fits(259, L'p');
    const std::wstring tooLong(260, L'q');
    struct Case {
        const wchar_t* path;
        std::wstring stored;
    };
    const Case cases[] = {
        {fits.c_str(), fits},
        {tooLong.c_str(), L""},
        {L"C:\\Kavio\\settings", L"C:\\Kavio\\settings"},
        {nullptr, L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        // A known earlier value shows that a path that is refused clears the setting instead of
        // keeping the old one. The call returns 0 either way.
        SetDLLRegistry(L"previous");
        EXPECT_EQ(SetDLLRegistry(c.path), 0);
        EXPECT_EQ(std::wstring(Kavio::GetSettingsPath()), c.stored);
    }
    SetDLLRegistry(nullptr);
}

TEST_F(Registry, SetUpValuesAreStoredAndReturned)
{
    // The handle is only stored and handed back, so it need not name a loaded module. The setter
    // returns the new value, not the previous one.
    const HMODULE module = reinterpret_cast<HMODULE>(0x12340000);
    EXPECT_EQ(SetFactoryHandle(module), module);
    EXPECT_EQ(Kavio::GetFactoryModule(), module);
    EXPECT_EQ(SetFactoryHandle(nullptr), nullptr);
    EXPECT_EQ(Kavio::GetFactoryModule(), nullptr);

    EXPECT_EQ(KavioSetDllSafe(7), 7);
    EXPECT_EQ(Kavio::GetDllSafeFlag(), 7);
    EXPECT_EQ(KavioSetDllSafe(1), 1);
}

TEST_F(Registry, SelfDescriptionIsTheModuleRegistry)
{
    // Both sides must be the same base pointer, as a base may lie at another address than the
    // object itself.
    EXPECT_EQ(GetSelfDescription(), static_cast<Kavio::ISelfDescription*>(Kavio::CSelfDescription::GetInstance()));
}

TEST_F(Registry, DebugPrintCutsAt1023Characters)
{
    const std::wstring longText(1500, L'x');
    Kavio::RegistryDebugPrint(L"%ls", longText.c_str());
    // In a wide format Microsoft's library reads %s as a wide string, which this line relies on;
    // the line before spells it %ls.
    Kavio::RegistryDebugPrint(L"%s|%d", L"wide", -3);
    EXPECT_EQ(monitor.Take(), (Messages{std::string(1023, 'x'), "wide|-3"}));
}

// Ending the module lock is the last act of process detach; it runs once per
// process, so in a child of its own.
TEST(ModuleLock, DISABLED_DestroyWritesTheLeakReport)
{
    kvltest::RegisterTestCreators();
    DebugMonitor monitor;
    Kavio::IComponent* leaked = CreateComponent(kvltest::TestComponentId, 9);
    ASSERT_NE(leaked, nullptr);
    // A value other than 0 and 1 shows that ending the lock neither resets nor normalises the
    // flag.
    KavioSetDllSafe(3);
    Kavio::DestroyModuleLock();
    const Messages report = monitor.Take();
    // Rule, count, one record, rule. The component is left alive on purpose, which is one more
    // reason for a child process: it would fail the SetUp of later Registry tests.
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[1], "Kavio[Error]:Found leak Kavio components. Count:1\n");
    EXPECT_EQ(Kavio::GetDllSafeFlag(), 3) << "the flag keeps its value";
    EXPECT_EQ(KavioDllCanUnloadNow(), 0) << "the report releases nothing";
    // The component is still recorded, yet nothing is written: the report depends on the lock
    // being there.
    Kavio::DestroyModuleLock();
    EXPECT_EQ(monitor.Take(), Messages{}) << "a second call finds no lock";
}

TEST(ModuleLock, DestroyWritesTheLeakReport)
{
    EXPECT_EQ(kvltest::RunThisTestInChild("ModuleLock.DISABLED_DestroyWritesTheLeakReport"), 0);
}
