// The layer fade on the host clock, stepped by hand: the alpha steps, the end
// events, reversal, the cases without a clock or a core, and what stops a run.
#include "tests/tinycore/TinyCoreHarness.h"
#include "tests/support/SlotCall.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tinycoretest;
using Calls = std::vector<std::wstring>;

namespace {

const wchar_t kFadeInEnd[] = L"Core.FireEventDefault(0x300016,27,key4=0x300016)";
const wchar_t kFadeOutEnd[] = L"Core.FireEventDefault(0x300017,28,key4=0x300017)";

class FadeTest : public ::testing::Test {
protected:
    FadeTest() : host(200, 100), control(std::make_unique<TestControl>(host, L"faded"))
    {
        KavioHost::ClearCallLog();
    }

    Kavio::CKVLTinyCore& Core() { return control->core; }
    std::wstring Sink() { return Hex(static_cast<Kavio::IUIClockEvent*>(Core().GetFade())); }
    Calls Observed() { return CallsOf({L"Clock", L"Core", L"LayerHostLock"}); }
    void SetMaxAlpha(BYTE alpha)
    {
        Kavio::CVariableParam2 bag;
        bag.SetBool(0x100007, alpha);
        Core().SetProperty(&bag);
    }
    void Run(BOOL show, int durationMs)
    {
        Core().ShowLayers(show, durationMs);
        ASSERT_NE(Core().GetFade(), nullptr);
    }

    KavioHost::Host host;
    std::unique_ptr<TestControl> control;
};

// The calls of one whole run: the start inside the update lock, one alpha per
// tick, then the tick that finds the end value stops the fade and fires the end.
Calls ExpectedRun(const std::wstring& sink, BOOL show, int maxAlpha, int step)
{
    Calls calls = {L"LayerHostLock.Lock()", L"Clock.GetInterval()"};
    int alpha = show ? 0 : maxAlpha;
    calls.push_back(L"Core.SetLayersAlpha(" + std::to_wstring(alpha) + L")");
    calls.push_back(L"Clock.AddClockListener(" + sink + L",null)");
    if (show)
        calls.push_back(L"Core.SetLayersVisible(1,0)");
    calls.push_back(L"LayerHostLock.Unlock()");
    const int end = show ? maxAlpha : 0;
    while (alpha != end) {
        alpha = show ? std::min(alpha + step, maxAlpha) : std::max(alpha - step, 0);
        calls.push_back(L"Clock.Tick()");
        calls.push_back(L"Core.SetLayersAlpha(" + std::to_wstring(alpha) + L")");
    }
    calls.push_back(L"Clock.Tick()");
    calls.push_back(show ? L"Core.SetLayersVisible(1,1)" : L"Core.SetLayersVisible(0,1)");
    calls.push_back(L"Core.SetLayersAlpha(" + std::to_wstring(maxAlpha) + L")");
    calls.push_back(L"Clock.RemoveClockListener(" + sink + L")");
    calls.push_back(show ? kFadeInEnd : kFadeOutEnd);
    return calls;
}

struct StepCase {
    const char* name;
    BOOL show;
    int intervalMs;
    unsigned durationMs;
    bool maxAlphaZero; // the Alpha property given as 0
    int step;          // alpha change per tick the run must use
    int ticksToEnd;    // ticks up to and including the one that fires the end
};

const StepCase kStepCases[] = {
    {"FadeIn300msAt30ms", TRUE, 30, 300, false, 25, 12},
    {"FadeOut300msAt30ms", FALSE, 30, 300, false, 25, 12},
    {"FadeInFromMaxAlphaZeroEndsOnFirstTick", TRUE, 30, 300, true, 1, 1},
    // Longer than max alpha x interval: one unit per tick, and the fade still ends.
    {"FadeInLongerThanOneUnitPerTick", TRUE, 30, 10000, false, 1, 256},
    {"FadeOutLongerThanOneUnitPerTick", FALSE, 30, 60000, false, 1, 256},
    // A duration word with the top bit set is a long duration, not a negative one.
    {"FadeInDurationWordTopBitSet", TRUE, 30, 0x80000000u, false, 1, 256},
    // Shorter than a tick: the whole range in one step.
    {"FadeOutShorterThanOneTick", FALSE, 30, 10, false, 255, 2},
    // A clock that answers interval 0 still ends the fade.
    {"FadeInWithZeroInterval", TRUE, 0, 300, false, 1, 256},
};

class FadeStepTest : public FadeTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FadeStepTest, StepsToTheEndAndFiresTheEndEventOnce)
{
    const StepCase& c = GetParam();
    host.Clock().SetInterval(c.intervalMs);
    if (c.maxAlphaZero)
        SetMaxAlpha(0);
    KavioHost::ClearCallLog();

    Run(c.show, static_cast<int>(c.durationMs));
    const int maxAlpha = c.maxAlphaZero ? 0 : 255;
    EXPECT_EQ(Core().GetFade()->Step(), c.show ? c.step : -c.step);
    host.Clock().Step(c.ticksToEnd - 1);
    EXPECT_EQ(CountOf(c.show ? kFadeInEnd : kFadeOutEnd), 0) << "the end value is only set on its tick";
    host.Clock().Step(1);
    host.Clock().Step(3); // idle ticks reach nobody

    Calls expected = ExpectedRun(Sink(), c.show, maxAlpha, c.step);
    for (int i = 0; i < 3; ++i)
        expected.push_back(L"Clock.Tick()");
    EXPECT_EQ(Observed(), expected);
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, FadeStepTest, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FadeTest, FadeOutReversedByAFadeInKeepsItsAlphaAndOneRegistration)
{
    Run(FALSE, 300);
    {
        Kavio::CLayerFade* const fade = Core().GetFade();
        host.Clock().Step(6); // 255 - 6 x 25
        EXPECT_EQ(fade->Alpha(), 105);
        KavioHost::ClearCallLog();

        Core().ShowLayers(TRUE, 300);
        EXPECT_EQ(Core().GetFade(), fade) << "no second fade object";
        host.Clock().Step(2);
    }
    const Calls expected = {
        L"LayerHostLock.Lock()",
        L"Clock.GetInterval()",
        L"Core.SetLayersAlpha(105)", // no reset to 0
        L"Core.SetLayersVisible(1,0)",
        L"LayerHostLock.Unlock()",
        L"Clock.Tick()",
        L"Core.SetLayersAlpha(130)",
        L"Clock.Tick()",
        L"Core.SetLayersAlpha(155)",
    };
    EXPECT_EQ(Observed(), expected) << "a redirected run registers with the clock no second time";
    EXPECT_EQ(host.Clock().ListenerCount(), 1);

    host.Clock().Step(5); // 255, then the end
    EXPECT_EQ(CountOf(kFadeInEnd), 1);
    EXPECT_EQ(CountOf(L"Clock.RemoveClockListener(" + Sink() + L")"), 1);
}

TEST_F(FadeTest, HidingAtOnceDuringAFadeInStopsItFirstInsideOneLock)
{
    Run(TRUE, 300);
    host.Clock().Step(3);
    KavioHost::ClearCallLog();

    Core().ShowLayers(FALSE, 0);
    host.Clock().Step(1);
    const Calls expected = {
        L"LayerHostLock.Lock()",
        L"Core.SetLayersVisible(1,1)", // the stop: visible at the maximum alpha
        L"Core.SetLayersAlpha(255)",
        L"Clock.RemoveClockListener(" + Sink() + L")",
        L"Core.SetLayersVisible(0,1)", // then hidden at once
        L"LayerHostLock.Unlock()",
        L"Clock.Tick()",
    };
    EXPECT_EQ(Observed(), expected);
}

TEST_F(FadeTest, RestartOfAFinishedFadeInStartsAgainFromZero)
{
    Run(TRUE, 300);
    host.Clock().Step(12);
    KavioHost::ClearCallLog();
    Run(TRUE, 300);
    EXPECT_EQ(Observed(), (Calls{L"LayerHostLock.Lock()", L"Clock.GetInterval()", L"Core.SetLayersAlpha(0)",
                                 L"Clock.AddClockListener(" + Sink() + L",null)", L"Core.SetLayersVisible(1,0)",
                                 L"LayerHostLock.Unlock()"}));
}

TEST_F(FadeTest, WithoutAClockShowAndHideAtOnceAndNothingEnds)
{
    host.SetClockAvailable(false);
    for (BOOL show : {TRUE, FALSE}) {
        KavioHost::ClearCallLog();
        Core().ShowLayers(show, 300);
        host.Clock().Step(20);
        Calls expected = {L"LayerHostLock.Lock()",
                          show ? L"Core.SetLayersVisible(1,1)" : L"Core.SetLayersVisible(0,1)",
                          L"LayerHostLock.Unlock()"};
        for (int i = 0; i < 20; ++i)
            expected.push_back(L"Clock.Tick()");
        EXPECT_EQ(Observed(), expected) << "show=" << show;
        EXPECT_EQ(CallsOf({L"EventHub"}), Calls{});
    }
}

TEST_F(FadeTest, ZeroDurationActsAtOnceWithoutTheClock)
{
    Core().ShowLayers(TRUE, 0);
    EXPECT_EQ(Core().GetFade(), nullptr) << "no fade object without a duration";
    EXPECT_EQ(Observed(), (Calls{L"LayerHostLock.Lock()", L"Core.SetLayersVisible(1,1)", L"LayerHostLock.Unlock()"}));
}

TEST_F(FadeTest, AControlTheLayerManagerNoLongerKnowsIsShownAtOnce)
{
    Run(TRUE, 300);
    host.Clock().Step(12); // a first run found the clock
    host.RemoveControl(control->Handle());
    KavioHost::ClearCallLog();

    Core().ShowLayers(TRUE, 300);
    host.Clock().Step(2);
    EXPECT_EQ(Observed(), (Calls{L"LayerHostLock.Lock()", L"Core.SetLayersVisible(1,1)", L"LayerHostLock.Unlock()",
                                 L"Clock.Tick()", L"Clock.Tick()"}));
}

TEST_F(FadeTest, ACoreRemovedDuringTheRunStillStopsButFiresNoEnd)
{
    Run(FALSE, 300);
    host.Clock().Step(5);
    host.RemoveControl(control->Handle());
    host.Clock().Step(7);
    EXPECT_EQ(CountOf(L"Core.SetLayersVisible(0,1)"), 1) << "the core found at the start ends the run";
    EXPECT_EQ(CountOf(kFadeOutEnd), 0);
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
}

TEST_F(FadeTest, AnAttachWithoutCoreOrLayerManagerIsRefused)
{
    Run(TRUE, 300);
    host.Clock().Step(12);
    Kavio::CLayerFade& fade = *Core().GetFade();
    EXPECT_FALSE(fade.Attach(host.UILib(), host.LayerManager(), 999)) << "an unknown handle";
    EXPECT_FALSE(fade.Attach(host.UILib(), nullptr, control->Handle()));
    KavioHost::ClearCallLog();
    fade.Start(TRUE, 300);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_EQ(Observed(), Calls{}) << "a fade without a core does nothing";
}

TEST_F(FadeTest, ARunWhoseLayerManagerIsWithdrawnEndsWithoutAnEvent)
{
    Run(TRUE, 300);
    Kavio::CLayerFade& fade = *Core().GetFade();
    EXPECT_FALSE(fade.Attach(host.UILib(), nullptr, control->Handle()));
    EXPECT_TRUE(fade.IsRunning()) << "the refused attach leaves the run to its owner";
    host.Clock().Step(12);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_EQ(CountOf(kFadeInEnd), 0);
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
}

// Everything that ends a run takes the fade off the clock.
struct StopCase {
    const char* name;
    void (*stop)(TestControl& control, KavioHost::Host& host);
};

const StopCase kStopCases[] = {
    {"NewLayerHost",
     [](TestControl& c, KavioHost::Host& h) { c.core.SetLayerHost(h.RootLayerHost().AsLayerHost(), h.RootLayerHost().AsUpdateLock()); }},
    {"HideAtOnce", [](TestControl& c, KavioHost::Host&) { c.core.ShowLayers(FALSE, 0); }},
    {"ShowAtOnce", [](TestControl& c, KavioHost::Host&) { c.core.ShowLayers(TRUE, 0); }},
    {"FinaliseThroughSlot62",
     [](TestControl& c, KavioHost::Host&) { kvltest::CallSlot<void>(static_cast<Kavio::IControlCore*>(&c.core), 62); }},
};

class FadeStopTest : public FadeTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FadeStopTest, RemovesTheFadeFromTheClock)
{
    Run(FALSE, 300);
    host.Clock().Step(3);
    const std::wstring removal = L"Clock.RemoveClockListener(" + Sink() + L")";
    GetParam().stop(*control, host);
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
    EXPECT_EQ(CountOf(removal), 1);
    EXPECT_FALSE(Core().GetFade()->IsRunning());
    host.Clock().Step(20);
    EXPECT_EQ(CountOf(kFadeOutEnd), 0) << "a stopped fade reports no end";
}

INSTANTIATE_TEST_SUITE_P(Stops, FadeStopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FadeTest, DestroyingTheCoreDuringARunTakesTheFadeOffTheClock)
{
    Run(TRUE, 300);
    host.Clock().Step(2);
    control.reset();
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
    host.Clock().Step(20); // no tick reaches the freed fade
}

TEST_F(FadeTest, TheEndEventMayDestroyTheControl)
{
    control->core.onEvent = [this] { control.reset(); };
    Run(TRUE, 300);
    host.Clock().Step(12);
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(CountOf(kFadeInEnd), 1);
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
    host.Clock().Step(3);
}

TEST_F(FadeTest, EveryAlphaByteIsTheEndAlphaAsGiven)
{
    for (BYTE alpha : {0, 1, 2, 127, 128, 254, 255}) {
        Kavio::CVariableParam2 bag;
        kvltest::CallSlot<int>(static_cast<Kavio::IVariableParam*>(&bag), 9, 0x100007u, alpha);
        Core().SetProperty(&bag);
        ASSERT_NE(Core().GetFade(), nullptr);
        EXPECT_EQ(Core().GetFade()->MaxAlpha(), alpha);
    }
}

TEST_F(FadeTest, AlphaPropertyIsTheEndAlphaAndStaysInTheBag)
{
    Kavio::CVariableParam2 bag;
    // The value travels in the bag's one-byte boolean, set as a host does (slot 9).
    EXPECT_EQ(kvltest::CallSlot<int>(static_cast<Kavio::IVariableParam*>(&bag), 9, 0x100007u, BYTE{128}), 1);
    bag.SetInt(0x100018, 7);
    Core().SetProperty(&bag);

    ASSERT_NE(Core().GetFade(), nullptr) << "the Alpha property creates the fade";
    EXPECT_EQ(Core().GetFade()->MaxAlpha(), 128);
    EXPECT_TRUE(bag.HasBool(0x100007));
    EXPECT_FALSE(bag.HasInt(0x100018));
    EXPECT_EQ(control->core.GetLayerParam(), 7);

    KavioHost::ClearCallLog();
    Run(TRUE, 300); // 128 x 30 / 300 = 12 per tick
    host.Clock().Step(12);
    EXPECT_EQ(Observed(), ExpectedRun(Sink(), TRUE, 128, 12));
}

} // namespace
