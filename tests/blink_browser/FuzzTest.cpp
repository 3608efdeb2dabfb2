// A slice of the bridge's seeded cases through the real call-back path: page
// calls enter the control's own entry code as the engine calls it (the stack
// checked), host texts go in through the slots, the clock answers time-outs,
// and every script the control sends runs in the page. Nothing may throw out
// of the call-back, no script may fail in the page, none may run page or host
// text as code (the sentinel stays), and what the host sends to
// on_hostapp_callback arrives unchanged.
#include "tests/blink_browser/BridgeFuzz.h"
#include "tests/blink_browser/BrowserFixture.h"

#include "tests/commcenter/FakeCommCenter.h"
#include "framework/hostaccess/HostLog.h"

using blinktest::Browser;
using blinktest::BrowserOptions;
using blinktest::BrowserTest;
using blinktest::Quoted;

namespace {

const std::uint32_t kSeed = 20170117;
const int kSliceCases = 1000;
const wchar_t kFuzzUrl[] = L"http://site.test/fuzz";

// The control's "external.callcpp" entry, as the engine registered it.
const void* EntryOf(const std::vector<std::wstring>& pageHostCalls)
{
    for (const std::wstring& call : pageHostCalls) {
        if (call.compare(0, 17, L"RegisterJsMethod(") == 0)
            return reinterpret_cast<const void*>(
                static_cast<UINT_PTR>(std::stoul(call.substr(call.rfind(L',') + 1), nullptr, 16)));
    }
    return nullptr;
}

} // namespace

TEST_F(BrowserTest, SeededBridgeCasesNeitherThrowNorFailNorInjectInThePage)
{
    blinktest::TickScope ticks(1000);
    DWORD now = 1000;
    commtest::FakeCommCenter center;
    center.Publish();
    Serve(kFuzzUrl, bridgefuzz::kFuzzPage);
    Browser& b = Make(BrowserOptions::Windowed(kFuzzUrl));
    const void* entry = EntryOf(EngineCalls(b, L"PageHost"));
    ASSERT_NE(entry, nullptr);

    bridgefuzz::Generator cases(kSeed);
    int hostScripts = 0;
    for (int i = 0; i < kSliceCases; ++i) {
        const bridgefuzz::Case c = cases.Next();
        switch (c.kind) {
        case bridgefuzz::Case::PageCall: {
            const std::uint32_t words[3] = {0, static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(c.first.c_str())),
                                            static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(c.second.c_str()))};
            int popped = -1;
            kvltest_call_checked(entry, nullptr, words, 3, &popped);
            ASSERT_EQ(popped, 12) << "case " << i << ": the entry must take the engine's three arguments";
            break;
        }
        case bridgefuzz::Case::HostScript:
            Call<void>(b, blinktest::kExcecuteJS, c.first.c_str(), c.second.c_str());
            // What the host sends is what the page receives.
            if (++hostScripts % 4 == 0) {
                Idle();
                const std::wstring json = !c.second.empty() && c.second.back() == L'\n'
                                              ? c.second.substr(0, c.second.size() - 1) + L" "
                                              : c.second;
                EXPECT_EQ(Evaluate(b, (L"lastHost[0] === " + Quoted(c.first) + L" && lastHost[1] === " + Quoted(json))
                                          .c_str()),
                          L"true")
                    << "case " << i;
            }
            break;
        case bridgefuzz::Case::HostAnswer:
            Call<void>(b, blinktest::kExcecuteJSEx, c.first.c_str(), c.second.c_str());
            break;
        case bridgefuzz::Case::Clock:
            now += c.ms;
            ticks.Set(now);
            host.Clock().Step(c.ticks);
            break;
        }
        if (i % 100 == 99) {
            const std::string answer = Kavio::WideToUtf8(c.second.c_str(), static_cast<int>(c.second.size()));
            center.SetAnswer(answer.c_str());
            Idle();
            ASSERT_EQ(Evaluate(b, L"sentinel"), L"untouched") << "after case " << i;
        }
    }
    Idle();
    EXPECT_EQ(Evaluate(b, L"sentinel"), L"untouched");
    EXPECT_EQ(zr.ScriptErrorCount(), 0) << zr.ScriptError(0).substr(0, 200).c_str();
    EXPECT_GT(zr.ExecutedScriptCount(b.page), kSliceCases / 4) << "the cases reached the page";
    for (const std::wstring& line : LogLines(L""))
        EXPECT_EQ(line.find(L"Exception"), std::wstring::npos) << std::string(line.begin(), line.end());
    // The bridge still works.
    Evaluate(b, L"replies = 0");
    Call<void>(b, blinktest::kExcecuteJSEx, L"cb", L"{}");
    Idle();
    EXPECT_EQ(Evaluate(b, L"replies"), L"1");
    Release(b); // while the comm center it listened to is there
}
