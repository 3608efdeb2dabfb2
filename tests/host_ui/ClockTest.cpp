// The host clock through its two tables: GetInterval at slot 9 of the first,
// the listener operations at slots 0-1 of the table at offset 4.
#include "Fakes.h"
#include "tests/support/SlotCall.h"

#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "tests/support/CallLogTools.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using kvltest::CallSlot;
using kvltest::CallSlotAt;

namespace {

// A listener laid out by hand in the listener table's slot order.
struct Listener {
    virtual int GetVersion() { return 1; }
    virtual void OnClockTick() { calls->push_back(name + L".tick"); if (onTick) onTick(); }
    virtual void OnClock(int reserved, int handle)
    {
        calls->push_back(name + L".clock(" + std::to_wstring(reserved) + L"," + std::to_wstring(handle) + L")");
        if (onTick)
            onTick();
    }

    Listener(std::wstring n, std::vector<std::wstring>* log) : name(std::move(n)), calls(log) {}
    virtual ~Listener() = default;
    std::wstring name;
    std::vector<std::wstring>* calls;
    std::function<void()> onTick;
};

struct Clock {
    void* p;
    int Interval() { return CallSlot<int>(p, 9); }
    void Add(Listener* l, const int* handle) { CallSlotAt<void, void*, const int*>(p, 4, 0, l, handle); }
    void Remove(Listener* l) { CallSlotAt<void, void*>(p, 4, 1, l); }
};

class ClockTest : public ::testing::Test {
protected:
    KavioHost::Host host{10, 10};
    Clock clock{static_cast<Kavio::IUIClock*>(&host.Clock())};
    std::vector<std::wstring> calls;
    Listener fade{L"fade", &calls}, control{L"control", &calls}, other{L"other", &calls};
};

} // namespace

TEST_F(ClockTest, ListenerTableSitsAtOffsetFour)
{
    Kavio::IUIClock* c = &host.Clock();
    EXPECT_EQ(reinterpret_cast<char*>(static_cast<Kavio::IUIClockListeners*>(c)) - reinterpret_cast<char*>(c), 4);
    EXPECT_EQ(clock.Interval(), 30);
    host.Clock().SetInterval(16);
    EXPECT_EQ(clock.Interval(), 16);
}

TEST_F(ClockTest, NullHandleGetsTickOthersGetClockWithTheCurrentHandle)
{
    int handle = 5;
    clock.Add(&fade, nullptr);
    clock.Add(&control, &handle);
    host.Clock().Step();
    handle = 6; // read at every tick
    host.Clock().Step();
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"fade.tick", L"control.clock(0,5)", L"fade.tick",
                                                L"control.clock(0,6)"}));
}

TEST_F(ClockTest, AddingAgainKeepsOneRegistrationAndOneRemoveEndsIt)
{
    clock.Add(&fade, nullptr);
    clock.Add(&fade, nullptr);
    EXPECT_EQ(host.Clock().ListenerCount(), 1);
    host.Clock().Step();
    EXPECT_EQ(calls.size(), 1u);
    clock.Remove(&fade);
    host.Clock().Step();
    EXPECT_EQ(calls.size(), 1u);
    clock.Remove(&fade); // not registered: nothing happens
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
}

TEST_F(ClockTest, ListenersRemovedDuringATickAreNotCalled)
{
    clock.Add(&fade, nullptr);
    clock.Add(&control, nullptr);
    clock.Add(&other, nullptr);
    fade.onTick = [&] {
        clock.Remove(&fade);
        clock.Remove(&control);
    };
    host.Clock().Step(2);
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"fade.tick", L"other.tick", L"other.tick"}));
}

TEST_F(ClockTest, CallsAreLogged)
{
    int handle = 3;
    KavioHost::ClearCallLog();
    clock.Add(&control, &handle);
    host.Clock().Step();
    clock.Remove(&control);
    unsigned id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(&control));
    wchar_t add[64], remove[64];
    swprintf(add, 64, L"Clock.AddClockListener(0x%08X,&3)", id);
    swprintf(remove, 64, L"Clock.RemoveClockListener(0x%08X)", id);
    EXPECT_EQ(kvltest::CallLogEntries({L"Clock."}), (std::vector<std::wstring>{add, L"Clock.Tick()", remove}));
}
