#include "web/qos/QosReports.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/hostaccess/HostLog.h"
#include "web/common/LogRedaction.h"
#include "web/policy/PolicyProbe.h"

#include <json/json.h>

#include <utility>

namespace Kavio::Qos {

namespace {

constexpr char kQosScript[] = "base_utility.lua_qos_str";

// Process-wide, used on the host UI thread only.
bool g_policyReported = false;

// The logged form of a report: URLs that carry a client key or a web session
// token never reach the log (web/common/LogRedaction.h).
std::wstring LoggedText(const std::string& text)
{
    return RedactLogArgument(Utf8ToWide(text.data(), static_cast<int>(text.size())));
}

} // namespace

void ReportBrowserQOS(QosLaunchRecord& record, CEventCore& core, const std::string& key,
                      EngineStateFunction engineState) noexcept
{
    try {
        if (engineState)
            record.engineState = engineState();
        const std::string text = record.ToJson(key);
        ControlLogFormat(1, L"[CZRlinkWebBrowser]ReportBrowserQOS,browser_id=%d,qos_str=%s", core.GetHandle(),
                         LoggedText(text).c_str());
        core.CallScript(kQosScript, "s", text.c_str());
    } catch (...) {
        // Out of memory: the report is dropped.
    }
}

void ReportRspQosOnce(QosLaunchRecord& record, CEventCore& core, EngineStateFunction engineState) noexcept
{
    if (g_policyReported)
        return;
    const int value = Policy::RunSoftwareRestrictionProbe();
    // Before the report: its host script may create another Blink control.
    g_policyReported = true;
    try {
        ControlLogFormat(2, L"[CZRlinkWebBrowser]ReportRspQosOnce, value:%d", value);
        if (value == Policy::PolicyNoRule)
            return;
        record.step = QosStepPolicy;
        record.policyResult = value;
        ReportBrowserQOS(record, core, std::string(), engineState);
    } catch (...) {
        // Out of memory: the report is dropped.
    }
}

void ZelMonitorReport(IControlCore& core, int appId, int reportId, int value) noexcept
{
    try {
        ControlLogFormat(1, L"[CZRlinkWebBrowser]ZelMonitorReport,id:%d,value:%d", reportId, value);
        Json::Value data(Json::objectValue);
        data["app_id"] = appId;
        data["report_id"] = reportId;
        data["value"] = value;
        Json::Value report(Json::objectValue);
        report["data"] = std::move(data);
        report["dest"] = "0";
        report["src"] = "0";
        const std::string text = Json::FastWriter().write(report);
        const std::wstring wide = Utf8ToWide(text.data(), static_cast<int>(text.size()));

        VariableParamHolder bag;
        if (bag) {
            bag->SetInt(EVENTKEY_TYPE, UIEVENT_WEB_JS_NOTIFY);
            bag->SetString(WEBKEY_FUNCTION_NAME, L"zel_monitor_report");
            bag->SetString(WEBKEY_JSON_TEXT, wide.c_str());
        }
        core.FireEvent(UIEVENT_WEB_JS_NOTIFY, bag, 0, nullptr);
    } catch (...) {
        // Out of memory: the report is dropped.
    }
}

void ReportLaunch(QosLaunchRecord& record, CEventCore& core, int step, int engineState) noexcept
{
    record.step = step;
    record.engineState = engineState;
    try {
        const std::string text = record.ToJson(std::string());
        ControlLogFormat(1, L"[CMultiWebV2]ReportLaunch");
        core.CallScript(kQosScript, "s", text.c_str());
    } catch (...) {
        // Out of memory: the report is dropped.
    }
}

} // namespace Kavio::Qos
