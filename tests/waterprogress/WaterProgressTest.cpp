// The water progress on the stand-in host: its description and slots, the
// percentage texts, the water level and the placement of wave and texts,
// pause and resume, its properties, and where the layers are after release.
#include "controls/waterprogress/WaterProgress.h"

#include "host/log/CallLog.h"
#include "host/ui/HostBag.h"
#include "tests/controlfixture/ControlFixture.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/SlotCall.h"

#include <kavio/ControlCore.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using kvltest::CallSlot;
using kvltest::TakeCallLog;

namespace {

constexpr unsigned kWaterProgressId = 0x01F0000B;
enum WaterSlot { kSetPercent = 65, kPause = 66, kResume = 67, kFinalize = 68, kGetDLLRegistry = 69 };
enum CoreSlot { kHitTest = 4, kHandleMessage = 5 };
constexpr RECT kPlace = {40, 20, 200, 120}; // 160 x 100

void RegisterOnce()
{
    static const bool registered = [] {
        Kavio::RegisterWaterProgress();
        return true;
    }();
    (void)registered;
}

// The five layers in the layer host, bottom to top.
enum Layer { kWater, kWave, kInteger, kFraction, kLabel };

class WaterProgressTest : public kvltest::ControlFixture {
protected:
    WaterProgressTest() { RegisterOnce(); }

    void* Make(Kavio::IVariableParam* extra = nullptr) { return MakeCreated(kWaterProgressId, kPlace, extra); }

    static void* Core(void* control)
    {
        auto* water = static_cast<Kavio::CWaterProgress*>(
            static_cast<Kavio::IWaterProgress*>(static_cast<Kavio::IComponent*>(control)));
        return static_cast<Kavio::IControlCore*>(water);
    }
    Kavio::ILayer* LayerOf(Layer layer) { return host.RootLayerHost().LayerAt(static_cast<int>(layer)); }
    // Relative to the control.
    POINT At(Layer layer)
    {
        const POINT at = host.RootLayerHost().PositionOf(LayerOf(layer));
        return POINT{at.x - kPlace.left, at.y - kPlace.top};
    }
    bool Visible(Layer layer) { return LayerOf(layer)->IsVisible() != 0; }
    std::vector<bool> Visibility()
    {
        return {Visible(kWater), Visible(kWave), Visible(kInteger), Visible(kFraction), Visible(kLabel)};
    }
    static void SetPercent(void* control, float percent) { CallSlot<void>(control, kSetPercent, percent); }
    static int Layouts(const std::vector<std::wstring>& calls)
    {
        int count = 0;
        for (const std::wstring& call : calls)
            count += call.rfind(L"BGLayer1.SetSize(", 0) == 0 ? 1 : 0;
        return count;
    }
    std::vector<std::wstring> LoggedLines()
    {
        std::vector<std::wstring> lines;
        for (const KavioHost::LoggedLine& line : services.Logger().Lines())
            lines.push_back(std::to_wstring(line.level) + L":" + line.text);
        services.Logger().Clear();
        return lines;
    }
};

} // namespace

TEST_F(WaterProgressTest, DescribesItselfAsTheTableGivesIt)
{
    std::wstring category;
    EXPECT_EQ(kvltest::DescribedName(kWaterProgressId, &category), L"WaterProgress");
    EXPECT_EQ(category, L"自定义控件");
    EXPECT_EQ(kvltest::DescribedItems(kWaterProgressId), (std::vector<kvltest::DescribedItem>{
                                                             {0x101A00, 15, L"TextColor", 0, L"color", L""},
                                                             {0x101A03, 8, L"TextFont", 0, L"font", L""},
                                                             {0x100010, 7, L"Background", 0, L"imageset", L"COLOR:0x10AD4B;"},
                                                             {0x100A00, 1, L"Image", 0, L"string", L""},
                                                             {0x100007, 3, L"Alpha", 0, L"int", L"255"},
                                                         }));
}

// Its parts in their order; the integer text's font three units further
// down the height scale at normal weight, the label's one unit back; the
// label's text.
TEST_F(WaterProgressTest, AnswersAsTheWaterProgressAndMakesItsFiveParts)
{
    void* control = New(kWaterProgressId);
    EXPECT_EQ(CallSlot<unsigned>(control, kvltest::kSlotGetTypeID), kWaterProgressId);
    EXPECT_STREQ(CallSlot<const wchar_t*>(control, kvltest::kSlotGetInterfaceName), L"IWaterProgress");
    wchar_t registry[64] = L"";
    CallSlot<void>(control, kGetDLLRegistry, L"C:\\kvl", registry, 64);
    EXPECT_STREQ(registry, L"C:\\kvl");
    EXPECT_EQ(TakeCallLog({L"Factory.CreateComponent", L"TextLayer1.SetFont", L"TextLayer3.SetFont",
                           L"TextLayer3.SetText"}),
              (std::vector<std::wstring>{
                  L"Factory.CreateComponent(16777221,)", L"Factory.CreateComponent(16777221,)",
                  L"Factory.CreateComponent(16777221,)", L"Factory.CreateComponent(392,)",
                  L"Factory.CreateComponent(334,)", L"TextLayer1.SetFont(宋体,-15,400)",
                  L"TextLayer3.SetFont(宋体,-14,400)", L"TextLayer3.SetText(已暂停)"}));
    CallSlot<void>(control, kPause);
    CallSlot<void>(control, kResume);
}

// Created and shown: the layers bottom to top, the label hidden at once, the
// texts of 0 % ("0" and ".00%") in white.
TEST_F(WaterProgressTest, ACreatedProgressShowsTheRunningStateAtZero)
{
    void* control = Make();
    ASSERT_EQ(host.RootLayerHost().LayerCount(), 5);
    EXPECT_EQ(Visibility(), (std::vector<bool>{true, true, true, true, false}));
    const std::vector<std::wstring> calls = TakeCallLog({L"TextLayer1.SetText", L"TextLayer2.SetText",
                                                         L"TextLayer1.SetTextColor"});
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], L"TextLayer1.SetText(0)");
    EXPECT_EQ(calls.back(), L"TextLayer2.SetText(.00%)");
    EXPECT_NE(std::find(calls.begin(), calls.end(), L"TextLayer1.SetTextColor(0xffffff)"), calls.end());
    EXPECT_EQ(CallSlot<BOOL>(Core(control), kHitTest, 5, 5, 0), 0);
}

// The two texts of each value; values outside 0-100, NaN and the infinities
// change nothing.
TEST_F(WaterProgressTest, SetPercentWritesTheIntegerAndTheFractionText)
{
    void* control = Make();
    struct Row {
        const char* what;
        float percent;
        std::vector<std::wstring> texts; // empty: nothing changes
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Row rows[] = {
        {"12.34", 12.34f, {L"TextLayer1.SetText(12)", L"TextLayer2.SetText(.34%)"}},
        {"5.07", 5.07f, {L"TextLayer1.SetText(5)", L"TextLayer2.SetText(.07%)"}},
        {"42.1", 42.1f, {L"TextLayer1.SetText(42)", L"TextLayer2.SetText(.10%)"}},
        {"100", 100.0f, {L"TextLayer1.SetText(100%)", L"TextLayer2.SetText()"}},
        {"99.9999 stores exactly 100", 99.9999f, {L"TextLayer1.SetText(100%)", L"TextLayer2.SetText()"}},
        {"0", 0.0f, {L"TextLayer1.SetText(0)", L"TextLayer2.SetText(.00%)"}},
        {"-1", -1.0f, {}},
        {"100.5", 100.5f, {}},
        {"NaN", nan, {}},
        {"-NaN", -nan, {}},
        {"infinity", infinity, {}},
        {"-infinity", -infinity, {}},
    };
    for (const Row& row : rows) {
        TakeCallLog();
        SetPercent(control, row.percent);
        EXPECT_EQ(TakeCallLog({L"TextLayer1.SetText", L"TextLayer2.SetText"}), row.texts) << row.what;
    }
    TakeCallLog();
    SetPercent(control, 0.0f);
    EXPECT_EQ(Layouts(TakeCallLog()), 0) << "the same value again changes nothing";
}

// The water covers the control and its top edge stands at the level, 2
// pixels lower; the wave rides on it.
TEST_F(WaterProgressTest, TheWaterRisesToThePercentage)
{
    void* control = Make();
    struct Row {
        float percent;
        int top;
    };
    const Row rows[] = {{50.0f, 52}, {0.0f, 102}, {100.0f, 2}, {42.37f, 60}};
    for (const Row& row : rows) {
        SetPercent(control, row.percent);
        EXPECT_EQ(At(kWater).x, 0) << row.percent;
        EXPECT_EQ(At(kWater).y, row.top) << row.percent;
        EXPECT_EQ(LayerOf(kWater)->GetWidth(), 160);
        EXPECT_EQ(LayerOf(kWater)->GetHeight(), 100);
        EXPECT_EQ(At(kWave).y, row.top - LayerOf(kWave)->GetHeight()) << row.percent;
    }
}

// Below 100 % the texts make one centred line whose parts share their
// bottom edge; from 100 % on the whole text is centred and the fraction
// text stands out of view at (W, H).
TEST_F(WaterProgressTest, TheTextsStandCentredAsOneLine)
{
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    void* control = Make(extra.get());
    SetPercent(control, 12.34f);
    const int iw = LayerOf(kInteger)->GetWidth(), ih = LayerOf(kInteger)->GetHeight();
    const int fw = LayerOf(kFraction)->GetWidth(), fh = LayerOf(kFraction)->GetHeight();
    ASSERT_GT(ih, fh) << "the integer text's font is the larger";
    EXPECT_EQ(At(kInteger).x, (160 - iw - fw) / 2);
    EXPECT_EQ(At(kFraction).x, At(kInteger).x + iw);
    EXPECT_EQ(At(kInteger).y, (100 - ih) / 2);
    EXPECT_EQ(At(kFraction).y + fh, At(kInteger).y + ih);

    SetPercent(control, 100.0f);
    EXPECT_EQ(At(kInteger).x, (160 - LayerOf(kInteger)->GetWidth()) / 2);
    EXPECT_EQ(At(kInteger).y, (100 - LayerOf(kInteger)->GetHeight()) / 2);
    EXPECT_EQ(At(kFraction).x, 160);
    EXPECT_EQ(At(kFraction).y, 100);
}

// Paused, only the water and the centred label show; resumed, the wave and
// the texts come back at the current percentage. Each call logs; a second
// Pause does nothing more.
TEST_F(WaterProgressTest, PauseShowsTheLabelAloneAndResumeBringsTheTextsBack)
{
    void* control = Make();
    SetPercent(control, 30.0f);
    LoggedLines();
    TakeCallLog();
    CallSlot<void>(control, kPause);
    CallSlot<void>(control, kPause);
    EXPECT_EQ(LoggedLines(), (std::vector<std::wstring>{L"1:[waterprogress]Pause", L"1:[waterprogress]Pause"}));
    EXPECT_EQ(TakeCallLog({L"StateImageBox1.SetVisible"}), (std::vector<std::wstring>{L"StateImageBox1.SetVisible(0)"}));
    EXPECT_EQ(Visibility(), (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(At(kLabel).x, (160 - LayerOf(kLabel)->GetWidth()) / 2);
    EXPECT_EQ(At(kLabel).y, (100 - LayerOf(kLabel)->GetHeight()) / 2);

    SetPercent(control, 75.0f);
    EXPECT_EQ(At(kWater).y, 100 - 75 + 2) << "the water follows while paused";
    CallSlot<void>(control, kResume);
    CallSlot<void>(control, kResume);
    EXPECT_EQ(LoggedLines(), (std::vector<std::wstring>{L"1:[waterprogress]Resume", L"1:[waterprogress]Resume"}));
    EXPECT_EQ(Visibility(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(At(kWave).y, 27 - LayerOf(kWave)->GetHeight());
}

// A hidden progress only records the state; showing it applies the state,
// tells the wave's state selector, and logs.
TEST_F(WaterProgressTest, AHiddenProgressAppliesItsStateWhenShown)
{
    void* control = Make();
    CallSlot<void>(control, kvltest::kSlotShow, FALSE);
    EXPECT_EQ(Visibility(), (std::vector<bool>{false, false, false, false, false}));
    LoggedLines();
    CallSlot<void>(control, kPause);
    EXPECT_EQ(Visibility(), (std::vector<bool>{false, false, false, false, false}));
    TakeCallLog();
    CallSlot<void>(control, kvltest::kSlotShow, TRUE);
    EXPECT_EQ(Visibility(), (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(TakeCallLog({L"StateImageBox1.SelectState"}), (std::vector<std::wstring>{L"StateImageBox1.SelectState(0)"}));
    EXPECT_EQ(LoggedLines(), (std::vector<std::wstring>{L"1:[waterprogress]Pause", L"1:[waterprogress]ShowLayers,bShow=1"}));
}

// TextColor takes the whole bag to the three texts (TextFont with it);
// BackgroundColor to the water, Image to the wave; Alpha (a byte in the
// boolean kind) is taken out and set on the water last. No layout follows.
TEST_F(WaterProgressTest, PropertiesGoToThePartsThatTakeThem)
{
    void* control = Make();
    struct Row {
        const char* what;
        void (*fill)(Kavio::IVariableParam*);
        std::vector<std::wstring> calls;
    };
    const Row rows[] = {
        {"TextFont alone", [](Kavio::IVariableParam* b) { b->SetString(0x101A03, L"Tahoma,-20"); }, {}},
        {"TextColor and TextFont",
         [](Kavio::IVariableParam* b) {
             b->SetDword(0x101A00, 0x102030);
             b->SetString(0x101A03, L"Tahoma,-20");
         },
         {L"TextLayer1.SetProperties(bag)", L"TextLayer2.SetProperties(bag)", L"TextLayer3.SetProperties(bag)"}},
        {"BackgroundColor", [](Kavio::IVariableParam* b) { b->SetDword(0x20000A, 0x4BAD10); },
         {L"BGLayer1.SetProperties(bag)"}},
        {"Image", [](Kavio::IVariableParam* b) { b->SetString(0x100A00, L"C:\\wave.png"); },
         {L"StateImageBox1.SetProperties(bag)"}},
        {"Alpha with the water's colour",
         [](Kavio::IVariableParam* b) {
             b->SetBool(0x100007, 128);
             b->SetDword(0x20000A, 0x4BAD10);
         },
         {L"BGLayer1.SetProperties(bag)", L"BGLayer1.SetAlpha(128)"}},
    };
    for (const Row& row : rows) {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        row.fill(bag.get());
        TakeCallLog();
        CallSlot<void>(control, kvltest::kSlotSetProperty, bag.get());
        const std::vector<std::wstring> calls = TakeCallLog({L"TextLayer", L"BGLayer1.Set", L"StateImageBox1.SetProperties"});
        std::vector<std::wstring> parts;
        for (const std::wstring& call : calls)
            if (call.find(L".SetProperties(") != std::wstring::npos || call.find(L".SetAlpha(") != std::wstring::npos
                || call.find(L".SetSize(") != std::wstring::npos)
                parts.push_back(call);
        EXPECT_EQ(parts, row.calls) << row.what;
        EXPECT_FALSE(bag->HasBool(0x100007)) << row.what;
    }
    EXPECT_EQ(LayerOf(kInteger)->GetHeight(), LayerOf(kFraction)->GetHeight()) << "TextFont reached both texts";
}

// A pure move leaves the layout alone; a new size lays out again.
TEST_F(WaterProgressTest, OnlyANewSizeLaysOutAgain)
{
    void* control = Make();
    SetPercent(control, 50.0f);
    RECT moved = {60, 30, 220, 130};
    TakeCallLog();
    CallSlot<int>(control, kvltest::kSlotMove, &moved);
    EXPECT_EQ(Layouts(TakeCallLog()), 0);
    RECT taller = {60, 30, 220, 230};
    CallSlot<int>(control, kvltest::kSlotMove, &taller);
    EXPECT_EQ(TakeCallLog({L"BGLayer1.SetSize"}), (std::vector<std::wstring>{L"BGLayer1.SetSize(160,200)"}));
}

// Messages are taken out of their bag and answered 0.
TEST_F(WaterProgressTest, TakesMessagesOutOfTheBag)
{
    void* control = Make();
    KavioHost::UniqueBag message(KavioHost::NewBag());
    message->SetInt(0, WM_LBUTTONDOWN);
    message->SetDword(1, 1);
    message->SetDword(2, 2);
    EXPECT_EQ(CallSlot<BOOL>(Core(control), kHandleMessage, message.get()), 0);
    EXPECT_FALSE(message->HasInt(0) || message->HasDword(1) || message->HasDword(2));
}

// Finalised (through its slot), no layer stays in the layer host; the
// release after it gives the parts back, water first, integer text last.
TEST_F(WaterProgressTest, FinalisationLeavesNoLayerInTheLayerHost)
{
    void* control = Make();
    ASSERT_EQ(host.RootLayerHost().LayerCount(), 5);
    CallSlot<void>(control, kFinalize);
    EXPECT_EQ(host.RootLayerHost().LayerCount(), 0);
    TakeCallLog();
    Release(control);
    EXPECT_EQ(host.RootLayerHost().LayerCount(), 0);
    EXPECT_EQ(LiveFactoryParts(), 0);
    EXPECT_EQ(TakeCallLog({L"BGLayer1.Release", L"StateImageBox1.Release", L"TextLayer1.Release",
                           L"TextLayer2.Release", L"TextLayer3.Release"}),
              (std::vector<std::wstring>{L"BGLayer1.Release(0)", L"StateImageBox1.Release(0)", L"TextLayer3.Release(0)",
                                         L"TextLayer2.Release(0)", L"TextLayer1.Release(0)"}));
}
