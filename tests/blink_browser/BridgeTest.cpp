// The JavaScript bridge through real pages: a page calls external.callcpp and
// its own functions record what the host sends back; the test reads the
// page's record. Hostile names and texts must never run as script (the page's
// sentinel stays) and must reach the page unchanged.
#include "tests/blink_browser/BrowserFixture.h"

#include "framework/hostaccess/HostLog.h"
#include "host/log/CallLog.h"
#include "tests/commcenter/FakeCommCenter.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/PublishedServices.h"

#include <kavio/HostControlTypes.h>
#include <kavio/TDialog.h>

using blinktest::AllMatch;
using blinktest::Browser;
using blinktest::BrowserOptions;
using blinktest::BrowserTest;
using blinktest::Quoted;
using Calls = std::vector<std::wstring>;

namespace {

const wchar_t kBridgeUrl[] = L"http://site.test/bridge";
// The functions record in different shapes, which decides the indexes the tests use: cb pushes the
// reply itself, app.ui.reply pushes ['app', reply], and a broadcast has its data at index 2 behind
// the word 'broadcast' and the command.
const wchar_t kBridgePage[] =
    L"<html><head><title>Bridge</title><script>"
    L"var sentinel = 'untouched';"
    L"var received = [];"
    L"function cb(reply) { received.push(reply); }"
    L"var app = { ui: { reply: function (r) { received.push(['app', r]); } } };"
    L"function on_hostapp_callback(name, json) { received.push([name, json]); }"
    L"function on_comm_center_call_back(cmd, answer, custom) { received.push([cmd, answer, custom]); }"
    L"function on_comm_center_broadcast(cmd, data, extra) { received.push(['broadcast', cmd, data, extra]); }"
    L"</script></head><body>bridge</body></html>";

class BridgeTest : public BrowserTest {
protected:
    // The url in options is overwritten, so a test may pass options made without one. Reading the
    // sentinel here proves that the page's script has run before the test relies on it.
    Browser& MakeBridgePage(BrowserOptions options = BrowserOptions::Windowed(kBridgeUrl))
    {
        // The page has to be served before the control is made, because making it starts loading
        // the url.
        Serve(kBridgeUrl, kBridgePage);
        options.url = kBridgeUrl;
        Browser& b = Make(options);
        EXPECT_EQ(Evaluate(b, L"sentinel"), L"untouched");
        return b;
    }
    // The page calls the host, as its own script would.
    void PageCall(Browser& b, const std::wstring& name, const std::wstring& json)
    {
        // Quoting both arguments makes them plain string literals in the calling script, so a
        // hostile text meets the bridge and not the script that carries it.
        Evaluate(b, (L"window.external.callcpp(" + Quoted(name) + L"," + Quoted(json) + L")").c_str());
        // Calls from the page are queued to the host, so a test that looked at events or replies
        // without this wait could look too early.
        Idle();
    }
    std::wstring Received(Browser& b) { return Evaluate(b, L"JSON.stringify(received)"); }
    void Forget(Browser& b) { Evaluate(b, L"received = []"); }
    // The page's value equals text exactly (compared in the page).
    ::testing::AssertionResult PageHolds(Browser& b, const std::wstring& expression, const std::wstring& text)
    {
        // The comparison runs inside the page, so lone surrogates and control characters are
        // judged there and do not depend on how a result string travels back to the test.
        const std::wstring verdict = Evaluate(b, (L"(" + expression + L") === " + Quoted(text)).c_str());
        if (verdict == L"true")
            return ::testing::AssertionSuccess();
        const std::wstring actual = Evaluate(b, (L"JSON.stringify(" + expression + L")").c_str());
        return ::testing::AssertionFailure() << std::string(expression.begin(), expression.end()) << " is "
                                             << std::string(actual.begin(), actual.end());
    }
    // Counts the scripts the control sent. Evaluate does not add to it, so tests may read the page
    // between two counts, and a count taken earlier serves as the index of the next script.
    int Scripts(const Browser& b) { return zr.ExecutedScriptCount(b.page); }
    void ExcecuteJS(Browser& b, const wchar_t* function, const wchar_t* json)
    {
        Call<void>(b, blinktest::kExcecuteJS, function, json);
        Idle();
    }
    void ExcecuteJSEx(Browser& b, const wchar_t* function, const wchar_t* parameter)
    {
        Call<void>(b, blinktest::kExcecuteJSEx, function, parameter);
        Idle();
    }
};

// Texts that end a quoted literal, a script line or a script, or that a
// converter would replace.
const std::wstring kHostileTexts[] = {
    L"'", L"\"", L"\\", L"\\'", L"');sentinel='owned';('", L"\");sentinel=\"owned\";(\"", L"\\');sentinel='owned';//",
    L"a\nb", L"a\rb", L"\r\n", L"a\x2028" L"b", L"\x2029", L"</script><script>sentinel='owned'</script>",
    L"\xD800", L"x\xDC00y", L"\xD83D\xDE00", L"\x00e9\x4e2d", L"\x01\x1f", L"\\u0027", L"${sentinel='owned'}",
    L"\n",
};

} // namespace

TEST_F(BridgeTest, ARequestTheHostLeavesUnansweredGetsTheTimeOutReplyOnTheClock)
{
    // The tick is fixed before the request is made, so its start is exactly 5000 and the limits
    // below can be hit to the millisecond.
    blinktest::TickScope ticks(5000);
    Browser& b = MakeBridgePage();
    PageCall(b, L"ask", L"{\"seq_num\":\"7\",\"timeout\":\"3000\",\"callback_func\":\"cb\"}");
    const blinktest::HeardEvent* forwarded = b.events.Last(0x1300116);
    ASSERT_NE(forwarded, nullptr) << "the host hears the call";
    EXPECT_EQ(forwarded->strings.at(0x1300110), L"ask");
    const int before = Scripts(b);
    // 8000 - 5000 equals the timeout of 3000, and the request is still waiting; at 8001 the
    // difference is 3001 and it expires.
    ticks.Set(8000);
    Tick();
    EXPECT_EQ(Scripts(b), before) << "3000 ms are not more than the timeout";
    ticks.Set(8001);
    Tick();
    ASSERT_EQ(Scripts(b), before + 1);
    // The typeof test in the script lets a callback name the page lacks pass without a script
    // error.
    EXPECT_EQ(zr.ExecutedScript(b.page, before),
              L"if(typeof cb !== 'undefined')cb({\"data\":\"\",\"msg\":\"rsp timeout!\",\"retCode\":-1,\"seq_num\":\"7\"} )");
    EXPECT_EQ(Received(b), L"[{\"data\":\"\",\"msg\":\"rsp timeout!\",\"retCode\":-1,\"seq_num\":\"7\"}]");
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]SendTimeout"),
              Calls{L"[CZRlinkWebBrowser]SendTimeout,browser_id=" + std::to_wstring(b.handle) + L",callback=cb,seq=7"});
    // Much later and over three ticks nothing more is sent, which shows that the time-out removed
    // the request from the waiting ones.
    ticks.Set(60000);
    Tick(3);
    EXPECT_EQ(Scripts(b), before + 1) << "answered once";
}

TEST_F(BridgeTest, TheHostsAnswerRetiresTheRequestByItsStringSeqNum)
{
    blinktest::TickScope ticks(1000);
    Browser& b = MakeBridgePage();
    PageCall(b, L"ask", L"{\"seq_num\":\"7\",\"timeout\":\"100\",\"callback_func\":\"cb\"}");
    PageCall(b, L"ask", L"{\"seq_num\":\"8\",\"timeout\":\"100\",\"callback_func\":\"cb\"}");
    ExcecuteJSEx(b, L"cb", L"{\"data\":{\"n\":1},\"seq_num\":\"7\"}");
    // This answer carries 8 as a number, while the request was made with the string "8". The page
    // still receives it, but the request stays open and times out below; the string "7" above does
    // retire its request.
    ExcecuteJSEx(b, L"cb", L"{\"seq_num\":8}");
    ticks.Set(5000);
    Tick(3);
    EXPECT_EQ(Received(b), L"[{\"data\":{\"n\":1},\"seq_num\":\"7\"},{\"seq_num\":8},"
                           L"{\"data\":\"\",\"msg\":\"rsp timeout!\",\"retCode\":-1,\"seq_num\":\"8\"}]");
}

// Sequence numbers are strings here, so "10" comes before "11" and "11" before "9", whatever order
// the page asked in.
TEST_F(BridgeTest, ExpiredRequestsAreAnsweredOnePerTickInByteOrder)
{
    blinktest::TickScope ticks(1000);
    Browser& b = MakeBridgePage();
    for (const wchar_t* seq : {L"9", L"10", L"11"}) {
        PageCall(b, L"ask",
                 std::wstring(L"{\"seq_num\":\"") + seq + L"\",\"timeout\":\"10\",\"callback_func\":\"" +
                     (seq[1] == L'1' ? L"" : L"cb") + L"\"}");
    }
    ticks.Set(2000);
    Tick();
    EXPECT_EQ(Received(b), L"[{\"data\":\"\",\"msg\":\"rsp timeout!\",\"retCode\":-1,\"seq_num\":\"10\"}]");
    // This tick is spent on "11" although it produces no script, so "9" has to wait for the third
    // tick.
    Tick();
    EXPECT_EQ(Evaluate(b, L"received.length"), L"1") << "11 has no callback: it leaves without a script";
    Tick();
    EXPECT_EQ(Evaluate(b, L"received[1].seq_num"), L"9");
}

TEST_F(BridgeTest, ACallGoesToTheCommCenterThePageCommandsOrTheHost)
{
    Browser& b = MakeBridgePage();
    struct Case {
        const wchar_t* name;
        const wchar_t* json;
        bool jsCall;   // UI event 0x1300109
        bool notify;   // script event 48 and UI event 0x1300116
    };
    // A dest counts only as a string holding a non-zero number: "0", "abc", the bare number 2 and
    // text that is no JSON all go to the host. The names send_broadcast and save_data are taken
    // first, so their dest of "2" raises neither event.
    const Case cases[] = {
        {L"ask", L"{\"dest\":\"2\"}", true, false},
        {L"ask", L"{\"dest\":\"0\"}", false, true},
        {L"ask", L"{\"dest\":\"abc\"}", false, true},
        {L"ask", L"{\"dest\":2}", false, true},
        {L"ask", L"not json", false, true},
        {L"send_broadcast", L"{\"cmd\":\"x\",\"dest\":\"2\"}", false, false},
        {L"save_data", L"{\"k\":1,\"dest\":\"2\"}", false, false},
        {L"close_dlg", L"{}", false, true},
    };
    for (const Case& c : cases) {
        // Events and script calls pile up across cases, so both are emptied to make the counts
        // belong to this call alone.
        b.events.heard.clear();
        kvltest::PublishedServices().Dispatcher().Clear();
        PageCall(b, c.name, c.json);
        const std::string what = std::string(c.name, c.name + wcslen(c.name)) + " " +
                                 std::string(c.json, c.json + wcslen(c.json));
        EXPECT_EQ(b.events.Count(0x1300109), c.jsCall ? 1 : 0) << what;
        EXPECT_EQ(b.events.Count(0x1300116), c.notify ? 1 : 0) << what;
        // For the two cases that raise neither event this finds nothing, hence the null check
        // before the strings are compared.
        const blinktest::HeardEvent* heard = b.events.Last(c.jsCall ? 0x1300109 : 0x1300116);
        if (heard) {
            EXPECT_EQ(heard->strings.at(0x1300110), c.name);
            EXPECT_EQ(heard->strings.at(0x1300111), c.json);
        }
    }
}

TEST_F(BridgeTest, TheJsCallbackScriptHearsTheCallsForTheHost)
{
    BrowserOptions options = BrowserOptions::Windowed();
    options.configure = [](Kavio::IVariableParam* bag) {
        bag->SetInt(10, 1);
        bag->SetString(0x400000 + 48, L"on_js");
    };
    Browser& b = MakeBridgePage(options);
    PageCall(b, L"ask", L"{\"a\":\"\x00e9\"}");
    // A call with a non-zero dest is not meant for the host, so the script must not hear it and
    // the list below has one entry.
    PageCall(b, L"ask", L"{\"dest\":\"3\"}");
    const std::vector<KavioHost::ScriptCall>& calls = kvltest::PublishedServices().Dispatcher().Calls();
    std::vector<std::string> heard;
    for (const KavioHost::ScriptCall& call : calls) {
        // Only calls to the configured function with its four arguments count. The first argument
        // is an object that is not compared; the others are the name, the JSON as UTF-8 and the
        // browser's handle.
        if (call.function == "on_js" && call.arguments.size() == 4)
            heard.push_back(call.format + ":" + call.arguments[1].text + "," + call.arguments[2].text + "," +
                            std::to_string(call.arguments[3].number));
    }
    EXPECT_EQ(heard, std::vector<std::string>{"ossi:ask,{\"a\":\"\xc3\xa9\"}," + std::to_string(b.handle)});
}

TEST_F(BridgeTest, HostTextsReachOnHostappCallbackUnchangedAndNeverRunAsScript)
{
    Browser& b = MakeBridgePage();
    for (const std::wstring& text : kHostileTexts) {
        Forget(b);
        // The hostile text goes into the function name as well as the JSON, so both arguments are
        // checked for passing as data.
        const std::wstring function = L"f" + text;
        ExcecuteJS(b, function.c_str(), text.c_str());
        EXPECT_EQ(Evaluate(b, L"sentinel"), L"untouched") << std::string(text.begin(), text.end());
        EXPECT_EQ(Evaluate(b, L"received.length"), L"1");
        EXPECT_TRUE(PageHolds(b, L"received[0][0]", function));
        // Only the last character matters: "\r\n" arrives as "\r " and "a\nb" arrives unchanged.
        const std::wstring expected = text.back() == L'\n' ? text.substr(0, text.size() - 1) + L" " : text;
        EXPECT_TRUE(PageHolds(b, L"received[0][1]", expected)) << "a final line feed becomes a blank";
    }
    // A text that broke its literal without reaching the sentinel would still leave a syntax
    // error, which this count would show.
    EXPECT_EQ(zr.ScriptErrorCount(), 0);
}

TEST_F(BridgeTest, ExcecuteJSExRunsOnlyANameAndOneJsonValue)
{
    Browser& b = MakeBridgePage();
    // Mixes a raw U+2028, an escaped U+2029 and a closing line feed, all of which have to get
    // through. The literal is split before the b, which would otherwise be read as another digit
    // of the hex escape.
    ExcecuteJSEx(b, L"app.ui.reply", L"{\"t\":\"a\x2028" L"b\\u2029\",\"n\":[1,-2.5e3,true,null]}\n");
    EXPECT_TRUE(PageHolds(b, L"received[0][1].t", L"a\x2028" L"b\x2029"));
    EXPECT_EQ(Evaluate(b, L"JSON.stringify(received[0][1].n)"), L"[1,-2500,true,null]");
    ExcecuteJSEx(b, L"missing.object.fn", L"1");
    ExcecuteJSEx(b, L"nowhere", L"1");
    // An empty parameter makes a call without arguments, so cb records undefined and the length
    // grows from 1 to 2.
    ExcecuteJSEx(b, L"cb", L"");
    EXPECT_EQ(Evaluate(b, L"received.length"), L"2") << "undefined names are passed over; cb() ran";

    const int before = Scripts(b);
    // The first three pairs have a bad name, the rest a bad value. 'x' and [1,] are valid
    // JavaScript but not JSON, so a check that only asked for a harmless expression would let them
    // through.
    const std::pair<const wchar_t*, const wchar_t*> refused[] = {
        {L"cb;sentinel='owned'", L"1"},
        {L"cb(1);sentinel='owned';cb", L"1"},
        {L"new", L"1"},
        {L"cb", L"1);sentinel='owned';(1"},
        {L"cb", L"{\"a\":1}/*"},
        {L"cb", L"'x'"},
        {L"cb", L"sentinel='owned'"},
        {L"cb", L"[1,]"},
    };
    for (const auto& r : refused)
        ExcecuteJSEx(b, r.first, r.second);
    EXPECT_EQ(Scripts(b), before) << "nothing refused reached the page";
    // One log line per pair shows that each was turned down by the check and not lost somewhere
    // else on the way.
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]ExcecuteJSEx refused").size(), std::size(refused));
    EXPECT_EQ(Evaluate(b, L"sentinel"), L"untouched");
    EXPECT_EQ(zr.ScriptErrorCount(), 0);
}

TEST_F(BridgeTest, APageNameThatIsNoIdentifierGetsNoReply)
{
    blinktest::TickScope ticks(1000);
    Browser& b = MakeBridgePage();
    // The name is stored with the request and used only when the time-out reply is due, so the
    // refusal is expected at the ticks below and not at the call.
    PageCall(b, L"ask", L"{\"seq_num\":\"1\",\"timeout\":\"10\",\"callback_func\":\"cb;sentinel='owned';cb\"}");
    PageCall(b, L"ask", L"{\"seq_num\":\"2\",\"timeout\":\"10\",\"callback_func\":\"(function(){sentinel='owned'})\"}");
    const int before = Scripts(b);
    ticks.Set(5000);
    // Expired requests leave one per tick, so three ticks are enough for both; exactly two
    // refusals in the log then show that neither is tried again.
    Tick(3);
    EXPECT_EQ(Scripts(b), before);
    EXPECT_EQ(Evaluate(b, L"sentinel"), L"untouched");
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]ExcecuteJSEx refused").size(), 2u);
}

TEST_F(BridgeTest, SecretsInPageCallsAndAnswersStayOutOfTheLog)
{
    Browser& b = MakeBridgePage();
    // Lines written while the page was made are dropped, so the loop below judges only what the
    // following calls logged.
    ClearLog();
    PageCall(b, L"ask", L"{\"url\":\"http://x.test/?ClientKey=abc\"}");
    PageCall(b, L"ask", L"{\"web_st\":\"abc\"}");
    // The key names vary in letter case between the calls, so hiding them must not depend on case.
    // The value abc occurs nowhere else in these inputs and marks a leak.
    ExcecuteJSEx(b, L"cb", L"{\"t\":\"WEB_ST=abc\"}");
    ExcecuteJS(b, L"f", L"{\"t\":\"clientkey=abc\"}");
    Call<bool>(b, blinktest::kNavigate, L"http://site.test/bridge?web_st=abc");
    Idle();
    bool any = false;
    for (const std::wstring& line : LogLines(L"")) {
        EXPECT_EQ(line.find(L"abc"), std::wstring::npos) << std::string(line.begin(), line.end());
        any = any || line.find(L"HandleJSCall") != std::wstring::npos;
    }
    // Without this an empty log would pass. At least one line about a page call must exist, so the
    // calls were logged with their secrets left out.
    EXPECT_TRUE(any);
}

TEST_F(BridgeTest, TheWindowStateOfTheDialogAroundReachesThePage)
{
    Kavio::IUILib* lib = host.UILib();
    KavioHost::UniqueBag dialogBag(KavioHost::NewBag());
    dialogBag->SetDword(0x100000, Kavio::CTYPE_DIALOG);
    dialogBag->SetInt(0x100003, 400);
    dialogBag->SetInt(0x100004, 300);
    const int dialog = lib->CreateChild(dialogBag.get(), L"dialog", 0);
    ASSERT_GT(dialog, 0);
    BrowserOptions options = BrowserOptions::Windowed();
    // Placing the browser inside the dialog is what makes it listen to the dialog's window state.
    options.parent = dialog;
    Browser& b = MakeBridgePage(options);
    auto* window = static_cast<Kavio::ITDialog*>(lib->GetControl(dialog));
    // Each change is followed by Idle so that its message reaches the page before the next change,
    // which keeps the recorded order exact.
    window->Maximize();
    Idle();
    window->Restore();
    Idle();
    window->Minimize();
    Idle();
    EXPECT_EQ(Received(b), L"[[\"on_window_maxisized\",\"\"],[\"on_window_restored\",\"\"],"
                           L"[\"on_window_minimized\",\"\"]]");
    // Moved out of the dialog: the listener still goes from where it was added.
    host.Tree()->SetParent(b.handle, 0);
    // By now the browser's parent is no longer the dialog, so the listener can be removed
    // correctly only if the control remembered where it was added. The Maximize that follows would
    // reach a listener left behind.
    Release(b);
    Idle();
    window->Maximize();
    Idle();
    EXPECT_EQ(kvltest::CallLogEntries({L"UILib.RemoveUIEventListener(" + std::to_wstring(dialog) + L","}).size(), 1u)
        << "the listener goes from the dialog it was added on";
    lib->DestroyChild(dialog);
}

TEST_F(BridgeTest, CommCenterAnswersAndBroadcastsReachThePageAsData)
{
    commtest::FakeCommCenter center;
    // The comm center has to be published before the page calls a service, and it is declared
    // before the browser so that it is still there when the browser is released at the end.
    center.Publish();
    Browser& b = MakeBridgePage();
    for (const std::wstring& text : kHostileTexts) {
        Forget(b);
        const std::string answer8 = Kavio::WideToUtf8(text.c_str(), static_cast<int>(text.size()));
        center.SetAnswer(answer8.c_str());
        PageCall(b, L"call_service", L"{\"cmd\":" + Quoted(L"c" + text) + L",\"custom_data\":\"k\"}");
        EXPECT_EQ(Evaluate(b, L"sentinel"), L"untouched");
        // Matches the two lone halves used in the table but not the pair D83D DE00, which UTF-8
        // can carry. The sentinel was already checked above, so these texts skip only the
        // comparison.
        if (text.find_first_of(L"\xD800\xDC00") != std::wstring::npos)
            continue; // a lone surrogate does not survive UTF-8
        EXPECT_TRUE(PageHolds(b, L"received[0][0]", L"c" + text));
        const std::wstring expected = text.back() == L'\n' ? text.substr(0, text.size() - 1) + L" " : text;
        EXPECT_TRUE(PageHolds(b, L"received[0][1]", expected));
        // custom_data comes back as JSON text, which is why the quotes around k are part of the
        // value and a blank follows them.
        EXPECT_TRUE(PageHolds(b, L"received[0][2]", L"\"k\" "));
    }
    Forget(b);
    PageCall(b, L"listen_broadcast", L"{\"cmd\":\"news\"}");
    center.Broadcast("news", "{\"n\":\"');sentinel='owned';('\"}");
    Idle();
    EXPECT_TRUE(PageHolds(b, L"received[0][2]", L"{\"n\":\"');sentinel='owned';('\"}"));
    EXPECT_EQ(Evaluate(b, L"sentinel"), L"untouched");

    // Refreshing ends the page's registrations, and so does another document.
    Call<void>(b, blinktest::kRefresh);
    Idle();
    EXPECT_TRUE(center.registrations.empty());
    // The page registers again after the refresh, so that the navigation below has a registration
    // to end. Going to the same url still loads a new document.
    PageCall(b, L"listen_broadcast", L"{\"cmd\":\"news\"}");
    EXPECT_FALSE(center.registrations.empty());
    const size_t unlistened = center.unlistened.size();
    Call<bool>(b, blinktest::kNavigate, kBridgeUrl);
    Idle();
    EXPECT_GT(center.unlistened.size(), unlistened);
    // Emptying the record first makes a length of 0 mean that the broadcast found no listener in
    // the new document.
    Forget(b);
    center.Broadcast("news", "{}");
    Idle();
    EXPECT_EQ(Evaluate(b, L"received.length"), L"0");
    EXPECT_EQ(zr.ScriptErrorCount(), 0);
    Release(b); // while the comm center it listened to is there
}

TEST_F(BridgeTest, PageCommandsAnswerThroughTheBridge)
{
    blinktest::TickScope ticks(1000);
    Browser& b = MakeBridgePage();
    PageCall(b, L"save_data", L"{\"a\":1,\"b\":\"x\"}");
    // Only the keys asked for come back, so a is left out. The answer arrives through
    // on_hostapp_callback as a name and JSON text, not as a direct call of cb.
    PageCall(b, L"get_data", L"{\"callback\":\"cb\",\"key_count\":1,\"keys\":[\"b\"]}");
    EXPECT_EQ(Received(b), L"[[\"cb\",\"{\\\"b\\\":\\\"x\\\"} \"]]");
    Forget(b);
    PageCall(b, L"get_flash_version", L"{}");
    EXPECT_TRUE(PageHolds(b, L"received[0][1]", L"{\"data\":{\"loaded\":false,\"version\":\"\"},\"retCode\":0} "));
    Forget(b);
    // The reply of set_clipboard retires its request: no time-out follows.
    PageCall(b, L"set_clipboard", L"{\"callback_func\":\"cb\",\"data\":{\"msg\":\"hi\"},\"seq_num\":\"5\",\"timeout\":\"3000\"}");
    // The reply repeats the request's own members, replaces data with an empty string and adds msg
    // and retCode. Carrying seq_num as the same string is what retires the request.
    EXPECT_EQ(Received(b), L"[{\"callback_func\":\"cb\",\"data\":\"\",\"msg\":\"ok\",\"retCode\":0,\"seq_num\":\"5\","
                           L"\"timeout\":\"3000\"}]");
    ticks.Set(10000);
    Tick(2);
    EXPECT_EQ(Evaluate(b, L"received.length"), L"1");
    // get_data answers through on_hostapp_callback, which retires nothing.
    PageCall(b, L"get_data", L"{\"callback\":\"cb\",\"key_count\":0,\"seq_num\":\"6\",\"timeout\":\"10\",\"callback_func\":\"cb\"}");
    ticks.Set(20000);
    Tick();
    // Index 0 is the clipboard reply and index 1 the get_data answer, so the time-out of request 6
    // is the third entry.
    EXPECT_EQ(Evaluate(b, L"received[2].msg"), L"rsp timeout!");
}

TEST_F(BridgeTest, TheCallbackCodeIsExecuteReadOnly)
{
    Browser& b = MakeBridgePage();
    // The engine's call log is the source of the address: the registration line ends with the
    // callback's address in hex, after its last comma.
    const Calls calls = EngineCalls(b, L"PageHost");
    auto registration = std::find_if(calls.begin(), calls.end(), [](const std::wstring& c) {
        return c.compare(0, 17, L"RegisterJsMethod(") == 0;
    });
    ASSERT_NE(registration, calls.end());
    const std::wstring address = registration->substr(registration->rfind(L',') + 1);
    // Parsing stops at the first character that is no hex digit, so whatever closes the log line
    // does not disturb the value.
    const void* code = reinterpret_cast<const void*>(static_cast<UINT_PTR>(std::stoul(address, nullptr, 16)));
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_EQ(VirtualQuery(code, &info, sizeof info), sizeof info);
    // Equality, not a bit test, so memory that is writable as well as executable fails.
    EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_EXECUTE_READ));
    Release(b);
    // The address is only looked up, not read or called, so asking about it after the release is
    // valid.
    ASSERT_EQ(VirtualQuery(code, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE)) << "freed at finalisation";
}

TEST_F(BridgeTest, AHandlerThatReleasesTheControlDuringAPageCallEndsItSafely)
{
    Browser& b = MakeBridgePage();
    Browser* self = &b;
    b.events.onEvent = [this, self](const blinktest::HeardEvent& event) {
        // The control pointer doubles as the mark that the release has happened, so an event for
        // the second call could not release the control again.
        if (event.type == 0x1300116 && self->control) {
            // The listener goes while the handle still names a live control, before the release
            // ends it. The Browser record itself outlives the control, which is why self stays
            // usable here and b in the checks below.
            host.UILib()->RemoveUIEventListener(self->handle, &self->events);
            Call<void>(*self, blinktest::kRelease, 0);
            self->control = nullptr;
        }
    };
    // The page number is kept from before the release, because the checks afterwards look up a
    // page whose control is gone.
    const int page = b.page;
    // Two calls in one go: the second is still queued when the first releases.
    Evaluate(b, L"window.external.callcpp('first','{}'); window.external.callcpp('second','{}')");
    Idle();
    EXPECT_EQ(b.control, nullptr);
    EXPECT_EQ(zr.PageProcessId(page), 0u) << "the page ended with the control";
    // One finalise line shows that releasing in the middle of a call ended the control exactly
    // once, with the queued second call causing no further one.
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]ComponentFinalize").size(), 1u);
    // The engine has to let go of the callback too, or it would keep a reference to a control that
    // no longer exists.
    EXPECT_FALSE(kvltest::CallLogEntries({L"Page#" + std::to_wstring(page) + L".Dropped(JsMethodCallback)"}).empty());
}
