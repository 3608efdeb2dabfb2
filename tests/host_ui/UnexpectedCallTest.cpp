// Reserved slots of the host's UI objects record unexpected calls, and the
// test support fails a test that made one without declaring it.
#include "tests/support/SlotCall.h"
#include "tests/support/UnexpectedCalls.h"

#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvltest::CallSlot;

namespace {

std::vector<int> Range(int first, int last)
{
    std::vector<int> slots;
    for (int slot = first; slot <= last; ++slot)
        slots.push_back(slot);
    return slots;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> slots;
    for (const std::vector<int>& part : parts)
        slots.insert(slots.end(), part.begin(), part.end());
    return slots;
}

} // namespace

TEST(UnexpectedCalls, EveryReservedSlotOfTheUiObjectsIsRecorded)
{
    KavioHost::Host host(10, 10);
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    struct Row {
        void* object;
        const wchar_t* interfaceName;
        std::vector<int> slots;
    };
    const Row rows[] = {
        {host.Tree(), L"IControlTree", Join({Range(0, 8), {14, 17, 18, 20, 21, 31, 32, 37, 39}, Range(41, 45)})},
        {host.LayerManager(), L"ILayerManager",
         Join({Range(0, 9), Range(11, 18), Range(20, 23), Range(28, 30), Range(35, 38), Range(42, 51), {55},
               Range(58, 63)})},
        {host.RootLayerHost().AsLayerHost(), L"ILayerHost",
         Join({Range(0, 2), Range(4, 6), Range(9, 12), {14}, Range(16, 24), Range(26, 41), {45}})},
        {host.RootLayerHost().AsUpdateLock(), L"IUpdateLock", {1}},
        {static_cast<Kavio::IUIClockTimer*>(&host.Clock()), L"IUIClock", Range(0, 8)},
        {host.CursorManager(), L"ICursorManager", Range(0, 8)},
        {host.EventHub(), L"IEventHub", Join({Range(0, 7), {9}})},
        {bag.get(), L"IComponent", Range(5, 7)},
    };
    int made = 0;
    for (const Row& row : rows) {
        for (int slot : row.slots) {
            const int before = KavioHost::UnexpectedCallCount();
            CallSlot<void>(row.object, slot);
            ++made;
            EXPECT_EQ(KavioHost::UnexpectedCallCount(), before + 1);
            EXPECT_EQ(std::wstring(KavioHost::CallLogEntry(KavioHost::CallLogSize() - 1)),
                      L"unexpected call: " + std::wstring(row.interfaceName) + L", " + std::to_wstring(slot));
        }
    }
    KavioHost::ClearCallLog();
    EXPECT_EQ(KavioHost::CallLogSize(), 0);
    kvltest::ExpectUnexpectedCalls(made); // the count survives the cleared log
}

// Run on purpose by the test "unexpected_call_check_fails" (CMakeLists.txt),
// which expects this test to fail.
TEST(UnexpectedCallCheck, DISABLED_FailsATestThatDoesNotDeclareItsCall)
{
    KavioHost::Host host(10, 10);
    CallSlot<void>(host.LayerManager(), 0);
}
