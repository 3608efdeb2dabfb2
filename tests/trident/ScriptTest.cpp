// Page scripts on the script engine: one environment per document, the text
// run exactly as handed over, errors recorded, and the page's "external"
// object reaching the host and, through the channel, the page's browser.
#include "tests/trident/TridentFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"

namespace trident_test {
namespace {

using Heard = std::vector<std::wstring>;

class ScriptTest : public TridentTest {
protected:
    void SetUp() override
    {
        TridentTest::SetUp();
        browser = NewBrowser(&sink);
        id = LastId();
    }
    void TearDown() override
    {
        Slots::Unadvise(browser, static_cast<Trident::IUIWebBrowserEvents*>(&sink));
        TridentTest::TearDown();
    }
    void Load(const std::wstring& url, const std::wstring& html)
    {
        stand.MapUrl(url.c_str(), html.c_str());
        ASSERT_EQ(S_OK, Slots::Navigate(browser, url.c_str()));
        Idle();
        sink.heard.clear();
        engine.external->calls.clear();
    }
    std::wstring Eval(const wchar_t* expression, const wchar_t* path = L"")
    {
        return stand.Evaluate(id, path, expression);
    }
    // The window of the top-level document.
    Com::Ptr<IHTMLWindow2> TopWindow()
    {
        Com::Ptr<IUnknown> unknown;
        EXPECT_EQ(S_OK, Slots::GetWebBrowser(browser, unknown.Receive()));
        Com::Ptr<IDispatch> document;
        EXPECT_EQ(S_OK, unknown.As<IWebBrowser2>()->get_Document(document.Receive()));
        Com::Ptr<IHTMLWindow2> window;
        EXPECT_EQ(S_OK, document.As<IHTMLDocument2>()->get_parentWindow(window.Receive()));
        return window;
    }
    HRESULT ExecScript(const Com::Bstr& code)
    {
        Com::Variant result;
        return TopWindow()->execScript(code.get(), nullptr, result.get());
    }

    TestSink sink;
    void* browser = nullptr;
    int id = 0;
};

TEST_F(ScriptTest, EachDocumentHasItsOwnGlobals)
{
    Load(L"http://pages.test/top.html",
         L"<title>t</title><script>var top_value = 'top'; var seen = typeof frame_value;</script>"
         L"<iframe name='f' src='f.html'></iframe>");
    stand.MapUrl(L"http://pages.test/f.html", L"<script>var frame_value = typeof top_value;</script>");
    Slots::Refresh(browser, 0);
    Idle();
    EXPECT_EQ(L"top", Eval(L"top_value"));
    EXPECT_EQ(L"undefined", Eval(L"seen"));
    EXPECT_EQ(L"undefined", Eval(L"typeof frame_value"));
    EXPECT_EQ(L"undefined", Eval(L"frame_value", L"f"));
    EXPECT_EQ(L"undefined", Eval(L"typeof top_value", L"f"));
    // The page's objects.
    EXPECT_EQ(L"true", Eval(L"window === this && self === window"));
    EXPECT_EQ(L"[\"f\",\"complete\",\"http://pages.test/f.html\",\"http://pages.test/f.html\"]",
              Eval(L"[name, document.readyState, document.URL, location.href]", L"f"));
    EXPECT_EQ(L"object", Eval(L"typeof external"));
}

TEST_F(ScriptTest, TheTextRunsExactlyAsOneNonStrictGlobalProgram)
{
    Load(L"http://pages.test/p.html", L"<title>p</title>");
    struct Row {
        const char* name;
        std::wstring code;
        const wchar_t* expression;
        const wchar_t* value;
    } rows[] = {
        {"assignment to an undeclared name makes a global (not strict)", L"undeclared = 5", L"undeclared", L"5"},
        {"declarations are the document's globals", L"var v = 1; function f() { return v + 1; }", L"f()", L"2"},
        {"this is the global object", L"var self_is_this = (this === window);", L"self_is_this", L"true"},
        {"a closing line comment (nothing is appended)", L"var c = 3 // end", L"c", L"3"},
        {"up to the first NUL only", std::wstring(L"var n = 1;\0n = 2;", 17), L"n", L"1"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(S_OK, ExecScript(Com::Bstr(row.code))) << row.name;
        EXPECT_EQ(row.value, Eval(row.expression)) << row.name;
    }

    // No wrapping: a return outside a function is a syntax error, and the
    // line numbers count the text's own leading lines.
    stand.ExpectScriptError(L"http://pages.test/p.html execScript: SyntaxError");
    EXPECT_EQ(static_cast<HRESULT>(0x80020101), ExecScript(Com::Bstr(L"return 1;")));
    stand.ExpectScriptError(L"execScript: Error: third (line 3)");
    EXPECT_EQ(static_cast<HRESULT>(0x80020101), ExecScript(Com::Bstr(L"\n\n throw new Error('third')")));
}

TEST_F(ScriptTest, TextCrossesCodeUnitForCodeUnit)
{
    Load(L"http://pages.test/p.html", L"<title>p</title>");
    // A lone high surrogate, a lone low one, and a pair, written raw into
    // the program text.
    const std::wstring units = {L'\xD800', L'x', L'\xDC00', L'\xD83D', L'\xDE00', L'\x00E9'};
    EXPECT_EQ(S_OK, ExecScript(Com::Bstr(L"var s = '" + units + L"';")));
    EXPECT_EQ(L"6", Eval(L"s.length"));
    EXPECT_EQ(L"[55296,120,56320,55357,56832,233]",
              Eval(L"[0,1,2,3,4,5].map(function (i) { return s.charCodeAt(i); })"));
    EXPECT_EQ(units, Eval(L"s"));
    EXPECT_EQ(L"2", Eval(L"String.fromCharCode(0xD83D, 0xDE00).length"));

    // And so into the host's strings.
    EXPECT_EQ(S_OK, ExecScript(Com::Bstr(L"external.callcpp('units', s)")));
    EXPECT_EQ(std::vector<std::wstring>{L"10000('" + units + L"','units')"}, engine.external->calls);
}

TEST_F(ScriptTest, ErrorsOfPageScriptsAreRecordedAndFailTheTestUnlessExpected)
{
    stand.ExpectScriptError(L"http://pages.test/bad.html script 1: SyntaxError");
    stand.ExpectScriptError(L"http://pages.test/bad.html script 2: ReferenceError: identifier 'missing' undefined (line 1)");
    Load(L"http://pages.test/bad.html",
         L"<script>var x = ;</script><script>missing();</script><script>var after = 'ran';</script>");
    EXPECT_EQ(2, stand.ScriptErrorCount());
    EXPECT_EQ(0u, stand.ScriptError(0).find(L"http://pages.test/bad.html script 1: SyntaxError"));
    EXPECT_EQ(L"ran", Eval(L"after"));
    EXPECT_EQ(0, stand.OpenScriptExpectations());

    // One that nobody expected is an unexpected call.
    const int before = KavioHost::UnexpectedCallCount();
    EXPECT_EQ(static_cast<HRESULT>(0x80020101), ExecScript(Com::Bstr(L"null.x")));
    EXPECT_EQ(before + 1, KavioHost::UnexpectedCallCount());
    EXPECT_EQ(std::vector<std::wstring>{L"unexpected call: PageScript, " + std::to_wstring(id)},
              kvltest::CallLogEntries({L"unexpected"}));
    kvltest::ExpectUnexpectedCalls(1);

    // Evaluations report their errors to the test only.
    EXPECT_EQ(0u, Eval(L"missing").find(L"<error: ReferenceError"));
    EXPECT_EQ(3, stand.ScriptErrorCount());
}

TEST_F(ScriptTest, TheDocumentsTitleAndReadyStateFollowTheLoad)
{
    Load(L"http://pages.test/frames.html",
         L"<title>first</title><script>var during = document.readyState;</script>"
         L"<iframe name='f' src='f.html'></iframe>");
    stand.MapUrl(L"http://pages.test/f.html", L"<script>document.title = 'frame title';</script>");
    Slots::Refresh(browser, 0);
    Idle();
    EXPECT_EQ(L"loading", Eval(L"during"));
    EXPECT_EQ(L"complete", Eval(L"document.readyState"));
    EXPECT_EQ(L"frame title", Eval(L"document.title", L"f"));
    // Only the top level's title is announced.
    for (const std::wstring& heard : sink.heard)
        EXPECT_EQ(std::wstring::npos, heard.find(L"frame title"));

    sink.heard.clear();
    EXPECT_EQ(S_OK, ExecScript(Com::Bstr(L"document.title = 'second'")));
    Idle();
    EXPECT_EQ(Heard{L"OnTitleChanged(second)"}, sink.heard);
    EXPECT_EQ(L"second", Eval(L"document.title"));
}

TEST_F(ScriptTest, ExternalGetsItsArgumentsLastFirstAsVariants)
{
    Load(L"http://pages.test/p.html", L"<title>p</title>");
    struct Row {
        const wchar_t* call;
        const wchar_t* arrived;
    } rows[] = {
        {L"external.callcpp('name', 'data')", L"10000('data','name')"},
        {L"external.callcpp('name', '')", L"10000(null BSTR,'name')"},
        {L"external.callcpp('only')", L"10000('only')"},
        {L"external.callcpp()", L"10000()"},
        {L"external.callcpp(3, 2.5, -0, 4294967296, true, false)", L"10000(false,true,R8 4294967296.000000,R8 -0.000000,R8 2.500000,3)"},
        {L"external.callcpp(null, undefined, {}, [1])", L"10000(DISPATCH,DISPATCH,EMPTY,NULL)"},
        {L"external.other('x', 1)", L"0(1,'x')"},
    };
    for (const Row& row : rows) {
        engine.external->calls.clear();
        EXPECT_EQ(S_OK, ExecScript(Com::Bstr(row.call))) << row.call;
        EXPECT_EQ(std::vector<std::wstring>{row.arrived}, engine.external->calls) << row.call;
    }
    // The host's answer is the call's value.
    engine.external->calls.clear();
    KavioHost::ClearCallLog();
    EXPECT_EQ(S_OK, ExecScript(Com::Bstr(L"var answer = external.callcpp('a', 'b');")));
    EXPECT_EQ(L"1", Eval(L"answer"));
    const std::wstring external = L"External#" + std::to_wstring(id);
    EXPECT_EQ((std::vector<std::wstring>{external + L".GetIDsOfNames(callcpp) = 0x00000000, 10000",
                                         external + L".Invoke(callcpp=10000,[BSTR:a,BSTR:b])"}),
              kvltest::CallLogEntries({external}));
}

TEST_F(ScriptTest, ExternalFailuresAreTheScriptsErrors)
{
    Load(L"http://pages.test/p.html", L"<title>p</title>");
    // A name the host refuses is undefined.
    EXPECT_EQ(L"undefined", Eval(L"typeof external.refused"));
    stand.ExpectScriptError(L"TypeError");
    EXPECT_EQ(static_cast<HRESULT>(0x80020101), ExecScript(Com::Bstr(L"external.refused('x')")));
    // A failing Invoke throws into the page, which may catch it.
    engine.external->invokeResult = E_FAIL;
    EXPECT_EQ(S_OK, ExecScript(Com::Bstr(L"var caught; try { external.callcpp('a', 'b'); } catch (e) { caught = e.message; }")));
    EXPECT_EQ(L"external.callcpp failed (0x80004005)", Eval(L"caught"));
}

TEST_F(ScriptTest, APageCallReachesItsOwnBrowserThroughTheChannel)
{
    const std::wstring page = L"<title>p</title><iframe name='f' src='about:blank'></iframe>";
    Load(L"http://pages.test/p.html", page);
    TestSink otherSink;
    void* other = NewBrowser(&otherSink);
    const int otherId = LastId();
    stand.MapUrl(L"http://pages.test/q.html", page.c_str());
    Slots::Navigate(other, L"http://pages.test/q.html");
    Idle();
    otherSink.heard.clear();
    sink.heard.clear();

    // From the top level, from a frame, from the other browser's page.
    EXPECT_EQ(S_OK, ExecScript(Com::Bstr(L"external.callcpp('cmd', '{\"a\":1}')")));
    EXPECT_EQ(S_OK, engine.external->channelResult);
    EXPECT_EQ(S_OK, engine.external->sendResult);
    EXPECT_EQ(-1, stand.Evaluate(id, L"f", L"external.callcpp('frame', '')").find(L"<error"));
    EXPECT_EQ(-1, stand.Evaluate(otherId, L"", L"external.callcpp('other', 'x')").find(L"<error"));
    Idle();
    EXPECT_EQ((Heard{L"OnJsCall(0,cmd;{\"a\":1}" + std::wstring(1, L'\0') + L",24)",
                     L"OnJsCall(0,frame;" + std::wstring(1, L'\0') + L",14)"}),
              sink.heard);
    EXPECT_EQ((Heard{L"OnJsCall(0,other;x" + std::wstring(1, L'\0') + L",16)"}), otherSink.heard);

    // Outside a page's call there is no calling page.
    void* channel = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_UNEXPECTED, Slots::GetChannel(engine.engine, &channel));
    EXPECT_EQ(nullptr, channel);
    Slots::Unadvise(other, static_cast<Trident::IUIWebBrowserEvents*>(&otherSink));
}

TEST_F(ScriptTest, APageScriptRunsInEveryReadyFrameAndEachCallsTheHost)
{
    stand.MapUrl(L"http://pages.test/a.html", L"<iframe name='inner' src='inner.html'></iframe>");
    stand.MapUrl(L"http://pages.test/inner.html", L"<title>inner</title>");
    stand.MapUrl(L"http://pages.test/late.html", L"<title>late</title>");
    stand.HoldUrl(L"http://pages.test/late.html", nullptr);
    Load(L"http://pages.test/top.html", L"<title>top</title><iframe name='a' src='a.html'></iframe>"
                                        L"<iframe name='late' src='late.html'></iframe>");
    EXPECT_EQ(S_OK, Slots::ExecScript(browser, Trident::TRIDENT_SCRIPT_PAGE,
                                      L"var hits = (typeof hits === 'undefined' ? 0 : hits) + 1;"
                                      L"external.callcpp('hit', name);"));
    Idle();
    EXPECT_EQ((Heard{L"OnJsCall(0,hit;" + std::wstring(1, L'\0') + L",10)",
                     L"OnJsCall(0,hit;a" + std::wstring(1, L'\0') + L",12)",
                     L"OnJsCall(0,hit;inner" + std::wstring(1, L'\0') + L",20)"}),
              sink.heard);
    EXPECT_EQ(L"1", Eval(L"hits"));
    EXPECT_EQ(L"1", Eval(L"hits", L"a"));
    EXPECT_EQ(L"1", Eval(L"hits", L"a/inner"));
    EXPECT_EQ(L"undefined", Eval(L"typeof hits", L"late"));
    stand.ReleaseUrl(L"http://pages.test/late.html");
    Idle();
}

TEST_F(ScriptTest, TheChannelChecksWhatItCarriesAndOutlivesItsBrowser)
{
    Load(L"http://pages.test/p.html", L"<title>p</title>");
    engine.external->keepChannel = true;
    EXPECT_EQ(S_OK, ExecScript(Com::Bstr(L"external.callcpp('a', 'b')")));
    void* channel = engine.external->keptChannel;
    ASSERT_NE(nullptr, channel);
    engine.external->keptChannel = nullptr;
    engine.external->keepChannel = false;
    Idle();
    sink.heard.clear();

    // Its window is the page window, whose parent is the host's window.
    EXPECT_EQ(Slots::GetHWND(browser), Slots::ChannelWindow(channel));
    EXPECT_EQ(engine.host, GetParent(Slots::ChannelWindow(channel)));

    const wchar_t text[] = L"ab\0";
    struct Row {
        const wchar_t* text;
        DWORD byteCount;
        HRESULT result;
    } rows[] = {
        {text, 6, S_OK},          // "ab" and its zero
        {text, 5, E_INVALIDARG},  // odd
        {text, 4, E_INVALIDARG},  // does not end at a zero
        {text, 0, E_INVALIDARG},
        {nullptr, 2, E_INVALIDARG},
        {text + 2, 2, S_OK},      // only the zero: an empty text
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.result, Slots::Send(channel, 0, row.text, row.byteCount)) << row.byteCount;
    Idle();
    EXPECT_EQ((Heard{L"OnJsCall(0,ab" + std::wstring(1, L'\0') + L",6)",
                     L"OnJsCall(0," + std::wstring(1, L'\0') + L",2)"}),
              sink.heard);

    // Its engine-only slots are placeholders.
    for (int slot : {3, 5, 6, 7})
        EXPECT_EQ(E_NOTIMPL, kvltest::CallStdSlot<HRESULT>(channel, slot)) << slot;
    kvltest::ExpectUnexpectedCalls(4);

    // After its browser closed it refuses.
    Slots::Unadvise(browser, static_cast<Trident::IUIWebBrowserEvents*>(&sink));
    Slots::Close(browser);
    EXPECT_EQ(E_FAIL, Slots::Send(channel, 0, text, 6));
    EXPECT_EQ(nullptr, Slots::ChannelWindow(channel));
    Slots::Release(channel);
}

} // namespace
} // namespace trident_test
