// The checked slot call must pass calls whose callee pops what was pushed and
// fail those where the slot's real arity differs from the caller's.
#include "tests/support/SlotCall.h"

#include <windows.h>

#include <gtest/gtest-spi.h>

namespace {

struct Table {
    void* const* vtable;
};

int __attribute__((thiscall)) TwoInts(void*, int a, int b) { return a * 10 + b; }
int __attribute__((thiscall)) NoArgs(void*) { return 7; }
int __attribute__((stdcall)) ComStyle(void*, int a) { return a + 1; }
int __attribute__((cdecl)) Variadic(void*, int a, ...) { return a; }
double __attribute__((thiscall)) Half(void*, int a) { return a / 2.0; }
long long __attribute__((thiscall)) Wide(void*, int a) { return static_cast<long long>(a) << 32; }
int __attribute__((thiscall)) ReadRect(void*, RECT r) { return r.right - r.left; }

void* const kTable[] = {
    reinterpret_cast<void*>(&TwoInts), reinterpret_cast<void*>(&NoArgs),  reinterpret_cast<void*>(&ComStyle),
    reinterpret_cast<void*>(&Variadic), reinterpret_cast<void*>(&Half),   reinterpret_cast<void*>(&Wide),
    reinterpret_cast<void*>(&ReadRect),
};

Table g_object{kTable};

TEST(SlotCall, MatchingConventionsPass)
{
    EXPECT_EQ(12, kvltest::CallSlot<int>(&g_object, 0, 1, 2));
    EXPECT_EQ(7, kvltest::CallSlot<int>(&g_object, 1));
    EXPECT_EQ(5, kvltest::CallStdSlot<int>(&g_object, 2, 4));
    EXPECT_EQ(3, kvltest::CallCdeclSlot<int>(&g_object, 3, 3, 9, 9));
    EXPECT_DOUBLE_EQ(1.5, kvltest::CallSlot<double>(&g_object, 4, 3));
    EXPECT_EQ(5LL << 32, kvltest::CallSlot<long long>(&g_object, 5, 5));
    EXPECT_EQ(30, kvltest::CallSlot<int>(&g_object, 6, RECT{10, 0, 40, 5}));
}

TEST(SlotCall, WrongArgumentCountFails)
{
    EXPECT_NONFATAL_FAILURE(kvltest::CallSlot<int>(&g_object, 0, 1), "popped 8 bytes");
    EXPECT_NONFATAL_FAILURE(kvltest::CallSlot<int>(&g_object, 1, 1, 2, 3, 4), "popped 0 bytes");
    EXPECT_NONFATAL_FAILURE(kvltest::CallSlot<int>(&g_object, 2, 4), "popped 8 bytes");
    EXPECT_NONFATAL_FAILURE(kvltest::CallCdeclSlot<int>(&g_object, 0, 1, 2), "popped 8 bytes");
}

} // namespace
