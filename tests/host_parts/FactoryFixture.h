// Loads the stand-in KavFact.dll the way the library does (by path, through
// its "CreateComponent" export) and hands out its factory and parts as raw
// objects: every call goes through a slot number (kvltest::CallSlot).
#pragma once

#include "tests/support/CallLogTools.h"
#include "tests/support/FactoryExport.h"
#include "tests/support/Process.h"
#include "tests/support/SlotCall.h"

#include "host/log/CallLog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hostparts {

using kvltest::CallSlot;

// Component ids and the byte offset of each part's component table from the
// part's first table, as the interface headers fix them.
enum : int {
    kWinControl = 299,
    kBackground = 334,
    kUIProperty = 336,
    kStateImageBox = 392,
    kCursorFactory = 408,
    kCustomDraw = 861,
    kImageBox = 214,
    kTextLayer = 0x01000005,
};

// Slots of the component table.
enum : int { kGetComponentID = 0, kRelease = 2, kGetHostFlag = 3, kSetHostFlag = 4 };
// Slots of the layer table.
enum : int {
    kDraw = 1,
    kGetWidth = 2,
    kGetHeight = 3,
    kSetAlpha = 6,
    kIsVisible = 7,
    kSetVisible = 9,
    kHitTest = 10,
    kSetClipRect = 12
};

class FactoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::wstring path = kvltest::ExeDirectory() + L"\\KavFact.dll";
        ASSERT_NE(LoadLibraryW(path.c_str()), nullptr) << GetLastError();
        s_create = kvltest::FactoryExport<CreateProc>("CreateComponent");
        s_setSwitch = kvltest::FactoryExport<SwitchProc>("KavFactSetSwitch");
        s_reset = kvltest::FactoryExport<ResetProc>("KavFactReset");
        s_enableFileLog = kvltest::FactoryExport<FileLogProc>("KavFactEnableFileLog");
        s_liveParts = kvltest::FactoryExport<LivePartsProc>("KavFactLiveParts");
        ASSERT_TRUE(s_create && s_setSwitch && s_reset && s_enableFileLog && s_liveParts);
    }

    void SetUp() override
    {
        s_reset();
        KavioHost::ClearCallLog();
        m_factory = s_create(361, 0);
        ASSERT_NE(m_factory, nullptr);
        KavioHost::ClearCallLog();
    }

    void TearDown() override
    {
        s_reset();
        EXPECT_EQ(s_liveParts(), 0) << "a part was not released";
    }

    // The new part's component table (what the factory answers), or null.
    void* Create(int id, const wchar_t* settings = L"cfg.ini")
    {
        return CallSlot<void*>(m_factory, 8, id, settings);
    }

    static void Release(void* component) { CallSlot<void>(component, kRelease, 0); }

    static std::vector<std::wstring> Log() { return kvltest::CallLogEntries(); }
    // The log entries that start with `prefix`.
    static std::vector<std::wstring> LogOf(const std::wstring& prefix) { return kvltest::CallLogEntries({prefix}); }

    using CreateProc = void* (*)(int, int);
    using SwitchProc = void (*)(int, int);
    using ResetProc = void (*)();
    using FileLogProc = int (*)(const wchar_t*, DWORD);
    using LivePartsProc = int (*)();

    static CreateProc s_create;
    static SwitchProc s_setSwitch;
    static ResetProc s_reset;
    static FileLogProc s_enableFileLog;
    static LivePartsProc s_liveParts;

    void* m_factory = nullptr;
};

// Where a part's tables lie, from the address of its first table: the
// component table at `componentOffset`, the layer table at `layerOffset`
// (-1: the part is no layer).
struct PartLayout {
    int id;
    const wchar_t* name;
    int componentOffset;
    int layerOffset;
};

inline void* FirstTable(void* component, const PartLayout& layout)
{
    return static_cast<char*>(component) - layout.componentOffset;
}

inline void* LayerTable(void* component, const PartLayout& layout)
{
    return static_cast<char*>(FirstTable(component, layout)) + layout.layerOffset;
}

} // namespace hostparts
