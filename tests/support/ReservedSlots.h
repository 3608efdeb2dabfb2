// The reserved slots of a table, checked the way a shifted table cannot pass:
// each one is called through kvltest::CallSlot with the argument count its table
// gives (a slot that pops another count fails the stack check), answers 0 where
// it answers, and reports its own name to the host logger (a slot moved by one
// reports the neighbour's name). Written here independently of include/kavio/.
#pragma once

#include "tests/support/PublishedServices.h"
#include "tests/support/SlotCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvltest {

struct ReservedSlot {
    int slot;
    int arguments; // ints, pushed by the caller, popped by the slot
    bool answers;  // answers 0
    const wchar_t* name;
};

// The core table's reserved positions (0-61).
inline const std::vector<ReservedSlot>& CoreReservedSlots()
{
    static const std::vector<ReservedSlot> slots = {
        {15, 0, false, L"Reserved15"}, {16, 0, true, L"Reserved16"},  {17, 0, true, L"Reserved17"},
        {23, 0, true, L"Reserved23"},  {26, 0, true, L"Reserved26"},  {28, 0, true, L"Reserved28"},
        {29, 0, true, L"Reserved29"},  {34, 0, true, L"Reserved34"},  {35, 0, true, L"Reserved35"},
        {36, 0, true, L"Reserved36"},  {37, 0, true, L"Reserved37"},  {38, 0, true, L"Reserved38"},
        {39, 1, false, L"Reserved39"}, {40, 0, true, L"Reserved40"},  {42, 0, true, L"Reserved42"},
        {43, 1, false, L"Reserved43"}, {46, 0, true, L"Reserved46"},  {47, 4, false, L"Reserved47"},
        {49, 1, true, L"Reserved49"},  {58, 3, true, L"Reserved58"},
    };
    return slots;
}

// IComponent's reserved slots 5-7.
inline const std::vector<ReservedSlot>& ComponentReservedSlots()
{
    static const std::vector<ReservedSlot> slots = {
        {5, 0, false, L"Reserved5"}, {6, 0, false, L"Reserved6"}, {7, 0, false, L"Reserved7"}};
    return slots;
}

namespace detail {

inline int CallReserved(void* table, const ReservedSlot& r)
{
    const int a = 0x11, b = 0x22, c = 0x33, d = 0x44;
    if (!r.answers) {
        switch (r.arguments) {
        case 0: CallSlot<void>(table, r.slot); return 0;
        case 1: CallSlot<void>(table, r.slot, a); return 0;
        case 3: CallSlot<void>(table, r.slot, a, b, c); return 0;
        case 4: CallSlot<void>(table, r.slot, a, b, c, d); return 0;
        }
    } else {
        switch (r.arguments) {
        case 0: return CallSlot<int>(table, r.slot);
        case 1: return CallSlot<int>(table, r.slot, a);
        case 3: return CallSlot<int>(table, r.slot, a, b, c);
        case 4: return CallSlot<int>(table, r.slot, a, b, c, d);
        }
    }
    ADD_FAILURE() << "no call with " << r.arguments << " arguments";
    return -1;
}

} // namespace detail

// `owner` is what the report names before " Function(": "Control:(<full name>)"
// or "Component:(<id>)".
inline void ExpectReservedSlots(void* table, const std::vector<ReservedSlot>& slots, const std::wstring& owner)
{
    for (const ReservedSlot& r : slots) {
        PublishedServices().Logger().Clear();
        const int answer = detail::CallReserved(table, r);
        if (r.answers) {
            EXPECT_EQ(answer, 0) << "slot " << r.slot;
        }
        std::vector<std::wstring> texts;
        for (const auto& line : PublishedServices().Logger().Lines())
            texts.push_back(std::to_wstring(line.level) + L":" + line.text);
        EXPECT_EQ(texts, (std::vector<std::wstring>{L"0:" + owner + L" Function(" + r.name + L") UnImplemented!"}))
            << "slot " << r.slot;
    }
    PublishedServices().Logger().Clear();
}

} // namespace kvltest
