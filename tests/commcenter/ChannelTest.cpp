// The four page calls of the comm-center channel against the stand-in comm
// center: what reaches the service, what the page receives and reads, what the
// host log shows, and how broadcast registrations end.
#include "tests/commcenter/ChannelFixture.h"

#include "web/commcenter/CommCenterMapping.h"

#include <json/json.h>

#include <type_traits>

using namespace commtest;
using Kavio::CommCenterChannel;

// Written here on their own, so that a change of the table's calling convention
// or argument types in the shared header fails.
typedef void(__attribute__((cdecl)) * CdeclCallService)(const char*, const char*, char**);
typedef void(__attribute__((cdecl)) * CdeclListen)(const char*, void*,
                                                   void(__attribute__((cdecl)) *)(void*, const char*, const char*));
typedef void(__attribute__((cdecl)) * CdeclOneArg)(void*);
typedef void(__attribute__((cdecl)) * CdeclFree)(char*);
typedef void(__attribute__((cdecl)) * CdeclSend)(const char*, const char*);
typedef void(__attribute__((stdcall)) * StdcallOneArg)(void*);
static_assert(std::is_same<decltype(Kavio::CommCenterTable::CallService), CdeclCallService>::value, "entry 0");
static_assert(std::is_same<decltype(Kavio::CommCenterTable::Listen), CdeclListen>::value, "entry 1");
static_assert(std::is_same<decltype(Kavio::CommCenterTable::Unlisten), CdeclOneArg>::value, "entry 2");
static_assert(!std::is_same<CdeclOneArg, StdcallOneArg>::value, "the compiler tells the conventions apart");
static_assert(std::is_same<decltype(Kavio::CommCenterTable::FreeResult), CdeclFree>::value, "entry 3");
static_assert(std::is_same<decltype(Kavio::CommCenterTable::SendBroadcast), CdeclSend>::value, "entry 4");

TEST_F(ChannelTest, ServiceCallReachesTheServiceAndItsAnswerThePage)
{
    EXPECT_TRUE(Call(L"call_service", L"{\"cmd\":\"a\",\"data\":{\"x\":1},\"custom_data\":\"k\"}"));
    ASSERT_EQ(center.serviceCalls.size(), 1u);
    EXPECT_EQ(center.serviceCalls[0].cmd, "a");
    EXPECT_EQ(center.serviceCalls[0].data, "{\"x\":1}\n");
    ASSERT_EQ(page.scripts.size(), 1u);
    EXPECT_EQ(page.scripts[0],
              L"if(typeof on_comm_center_call_back !== 'undefined')on_comm_center_call_back('a','ok','\\\"k\\\" ')");
    EXPECT_EQ(center.handedOut, 1);
    EXPECT_EQ(center.freed, 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{L"1:[CZRlinkWebBrowser]ExcecuteJS,browser_id=77,func_name=a,json_param=ok"}));
}

TEST_F(ChannelTest, OtherNamesAreLeftToTheCaller)
{
    for (const wchar_t* name : {L"Call_Service", L"call_service ", L"callservice", L"", L"get_data"})
        EXPECT_FALSE(Call(name, L"{\"cmd\":\"a\"}")) << name;
    EXPECT_TRUE(center.serviceCalls.empty());
    EXPECT_TRUE(center.registrations.empty());
    EXPECT_TRUE(page.scripts.empty());
}

// Page JSON is outside input: whatever its shape, the service is called once and
// the page answered once, with the texts the reader could make of it.
TEST_F(ChannelTest, ParametersOfEveryShapeTakeTheReadersOutcome)
{
    struct Case {
        std::wstring json;
        std::string cmd;
        std::string data;
        std::wstring custom;
    };
    const std::wstring deep = L"{\"cmd\":\"a\",\"data\":" + std::wstring(5000, L'[') + std::wstring(5000, L']') + L"}";
    const Case cases[] = {
        {L"{\"cmd\":\"a\"}", "a", "null\n", L"null "},
        {L"{\"custom_data\":{\"b\":1,\"a\":[true,null]},\"cmd\":\"a\"}", "a", "null\n", L"{\"a\":[true,null],\"b\":1} "},
        {L"{\"cmd\":\"a\",\"data\":\"s\"}", "a", "\"s\"\n", L"null "},
        {L"/* note */ {\"cmd\":\"a\", // more\n \"data\":1}", "a", "1\n", L"null "},
        {L"not json", "", "null\n", L"null "},
        {L"", "", "null\n", L"null "},
        {L"[\"cmd\",\"a\"]", "", "null\n", L"null "},
        {L"\"cmd\"", "", "null\n", L"null "},
        {L"{\"cmd\":5,\"data\":[1]}", "", "[1]\n", L"null "},
        {L"{\"cmd\":{\"x\":\"a\"}}", "", "null\n", L"null "},
        {L"{\"cmd\":\"a\",\"data\":{\"x\":1}", "a", "{\"x\":1}\n", L"null "},
        {L"{\"cmd\":\"\\u00e9\\u4f60\"}", "\xC3\xA9\xE4\xBD\xA0", "null\n", L"null "},
        {L"{\"cmd\":\"\xD800\"}", "\xEF\xBF\xBD", "null\n", L"null "},
        {L"{\"cmd\":\"a\",\"data\":123456789012345678901234567890}", "a", "1.2345678901234568e+29\n", L"null "},
        {deep, "", "null\n", L"null "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.json.substr(0, 80)));
        center.serviceCalls.clear();
        EXPECT_TRUE(Call(L"call_service", c.json));
        ASSERT_EQ(center.serviceCalls.size(), 1u);
        EXPECT_EQ(center.serviceCalls[0].cmd, c.cmd);
        EXPECT_EQ(center.serviceCalls[0].data, c.data);
        const ReplyArgs reply = TakeReply();
        EXPECT_EQ(reply.cmd, Widen(c.cmd));
        EXPECT_EQ(reply.answer, L"ok");
        EXPECT_EQ(reply.custom, c.custom);
    }
}

TEST_F(ChannelTest, EncodedParametersAreDecodedBeforeTheyAreRead)
{
    struct Case {
        std::wstring encoded;
        std::string cmd;
        std::string data;
    };
    const Case cases[] = {
        {L"%7B%22cmd%22%3A%22a%22%7D", "a", "null\n"},
        {L"%7B%22cmd%22%3A%22a+b%22%2C%22data%22%3A%7B%22n%22%3A1%7D%7D", "a b", "{\"n\":1}\n"},
        {L"{\"cmd\":\"%E4%BD%A0\"}", "\xE4\xBD\xA0", "null\n"},
        // Text after the object is not read.
        {L"%7B%22cmd%22%3A%22a%22%7D%2", "a", "null\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.encoded));
        center.serviceCalls.clear();
        EXPECT_TRUE(Call(L"call_service_urlencode", c.encoded));
        ASSERT_EQ(center.serviceCalls.size(), 1u);
        EXPECT_EQ(center.serviceCalls[0].cmd, c.cmd);
        EXPECT_EQ(center.serviceCalls[0].data, c.data);
        EXPECT_EQ(TakeReply().cmd, Widen(c.cmd));
    }
}

// Answers, broadcast data and command names are peer and page text placed in
// quoted positions: the page reads each back unchanged, and nothing of it runs.
TEST_F(ChannelTest, PeerAndPageTextReachThePageAsData)
{
    const std::string texts[] = {
        "it's",
        "say \"hi\"",
        "back\\slash",
        "line\nfeed",
        "carriage\r\nreturn",
        "sep\xE2\x80\xA8" "arators\xE2\x80\xA9",
        "');alert(1);('",
        "\\');alert(1);//",
        "{\"json\":\"\\u0027\"}",
        "\xE4\xBD\xA0\xF0\x9F\x98\x80",
    };
    channel.CommCenterDispatch(L"listen_broadcast", L"{\"cmd\":\"news\"}");
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        center.SetAnswer(text.c_str());
        Call(L"call_service", L"{\"cmd\":\"a\"}");
        EXPECT_EQ(TakeReply().answer, Widen(text));

        center.Broadcast("news", text.c_str());
        EXPECT_EQ(TakeBroadcast()[1], Widen(text));

        Json::Value request(Json::objectValue);
        request["cmd"] = text;
        const std::string json = Json::FastWriter().write(request);
        Call(L"call_service", Widen(json));
        ASSERT_EQ(center.serviceCalls.back().cmd, text);
        EXPECT_EQ(TakeReply().cmd, Widen(text));
    }
    // The one line feed that ends a text, as the compact writer ends every text,
    // reads as a blank.
    center.SetAnswer("{\"r\":1}\n");
    Call(L"call_service", L"{\"cmd\":\"a\"}");
    EXPECT_EQ(TakeReply().answer, L"{\"r\":1} ");
}

TEST_F(ChannelTest, AMissingOrEmptyResultAnswersTheEmptyText)
{
    center.SetAnswer(nullptr);
    Call(L"call_service", L"{\"cmd\":\"a\"}");
    EXPECT_EQ(TakeReply().answer, L"");
    EXPECT_EQ(center.freed, 0);

    center.SetAnswer("");
    Call(L"call_service", L"{\"cmd\":\"a\"}");
    EXPECT_EQ(TakeReply().answer, L"");
    EXPECT_EQ(center.freed, 1);
}

TEST_F(ChannelTest, CredentialsInCommandsAndAnswersStayOutOfTheLog)
{
    center.SetAnswer("{\"ClientKey\":\"SECRET-1\"}");
    Call(L"call_service", L"{\"cmd\":\"login?WEB_ST=SECRET-2\"}");
    const ReplyArgs reply = TakeReply();
    EXPECT_EQ(reply.cmd, L"login?WEB_ST=SECRET-2");
    EXPECT_EQ(reply.answer, L"{\"ClientKey\":\"SECRET-1\"}");
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{
                             L"1:[CZRlinkWebBrowser]ExcecuteJS,browser_id=77,func_name=login?,json_param={\""}));

    Call(L"listen_broadcast", L"{\"cmd\":\"n\"}");
    center.Broadcast("n", "a=1&clientkey=SECRET-3");
    EXPECT_EQ(TakeBroadcast()[1], L"a=1&clientkey=SECRET-3");
    EXPECT_EQ(TakeLog(), (std::vector<std::wstring>{
                             L"1:[CZRlinkWebBrowser]ExcecuteJS,browser_id=77,func_name=n,json_param=a=1&"}));
}

TEST_F(ChannelTest, ListenedBroadcastsReachThePage)
{
    EXPECT_TRUE(Call(L"listen_broadcast", L"{\"cmd\":\"news\"}"));
    ASSERT_EQ(center.registrations.size(), 1u);
    EXPECT_EQ(center.registrations[0].cmd, "news");
    EXPECT_EQ(center.registrations[0].context, static_cast<void*>(&channel));

    center.Broadcast("news", "{\"n\":1}");
    ASSERT_EQ(page.scripts.size(), 1u);
    EXPECT_EQ(page.scripts[0],
              L"if(typeof on_comm_center_broadcast !== 'undefined')on_comm_center_broadcast('news','{\\\"n\\\":1}','')");
    page.scripts.clear();
    EXPECT_EQ(TakeLog(),
              (std::vector<std::wstring>{L"1:[CZRlinkWebBrowser]ExcecuteJS,browser_id=77,func_name=news,json_param={\"n\":1}"}));

    center.Broadcast("other", "x");
    EXPECT_TRUE(page.scripts.empty());

    // The empty command is passed on as well; null texts from the comm center
    // read as empty.
    Call(L"listen_broadcast", L"{}");
    ASSERT_EQ(center.registrations.size(), 2u);
    EXPECT_EQ(center.registrations[1].cmd, "");
    center.Broadcast("", nullptr);
    EXPECT_EQ(TakeBroadcast(), (std::vector<std::wstring>{L"", L"", L""}));
}

TEST_F(ChannelTest, SentBroadcastsReachTheCommCenter)
{
    Call(L"listen_broadcast", L"{\"cmd\":\"news\"}");
    EXPECT_TRUE(Call(L"send_broadcast", L"{\"cmd\":\"news\",\"data\":{\"n\":2}}"));
    ASSERT_EQ(center.sentBroadcasts.size(), 1u);
    EXPECT_EQ(center.sentBroadcasts[0].cmd, "news");
    EXPECT_EQ(center.sentBroadcasts[0].data, "{\"n\":2}\n");
    // The stand-in delivers it back to its listeners, this page among them.
    EXPECT_EQ(TakeBroadcast()[1], L"{\"n\":2} ");

    Call(L"send_broadcast", L"[1]");
    ASSERT_EQ(center.sentBroadcasts.size(), 2u);
    EXPECT_EQ(center.sentBroadcasts[1].cmd, "");
    EXPECT_EQ(center.sentBroadcasts[1].data, "null\n");
}

// Refresh, a navigation to another document and finalisation all end what the
// page listened to; no broadcast reaches the page afterwards.
TEST_F(ChannelTest, RegistrationsEndOnRefreshNavigationAndFinalisation)
{
    const std::function<void(CommCenterChannel&)> ends[] = {
        [](CommCenterChannel& c) { c.CommUnlisten(); },
        [](CommCenterChannel& c) { c.OnDocumentChange(); },
    };
    for (const auto& end : ends) {
        Call(L"listen_broadcast", L"{\"cmd\":\"a\"}");
        Call(L"listen_broadcast", L"{\"cmd\":\"b\"}");
        center.unlistened.clear();
        end(channel);
        EXPECT_EQ(center.unlistened, (std::vector<void*>{&channel}));
        center.Broadcast("a", "1");
        center.Broadcast("b", "2");
        EXPECT_TRUE(page.scripts.empty());
    }

    // A channel that goes without CommUnlisten ends its registrations itself.
    center.unlistened.clear();
    UINT_PTR context = 0;
    {
        Page other;
        CommCenterChannel gone(other, nullptr);
        gone.CommCenterDispatch(L"listen_broadcast", L"{\"cmd\":\"a\"}");
        context = reinterpret_cast<UINT_PTR>(&gone);
    }
    ASSERT_EQ(center.unlistened.size(), 1u);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(center.unlistened[0]), context);
    EXPECT_TRUE(center.registrations.empty());

    // After CommUnlisten the destructor has nothing left to end.
    center.unlistened.clear();
    {
        Page other;
        CommCenterChannel done(other, nullptr);
        done.CommCenterDispatch(L"listen_broadcast", L"{\"cmd\":\"a\"}");
        done.CommUnlisten();
    }
    EXPECT_EQ(center.unlistened.size(), 1u);
}

TEST_F(ChannelTest, UnlistenGoesThroughTheTableThatWasListenedThrough)
{
    Call(L"listen_broadcast", L"{\"cmd\":\"a\"}");
    center.Withdraw();
    channel.CommUnlisten();
    EXPECT_EQ(center.unlistened, (std::vector<void*>{&channel}));
    center.Broadcast("a", "1");
    EXPECT_TRUE(page.scripts.empty());

    // The table was replaced meanwhile: both comm centers hear of it, once each.
    center.Publish();
    Call(L"listen_broadcast", L"{\"cmd\":\"a\"}");
    center.unlistened.clear();
    center.Withdraw();
    FakeCommCenter replacement(1);
    replacement.Publish();
    channel.CommUnlisten();
    EXPECT_EQ(center.unlistened, (std::vector<void*>{&channel}));
    EXPECT_EQ(replacement.unlistened, (std::vector<void*>{&channel}));
    EXPECT_FALSE(center.IsRegistered(&channel));
}

TEST_F(ChannelTest, NoListeningWithoutAWayToStop)
{
    center.Publish(FakeCommCenter::AllEntries & ~FakeCommCenter::UnlistenEntry);
    Call(L"listen_broadcast", L"{\"cmd\":\"a\"}");
    EXPECT_TRUE(center.registrations.empty());
}

// A call in the page or the comm center may release the control: the channel
// holds its owner while it calls out.
TEST_F(ChannelTest, TheOwnerIsHeldWhileTheChannelCallsOut)
{
    std::vector<int> holdsSeen;
    page.onScript = [&](const std::wstring&) { holdsSeen.push_back(hold.holds); };
    Call(L"call_service", L"{\"cmd\":\"a\"}");
    Call(L"listen_broadcast", L"{\"cmd\":\"a\"}");
    center.Broadcast("a", "1");
    EXPECT_EQ(holdsSeen, (std::vector<int>{1, 1}));
    EXPECT_EQ(hold.holds, 0);
}

// A page that ends its registrations while a broadcast is delivered gets no
// further broadcast of that round.
TEST_F(ChannelTest, UnlistenDuringABroadcastStopsTheRound)
{
    Call(L"listen_broadcast", L"{\"cmd\":\"a\"}");
    Call(L"listen_broadcast", L"{\"cmd\":\"a\"}");
    page.onScript = [&](const std::wstring&) { channel.CommUnlisten(); };
    center.Broadcast("a", "1");
    EXPECT_EQ(page.scripts.size(), 1u);
}

TEST_F(ChannelTest, TheTableIsLookedUpByEveryCall)
{
    center.Withdraw();
    Call(L"call_service", L"{\"cmd\":\"a\"}");
    EXPECT_EQ(TakeReply().answer, L"");
    // Nothing was left behind under the host's name.
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, CommCenterNameOf(GetCurrentProcessId()).c_str()), nullptr);

    center.Publish();
    Call(L"call_service", L"{\"cmd\":\"a\"}");
    EXPECT_EQ(TakeReply().answer, L"ok");
    EXPECT_EQ(center.serviceCalls.size(), 1u);
}
