// A browser control as the reports see it: a test control on the event core in
// the stand-in host, its launch record, and what the host received.
#pragma once

#include "tests/core/CoreFixture.h"
#include "web/qos/QosReports.h"

#include <string>
#include <vector>

namespace qostest {

using coretest::TestControl;
using kvltest::PublishedServices;

constexpr char kQosScript[] = "base_utility.lua_qos_str";

std::wstring Wide(const std::string& text);

// A launch report's text for these integers and this string (already quoted as
// JSON), written out by hand.
std::string ReportJson(const std::vector<long long>& integers, const std::string& quotedText);

// The host script calls as the stand-in dispatcher decoded them: function,
// format and the one text argument of each.
struct ScriptText {
    std::string function;
    std::string format;
    std::string text;
    bool operator==(const ScriptText& other) const
    {
        return function == other.function && format == other.format && text == other.text;
    }
};
std::vector<ScriptText> ScriptCalls();
void PrintTo(const ScriptText& call, std::ostream* out);

struct LogLine {
    int level;
    std::wstring text;
    bool operator==(const LogLine& other) const { return level == other.level && text == other.text; }
};
std::vector<LogLine> LogLines();
void PrintTo(const LogLine& line, std::ostream* out);

// "[CZRlinkWebBrowser]ReportBrowserQOS,..." as logged for this control and text.
LogLine BrowserReportLine(TestControl* control, const std::string& loggedText);

class QosTest : public coretest::CoreTest {
protected:
    QosTest();
    // Forgets what the host received so far.
    void ClearHost();

    TestControl* control = nullptr;
    Kavio::Qos::QosLaunchRecord record;
};

} // namespace qostest
