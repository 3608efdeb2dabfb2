/*
 * Tests a growable array of plain records that tells a listener about the records it drops. Fill
 * and Keys put known records in and read their order back through First and Next. A replaced
 * operator new[] counts buffers and can refuse them, so growth and running out of memory can be
 * checked without using up real memory. The switch for refusing is global and has to be off again
 * before a test goes on.
 */
#include "chat/richtext/RichRecordArray.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The array allocates with nothrow new[]; this counts those allocations and
// can make them fail.
int g_allocations = 0;
bool g_failAllocations = false;

// Fill sets value to ten times the key, so a test can tell whether a moved record arrived whole.
struct Rec {
    int key;
    int value;
};

struct RemovalLog : IObjtEvent<Rec> {
    // Copies the key during the call, because the record may be overwritten or gone afterwards.
    void OnRemove(Rec*& record) override { keys.push_back(record->key); }
    std::vector<int> keys;
};

std::vector<int> Keys(const RichRecordArray<Rec>& array)
{
    std::vector<int> keys;
    for (Rec* r = array.First(); r; r = array.Next(r))
        keys.push_back(r->key);
    return keys;
}

// A failed ASSERT leaves only this function; the calling test carries on with a partly filled
// array.
void Fill(RichRecordArray<Rec>& array, int n)
{
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(1, array.Append(Rec{i, i * 10}));
}

} // namespace

// Replaces the nothrow array form for the whole test program. Plain new is untouched, so vectors
// and strings still work while allocations are refused.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_failAllocations)
        return nullptr;
    ++g_allocations;
    return std::malloc(size);
}

TEST(RichRecordArray, AccessorsWalkTheRecordsInOrder)
{
    RichRecordArray<Rec> array;
    EXPECT_EQ(nullptr, array.First());
    EXPECT_EQ(nullptr, array.Last());
    EXPECT_EQ(nullptr, array.At(0));
    Fill(array, 3);
    EXPECT_EQ(3, array.Count());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Keys(array));
    EXPECT_EQ(20, array.Last()->value);
    EXPECT_EQ(nullptr, array.At(-1));
    EXPECT_EQ(nullptr, array.At(3));
    EXPECT_EQ(nullptr, array.Next(array.Last()));
    EXPECT_EQ(nullptr, array.Next(nullptr));
}

// An index outside 0 to 4 appends and still returns 1, where ReplaceAt would refuse it. Index 4
// puts the record before the last one.
TEST(RichRecordArray, InsertAtPlacesOrAppends)
{
    struct Case {
        int index;
        std::vector<int> keys;
    } cases[] = {
        {-1, {0, 1, 2, 3, 4, 99}}, {5, {0, 1, 2, 3, 4, 99}}, {7, {0, 1, 2, 3, 4, 99}},
        {0, {99, 0, 1, 2, 3, 4}},  {4, {0, 1, 2, 3, 99, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        RichRecordArray<Rec> array;
        Fill(array, 5);
        EXPECT_EQ(1, array.InsertAt(c.index, Rec{99, 0}));
        EXPECT_EQ(c.keys, Keys(array));
    }
}

TEST(RichRecordArray, InsertingARecordOfTheArrayItselfSurvivesGrowth)
{
    RichRecordArray<Rec> array;
    Fill(array, 8);  // full: the next insertion moves the buffer
    const size_t capacity = array.CapacityBytes();
    // The argument refers to a record in the buffer that is about to be replaced. It has to be
    // copied before the old buffer is freed or the records shift; after a shift, slot 7 would hold
    // key 6.
    ASSERT_EQ(1, array.InsertAt(0, *array.At(7)));
    EXPECT_GT(array.CapacityBytes(), capacity);
    EXPECT_EQ(7, array.At(0)->key);
    EXPECT_EQ(70, array.At(0)->value);
}

TEST(RichRecordArray, ReplaceAtTellsTheListenerAboutTheOldRecord)
{
    RichRecordArray<Rec> array;
    RemovalLog log;
    array.SetListener(&log);
    Fill(array, 3);
    EXPECT_EQ(0, array.ReplaceAt(-1, Rec{7, 0}));
    EXPECT_EQ(0, array.ReplaceAt(3, Rec{7, 0}));
    EXPECT_TRUE(log.keys.empty());
    EXPECT_EQ(1, array.ReplaceAt(1, Rec{7, 0}));
    // Key 1, not 7: the listener is called while the old record is still in place.
    EXPECT_EQ((std::vector<int>{1}), log.keys);
    EXPECT_EQ((std::vector<int>{0, 7, 2}), Keys(array));
}

// A count past the end is cut, so 3+5 removes records 3 and 4 and succeeds. A count of 0 succeeds
// without removing anything, but a start at -1 or at Count() fails.
TEST(RichRecordArray, EraseRangeCutsToTheRecordsThatExist)
{
    struct Case {
        int index, n, result;
        std::vector<int> removed, left;
    } cases[] = {
        {3, 5, 1, {3, 4}, {0, 1, 2}},
        {0, 2, 1, {0, 1}, {2, 3, 4}},
        {1, 0, 1, {}, {0, 1, 2, 3, 4}},
        {-1, 1, 0, {}, {0, 1, 2, 3, 4}},
        {5, 1, 0, {}, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + "+" + std::to_string(c.n));
        RichRecordArray<Rec> array;
        RemovalLog log;
        array.SetListener(&log);
        Fill(array, 5);
        EXPECT_EQ(c.result, array.EraseRange(c.index, c.n));
        EXPECT_EQ(c.removed, log.keys);
        EXPECT_EQ(c.left, Keys(array));
        EXPECT_EQ(static_cast<int>(c.left.size()), array.Count());
    }
}

TEST(RichRecordArray, ClearTellsAboutEveryRecordAndFreesOnlyWhenAsked)
{
    RichRecordArray<Rec> array;
    RemovalLog log;
    array.SetListener(&log);
    Fill(array, 4);
    array.Clear(false);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), log.keys);
    EXPECT_EQ(0, array.Count());
    EXPECT_GT(array.CapacityBytes(), 0u);
    Fill(array, 2);
    array.Clear(true);
    EXPECT_EQ(0u, array.CapacityBytes());
    EXPECT_EQ(nullptr, array.First());
}

TEST(RichRecordArray, AppendingGrowsGeometrically)
{
    RichRecordArray<Rec> array;
    // The counter runs on through all tests, so it is reset here.
    g_allocations = 0;
    // Fourteen doublings give 8 * 16384 = 131072 records, where thirteen give only 65536.
    Fill(array, 100000);
    // Doubling from 8 records: 15 buffers for 100000 records.
    EXPECT_LE(g_allocations, 16);
    EXPECT_EQ(99999, array.Last()->key);
}

TEST(RichRecordArray, AFailedAllocationLeavesTheArrayUnchanged)
{
    RichRecordArray<Rec> array;
    // Fills the first buffer exactly, so both calls below must ask for a larger one.
    Fill(array, 8);
    const size_t capacity = array.CapacityBytes();
    const Rec* buffer = array.First();
    g_failAllocations = true;
    // The results are kept and checked only after allocations work again.
    const int appended = array.Append(Rec{100, 0});
    const int inserted = array.InsertAt(0, Rec{101, 0});
    g_failAllocations = false;
    EXPECT_EQ(0, appended);
    EXPECT_EQ(0, inserted);
    EXPECT_EQ(8, array.Count());
    EXPECT_EQ(capacity, array.CapacityBytes());
    EXPECT_EQ(buffer, array.First());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}), Keys(array));
    EXPECT_EQ(1, array.Append(Rec{100, 0}));
    EXPECT_EQ(9, array.Count());
}

// Compact gives back the room past the records and keeps every record; an
// empty array lets its whole buffer go; without memory the buffer stays.
TEST(RichRecordArray, CompactKeepsTheRecordsAndGivesBackTheRest)
{
    RichRecordArray<Rec> array;
    Fill(array, 9); // grown to room for 16
    ASSERT_GT(array.CapacityBytes(), 9 * sizeof(Rec));

    g_failAllocations = true;
    // Compacting needs a new, smaller buffer. When it is refused, the array keeps the old one and
    // reports nothing.
    array.Compact();
    g_failAllocations = false;
    EXPECT_GT(array.CapacityBytes(), 9 * sizeof(Rec)) << "kept without memory";

    array.Compact();
    EXPECT_EQ(9 * sizeof(Rec), array.CapacityBytes());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}), Keys(array));
    EXPECT_EQ(80, array.At(8)->value);
    EXPECT_EQ(1, array.Append(Rec{9, 90})) << "grows again after compacting";
    EXPECT_EQ(9, array.Last()->key);

    // Clear(false) keeps the buffer, so it is Compact that frees it here.
    array.Clear(false);
    array.Compact();
    EXPECT_EQ(0u, array.CapacityBytes());
    EXPECT_EQ(1, array.Append(Rec{1, 10}));
}
