// The reports of the browser controls' launch records to the host script
// "base_utility.lua_qos_str" (format "s", the record's JSON text), and the Blink
// control's monitor report, a UI event. Each control member of that name only
// forwards here with its record and its core.
//
// None of them throws: a report that cannot be built (out of memory) is dropped.
// Each ends with its call out to the host, the script call or the fired event,
// which may release the control; nothing here touches the record or the core
// after it. Without a host script dispatcher the script call is dropped; the log
// line is still written.
#pragma once

#include "framework/core/EventCore.h"
#include "web/qos/QosLaunchRecord.h"

#include <string>

namespace Kavio::Qos {

// The Blink control's UI event for page calls that no command handles and for
// the monitor report (code 0, no script), and the keys of its bag besides the
// event type: the function name and the JSON text, both wide.
constexpr int UIEVENT_WEB_JS_NOTIFY = 0x1300116;
constexpr unsigned WEBKEY_FUNCTION_NAME = 0x1300110;
constexpr unsigned WEBKEY_JSON_TEXT = 0x1300111;

// The Blink engine's export "GetCurrentState" (it takes no arguments, so the
// calling convention does not matter).
using EngineStateFunction = int (*)();

// CZRlinkWebBrowser::ReportBrowserQOS(key) and CZRWebBrowser::ReportBrowserQOS:
// engine state := engineState() when the control holds the function (the Blink
// control that loaded the engine; null otherwise, and always null for the
// Trident control, whose key is empty); logs
// "[CZRlinkWebBrowser]ReportBrowserQOS,browser_id=%d,qos_str=%s" (the core's
// handle, the JSON text) at level 1, then calls the host script. A text that
// holds "clientkey" or "web_st" (any letter case) is logged only up to the first
// of them; the script receives it whole.
void ReportBrowserQOS(QosLaunchRecord& record, CEventCore& core, const std::string& key,
                      EngineStateFunction engineState) noexcept;

// CZRlinkWebBrowser::ReportRspQosOnce: the first call of the process runs the
// guarded policy probe and logs "[CZRlinkWebBrowser]ReportRspQosOnce, value:%d"
// at level 2; a non-zero answer becomes step 6 with that policy result, reported
// through ReportBrowserQOS with an empty key. Every later call, from any control,
// does nothing, whatever the first answer was.
void ReportRspQosOnce(QosLaunchRecord& record, CEventCore& core, EngineStateFunction engineState) noexcept;

// CZRlinkWebBrowser::ZelMonitorReport: logs "[CZRlinkWebBrowser]ZelMonitorReport,
// id:%d,value:%d" (reportId, value) at level 1 and fires UIEVENT_WEB_JS_NOTIFY
// with code 0 and no format, its bag holding the type, "zel_monitor_report" and
// {"data":{"app_id":appId,"report_id":reportId,"value":value},"dest":"0","src":"0"}
// and a line feed.
void ZelMonitorReport(IControlCore& core, int appId, int reportId, int value) noexcept;

// CMultiWebV2::ReportLaunch(step): step and engine state (the window's own
// CMultiWebV2::GetEngineState(), 0 without the engine) into the record, logs
// "[CMultiWebV2]ReportLaunch" at level 1 and calls the host script with the
// record's JSON (empty key).
void ReportLaunch(QosLaunchRecord& record, CEventCore& core, int step, int engineState) noexcept;

} // namespace Kavio::Qos
