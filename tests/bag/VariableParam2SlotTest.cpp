// The bag as the host calls it: by slot index, with the argument types of the slot
// table. Ids differ per type so that a slot that moved lands on the wrong map.
#include "framework/bag/VariableParam2.h"
#include "framework/bag/VariableParamHolder.h"
#include "tests/support/ReservedSlots.h"
#include "tests/support/SlotCall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>

using kvltest::CallSlot;

namespace {

// Ids stored by BagSlots::Fill, one type each.
constexpr unsigned FloatId = 1, BoolId = 2, DwordId = 3, StringId = 4, IntId = 5;
constexpr unsigned AllIds[] = {FloatId, BoolId, DwordId, StringId, IntId};
constexpr unsigned char OddTrue = 0x02;

using Byte = unsigned char;

class BagSlots : public ::testing::Test {
protected:
    static void Fill(void* bag)
    {
        EXPECT_EQ(1, CallSlot<int>(bag, 8, FloatId, 2.5f));
        EXPECT_EQ(1, CallSlot<int>(bag, 9, BoolId, OddTrue));
        EXPECT_EQ(1, CallSlot<int>(bag, 10, DwordId, 0xDEADBEEFu));
        EXPECT_EQ(1, CallSlot<int>(bag, 11, StringId, L"abc"));
        EXPECT_EQ(1, CallSlot<int>(bag, 12, IntId, -7));
    }

    // Which of the five ids a Has-slot (19-23) reports.
    static unsigned Present(void* bag, int hasSlot)
    {
        unsigned mask = 0;
        for (unsigned id : AllIds)
            if (CallSlot<int>(bag, hasSlot, id) == 1)
                mask |= 1u << id;
        return mask;
    }

    Kavio::CVariableParam2 m_bag;
    Kavio::CVariableParam2 m_other;
    void* bag = &m_bag;
    void* other = &m_other;
};

TEST_F(BagSlots, ComponentSlots)
{
    EXPECT_EQ(282, CallSlot<int>(bag, 0));
    EXPECT_EQ(1, CallSlot<int>(bag, 1));
    CallSlot<void>(bag, 4, 5);
    EXPECT_EQ(0, CallSlot<int>(bag, 3));
    kvltest::ExpectReservedSlots(bag, kvltest::ComponentReservedSlots(), L"Component:(0x0000011A)");
    EXPECT_EQ(282, CallSlot<int>(bag, 0));
}

TEST_F(BagSlots, SettersAndGetters)
{
    Fill(bag);
    EXPECT_EQ(-7, CallSlot<int>(bag, 13, IntId, 0));
    EXPECT_EQ(OddTrue, CallSlot<Byte>(bag, 14, BoolId, 0));
    EXPECT_EQ(0xDEADBEEFu, CallSlot<unsigned>(bag, 15, DwordId, 0));
    EXPECT_EQ(2.5f, CallSlot<float>(bag, 16, FloatId, 0));
    wchar_t buffer[8] = L"";
    CallSlot<void>(bag, 17, StringId, buffer, 8u, 0);
    EXPECT_STREQ(L"abc", buffer);
    EXPECT_EQ(3, CallSlot<int>(bag, 18, StringId));
    EXPECT_STREQ(L"abc", CallSlot<const wchar_t*>(bag, 57, StringId));
}

TEST_F(BagSlots, GettersRemoveWhenAsked)
{
    Fill(bag);
    struct Case { int getSlot; unsigned id; int hasSlot; } cases[] = {
        {13, IntId, 19}, {14, BoolId, 22}, {15, DwordId, 21}, {16, FloatId, 23},
    };
    for (const Case& c : cases) {
        CallSlot<unsigned>(bag, c.getSlot, c.id, 1);
        EXPECT_EQ(0u, Present(bag, c.hasSlot)) << "slot " << c.getSlot;
    }
    wchar_t buffer[8];
    CallSlot<void>(bag, 17, StringId, buffer, 8u, 1);
    EXPECT_EQ(0u, Present(bag, 20));
}

TEST_F(BagSlots, EachHasSlotSeesItsOwnType)
{
    Fill(bag);
    struct Case { int slot; unsigned id; } cases[] = {
        {19, IntId}, {20, StringId}, {21, DwordId}, {22, BoolId}, {23, FloatId},
    };
    for (const Case& c : cases)
        EXPECT_EQ(1u << c.id, Present(bag, c.slot)) << "slot " << c.slot;
}

TEST_F(BagSlots, EachRemoveSlotRemovesOnlyItsType)
{
    struct Case { int slot; unsigned id; int hasSlot; } cases[] = {
        {25, IntId, 19}, {26, BoolId, 22}, {27, DwordId, 21}, {28, FloatId, 23}, {29, StringId, 20},
    };
    for (const Case& removed : cases) {
        Kavio::CVariableParam2 fresh;
        Fill(&fresh);
        CallSlot<void>(&fresh, removed.slot, removed.id);
        for (const Case& kept : cases)
            EXPECT_EQ(&kept == &removed ? 0u : 1u << kept.id, Present(&fresh, kept.hasSlot))
                << "remove slot " << removed.slot << ", has slot " << kept.hasSlot;
    }
}

TEST_F(BagSlots, ClearAllEmptiesValuesAndFlags)
{
    Fill(bag);
    CallSlot<void>(bag, 41, 9u, 1u, 1);
    CallSlot<void>(bag, 24);
    for (int slot = 19; slot <= 23; ++slot)
        EXPECT_EQ(0u, Present(bag, slot)) << "slot " << slot;
    EXPECT_EQ(0, CallSlot<int>(bag, 45, 9u));
}

TEST_F(BagSlots, EachCopySlotCopiesOnlyItsType)
{
    Fill(bag);
    struct Case { int slot; unsigned id; int hasSlot; } cases[] = {
        {31, IntId, 19}, {32, BoolId, 22}, {33, DwordId, 21}, {34, FloatId, 23}, {35, StringId, 20},
    };
    for (const Case& copied : cases) {
        Kavio::CVariableParam2 destination;
        EXPECT_EQ(1, CallSlot<int>(bag, copied.slot, static_cast<void*>(&destination), copied.id));
        for (const Case& c : cases)
            EXPECT_EQ(&c == &copied ? 1u << c.id : 0u, Present(&destination, c.hasSlot))
                << "copy slot " << copied.slot << ", has slot " << c.hasSlot;
    }
    EXPECT_EQ(OddTrue, CallSlot<Byte>(bag, 14, BoolId, 0));
}

TEST_F(BagSlots, CopyAllToCarriesEveryTypeAndTheRawBoolByte)
{
    Fill(bag);
    CallSlot<void>(bag, 30, other, 0);
    for (int slot = 19; slot <= 23; ++slot)
        EXPECT_EQ(Present(bag, slot), Present(other, slot)) << "slot " << slot;
    EXPECT_EQ(OddTrue, CallSlot<Byte>(other, 14, BoolId, 0));
    EXPECT_EQ(1, CallSlot<int>(bag, 32, other, BoolId));
    EXPECT_EQ(OddTrue, CallSlot<Byte>(other, 14, BoolId, 0));
}

TEST_F(BagSlots, SetValueSlotsFollowTheirTypes)
{
    EXPECT_EQ(1, CallSlot<int>(bag, 36, IntId, 11));
    EXPECT_EQ(1, CallSlot<int>(bag, 37, StringId, L"x"));
    EXPECT_EQ(1, CallSlot<int>(bag, 38, DwordId, 12u));
    EXPECT_EQ(1, CallSlot<int>(bag, 39, BoolId, OddTrue));
    EXPECT_EQ(1, CallSlot<int>(bag, 40, FloatId, 0.5f));
    EXPECT_EQ(0, CallSlot<int>(bag, 37, 77u, static_cast<const wchar_t*>(nullptr)));
    EXPECT_EQ(11, CallSlot<int>(bag, 13, IntId, 0));
    EXPECT_STREQ(L"x", CallSlot<const wchar_t*>(bag, 57, StringId));
    EXPECT_EQ(12u, CallSlot<unsigned>(bag, 15, DwordId, 0));
    EXPECT_EQ(OddTrue, CallSlot<Byte>(bag, 14, BoolId, 0));
    EXPECT_EQ(0.5f, CallSlot<float>(bag, 16, FloatId, 0));
}

TEST_F(BagSlots, FlagSlots)
{
    CallSlot<void>(bag, 41, 3u, 0x6u, 0);
    EXPECT_EQ(1, CallSlot<int>(bag, 45, 3u));
    EXPECT_EQ(0x6u, CallSlot<unsigned>(bag, 42, 3u, 0));
    EXPECT_EQ(1, CallSlot<int>(bag, 46, other, 3u));
    EXPECT_EQ(0x6u, CallSlot<unsigned>(other, 42, 3u, 1));
    EXPECT_EQ(0, CallSlot<int>(other, 45, 3u));
    CallSlot<void>(bag, 44, 3u);
    EXPECT_EQ(0, CallSlot<int>(bag, 45, 3u));
    CallSlot<void>(bag, 41, 4u, 1u, 1);
    CallSlot<void>(bag, 43);
    EXPECT_EQ(0, CallSlot<int>(bag, 45, 4u));
}

TEST_F(BagSlots, EnumerationSlots)
{
    for (unsigned id : {20u, 10u}) {
        CallSlot<int>(bag, 8, id, static_cast<float>(id));
        CallSlot<int>(bag, 9, id, static_cast<Byte>(id));
        CallSlot<int>(bag, 10, id, id);
        CallSlot<int>(bag, 11, id, id == 10 ? L"ten" : L"twenty");
        CallSlot<int>(bag, 12, id, static_cast<int>(id));
    }
    unsigned id = 0;
    int i = 0;
    EXPECT_EQ(1, CallSlot<int>(bag, 47, &id, &i));
    EXPECT_EQ(10u, id);
    EXPECT_EQ(10, i);
    EXPECT_EQ(1, CallSlot<int>(bag, 48, &id, &i));
    EXPECT_EQ(20, i);
    EXPECT_EQ(0, CallSlot<int>(bag, 48, &id, &i));

    wchar_t text[8];
    EXPECT_EQ(1, CallSlot<int>(bag, 49, &id, text, 8u));
    EXPECT_STREQ(L"ten", text);
    EXPECT_EQ(1, CallSlot<int>(bag, 50, &id, text, 8u));
    EXPECT_STREQ(L"twenty", text);

    unsigned d = 0;
    EXPECT_EQ(1, CallSlot<int>(bag, 51, &id, &d));
    EXPECT_EQ(10u, d);
    EXPECT_EQ(1, CallSlot<int>(bag, 52, &id, &d));
    EXPECT_EQ(20u, d);

    Byte b = 0;
    EXPECT_EQ(1, CallSlot<int>(bag, 53, &id, &b));
    EXPECT_EQ(10, b);
    EXPECT_EQ(1, CallSlot<int>(bag, 54, &id, &b));
    EXPECT_EQ(20, b);

    float f = 0;
    EXPECT_EQ(1, CallSlot<int>(bag, 55, &id, &f));
    EXPECT_EQ(10.0f, f);
    EXPECT_EQ(1, CallSlot<int>(bag, 56, &id, &f));
    EXPECT_EQ(20.0f, f);
    EXPECT_EQ(20u, id);
}

// Watches one allocation for being freed.
void* g_watched = nullptr;
bool g_watchedFreed = false;

} // namespace

// The replacement pair notes when the watched storage is freed. Not inlined: the heap
// functions it uses would otherwise be matched against the callers' new expressions.
__attribute__((noinline)) void operator delete(void* p) noexcept
{
    if (p && p == g_watched)
        g_watchedFreed = true;
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

__attribute__((noinline)) void* operator new(std::size_t size)
{
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

namespace {

TEST(BagRelease, ReleaseSlotDeletesTheBag)
{
    auto* bag = new Kavio::CVariableParam2;
    bag->SetString(1, L"owned text");
    g_watched = bag;
    g_watchedFreed = false;
    CallSlot<void>(bag, 2, 0);
    EXPECT_TRUE(g_watchedFreed);
    g_watched = nullptr;
}

TEST(BagRelease, HolderFreesItsBag)
{
    g_watchedFreed = false;
    {
        Kavio::VariableParamHolder holder;
        holder->SetString(1, L"owned text");
        g_watched = holder.operator->();
    }
    EXPECT_TRUE(g_watchedFreed);
    g_watched = nullptr;
}

} // namespace
