// Script text from outside input: the escaping of quoted positions, proved by
// reading the literal back as a page's engine would, and the identifier test for
// names that become code.
#include "web/common/ScriptText.h"

#include "tests/webcommon/ScriptReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kavio;

namespace {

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
        for (const wchar_t quote : {L'\'', L'"'}) {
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
    std::vector<std::wstring> args;
    EXPECT_FALSE(kvltest::ReadGuardedCall(script, L"f", args));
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
        const std::wstring wide(narrow.begin(), narrow.end());
        EXPECT_EQ(IsScriptIdentifier(narrow), c.accepted) << narrow;
        EXPECT_EQ(IsScriptIdentifier(wide), c.accepted) << narrow;
    }
    EXPECT_FALSE(IsScriptIdentifier(std::wstring(L"\x4F60")));
    EXPECT_FALSE(IsScriptIdentifier(std::wstring(L"cb\x2028")));
}
