/*
 * Prepares outside text for use in scripts, by escaping what goes between quotes and by testing
 * names meant to stand as code. The escapers rewrite their string in place; the name tests share
 * one template for wide and narrow text. A separate helper converts wide text to the thread's ANSI
 * code page.
 */
#include "web/common/ScriptText.h"

#include <windows.h>

namespace Kavio {
namespace {

template <class Char>
bool IsIdentifierStart(Char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

template <class Char>
bool IsIdentifierPart(Char c)
{
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

template <class String>
bool IsDottedIdentifier(const String& name)
{
    // Starting as if after a dot makes the empty name fail at the end, just as "app." does; "a..b"
    // fails because a dot cannot start a segment.
    bool segmentStart = true;
    for (auto c : name) {
        if (segmentStart) {
            if (!IsIdentifierStart(c))
                return false;
            segmentStart = false;
        } else if (c == '.') {
            segmentStart = true;
        } else if (!IsIdentifierPart(c)) {
            return false;
        }
    }
    return !segmentStart;
}

} // namespace

void EscapeJsString(std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 8 + 8);
    for (wchar_t c : text) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'\'': out += L"\\'"; break;
        case L'"': out += L"\\\""; break;
        case L'\r': out += L"\\r"; break;
        case L'\n': out += L"\\n"; break;
        case L'\x2028': out += L"\\u2028"; break;
        case L'\x2029': out += L"\\u2029"; break;
        default: out += c; break;
        }
    }
    text.swap(out);
}

void EscapeJsonForScript(std::wstring& text)
{
    // This must precede the escaping, which would turn the line feed into a backslash and an n.
    if (!text.empty() && text.back() == L'\n')
        text.back() = L' ';
    EscapeJsString(text);
}

bool IsScriptIdentifier(const std::wstring& name)
{
    return IsDottedIdentifier(name);
}

bool IsScriptIdentifier(const std::string& name)
{
    return IsDottedIdentifier(name);
}

std::string ThreadAnsiText(const wchar_t* text)
{
    if (!text)
        return std::string();
    const int bytes = WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The count includes the terminator: 0 is a failure, 1 an empty text, and "ab" gives 3, cut
    // back to 2 below.
    if (bytes <= 1)
        return std::string();
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, &out[0], bytes, nullptr, nullptr);
    out.resize(static_cast<size_t>(bytes) - 1);
    return out;
}

} // namespace Kavio
