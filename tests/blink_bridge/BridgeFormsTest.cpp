// The bridge's pieces without a page: the request keys read from page JSON,
// and the table of requests that wait for the host. The script forms are
// shared by the browser controls (tests/webcommon); whether the scripts run as
// meant is shown in a page by the browser controls' tests.
#include "web/blink/BridgeRequests.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace Kavio::Bridge;

namespace {

std::wstring Nested(int depth, const std::wstring& inner = L"1")
{
    return std::wstring(static_cast<size_t>(depth), L'[') + inner + std::wstring(static_cast<size_t>(depth), L']');
}

} // namespace

TEST(RequestKeys, OnlyStringMembersCount)
{
    RequestKeys keys = ReadRequestKeys(L"{\"seq_num\":\"7\",\"timeout\":\"3000\",\"callback_func\":\"cb\",\"dest\":\"2\"}");
    EXPECT_TRUE(keys.parsed);
    EXPECT_EQ(keys.seqNum, "7");
    EXPECT_EQ(keys.timeout, 3000);
    EXPECT_EQ(keys.callbackFunc, "cb");
    EXPECT_EQ(keys.dest, 2);

    keys = ReadRequestKeys(L"{\"seq_num\":7,\"timeout\":3000,\"callback_func\":[\"cb\"],\"dest\":{\"a\":2}}");
    EXPECT_TRUE(keys.parsed);
    EXPECT_EQ(keys.seqNum, "");
    EXPECT_EQ(keys.timeout, -1);
    EXPECT_EQ(keys.callbackFunc, "");
    EXPECT_EQ(keys.dest, -1);

    keys = ReadRequestKeys(L"[\"seq_num\",\"7\"]");
    EXPECT_TRUE(keys.parsed) << "an array root reads, but has no members";
    EXPECT_EQ(keys.seqNum, "");
}

TEST(RequestKeys, TextsThatDoNotReadStrictlyTrackNothing)
{
    const std::wstring texts[] = {
        L"", L"7", L"\"seq_num\"", L"{\"seq_num\":\"7\",}", L"/*c*/{\"seq_num\":\"7\"}", L"{'seq_num':'7'}",
        Nested(5000, L"{}"),
        std::wstring(100000, L'{'), L"{\"seq_num\":\"\xD800\"",
    };
    for (const std::wstring& text : texts) {
        const RequestKeys keys = ReadRequestKeys(text);
        EXPECT_FALSE(keys.parsed) << text.substr(0, 40);
        EXPECT_EQ(keys.dest, -1);
    }
    // What the strict reader takes beyond strict JSON: text after the root, and
    // the last of members of one name.
    EXPECT_EQ(ReadRequestKeys(L"{\"seq_num\":\"7\"} x").seqNum, "7");
    EXPECT_EQ(ReadRequestKeys(L"{\"seq_num\":\"7\",\"seq_num\":\"8\"}").seqNum, "8");
    const RequestKeys huge = ReadRequestKeys(L"{\"timeout\":\"" + std::wstring(100000, L'9') + L"\",\"seq_num\":\"x\"}");
    EXPECT_EQ(huge.timeout, INT_MAX);
}

TEST(PendingRequests, KeepsTheFirstRecordOfASeqNumAndOnlyPositiveTimeouts)
{
    PendingRequests table;
    table.Add("7", 3000, "cb", 1000);
    table.Add("7", 50, "other", 2000);
    table.Add("8", 0, "cb", 1000);
    table.Add("9", -5, "cb", 1000);
    table.Add("", 100, "cb", 1000);
    EXPECT_EQ(table.Size(), 1u);
    PendingJsRequest out;
    EXPECT_FALSE(table.TakeExpired(1000 + 3000, &out)) << "strictly longer than the timeout";
    ASSERT_TRUE(table.TakeExpired(1000 + 3001, &out));
    EXPECT_EQ(out.seqNum, "7");
    EXPECT_EQ(out.callbackFunc, "cb");
    EXPECT_EQ(out.timeout, 3000);
    EXPECT_EQ(out.startTick, 1000u);
    EXPECT_EQ(table.Size(), 0u);
}

TEST(PendingRequests, OneExpiredRequestPerScanInByteOrder)
{
    PendingRequests table;
    table.Add("9", 10, "cb", 0);
    table.Add("10", 10, "cb", 0);
    table.Add("8", 100000, "cb", 0);
    std::vector<std::string> answered;
    PendingJsRequest out;
    for (int tick = 0; tick < 3; ++tick) {
        if (table.TakeExpired(50, &out))
            answered.push_back(out.seqNum);
    }
    EXPECT_EQ(answered, (std::vector<std::string>{"10", "9"}));
    EXPECT_EQ(table.Size(), 1u);
}

TEST(PendingRequests, TheTickCounterMayWrapBetweenArrivalAndCheck)
{
    PendingRequests table;
    table.Add("1", 5000, "cb", 0xFFFFF000u);
    PendingJsRequest out;
    EXPECT_FALSE(table.TakeExpired(0x00000100u, &out)) << "0x1100 ms elapsed";
    EXPECT_TRUE(table.TakeExpired(0x00000100u + 1000u, &out));
}

TEST(PendingRequests, AnAnswerRetiresByItsStringSeqNum)
{
    PendingRequests table;
    table.Add("7", 3000, "cb", 0);
    EXPECT_FALSE(table.Retire(L"{\"seq_num\":7}"));
    EXPECT_FALSE(table.Retire(L"{\"seq_num\":\"8\"}"));
    EXPECT_FALSE(table.Retire(L"{\"seq_num\":\"7\""));
    EXPECT_FALSE(table.Retire(L"[\"seq_num\",\"7\"]"));
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_TRUE(table.Retire(L"{\"data\":\"\",\"seq_num\":\"7\"}\n"));
    EXPECT_EQ(table.Size(), 0u);
}

// A window of tabs keeps one table: each tab numbers its own requests.
TEST(PendingRequests, ASeqNumNamesARequestOnlyTogetherWithItsTab)
{
    PendingRequests table;
    table.Add("1", 100, "cb", 0, 3);
    table.Add("1", 100, "cb", 0, 4);
    table.Add("2", 100, "cb", 0, 4);
    EXPECT_EQ(table.Size(), 3u) << "the same seq_num in another tab is another request";
    EXPECT_FALSE(table.Retire(L"{\"seq_num\":\"1\"}", 5));
    EXPECT_TRUE(table.Retire(L"{\"seq_num\":\"1\"}", 4));
    EXPECT_EQ(table.Size(), 2u);

    table.DropTab(4);
    PendingJsRequest out;
    ASSERT_TRUE(table.TakeExpired(1000, &out));
    EXPECT_EQ(out.tabId, 3);
    EXPECT_EQ(out.seqNum, "1");
    EXPECT_FALSE(table.TakeExpired(1000, &out)) << "the closed tab's request went with it";
}
