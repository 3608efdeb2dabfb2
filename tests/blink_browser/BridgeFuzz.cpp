/*
 * Builds random bridge traffic from a seed, feeds it to a Driver and asks the page afterwards
 * whether any of it ran as script. Run takes one Case at a time from a Generator, dispatches it by
 * kind and collects failures without stopping. Next composes a case from the tables, with Value,
 * Request and Mutated supplying the JSON. All draws share one random engine, so adding, dropping
 * or reordering a draw changes the cases that follow for the same seed. Page state is read only
 * after Idle, since scripts sent earlier may still be waiting.
 */
#include "tests/blink_browser/BridgeFuzz.h"

#include <cwchar>

namespace bridgefuzz {

// lastHost holds just the newest pair, so Run must read it before another host script overwrites
// it. The counters keep the callbacks harmless: a reply that arrives changes a number and leaves
// sentinel alone.
const wchar_t kFuzzPage[] =
    L"<html><head><title>Fuzz</title><script>"
    L"var sentinel = 'untouched';"
    L"var replies = 0, hostCalls = 0, commCalls = 0, lastHost = null;"
    L"function cb(reply) { replies++; }"
    L"var ns = { cb: function (reply) { replies++; } };"
    L"function on_hostapp_callback(name, json) { hostCalls++; lastHost = [name, json]; }"
    L"function on_comm_center_call_back(cmd, answer, custom) { commCalls++; }"
    L"function on_comm_center_broadcast(cmd, data, extra) { commCalls++; }"
    L"</script></head><body>fuzz</body></html>";

namespace {

// Pieces that end a literal, a line, a comment or a script, or that no
// converter may touch.
const wchar_t* const kHostile[] = {
    L"'", L"\"", L"\\", L"\\'", L"\\\"", L"\\\\'", L"');sentinel='owned';('", L"\");sentinel=\"owned\";(\"",
    L"'+(sentinel='owned')+'", L"\"+(sentinel='owned')+\"", L"*/sentinel='owned';/*", L"\nsentinel='owned'\n",
    L"\rsentinel='owned'//", L"\x2028sentinel='owned'\x2029", L"</script><script>sentinel='owned'</script>",
    L"\xD800", L"\xDBFF\xDBFF", L"\xDC00", L"\xD83D\xDE00", L"\x00e9\x4e2d\x0416", L"\x01\x07\x1b\x1f", L"\x7f",
    L"\\u0027", L"\\x27", L"${sentinel='owned'}", L"%s%n%x", L"\xFEFF", L"\xFFFE\xFFFF", L"})", L"]);sentinel='owned';([",
    L"1);sentinel='owned';(1", L"0,sentinel='owned'",
};

// Names a reply may be sent to: the page's functions, names that lead nowhere,
// and texts that would be code of their own.
const wchar_t* const kNames[] = {
    L"cb", L"ns.cb", L"window.cb", L"missing", L"missing.deep.fn", L"ns.missing", L"$", L"_x1",
    L"cb;sentinel='owned'", L"cb(1);sentinel='owned';cb", L"(function(){sentinel='owned'})", L"cb//",
    L"cb\nsentinel='owned'", L"ns['cb']", L"ns..cb", L".cb", L"cb.", L"1cb", L"new", L"delete", L"this",
    L"typeof", L"void", L"in.x", L"c\x2028" L"b", L"c\xD800" L"b", L"", L" cb", L"cb ", L"\x00e9",
};

const wchar_t* const kCommands[] = {
    L"ask", L"notify", L"call_service", L"call_service_urlencode", L"listen_broadcast", L"send_broadcast",
    L"get_data", L"log", L"get_flash_version", L"on_page_load_complete", L"open_inner_link",
};

// Request members mixed with names that already mean something on a JavaScript object, such as
// __proto__. Value draws each key independently, so one object may hold the same key twice.
const wchar_t* const kKeys[] = {
    L"seq_num", L"timeout", L"callback_func", L"dest", L"data", L"cmd", L"custom_data", L"callback",
    L"key_count", L"keys", L"msg", L"link", L"a", L"__proto__", L"constructor",
};

// Kept as text so that the digits reach the reader exactly as written. 2147483648 is one past the
// largest signed 32-bit integer, 9007199254740993 is 2^53 + 1, which a double cannot hold, and
// 1e400 is beyond a double's range.
const wchar_t* const kNumbers[] = {
    L"0", L"-0", L"1", L"-1", L"3000", L"2147483647", L"2147483648", L"-2147483649", L"1e400", L"-1e400",
    L"123456789012345678901234567890", L"1.5E-7", L"9007199254740993", L"0.1", L"4294967296",
};

} // namespace

std::wstring Generator::HostileText()
{
    std::wstring text;
    const int pieces = 1 + Below(4);
    for (int i = 0; i < pieces; ++i) {
        if (OneIn(3))
            text += L"text";
        text += kHostile[Below(static_cast<int>(std::size(kHostile)))];
    }
    // One text in 200 gets a tail of 50000 to 149999 copies of a single lower-case letter, to
    // exercise long inputs without slowing the other cases.
    if (OneIn(200))
        text += std::wstring(static_cast<size_t>(50000 + Below(100000)), static_cast<wchar_t>(L'a' + Below(26)));
    return text;
}

std::wstring Generator::CallbackName()
{
    return kNames[Below(static_cast<int>(std::size(kNames)))];
}

std::wstring Generator::CommandName()
{
    return OneIn(8) ? HostileText() : std::wstring(kCommands[Below(static_cast<int>(std::size(kCommands)))]);
}

// A JSON string of text, escaped in one of the ways JSON allows (or, now and
// then, with raw control characters a lenient reader takes).
std::wstring Generator::StringLiteral(const std::wstring& text)
{
    std::wstring out = L"\"";
    // Both styles are drawn once for the whole literal, so one string is escaped consistently
    // instead of character by character.
    const bool escapeAll = OneIn(4);
    const bool raw = OneIn(10);
    for (wchar_t c : text) {
        // Quotes and backslashes are escaped whatever the style, so the literal ends at its own
        // closing quote and the text cannot spill into the JSON around it.
        if (c == L'"' || c == L'\\') {
            out += L'\\';
            out += c;
        } else if ((c < 0x20 && !raw) || (escapeAll && c > 0x7E)) {
            wchar_t escape[8];
            std::swprintf(escape, 8, L"\\u%04X", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + L"\"";
}

std::wstring Generator::Value(int depth)
{
    // Beyond depth 4 only picks 0 to 5 remain, which are scalars, and that ends the recursion.
    // Starting from Value(0), containers open at depths 0 to 4; starting from Value(3), at most
    // two nest. Picks 7 and 8 both fall to the object case, making objects twice as likely as
    // arrays.
    const int pick = Below(depth > 4 ? 6 : 9);
    switch (pick) {
    case 0: return kNumbers[Below(static_cast<int>(std::size(kNumbers)))];
    case 1: return OneIn(2) ? L"true" : L"false";
    case 2: return L"null";
    case 3:
    case 4:
    case 5: return StringLiteral(OneIn(2) ? HostileText() : std::wstring(L"plain"));
    case 6: {
        std::wstring out = L"[";
        for (int i = 0, n = Below(4); i < n; ++i)
            out += (i ? L"," : L"") + Value(depth + 1);
        return out + L"]";
    }
    default: {
        std::wstring out = L"{";
        for (int i = 0, n = Below(4); i < n; ++i) {
            const std::wstring key = OneIn(3) ? HostileText() : std::wstring(kKeys[Below(static_cast<int>(std::size(kKeys)))]);
            out += (i ? L"," : L"") + StringLiteral(key) + L":" + Value(depth + 1);
        }
        return out + L"}";
    }
    }
}

// A page call's JSON shaped like a request, each key of the right type or not.
std::wstring Generator::Request()
{
    std::wstring out = L"{";
    // The value must already be JSON, because it is pasted in as it stands. A size above 1 means a
    // member follows the opening brace, so the first one gets no comma.
    auto member = [&](const wchar_t* key, const std::wstring& value) {
        out += (out.size() > 1 ? L"," : L"") + std::wstring(L"\"") + key + L"\":" + value;
    };
    // m_seq grows only when a proper string number is written. Next later draws answers from 0 to
    // m_seq, so some of them meet a request that was really made.
    if (!OneIn(5))
        member(L"seq_num", OneIn(4) ? Value(3) : StringLiteral(std::to_wstring(++m_seq)));
    // The string form runs from -10 to 69, which covers negative, zero and short timeouts that a
    // Clock case can overtake.
    if (!OneIn(5))
        member(L"timeout", OneIn(4) ? Value(3) : StringLiteral(std::to_wstring(Below(80) - 10)));
    if (!OneIn(4))
        member(L"callback_func", OneIn(6) ? Value(3) : StringLiteral(CallbackName()));
    if (OneIn(3))
        member(L"dest", OneIn(2) ? StringLiteral(std::to_wstring(Below(4))) : Value(3));
    if (OneIn(2))
        member(L"cmd", StringLiteral(OneIn(2) ? HostileText() : std::wstring(L"svc")));
    if (OneIn(2))
        member(L"data", Value(1));
    if (OneIn(3))
        member(L"callback", StringLiteral(OneIn(2) ? CallbackName() : HostileText()));
    if (OneIn(3))
        member(L"key_count", OneIn(2) ? std::wstring(L"0") : Value(3));
    return out + L"}";
}

// The text as a page might garble it: cut, a character changed or added, a
// value nested beyond any reader's limit, comments, something after the end.
std::wstring Generator::Mutated(std::wstring text)
{
    switch (Below(10)) {
    case 0:
        // The check keeps Below from being called with 0, which would be a remainder by zero. The
        // new length is 0 to size - 1, so at least one character goes.
        if (!text.empty())
            text.resize(static_cast<size_t>(Below(static_cast<int>(text.size()))));
        break;
    case 1:
        // Only the first code unit of a hostile piece is used, so a surrogate pair from the table
        // contributes just its leading half.
        if (!text.empty())
            text[static_cast<size_t>(Below(static_cast<int>(text.size())))] = kHostile[Below(static_cast<int>(std::size(kHostile)))][0];
        break;
    case 2: text.insert(static_cast<size_t>(Below(static_cast<int>(text.size()) + 1)), HostileText()); break;
    case 3: {
        const int levels = OneIn(2) ? 200 + Below(100) : 1000 + Below(3000);
        text = std::wstring(static_cast<size_t>(levels), L'[') + text + std::wstring(static_cast<size_t>(levels), L']');
        break;
    }
    case 4: text = L"/*c*/" + text + L"//c"; break;
    case 5: text += L"," + Value(2); break;
    case 6: text = L"[" + text + L"]"; break;
    default: break; // left as it was
    }
    return text;
}

std::wstring Quoted(const std::wstring& text)
{
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\') {
            out += L'\\';
            out += c;
        } else if (c < 0x20 || c == 0x2028 || c == 0x2029 || (c >= 0xD800 && c <= 0xDFFF)) {
            wchar_t escape[8];
            std::swprintf(escape, 8, L"\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + L"\"";
}

Outcome Run(Driver& driver, std::uint32_t seed, int count)
{
    Outcome outcome;
    Generator cases(seed);
    auto fail = [&](int i, const std::string& what) {
        outcome.failures.push_back("case " + std::to_string(i) + ": " + what);
    };
    for (int i = 0; i < count; ++i) {
        const Case c = cases.Next();
        ++outcome.cases[c.kind];
        switch (c.kind) {
        case Case::PageCall:
            if (!driver.PageCall(c.first, c.second))
                fail(i, "the entry did not take the engine's three arguments");
            break;
        case Case::HostScript:
            driver.HostScript(c.first, c.second);
            // The counter was raised above, so this holds for the 4th, 8th and 12th host script,
            // not the first.
            if (outcome.cases[c.kind] % 4 == 0) {
                driver.Idle();
                // The control turns one final line feed into a blank, so "a\n" is expected as "a "
                // while line feeds further in stay as they are.
                const std::wstring json =
                    !c.second.empty() && c.second.back() == L'\n' ? c.second.substr(0, c.second.size() - 1) + L" " : c.second;
                ++outcome.roundTrips;
                if (driver.Evaluate(L"lastHost[0] === " + Quoted(c.first) + L" && lastHost[1] === " + Quoted(json)) !=
                    L"true")
                    fail(i, "a host text did not reach on_hostapp_callback unchanged");
            }
            break;
        case Case::HostAnswer:
            driver.HostAnswer(c.first, c.second);
            break;
        case Case::Clock:
            driver.RunClock(c.ticks, c.ms);
            break;
        }
        // True after cases 99, 199 and so on. The current case's second text also becomes the comm
        // center's next answer, which is empty after a Clock case.
        if (i % 100 == 99) {
            driver.SetCommAnswer(c.second);
            driver.Idle();
            if (driver.Evaluate(L"sentinel") != L"untouched")
                fail(i, "the page's sentinel was changed");
        }
    }
    // Covers the cases after the last full hundred. A failure here is filed under count, one past
    // the last case number.
    driver.Idle();
    if (driver.Evaluate(L"sentinel") != L"untouched")
        fail(count, "the page's sentinel was changed");
    return outcome;
}

Case Generator::Next()
{
    Case c{Case::PageCall, {}, {}};
    // Of 16 draws, two give a host script, three a host answer, one a clock step and the other ten
    // a page call, the kind set at the start.
    switch (Below(16)) {
    case 0:
    case 1:
        c.kind = Case::HostScript;
        c.first = OneIn(3) ? CallbackName() : HostileText();
        c.second = OneIn(2) ? Value(0) + (OneIn(2) ? L"\n" : L"") : HostileText();
        break;
    case 2:
    case 3:
    case 4:
        c.kind = Case::HostAnswer;
        c.first = CallbackName();
        c.second = OneIn(3) ? Mutated(Request()) : OneIn(2) ? Value(0) : HostileText();
        // Replaces the text with an answer naming a sequence number up to the newest one. The + 1
        // includes that newest number and keeps the range from being empty before the first
        // request.
        if (OneIn(3))
            c.second = L"{\"seq_num\":" + StringLiteral(std::to_wstring(Below(static_cast<int>(m_seq) + 1))) + L"}";
        break;
    case 5:
        c.kind = Case::Clock;
        c.ticks = 1 + Below(8);
        c.ms = static_cast<unsigned>(Below(120));
        break;
    default:
        c.first = CommandName();
        c.second = OneIn(3) ? Mutated(Request()) : OneIn(2) ? Request() : Value(0);
        break;
    }
    return c;
}

} // namespace bridgefuzz
