// A slice of the bridge's seeded cases (BridgeFuzz.h) through the real
// call-back path: page calls enter the control's own entry code as the engine
// calls it (the stack checked), host texts go in through the slots, the clock
// answers time-outs, and every script the control sends runs in the page.
// Nothing may throw out of the call-back, no script may fail in the page, none
// may run page or host text as code (the sentinel stays), and what the host
// sends to on_hostapp_callback arrives unchanged.
#include "tests/blink_browser/BridgeFuzz.h"
#include "tests/blink_browser/BrowserFixture.h"

#include "framework/hostaccess/HostLog.h"
#include "tests/commcenter/FakeCommCenter.h"

using blinktest::Browser;
using blinktest::BrowserOptions;
using blinktest::BrowserTest;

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

class FuzzTest : public BrowserTest, private bridgefuzz::Driver {
protected:
    void Start()
    {
        center.Publish();
        Serve(kFuzzUrl, bridgefuzz::kFuzzPage);
        browser = &Make(BrowserOptions::Windowed(kFuzzUrl));
        entry = EntryOf(EngineCalls(*browser, L"PageHost"));
        ASSERT_NE(entry, nullptr);
    }
    bridgefuzz::Outcome RunCases(int count) { return bridgefuzz::Run(*this, kSeed, count); }

    blinktest::TickScope ticks{1000};
    DWORD now = 1000;
    commtest::FakeCommCenter center;
    Browser* browser = nullptr;
    const void* entry = nullptr;

private:
    bool PageCall(const std::wstring& name, const std::wstring& json) override
    {
        const std::uint32_t words[3] = {0, static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(name.c_str())),
                                        static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(json.c_str()))};
        int popped = -1;
        kvltest_call_checked(entry, nullptr, words, 3, &popped);
        return popped == 12;
    }
    void HostScript(const std::wstring& function, const std::wstring& json) override
    {
        Call<void>(*browser, blinktest::kExcecuteJS, function.c_str(), json.c_str());
    }
    void HostAnswer(const std::wstring& function, const std::wstring& parameter) override
    {
        Call<void>(*browser, blinktest::kExcecuteJSEx, function.c_str(), parameter.c_str());
    }
    void RunClock(int count, unsigned ms) override
    {
        now += ms;
        ticks.Set(now);
        host.Clock().Step(count);
    }
    void SetCommAnswer(const std::wstring& answer) override
    {
        center.SetAnswer(Kavio::WideToUtf8(answer.c_str(), static_cast<int>(answer.size())).c_str());
    }
    void Idle() override { BrowserTest::Idle(); }
    std::wstring Evaluate(const std::wstring& expression) override
    {
        return BrowserTest::Evaluate(*browser, expression.c_str());
    }
};

} // namespace

TEST_F(FuzzTest, SeededBridgeCasesNeitherThrowNorFailNorInjectInThePage)
{
    Start();
    const bridgefuzz::Outcome outcome = RunCases(kSliceCases);
    for (const std::string& failure : outcome.failures)
        ADD_FAILURE() << failure;
    EXPECT_GT(outcome.roundTrips, 20);
    EXPECT_EQ(zr.ScriptErrorCount(), 0) << "no script failed in the page";
    EXPECT_GT(zr.ExecutedScriptCount(browser->page), kSliceCases / 4) << "the cases reached the page";
    for (const std::wstring& line : LogLines(L""))
        EXPECT_EQ(line.find(L"Exception"), std::wstring::npos) << std::string(line.begin(), line.end());
    // The bridge still works.
    BrowserTest::Evaluate(*browser, L"replies = 0");
    Call<void>(*browser, blinktest::kExcecuteJSEx, L"cb", L"{}");
    BrowserTest::Idle();
    EXPECT_EQ(BrowserTest::Evaluate(*browser, L"replies"), L"1");
    Release(*browser); // while the comm center it listened to is there
}
