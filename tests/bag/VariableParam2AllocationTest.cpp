// A store that runs out of memory answers 0 and leaves the bag as it was: the host
// calls the setters through the table and cannot catch an exception of ours.
#include "framework/bag/VariableParam2.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <functional>

using Kavio::CVariableParam2;

namespace {

const wchar_t kLongText[] = L"a text too long for the string's own small buffer";

struct Store {
    const char* what;
    std::function<int(CVariableParam2&)> set; // the store's result; SetFlags has none
    std::function<int(CVariableParam2&)> has;
};

const Store kStores[] = {
    {"int", [](CVariableParam2& b) { return b.SetInt(7, 1); }, [](CVariableParam2& b) { return b.HasInt(7); }},
    {"string", [](CVariableParam2& b) { return b.SetString(7, kLongText); },
     [](CVariableParam2& b) { return b.HasString(7); }},
    {"dword", [](CVariableParam2& b) { return b.SetDword(7, 1); }, [](CVariableParam2& b) { return b.HasDword(7); }},
    {"bool", [](CVariableParam2& b) { return b.SetBool(7, true); }, [](CVariableParam2& b) { return b.HasBool(7); }},
    {"float", [](CVariableParam2& b) { return b.SetFloat(7, 1.0f); },
     [](CVariableParam2& b) { return b.HasFloat(7); }},
    {"flags", [](CVariableParam2& b) { b.SetFlags(7, 1, 1); return 0; },
     [](CVariableParam2& b) { return b.HasFlags(7); }},
};

void ExpectFailedStoreLeavesNothing(const Store& store, CVariableParam2& bag, const char* when)
{
    kvltest::FailAllocation(1);
    const int result = store.set(bag);
    kvltest::FailAllocation(0);
    EXPECT_EQ(0, result) << store.what << when;
    EXPECT_EQ(0, store.has(bag)) << store.what << when;
    store.set(bag);
    EXPECT_EQ(1, store.has(bag)) << store.what << when << ": the bag still works afterwards";
}

TEST(BagAllocation, AFailedStoreAnswersZeroAndStoresNothing)
{
    for (const Store& store : kStores) {
        CVariableParam2 fresh; // the failing allocation is the map (the flag word's entry)
        ExpectFailedStoreLeavesNothing(store, fresh, " in a fresh bag");

        CVariableParam2 used; // the map exists: the failing allocation is the entry
        used.SetInt(1, 1);
        used.SetString(1, L"x");
        used.SetDword(1, 1);
        used.SetBool(1, true);
        used.SetFloat(1, 1.0f);
        ExpectFailedStoreLeavesNothing(store, used, " beside another id");
    }
}

TEST(BagAllocation, AFailedReplacementKeepsTheOldText)
{
    CVariableParam2 bag;
    bag.SetString(7, L"old");
    kvltest::FailAllocation(1);
    EXPECT_EQ(0, bag.SetString(7, kLongText));
    kvltest::FailAllocation(0);
    EXPECT_STREQ(L"old", bag.GetStringPtr(7));
}

} // namespace
