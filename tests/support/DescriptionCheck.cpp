#include "tests/support/DescriptionCheck.h"

#include "tests/support/SlotCall.h"

#include <kavio/SelfDescription.h>

#include <gtest/gtest.h>

#include <cstring>

namespace kvltest {

namespace {

template <class Fn>
Fn Export(HMODULE library, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

unsigned U32(const BYTE* record, size_t offset)
{
    unsigned value;
    std::memcpy(&value, record + offset, 4);
    return value;
}

const wchar_t* Text(const BYTE* record, size_t offset)
{
    return reinterpret_cast<const wchar_t*>(record + offset);
}

} // namespace

const std::vector<DescribedRow> kWindowPropertyRows = {
    {0x100010, 7, L"Background", 0, L"imageset", L"COLOR:0xc0c0c0;"},
    {0x10010B, 5, L"LayeredWindow", 0, L"bool", L"false"},
    {0x100108, 1, L"RegionSet", 0, L"string", L""},
    {0x100015, 15, L"TransColor", 0, L"color", L""},
    {0x100100, 5, L"SizeBox", 0, L"bool", L"false"},
    {0x10011F, 5, L"EnableMaxiForSizeBox", 0, L"bool", L"true"},
    {0x10010D, 5, L"TaskMenu", 0, L"bool", L"false"},
    {0x100101, 5, L"AlwaysOnTop", 0, L"bool", L"false"},
    {0x10011B, 5, L"AlwaysOnBottom", 0, L"bool", L"false"},
    {0x100103, 0, L"CaptionHeight", 0, L"int", L"0"},
    {0x101A02, 1, L"Caption", 0, L"string", L""},
    {0x100109, 1, L"Icon", 0, L"resfile", L""},
};

void ExpectDescription(HMODULE library, unsigned componentId, const wchar_t* name, const wchar_t* category,
                       const std::vector<DescribedRow>& rows)
{
    auto describe = Export<Kavio::ISelfDescription* (*)()>(library, "GetSelfDescription");
    ASSERT_NE(describe, nullptr);
    Kavio::ISelfDescription* description = describe();
    ASSERT_NE(description, nullptr);
    const Kavio::ComponentDescRecord* component = nullptr;
    for (int i = 0; i < description->GetComponentCount(); ++i) {
        const Kavio::ComponentDescRecord* record = description->GetComponent(static_cast<unsigned>(i));
        if (record && record->componentId == componentId)
            component = record;
    }
    ASSERT_NE(component, nullptr);
    EXPECT_STREQ(component->name, name);
    EXPECT_STREQ(component->category, category);
    description->SelectComponent(componentId);
    EXPECT_EQ(description->GetItemCount(), static_cast<int>(rows.size()));
    for (unsigned i = 0; i < rows.size() && static_cast<int>(i) < description->GetItemCount(); ++i) {
        const DescribedRow& row = rows[i];
        const Kavio::ItemDescRecord* item = description->GetItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->id, row.id) << i;
        EXPECT_EQ(item->valueType, row.valueType) << i;
        EXPECT_STREQ(item->name, row.name) << i;
        EXPECT_EQ(item->kind, row.kind) << i;
        EXPECT_STREQ(item->typeName, row.typeName) << i;
        EXPECT_STREQ(item->defaultText, row.defaultText) << i;
    }
    description->ClearSelection();
}

void ExpectRawDescription(HMODULE library, unsigned componentId, const wchar_t* name, const wchar_t* category,
                          const std::vector<DescribedRow>& rows)
{
    enum { GetComponentCount = 0, GetComponent = 1, SelectComponent = 2, ClearSelection = 3, GetItemCount = 4, GetItem = 5 };
    auto describe = Export<void* (*)()>(library, "GetSelfDescription");
    ASSERT_NE(describe, nullptr);
    void* description = describe();
    ASSERT_NE(description, nullptr);
    const BYTE* component = nullptr;
    for (int i = 0; i < CallSlot<int>(description, GetComponentCount); ++i) {
        const auto* record = CallSlot<const BYTE*>(description, GetComponent, static_cast<unsigned>(i));
        if (record && U32(record, 4) == componentId)
            component = record;
    }
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(U32(component, 0), 264u);
    EXPECT_STREQ(Text(component, 8), name);
    EXPECT_STREQ(Text(component, 136), category);

    CallSlot<void>(description, SelectComponent, componentId);
    ASSERT_EQ(CallSlot<int>(description, GetItemCount), static_cast<int>(rows.size()));
    for (unsigned i = 0; i < rows.size(); ++i) {
        const DescribedRow& row = rows[i];
        const auto* item = CallSlot<const BYTE*>(description, GetItem, i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(U32(item, 0), 1184u) << i;
        EXPECT_EQ(U32(item, 4), row.id) << i;
        EXPECT_EQ(U32(item, 8), row.valueType) << i;
        EXPECT_STREQ(Text(item, 12), row.name) << i;
        EXPECT_EQ(U32(item, 140), row.kind) << i;
        EXPECT_STREQ(Text(item, 144), row.typeName) << i;
        EXPECT_STREQ(Text(item, 664), row.defaultText) << i;
    }
    CallSlot<void>(description, ClearSelection);
}

} // namespace kvltest
