// The Blink browser control as KVLCustom.dll describes it to a host: the
// component record and its items, read through the registry's slots and the
// records' byte offsets, compared with the control's table row by row.
#include "tests/support/Process.h"
#include "tests/support/SlotCall.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using kvltest::CallSlot;

namespace {

// Positions in the registry's function table, as CallSlot takes them. Slot 3 isn't called here,
// hence the gap.
enum { GetComponentCount = 0, GetComponent = 1, SelectComponent = 2, GetItemCount = 4, GetItem = 5 };

struct Row {
    unsigned id;
    unsigned valueType;
    const wchar_t* name;
    unsigned kind; // 0 property, 1 event
    const wchar_t* typeName;
    const wchar_t* defaultText;
};

// Order matters, since row i is compared with item i: 0x1100106 stands before 0x1100105, and event
// 50 comes last. An event's id is 0x400000 plus its code, the same key under which a first bag
// binds a script to that event.
const Row kRows[] = {
    {0x10020C, 1, L"init_url_", 0, L"string", L""},
    {0x1100100, 5, L"have_menu_", 0, L"bool", L"false"},
    {0x1100101, 5, L"have_scroll_", 0, L"bool", L"false"},
    {0x1100102, 5, L"enable_f5_", 0, L"bool", L"false"},
    {0x1100103, 5, L"enable_select_all_", 0, L"bool", L"false"},
    {0x1100106, 5, L"win_mode", 0, L"bool", L"true"},
    {0x1100105, 1, L"background_color_", 0, L"color", L"RGB:28,30,34"},
    {0x1100108, 5, L"multi_process", 0, L"bool", L"true"},
    {0x1100107, 0, L"force_group_id", 0, L"int", L"0"},
    {0x400000 + 42, 1, L"OnBeforeNavigate", 1, L"string", L""},
    {0x400000 + 43, 1, L"OnNavigateFailed", 1, L"string", L""},
    {0x400000 + 44, 1, L"OnNavigateComplete", 1, L"string", L""},
    {0x400000 + 46, 1, L"OnDocumentComplete", 1, L"string", L""},
    {0x400000 + 47, 1, L"OnTitleChanged", 1, L"string", L""},
    {0x400000 + 48, 1, L"OnJsCallback", 1, L"string", L""},
    {0x400000 + 49, 1, L"OnCrash", 1, L"string", L""},
    {0x400000 + 51, 1, L"OnBeforeDownload", 1, L"string", L""},
    {0x400000 + 52, 1, L"OnDownloadCompleted", 1, L"string", L""},
    {0x400000 + 50, 1, L"OnCommandStateChange", 1, L"string", L""},
};

// Copies the bytes, so the offset needs no alignment and the record no declared type.
unsigned U32(const void* record, size_t offset)
{
    unsigned value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, 4);
    return value;
}

// Reads up to the first zero character, so the field must be terminated inside the record.
std::wstring Text(const void* record, size_t offset)
{
    return reinterpret_cast<const wchar_t*>(static_cast<const char*>(record) + offset);
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

TEST(BrowserDescription, TheModuleDescribesTheControlAsItsTableSays)
{
    HMODULE module = LoadLibraryW((kvltest::ExeDirectory() + L"\\KVLCustom.dll").c_str());
    ASSERT_NE(module, nullptr);
    using GetSelfDescriptionFn = void* (*)();
    // The step through void* avoids compiler warnings about casting between unlike function types.
    auto getDescription =
        reinterpret_cast<GetSelfDescriptionFn>(reinterpret_cast<void*>(GetProcAddress(module, "GetSelfDescription")));
    ASSERT_NE(getDescription, nullptr);
    void* registry = getDescription();
    ASSERT_NE(registry, nullptr);

    const void* component = nullptr;
    const unsigned count = static_cast<unsigned>(CallSlot<int>(registry, GetComponentCount));
    // Looks for the control by its type id at offset 4, as its position among the module's
    // components isn't fixed here; empty places are passed over.
    for (unsigned i = 0; i < count; ++i) {
        const void* record = CallSlot<const void*>(registry, GetComponent, i);
        if (record && U32(record, 4) == 0x01F0000A)
            component = record;
    }
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(U32(component, 0), 264u);
    // The two texts start 128 bytes apart, at 8 and 136, which leaves the name 63 wide characters
    // and the closing zero.
    EXPECT_EQ(Text(component, 8), L"ZRlinkWebBrowser");
    EXPECT_EQ(Text(component, 136), L"ZRlink浏览器组件");

    // Must come before the item calls: they take no component id and work on the selected one.
    CallSlot<void>(registry, SelectComponent, 0x01F0000Au);
    // Fatal on a mismatch, so the loop doesn't ask for items beyond the registry's count.
    ASSERT_EQ(CallSlot<int>(registry, GetItemCount), static_cast<int>(std::size(kRows)));
    for (unsigned i = 0; i < std::size(kRows); ++i) {
        const Row& row = kRows[i];
        const void* item = CallSlot<const void*>(registry, GetItem, i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(U32(item, 0), 1184u);
        EXPECT_EQ(U32(item, 4), row.id) << Narrow(row.name);
        EXPECT_EQ(U32(item, 8), row.valueType) << Narrow(row.name);
        EXPECT_EQ(Text(item, 12), row.name);
        EXPECT_EQ(U32(item, 140), row.kind) << Narrow(row.name);
        EXPECT_EQ(Text(item, 144), row.typeName) << Narrow(row.name);
        EXPECT_EQ(Text(item, 664), row.defaultText) << Narrow(row.name);
    }
    // The registry and its records came from the module, so it is unloaded after the last read.
    FreeLibrary(module);
}
