// The DLL as a host sees it: loaded by path, with nothing beside it.
#include <windows.h>
#include <gtest/gtest.h>

TEST(DllContract, LoadsAndUnloads)
{
    HMODULE dll = LoadLibraryW(L"KVLCustom.dll");
    ASSERT_NE(dll, nullptr) << GetLastError();
    EXPECT_TRUE(FreeLibrary(dll));
}
