// The cumulative heights and the record pool against plain arithmetic: every
// operation on random rows, checked after each step.
#include "chat/list/ItemRectPool.h"
#include "chat/list/RowHeights.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The answer of LastTopBelow, by walking the rows.
long long LastTopBelow(const std::vector<int>& heights, long long y)
{
    if (y <= 0)
        return -1;
    long long top = 0;
    long long p = 0;
    for (int h : heights) {
        if (top + h >= y)
            break;
        top += h;
        ++p;
    }
    return p;
}

void ExpectSame(const Kavio::RowHeights& tree, const std::vector<int>& heights, std::mt19937& random)
{
    ASSERT_EQ(tree.Size(), heights.size());
    long long top = 0;
    for (size_t i = 0; i <= heights.size(); ++i) {
        ASSERT_EQ(tree.Top(i), top) << "row " << i;
        if (i < heights.size())
            top += heights[i];
    }
    EXPECT_EQ(tree.Total(), top);
    std::uniform_int_distribution<long long> y(-5, top + 5);
    for (int probe = 0; probe < 50; ++probe) {
        const long long at = y(random);
        ASSERT_EQ(tree.LastTopBelow(at), LastTopBelow(heights, at)) << "y " << at;
    }
}

} // namespace

TEST(RowHeights, EveryOperationAgreesWithTheRowsSums)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> height(0, 120); // zero-height rows too
    Kavio::RowHeights tree;
    std::vector<int> heights;
    ExpectSame(tree, heights, random);
    for (int step = 0; step < 400; ++step) {
        switch (step % 4) {
        case 0:
        case 1: {
            const int h = height(random);
            tree.Reserve(heights.size() + 1);
            tree.PushBack(h);
            heights.push_back(h);
            break;
        }
        case 2:
            if (!heights.empty()) {
                const size_t row = static_cast<size_t>(random() % heights.size());
                const int h = height(random);
                tree.Add(row, h - heights[row]);
                heights[row] = h;
            }
            break;
        case 3:
            if (step % 40 == 3) {
                heights.resize(heights.size() * 3 / 4);
                tree.Truncate(heights.size());
            } else if (step % 40 == 23) {
                heights.erase(heights.begin(), heights.begin() + static_cast<long>(heights.size() / 5));
                tree.Assign(heights.size(), [&](size_t i) { return heights[i]; });
            }
            break;
        }
        ExpectSame(tree, heights, random);
    }
    tree.Clear();
    EXPECT_EQ(tree.Size(), 0u);
    EXPECT_EQ(tree.Total(), 0);
    EXPECT_EQ(tree.LastTopBelow(10), 0);
}

// Free records come back first in, first out; a reset frees every record in
// the order it was made; a null record, or any before the pool made one, is
// not taken back.
TEST(ItemRectPool, FreeRecordsComeBackInTheOrderTheyWereGiven)
{
    Kavio::ItemRectPool pool;
    Kavio::ItemRect outside;
    pool.Give(&outside);
    pool.Give(nullptr);
    EXPECT_EQ(pool.FreeCount(), 0u);
    std::vector<Kavio::ItemRect*> made;
    for (int i = 0; i < 3000; ++i)
        made.push_back(pool.Take());
    EXPECT_EQ(pool.OwnedCount(), 3000u);
    pool.Give(made[5]);
    pool.Give(made[2]);
    EXPECT_EQ(pool.Take(), made[5]);
    EXPECT_EQ(pool.Take(), made[2]);
    EXPECT_EQ(pool.OwnedCount(), 3000u) << "nothing new was made";
    pool.Reset();
    EXPECT_EQ(pool.FreeCount(), 3000u);
    for (Kavio::ItemRect* record : made)
        EXPECT_EQ(pool.Take(), record);
}
