// The once-per-process policy report. The reported flag lives as long as the
// process, so each case runs in a fresh child process of its own, with the
// stand-in group-policy object serving the rules of that case.
#include "tests/qos/QosFixture.h"

#include "tests/policy/GpoStandIn.h"
#include "tests/support/Process.h"

using namespace qostest;
using namespace Kavio::Qos;

namespace {

int EngineStateSeven()
{
    return 7;
}

// The policy object's machine section for this process, filled with path rules.
class StandInPolicy {
public:
    StandInPolicy()
        : m_root(L"Software\\KVLTest\\QosPolicy\\" + std::to_wstring(GetCurrentProcessId())),
          m_served(m_root + L"\\Machine")
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_root.c_str());
        HKEY served = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, m_served.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &served,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(served);
        EXPECT_EQ(GpoStandInRegister(), S_OK);
        GpoStandInReset(m_served.c_str());
    }
    ~StandInPolicy() { RegDeleteTreeW(HKEY_CURRENT_USER, m_root.c_str()); }
    StandInPolicy(const StandInPolicy&) = delete;
    StandInPolicy& operator=(const StandInPolicy&) = delete;

    void AddPathRule(const std::wstring& path)
    {
        const std::wstring key =
            m_served + L"\\Software\\Policies\\Microsoft\\Windows\\Safer\\CodeIdentifiers\\0\\Paths\\{rule}";
        HKEY rule = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &rule,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(rule, L"ItemData", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(rule);
    }

    // OpenLocalMachineGPO calls so far: one per probe that reached the policy.
    int Probes() const
    {
        GpoStandInState state = {};
        GpoStandInGetState(&state);
        return state.openCalls;
    }

private:
    std::wstring m_root;
    std::wstring m_served;
};

class QosPolicyOnce : public QosTest {
protected:
    // A second Blink control of the process, created after the first reported.
    void ExpectLaterControlsDoNothing()
    {
        ClearHost();
        const int probes = policy.Probes();
        TestControl* later = Make(0, L"later");
        QosLaunchRecord laterRecord;
        laterRecord.kind = QosKindBlink;
        ReportRspQosOnce(laterRecord, *later, &EngineStateSeven);
        ReportRspQosOnce(record, *control, &EngineStateSeven);
        EXPECT_TRUE(ScriptCalls().empty());
        EXPECT_TRUE(LogLines().empty());
        EXPECT_EQ(policy.Probes(), probes);
        EXPECT_EQ(laterRecord.step, QosStepLaunched);
        EXPECT_EQ(laterRecord.policyResult, 0);
    }

    StandInPolicy policy;
};

} // namespace

TEST(QosPolicyOnceProcess, EachCaseInAFreshProcess)
{
    for (const char* name : {"QosPolicyOnce.DISABLED_NoRuleSendsNothing",
                             "QosPolicyOnce.DISABLED_DeniedPageProcessIsReported",
                             "QosPolicyOnce.DISABLED_MissingPolicyObjectIsReported"})
        EXPECT_EQ(kvltest::RunThisTestInChild(name), 0) << name;
}

TEST_F(QosPolicyOnce, DISABLED_NoRuleSendsNothing)
{
    record.kind = QosKindBlink;
    ReportRspQosOnce(record, *control, &EngineStateSeven);
    EXPECT_EQ(policy.Probes(), 1);
    EXPECT_TRUE(ScriptCalls().empty());
    EXPECT_EQ(LogLines(), (std::vector<LogLine>{{2, L"[CZRlinkWebBrowser]ReportRspQosOnce, value:0"}}));
    EXPECT_EQ(record.step, QosStepLaunched);
    EXPECT_EQ(record.engineState, 0);
    ExpectLaterControlsDoNothing();
}

TEST_F(QosPolicyOnce, DISABLED_DeniedPageProcessIsReported)
{
    policy.AddPathRule(L"C:\\Apps\\ZEL_Browser.EXE");
    record.kind = QosKindBlink;
    record.engineLoadMs = 120;
    record.textValue = "http://page/";
    ReportRspQosOnce(record, *control, &EngineStateSeven);
    EXPECT_EQ(policy.Probes(), 1);
    const std::string json = ReportJson({6, 2, 0, 120, 0, 0, 0, 0, 0, 0, 0, 1, 7}, "http://page/");
    EXPECT_EQ(ScriptCalls(), (std::vector<ScriptText>{{kQosScript, "s", json}}));
    EXPECT_EQ(LogLines(), (std::vector<LogLine>{{2, L"[CZRlinkWebBrowser]ReportRspQosOnce, value:1"},
                                                BrowserReportLine(control, json)}));
    EXPECT_EQ(record.step, QosStepPolicy);
    EXPECT_EQ(record.policyResult, 1);
    ExpectLaterControlsDoNothing();
}

TEST_F(QosPolicyOnce, DISABLED_MissingPolicyObjectIsReported)
{
    GpoStandInSetFault(GpoFaultNoObject);
    record.kind = QosKindBlink;
    ReportRspQosOnce(record, *control, nullptr);
    const std::string json = ReportJson({6, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0}, "");
    EXPECT_EQ(ScriptCalls(), (std::vector<ScriptText>{{kQosScript, "s", json}}));
    EXPECT_EQ(LogLines(), (std::vector<LogLine>{{0, L"[CZRlinkWebBrowser] GetSrpDisableAppPath fail"},
                                                {2, L"[CZRlinkWebBrowser]ReportRspQosOnce, value:-1"},
                                                BrowserReportLine(control, json)}));
    ExpectLaterControlsDoNothing();
}
