// The bridge's pieces without a page: the script forms and the checks on what
// becomes code, the request keys read from page JSON, and the table of
// requests that wait for the host. Whether the scripts run as meant is shown
// in a page by the browser control's tests.
#include "web/blink/BridgeRequests.h"
#include "web/blink/BridgeScripts.h"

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

TEST(ScriptJson, OneJsonValueGoesInAsItIs)
{
    const wchar_t* const texts[] = {
        L"{}", L"[]", L"0", L"-0", L"12", L"-3.25", L"1e5", L"1E+5", L"2.5e-3", L"true", L"false", L"null",
        L"\"\"", L"\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u00e9\\uD83D\\uDE00\"",
        L"{\"a\":[1,{\"b\":null}],\"c\":\"x\"}", L" \t\r\n{ \"a\" : 1 , \"b\" : [ ] }\r\n",
        L"{\"a\":1,\"a\":2}", L"\"\xD800 lone\"", L"\"\x00e9\x4e2d\"",
    };
    for (const wchar_t* text : texts) {
        std::wstring out = L"untouched";
        EXPECT_TRUE(ScriptJsonText(text, &out)) << text;
        EXPECT_EQ(out, text);
    }
    std::wstring out;
    EXPECT_TRUE(ScriptJsonText(Nested(MaxScriptJsonDepth), &out));
}

TEST(ScriptJson, CharactersThatEndAScriptLineAreEscapedInsideStrings)
{
    struct Case {
        std::wstring in;
        std::wstring out;
    };
    const Case cases[] = {
        {L"\"a\nb\"", L"\"a\\u000ab\""},
        {L"\"a\rb\"", L"\"a\\u000db\""},
        {L"[\"\x2028\",\"\x2029\"]", L"[\"\\u2028\",\"\\u2029\"]"},
        {L"{\"k\x2028\":\"\x01\x1f\"}", L"{\"k\\u2028\":\"\\u0001\\u001f\"}"},
        {L"\n[\"\n\"]\n", L"\n[\"\\u000a\"]\n"},
    };
    for (const Case& c : cases) {
        std::wstring out;
        EXPECT_TRUE(ScriptJsonText(c.in, &out)) << c.in;
        EXPECT_EQ(out, c.out);
    }
}

TEST(ScriptJson, AnythingElseIsRefused)
{
    const std::wstring texts[] = {
        L"", L" ", L"{", L"}", L"[1,]", L"{\"a\":1,}", L"{,}", L"[,1]", L"{\"a\"}", L"{\"a\" 1}", L"{a:1}",
        L"{'a':1}", L"'a'", L"01", L"1.", L".5", L"+1", L"1e", L"1e+", L"-", L"--1", L"0x10", L"NaN",
        L"Infinity", L"undefined", L"tru", L"nul", L"truex", L"1 2", L"[1] x", L"{}{}", L"\"a", L"\"\\x\"",
        L"\"\\u12\"", L"\"\\u12zz\"", L"/*c*/1", L"1//c", L"\x2028 1", L"1\x2029",
        L"1);alert(1);(1", L"{\"a\":1});alert(1);({", std::wstring(L"[1]\0", 4),
        Nested(MaxScriptJsonDepth + 1), Nested(100000),
    };
    for (const std::wstring& text : texts) {
        std::wstring out = L"untouched";
        EXPECT_FALSE(ScriptJsonText(text, &out)) << text;
        EXPECT_EQ(out, L"untouched");
    }
}

TEST(CallbackNames, OnlyPlainAndDottedIdentifiersBecomeCode)
{
    for (const wchar_t* name : {L"cb", L"$", L"_", L"on_reply2", L"app.on_reply", L"a.b.c", L"$.fn", L"a.new",
                                L"undefined", L"eval"})
        EXPECT_TRUE(IsCallbackName(std::wstring(name))) << name;
    for (const wchar_t* name : {L"", L"1cb", L"cb;", L"cb()", L"cb;alert(1)", L"a..b", L"a.", L".a", L"a b",
                                L"a-b", L"a['x']", L"\x00e9", L"cb\n", L"new", L"this", L"delete", L"typeof",
                                L"void", L"function", L"null", L"true", L"in.x", L"var.y"})
        EXPECT_FALSE(IsCallbackName(std::wstring(name))) << name;
    EXPECT_TRUE(IsCallbackName(std::string("cb")));
    EXPECT_FALSE(IsCallbackName(std::string("if")));
}

TEST(PageScripts, TheHostsFunctionWithItsParameter)
{
    std::wstring script;
    ASSERT_TRUE(PageFunctionScript(
        L"cb", L"{\"callback_func\":\"cb\",\"data\":\"\",\"msg\":\"ok\",\"retCode\":0,\"seq_num\":\"5\"}\n", &script));
    EXPECT_EQ(script, L"if(typeof cb !== 'undefined')cb({\"callback_func\":\"cb\",\"data\":\"\",\"msg\":\"ok\","
                      L"\"retCode\":0,\"seq_num\":\"5\"} )");
    ASSERT_TRUE(PageFunctionScript(L"app.ui.reply", L"1", &script));
    EXPECT_EQ(script, L"if(typeof app !== 'undefined'&&app!==null&&typeof app.ui !== 'undefined'&&app.ui!==null&&"
                      L"typeof app.ui.reply !== 'undefined')app.ui.reply(1)");
    ASSERT_TRUE(PageFunctionScript(L"cb", L"", &script));
    EXPECT_EQ(script, L"if(typeof cb !== 'undefined')cb()");
    ASSERT_TRUE(PageFunctionScript(L"cb", L"[\"\n\"]\n", &script));
    EXPECT_EQ(script, L"if(typeof cb !== 'undefined')cb([\"\\u000a\"] )");

    script = L"untouched";
    EXPECT_FALSE(PageFunctionScript(L"cb;evil", L"1", &script));
    EXPECT_FALSE(PageFunctionScript(L"cb", L"1);evil(", &script));
    EXPECT_EQ(script, L"untouched");
}

TEST(PageScripts, OnHostappCallbackQuotesBothTexts)
{
    EXPECT_EQ(HostCallbackScript(L"get_flash_version", L"{\"data\":{\"loaded\":false,\"version\":\"\"},\"retCode\":0}\n"),
              L"if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('get_flash_version',"
              L"'{\\\"data\\\":{\\\"loaded\\\":false,\\\"version\\\":\\\"\\\"},\\\"retCode\\\":0} ')");
    EXPECT_EQ(HostCallbackScript(L"on_window_maxisized", L""),
              L"if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('on_window_maxisized','')");
    // A line feed inside stays a line feed for the page, written as an escape;
    // the function name is quoted as well.
    EXPECT_EQ(HostCallbackScript(L"f');x('", L"a\\'\"\nb\r\x2028"),
              L"if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('f\\');x(\\'',"
              L"'a\\\\\\'\\\"\\nb\\r\\u2028')");
}

TEST(RequestKeys, DecimalTextReadsLikeAtoi)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"3000", 3000}, {"  42", 42}, {"\t-5", -5}, {"+7", 7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-", 0},
        {"0", 0}, {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-99999999999999999999", INT_MIN}, {"1e3", 1}, {" 0x10", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalValue(c.text), c.value) << c.text;
}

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
