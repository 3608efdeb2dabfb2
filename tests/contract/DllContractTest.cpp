// The DLL as a host sees it: loaded by path, exports found by name and by ordinal,
// operations called through raw slots with types written here.
#include "tests/support/Process.h"
#include "tests/support/SlotCall.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using kvltest::CallSlot;

namespace {

// Name to ordinal. One test looks up each entry in the loaded module, another rebuilds the same
// map from the module's export table and compares the two whole, so an added, dropped or
// renumbered export shows up here.
const std::map<std::string, WORD> kExports = {
    {"CreateComponent", 1},      {"SetDLLRegistry", 2},  {"KavioDllFreeMap", 3},
    {"KavioDllCanUnloadNow", 4}, {"SetFactoryHandle", 5}, {"KavioSetDllSafe", 6},
    {"GetComponentIDs", 7},      {"GetSelfDescription", 8},
};

// The ids the module registers, in the order GetComponentIDs answers; each
// component adds its id at its place in the registration list.
const std::vector<int> kRegisteredIds = {0x01F00004, 0x01F0000D, 0x01F0000E, 0x01F0000F, 0x01F00003, 0x01F00002,
                                         0x01F00008, 0x01F00005, 0x01F00006, 0x01F00009, 0x01F00012, 0x01F00011,
                                         0x01F0000A, 0x01F00001, 0x01F00000, 0x01F0000C,
                                         0x01F0000B, 0x01F00007};

using GetComponentIDsFn = int (*)(int*, int);
using GetSelfDescriptionFn = void* (*)();
using CanUnloadNowFn = int (*)();
using FreeMapFn = void (*)();

// ISelfDescription slots and record sizes, as the host knows them.
enum { GetComponentCount = 0, GetComponent = 1, SelectComponent = 2, ClearSelection = 3, GetItemCount = 4, GetItem = 5 };
// In bytes. Each record carries its own size in its first unsigned, which is what the tests
// compare with these numbers.
const unsigned kComponentRecordSize = 264;
const unsigned kItemRecordSize = 1184;

// Loads the module before each test and frees it after, so every test holds its own reference to
// it.
class Dll : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryW((kvltest::ExeDirectory() + L"\\KVLCustom.dll").c_str());
        // A fatal failure here skips the test body but not TearDown, which is why TearDown checks
        // for null.
        ASSERT_NE(module, nullptr) << GetLastError();
    }

    void TearDown() override
    {
        if (module) {
            EXPECT_TRUE(FreeLibrary(module));
        }
    }

    template <class Fn>
    Fn Export(const char* name)
    {
        // Null when the name is not exported, so test the result before calling through it.
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }

    HMODULE module = nullptr;
};

} // namespace

TEST_F(Dll, ExportsTheEightFunctionsByNameAndOrdinal)
{
    for (const auto& entry : kExports) {
        FARPROC byName = GetProcAddress(module, entry.first.c_str());
        // The ordinal travels in the low word of the name pointer with the high part zero, which
        // GetProcAddress takes as a lookup by number.
        FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(entry.second));
        // Two failed lookups would compare equal below, so null is ruled out first.
        EXPECT_NE(byName, nullptr) << entry.first;
        EXPECT_EQ(byName, byOrdinal) << entry.first;
    }
}

TEST_F(Dll, ExportsNothingElse)
{
    // A module handle is the address where the image is mapped, so the relative addresses in its
    // headers can be added to it directly.
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(directory.VirtualAddress, 0u);
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    EXPECT_EQ(exports->Base, 1u);
    // This counts the slots of the address table, gaps and nameless exports included. With base 1
    // and eight slots, the ordinals can only be 1 to 8.
    EXPECT_EQ(exports->NumberOfFunctions, kExports.size());
    ASSERT_EQ(exports->NumberOfNames, kExports.size());

    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    std::map<std::string, WORD> found;
    // The ordinal table holds indexes into the address table, counted from 0: index 0 plus base 1
    // gives ordinal 1.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        found[reinterpret_cast<const char*>(base + names[i])] = static_cast<WORD>(ordinals[i] + exports->Base);
    EXPECT_EQ(found, kExports);
}

TEST_F(Dll, AnswersTheHostsFirstQuestions)
{
    auto getIds = Export<GetComponentIDsFn>("GetComponentIDs");
    auto getDescription = Export<GetSelfDescriptionFn>("GetSelfDescription");
    auto canUnload = Export<CanUnloadNowFn>("KavioDllCanUnloadNow");
    auto freeMap = Export<FreeMapFn>("KavioDllFreeMap");
    ASSERT_TRUE(getIds && getDescription && canUnload && freeMap);

    const int count = getIds(nullptr, 0);
    ASSERT_EQ(count, static_cast<int>(kRegisteredIds.size()));
    // With no buffer the capacity is ignored and the count still comes back.
    EXPECT_EQ(getIds(nullptr, 5), count);
    // One element more than the 18 ids, preset to -1. The call is offered all 19 places and must
    // leave the last one alone.
    std::vector<int> ids(kRegisteredIds.size() + 1, -1);
    EXPECT_EQ(getIds(ids.data(), count + 1), count);
    EXPECT_EQ(ids.back(), -1) << "written past the count";
    ids.pop_back();
    EXPECT_EQ(ids, kRegisteredIds);

    void* description = getDescription();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(CallSlot<int>(description, GetComponentCount), count);
    const unsigned components = static_cast<unsigned>(count);
    // Valid indexes run from 0 to count - 1, so count itself is the first one out of range.
    EXPECT_EQ(CallSlot<const void*>(description, GetComponent, components), nullptr);
    for (unsigned i = 0; i < components; ++i) {
        const auto* record = CallSlot<const unsigned*>(description, GetComponent, i);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record[0], kComponentRecordSize);
        // The selection is state kept behind the description: it takes the component's id from the
        // record, not the index, and the item calls that follow answer for that component.
        CallSlot<void>(description, SelectComponent, record[1]);
        const int items = CallSlot<int>(description, GetItemCount);
        for (int j = 0; j < items; ++j)
            EXPECT_EQ(*CallSlot<const unsigned*>(description, GetItem, static_cast<unsigned>(j)), kItemRecordSize);
    }
    CallSlot<void>(description, ClearSelection);
    EXPECT_EQ(CallSlot<int>(description, GetItemCount), 0);

    // Called only after the last use of the description and its records.
    freeMap();
    EXPECT_EQ(canUnload(), 1);
}
