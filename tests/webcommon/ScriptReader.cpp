/*
 * Decodes quoted script literals and checks a guarded call built from them, so that a test can
 * compare the decoded values with the texts it started from. ReadGuardedCall matches the fixed
 * guard, then takes literals and commas in turn until the closing parenthesis. The helpers share
 * one position by reference and move it past what they consume. After a failed literal the
 * position may stand inside it and the value may be partial, so neither is meaningful then.
 */
#include "tests/webcommon/ScriptReader.h"

namespace kvltest {
namespace {

bool IsLineTerminator(wchar_t c)
{
    return c == L'\n' || c == L'\r' || c == 0x2028 || c == 0x2029;
}

int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Takes exactly `digits` digits, the highest first: "4F" gives 4 * 16 + 15 = 79. A failure leaves
// pos at the character that did not fit.
bool ReadHex(const std::wstring& text, size_t& pos, size_t digits, unsigned& value)
{
    value = 0;
    for (size_t i = 0; i < digits; ++i, ++pos) {
        if (pos >= text.size() || HexValue(text[pos]) < 0)
            return false;
        value = value * 16 + static_cast<unsigned>(HexValue(text[pos]));
    }
    return true;
}

// Codes above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper bits
// 0x3D and lower ten bits 0x200 give 0xD83D 0xDE00. A lone surrogate code goes through as one
// unit.
void AppendCodePoint(std::wstring& value, unsigned code)
{
    if (code < 0x10000) {
        value += static_cast<wchar_t>(code);
    } else {
        code -= 0x10000;
        value += static_cast<wchar_t>(0xD800 + (code >> 10));
        value += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    }
}

// Must be entered with pos just past the backslash.
bool ReadEscape(const std::wstring& text, size_t& pos, std::wstring& value)
{
    if (pos >= text.size())
        return false;
    const wchar_t c = text[pos++];
    switch (c) {
    case L'b': value += L'\b'; return true;
    case L'f': value += L'\f'; return true;
    case L'n': value += L'\n'; return true;
    case L'r': value += L'\r'; return true;
    case L't': value += L'\t'; return true;
    case L'v': value += L'\v'; return true;
    case L'0':
        if (pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9')
            return false;
        value += L'\0';
        return true;
    case L'x': {
        unsigned code = 0;
        if (!ReadHex(text, pos, 2, code))
            return false;
        value += static_cast<wchar_t>(code);
        return true;
    }
    case L'u': {
        unsigned code = 0;
        if (pos < text.size() && text[pos] == L'{') {
            ++pos;
            size_t digits = 0;
            // Seven digits at most keep code within 28 bits, so it cannot overflow before the
            // range test below.
            while (pos < text.size() && HexValue(text[pos]) >= 0 && digits < 7) {
                code = code * 16 + static_cast<unsigned>(HexValue(text[pos++]));
                ++digits;
            }
            if (digits == 0 || pos >= text.size() || text[pos] != L'}' || code > 0x10FFFF)
                return false;
            ++pos;
        } else if (!ReadHex(text, pos, 4, code)) {
            return false;
        }
        AppendCodePoint(value, code);
        return true;
    }
    default:
        if (c >= L'1' && c <= L'9')
            return false;
        // A backslash before a line break continues the literal and adds nothing to the value. CR
        // LF counts as one break; were the LF left behind, the caller would meet it raw and reject
        // the literal.
        if (c == L'\r') {
            if (pos < text.size() && text[pos] == L'\n')
                ++pos;
            return true;
        }
        if (IsLineTerminator(c))
            return true;
        value += c;
        return true;
    }
}

bool Expect(const std::wstring& text, size_t& pos, const std::wstring& expected)
{
    // pos may equal the text's size, which simply fails to match, but must not exceed it, because
    // compare throws then.
    if (text.compare(pos, expected.size(), expected) != 0)
        return false;
    pos += expected.size();
    return true;
}

} // namespace

bool ReadQuotedLiteral(const std::wstring& text, size_t& pos, std::wstring& value)
{
    value.clear();
    if (pos >= text.size() || (text[pos] != L'\'' && text[pos] != L'"'))
        return false;
    const wchar_t quote = text[pos++];
    while (pos < text.size()) {
        const wchar_t c = text[pos++];
        if (c == quote)
            return true;
        // Only a raw line end gets here, since ReadEscape consumes one that follows a backslash.
        if (IsLineTerminator(c))
            return false;
        if (c == L'\\') {
            if (!ReadEscape(text, pos, value))
                return false;
        } else {
            value += c;
        }
    }
    return false;
}

bool ReadGuardedCall(const std::wstring& script, const std::wstring& function, std::vector<std::wstring>& args)
{
    args.clear();
    size_t pos = 0;
    if (!Expect(script, pos, L"if(typeof " + function + L" !== 'undefined')" + function + L"("))
        return false;
    for (;;) {
        std::wstring value;
        if (!ReadQuotedLiteral(script, pos, value))
            return false;
        args.push_back(value);
        // After a comma the loop demands another literal, so a trailing comma is refused, as is a
        // call without arguments.
        if (Expect(script, pos, L","))
            continue;
        return Expect(script, pos, L")") && pos == script.size();
    }
}

} // namespace kvltest
