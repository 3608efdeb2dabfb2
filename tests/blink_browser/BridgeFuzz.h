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

// What a run drives: one Blink browser control showing kFuzzPage.
class Driver {
public:
    // Through the control's own "external.callcpp" entry, as the engine calls
    // it; false when the entry did not take the engine's three arguments.
    virtual bool PageCall(const std::wstring& name, const std::wstring& json) = 0;
    virtual void HostScript(const std::wstring& function, const std::wstring& json) = 0; // ExcecuteJS
    virtual void HostAnswer(const std::wstring& function, const std::wstring& parameter) = 0; // ExcecuteJSEx
    // The control's ticks move on by ms, then the host clock ticks.
    virtual void RunClock(int ticks, unsigned ms) = 0;
    // The comm center's answer to the next service calls.
    virtual void SetCommAnswer(const std::wstring& answer) = 0;
    // Every script sent so far has run in the page.
    virtual void Idle() = 0;
    virtual std::wstring Evaluate(const std::wstring& expression) = 0;

protected:
    ~Driver() = default;
};

struct Outcome {
    int cases[4] = {};    // by Case::Kind
    int roundTrips = 0;   // host texts checked in the page
    std::vector<std::string> failures;
};

// Runs count cases of the seed; every fourth host script's texts are compared
// with what the page received, and the sentinel is read every 100 cases. A
// failure is kept (case number and what went wrong) and the run goes on.
Outcome Run(Driver& driver, std::uint32_t seed, int count);

// A script string literal of text that any script reads back as the same
// code units.
std::wstring Quoted(const std::wstring& text);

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
