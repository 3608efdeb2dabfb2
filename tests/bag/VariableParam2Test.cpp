// Behaviour of the bag through its interface: absent values, string capacity, the shared
// enumeration position, flag semantics, copying and the holder.
#include "framework/bag/VariableParam2.h"
#include "framework/bag/VariableParamHolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Kavio::CVariableParam2;
using Kavio::IVariableParam;

namespace {

TEST(Bag, NullStringIsRefused)
{
    CVariableParam2 bag;
    EXPECT_EQ(0, bag.SetString(5, nullptr));
    EXPECT_EQ(0, bag.HasString(5));
    EXPECT_EQ(nullptr, bag.GetStringPtr(5));
}

TEST(Bag, TypesUnderOneIdAreIndependent)
{
    CVariableParam2 bag;
    bag.SetInt(5, 7);
    bag.SetString(5, L"five");
    bag.SetFlags(5, 1, 1);
    EXPECT_EQ(7, bag.GetInt(5, 1));
    EXPECT_EQ(0, bag.HasInt(5));
    EXPECT_EQ(1, bag.HasString(5));
    EXPECT_EQ(1, bag.HasFlags(5));
    EXPECT_EQ(0, bag.HasDword(5));
}

TEST(Bag, AbsentValuesReadAsZero)
{
    CVariableParam2 bag;
    EXPECT_EQ(0, bag.GetInt(9, 1));
    EXPECT_FALSE(bag.GetBool(9, 1));
    EXPECT_EQ(0u, bag.GetDword(9, 1));
    EXPECT_EQ(0.0f, bag.GetFloat(9, 1));
    EXPECT_EQ(0u, bag.GetFlags(9, 1));
    bag.SetInt(8, 1);
    EXPECT_EQ(0, bag.GetInt(9, 1));
    EXPECT_EQ(1, bag.HasInt(8));
    EXPECT_EQ(0, bag.HasInt(9));
}

// The boolean is a byte: whatever byte goes in comes out, also through a copy and
// an enumeration (an alpha value travels in it).
TEST(Bag, BooleanBytesComeBackAsTheyWent)
{
    for (Kavio::BagBool byte : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF}) {
        CVariableParam2 bag;
        bag.SetBool(3, byte);
        EXPECT_EQ(byte, bag.GetBool(3, 0)) << int(byte);
        CVariableParam2 copy;
        bag.CopyAllTo(&copy, 1);
        EXPECT_EQ(byte, copy.GetBool(3, 0)) << int(byte);
        unsigned id = 0;
        Kavio::BagBool seen = 0x55;
        ASSERT_EQ(1, copy.FirstBool(&id, &seen));
        EXPECT_EQ(byte, seen) << int(byte);
    }
}

TEST(Bag, GetStringCopiesOnlyWhenTheTextFitsWithItsTerminator)
{
    struct Case { unsigned capacity; bool copied; } cases[] = {{0, false}, {10, false}, {11, true}, {64, true}};
    for (const Case& c : cases) {
        CVariableParam2 bag;
        bag.SetString(1, L"0123456789");
        wchar_t buffer[64];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        bag.GetString(1, buffer, c.capacity, 1);
        if (c.copied) {
            EXPECT_STREQ(L"0123456789", buffer) << c.capacity;
            EXPECT_EQ(0, bag.HasString(1)) << c.capacity;
        } else {
            EXPECT_EQ(L'#', buffer[0]) << c.capacity;
            EXPECT_EQ(1, bag.HasString(1)) << c.capacity;
        }
    }
}

TEST(Bag, GetStringIgnoresNullBufferAndAbsentId)
{
    CVariableParam2 bag;
    wchar_t buffer[4] = L"xy";
    bag.GetString(1, buffer, 4, 1);
    EXPECT_STREQ(L"xy", buffer);
    bag.SetString(1, L"a");
    bag.GetString(1, nullptr, 4, 1);
    EXPECT_EQ(1, bag.HasString(1));
    bag.GetString(2, buffer, 4, 1);
    EXPECT_STREQ(L"xy", buffer);
}

TEST(Bag, StringLengthOfAbsentAndEmptyTexts)
{
    CVariableParam2 bag;
    bag.SetString(1, L"");
    EXPECT_EQ(0, bag.GetStringLength(1));
    EXPECT_EQ(0, bag.GetStringLength(2));
    EXPECT_EQ(1, bag.HasString(1));
    EXPECT_EQ(0, bag.HasString(2));
}

TEST(Bag, StringsAreOwnedCopies)
{
    CVariableParam2 bag;
    std::wstring text = L"before";
    bag.SetString(1, text.c_str());
    text.assign(L"after!");
    EXPECT_STREQ(L"before", bag.GetStringPtr(1));
    bag.SetString(1, L"replaced");
    EXPECT_STREQ(L"replaced", bag.GetStringPtr(1));
    bag.RemoveString(1);
    EXPECT_EQ(nullptr, bag.GetStringPtr(1));
}

TEST(Bag, IdsOrderAsUnsigned)
{
    CVariableParam2 bag;
    bag.SetInt(0x80000000u, 2);
    bag.SetInt(0x7FFFFFFFu, 1);
    bag.SetInt(1, 0);
    unsigned id = 0;
    int value = -1;
    std::vector<unsigned> ids;
    for (int more = bag.FirstInt(&id, &value); more; more = bag.NextInt(&id, &value))
        ids.push_back(id);
    EXPECT_EQ((std::vector<unsigned>{1, 0x7FFFFFFFu, 0x80000000u}), ids);
}

// Each enumeration of a type runs on the one position every type shares.
class SharedPosition : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (unsigned id : {1u, 2u, 3u})
            bag.SetInt(id, static_cast<int>(id) * 10);
        bag.SetDword(100, 1);
    }
    CVariableParam2 bag;
    unsigned id = 0;
    int value = 0;
};

TEST_F(SharedPosition, FirstOfAnotherTypeRewindsIt)
{
    ASSERT_EQ(1, bag.FirstInt(&id, &value));
    ASSERT_EQ(1, bag.NextInt(&id, &value));
    unsigned dword = 0;
    ASSERT_EQ(1, bag.FirstDword(&id, &dword));
    EXPECT_EQ(1, bag.NextInt(&id, &value));
    EXPECT_EQ(2u, id);
    EXPECT_EQ(20, value);
}

TEST_F(SharedPosition, SurvivesClearAll)
{
    ASSERT_EQ(1, bag.FirstInt(&id, &value));
    bag.ClearAll();
    EXPECT_EQ(0, bag.NextInt(&id, &value));
    bag.SetInt(30, 3);
    bag.SetInt(10, 1);
    bag.SetInt(20, 2);
    EXPECT_EQ(1, bag.NextInt(&id, &value));
    EXPECT_EQ(20u, id);
}

TEST_F(SharedPosition, NextOnAMissingMapLeavesIt)
{
    ASSERT_EQ(1, bag.FirstInt(&id, &value));
    float f;
    Kavio::BagBool b;
    wchar_t text[4];
    EXPECT_EQ(0, bag.NextFloat(&id, &f));
    EXPECT_EQ(0, bag.NextBool(&id, &b));
    EXPECT_EQ(0, bag.NextString(&id, text, 4));
    EXPECT_EQ(1, bag.NextInt(&id, &value));
    EXPECT_EQ(2u, id);
}

TEST_F(SharedPosition, FirstOnAMissingMapStillRewinds)
{
    ASSERT_EQ(1, bag.FirstInt(&id, &value));
    ASSERT_EQ(1, bag.NextInt(&id, &value));
    float f;
    EXPECT_EQ(0, bag.FirstFloat(&id, &f));
    EXPECT_EQ(1, bag.NextInt(&id, &value));
    EXPECT_EQ(1u, id);
}

TEST_F(SharedPosition, EndStaysAtTheEnd)
{
    ASSERT_EQ(1, bag.FirstInt(&id, &value));
    ASSERT_EQ(1, bag.NextInt(&id, &value));
    ASSERT_EQ(1, bag.NextInt(&id, &value));
    EXPECT_EQ(0, bag.NextInt(&id, &value));
    EXPECT_EQ(3u, id);
    bag.SetInt(4, 40);
    EXPECT_EQ(1, bag.NextInt(&id, &value));
    EXPECT_EQ(4u, id);
}

TEST(Bag, EnumerationSkipsNullOutPointers)
{
    CVariableParam2 bag;
    bag.SetInt(1, 1);
    bag.SetInt(2, 2);
    bag.SetString(3, L"c");
    wchar_t text[4];
    EXPECT_EQ(1, bag.FirstInt(nullptr, nullptr));
    unsigned id = 0;
    EXPECT_EQ(1, bag.NextInt(&id, nullptr));
    EXPECT_EQ(2u, id);
    EXPECT_EQ(1, bag.FirstString(nullptr, text, 4));
    EXPECT_STREQ(L"c", text);
}

TEST(BagStrings, TextThatDoesNotFitIsRetriedByNext)
{
    CVariableParam2 bag;
    bag.SetString(7, L"longer text");
    bag.SetString(8, L"b");
    unsigned id = 0;
    wchar_t small[4] = L"old";
    EXPECT_EQ(0, bag.FirstString(&id, small, 4));
    EXPECT_EQ(7u, id);
    EXPECT_STREQ(L"old", small);
    wchar_t large[32];
    id = 0;
    EXPECT_EQ(1, bag.NextString(&id, large, 32));
    EXPECT_EQ(7u, id);
    EXPECT_STREQ(L"longer text", large);
    EXPECT_EQ(1, bag.NextString(&id, large, 32));
    EXPECT_EQ(8u, id);
}

TEST(BagStrings, NullBufferFailsFirstAndNext)
{
    CVariableParam2 bag;
    bag.SetString(1, L"a");
    bag.SetString(2, L"b");
    unsigned id = 0;
    wchar_t text[4];
    EXPECT_EQ(0, bag.FirstString(&id, nullptr, 4));
    ASSERT_EQ(1, bag.FirstString(&id, text, 4));
    EXPECT_EQ(0, bag.NextString(&id, nullptr, 4));
    EXPECT_EQ(1, bag.NextString(&id, text, 4));
    EXPECT_STREQ(L"b", text);
}

TEST(BagStrings, EmptyMapEnumeratesNothing)
{
    CVariableParam2 bag;
    bag.SetString(1, L"a");
    bag.RemoveString(1);
    unsigned id = 0;
    wchar_t text[4];
    EXPECT_EQ(0, bag.FirstString(&id, text, 4));
    EXPECT_EQ(0, bag.NextString(&id, text, 4));
}

TEST(BagFlags, SetWithZeroSwitchAnds)
{
    CVariableParam2 bag;
    struct Step { unsigned bits; int set; unsigned expected; } steps[] = {
        {0x6, 0, 0x6}, // absent: stored as given, whatever the switch
        {0x3, 0, 0x2}, // present, switch 0: AND
        {0x8, 1, 0xA}, // present, switch on: OR
        {0x0, 0, 0x0},
    };
    for (const Step& s : steps) {
        bag.SetFlags(3, s.bits, s.set);
        EXPECT_EQ(s.expected, bag.GetFlags(3, 0)) << s.bits << "/" << s.set;
    }
    EXPECT_EQ(0u, bag.GetFlags(3, 1));
    EXPECT_EQ(0, bag.HasFlags(3));
}

// A bag that logs the calls made on it through the interface, then stores as usual.
class RecordingBag : public CVariableParam2 {
public:
    std::vector<std::wstring> calls;

    int SetFloat(unsigned id, float v) override { return Log(L"float", id, CVariableParam2::SetFloat(id, v)); }
    int SetBool(unsigned id, Kavio::BagBool v) override { return Log(L"bool", id, CVariableParam2::SetBool(id, v)); }
    int SetDword(unsigned id, unsigned v) override { return Log(L"dword", id, CVariableParam2::SetDword(id, v)); }
    int SetString(unsigned id, const wchar_t* v) override { return Log(L"string", id, CVariableParam2::SetString(id, v)); }
    int SetInt(unsigned id, int v) override { return Log(L"int", id, CVariableParam2::SetInt(id, v)); }
    void ClearAll() override
    {
        calls.push_back(L"ClearAll");
        CVariableParam2::ClearAll();
    }
    void ClearAllFlags() override
    {
        calls.push_back(L"ClearAllFlags");
        CVariableParam2::ClearAllFlags();
    }
    int HasFlags(unsigned id) override { return Log(L"HasFlags", id, CVariableParam2::HasFlags(id)); }
    void SetFlags(unsigned id, unsigned bits, int set) override
    {
        calls.push_back(L"flags " + std::to_wstring(id) + L" set " + std::to_wstring(set));
        CVariableParam2::SetFlags(id, bits, set);
    }

private:
    int Log(const wchar_t* what, unsigned id, int result)
    {
        calls.push_back(std::wstring(what) + L" " + std::to_wstring(id));
        return result;
    }
};

TEST(BagCopy, CopyAllToOrder)
{
    CVariableParam2 source;
    source.SetString(2, L"s");
    source.SetFloat(4, 1);
    source.SetDword(3, 1);
    source.SetBool(6, true);
    source.SetInt(9, 1);
    source.SetInt(1, 1);
    source.SetFlags(5, 1, 1);
    RecordingBag destination;
    source.CopyAllTo(&destination, 1);
    const std::vector<std::wstring> expected = {
        L"ClearAll", L"ClearAllFlags", L"int 1", L"int 9", L"bool 6", L"float 4",
        L"dword 3", L"string 2", L"flags 5 set 1", L"HasFlags 5",
    };
    EXPECT_EQ(expected, destination.calls);
}

TEST(BagCopy, SettersAndSetValueGoThroughTheInterface)
{
    RecordingBag bag;
    IVariableParam& b = bag;
    b.SetValue(1, 1);
    b.SetValue(2, L"x");
    b.SetValue(3, 1u);
    b.SetValue(4, Kavio::BagBool{1});
    b.SetValue(5, 1.0f);
    const std::vector<std::wstring> expected = {L"int 1", L"string 2", L"dword 3", L"bool 4", L"float 5"};
    EXPECT_EQ(expected, bag.calls);
}

TEST(BagCopy, CopyAllToWithoutClearMerges)
{
    CVariableParam2 source;
    source.SetInt(1, 10);
    source.SetString(1, L"new");
    source.SetFlags(1, 0x1, 1);
    CVariableParam2 destination;
    destination.SetInt(1, 99);
    destination.SetInt(2, 2);
    destination.SetString(1, L"old");
    destination.SetFlags(1, 0x4, 1);
    destination.SetFlags(2, 0x8, 1);

    source.CopyAllTo(&destination, 0);
    EXPECT_EQ(10, destination.GetInt(1, 0));
    EXPECT_EQ(2, destination.GetInt(2, 0));
    EXPECT_STREQ(L"new", destination.GetStringPtr(1));
    EXPECT_EQ(0x5u, destination.GetFlags(1, 0));
    EXPECT_EQ(0x8u, destination.GetFlags(2, 0));

    source.CopyAllTo(&destination, 1);
    EXPECT_EQ(0, destination.HasInt(2));
    EXPECT_EQ(0, destination.HasFlags(2));
    EXPECT_EQ(0x1u, destination.GetFlags(1, 0));
    EXPECT_EQ(10, destination.GetInt(1, 0));
}

TEST(BagCopy, OntoItself)
{
    CVariableParam2 bag;
    bag.SetInt(1, 1);
    bag.SetString(2, L"two");
    bag.SetBool(3, true);
    bag.SetFlags(4, 0x3, 1);

    bag.CopyAllTo(&bag, 0);
    EXPECT_EQ(1, bag.GetInt(1, 0));
    EXPECT_STREQ(L"two", bag.GetStringPtr(2));
    EXPECT_EQ(0x3u, bag.GetFlags(4, 0));

    bag.CopyAllTo(&bag, 1);
    unsigned id;
    int value;
    EXPECT_EQ(0, bag.FirstInt(&id, &value));
    EXPECT_EQ(0, bag.HasString(2));
    EXPECT_EQ(0, bag.HasBool(3));
    EXPECT_EQ(0, bag.HasFlags(4));
}

TEST(BagCopy, NullDestinationOrAbsentValueCopiesNothing)
{
    CVariableParam2 bag;
    bag.SetInt(1, 1);
    bag.SetBool(1, true);
    bag.SetDword(1, 1);
    bag.SetFloat(1, 1);
    bag.SetString(1, L"a");
    bag.SetFlags(1, 1, 1);
    bag.CopyAllTo(nullptr, 1);
    using Copy = int (IVariableParam::*)(IVariableParam*, unsigned);
    const Copy copies[] = {&IVariableParam::CopyInt, &IVariableParam::CopyBool, &IVariableParam::CopyDword,
                           &IVariableParam::CopyFloat, &IVariableParam::CopyString, &IVariableParam::CopyFlags};
    CVariableParam2 destination;
    for (Copy copy : copies) {
        EXPECT_EQ(0, (bag.*copy)(nullptr, 1));
        EXPECT_EQ(0, (bag.*copy)(&destination, 2));
        EXPECT_EQ(1, (bag.*copy)(&destination, 1));
    }
    EXPECT_EQ(1, bag.HasInt(1));
}

TEST(BagHolder, OwnsOneBag)
{
    Kavio::VariableParamHolder holder;
    IVariableParam* bag = holder;
    ASSERT_NE(nullptr, bag);
    EXPECT_EQ(bag, holder.operator->());
    holder->SetInt(1, 5);
    EXPECT_EQ(5, bag->GetInt(1, 0));
    EXPECT_EQ(282, holder->GetComponentID());
}

} // namespace
