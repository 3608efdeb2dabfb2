// The reports as the stand-in host receives them: the script call with the
// record's JSON, the log lines, the monitor report's UI event, and reports that
// run out of memory.
#include "tests/qos/QosFixture.h"

#include "tests/support/FailingAllocator.h"

#include <kavio/UILibEvent.h>

using namespace qostest;
using namespace Kavio::Qos;
using kvltest::TakeCallLog;

namespace {

int g_engineState = 0;
int CountingEngineState()
{
    return ++g_engineState;
}

// What a host listener of the control reads from the monitor event's bag.
class MonitorListener : public Kavio::IEventImpl<Kavio::IUILibEvent2, 1> {
public:
    void OnUIEvent(int handle, int eventType, Kavio::IVariableParam* bag) override
    {
        ++calls;
        type = eventType;
        bagType = bag ? bag->GetInt(4, 0) : 0;
        name = bag && bag->GetStringPtr(0x1300110) ? bag->GetStringPtr(0x1300110) : L"<none>";
        json = bag && bag->GetStringPtr(0x1300111) ? bag->GetStringPtr(0x1300111) : L"<none>";
    }

    int calls = 0;
    int type = 0;
    int bagType = 0;
    std::wstring name;
    std::wstring json;
};

} // namespace

TEST_F(QosTest, BrowserReportCallsTheHostScriptWithTheJson)
{
    record.kind = QosKindBlink;
    record.step = QosStepDocument;
    record.navigateCallTick = 100;
    record.documentCompleteTick = 350;
    record.textValue = "http://page/";
    const std::string json = ReportJson({2, 2, 0, 0, 0, 0, 250, 0, 0, 0, 0, 0, 0}, "http://page/");

    ReportBrowserQOS(record, *control, "", nullptr);

    EXPECT_EQ(ScriptCalls(), (std::vector<ScriptText>{{kQosScript, "s", json}}));
    EXPECT_EQ(LogLines(), (std::vector<LogLine>{BrowserReportLine(control, json)}));
    EXPECT_EQ(TakeCallLog({L"Script."}),
              (std::vector<std::wstring>{L"Script.CallScript(base_utility.lua_qos_str,s," + Wide(json) + L")"}));
    EXPECT_EQ(record.textValue, "");
}

TEST_F(QosTest, EngineStateIsTakenAtEachReport)
{
    g_engineState = 40;
    ReportBrowserQOS(record, *control, "", &CountingEngineState);
    ReportBrowserQOS(record, *control, "", &CountingEngineState);
    // Without the function (a control that did not load the engine) the state stays.
    ReportBrowserQOS(record, *control, "", nullptr);
    EXPECT_EQ(ScriptCalls(), (std::vector<ScriptText>{
                                 {kQosScript, "s", ReportJson({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 41}, "")},
                                 {kQosScript, "s", ReportJson({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 42}, "")},
                                 {kQosScript, "s", ReportJson({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 42}, "")},
                             }));
}

TEST_F(QosTest, SubFrameReportUsesTheKey)
{
    record.kind = QosKindBlink;
    record.step = QosStepSubFrame;
    record.textValue = "http://page/";
    ReportBrowserQOS(record, *control, "http://frame/", nullptr); // no start tick: 0 and 0
    EXPECT_EQ(ScriptCalls(), (std::vector<ScriptText>{
                                 {kQosScript, "s", ReportJson({4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "http://frame/")}}));
    EXPECT_EQ(record.textValue, "");
}

TEST_F(QosTest, WithoutAScriptDispatcherTheReportIsOnlyLogged)
{
    record.textValue = "http://page/";
    const std::string json = ReportJson({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "http://page/");
    PublishedServices().SetWithoutDispatcher(true);
    ReportBrowserQOS(record, *control, "", nullptr);
    ReportLaunch(record, *control, QosStepServerWindow, 0);
    PublishedServices().SetWithoutDispatcher(false);
    EXPECT_TRUE(ScriptCalls().empty());
    EXPECT_EQ(LogLines(), (std::vector<LogLine>{BrowserReportLine(control, json), {1, L"[CMultiWebV2]ReportLaunch"}}));
    EXPECT_EQ(record.textValue, "");
}

TEST_F(QosTest, SecretsInTheTextStayOutOfTheLog)
{
    struct Row {
        int step;
        const char* text; // the text value, or the key in step 4
        const char* word; // the log ends before it; null: logged whole
    };
    const Row rows[] = {
        {QosStepDocument, "http://a/?x=1&clientkey=s3cret&y=2", "clientkey"},
        {QosStepDocument, "http://a/?web_st=tok3n", "web_st"},
        {QosStepDocument, "http://a/?Web_St=tok3n&ClientKey=s3cret", "Web_St"},
        {QosStepDocument, "http://a/?CLIENTKEY=s3cret", "CLIENTKEY"},
        {QosStepSubFrame, "http://frame/?clientkey=s3cret", "clientkey"},
        {QosStepDocument, "http://a/?client=1&web=2&st=3", nullptr},
    };
    for (const Row& row : rows) {
        ClearHost();
        QosLaunchRecord report;
        report.step = row.step;
        std::string key;
        if (row.step == QosStepSubFrame)
            key = row.text;
        else
            report.textValue = row.text;
        const std::string json = ReportJson({row.step, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, row.text);
        ReportBrowserQOS(report, *control, key, nullptr);

        EXPECT_EQ(ScriptCalls(), (std::vector<ScriptText>{{kQosScript, "s", json}})) << row.text;
        const std::string logged = row.word ? json.substr(0, json.find(row.word)) : json;
        EXPECT_EQ(LogLines(), (std::vector<LogLine>{BrowserReportLine(control, logged)})) << row.text;
    }
}

TEST_F(QosTest, MonitorReportFiresTheNotifyEvent)
{
    // A script bound to code 0 must not run: the event has no format.
    Kavio::CVariableParam2 binding;
    binding.SetString(0x400000, L"fn0");
    control->SetProperty(&binding);
    MonitorListener listener;
    control->AddEventListener(0x1300116, &listener);

    struct Row {
        int appId;
        int reportId;
        int value;
        const wchar_t* json;
    };
    const Row rows[] = {
        {0, 28, 404, L"{\"data\":{\"app_id\":0,\"report_id\":28,\"value\":404},\"dest\":\"0\",\"src\":\"0\"}\n"},
        {0, 28, 0, L"{\"data\":{\"app_id\":0,\"report_id\":28,\"value\":0},\"dest\":\"0\",\"src\":\"0\"}\n"},
        {-1, 2147483647, -2147483647 - 1,
         L"{\"data\":{\"app_id\":-1,\"report_id\":2147483647,\"value\":-2147483648},\"dest\":\"0\",\"src\":\"0\"}\n"},
    };
    const std::wstring handle = std::to_wstring(control->GetHandle());
    for (const Row& row : rows) {
        ClearHost();
        listener.calls = 0;
        ZelMonitorReport(*control, row.appId, row.reportId, row.value);

        EXPECT_EQ(listener.calls, 1);
        EXPECT_EQ(listener.type, 0x1300116);
        EXPECT_EQ(listener.bagType, 0x1300116);
        EXPECT_EQ(listener.name, L"zel_monitor_report");
        EXPECT_EQ(listener.json, row.json);
        EXPECT_EQ(TakeCallLog({L"EventHub.", L"Script.", L"LayerManager.NotifyEvent"}),
                  (std::vector<std::wstring>{L"EventHub.NoteEvent(" + handle + L",0)",
                                             L"LayerManager.NotifyEvent(" + handle + L",0x1300116)"}));
        EXPECT_EQ(LogLines(), (std::vector<LogLine>{{1, L"[CZRlinkWebBrowser]ZelMonitorReport,id:" +
                                                            std::to_wstring(row.reportId) + L",value:" +
                                                            std::to_wstring(row.value)}}));
    }
    control->RemoveEventListener(0x1300116, &listener);
}

TEST_F(QosTest, WindowLaunchReportsItsStepAndEngineState)
{
    // The window's record: step 1, kind 1; fields it never fills stay 0.
    ReportLaunch(record, *control, QosStepServerWindow, 0);
    ReportLaunch(record, *control, QosStepTabAdded, 12);
    EXPECT_EQ(ScriptCalls(), (std::vector<ScriptText>{
                                 {kQosScript, "s", ReportJson({7, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "")},
                                 {kQosScript, "s", ReportJson({9, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}, "")},
                             }));
    EXPECT_EQ(LogLines(), (std::vector<LogLine>{{1, L"[CMultiWebV2]ReportLaunch"}, {1, L"[CMultiWebV2]ReportLaunch"}}));
    EXPECT_EQ(record.step, QosStepTabAdded);
    EXPECT_EQ(record.engineState, 12);
}

// Each allocation of a report in turn fails, the host's own recording included:
// nothing throws out of a report, and the record's text value is gone after
// every attempt. Once no allocation fails the report arrives whole.
TEST_F(QosTest, ReportsThatRunOutOfMemoryThrowNothing)
{
    MonitorListener listener;
    control->AddEventListener(0x1300116, &listener);
    struct Report {
        const char* name;
        bool usesRecord;
        void (*run)(QosLaunchRecord&, TestControl*);
        bool (*arrived)(const MonitorListener&);
    };
    const Report reports[] = {
        {"ReportBrowserQOS", true, [](QosLaunchRecord& r, TestControl* c) { ReportBrowserQOS(r, *c, "", nullptr); },
         [](const MonitorListener&) { return ScriptCalls().size() == 1 && LogLines().size() == 1; }},
        {"ReportLaunch", true, [](QosLaunchRecord& r, TestControl* c) { ReportLaunch(r, *c, QosStepTabAdded, 1); },
         [](const MonitorListener&) { return ScriptCalls().size() == 1 && LogLines().size() == 1; }},
        {"ZelMonitorReport", false, [](QosLaunchRecord&, TestControl* c) { ZelMonitorReport(*c, 0, 28, 404); },
         [](const MonitorListener& l) { return l.calls == 1 && l.json != L"<none>" && LogLines().size() == 1; }},
    };
    for (const Report& report : reports) {
        bool arrived = false;
        for (int n = 1; n < 500 && !arrived; ++n) {
            ClearHost();
            listener.calls = 0;
            QosLaunchRecord attempt;
            attempt.textValue = "http://page/";
            kvltest::FailAllocation(n);
            report.run(attempt, control);
            kvltest::FailAllocation(0);
            if (report.usesRecord) {
                EXPECT_EQ(attempt.textValue, "") << report.name << ", allocation " << n << " failing";
            }
            arrived = report.arrived(listener);
        }
        EXPECT_TRUE(arrived) << report.name;
    }
    control->RemoveEventListener(0x1300116, &listener);
}
