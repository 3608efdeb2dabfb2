// The registry as the host reads it (slots by index, records by byte offset) and as
// the control descriptions fill it (duplicates, selection, localization items, text
// cutting, the window properties).
#include "framework/describe/ControlDescriber.h"
#include "framework/describe/SelfDescription.h"
#include "tests/support/SlotCall.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using kvltest::CallSlot;

using Kavio::ControlDescriber;
using Kavio::CSelfDescription;
using Kavio::ItemDescRecord;

namespace {

// Two distinct component ids, one for each describer in the fixture, so a test can tell which
// component an item ended up in.
constexpr unsigned IdA = 0x01F00004, IdB = 0x01F0000D;

// Field readers by byte offset, independent of the record declarations.
uint32_t U32(const void* record, size_t offset)
{
    // The bytes are copied out because a cast to uint32_t* would read through a type the record
    // may not have and assume alignment.
    uint32_t value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, 4);
    return value;
}

// Reads up to the first terminator, so it relies on the field being terminated. Offsets are in
// bytes, not characters: with a 2-byte wchar_t a 64-character field starting at 8 ends at 136.
std::wstring Text(const void* record, size_t offset)
{
    return reinterpret_cast<const wchar_t*>(static_cast<const char*>(record) + offset);
}

// Each test gets a new fixture object and so starts with an empty registry and no selection. The
// registry is declared before the describers because members are built in declaration order and
// both describers take a reference to it.
class Registry : public ::testing::Test {
protected:
    // Lists the ids of the selected component's items in stored order; with nothing selected the
    // count is 0 and the result is empty.
    std::vector<unsigned> ItemIds()
    {
        std::vector<unsigned> ids;
        for (unsigned i = 0; i < static_cast<unsigned>(registry.GetItemCount()); ++i)
            ids.push_back(registry.GetItem(i)->id);
        return ids;
    }

    CSelfDescription registry;
    ControlDescriber a{IdA, registry};
    ControlDescriber b{IdB, registry};
    // The cast to the interface comes before the conversion to void*: slot calls need the address
    // of the interface subobject, which need not be the start of the whole object.
    void* raw = static_cast<Kavio::ISelfDescription*>(&registry);
};

TEST_F(Registry, HostReadsSlotsAndRecordLayout)
{
    a.DescribeComponent(L"ImageBox", L"图片");
    a.DescribeProperty(0x1100001, 5, L"Stretch", L"bool", L"true");
    b.DescribeComponent(L"ChatView", L"聊天公屏");
    a.DescribeEvent(42, L"OnClick"); // b is selected: joins b

    EXPECT_EQ(2, CallSlot<int>(raw, 0));
    // Slot 1 takes a position, not an id. With two components, index 1 is the last valid one and
    // index 2 gives null.
    const void* component = CallSlot<const void*>(raw, 1, 0u);
    ASSERT_NE(nullptr, component);
    // 264 bytes are two 4-byte numbers and two 64-character texts of 128 bytes each: 4 + 4 + 128 +
    // 128.
    EXPECT_EQ(264u, U32(component, 0));
    EXPECT_EQ(IdA, U32(component, 4));
    EXPECT_EQ(L"ImageBox", Text(component, 8));
    EXPECT_EQ(L"图片", Text(component, 136));
    EXPECT_EQ(nullptr, CallSlot<const void*>(raw, 1, 2u));

    // The one item counted here is b's event. After a is selected the count is 1 again, so the id
    // check below, not the count, proves that the selection moved.
    EXPECT_EQ(1, CallSlot<int>(raw, 4));
    CallSlot<void>(raw, 2, IdA);
    ASSERT_EQ(1, CallSlot<int>(raw, 4));
    const void* item = CallSlot<const void*>(raw, 5, 0u);
    ASSERT_NE(nullptr, item);
    // The offsets add up to this size: three numbers take 12 bytes, the name 128 (to 140), the
    // kind 4 (to 144), then two 260-character texts of 520 bytes each (to 664 and 1184).
    EXPECT_EQ(1184u, U32(item, 0));
    EXPECT_EQ(0x1100001u, U32(item, 4));
    EXPECT_EQ(5u, U32(item, 8));
    EXPECT_EQ(L"Stretch", Text(item, 12));
    EXPECT_EQ(0u, U32(item, 140));
    EXPECT_EQ(L"bool", Text(item, 144));
    EXPECT_EQ(L"true", Text(item, 664));
    EXPECT_EQ(nullptr, CallSlot<const void*>(raw, 5, 1u));

    // Slot 3 clears the selection. The items stay stored, but count and lookup answer as if there
    // were none.
    CallSlot<void>(raw, 3);
    EXPECT_EQ(0, CallSlot<int>(raw, 4));
    EXPECT_EQ(nullptr, CallSlot<const void*>(raw, 5, 0u));
}

TEST_F(Registry, OutOfRangeAndEmptySelection)
{
    EXPECT_EQ(0, registry.GetComponentCount());
    EXPECT_EQ(nullptr, registry.GetComponent(0));
    EXPECT_EQ(0, registry.GetItemCount());
    a.DescribeComponent(L"A", L"");
    a.DescribeProperty(1, 0, L"p", L"int", L"0");
    EXPECT_EQ(nullptr, registry.GetComponent(1));
    // The largest unsigned index would become -1 if compared as a signed int and pass a check
    // against the upper bound alone.
    EXPECT_EQ(nullptr, registry.GetComponent(0xFFFFFFFFu));
    EXPECT_EQ(nullptr, registry.GetItem(1));
    EXPECT_EQ(nullptr, registry.GetItem(0xFFFFFFFFu));
    // Selecting an unknown id drops the earlier selection instead of keeping it; selecting IdA
    // afterwards finds its item still there.
    registry.SelectComponent(0x12345);
    EXPECT_EQ(0, registry.GetItemCount());
    EXPECT_EQ(nullptr, registry.GetItem(0));
    registry.SelectComponent(IdA);
    EXPECT_EQ(1, registry.GetItemCount());
    registry.ClearSelection();
    EXPECT_EQ(nullptr, registry.GetItem(0));
}

TEST_F(Registry, SelectionStaysOnTheLastDescribedComponent)
{
    a.DescribeComponent(L"A", L"");
    a.DescribeProperty(1, 0, L"p", L"int", L"");
    b.DescribeComponent(L"B", L"");
    // Both components use item id 1: ids have to be unique within one component, not across the
    // registry.
    b.DescribeProperty(1, 0, L"p", L"int", L"");
    b.DescribeProperty(2, 0, L"q", L"int", L"");
    EXPECT_EQ(2, registry.GetItemCount());
    registry.SelectComponent(IdA);
    EXPECT_EQ(1, registry.GetItemCount());
}

TEST_F(Registry, DuplicateComponentKeepsTheFirstAndSelectsIt)
{
    a.DescribeComponent(L"First", L"one");
    a.DescribeProperty(1, 0, L"p", L"int", L"");
    b.DescribeComponent(L"B", L"");
    // The repeated id adds no component and changes no text, but it moves the selection from b
    // back to a, so the property q joins p in the first record.
    a.DescribeComponent(L"Second", L"two");
    a.DescribeProperty(2, 0, L"q", L"int", L"");

    ASSERT_EQ(2, registry.GetComponentCount());
    EXPECT_EQ(std::wstring(L"First"), registry.GetComponent(0)->name);
    EXPECT_EQ(std::wstring(L"one"), registry.GetComponent(0)->category);
    EXPECT_EQ((std::vector<unsigned>{1, 2}), ItemIds());
    // B must be empty: had the repeated description left the selection alone, q would be here.
    registry.SelectComponent(IdB);
    EXPECT_EQ(0, registry.GetItemCount());
}

TEST_F(Registry, AddingAComponentDoesNotMoveTheSelection)
{
    // The record goes straight to the registry, without the describer, which would also select the
    // component. It is zeroed first, so both texts are empty.
    Kavio::ComponentDescRecord record{};
    record.size = Kavio::ComponentDescRecordSize;
    record.componentId = IdB;
    registry.AddComponent(&record);
    // With nothing selected the item has no owner and is dropped; it is not held back for a later
    // selection.
    a.DescribeProperty(1, 0, L"dropped: nothing selected", L"int", L"");
    registry.SelectComponent(IdB);
    EXPECT_EQ(0, registry.GetItemCount());

    a.DescribeComponent(L"A", L"");
    // The same record is reused under a new id while A is selected. The next property must land in
    // A, not in the component just added.
    record.componentId = 0x01F00005;
    registry.AddComponent(&record);
    a.DescribeProperty(1, 0, L"p", L"int", L"");
    EXPECT_EQ((std::vector<unsigned>{1}), ItemIds());
    // Null records are ignored, so the counts stay at three components and one item.
    registry.AddComponent(nullptr);
    registry.AddItem(nullptr);
    EXPECT_EQ(3, registry.GetComponentCount());
    EXPECT_EQ(1, registry.GetItemCount());
}

// Sequences of items under one id: the first wins, except that one localization item
// may join a property or event.
TEST_F(Registry, ItemsSharingAnId)
{
    // These values name the calls to make and are not record kinds: Localization is 2 here, while
    // its items are stored with kind 3.
    enum Add { Property, Event, Localization };
    // Each row gives the calls in order and the kinds that remain. For Property, Localization,
    // Property the first two stay and the third is refused, giving 0 and 3. The exception works
    // one way: a localization item that comes first keeps a later property out.
    struct Case { std::vector<Add> adds; std::vector<unsigned> keptKinds; } cases[] = {
        {{Property, Property}, {0}},
        {{Property, Event}, {0}},
        {{Event, Property}, {1}},
        {{Property, Localization}, {0, 3}},
        {{Event, Localization}, {1, 3}},
        {{Property, Localization, Localization}, {0, 3}},
        {{Property, Localization, Property}, {0, 3}},
        {{Localization, Property}, {3}},
        {{Localization, Localization}, {3}},
    };
    // DescribeEvent takes the bare code and adds the base itself, while the other two calls take
    // the full id, so all three end up with the same id.
    constexpr unsigned Code = 5;
    for (const Case& c : cases) {
        CSelfDescription fresh;
        const ControlDescriber describe(IdA, fresh);
        describe.DescribeComponent(L"A", L"");
        for (Add add : c.adds) {
            if (add == Property)
                describe.DescribeProperty(Kavio::EventItemIdBase + Code, 1, L"p", L"string", L"");
            else if (add == Event)
                describe.DescribeEvent(Code, L"e");
            else
                describe.DescribeLocalizationItem(Kavio::EventItemIdBase + Code, L"l");
        }
        std::vector<unsigned> kinds;
        for (int i = 0; i < fresh.GetItemCount(); ++i)
            kinds.push_back(fresh.GetItem(i)->kind);
        // The pointer difference is the row's zero-based index, which identifies the failing case.
        EXPECT_EQ(c.keptKinds, kinds) << "case " << (&c - cases);
    }
}

TEST_F(Registry, EventAndLocalizationRecords)
{
    a.DescribeComponent(L"A", L"");
    a.DescribeEvent(42, L"OnCreateItem");
    a.DescribeLocalizationItem(0x1100003, L"Caption");
    ASSERT_EQ(2, registry.GetItemCount());
    const ItemDescRecord& event = *registry.GetItem(0);
    // Code 42 is stored as 0x40002A: the event base is added to the code.
    EXPECT_EQ(0x400000u + 42, event.id);
    EXPECT_EQ(1u, event.valueType);
    EXPECT_EQ(1u, event.kind);
    EXPECT_STREQ(L"OnCreateItem", event.name);
    EXPECT_STREQ(L"string", event.typeName);
    EXPECT_STREQ(L"", event.defaultText);
    const ItemDescRecord& local = *registry.GetItem(1);
    EXPECT_EQ(0x1100003u, local.id);
    EXPECT_EQ(18u, local.valueType);
    EXPECT_EQ(3u, local.kind);
    EXPECT_STREQ(L"LocalizationID", local.typeName);
    EXPECT_STREQ(L"", local.defaultText);
}

TEST_F(Registry, WindowPropertiesInOrderWithTheirDefaults)
{
    a.DescribeComponent(L"WinMenu", L"");
    a.DescribeWindowProperties();
    // Background was already described by the call above, so this repeat is dropped. Row 0
    // therefore keeps COLOR:0xc0c0c0; and the count stays at 12.
    a.DescribeProperty(0x100010, 7, L"Background", L"imageset", L"COLOR:0x000000;");
    struct Row { unsigned id, code; const wchar_t *name, *type, *value; } expected[] = {
        {0x100010, 7, L"Background", L"imageset", L"COLOR:0xc0c0c0;"},
        {0x10010B, 5, L"LayeredWindow", L"bool", L"false"},
        {0x100108, 1, L"RegionSet", L"string", L""},
        {0x100015, 15, L"TransColor", L"color", L""},
        {0x100100, 5, L"SizeBox", L"bool", L"false"},
        {0x10011F, 5, L"EnableMaxiForSizeBox", L"bool", L"true"},
        {0x10010D, 5, L"TaskMenu", L"bool", L"false"},
        {0x100101, 5, L"AlwaysOnTop", L"bool", L"false"},
        {0x10011B, 5, L"AlwaysOnBottom", L"bool", L"false"},
        {0x100103, 0, L"CaptionHeight", L"int", L"0"},
        {0x101A02, 1, L"Caption", L"string", L""},
        {0x100109, 1, L"Icon", L"resfile", L""},
    };
    // A fatal check, because the loop dereferences GetItem(i), which is null past the end.
    ASSERT_EQ(12, registry.GetItemCount());
    for (unsigned i = 0; i < 12; ++i) {
        const ItemDescRecord& item = *registry.GetItem(i);
        EXPECT_EQ(1184u, item.size) << i;
        EXPECT_EQ(expected[i].id, item.id) << i;
        EXPECT_EQ(expected[i].code, item.valueType) << i;
        EXPECT_EQ(0u, item.kind) << i;
        EXPECT_STREQ(expected[i].name, item.name) << i;
        EXPECT_STREQ(expected[i].type, item.typeName) << i;
        EXPECT_STREQ(expected[i].value, item.defaultText) << i;
    }
}

// Texts longer than their field are cut at the field's last character and terminated;
// the bytes after each text up to the end of its field stay zero.
TEST_F(Registry, LongTextsAreCutToTheirFields)
{
    const std::wstring longText(400, L'x');
    // The lengths sit on both sides of each limit. A length of 64 is cut to 63 in a 64-character
    // field but fits whole in a 260-character one; 260 is cut to 259 there, leaving room for the
    // terminator.
    struct Case { size_t length; size_t kept63; size_t kept259; } cases[] = {
        {0, 0, 0}, {63, 63, 63}, {64, 63, 64}, {259, 63, 259}, {260, 63, 259}, {400, 63, 259},
    };
    for (const Case& c : cases) {
        CSelfDescription fresh;
        const ControlDescriber describe(IdA, fresh);
        const std::wstring text = longText.substr(0, c.length);
        describe.DescribeComponent(text.c_str(), text.c_str());
        describe.DescribeProperty(7, 1, text.c_str(), text.c_str(), text.c_str());

        const Kavio::ComponentDescRecord& component = *fresh.GetComponent(0);
        EXPECT_EQ(c.kept63, std::wcslen(component.name)) << c.length;
        EXPECT_EQ(c.kept63, std::wcslen(component.category)) << c.length;
        EXPECT_EQ(0, component.category[63]);
        const ItemDescRecord& item = *fresh.GetItem(0);
        EXPECT_EQ(c.kept63, std::wcslen(item.name)) << c.length;
        EXPECT_EQ(c.kept259, std::wcslen(item.typeName)) << c.length;
        EXPECT_EQ(c.kept259, std::wcslen(item.defaultText)) << c.length;
        EXPECT_EQ(0u, item.kind) << c.length;
        EXPECT_EQ(0, item.defaultText[259]);
        // Starts at the terminator: an empty text checks all 260 characters, a cut one just the
        // last.
        for (size_t i = c.kept259; i < 260; ++i)
            ASSERT_EQ(0, item.typeName[i]) << c.length << " at " << i;
    }
}

TEST_F(Registry, NullTextsAreEmpty)
{
    // Null texts are stored as empty ones, and the component and its item are still added.
    a.DescribeComponent(nullptr, nullptr);
    a.DescribeProperty(1, 0, nullptr, nullptr, nullptr);
    EXPECT_STREQ(L"", registry.GetComponent(0)->name);
    ASSERT_EQ(1, registry.GetItemCount());
    EXPECT_STREQ(L"", registry.GetItem(0)->typeName);
}

TEST_F(Registry, RecordsStayPutAsMoreAreAdded)
{
    a.DescribeComponent(L"A", L"");
    a.DescribeProperty(1, 0, L"p", L"int", L"");
    // These addresses are kept across the additions below. Storage that moves its records when it
    // grows would break any caller holding such a pointer.
    const auto* component = registry.GetComponent(0);
    const auto* item = registry.GetItem(0);
    // Ids 2 to 299 add 298 items to the first one, hence the 299 expected at the end.
    for (unsigned id = 2; id < 300; ++id)
        a.DescribeProperty(id, 0, L"p", L"int", L"");
    // Each of these 256 descriptions selects its own component, so a has to be selected again
    // before its items can be read.
    for (unsigned id = 0x01F10000; id < 0x01F10100; ++id)
        ControlDescriber(id, registry).DescribeComponent(L"C", L"");
    EXPECT_EQ(component, registry.GetComponent(0));
    registry.SelectComponent(IdA);
    EXPECT_EQ(item, registry.GetItem(0));
    EXPECT_EQ(299, registry.GetItemCount());
}

// Stands outside the fixture because it asks for the shared instance; it compares addresses and
// adds nothing to that registry.
TEST(ModuleRegistry, OneInstance)
{
    CSelfDescription* registry = CSelfDescription::GetInstance();
    ASSERT_NE(nullptr, registry);
    EXPECT_EQ(registry, CSelfDescription::GetInstance());
}

} // namespace
