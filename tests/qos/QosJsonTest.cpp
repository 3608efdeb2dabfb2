// The launch record's JSON text, byte for byte: member order, the integers in
// their places, tick differences (32-bit, signed, 0 with a tick never set), the
// sub-frame step and the text value that every build empties.
#include "web/qos/QosLaunchRecord.h"

#include "tests/qos/QosFixture.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace Kavio::Qos;
using qostest::ReportJson;


TEST(QosJson, FreshRecords)
{
    QosLaunchRecord trident;
    EXPECT_EQ(trident.ToJson(""),
              "{\"int_count\":13,\"int_val\":[1,1,0,0,0,0,0,0,0,0,0,0,0],\"oc_type\":0,\"qos_report_id\":12440,"
              "\"str_count\":1,\"str_val1\":\"\"}\n");

    QosLaunchRecord blink;
    blink.kind = QosKindBlink;
    EXPECT_EQ(blink.ToJson(""),
              "{\"int_count\":13,\"int_val\":[1,2,0,0,0,0,0,0,0,0,0,0,0],\"oc_type\":0,\"qos_report_id\":12440,"
              "\"str_count\":1,\"str_val1\":\"\"}\n");
}

TEST(QosJson, EveryFieldInItsPlace)
{
    QosLaunchRecord record;
    record.step = QosStepDocument;
    record.kind = QosKindBlinkCacheFailed;
    record.firstBrowser = 1;
    record.engineLoadMs = 11;
    record.initialisationMs = 22;
    record.setUpMs = 33;
    record.navigateCallTick = 1000;
    record.beforeNavigateTick = 1500;
    record.documentCompleteTick = 4000;
    record.errorCode = -7;
    record.crashStatus = 9;
    record.policyResult = 16;
    record.engineState = 3;
    record.subFrameStartTicks["http://frame/"] = 1;
    record.textValue = "http://a/b?c=d&e";
    EXPECT_EQ(record.ToJson("http://frame/"), ReportJson({2, 5, 1, 11, 22, 33, 3000, -7, 0, 9, 2500, 16, 3}, "http://a/b?c=d&e"));
    // Only the text value went; a second build repeats every integer.
    EXPECT_EQ(record.ToJson(""), ReportJson({2, 5, 1, 11, 22, 33, 3000, -7, 0, 9, 2500, 16, 3}, ""));
}

TEST(QosJson, TickDifferences)
{
    struct Row {
        const char* name;
        uint32_t navigateCall;
        uint32_t beforeNavigate;
        uint32_t documentComplete;
        long long sinceNavigate;       // the seventh integer
        long long sinceBeforeNavigate; // the eleventh
    };
    const Row rows[] = {
        {"in order", 100, 150, 400, 300, 250},
        {"across the counter's wrap", 0xFFFFFFF0u, 0xFFFFFFFFu, 5, 21, 6},
        {"completion before the calls", 0x20, 0x30, 0x10, -16, -32},
        {"half the counter apart", 1, 2, 0x80000001u, -2147483648LL, 2147483647},
        // A navigation error: the completion tick was never set.
        {"no completion", 5000, 4000, 0, 0, 0},
        // The navigate-call tick is cleared after the step-2 report.
        {"navigate-call tick cleared", 0, 4000, 6000, 0, 2000},
        {"no before-navigate notification", 1000, 0, 3000, 2000, 0},
        {"nothing set", 0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        QosLaunchRecord record;
        record.step = QosStepDocument;
        record.navigateCallTick = row.navigateCall;
        record.beforeNavigateTick = row.beforeNavigate;
        record.documentCompleteTick = row.documentComplete;
        EXPECT_EQ(record.ToJson(""), ReportJson({2, 1, 0, 0, 0, 0, row.sinceNavigate, 0, 0, 0, row.sinceBeforeNavigate, 0, 0}, ""))
            << row.name;
    }
}

TEST(QosJson, SubFrameStepTimesTheFrameUnderTheKey)
{
    struct Row {
        const char* name;
        long long age; // of the stored start tick, in ms
    };
    const Row rows[] = {{"started a second ago", 1000}, {"start tick ahead of the clock", -500}};
    for (const Row& row : rows) {
        QosLaunchRecord record;
        record.step = QosStepSubFrame;
        record.documentCompleteTick = 9000; // not part of step 4
        record.navigateCallTick = 1;
        record.textValue = "http://main/";
        const DWORD start = GetTickCount() - static_cast<DWORD>(row.age);
        record.subFrameStartTicks["http://frame/a"] = start;
        record.subFrameStartTicks["http://frame/b"] = start - 5000;

        const DWORD before = GetTickCount();
        const std::string text = record.ToJson("http://frame/a");
        const DWORD after = GetTickCount();

        Json::Value parsed;
        ASSERT_TRUE(Json::Reader().parse(text, parsed)) << row.name;
        const long long measured = parsed["int_val"][6].asInt();
        EXPECT_GE(measured, static_cast<int32_t>(before - start)) << row.name;
        EXPECT_LE(measured, static_cast<int32_t>(after - start)) << row.name;
        EXPECT_EQ(text, ReportJson({4, 1, 0, 0, 0, 0, measured, 0, 0, 0, measured, 0, 0}, "http://frame/a")) << row.name;
        // The key's entry stays; the text value is gone all the same.
        EXPECT_EQ(record.subFrameStartTicks.count("http://frame/a"), 1u) << row.name;
        EXPECT_EQ(record.textValue, "") << row.name;
    }
}

TEST(QosJson, SubFrameStepWithoutAStartTick)
{
    QosLaunchRecord record;
    record.step = QosStepSubFrame;
    record.subFrameStartTicks["http://frame/other"] = GetTickCount() - 300;
    record.textValue = "http://main/";
    EXPECT_EQ(record.ToJson("http://frame/missing"), ReportJson({4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "http://frame/missing"));
    EXPECT_EQ(record.textValue, "");

    // A stored tick of 0 was never a start.
    record.subFrameStartTicks["http://frame/zero"] = 0;
    EXPECT_EQ(record.ToJson("http://frame/zero"), ReportJson({4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "http://frame/zero"));
}

TEST(QosJson, TextValueIsEmptiedByEveryBuild)
{
    QosLaunchRecord record;
    record.step = QosStepDocument;
    record.textValue = "http://page/";
    EXPECT_EQ(record.ToJson(""), ReportJson({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "http://page/"));
    EXPECT_EQ(record.textValue, "");
    EXPECT_EQ(record.ToJson(""), ReportJson({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""));
    // The key only counts in step 4.
    record.textValue = "http://page/";
    EXPECT_EQ(record.ToJson("http://frame/"), ReportJson({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "http://page/"));
}

TEST(QosJson, TextIsWrittenAsJsonString)
{
    QosLaunchRecord record;
    record.step = QosStepDocument;
    record.textValue = "file:///C:\\a \"b\"\n\xC3\xA9\xE4\xB8\xAD";
    EXPECT_EQ(record.ToJson(""),
              ReportJson({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "file:///C:\\\\a \\\"b\\\"\\n\\u00e9\\u4e2d"));
}
