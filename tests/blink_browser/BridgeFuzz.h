// Seeded cases for the JavaScript bridge: page calls (the comm center's names,
// the page commands that neither reload, drag nor store, and others) with
// mutated JSON (type
// swaps, escapes, lone and paired surrogates, huge and deeply nested values,
// texts cut or garbled), hostile callback names, and host texts for
// ExcecuteJS and ExcecuteJSEx that no JSON writer produced. The same seed
// gives the same cases; the test suite runs a slice, the fuzzer program of
// bench/ the full run.
//
// Every hostile text that would run as script sets the page's `sentinel`: a
// page that still holds 'untouched' afterwards ran none of them.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bridgefuzz {

struct Case {
    enum Kind {
        PageCall,   // external.callcpp(first, second)
        HostScript, // ExcecuteJS(first, second)
        HostAnswer, // ExcecuteJSEx(first, second)
        Clock,      // the clock runs for `ticks` ticks, `ms` further on
    };
    Kind kind;
    std::wstring first;
    std::wstring second;
    int ticks = 0;
    unsigned ms = 0;
};

// The test page: the sentinel and the functions replies may name.
extern const wchar_t kFuzzPage[];

class Generator {
public:
    explicit Generator(std::uint32_t seed) : m_random(seed) {}
    Case Next();

private:
    int Below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }
    std::wstring HostileText();
    std::wstring CallbackName();
    std::wstring CommandName();
    std::wstring StringLiteral(const std::wstring& text);
    std::wstring Value(int depth);
    std::wstring Request();
    std::wstring Mutated(std::wstring text);

    std::mt19937 m_random;
    unsigned m_seq = 0;
};

} // namespace bridgefuzz
