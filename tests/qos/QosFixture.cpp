#include "tests/qos/QosFixture.h"

#include "framework/hostaccess/HostLog.h"

namespace qostest {

std::wstring Wide(const std::string& text)
{
    return Kavio::Utf8ToWide(text.data(), static_cast<int>(text.size()));
}

std::string ReportJson(const std::vector<long long>& integers, const std::string& quotedText)
{
    std::string text = "{\"int_count\":13,\"int_val\":[";
    for (size_t i = 0; i < integers.size(); ++i)
        text += (i ? "," : "") + std::to_string(integers[i]);
    return text + "],\"oc_type\":0,\"qos_report_id\":12440,\"str_count\":1,\"str_val1\":\"" + quotedText + "\"}\n";
}

std::vector<ScriptText> ScriptCalls()
{
    std::vector<ScriptText> calls;
    for (const KavioHost::ScriptCall& call : PublishedServices().Dispatcher().Calls()) {
        ScriptText entry{call.function, call.format, ""};
        if (call.arguments.size() == 1 && call.arguments[0].kind == 's')
            entry.text = call.arguments[0].text;
        else
            entry.text = "<" + std::to_string(call.arguments.size()) + " arguments>";
        calls.push_back(entry);
    }
    return calls;
}

void PrintTo(const ScriptText& call, std::ostream* out)
{
    *out << call.function << "(" << call.format << "," << ::testing::PrintToString(call.text) << ")";
}

std::vector<LogLine> LogLines()
{
    std::vector<LogLine> lines;
    for (const KavioHost::LoggedLine& line : PublishedServices().Logger().Lines())
        lines.push_back({line.level, line.text});
    return lines;
}

void PrintTo(const LogLine& line, std::ostream* out)
{
    *out << line.level << ":" << Kavio::WideToUtf8(line.text.c_str(), static_cast<int>(line.text.size()));
}

LogLine BrowserReportLine(TestControl* control, const std::string& loggedText)
{
    return {1, L"[CZRlinkWebBrowser]ReportBrowserQOS,browser_id=" + std::to_wstring(control->GetHandle()) +
                   L",qos_str=" + Wide(loggedText)};
}

QosTest::QosTest()
{
    control = Make(0, L"browser");
    ClearHost();
}

void QosTest::ClearHost()
{
    PublishedServices().Logger().Clear();
    PublishedServices().Dispatcher().Clear();
    KavioHost::ClearCallLog();
}

} // namespace qostest
