// The rule checks on their own: path splitting, the software-restriction path
// rules, and the executable rules parsed by wine's MSXML 6.
#include "web/policy/PolicyRules.h"

#include "tests/policy/RuleTexts.h"

#include <gtest/gtest.h>

#include <objbase.h>

using namespace Kavio::Policy;
using policytest::FilePathRule;
using policytest::FilePublisherRule;

namespace {

const PolicyProbeNames kNames = {L"zel_browser.exe", L"MyClient", L"zrclient.exe"};
const PolicyProbeNames kRootNames = {L"zel_browser.exe", L"", L"zrclient.exe"};

struct PathPartsCase {
    const wchar_t* path;
    unsigned parts;
    const wchar_t* expected;
};

struct RuleCase {
    std::wstring rule;
    int expected;
};

class AppLockerChecks : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
};

} // namespace

TEST(PathParts, ChosenPartsAreJoinedInOrder)
{
    const PathPartsCase cases[] = {
        {L"C:\\Dir\\Sub\\Name.ext", ExtractDrive, L"C:"},
        {L"C:\\Dir\\Sub\\Name.ext", ExtractFolder, L"\\Dir\\Sub\\"},
        {L"C:\\Dir\\Sub\\Name.ext", ExtractFileName, L"Name"},
        {L"C:\\Dir\\Sub\\Name.ext", ExtractExtension, L".ext"},
        {L"C:\\Dir\\Sub\\Name.ext", ExtractFileName | ExtractExtension, L"Name.ext"},
        {L"C:\\Dir\\Sub\\Name.ext", ExtractDrive | ExtractFileName, L"C:Name"},
        {L"C:\\Dir\\Sub\\Name.ext", 15, L"C:\\Dir\\Sub\\Name.ext"},
        {L"C:/Dir/Name.tar.gz", ExtractFileName | ExtractExtension, L"Name.tar.gz"},
        {L"C:\\Dir.d\\Name", ExtractFileName | ExtractExtension, L"Name"},
        {L"\\\\server\\share\\Name.exe", ExtractFileName | ExtractExtension, L"Name.exe"},
        {L"Name.exe", ExtractFolder | ExtractFileName | ExtractExtension, L"Name.exe"},
        {L"%ProgramFiles%\\Dir\\*", ExtractFileName | ExtractExtension, L"*"},
        {L"C:\\Dir\\", ExtractFileName | ExtractExtension, L""},
        {L"", 15, L""},
    };
    for (const PathPartsCase& c : cases)
        EXPECT_EQ(ExtractPathParts(c.path, c.parts), c.expected) << c.path << " parts " << c.parts;
}

TEST(PathParts, PathsLongerThanAFileNameAreSplit)
{
    const std::wstring path = L"C:\\" + std::wstring(600, L'd') + L"\\zel_browser.exe";
    EXPECT_EQ(ExtractPathParts(path, ExtractFileName | ExtractExtension), L"zel_browser.exe");
    EXPECT_EQ(CheckSrpPathRules({path}, kNames), SrpDeniesPageProcess);
}

TEST(LowerCase, OnlyAsciiLettersChange)
{
    EXPECT_EQ(LowerAscii(std::wstring(L"ZEL_Browser.EXE \x00C4\x0130\x0410 09@[`{")),
              L"zel_browser.exe \x00C4\x0130\x0410 09@[`{");
}

TEST(SrpPathRules, EachRuleSetsAtMostOneBit)
{
    const RuleCase cases[] = {
        {L"C:\\Any\\Where\\ZEL_BROWSER.exe", SrpDeniesPageProcess},
        {L"zel_browser.exe", SrpDeniesPageProcess},
        // The folder's name is searched as a plain substring of the path.
        {L"%ProgramFiles%\\MYCLIENT\\*", SrpDeniesInstallFolder},
        {L"D:\\MyClientData\\tool.exe", SrpDeniesInstallFolder},
        {L"D:\\MyClient\\zel_browser.exe", SrpDeniesPageProcess},
        {L"C:\\Other\\zel_browser.exe.bak", 0},
        {L"C:\\Other\\zel_browser", 0},
        {L"C:\\Other\\app.exe", 0},
        {L"", 0},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(CheckSrpPathRules({c.rule}, kNames), c.expected) << c.rule.c_str();
}

TEST(SrpPathRules, BitsOfSeveralRulesCombine)
{
    EXPECT_EQ(CheckSrpPathRules({L"C:\\Other\\app.exe", L"C:\\x\\zel_browser.exe", L"C:\\MyClient\\*"}, kNames),
              SrpDeniesPageProcess | SrpDeniesInstallFolder);
    EXPECT_EQ(CheckSrpPathRules({}, kNames), 0);
}

TEST(SrpPathRules, NamesAreComparedLowerCased)
{
    const PolicyProbeNames upper = {L"ZEL_BROWSER.EXE", L"MYCLIENT", L"ZRCLIENT.EXE"};
    EXPECT_EQ(CheckSrpPathRules({L"c:\\x\\zel_browser.exe"}, upper), SrpDeniesPageProcess);
    EXPECT_EQ(CheckSrpPathRules({L"c:\\myclient\\*"}, upper), SrpDeniesInstallFolder);
}

TEST(SrpPathRules, AnEmptyInstallFolderNameIsInEveryPath)
{
    EXPECT_EQ(CheckSrpPathRules({L"C:\\Other\\app.exe"}, kRootNames), SrpDeniesInstallFolder);
    EXPECT_EQ(CheckSrpPathRules({L"C:\\Other\\zel_browser.exe"}, kRootNames), SrpDeniesPageProcess);
}

TEST_F(AppLockerChecks, EachRuleAnswersItsBit)
{
    const RuleCase cases[] = {
        {FilePathRule(L"Deny", L"%PROGRAMFILES%\\Other\\ZEL_BROWSER.EXE"), AppLockerDeniesPageProcess},
        {FilePathRule(L"Deny", L"%PROGRAMFILES%\\MyClient\\*"), AppLockerDeniesInstallFolder},
        {FilePathRule(L"Deny", L"D:\\MyClient\\zel_browser.exe"), AppLockerDeniesPageProcess},
        {FilePathRule(L"DENY", L"C:\\Other\\Zel_Browser.exe"), AppLockerDeniesPageProcess},
        {FilePathRule(L"Allow", L"%PROGRAMFILES%\\MyClient\\zel_browser.exe"), 0},
        {FilePublisherRule(L"Deny", L"ZRCLIENT.EXE"), AppLockerDeniesPublisher},
        {FilePublisherRule(L"Deny", L"zel_browser.exe"), AppLockerDeniesPublisher},
        {FilePublisherRule(L"Deny", L"MyClient.exe"), 0},
        // A rule for every program names neither executable.
        {FilePublisherRule(L"Deny", L"*"), 0},
        {FilePublisherRule(L"Allow", L"zrclient.exe"), 0},
        // A rule that allows is not read further.
        {L"<FilePathRule Action=\"Allow\"/>", 0},
        {L"<FileHashRule Action=\"Deny\"><Conditions/></FileHashRule>", 0},
        {L"<RuleCollection><FilePathRule Action=\"Deny\"/></RuleCollection>", 0},
        {L"<?xml version=\"1.0\"?>" + FilePathRule(L"Deny", L"C:\\zel_browser.exe"), AppLockerDeniesPageProcess},
        {L"<FilePathRule Action=\"Deny\">", 0},
        {L"not xml", 0},
        {L"", 0},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(CheckAppLockerRules({c.rule}, kNames), c.expected) << c.rule.c_str();
}

TEST_F(AppLockerChecks, ARuleLackingWhatTheCheckReadsIsAFault)
{
    const std::wstring cases[] = {
        L"<FilePathRule Name=\"no action\"><Conditions><FilePathCondition Path=\"*\"/></Conditions></FilePathRule>",
        L"<FilePublisherRule Name=\"no action\"/>",
        L"<FilePathRule Action=\"Deny\"/>",
        L"<FilePathRule Action=\"Deny\"><Conditions/></FilePathRule>",
        L"<FilePathRule Action=\"Deny\"><Conditions><FilePathCondition/></Conditions></FilePathRule>",
        L"<FilePublisherRule Action=\"Deny\"><Conditions><FilePathCondition Path=\"*\"/></Conditions>"
        L"</FilePublisherRule>",
        L"<FilePublisherRule Action=\"Deny\"><Conditions><FilePublisherCondition PublisherName=\"*\"/>"
        L"</Conditions></FilePublisherRule>",
    };
    for (const std::wstring& rule : cases)
        EXPECT_THROW(CheckAppLockerRules({rule}, kNames), PolicyRuleFault) << rule.c_str();
}

TEST_F(AppLockerChecks, BitsOfSeveralRulesCombine)
{
    const std::vector<std::wstring> rules = {
        FilePathRule(L"Deny", L"C:\\x\\zel_browser.exe"),
        FilePathRule(L"Deny", L"C:\\MyClient\\*"),
        FilePublisherRule(L"Deny", L"zrclient.exe"),
        L"not xml",
    };
    EXPECT_EQ(CheckAppLockerRules(rules, kNames),
              AppLockerDeniesPageProcess | AppLockerDeniesInstallFolder | AppLockerDeniesPublisher);
}

TEST_F(AppLockerChecks, AnEmptyInstallFolderNameIsInEveryPath)
{
    EXPECT_EQ(CheckAppLockerRules({FilePathRule(L"Deny", L"C:\\Other\\*")}, kRootNames),
              AppLockerDeniesInstallFolder);
    EXPECT_EQ(CheckAppLockerRules({FilePathRule(L"Deny", L"C:\\Other\\zel_browser.exe")}, kRootNames),
              AppLockerDeniesPageProcess);
    EXPECT_EQ(CheckAppLockerRules({FilePublisherRule(L"Deny", L"*")}, kRootNames), 0);
}
