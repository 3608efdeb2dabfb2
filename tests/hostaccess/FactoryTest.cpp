// Host parts through the real factory module: loading it through "Kavio.ini",
// its failure modes, and the holders' calls as the factory's call log records
// them. The factory pointer is process-wide, so each scenario runs in a process
// of its own.
#include "framework/hostaccess/FactoryLocation.h"
#include "framework/hostaccess/KavioPtr.h"
#include "framework/registry/Exports.h"
#include "framework/registry/ModuleRegistry.h"

#include "host/factory/KavFactControl.h"
#include "host/log/CallLog.h"
#include "tests/hostaccess/TempFolder.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/DebugMonitor.h"
#include "tests/support/FactoryExport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Kavio;
using hostaccesstest::TempFolder;
using kvltest::FactoryExport;
using kvltest::TakeCallLog;

namespace {

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

std::wstring BinFolder()
{
    return GetExeDirectory();
}

std::wstring FactoryPath()
{
    return BinFolder() + L"\\KavFact.dll";
}

void SetFactorySwitch(int which, int on)
{
    auto set = FactoryExport<KavFactSetSwitchProc>("KavFactSetSwitch");
    ASSERT_NE(set, nullptr);
    set(which, on);
}

int FactoryLiveParts()
{
    auto live = FactoryExport<KavFactLivePartsProc>("KavFactLiveParts");
    return live ? live() : -1;
}

// A settings file in a temp folder, stored as the settings path.
class SettingsFile {
public:
    explicit SettingsFile(const std::string& text)
    {
        m_folder.Write(L"Kavio.ini", text);
        SetSettingsPath(Path().c_str());
    }
    ~SettingsFile() { SetSettingsPath(nullptr); }
    std::wstring Path() const { return m_folder / L"Kavio.ini"; }
    const TempFolder& Folder() const { return m_folder; }

private:
    TempFolder m_folder;
};

using TextPart = TKavioPtr<IOneLineTextLayer, 1>;
using CursorPart = TKavioPtr<ICursorFactory, 1>;
using ImagePart = TKavioPtr<IVornImageBox, 1>;

const std::string kLoadFail = "[Kavio_Error] Load KavFact.dll Fail.\n";
const std::string kCreateFail = "[Kavio_Error] Create ComponentFactory in KavFact.dll Fail\n";

} // namespace

TEST(FactoryLoad, MissingModuleIsReportedAtEveryAttempt)
{
    kvltest::DebugMonitor monitor;
    SettingsFile settings("[361]\r\nDLL=KavFact.dll\r\n[DefaultValue]\r\nDllPath=absent\r\n");
    {
        TextPart first;
        EXPECT_EQ(static_cast<IOneLineTextLayer*>(first), nullptr);
        TextPart second;
        EXPECT_EQ(static_cast<IOneLineTextLayer*>(second), nullptr);
    }
    EXPECT_EQ(g_pComponentFactory, nullptr);
    EXPECT_EQ(monitor.Take(), (std::vector<std::string>{kLoadFail, kLoadFail}));
}

// Module paths from the settings file that name the real module, but not as a
// fully qualified local path, are refused without loading anything.
TEST(FactoryLoad, PathsThatAreNotFullyQualifiedLocalAreRefused)
{
    kvltest::DebugMonitor monitor;
    const std::wstring bin = BinFolder();
    ASSERT_TRUE(SetCurrentDirectoryW(bin.c_str()));
    const std::wstring values[] = {
        L"\\\\?\\" + FactoryPath(),              // device path form
        bin.substr(0, 2) + L"KavFact.dll",       // drive-relative: "Z:KavFact.dll"
        FactoryPath().substr(2),                 // rooted on the current drive
    };
    for (const std::wstring& value : values) {
        SCOPED_TRACE(Narrow(value));
        SettingsFile settings("[361]\r\nDLL=" + Narrow(value) + "\r\n");
        TextPart part;
        EXPECT_EQ(static_cast<IOneLineTextLayer*>(part), nullptr);
        EXPECT_EQ(GetModuleHandleW(L"KavFact.dll"), nullptr);
        EXPECT_EQ(monitor.Take(), (std::vector<std::string>{kLoadFail}));
    }
}

// A settings file may write a module path with forward slashes. The module's
// dependency lies only beside it, so it loads only when the search starts in the
// module's folder; each form loads the same file.
TEST(FactoryLoad, ForwardSlashesKeepTheModuleFolderInTheSearch)
{
    const std::wstring folder = BinFolder() + L"\\dependent";
    const std::wstring module = folder + L"\\DependentModule.dll";
    auto slashed = [](std::wstring path) {
        std::replace(path.begin(), path.end(), L'\\', L'/');
        return path;
    };
    struct Case {
        const char* name;
        std::string ini;
    } cases[] = {
        {"backslashes", "[361]\r\nDLL=" + Narrow(module) + "\r\n"},
        {"forward slashes", "[361]\r\nDLL=" + Narrow(slashed(module)) + "\r\n"},
        {"forward slash last", "[361]\r\nDLL=" + Narrow(folder) + "/DependentModule.dll\r\n"},
        {"forward slashes before the last",
         "[361]\r\nDLL=" + Narrow(slashed(folder)) + "\\DependentModule.dll\r\n"},
        {"default folder with forward slashes",
         "[361]\r\nDLL=DependentModule.dll\r\n[DefaultValue]\r\nDllPath=" + Narrow(slashed(folder)) + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFile settings(c.ini);
        HMODULE loaded = LoadFactoryModule(settings.Path().c_str());
        ASSERT_NE(loaded, nullptr);
        wchar_t name[PathCapacity] = {};
        GetModuleFileNameW(loaded, name, PathCapacity);
        EXPECT_EQ(CompareStringOrdinal(name, -1, module.c_str(), -1, TRUE), CSTR_EQUAL) << Narrow(name);
        EXPECT_NE(GetModuleHandleW(L"ModuleDependency.dll"), nullptr);
        FreeLibrary(loaded);
        ASSERT_EQ(GetModuleHandleW(L"ModuleDependency.dll"), nullptr);
    }
}

TEST(FactoryLoad, ModuleWithoutTheExport)
{
    kvltest::DebugMonitor monitor;
    SettingsFile settings("[361]\r\nDLL=" + Narrow(BinFolder()) + "\\noexport\\KavFact.dll\r\n");
    TextPart part;
    EXPECT_EQ(static_cast<IOneLineTextLayer*>(part), nullptr);
    EXPECT_EQ(monitor.Take(),
              (std::vector<std::string>{"[Kavio_Error] Can't find CreateComponent().\n", kCreateFail}));
}

TEST(FactoryLoad, ExportAnsweringNullThenRecovering)
{
    kvltest::DebugMonitor monitor;
    ASSERT_NE(LoadLibraryW(FactoryPath().c_str()), nullptr);
    SetFactorySwitch(KAVFACT_EXPORT_ANSWERS_NULL, 1);
    SettingsFile settings("[361]\r\nDLL=  " + Narrow(FactoryPath()) + "  \r\n");
    {
        TextPart part;
        EXPECT_EQ(static_cast<IOneLineTextLayer*>(part), nullptr);
    }
    EXPECT_EQ(monitor.Take(),
              (std::vector<std::string>{"[Kavio_Error] CreateComponent(ComponentId=361) return null.\n", kCreateFail}));
    SetFactorySwitch(KAVFACT_EXPORT_ANSWERS_NULL, 0);
    TextPart part;
    EXPECT_NE(static_cast<IOneLineTextLayer*>(part), nullptr);
    EXPECT_NE(g_pComponentFactory, nullptr);
    EXPECT_TRUE(monitor.Take().empty());
}

TEST(FactoryLoad, FirstLoadThroughTheDefaultFolder)
{
    SettingsFile settings("[361]\r\nDLL=KavFact.dll\r\nNotUseDefaultDllPath=0\r\n[DefaultValue]\r\nDllPath="
                          + Narrow(BinFolder()) + "\r\n");
    KavioHost::ClearCallLog();
    {
        TextPart part;
        ASSERT_NE(static_cast<IOneLineTextLayer*>(part), nullptr);
    }
    const std::vector<std::wstring> expected = {
        L"KavFact.CreateComponent(361,0)",
        L"Factory.CreateComponent(16777221," + settings.Path() + L")",
        L"TextLayer1.SetHostFlag(0)",
        L"Factory.IsManagedComponent(part)",
        L"TextLayer1.Release(0)",
    };
    EXPECT_EQ(TakeCallLog(), expected);
    EXPECT_EQ(FactoryLiveParts(), 0);
}

// A module the host handed over is used as it is: the settings file, which
// names a missing module here, is not read.
TEST(FactoryLoad, HandedOverModuleNeedsNoSettingsFile)
{
    SettingsFile settings("[361]\r\nDLL=C:\\absent\\KavFact.dll\r\n");
    SetFactoryHandle(LoadLibraryW(FactoryPath().c_str()));
    TextPart part;
    EXPECT_NE(static_cast<IOneLineTextLayer*>(part), nullptr);
}

// Run in a copy of this program in a folder of its own, beside a "Kavio.ini"
// that names the real module (see CursorFirstUsesTheExecutableFolder).
TEST(FactoryLoad, DISABLED_CursorFirstChild)
{
    TempFolder other;
    other.Write(L"Kavio.ini", "[361]\r\nDLL=C:\\absent\\KavFact.dll\r\n");
    SetSettingsPath((other / L"Kavio.ini").c_str());
    KavioHost::ClearCallLog();
    CursorPart cursor;
    ASSERT_NE(static_cast<ICursorFactory*>(cursor), nullptr);
    TextPart text;
    ASSERT_NE(static_cast<IOneLineTextLayer*>(text), nullptr);
    const std::vector<std::wstring> expected = {
        L"KavFact.CreateComponent(361,0)",
        L"Factory.CreateComponent(408,null)",
        L"CursorFactory1.SetHostFlag(0)",
        L"Factory.CreateComponent(16777221," + (other / L"Kavio.ini") + L")",
        L"TextLayer1.SetHostFlag(0)",
    };
    EXPECT_EQ(TakeCallLog(), expected);
}

// The first holder decides: a cursor factory's holder passes no settings path,
// so the module comes from "Kavio.ini" in the executable's folder, and later
// holders use that one factory.
TEST(FactoryLoad, CursorFirstUsesTheExecutableFolder)
{
    TempFolder copy;
    ASSERT_TRUE(copy.CopyHere(hostaccesstest::ThisExePath(), L"runner.exe"));
    ASSERT_TRUE(copy.CopyHere(BinFolder() + L"\\KavioHost.dll", L"KavioHost.dll"));
    copy.Write(L"Kavio.ini", "[361]\r\nDLL=" + Narrow(FactoryPath()) + "\r\n");
    EXPECT_EQ(hostaccesstest::RunTestProgram(copy / L"runner.exe", "FactoryLoad.DISABLED_CursorFirstChild"), 0);
}

// Holders against a loaded factory; the suite loads it once for its process.
class FactoryParts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_settings = new SettingsFile("[361]\r\nDLL=" + Narrow(FactoryPath()) + "\r\n");
        TextPart load;
    }
    static void TearDownTestSuite()
    {
        delete s_settings;
        s_settings = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(g_pComponentFactory, nullptr);
        auto reset = FactoryExport<KavFactResetProc>("KavFactReset");
        ASSERT_NE(reset, nullptr);
        reset();
        KavioHost::ClearCallLog();
    }
    static std::wstring Path() { return s_settings->Path(); }

    static SettingsFile* s_settings;
};
SettingsFile* FactoryParts::s_settings = nullptr;

TEST_F(FactoryParts, EachHolderPassesItsIdAndTheSettingsPath)
{
    {
        TKavioPtr<IWinControl, 1> window;
        TKavioPtr<IMultiStateBGLayer, 1> background;
        TKavioPtr<IVornImageBox, 1> image;
        TKavioPtr<IMultiStateImageBox, 1> states;
        TKavioPtr<ICustomDrawLayer, 1> custom;
        TKavioPtr<IUIProperty, 1> property;
        EXPECT_NE(static_cast<IWinControl*>(window), nullptr);
        EXPECT_NE(static_cast<IUIProperty*>(property), nullptr);
    }
    const std::wstring path = Path();
    const std::vector<std::wstring> expected = {
        L"Factory.CreateComponent(299," + path + L")",        L"WinControl1.SetHostFlag(0)",
        L"Factory.CreateComponent(334," + path + L")",        L"BGLayer1.SetHostFlag(0)",
        L"Factory.CreateComponent(214," + path + L")",        L"ImageBox1.SetHostFlag(0)",
        L"Factory.CreateComponent(392," + path + L")",        L"StateImageBox1.SetHostFlag(0)",
        L"Factory.CreateComponent(861," + path + L")",        L"CustomDrawLayer1.SetHostFlag(0)",
        L"Factory.CreateComponent(336," + path + L")",        L"UIProperty1.SetHostFlag(0)",
        L"Factory.IsManagedComponent(part)",                  L"UIProperty1.Release(0)",
        L"Factory.IsManagedComponent(part)",                  L"CustomDrawLayer1.Release(0)",
        L"Factory.IsManagedComponent(part)",                  L"StateImageBox1.Release(0)",
        L"Factory.IsManagedComponent(part)",                  L"ImageBox1.Release(0)",
        L"Factory.IsManagedComponent(part)",                  L"BGLayer1.Release(0)",
        L"Factory.IsManagedComponent(part)",                  L"WinControl1.Release(0)",
    };
    EXPECT_EQ(TakeCallLog(), expected);
    EXPECT_EQ(FactoryLiveParts(), 0);
}

TEST_F(FactoryParts, CursorFactoryHolderPassesNoSettingsPath)
{
    {
        CursorPart cursor;
        EXPECT_NE(static_cast<ICursorFactory*>(cursor), nullptr);
    }
    const std::vector<std::wstring> expected = {
        L"Factory.CreateComponent(408,null)",
        L"CursorFactory1.SetHostFlag(0)",
        L"Factory.IsManagedComponent(part)",
        L"CursorFactory1.Release(0)",
    };
    EXPECT_EQ(TakeCallLog(), expected);
}

TEST_F(FactoryParts, NoPartLeavesTheHolderEmpty)
{
    SetFactorySwitch(KAVFACT_PART_CREATION_NULL, 1);
    {
        ImagePart image;
        EXPECT_EQ(static_cast<IVornImageBox*>(image), nullptr);
    }
    EXPECT_EQ(TakeCallLog(), (std::vector<std::wstring>{L"Factory.CreateComponent(214," + Path() + L")"}));
}

TEST_F(FactoryParts, ManagedPartIsLeftToTheFactory)
{
    SetFactorySwitch(KAVFACT_PARTS_MANAGED, 1);
    {
        ImagePart image;
    }
    EXPECT_EQ(TakeCallLog(), (std::vector<std::wstring>{L"Factory.CreateComponent(214," + Path() + L")",
                                                        L"ImageBox1.SetHostFlag(0)",
                                                        L"Factory.IsManagedComponent(part)"}));
    EXPECT_EQ(FactoryLiveParts(), 1);
}

TEST_F(FactoryParts, DetachedPartBelongsToTheCaller)
{
    const int liveBefore = FactoryLiveParts();
    IVornImageBox* detached = nullptr;
    {
        ImagePart image;
        detached = image.Detach();
        EXPECT_EQ(static_cast<IVornImageBox*>(image), nullptr);
    }
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(TakeCallLog(), (std::vector<std::wstring>{L"Factory.CreateComponent(214," + Path() + L")",
                                                        L"ImageBox1.SetHostFlag(0)"}));
    EXPECT_EQ(FactoryLiveParts(), liveBefore + 1);
    static_cast<IComponent*>(detached)->Release(0);
    EXPECT_EQ(FactoryLiveParts(), liveBefore);
}
