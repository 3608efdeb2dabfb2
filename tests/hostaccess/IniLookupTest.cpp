// The settings file lookup ("Kavio.ini", [Redirect] chains) and the module path
// that [361] and [DefaultValue] give, on settings files in a temp folder.
#include "framework/hostaccess/FactoryLocation.h"

#include "tests/hostaccess/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Kavio;
using hostaccesstest::TempFolder;

namespace {

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

std::wstring Resolve(const std::wstring& path, bool* ok = nullptr)
{
    wchar_t out[PathCapacity] = {};
    bool placed = ResolveIniPath(path.c_str(), out, PathCapacity);
    if (ok)
        *ok = placed;
    return placed ? out : L"(refused)";
}

std::wstring DllPathOf(const std::wstring& iniFile)
{
    wchar_t out[PathCapacity] = {};
    return ReadFactoryDllPath(iniFile.c_str(), out, PathCapacity) ? out : L"(refused)";
}

} // namespace

TEST(IniLocation, SettingsPathForms)
{
    const std::wstring exe = GetExeDirectory();
    TempFolder temp;
    EXPECT_EQ(Resolve(L""), exe + L"\\Kavio.ini");
    wchar_t out[PathCapacity] = {};
    ASSERT_TRUE(ResolveIniPath(nullptr, out, PathCapacity));
    EXPECT_EQ(std::wstring(out), exe + L"\\Kavio.ini");
    EXPECT_EQ(Resolve(L"cfg\\my.ini"), exe + L"\\cfg\\my.ini");
    EXPECT_EQ(Resolve(temp / L"k.ini"), temp / L"k.ini");
}

TEST(IniLocation, RedirectChains)
{
    TempFolder temp;
    // A relative target ends the chain: that file's own entry is not read.
    temp.Write(L"app\\Kavio.ini", "[Redirect]\r\nPath=..\\other.ini\r\n");
    temp.Write(L"other.ini", "[Redirect]\r\nPath=" + Narrow(temp / L"never.ini") + "\r\n");
    EXPECT_EQ(Resolve(temp / L"app\\Kavio.ini"), temp / L"app\\..\\other.ini");

    // An absolute target is followed and read in turn.
    temp.Write(L"a.ini", "[Redirect]\r\nPath=" + Narrow(temp / L"b.ini") + "\r\n");
    temp.Write(L"b.ini", "[Redirect]\r\nPath=  " + Narrow(temp / L"c.ini") + "\r\n");
    temp.Write(L"c.ini", "[Redirect]\r\nPath=   \r\n");
    EXPECT_EQ(Resolve(temp / L"a.ini"), temp / L"c.ini");

    // A missing file has no redirect: it is the settings file itself.
    EXPECT_EQ(Resolve(temp / L"missing.ini"), temp / L"missing.ini");
}

TEST(IniLocation, RedirectCyclesAndLongChainsFail)
{
    TempFolder temp;
    temp.Write(L"self.ini", "[Redirect]\r\nPath=" + Narrow(temp / L"SELF.ini") + "\r\n");
    temp.Write(L"x.ini", "[Redirect]\r\nPath=" + Narrow(temp / L"y.ini") + "\r\n");
    temp.Write(L"y.ini", "[Redirect]\r\nPath=" + Narrow(temp / L"sub\\..\\x.ini") + "\r\n");
    temp.Write(L"sub\\keep", "");
    bool ok = true;
    Resolve(temp / L"self.ini", &ok);
    EXPECT_FALSE(ok);
    Resolve(temp / L"x.ini", &ok);
    EXPECT_FALSE(ok);

    // chain0 -> chain1 -> ... -> chainN, the last without a redirect: a chain of
    // MaxRedirectFiles files is followed, one more is refused.
    const int n = MaxRedirectFiles;
    for (int i = 0; i < n; ++i) {
        std::wstring next = temp / (L"chain" + std::to_wstring(i + 1) + L".ini");
        temp.Write(L"chain" + std::to_wstring(i) + L".ini", "[Redirect]\r\nPath=" + Narrow(next) + "\r\n");
    }
    const std::wstring last = temp / (L"chain" + std::to_wstring(n) + L".ini");
    temp.Write(L"chain" + std::to_wstring(n) + L".ini", "[361]\r\n");
    EXPECT_EQ(Resolve(temp / L"chain1.ini"), last);
    Resolve(temp / L"chain0.ini", &ok);
    EXPECT_FALSE(ok);
}

TEST(IniLocation, FactoryModulePath)
{
    TempFolder temp;
    struct Case {
        const char* name;
        std::string ini;
        std::wstring expected;
    };
    const Case cases[] = {
        {"absolute", "[361]\r\nDLL=C:\\fw\\KavFact.dll\r\n", L"C:\\fw\\KavFact.dll"},
        {"blanks around", "[361]\r\nDLL= \t C:\\Program Files\\fw\\KavFact.dll \t\r\n",
         L"C:\\Program Files\\fw\\KavFact.dll"},
        {"no default section", "[361]\r\nDLL=KavFact.dll\r\n", temp / L"KavFact.dll"},
        {"absolute default", "[361]\r\nDLL=KavFact.dll\r\n[DefaultValue]\r\nDllPath=D:\\common\r\n",
         L"D:\\common\\KavFact.dll"},
        {"relative default", "[361]\r\nDLL=KavFact.dll\r\n[DefaultValue]\r\nDllPath=bin\r\n",
         temp / L"bin\\KavFact.dll"},
        {"blank default", "[361]\r\nDLL=KavFact.dll\r\n[DefaultValue]\r\nDllPath=  \r\n", temp / L"KavFact.dll"},
        {"not use default", "[361]\r\nDLL=KavFact.dll\r\nNotUseDefaultDllPath=1\r\n[DefaultValue]\r\nDllPath=D:\\common\r\n",
         temp / L"KavFact.dll"},
        {"not use default blanks", "[361]\r\nDLL=KavFact.dll\r\nNotUseDefaultDllPath= 1 \r\n[DefaultValue]\r\nDllPath=D:\\common\r\n",
         temp / L"KavFact.dll"},
        {"not use default 1abc", "[361]\r\nDLL=KavFact.dll\r\nNotUseDefaultDllPath=1abc\r\n[DefaultValue]\r\nDllPath=D:\\common\r\n",
         temp / L"KavFact.dll"},
        {"use default 0", "[361]\r\nDLL=KavFact.dll\r\nNotUseDefaultDllPath=0\r\n[DefaultValue]\r\nDllPath=D:\\common\r\n",
         L"D:\\common\\KavFact.dll"},
        {"no key", "[361]\r\n", temp.Path() + L"\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        temp.Write(L"Kavio.ini", c.ini);
        EXPECT_EQ(DllPathOf(temp / L"Kavio.ini"), c.expected);
    }
    EXPECT_EQ(DllPathOf(temp / L"missing.ini"), temp.Path() + L"\\");
}

TEST(IniLocation, FactoryModulePathThatDoesNotFitIsRefused)
{
    TempFolder temp;
    const std::wstring longName(260 - temp.Path().size(), L'n');
    temp.Write(L"Kavio.ini", "[361]\r\nDLL=" + Narrow(longName) + "\r\n");
    EXPECT_EQ(DllPathOf(temp / L"Kavio.ini"), L"(refused)");
    const std::wstring longFolder(250, L'd');
    temp.Write(L"Kavio.ini", "[361]\r\nDLL=KavFact.dll\r\n[DefaultValue]\r\nDllPath=D:\\" + Narrow(longFolder) + "\r\n");
    EXPECT_EQ(DllPathOf(temp / L"Kavio.ini"), L"(refused)");
}

TEST(IniLocation, ReadIniStringTooLongLeavesEmpty)
{
    TempFolder temp;
    temp.Write(L"k.ini", "[s]\r\nshort= ab \r\nlong=" + std::string(300, 'x') + "\r\n");
    wchar_t out[PathCapacity] = L"keep";
    ReadIniString((temp / L"k.ini").c_str(), L"s", L"short", nullptr, out, PathCapacity);
    EXPECT_STREQ(out, L"ab");
    ReadIniString((temp / L"k.ini").c_str(), L"s", L"long", nullptr, out, PathCapacity);
    EXPECT_STREQ(out, L"");
    ReadIniString((temp / L"k.ini").c_str(), L"s", L"absent", L" 0 ", out, 10);
    EXPECT_STREQ(out, L"0");
}
