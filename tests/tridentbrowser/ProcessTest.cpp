// What the Trident controls of a process share: the first control, the
// engine's load from its folder, and the library's life while the engine
// holds its objects. Each scenario needs the process fresh and runs in a
// child process of this program (a disabled test that the parent names).
#include "tests/tridentbrowser/BrowserFixture.h"

#include "web/trident/TridentPaths.h"

#include <kavio/UILib.h>

#include <cstdio>

namespace tridentbrowser {
namespace {

using kvltest::CallSlot;
using kvltest::RunThisTestInChild;

std::wstring ModulePath(HMODULE module)
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

std::wstring TempFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Makes `folder` the current folder with a settings file that holds `ini`.
void UseSettings(const std::wstring& folder, const std::string& ini)
{
    FILE* file = _wfopen((folder + L"\\Kavio.ini").c_str(), L"wb");
    ASSERT_NE(nullptr, file);
    std::fputs(ini.c_str(), file);
    std::fclose(file);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// A host with a root window and KVLCustom.dll, without the fixture's own
// load of the engine.
struct PlainHost {
    PlainHost()
    {
        kvltest::PublishedServices();
        host.CreateRootWindow(L"Trident process test");
        EXPECT_TRUE(host.LoadControlModule(L"KVLCustom.dll"));
    }
    int MakeBrowser()
    {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetDword(kComponentType, kTridentBrowser);
        bag->SetInt(kWidth, 300);
        bag->SetInt(kHeight, 200);
        return host.UILib()->CreateChild(bag.get(), L"browser", 0);
    }
    KavioHost::Host host{400, 300};
};

std::vector<std::string> LaunchReports()
{
    std::vector<std::string> reports;
    for (const std::string& call : ScriptCalls())
        if (call.rfind("base_utility.lua_qos_str(s,", 0) == 0)
            reports.push_back(call.substr(27));
    return reports;
}

// ---- The first control

TEST(TridentProcess, TheFirstControlOfAProcessSaysSo)
{
    EXPECT_EQ(0, RunThisTestInChild("BrowserTest.DISABLED_FirstControlOfTheProcess"));
}

TEST_F(BrowserTest, DISABLED_FirstControlOfTheProcess)
{
    MakeBrowser();
    MakeBrowser();
    const std::vector<std::string> reports = LaunchReports();
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ(0u, reports[0].find("{\"int_count\":13,\"int_val\":[1,1,1,")) << reports[0];
    EXPECT_EQ(0u, reports[1].find("{\"int_count\":13,\"int_val\":[1,1,0,")) << reports[1];
}

// ---- The engine's load

// A load that fails leaves nothing behind; the next control tries again.
TEST(TridentProcess, AFailedEngineLoadIsTriedAgain)
{
    EXPECT_EQ(0, RunThisTestInChild("BrowserTest.DISABLED_EngineLoadTriedAgain"));
}

TEST_F(BrowserTest, DISABLED_EngineLoadTriedAgain)
{
    stand.FailStep("GetClassObject", E_FAIL, 1);
    stand.FailStep("ITridentEngine::Initialize", E_FAIL, 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int handle = MakeBrowser();
        ASSERT_GT(handle, 0);
        EXPECT_EQ(0, LastBrowser()) << attempt << ": no browser without an engine";
        EXPECT_FALSE(Navigate(handle, L"about:blank")) << attempt;
        EXPECT_EQ(nullptr, CallSlot<HWND>(Control(handle), kGetBrowserWindow)) << attempt;
        EXPECT_TRUE(LaunchReports().empty()) << attempt;
    }
    EXPECT_EQ(0, stand.EngineReferences()) << "the class objects of the failed loads were released";
    const int handle = MakeBrowser();
    EXPECT_EQ(1, LastBrowser());
    EXPECT_NE(nullptr, CallSlot<HWND>(Control(handle), kGetBrowserWindow));
    EXPECT_EQ(7, stand.DelegateState()) << "the engine holds the delegate of the load that worked";
}

// The default folder "." is the executable's, not the current one, which
// here holds another copy of the engine.
TEST(TridentProcess, TheDefaultEngineFolderIsTheExecutables)
{
    EXPECT_EQ(0, RunThisTestInChild("TridentProcess.DISABLED_DefaultEngineFolder"));
}

TEST(TridentProcess, DISABLED_DefaultEngineFolder)
{
    const std::wstring exe = kvltest::ExeDirectory();
    const std::wstring current = TempFolder(L"kvl trident current");
    ASSERT_TRUE(CopyFileW((exe + L"\\ZRTrident3.dll").c_str(), (current + L"\\ZRTrident3.dll").c_str(), FALSE));
    UseSettings(current, "[ZRTrident]\r\n");
    PlainHost plain;
    const int handle = plain.MakeBrowser();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(exe + L"\\ZRTrident3.dll", ModulePath(GetModuleHandleW(L"ZRTrident3.dll")));
    TridentStandIn stand;
    EXPECT_EQ(0u, stand.RenderCommandLine(stand.LastBrowserId(), 0).find(L"\"" + exe + L"\\zel_render.exe\""));
    plain.host.UILib()->DestroyChild(handle);
    EXPECT_EQ(1, stand.RunUntilIdle(10000));
}

// A full engine folder elsewhere: the engine and its render process come
// from there.
TEST(TridentProcess, AFullEngineFolderIsUsedAsItIs)
{
    EXPECT_EQ(0, RunThisTestInChild("TridentProcess.DISABLED_FullEngineFolder"));
}

TEST(TridentProcess, DISABLED_FullEngineFolder)
{
    const std::wstring exe = kvltest::ExeDirectory();
    const std::wstring engine = TempFolder(L"kvl trident engine");
    for (const wchar_t* file : {L"\\ZRTrident3.dll", L"\\zel_render.exe"})
        ASSERT_TRUE(CopyFileW((exe + file).c_str(), (engine + file).c_str(), FALSE));
    UseSettings(TempFolder(L"kvl trident settings"), "[ZRTrident]\r\nPath = " + Narrow(engine) + "\\\r\n");
    PlainHost plain;
    const int handle = plain.MakeBrowser();
    ASSERT_GT(handle, 0);
    EXPECT_EQ(engine + L"\\ZRTrident3.dll", ModulePath(GetModuleHandleW(L"ZRTrident3.dll")));
    TridentStandIn stand;
    EXPECT_EQ(0u, stand.RenderCommandLine(stand.LastBrowserId(), 0).find(L"\"" + engine + L"\\zel_render.exe\""))
        << stand.RenderCommandLine(stand.LastBrowserId(), 0);
    EXPECT_NE(0u, stand.RenderProcessId(stand.LastBrowserId())) << "the render process runs";
    plain.host.UILib()->DestroyChild(handle);
    EXPECT_EQ(1, stand.RunUntilIdle(10000));
}

// A folder whose engine path would not fit MAX_PATH loads nothing (nothing
// cut is ever loaded).
TEST(TridentProcess, AnEngineFolderTooLongLoadsNothing)
{
    EXPECT_EQ(0, RunThisTestInChild("TridentProcess.DISABLED_EngineFolderTooLong"));
}

TEST(TridentProcess, DISABLED_EngineFolderTooLong)
{
    const std::wstring settings = TempFolder(L"kvl trident settings");
    PlainHost plain;
    // A folder that fits, but not with the engine's name; a setting longer
    // than any path (not taken for an absent one, which would mean ".").
    for (size_t length : {246u, 300u}) {
        UseSettings(settings, "[ZRTrident]\r\nPath=C:\\" + std::string(length, 'x') + "\r\n");
        const int handle = plain.MakeBrowser();
        ASSERT_GT(handle, 0);
        EXPECT_EQ(nullptr, GetModuleHandleW(L"ZRTrident3.dll")) << length;
        EXPECT_EQ(nullptr, CallSlot<HWND>(plain.host.UILib()->GetControl(handle), kGetBrowserWindow)) << length;
    }
}

TEST(TridentProcess, TheEngineFolderIsReadAgainstTheExecutablesFolder)
{
    const std::wstring exe = kvltest::ExeDirectory();
    const std::wstring parent = exe.substr(0, exe.rfind(L'\\'));
    struct Row {
        const wchar_t* setting;
        std::wstring folder;
    };
    const Row rows[] = {
        {L".", exe},
        {L"", exe},
        {L" \t", exe},
        {nullptr, exe},
        {L"engines\\trident", exe + L"\\engines\\trident"},
        {L".\\engines/trident\\", exe + L"\\engines\\trident"},
        {L"..\\other", parent + L"\\other"},
        {L"C:\\engines\\trident\\", L"C:\\engines\\trident"},
        {L"C:\\", L"C:"},
        {L"\\\\server\\share\\trident", L"\\\\server\\share\\trident"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.folder, Kavio::ResolveEngineFolder(row.setting)) << static_cast<const void*>(row.setting);
    EXPECT_EQ(L"", Kavio::ResolveEngineFolder((L"C:\\" + std::wstring(257, L'x')).c_str())) << "not cut";
}

// ---- The library's life

// The engine keeps the delegate and its main parts, whose code is the
// library's: a host that frees the library meanwhile leaves it loaded. The
// hold goes with the first release of a control after the engine let go.
TEST(TridentProcess, TheLibraryStaysWhileTheEngineHoldsItsObjects)
{
    EXPECT_EQ(0, RunThisTestInChild("TridentProcess.DISABLED_LibraryStaysWhileHeld"));
}

TEST(TridentProcess, DISABLED_LibraryStaysWhileHeld)
{
    {
        PlainHost plain;
        const int handle = plain.MakeBrowser();
        ASSERT_GT(handle, 0);
        plain.host.UILib()->DestroyChild(handle);
    }
    ASSERT_NE(nullptr, GetModuleHandleW(L"KVLCustom.dll")) << "the host freed it; the engine's hold keeps it";
    TridentStandIn stand;
    EXPECT_EQ(7, stand.DelegateState()) << "the engine still calls the delegate";
    PostQuitMessage(5);
    EXPECT_EQ(0, stand.RunMessageLoop()) << "and its main parts";
    MSG quit = {};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    stand.Shutdown();
    EXPECT_NE(nullptr, GetModuleHandleW(L"KVLCustom.dll")) << "given back only from inside a host's call";
    {
        PlainHost plain;
        const int handle = plain.MakeBrowser();
        ASSERT_GT(handle, 0);
        plain.host.UILib()->DestroyChild(handle);
    }
    EXPECT_EQ(nullptr, GetModuleHandleW(L"KVLCustom.dll")) << "nothing holds it any more";
}

} // namespace
} // namespace tridentbrowser
