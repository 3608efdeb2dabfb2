#include "web/qos/QosLaunchRecord.h"

#include <json/json.h>

#include <windows.h>

#include <initializer_list>
#include <utility>

namespace Kavio::Qos {

namespace {

constexpr int kIntegerCount = 13;
constexpr int kStringCount = 1;
constexpr int kReportId = 12440;

// A tick of 0 was never set (or was cleared after its report): the plain
// difference would report the other tick itself, or its negation, as a time.
int32_t TickSpan(uint32_t later, uint32_t earlier)
{
    if (later == 0 || earlier == 0)
        return 0;
    return static_cast<int32_t>(later - earlier);
}

} // namespace

std::string QosLaunchRecord::ToJson(const std::string& key)
{
    std::string text = std::move(textValue);
    textValue.clear();

    int32_t sinceNavigate = 0;
    int32_t sinceBeforeNavigate = 0;
    if (step == QosStepSubFrame) {
        const auto found = subFrameStartTicks.find(key);
        if (found != subFrameStartTicks.end())
            sinceNavigate = sinceBeforeNavigate = TickSpan(GetTickCount(), found->second);
        text = key;
    } else {
        sinceNavigate = TickSpan(documentCompleteTick, navigateCallTick);
        sinceBeforeNavigate = TickSpan(documentCompleteTick, beforeNavigateTick);
    }

    Json::Value integers(Json::arrayValue);
    for (const int32_t value : {step, kind, firstBrowser, engineLoadMs, initialisationMs, setUpMs, sinceNavigate,
                                errorCode, int32_t{0}, crashStatus, sinceBeforeNavigate, policyResult, engineState})
        integers.append(Json::Int(value));

    Json::Value report(Json::objectValue);
    report["int_count"] = kIntegerCount;
    report["int_val"] = std::move(integers);
    report["oc_type"] = 0;
    report["qos_report_id"] = kReportId;
    report["str_count"] = kStringCount;
    report["str_val1"] = text;
    return Json::FastWriter().write(report);
}

} // namespace Kavio::Qos
