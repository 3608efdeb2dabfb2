// Script text from outside input: the escaping of quoted positions, proved by
// reading the literal back as a page's engine would, the identifier and
// callback-name tests for names that become code, the JSON check of a
// parameter used as an expression, and the scripts built from them.
#include "web/common/ScriptText.h"

#include "tests/webcommon/ScriptReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kavio;

namespace {

// Wraps inner in depth arrays, so Nested(2) is [[1]]. The depth must not be negative, as it is
// cast to an unsigned size.
std::wstring Nested(int depth, const std::wstring& inner = L"1")
{
    return std::wstring(static_cast<size_t>(depth), L'[') + inner + std::wstring(static_cast<size_t>(depth), L']');
}

// Takes a copy because EscapeJsString changes its argument in place.
std::wstring Escaped(std::wstring text)
{
    EscapeJsString(text);
    return text;
}

// Texts a page or a peer may choose to break out of a literal, or to end it
// where an older engine ends a line.
const std::vector<std::wstring> HostileTexts = {
    L"",
    L"plain",
    L"');alert(1);('",
    L"\");alert(1);(\"",
    L"\\",
    L"\\'",
    L"\\\\'",
    L"a\nb",
    L"a\rb",
    L"a\r\nb",
    L"a\x2028" L"b",
    L"a\x2029" L"b",
    L"end\\",
    L"\\u0027",
    L"\\x27",
    L"</script><script>alert(1)</script>",
    L"{\"k\":\"v'\\\"\"}\n",
    L"\xD83D\xDE00 \x4F60",
    L"\xD800 lone",
};

} // namespace

TEST(EscapeJsString, EachSpecialCharacterGetsOneBackslashForm)
{
    struct Case {
        std::wstring text;
        std::wstring escaped;
    };
    // The backslash must be escaped along with the quotes. A backslash and an apostrophe become
    // three backslashes and an apostrophe; with only the apostrophe escaped there would be two
    // backslashes, which pair up and let the apostrophe close the literal. A raw tab is allowed
    // inside a literal and stays.
    const Case cases[] = {
        {L"abc", L"abc"},
        {L"it's", L"it\\'s"},
        {L"say \"hi\"", L"say \\\"hi\\\""},
        {L"a\\b", L"a\\\\b"},
        {L"\\'", L"\\\\\\'"},
        {L"a\nb", L"a\\nb"},
        {L"a\rb", L"a\\rb"},
        {L"\x2028\x2029", L"\\u2028\\u2029"},
        {L"tab\tstays", L"tab\tstays"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Escaped(c.text), c.escaped) << testing::PrintToString(c.text);
}

TEST(EscapeJsString, HostileTextsReadBackUnchangedInEitherQuote)
{
    for (const std::wstring& text : HostileTexts) {
        // The same escaped text must hold in either kind of literal, so both quotes are escaped
        // whichever one surrounds it.
        for (const wchar_t quote : {L'\'', L'"'}) {
            // The text after the literal shows where reading stopped: a quote that closes too
            // early leaves more than "+x" behind.
            const std::wstring literal = quote + Escaped(text) + quote + L"+x";
            size_t pos = 0;
            std::wstring value;
            ASSERT_TRUE(kvltest::ReadQuotedLiteral(literal, pos, value)) << testing::PrintToString(text);
            EXPECT_EQ(value, text);
            EXPECT_EQ(literal.substr(pos), L"+x") << "the literal must end at its own closing quote";
        }
    }
}

TEST(EscapeJsString, UnescapedTextWouldBreakOut)
{
    // The reader itself tells a breakout from data.
    const std::wstring script = L"if(typeof f !== 'undefined')f('" + std::wstring(L"');alert(1);('") + L"')";
    // The first apostrophe of the hostile text closes the argument as an empty string and the
    // parenthesis after it ends the call, so the reader finds text left over and answers false.
    std::vector<std::wstring> args;
    EXPECT_FALSE(kvltest::ReadGuardedCall(script, L"f", args));
    // Written in two pieces because a hex escape in C++ takes every hex digit that follows, and b
    // is one.
    const std::wstring raw = L"'a\x2028" L"b'";
    size_t pos = 0;
    std::wstring value;
    EXPECT_FALSE(kvltest::ReadQuotedLiteral(raw, pos, value));
}

TEST(EscapeJsonForScript, TheFinalLineFeedBecomesABlank)
{
    struct Case {
        std::wstring json;
        std::wstring escaped;
    };
    // Just the last line feed turns into a blank, which is white space to a JSON parser; those
    // before it are escaped, so two line feeds give an escaped one and a blank. Text without a
    // final line feed gains no blank.
    const Case cases[] = {
        {L"{\"b\":\"x\"}\n", L"{\\\"b\\\":\\\"x\\\"} "},
        {L"null\n", L"null "},
        {L"\"k\"\n", L"\\\"k\\\" "},
        {L"ok", L"ok"},
        {L"a\nb\n", L"a\\nb "},
        {L"\n\n", L"\\n "},
        {L"", L""},
    };
    for (const Case& c : cases) {
        std::wstring text = c.json;
        EscapeJsonForScript(text);
        EXPECT_EQ(text, c.escaped) << testing::PrintToString(c.json);
    }
}

TEST(IsScriptIdentifier, PlainAndDottedNamesOnly)
{
    struct Case {
        const char* name;
        bool accepted;
    };
    // Every part between dots must be an identifier by itself, so empty parts and parts that begin
    // with a digit are refused.
    const Case cases[] = {
        {"cb", true},
        {"on_hostapp_callback", true},
        {"app.on_reply", true},
        {"a.b.c", true},
        {"$", true},
        {"_x9", true},
        {"", false},
        {"9a", false},
        {"a.", false},
        {".a", false},
        {"a..b", false},
        {"a.9", false},
        {"a b", false},
        {"a-b", false},
        {"cb(1)", false},
        {"cb;alert(1)", false},
        {"a['b']", false},
        {"a\n", false},
        {"\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        const std::string narrow = c.name;
        // Copying char by char is enough for ASCII names. The two bytes of the last row become two
        // wide characters outside ASCII, not one decoded letter, and must be refused all the same.
        const std::wstring wide(narrow.begin(), narrow.end());
        EXPECT_EQ(IsScriptIdentifier(narrow), c.accepted) << narrow;
        EXPECT_EQ(IsScriptIdentifier(wide), c.accepted) << narrow;
    }
    EXPECT_FALSE(IsScriptIdentifier(std::wstring(L"\x4F60")));
    EXPECT_FALSE(IsScriptIdentifier(std::wstring(L"cb\x2028")));
}

TEST(ScriptJson, OneJsonValueGoesInAsItIs)
{
    // The check concerns the form of the text, not its meaning: a repeated key and a lone
    // surrogate pass, and white space around the value is kept.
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
    // The limit itself is still accepted; the refusal test takes one level more, and together they
    // fix the boundary.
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
    // The explicit length of 4 keeps the null character after [1]; without it the text would be a
    // valid array. The 100000 levels must be refused without the nesting using up the stack.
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
        // A refusal must leave the output alone, so a caller never finds half of a text there.
        EXPECT_EQ(out, L"untouched");
    }
}

TEST(CallbackNames, OnlyPlainAndDottedIdentifiersBecomeCode)
{
    // A reserved word is allowed after a dot, where it is just a property name, hence "a.new". The
    // names undefined and eval are not reserved words and pass as well.
    for (const wchar_t* name : {L"cb", L"$", L"_", L"on_reply2", L"app.on_reply", L"a.b.c", L"$.fn", L"a.new",
                                L"undefined", L"eval"})
        EXPECT_TRUE(IsCallbackName(std::wstring(name))) << name;
    // Reserved words are refused as the first part, even with a member after them, as in "in.x":
    // the script would not parse.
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
    // The parameter goes in as an expression, without quotes. Its final line feed turns into the
    // blank before the closing parenthesis.
    ASSERT_TRUE(PageFunctionScript(
        L"cb", L"{\"callback_func\":\"cb\",\"data\":\"\",\"msg\":\"ok\",\"retCode\":0,\"seq_num\":\"5\"}\n", &script));
    EXPECT_EQ(script, L"if(typeof cb !== 'undefined')cb({\"callback_func\":\"cb\",\"data\":\"\",\"msg\":\"ok\","
                      L"\"retCode\":0,\"seq_num\":\"5\"} )");
    // Each object on the path is tested for undefined and null before its member is read, because
    // even typeof throws when it reads a member of either.
    ASSERT_TRUE(PageFunctionScript(L"app.ui.reply", L"1", &script));
    EXPECT_EQ(script, L"if(typeof app !== 'undefined'&&app!==null&&typeof app.ui !== 'undefined'&&app.ui!==null&&"
                      L"typeof app.ui.reply !== 'undefined')app.ui.reply(1)");
    // An empty parameter means a call without arguments, although ScriptJsonText refuses empty
    // text.
    ASSERT_TRUE(PageFunctionScript(L"cb", L"", &script));
    EXPECT_EQ(script, L"if(typeof cb !== 'undefined')cb()");
    ASSERT_TRUE(PageFunctionScript(L"cb", L"[\"\n\"]\n", &script));
    EXPECT_EQ(script, L"if(typeof cb !== 'undefined')cb([\"\\u000a\"] )");

    // A bad name and a bad parameter each stop the script from being built, and the earlier
    // content stays.
    script = L"untouched";
    EXPECT_FALSE(PageFunctionScript(L"cb;evil", L"1", &script));
    EXPECT_FALSE(PageFunctionScript(L"cb", L"1);evil(", &script));
    EXPECT_EQ(script, L"untouched");
}

TEST(PageScripts, OnHostappCallbackQuotesBothTexts)
{
    // Here the JSON reaches the page as a string to parse, not as an expression, so its quotes are
    // escaped.
    EXPECT_EQ(HostCallbackScript(L"get_flash_version", L"{\"data\":{\"loaded\":false,\"version\":\"\"},\"retCode\":0}\n"),
              L"if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('get_flash_version',"
              L"'{\\\"data\\\":{\\\"loaded\\\":false,\\\"version\\\":\\\"\\\"},\\\"retCode\\\":0} ')");
    // An empty text still yields its argument, as an empty literal.
    EXPECT_EQ(HostCallbackScript(L"on_window_maxisized", L""),
              L"if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('on_window_maxisized','')");
    // A line feed inside stays a line feed for the page, written as an escape;
    // the function name is quoted as well.
    EXPECT_EQ(HostCallbackScript(L"f');x('", L"a\\'\"\nb\r\x2028"),
              L"if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('f\\');x(\\'',"
              L"'a\\\\\\'\\\"\\nb\\r\\u2028')");
}
