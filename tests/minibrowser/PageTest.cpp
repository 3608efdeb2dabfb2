// The tabs' pages: a page's external.callcpp reaches the delegate's OnJSCall
// with its browser and tab, ExecuteJS runs in the page of that tab only, and
// a request answered through ExecuteJS reaches the page's call-back, as the
// window control answers its tabs.
#include "tests/minibrowser/ServerFixture.h"

#include "tests/support/CallLogTools.h"

using mbtest::Calls;
using mbtest::ServerTest;

namespace {

// Calls the host once loaded, keeps every answer it gets.
const wchar_t kCallingPage[] =
    L"<html><head><title>Caller</title><script>"
    L"var answers = [];"
    L"function on_answer(reply) { answers.push(JSON.stringify(reply)); }"
    L"window.external.callcpp('call_service', "
    L"'{\"seq_num\":\"3\",\"timeout\":\"500\",\"callback_func\":\"on_answer\",\"cmd\":\"q\"}');"
    L"</script></head><body>caller</body></html>";

class PageTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        zr.MapUrl(L"http://site.test/caller", kCallingPage);
        zr.MapUrl(L"http://site.test/quiet", L"<html><head><title>Quiet</title></head><body>quiet</body></html>");
        ASSERT_EQ(server->Init(&delegate), S_OK);
    }
};

} // namespace

TEST_F(PageTest, APagesCallReachesTheDelegateWithItsBrowserAndTab)
{
    const int browser = CreateAsTheControlDoes(L"http://site.test/quiet");
    mb.OpenTab(browser, L"http://site.test/caller");
    Idle();
    EXPECT_EQ(delegate.Recorded(L"OnJSCall"),
              (Calls{L"OnJSCall(0x1001,2,call_service,"
                     L"{\"seq_num\":\"3\",\"timeout\":\"500\",\"callback_func\":\"on_answer\",\"cmd\":\"q\"})"}));

    // Text crosses unit for unit: a pair, a lone surrogate, CJK, quotes.
    delegate.calls.clear();
    const std::wstring script = L"window.external.callcpp('n\x00E9', '\xD83D\xDE00' + String.fromCharCode(0xDC00) + "
                                L"'\x4E2D\\'\"');";
    EXPECT_EQ(ExecuteJS(1, script.c_str()), S_OK);
    Idle();
    EXPECT_EQ(delegate.calls, (Calls{L"OnJSCall(0x1001,1,n\x00E9,\xD83D\xDE00\xDC00\x4E2D'\")"}));
    EXPECT_EQ(kvltest::CallLogEntries({L"Delegate#1.OnJSCall"}).back(),
              L"Delegate#1.OnJSCall(0x1001,1,n\x00E9,\xD83D\xDE00\xDC00\x4E2D'\")");
}

TEST_F(PageTest, ExecuteJSRunsInThePageOfThatTabOnly)
{
    const int browser = CreateAsTheControlDoes(L"http://site.test/quiet");
    const int second = mb.OpenTab(browser, L"http://site.test/quiet");
    Idle();
    const wchar_t script[] = L"var marker = 'two';";
    EXPECT_EQ(ExecuteJS(second, script), S_OK);
    Idle();
    EXPECT_EQ(Evaluate(second, L"marker"), L"two");
    EXPECT_EQ(Evaluate(1, L"typeof marker"), L"undefined");
    const int page = mb.TabPageId(second);
    ASSERT_EQ(zr.ExecutedScriptCount(page), 1);
    EXPECT_EQ(zr.ExecutedScript(page, 0), script) << "the script reaches the page unchanged";
    EXPECT_EQ(zr.ExecutedScriptCount(mb.TabPageId(1)), 0);
}

TEST_F(PageTest, ARequestAnsweredThroughExecuteJSReachesThePagesCallBack)
{
    // The delegate answers as the window control does: the if(typeof ...)
    // form with the host's JSON, its line feed turned into a blank.
    delegate.onCall = [&](const std::wstring& call) {
        if (call.rfind(L"OnJSCall(0x1001,1,call_service", 0) == 0) {
            EXPECT_EQ(ExecuteJS(1, L"if(typeof on_answer !== 'undefined')on_answer("
                                   L"{\"data\":\"ok\",\"msg\":\"\",\"retCode\":0,\"seq_num\":\"3\"} )"),
                      S_OK);
        }
    };
    CreateAsTheControlDoes(L"http://site.test/caller");
    Idle();
    EXPECT_EQ(Evaluate(1, L"answers.join('|')"), L"{\"data\":\"ok\",\"msg\":\"\",\"retCode\":0,\"seq_num\":\"3\"}");
}

TEST_F(PageTest, ScriptsForNoOpenTabOrWithoutTextRunNowhere)
{
    const int browser = CreateAsTheControlDoes(L"http://site.test/quiet");
    Idle();
    const int page = mb.TabPageId(1);
    EXPECT_EQ(ExecuteJS(2, L"var x = 1;"), E_INVALIDARG);
    EXPECT_EQ(ExecuteJS(0, L"var x = 1;"), E_INVALIDARG);
    EXPECT_EQ(ExecuteJS(1, L""), S_FALSE);
    EXPECT_EQ(ExecuteJS(1, nullptr), S_FALSE) << "a null BSTR is empty";
    mb.FailStep("IMiniBrowserServer::ExecuteJS", E_FAIL, 1);
    EXPECT_EQ(ExecuteJS(1, L"var x = 1;"), E_FAIL);
    Idle();
    EXPECT_EQ(zr.ExecutedScriptCount(page), 0);

    mb.CloseTab(1);
    EXPECT_EQ(ExecuteJS(1, L"var x = 1;"), E_INVALIDARG) << "a closed tab";
    EXPECT_EQ(mb.TabCount(browser), 0);
    EXPECT_EQ(zr.ExecutedScriptCount(page), 0);
}
