// The probe's entry end to end: the stand-in policy object serves the rules,
// wine's MSXML 6 reads the executable rules.
#include "web/policy/PolicyProbe.h"

#include "tests/policy/PolicyFixture.h"
#include "tests/policy/RuleTexts.h"
#include "tests/support/Process.h"
#include "tests/support/PublishedServices.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <thread>

using namespace Kavio::Policy;

namespace policytest {

namespace {

const wchar_t kFailLine[] = L"[CZRlinkWebBrowser] GetSrpDisableAppPath fail";

// The probe run on a new thread that never initialised COM.
int ProbeOnFreshThread(bool* comLeftUninitialised)
{
    int result = 0;
    std::thread worker([&] {
        result = RunSoftwareRestrictionProbe();
        // S_OK only when the thread is still without an apartment.
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        *comLeftUninitialised = hr == S_OK;
        if (SUCCEEDED(hr))
            CoUninitialize();
    });
    worker.join();
    return result;
}

struct RuleSet {
    const char* name;
    std::vector<std::wstring> pathRules;
    std::vector<std::wstring> exeRules;
    int expected;
};

class Probe : public PolicyRegistryTest {
protected:
    void SetUp() override
    {
        PolicyRegistryTest::SetUp();
        kvltest::PublishedServices().Logger().Clear();
    }

    void AddRules(const RuleSet& set)
    {
        for (const std::wstring& rule : set.pathRules)
            AddPathRule(rule);
        for (const std::wstring& rule : set.exeRules)
            AddExeRule(rule);
    }

    // The fail line, once and at level 0, exactly when expected.
    void ExpectFailLine(bool expected)
    {
        const auto& lines = kvltest::PublishedServices().Logger().Lines();
        if (!expected) {
            EXPECT_TRUE(lines.empty());
            return;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, 0);
        EXPECT_EQ(lines[0].text, kFailLine);
    }

    // The install folder of the test program, as the probe finds it.
    const std::wstring m_folder = GetInstallFolderName();
};

} // namespace

TEST(ProbeNames, TheInstallFolderIsTheExecutablesFolderName)
{
    const std::wstring folder = kvltest::ExeDirectory();
    const std::wstring name = folder.substr(folder.rfind(L'\\') + 1);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(GetInstallFolderName(), name);
    const PolicyProbeNames names = ProbeNames();
    EXPECT_EQ(names.pageProcess, L"zel_browser.exe");
    EXPECT_EQ(names.installFolder, name);
    EXPECT_EQ(names.clientExe, L"zrclient.exe");
}

TEST_F(Probe, NoRulesAtAll)
{
    EXPECT_EQ(RunSoftwareRestrictionProbe(), PolicyNoRule);
    ExpectFailLine(false);
    ExpectReadOnlyAndClosed();
    const GpoStandInState state = State();
    EXPECT_EQ(state.openCalls, 1);
    EXPECT_EQ(state.keyCalls, 1);
    EXPECT_EQ(state.keySection, 2u); // the machine section
    EXPECT_EQ(state.keysHandedOut, 1);
    const std::vector<GpoKeyOpen> opens = KeyOpens();
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_STREQ(opens[0].subkey, PathRules);
    EXPECT_EQ(opens[0].status, ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(opens[1].subkey, ExeRules);
    EXPECT_EQ(opens[1].status, ERROR_FILE_NOT_FOUND);
}

TEST_F(Probe, EveryBitFromTheServedRules)
{
    const std::wstring inFolder = L"C:\\Program Files\\" + m_folder + L"\\*";
    const RuleSet sets[] = {
        {"path rule naming the page process", {L"D:\\Elsewhere\\ZEL_Browser.EXE"}, {}, SrpDeniesPageProcess},
        {"path rule below the install folder", {inFolder}, {}, SrpDeniesInstallFolder},
        {"denying publisher rule", {}, {FilePublisherRule(L"Deny", L"ZRCLIENT.EXE")}, AppLockerDeniesPublisher},
        {"denying path rule naming the page process", {}, {FilePathRule(L"Deny", L"D:\\zel_browser.exe")},
         AppLockerDeniesPageProcess},
        {"denying path rule below the install folder", {}, {FilePathRule(L"Deny", inFolder)},
         AppLockerDeniesInstallFolder},
        {"rules that forbid nothing here",
         {L"D:\\Other\\tool.exe"},
         {FilePathRule(L"Allow", L"D:\\zel_browser.exe"), FilePublisherRule(L"Deny", L"*"), L"not xml"},
         PolicyNoRule},
        {"all of them",
         {L"D:\\Elsewhere\\ZEL_Browser.EXE", inFolder},
         {FilePublisherRule(L"Deny", L"zel_browser.exe"), FilePathRule(L"Deny", L"D:\\zel_browser.exe"),
          FilePathRule(L"Deny", inFolder)},
         31},
    };
    for (const RuleSet& set : sets) {
        SCOPED_TRACE(set.name);
        Renew();
        AddRules(set);
        EXPECT_EQ(RunSoftwareRestrictionProbe(), set.expected);
        ExpectFailLine(false);
        ExpectReadOnlyAndClosed();
    }
}

TEST_F(Probe, WithoutAPolicyObjectItsMachinePolicyOrKey)
{
    AddPathRule(L"D:\\zel_browser.exe");
    const int faults[] = {GpoFaultNoObject, GpoFaultOpenRefused, GpoFaultNoKey};
    for (int fault : faults) {
        SCOPED_TRACE(fault);
        kvltest::PublishedServices().Logger().Clear();
        GpoStandInSetFault(fault);
        EXPECT_EQ(RunSoftwareRestrictionProbe(), PolicyRegistryUnavailable);
        ExpectFailLine(true);
        ExpectReadOnlyAndClosed();
    }
}

TEST_F(Probe, APolicyKeyThatCannotBeReadIsNoPolicyWithoutRules)
{
    struct Locked {
        const char* name;
        bool exeRule;
    };
    const Locked cases[] = {{"path rule", false}, {"executable rule", true}};
    for (const Locked& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        AddPathRule(L"D:\\zel_browser.exe");
        DenyReading(c.exeRule ? AddExeRule(FilePathRule(L"Deny", L"D:\\zel_browser.exe"))
                              : AddPathRule(L"D:\\other.exe"));
        EXPECT_EQ(RunSoftwareRestrictionProbe(), PolicyRegistryUnavailable);
        ExpectFailLine(true);
        ExpectReadOnlyAndClosed();
    }
    const wchar_t* lists[] = {PathRules, ExeRules};
    for (const wchar_t* list : lists) {
        SCOPED_TRACE(testing::Message() << list);
        Renew();
        CreateKey(list);
        DenyReading(list);
        EXPECT_EQ(RunSoftwareRestrictionProbe(), PolicyRegistryUnavailable);
        ExpectFailLine(true);
        ExpectReadOnlyAndClosed();
    }
}

TEST_F(Probe, RuleValuesOfEveryLengthAndOnlyStringTypesCount)
{
    const std::wstring description(10000, L'd');
    AddExeRule(L"<FilePathRule Action=\"Deny\" Description=\"" + description
               + L"\"><Conditions><FilePathCondition Path=\"D:\\zel_browser.exe\"/></Conditions></FilePathRule>");
    const std::wstring exe = L"D:\\zel_browser.exe";
    SetValue(std::wstring(PathRules) + L"\\{binary}", L"ItemData", REG_BINARY, exe.c_str(),
             static_cast<DWORD>((exe.size() + 1) * sizeof(wchar_t)));
    EXPECT_EQ(RunSoftwareRestrictionProbe(), AppLockerDeniesPageProcess);

    SetValue(std::wstring(PathRules) + L"\\{unterminated}", L"ItemData", REG_SZ, exe.c_str(),
             static_cast<DWORD>(exe.size() * sizeof(wchar_t)));
    EXPECT_EQ(RunSoftwareRestrictionProbe(), AppLockerDeniesPageProcess | SrpDeniesPageProcess);
    ExpectFailLine(false);
    ExpectReadOnlyAndClosed();
}

TEST_F(Probe, ARuleLackingWhatTheCheckReadsEndsTheProbeWithAFault)
{
    AddPathRule(L"D:\\zel_browser.exe");
    AddExeRule(L"<FilePathRule Action=\"Deny\"><Conditions/></FilePathRule>");
    EXPECT_EQ(RunSoftwareRestrictionProbe(), PolicyProbeFault);
    ExpectFailLine(false);
    ExpectReadOnlyAndClosed();
}

TEST_F(Probe, AThreadWithoutComIsServedAndLeftWithout)
{
    AddExeRule(FilePathRule(L"Deny", L"D:\\zel_browser.exe"));
    bool leftUninitialised = false;
    EXPECT_EQ(ProbeOnFreshThread(&leftUninitialised), AppLockerDeniesPageProcess);
    EXPECT_TRUE(leftUninitialised);
    ExpectReadOnlyAndClosed();
}

} // namespace policytest
