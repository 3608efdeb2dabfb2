#include "web/blink/BridgeScripts.h"

#include "web/common/ScriptText.h"

#include <cwchar>
#include <vector>

namespace Kavio::Bridge {
namespace {

// ES5's reserved words and literals: as the first part of a name they would make
// the script a syntax error or call something no page defined.
const char* const kReservedWords[] = {
    "break", "case", "catch", "class", "const", "continue", "debugger", "default", "delete", "do",
    "else", "enum", "export", "extends", "false", "finally", "for", "function", "if", "implements",
    "import", "in", "instanceof", "interface", "let", "new", "null", "package", "private", "protected",
    "public", "return", "static", "super", "switch", "this", "throw", "true", "try", "typeof",
    "var", "void", "while", "with", "yield",
};

template <class String>
bool FirstPartIsReserved(const String& name)
{
    const size_t dot = name.find('.');
    const size_t length = dot == String::npos ? name.size() : dot;
    for (const char* word : kReservedWords) {
        size_t i = 0;
        while (i < length && word[i] && static_cast<unsigned>(name[i]) == static_cast<unsigned char>(word[i]))
            ++i;
        if (i == length && !word[i])
            return true;
    }
    return false;
}

template <class String>
bool IsCallbackNameOf(const String& name)
{
    return IsScriptIdentifier(name) && !FirstPartIsReserved(name);
}

// "typeof a !== 'undefined'&&a!==null&&typeof a.b !== 'undefined'": every object
// on the way must exist before the next part is read.
std::wstring Guard(const std::wstring& name)
{
    std::wstring guard;
    size_t dot = name.find(L'.');
    while (dot != std::wstring::npos) {
        const std::wstring part = name.substr(0, dot);
        guard += L"typeof " + part + L" !== 'undefined'&&" + part + L"!==null&&";
        dot = name.find(L'.', dot + 1);
    }
    return guard + L"typeof " + name + L" !== 'undefined'";
}

bool IsHex(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

void AppendUnicodeEscape(std::wstring& out, wchar_t c)
{
    wchar_t escape[8];
    std::swprintf(escape, 8, L"\\u%04x", static_cast<unsigned>(c));
    out += escape;
}

// Reads one JSON text and writes it out again, unchanged but for the characters
// inside strings that a script literal may not hold raw. No recursion: the
// nesting is a stack of the open containers.
class JsonScanner {
public:
    JsonScanner(const std::wstring& in, std::wstring& out) : m_in(in), m_out(out) {}

    bool Scan()
    {
        enum State { Value, ArrayFirst, ObjectFirst, Key, AfterValue } state = Value;
        for (;;) {
            Blanks();
            switch (state) {
            case ArrayFirst:
                if (Peek() == L']') {
                    Close();
                    state = AfterValue;
                    break;
                }
                [[fallthrough]];
            case Value:
                if (Peek() == L'{' || Peek() == L'[') {
                    if (m_open.size() >= static_cast<size_t>(MaxScriptJsonDepth))
                        return false;
                    m_open.push_back(Peek());
                    state = Peek() == L'{' ? ObjectFirst : ArrayFirst;
                    Take();
                } else if (!Scalar()) {
                    return false;
                } else {
                    state = AfterValue;
                }
                break;
            case ObjectFirst:
                if (Peek() == L'}') {
                    Close();
                    state = AfterValue;
                    break;
                }
                [[fallthrough]];
            case Key:
                if (Peek() != L'"' || !String())
                    return false;
                Blanks();
                if (Peek() != L':')
                    return false;
                Take();
                state = Value;
                break;
            case AfterValue:
                if (m_open.empty())
                    return m_at == m_in.size();
                if (Peek() == L',') {
                    Take();
                    state = m_open.back() == L'{' ? Key : Value;
                } else if (Peek() == (m_open.back() == L'{' ? L'}' : L']')) {
                    Close();
                } else {
                    return false;
                }
                break;
            }
        }
    }

private:
    wchar_t Peek() const { return m_at < m_in.size() ? m_in[m_at] : L'\0'; }
    void Take() { m_out += m_in[m_at++]; }
    void Close()
    {
        Take();
        m_open.pop_back();
    }
    void Blanks()
    {
        while (m_at < m_in.size() &&
               (m_in[m_at] == L' ' || m_in[m_at] == L'\t' || m_in[m_at] == L'\n' || m_in[m_at] == L'\r'))
            Take();
    }
    bool Word(const wchar_t* word)
    {
        const size_t length = std::wcslen(word);
        if (m_in.compare(m_at, length, word) != 0)
            return false;
        m_out.append(word, length);
        m_at += length;
        return true;
    }
    bool Digits()
    {
        if (!IsDigit(Peek()))
            return false;
        while (IsDigit(Peek()))
            Take();
        return true;
    }
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool Number()
    {
        if (Peek() == L'-')
            Take();
        if (Peek() == L'0')
            Take();
        else if (!Digits())
            return false;
        if (Peek() == L'.') {
            Take();
            if (!Digits())
                return false;
        }
        if (Peek() == L'e' || Peek() == L'E') {
            Take();
            if (Peek() == L'+' || Peek() == L'-')
                Take();
            if (!Digits())
                return false;
        }
        return true;
    }
    bool String()
    {
        Take(); // the opening quote
        for (;;) {
            if (m_at >= m_in.size())
                return false;
            const wchar_t c = m_in[m_at];
            if (c == L'"') {
                Take();
                return true;
            }
            if (c == L'\\') {
                Take();
                const wchar_t e = Peek();
                if (e == L'u') {
                    Take();
                    for (int i = 0; i < 4; ++i) {
                        if (!IsHex(Peek()))
                            return false;
                        Take();
                    }
                } else if (e && std::wcschr(L"\"\\/bfnrt", e)) {
                    Take();
                } else {
                    return false;
                }
            } else if (c < 0x20 || c == 0x2028 || c == 0x2029) {
                AppendUnicodeEscape(m_out, c);
                ++m_at;
            } else {
                Take();
            }
        }
    }
    bool Scalar()
    {
        switch (Peek()) {
        case L'"': return String();
        case L't': return Word(L"true");
        case L'f': return Word(L"false");
        case L'n': return Word(L"null");
        default: return Number();
        }
    }

    const std::wstring& m_in;
    std::wstring& m_out;
    size_t m_at = 0;
    std::vector<wchar_t> m_open;
};

} // namespace

bool IsCallbackName(const std::wstring& name)
{
    return IsCallbackNameOf(name);
}

bool IsCallbackName(const std::string& name)
{
    return IsCallbackNameOf(name);
}

bool ScriptJsonText(const std::wstring& json, std::wstring* out)
{
    std::wstring text;
    text.reserve(json.size() + 16);
    JsonScanner scanner(json, text);
    if (!scanner.Scan())
        return false;
    out->swap(text);
    return true;
}

std::wstring HostCallbackScript(const std::wstring& function, const std::wstring& json)
{
    std::wstring quotedFunction = function;
    EscapeJsString(quotedFunction);
    std::wstring quotedJson = json;
    EscapeJsonForScript(quotedJson);
    return L"if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('" + quotedFunction + L"','" +
           quotedJson + L"')";
}

bool PageFunctionScript(const std::wstring& function, const std::wstring& parameter, std::wstring* script)
{
    if (!IsCallbackName(function))
        return false;
    // No parameter at all calls the function without an argument.
    std::wstring argument;
    if (parameter.find_first_not_of(L" \t\r\n") == std::wstring::npos)
        argument = parameter;
    else if (!ScriptJsonText(parameter, &argument))
        return false;
    if (!argument.empty() && argument.back() == L'\n')
        argument.back() = L' ';
    *script = L"if(" + Guard(function) + L")" + function + L"(" + argument + L")";
    return true;
}

} // namespace Kavio::Bridge
