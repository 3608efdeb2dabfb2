// The text marquee on the stand-in host: its description and slots, the batch
// that replaces the shown list, the copies of host strings into its fixed
// fields, the rest-and-scroll cycle on the host clock, drawing during a
// scroll, hover, cursor and the click that hands a key to the script.
#include "controls/marquee/AnimationMarquee.h"

#include "host/log/CallLog.h"
#include "host/ui/Canvas.h"
#include "host/ui/HostBag.h"
#include "tests/controlfixture/ControlFixture.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/SlotCall.h"

#include <kavio/ControlCore.h>

#include <gtest/gtest.h>

#include <string>

using kvltest::CallSlot;
using kvltest::TakeCallLog;

namespace {

constexpr unsigned kMarqueeId = 0x01F00004;
enum MarqueeSlot {
    kSetItemCount = 65, kAddItem = 66, kSetAlignment = 67, kFinalize = 68, kGetDLLRegistry = 69,
    kSetText = 71, kSetTextColor = 72, kScrollStep = 73, kCommitItems = 74,
};
enum CoreSlot { kGetFirstLayer = 11 };
constexpr unsigned kTextColor = 0x101A00;
constexpr unsigned kHoverColor = 0x1100400;
constexpr unsigned kAnimationFrames = 0x1100401;
constexpr RECT kPlace = {20, 30, 320, 70}; // 300 x 40
constexpr int kSeconds = 2;
constexpr int kRestTicks = 67;              // 2 s of 30 ms ticks
constexpr int kTicksPerStep = 3;            // 1000 / 16 = 62 ms: three ticks

void RegisterOnce()
{
    static const bool registered = [] {
        Kavio::RegisterAnimationMarquee();
        return true;
    }();
    (void)registered;
}

class MarqueeTest : public kvltest::ControlFixture {
protected:
    MarqueeTest() { RegisterOnce(); }

    void* Make(Kavio::IVariableParam* extra = nullptr) { return MakeCreated(kMarqueeId, kPlace, extra); }

    static void* Core(void* control)
    {
        auto* marquee = static_cast<Kavio::CAnimationMarquee*>(
            static_cast<Kavio::IAnimationMarquee*>(static_cast<Kavio::IComponent*>(control)));
        return static_cast<Kavio::IControlCore*>(marquee);
    }
    static Kavio::ILayer* Text(void* control) { return CallSlot<Kavio::ILayer*>(Core(control), kGetFirstLayer); }
    // The text layer's place in the root layer host, relative to the control.
    POINT TextAt(void* control)
    {
        const POINT at = host.RootLayerHost().PositionOf(Text(control));
        return POINT{at.x - kPlace.left, at.y - kPlace.top};
    }
    int RestY(void* control) { return (40 - Text(control)->GetHeight()) / 2; }

    static void Batch(void* control, int count, int seconds)
    {
        CallSlot<void>(control, kSetItemCount, count, seconds);
    }
    static void Add(void* control, int id, const char* text, const char* key)
    {
        CallSlot<void>(control, kAddItem, id, text, key);
    }
    // The texts the text layer was given since the last look.
    static std::vector<std::wstring> Shown()
    {
        std::vector<std::wstring> texts;
        for (const std::wstring& call : TakeCallLog({L"TextLayer1.SetText("}))
            texts.push_back(call.substr(19, call.size() - 20));
        return texts;
    }
    void Tick(int ticks) { host.Clock().Step(ticks); }
    // One whole rest of 2 s and scroll of 16 frames.
    void Cycle() { Tick(kRestTicks + 16 * kTicksPerStep); }
};

} // namespace

TEST_F(MarqueeTest, DescribesItselfAsTheTableGivesIt)
{
    std::wstring category;
    EXPECT_EQ(kvltest::DescribedName(kMarqueeId, &category), L"AnimationMarquee");
    EXPECT_EQ(category, L"自定义控件");
    EXPECT_EQ(kvltest::DescribedItems(kMarqueeId), (std::vector<kvltest::DescribedItem>{
                                                       {0x101A02, 1, L"Caption", 0, L"string", L"Static"},
                                                       {0x101A00, 15, L"TextColor", 0, L"color", L""},
                                                       {0x101A03, 8, L"TextFont", 0, L"font", L""},
                                                       {0x1100400, 15, L"HoverColor", 0, L"color", L""},
                                                       {0x1100401, 0, L"AnimationFrames", 0, L"int", L""},
                                                       {0x40002A, 1, L"OnAMClickDown", 1, L"string", L""},
                                                       {0x40002B, 1, L"OnAMClickOn", 1, L"string", L""},
                                                   }));
}

// Every slot from 65 to 74 takes the arguments its table gives it.
TEST_F(MarqueeTest, AnswersAsTheMarqueeAtEverySlot)
{
    void* control = Make();
    Shown();
    EXPECT_EQ(CallSlot<unsigned>(control, kvltest::kSlotGetTypeID), kMarqueeId);
    EXPECT_STREQ(CallSlot<const wchar_t*>(control, kvltest::kSlotGetInterfaceName), L"IAnimationMarquee");
    Batch(control, 1, 0);
    Add(control, 7, "seven", "k7");
    CallSlot<void>(control, kSetAlignment, 1);
    wchar_t registry[64] = L"";
    CallSlot<void>(control, kGetDLLRegistry, L"C:\\kvl", registry, 64);
    EXPECT_STREQ(registry, L"C:\\kvl");
    CallSlot<void>(control, kSetText, L"direct");
    CallSlot<void>(control, kSetTextColor, static_cast<COLORREF>(0x123456));
    CallSlot<void>(control, kScrollStep);
    CallSlot<void>(control, kCommitItems);
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"seven", L"direct", L"seven"}));
}

// A new marquee shows "Static" in black at its rest position.
TEST_F(MarqueeTest, ANewMarqueeShowsStaticAtItsRestPosition)
{
    void* control = Make();
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Static"})) << "the described default comes from the first bag too";
    const int width = Text(control)->GetWidth();
    EXPECT_EQ(TextAt(control).x, (300 - width - 10) / 2 + 5);
    EXPECT_EQ(TextAt(control).y, RestY(control));
}

// The batch commits on its count-th accepted item; empty and null items do
// not count, and seconds of 0 keep the display seconds.
TEST_F(MarqueeTest, ABatchCommitsOnItsLastAcceptedItem)
{
    void* control = Make();
    Shown();
    Batch(control, 2, kSeconds);
    Add(control, 1, "", "k0");
    Add(control, 1, nullptr, "k0");
    Add(control, 1, "one", nullptr);
    Add(control, 1, "one", "k1");
    EXPECT_TRUE(Shown().empty());
    Add(control, 2, "two", "k2");
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"one"}));
    EXPECT_EQ(host.Clock().ListenerCount(), 1);
    Cycle();
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"two"})) << "index 1 comes next, after 2 s and the scroll";

    // Seconds 0: the display seconds stay at 2; a second batch keeps the one
    // clock registration.
    Batch(control, 3, 0);
    Add(control, 1, "a", "ka");
    Add(control, 2, "b", "kb");
    Add(control, 3, "c", "kc");
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"a"}));
    Cycle();
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"b"}));
    EXPECT_EQ(host.Clock().ListenerCount(), 1);
}

// SetItemCount starts the batch at its first slot: a batch left incomplete,
// or one of more than twenty items, does not keep the next one from
// completing.
TEST_F(MarqueeTest, EachBatchStartsAtItsFirstSlot)
{
    void* control = Make();
    Shown();
    Batch(control, 3, kSeconds);
    Add(control, 1, "stale one", "s1");
    Add(control, 2, "stale two", "s2");
    Batch(control, 2, kSeconds);
    Add(control, 1, "fresh one", "f1");
    Add(control, 2, "fresh two", "f2");
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"fresh one"}));

    Batch(control, 25, kSeconds);
    for (int i = 0; i < 25; ++i)
        Add(control, i, "too many", "k");
    EXPECT_TRUE(Shown().empty()) << "a batch of more than twenty never completes";
    Batch(control, 1, kSeconds);
    Add(control, 1, "after", "ka");
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"after"}));
}

// Texts are shortened to 127 bytes at a character boundary; a key that does
// not fit in 2047 bytes is not cut, its item is passed over when its turn
// comes; a key that fits reaches the script whole.
TEST_F(MarqueeTest, HostStringsAreCopiedWithinTheirFields)
{
    struct Row {
        const char* what;
        std::string text;
        std::wstring shown;
    };
    const std::string a126(126, 'a');
    const Row rows[] = {
        {"127 bytes fit", std::string(127, 'b'), std::wstring(127, L'b')},
        {"a two-byte character across the limit", a126 + "\xC3\xA9" + "z", std::wstring(126, L'a')},
        {"a three-byte character across the limit", std::string(125, 'c') + "\xE2\x82\xAC", std::wstring(125, L'c')},
        {"a three-byte character that ends at 127", std::string(124, 'd') + "\xE2\x82\xAC" + "z",
         std::wstring(124, L'd') + L"\x20AC"},
    };
    void* control = Make();
    for (const Row& row : rows) {
        Shown();
        Batch(control, 1, kSeconds);
        Add(control, 1, row.text.c_str(), "k");
        EXPECT_EQ(Shown(), (std::vector<std::wstring>{row.shown})) << row.what;
    }

    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetInt(10, 1);
    bag->SetString(0x400000 + 42, L"on_marquee_click");
    CallSlot<void>(control, kvltest::kSlotSetProperty, bag.get());
    const std::string fits(2047, 'k');
    const std::string tooLong(2048, 'x');
    Shown();
    Batch(control, 2, kSeconds);
    Add(control, 1, "long key", tooLong.c_str());
    Add(control, 2, "fitting key", fits.c_str());
    EXPECT_TRUE(Shown().empty()) << "the first item is passed over";
    Cycle();
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"fitting key"}));
    Send(control, WM_MOUSEHOVER);
    Send(control, WM_LBUTTONDOWN);
    Send(control, WM_LBUTTONUP);
    ASSERT_EQ(services.Dispatcher().Calls().size(), 1u);
    EXPECT_EQ(services.Dispatcher().Calls()[0].arguments.at(2).text, fits);
    Cycle();
    EXPECT_TRUE(Shown().empty()) << "the long key's turn passes again, the shown text stays";
    Cycle();
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"fitting key"}));
}

// With 16 frames and a 30 ms clock, the item rests 2 s (67 ticks), then
// takes a step every three ticks; after the 16th the next item shows at its
// rest position at once.
TEST_F(MarqueeTest, ItemsRestThenScrollInFramesStepsOnTheClock)
{
    void* control = Make();
    Batch(control, 2, kSeconds);
    Add(control, 1, "first", "k1");
    Add(control, 2, "second", "k2");
    Shown();
    const int rest = RestY(control);
    std::vector<int> stepTicks;
    int y = TextAt(control).y;
    for (int tick = 1; tick <= kRestTicks + 16 * kTicksPerStep; ++tick) {
        Tick(1);
        if (TextAt(control).y != y)
            stepTicks.push_back(tick);
        y = TextAt(control).y;
    }
    ASSERT_EQ(stepTicks.size(), 16u);
    for (size_t i = 0; i < stepTicks.size(); ++i)
        EXPECT_EQ(stepTicks[i], kRestTicks + static_cast<int>(i + 1) * kTicksPerStep) << "step " << i + 1;
    EXPECT_EQ(TextAt(control).y, rest);
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"second"}));
}

// A step is the scroll travel (rest y + text height) over the frame count,
// one more when the frame count does not divide the text height.
TEST_F(MarqueeTest, AStepRoundsUpWhenTheFramesDoNotDivideTheTextHeight)
{
    void* control = Make();
    const int height = Text(control)->GetHeight();
    const int travel = RestY(control) + height;
    struct Row {
        const char* what;
        int frames;
        int step;
    };
    const Row rows[] = {
        {"frames divide the height", height, travel / height},
        {"frames do not divide it", height + 1, travel / (height + 1) + 1},
        {"16 frames", 16, travel / 16 + (height % 16 != 0 ? 1 : 0)},
    };
    for (const Row& row : rows) {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetInt(kAnimationFrames, row.frames);
        CallSlot<void>(control, kvltest::kSlotSetProperty, bag.get());
        EXPECT_FALSE(bag->HasInt(kAnimationFrames));
        Batch(control, 1, kSeconds);
        Add(control, 1, "steps", "k");
        const int before = TextAt(control).y;
        CallSlot<void>(control, kScrollStep);
        EXPECT_EQ(before - TextAt(control).y, row.step) << row.what;
    }
    KavioHost::UniqueBag none(KavioHost::NewBag());
    none->SetInt(kAnimationFrames, 0);
    CallSlot<void>(control, kvltest::kSlotSetProperty, none.get());
    const int before = TextAt(control).y;
    CallSlot<void>(control, kScrollStep);
    EXPECT_EQ(TextAt(control).y, before) << "no frames, no step";
}

// A paint between two steps draws the text where the scroll has taken it and
// leaves the scroll going on from there; at rest a paint puts it at its rest
// position for the control's size.
TEST_F(MarqueeTest, ADrawBetweenScrollStepsDoesNotUndoTheScroll)
{
    void* control = Make();
    Batch(control, 1, kSeconds);
    Add(control, 1, "scrolling", "k");
    Tick(kRestTicks + 2 * kTicksPerStep);
    const int scrolled = TextAt(control).y;
    ASSERT_LT(scrolled, RestY(control));
    KavioHost::Canvas canvas(400, 120, 0xFFFFFFFF);
    TakeCallLog();
    CallSlot<void>(control, kvltest::kSlotDraw, static_cast<Kavio::IUICanvas*>(&canvas), 100, 50);
    const std::wstring drawn = L"TextLayer1.Draw(" + std::to_wstring(100 + TextAt(control).x) + L"," +
                               std::to_wstring(50 + scrolled) + L")";
    EXPECT_EQ(TakeCallLog({L"TextLayer1.Draw"}), (std::vector<std::wstring>{drawn}));
    Tick(kTicksPerStep);
    EXPECT_LT(TextAt(control).y, scrolled) << "the next step goes on from the scrolled place";

    Tick(14 * kTicksPerStep);
    ASSERT_EQ(TextAt(control).y, RestY(control));
    TakeCallLog();
    CallSlot<void>(control, kvltest::kSlotDraw, static_cast<Kavio::IUICanvas*>(&canvas), 0, 0);
    EXPECT_EQ(TakeCallLog({L"TextLayer1.Draw"}),
              (std::vector<std::wstring>{L"TextLayer1.Draw(" + std::to_wstring(TextAt(control).x) + L"," +
                                         std::to_wstring(RestY(control)) + L")"}));
}

// Hover shows the hover colour (0 included: black), leaving gives the text
// colour back with the arrow; the pointer over the text is a hand.
// SetTextColor(0) changes nothing.
TEST_F(MarqueeTest, HoverColoursAndCursors)
{
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    extra->SetDword(kTextColor, 0x0000C0);
    void* control = Make(extra.get());
    TakeCallLog();
    EXPECT_EQ(Send(control, WM_SETCURSOR), 1);
    EXPECT_EQ(Send(control, WM_MOUSEHOVER), 1);
    EXPECT_EQ(Send(control, WM_MOUSELEAVE), 1);
    EXPECT_EQ(Send(control, WM_MOUSEMOVE), 0);
    EXPECT_EQ(TakeCallLog({L"TextLayer1.SetTextColor", L"CursorManager.SetCursor"}),
              (std::vector<std::wstring>{L"CursorManager.SetCursor(7)", L"TextLayer1.SetTextColor(0x000000)",
                                         L"CursorManager.SetCursor(0)", L"TextLayer1.SetTextColor(0x0000c0)"}));

    KavioHost::UniqueBag hover(KavioHost::NewBag());
    hover->SetDword(kHoverColor, 0x00FF00);
    CallSlot<void>(control, kvltest::kSlotSetProperty, hover.get());
    EXPECT_FALSE(hover->HasDword(kHoverColor));
    CallSlot<void>(control, kSetTextColor, static_cast<COLORREF>(0));
    Send(control, WM_MOUSEHOVER);
    EXPECT_EQ(TakeCallLog({L"TextLayer1.SetTextColor"}), (std::vector<std::wstring>{L"TextLayer1.SetTextColor(0x00ff00)"}));
}

// A release while hovered after a press fires OnAMClickDown with the shown
// item's key, to the bound script and as UI event 0x1100402; a press made
// before the hover still counts; a release without a press fires nothing.
TEST_F(MarqueeTest, AClickHandsTheShownItemsKeyToTheScript)
{
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    extra->SetInt(10, 1);
    extra->SetString(0x400000 + 42, L"on_marquee_click");
    void* control = Make(extra.get());
    Batch(control, 1, kSeconds);
    Add(control, 9, "click me", "news/42");
    const int handle = HandleOf(control);
    struct Row {
        const char* what;
        std::vector<UINT> messages;
        bool fires;
    };
    const Row rows[] = {
        {"down and up while hovered", {WM_MOUSEHOVER, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSELEAVE}, true},
        {"up without a press", {WM_MOUSEHOVER, WM_LBUTTONUP, WM_MOUSELEAVE}, false},
        {"pressed outside, released hovered", {WM_LBUTTONDOWN, WM_MOUSEHOVER, WM_LBUTTONUP, WM_MOUSELEAVE}, true},
        {"released after leaving", {WM_MOUSEHOVER, WM_LBUTTONDOWN, WM_MOUSELEAVE, WM_LBUTTONUP}, false},
    };
    for (const Row& row : rows) {
        services.Dispatcher().Clear();
        TakeCallLog();
        for (UINT message : row.messages)
            Send(control, message);
        const bool notified = !TakeCallLog({L"LayerManager.NotifyEvent(" + std::to_wstring(handle) + L",0x1100402)"}).empty();
        EXPECT_EQ(notified, row.fires) << row.what;
        ASSERT_EQ(services.Dispatcher().Calls().size(), row.fires ? 1u : 0u) << row.what;
        if (!row.fires)
            continue;
        const KavioHost::ScriptCall& call = services.Dispatcher().Calls()[0];
        EXPECT_EQ(call.function, "on_marquee_click");
        EXPECT_EQ(call.format, "ois");
        ASSERT_EQ(call.arguments.size(), 3u);
        EXPECT_EQ(call.arguments[1].number, handle);
        EXPECT_EQ(call.arguments[2].text, "news/42");
    }
    // The pending press of the last row is still there; a clean press and release clears it.
    Send(control, WM_MOUSEHOVER);
    Send(control, WM_LBUTTONUP);
}

// The same through the host's input routing: the pointer coming over the
// marquee hovers it, and a click on it reaches the script.
TEST_F(MarqueeTest, RealInputHoversAndClicksIt)
{
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    extra->SetInt(10, 1);
    extra->SetString(0x400000 + 42, L"on_marquee_click");
    extra->SetDword(kHoverColor, 0x0000FF);
    void* control = Make(extra.get());
    Batch(control, 1, kSeconds);
    Add(control, 1, "routed", "k-routed");
    TakeCallLog();
    LRESULT result = 0;
    const LPARAM over = MAKELPARAM(kPlace.left + 50, kPlace.top + 20);
    host.RouteInput(host.RootWindow(), WM_MOUSEMOVE, 0, over, &result);
    host.RouteInput(host.RootWindow(), WM_LBUTTONDOWN, MK_LBUTTON, over, &result);
    host.RouteInput(host.RootWindow(), WM_LBUTTONUP, 0, over, &result);
    EXPECT_EQ(TakeCallLog({L"TextLayer1.SetTextColor"}), (std::vector<std::wstring>{L"TextLayer1.SetTextColor(0x0000ff)"}));
    ASSERT_EQ(services.Dispatcher().Calls().size(), 1u);
    EXPECT_EQ(services.Dispatcher().Calls()[0].arguments.at(2).text, "k-routed");
    host.RouteInput(host.RootWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(kPlace.left + 50, kPlace.bottom + 30), &result);
    EXPECT_EQ(TakeCallLog({L"TextLayer1.SetTextColor"}), (std::vector<std::wstring>{L"TextLayer1.SetTextColor(0x000000)"}));
}

// Left alignment puts the text at the margin whatever the width; a centred
// text wider than the control starts at the margin too.
TEST_F(MarqueeTest, AlignmentAndWideTextsStartAtTheMargin)
{
    void* control = Make();
    CallSlot<void>(control, kSetAlignment, 1);
    Batch(control, 1, kSeconds);
    Add(control, 1, "short", "k");
    EXPECT_EQ(TextAt(control).x, 5);
    CallSlot<void>(control, kSetAlignment, 0);
    Batch(control, 1, kSeconds);
    Add(control, 1, "short", "k");
    EXPECT_EQ(TextAt(control).x, (300 - Text(control)->GetWidth() - 10) / 2 + 5);
    const std::string wide(120, 'W');
    Batch(control, 1, kSeconds);
    Add(control, 1, wide.c_str(), "k");
    ASSERT_GE(Text(control)->GetWidth(), 290) << "cut to the layout width at most";
    EXPECT_EQ(TextAt(control).x, 5);
}

// A commit through its slot takes twenty items at most, whatever count was
// announced, and cycles through those only.
TEST_F(MarqueeTest, ACommitTakesTwentyItemsAtMost)
{
    void* control = Make();
    Batch(control, 30, kSeconds);
    for (int i = 0; i < 20; ++i)
        Add(control, i, ("item " + std::to_string(i)).c_str(), "k");
    Shown();
    CallSlot<void>(control, kCommitItems);
    for (int i = 0; i < 20; ++i)
        Cycle();
    const std::vector<std::wstring> shown = Shown();
    ASSERT_EQ(shown.size(), 21u);
    EXPECT_EQ(shown.front(), L"item 0");
    EXPECT_EQ(shown[19], L"item 19");
    EXPECT_EQ(shown.back(), L"item 0");
}

TEST_F(MarqueeTest, WithoutAClockTheFirstItemStays)
{
    host.SetClockAvailable(false);
    void* control = Make();
    Batch(control, 2, kSeconds);
    Add(control, 1, "stays", "k1");
    Add(control, 2, "never", "k2");
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
    Cycle();
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Static", L"stays"}));
}

// Finalised (through its slot), the marquee leaves the clock and takes its
// text layer out of the layer host; the release after it gives the part back.
TEST_F(MarqueeTest, FinalisationLeavesTheClockAndTheLayerHost)
{
    void* control = Make();
    Batch(control, 1, kSeconds);
    Add(control, 1, "bye", "k");
    ASSERT_EQ(host.Clock().ListenerCount(), 1);
    ASSERT_EQ(host.RootLayerHost().LayerCount(), 1);
    CallSlot<void>(control, kFinalize);
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
    EXPECT_EQ(host.RootLayerHost().LayerCount(), 0);
    Release(control);
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
    EXPECT_EQ(host.RootLayerHost().LayerCount(), 0);
    EXPECT_EQ(LiveFactoryParts(), 0);
    Cycle();
}
