// The factory module variant without the CreateComponent export: it loads,
// its switches are there, the export is not.
#include "tests/support/Process.h"

#include <windows.h>

#include <gtest/gtest.h>

TEST(KavFactWithoutExport, LoadsWithoutCreateComponent)
{
    const std::wstring path = kvltest::ExeDirectory() + L"\\noexport\\KavFact.dll";
    HMODULE module = LoadLibraryW(path.c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_EQ(GetProcAddress(module, "CreateComponent"), nullptr);
    EXPECT_NE(GetProcAddress(module, "KavFactSetSwitch"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}
