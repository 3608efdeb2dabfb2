// A program that runs where there is no mini-browser server: bin/NoMiniBrowser/
// holds neither minibrowser_shell.dll nor a ZRBlink\ folder, only copies of
// the host's modules, for the window control's tests of a missing server.
#include "tests/support/Process.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

std::wstring Here(const wchar_t* file)
{
    return kvltest::ExeDirectory() + L"\\" + file;
}

} // namespace

TEST(NoServer, NeitherPlaceTheControlLooksHoldsTheServer)
{
    for (const wchar_t* place : {L"minibrowser_shell.dll", L"ZRBlink\\minibrowser_shell.dll"}) {
        const std::wstring path = Here(place);
        EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(LoadLibraryW(path.c_str()), nullptr);
    }
    EXPECT_EQ(GetFileAttributesW(Here(L"ZRBlink").c_str()), INVALID_FILE_ATTRIBUTES)
        << "nor the engine whose state the control reads";
    EXPECT_EQ(GetModuleHandleW(L"minibrowser_shell.dll"), nullptr);
}

TEST(NoServer, TheHostsModulesAreBesideTheProgram)
{
    for (const wchar_t* module : {L"KVLCustom.dll", L"KavFact.dll", L"KavioHost.dll"}) {
        HMODULE loaded = LoadLibraryW(Here(module).c_str());
        EXPECT_NE(loaded, nullptr) << std::string(module, module + wcslen(module));
        if (loaded)
            FreeLibrary(loaded);
    }
}
