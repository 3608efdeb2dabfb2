// The page's JavaScript: page scripts, ExecuteScript queued to the page, the
// registered methods reaching the host, exact text in both directions, and
// script errors recorded.
#include "tests/blink_engine/EngineFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"

using blinktest::EngineTest;

namespace {

using Calls = std::vector<std::wstring>;

// A test page: a sentinel for the end of its work and the values its
// call-back received.
const wchar_t kBridgePage[] =
    L"<html><head><title>Bridge</title><script>"
    L"var sentinel = 'loading';"
    L"var received = [];"
    L"function on_hostapp_callback(name, json) {"
    L"  received.push(name + '=' + json);"
    L"  window.external.callcpp('echo_' + name, json);"
    L"}"
    L"window.external.callcpp('page_ready', '{\"title\":\"' + document.title + '\"}');"
    L"sentinel = 'loaded';"
    L"</script></head><body>bridge</body></html>";

class ScriptTest : public EngineTest {
protected:
    std::unique_ptr<blinktest::TestPage> OpenBridgePage()
    {
        zr.MapUrl(L"http://site.test/bridge", kBridgePage);
        auto page = OpenPage(false);
        Navigate(*page, L"http://site.test/bridge");
        Idle();
        return page;
    }
    std::wstring Evaluate(const blinktest::TestPage& page, const wchar_t* expression)
    {
        return zr.Evaluate(page.id, expression);
    }
};

} // namespace

TEST_F(ScriptTest, PageScriptsCallTheRegisteredMethodInTheHost)
{
    auto page = OpenBridgePage();
    ASSERT_EQ(jsCalls.size(), 1u);
    EXPECT_EQ(jsCalls[0].first, L"page_ready");
    EXPECT_EQ(jsCalls[0].second, L"{\"title\":\"Bridge\"}");
    EXPECT_EQ(jsCalls[0].engineValue, page->host) << "the engine's value is the page host";
    EXPECT_EQ(Evaluate(*page, L"sentinel"), L"loaded");
    const std::wstring n = std::to_wstring(page->id);
    EXPECT_EQ(kvltest::CallLogEntries({L"Page#" + n + L".JsCall"}),
              (Calls{L"Page#" + n + L".JsCall(external.callcpp,page_ready,{\"title\":\"Bridge\"})"}));
}

TEST_F(ScriptTest, ExecuteScriptIsQueuedAndRunsInOrderInThePage)
{
    auto page = OpenBridgePage();
    jsCalls.clear();
    const wchar_t* scripts[] = {L"on_hostapp_callback('first','{\"n\":1}')",
                                L"if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('second','x')",
                                L"sentinel = 'done';"};
    for (const wchar_t* script : scripts)
        EXPECT_EQ(page->host->ExecuteScript(script), S_OK);
    EXPECT_TRUE(jsCalls.empty()) << "nothing runs before the host's messages do";
    Idle();
    EXPECT_EQ(Evaluate(*page, L"sentinel"), L"done");
    EXPECT_EQ(Evaluate(*page, L"received"), L"[\"first={\\\"n\\\":1}\",\"second=x\"]");
    ASSERT_EQ(jsCalls.size(), 2u);
    EXPECT_EQ(jsCalls[0].first, L"echo_first");
    EXPECT_EQ(jsCalls[1].first, L"echo_second");
    ASSERT_EQ(zr.ExecutedScriptCount(page->id), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(zr.ExecutedScript(page->id, i), scripts[i]);
}

TEST_F(ScriptTest, TextCrossesUnitForUnitInBothDirections)
{
    auto page = OpenBridgePage();
    jsCalls.clear();
    // Raw lone surrogates in the script text itself, a pair, and one made in the page.
    const std::wstring script = L"window.external.callcpp('\xD800lone\xDFFF', "
                                L"'\x00E9\xD83D\xDE00' + String.fromCharCode(0xDC00) + '\x4E2D');";
    page->host->ExecuteScript(script.c_str());
    Idle();
    ASSERT_EQ(jsCalls.size(), 1u);
    EXPECT_EQ(jsCalls[0].first, std::wstring(L"\xD800lone\xDFFF"));
    EXPECT_EQ(jsCalls[0].second, std::wstring(L"\x00E9\xD83D\xDE00\xDC00\x4E2D"));
    EXPECT_EQ(Evaluate(*page, L"'\xD83D\xDE00'.length"), L"2") << "a pair is two code units in the page";
    EXPECT_EQ(Evaluate(*page, L"String.fromCharCode(0xD83D) + 'x'"), std::wstring(L"\xD83Dx"));
}

TEST_F(ScriptTest, TheTextRunsUpToItsFirstNulExactlyAsGiven)
{
    auto page = OpenBridgePage();
    const wchar_t script[] = L"sentinel = 'cut' // no line feed follows\0this is not script";
    EXPECT_EQ(page->host->ExecuteScript(script), S_OK);
    Idle();
    EXPECT_EQ(zr.ExecutedScript(page->id, 0), L"sentinel = 'cut' // no line feed follows");
    EXPECT_EQ(Evaluate(*page, L"sentinel"), L"cut");
}

TEST_F(ScriptTest, ScriptsRunAsOneNonStrictGlobalProgram)
{
    auto page = OpenBridgePage();
    page->host->ExecuteScript(L"var declared = 1; undeclared = 2; with ({v: 3}) { fromWith = v; }"
                              L"selfIsWindow = (this === window);");
    Idle();
    EXPECT_EQ(Evaluate(*page, L"[window.declared, undeclared, fromWith, selfIsWindow].join()"), L"1,2,3,true");

    // No wrapping: a return outside a function is a syntax error of the program.
    zr.ExpectScriptError(L"ExecuteScript #2: SyntaxError");
    page->host->ExecuteScript(L"return 5;");
    Idle();
    EXPECT_EQ(zr.ScriptErrorCount(), 1);
}

TEST_F(ScriptTest, ErrorsAreRecordedAndFailUnlessExpected)
{
    auto page = OpenBridgePage();
    zr.ExpectScriptError(L"SyntaxError");
    zr.ExpectScriptError(L"ReferenceError: identifier 'missingFunction' undefined");
    page->host->ExecuteScript(L"var = ;");
    page->host->ExecuteScript(L"\n\nmissingFunction();");
    Idle();
    ASSERT_EQ(zr.ScriptErrorCount(), 2);
    EXPECT_EQ(zr.ScriptError(0).compare(0, 31, L"ExecuteScript #1: SyntaxError: "), 0);
    EXPECT_NE(zr.ScriptError(1).find(L"(line 3)"), std::wstring::npos) << std::string(zr.ScriptError(1).begin(), zr.ScriptError(1).end());
    EXPECT_EQ(zr.OpenScriptExpectations(), 0);

    // One nobody expected is an unexpected call.
    AllowUnexpected(1);
    page->host->ExecuteScript(L"throw new Error('boom');");
    Idle();
    EXPECT_EQ(zr.ScriptError(2), L"ExecuteScript #3: Error: boom (line 1)");
    EXPECT_FALSE(
        kvltest::CallLogEntries({L"unexpected call: PageScript, " + std::to_wstring(page->id)}).empty());
}

TEST_F(ScriptTest, ErrorsOfPageScriptsNameTheirPage)
{
    zr.MapUrl(L"http://site.test/broken", L"<script>var ok = 1;</script><script>broken(</script>");
    auto page = OpenPage(false);
    zr.ExpectScriptError(L"http://site.test/broken script 2: SyntaxError");
    Navigate(*page, L"http://site.test/broken");
    Idle();
    EXPECT_EQ(Evaluate(*page, L"ok"), L"1") << "the first script ran";
}

TEST_F(ScriptTest, EveryDocumentHasItsOwnGlobals)
{
    zr.MapUrl(L"http://site.test/outer", L"<script>var mine = 'outer';</script><iframe name=\"f\" "
                                         L"src=\"http://site.test/inner\"></iframe>");
    zr.MapUrl(L"http://site.test/inner", L"<script>window.external.callcpp('inner', typeof mine);"
                                         L"var mine = 'inner';</script>");
    auto page = OpenPage(false);
    Navigate(*page, L"http://site.test/outer");
    Idle();
    ASSERT_EQ(jsCalls.size(), 1u);
    EXPECT_EQ(jsCalls[0].second, L"undefined");
    EXPECT_EQ(Evaluate(*page, L"mine"), L"outer");

    // A new page starts from fresh globals too.
    Navigate(*page, L"about:blank");
    Idle();
    EXPECT_EQ(Evaluate(*page, L"typeof mine"), L"undefined");
}

TEST_F(ScriptTest, TitleAssignmentsAreReported)
{
    auto page = OpenBridgePage();
    page->sink.calls.clear();
    page->host->ExecuteScript(L"document.title = 'Renamed'; window.external.callcpp('t', document.title);");
    Idle();
    EXPECT_EQ(page->sink.Calls(L"OnTitleChanged"), (Calls{L"OnTitleChanged(Renamed)"}));
    EXPECT_EQ(jsCalls.back().second, L"Renamed");
}

TEST_F(ScriptTest, MethodsRegisteredLaterReachEveryPage)
{
    auto page = OpenBridgePage();
    jsCalls.clear();
    ASSERT_EQ(page->host->RegisterJsMethod(L"host", L"notify", &JsCallback), S_OK);
    page->host->ExecuteScript(L"host.notify('only one'); window.external.callcpp(42, {a: 1});");
    Idle();
    EXPECT_EQ(jsCalls.size(), 2u);
    EXPECT_EQ(jsCalls[0].first, L"only one");
    EXPECT_EQ(jsCalls[0].second, L"") << "a missing argument arrives empty";
    EXPECT_EQ(jsCalls[1].first, L"42");
    EXPECT_EQ(jsCalls[1].second, L"[object Object]");
    EXPECT_EQ(page->host->RegisterJsMethod(L"host", L"notify", nullptr), E_POINTER);
    EXPECT_EQ(page->host->RegisterJsMethod(L"", L"notify", &JsCallback), E_INVALIDARG);
}

TEST_F(ScriptTest, EvaluateAnswersValuesAndErrors)
{
    auto page = OpenBridgePage();
    EXPECT_EQ(Evaluate(*page, L"({a: [1, 'b'], c: null})"), L"{\"a\":[1,\"b\"],\"c\":null}");
    EXPECT_EQ(Evaluate(*page, L"undefined"), L"undefined");
    EXPECT_EQ(Evaluate(*page, L"nothing.here"), L"<error: ReferenceError: identifier 'nothing' undefined (line 1)>");
    EXPECT_EQ(zr.ScriptErrorCount(), 0) << "a test's own evaluation is no page error";
}
