// The image box on the stand-in host: its description, its slots, and the
// size rule that keeps the control as large as its picture, seen through the
// control's rectangle and the image box part's calls in the call log.
#include "controls/imagebox/ImageBox.h"

#include "host/factory/KavFactControl.h"
#include "host/log/CallLog.h"
#include "host/ui/Canvas.h"
#include "host/ui/HostBag.h"
#include "tests/controlfixture/ControlFixture.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/SlotCall.h"

#include <kavio/ControlCore.h>

#include <gtest/gtest.h>

using kvltest::CallSlot;
using kvltest::TakeCallLog;

namespace {

constexpr unsigned kImageBoxId = 0x01F00008;
enum ImageBoxSlot { kSetImage = 65, kSetImageEx = 66, kFinalize = 72, kGetDLLRegistry = 73 };
enum CoreSlot { kHitTest = 4, kHandleMessage = 5, kGetLayerCount = 10 };
constexpr unsigned kImagePath = 0x1100700;
constexpr unsigned kAutoSize = 0x1100701;
constexpr RECT kPlace = {30, 20, 130, 60};

void RegisterOnce()
{
    static const bool registered = [] {
        Kavio::RegisterImageBox();
        return true;
    }();
    (void)registered;
}

class ImageBoxTest : public kvltest::ControlFixture {
protected:
    ImageBoxTest()
    {
        RegisterOnce();
        small = kvltest::WriteBitmap(L"kvl_imagebox_small.bmp", 24, 16, RGB(200, 0, 0));
        wide = kvltest::WriteBitmap(L"kvl_imagebox_wide.bmp", 40, 10, RGB(0, 0, 200));
    }

    void* Make(Kavio::IVariableParam* extra = nullptr) { return MakeCreated(kImageBoxId, kPlace, extra); }

    static void* Core(void* control)
    {
        auto* box = static_cast<Kavio::CImageBox*>(static_cast<Kavio::IImageBox*>(static_cast<Kavio::IComponent*>(control)));
        return static_cast<Kavio::IControlCore*>(box);
    }

    void SetBag(void* control, Kavio::IVariableParam* bag)
    {
        CallSlot<void>(control, kvltest::kSlotSetProperty, bag);
    }

    static int SizeRuleRuns(const std::vector<std::wstring>& calls)
    {
        int runs = 0;
        for (const std::wstring& call : calls)
            runs += call.rfind(L"ImageBox1.SetDisplaySize(", 0) == 0 ? 1 : 0;
        return runs;
    }

    std::wstring small;
    std::wstring wide;
};

RECT At(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

void ExpectRect(RECT actual, RECT expected, const char* what)
{
    EXPECT_TRUE(EqualRect(&actual, &expected) != 0)
        << what << ": (" << actual.left << "," << actual.top << "," << actual.right << "," << actual.bottom
        << "), expected (" << expected.left << "," << expected.top << "," << expected.right << "," << expected.bottom
        << ")";
}

} // namespace

TEST_F(ImageBoxTest, DescribesItselfAsTheTableGivesIt)
{
    std::wstring category;
    EXPECT_EQ(kvltest::DescribedName(kImageBoxId, &category), L"ImageBox");
    EXPECT_EQ(category, L"自定义控件");
    EXPECT_EQ(kvltest::DescribedItems(kImageBoxId), (std::vector<kvltest::DescribedItem>{
                                                        {0x1100700, 1, L"ImagePath", 0, L"resfile", L""},
                                                        {0x1100701, 5, L"AutoSize", 0, L"bool", L"false"},
                                                    }));
}

// Slots 67-71 take their arguments and answer 0 or nothing; the framework's
// three follow.
TEST_F(ImageBoxTest, AnswersAsTheImageBoxAtEverySlot)
{
    void* control = New(kImageBoxId);
    EXPECT_EQ(CallSlot<unsigned>(control, kvltest::kSlotGetTypeID), kImageBoxId);
    EXPECT_STREQ(CallSlot<const wchar_t*>(control, kvltest::kSlotGetInterfaceName), L"IImageBox");
    EXPECT_EQ(CallSlot<int>(control, 67), 0);
    EXPECT_EQ(CallSlot<int>(control, 68, 5), 0);
    EXPECT_EQ(CallSlot<int>(control, 69), 0);
    CallSlot<void>(control, 70, 5);
    CallSlot<void>(control, 71);
    wchar_t registry[64] = L"";
    CallSlot<void>(control, kGetDLLRegistry, L"C:\\kvl", registry, 64);
    EXPECT_STREQ(registry, L"C:\\kvl");
    EXPECT_EQ(TakeCallLog({L"Factory.CreateComponent"}), (std::vector<std::wstring>{L"Factory.CreateComponent(214,)"}));
}

// The first bag's picture sizes the control and the part; the part is the
// control's one layer, at the control's place. Later pictures resize it.
TEST_F(ImageBoxTest, TheControlTakesTheSizeOfEachPicture)
{
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    extra->SetString(kImagePath, small.c_str());
    void* control = Make(extra.get());
    ExpectRect(RectOf(control), At(30, 20, 24, 16), "first picture");
    EXPECT_EQ(CallSlot<int>(Core(control), kGetLayerCount), 1);
    KavioHost::LayerHost& layers = host.RootLayerHost();
    ASSERT_EQ(layers.LayerCount(), 1);
    EXPECT_EQ(layers.PositionOf(layers.LayerAt(0)).x, 30);
    EXPECT_EQ(layers.PositionOf(layers.LayerAt(0)).y, 20);

    TakeCallLog();
    EXPECT_EQ(CallSlot<int>(control, kSetImage, wide.c_str()), 1);
    ExpectRect(RectOf(control), At(30, 20, 40, 10), "SetImage");
    // The rule's move changes the rectangle: the rule runs once more from
    // OnRectChanged and finds the size it has.
    EXPECT_EQ(TakeCallLog({L"ImageBox1.SetImage", L"ImageBox1.SetDisplaySize"}),
              (std::vector<std::wstring>{L"ImageBox1.SetImage(" + wide + L")", L"ImageBox1.SetDisplaySize(1,40,10)",
                                         L"ImageBox1.SetDisplaySize(1,40,10)"}));

    const int path = static_cast<int>(reinterpret_cast<INT_PTR>(small.c_str()));
    EXPECT_EQ(CallSlot<int>(control, kSetImageEx, path, 0), 1);
    ExpectRect(RectOf(control), At(30, 20, 24, 16), "SetImageEx");
    EXPECT_EQ(TakeCallLog({L"ImageBox1.SetImageEx"}), (std::vector<std::wstring>{L"ImageBox1.SetImageEx(" + small + L",0)"}));

    // A path the part refuses changes nothing, and its 0 is handed back.
    EXPECT_EQ(CallSlot<int>(control, kSetImage, L"C:\\no such picture.bmp"), 0);
    ExpectRect(RectOf(control), At(30, 20, 24, 16), "refused picture");
    EXPECT_EQ(SizeRuleRuns(TakeCallLog()), 0);

    // Drawn on a canvas at (x, y): the picture itself.
    KavioHost::Canvas canvas(80, 60, 0xFFFFFFFF);
    CallSlot<int>(control, kSetImage, small.c_str());
    CallSlot<void>(control, kvltest::kSlotDraw, static_cast<Kavio::IUICanvas*>(&canvas), 5, 7);
    EXPECT_EQ(canvas.Pixel(5, 7) & 0xFFFFFF, 0xC80000u);
    EXPECT_EQ(canvas.Pixel(28, 22) & 0xFFFFFF, 0xC80000u);
    EXPECT_EQ(canvas.Pixel(29, 22) & 0xFFFFFF, 0xFFFFFFu);
}

// Whoever resizes the control, the picture's size comes back at once; the
// position is the host's.
TEST_F(ImageBoxTest, AMoveToAnotherSizeIsUndoneButThePositionStays)
{
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    extra->SetString(kImagePath, small.c_str());
    void* control = Make(extra.get());
    RECT elsewhere = At(50, 40, 200, 100);
    TakeCallLog();
    CallSlot<int>(control, kvltest::kSlotMove, &elsewhere);
    ExpectRect(RectOf(control), At(50, 40, 24, 16), "moved");
    EXPECT_EQ(SizeRuleRuns(TakeCallLog()), 2) << "once for the move, once for the move back, which changes nothing";
}

// Each change of AutoSize runs the size rule; setting the value it has does
// not. The entry is taken out of the bag, the picture's path left in it, and
// a bag with both sets the picture first. Without a picture the control is
// already as small as the part (0 x 0) once its rectangle was set.
TEST_F(ImageBoxTest, EachChangeOfAutoSizeSizesTheControlAgain)
{
    void* control = Make();
    struct Row {
        const char* what;
        int autoSize;
        int runs;
    };
    const Row rows[] = {{"on", 1, 1}, {"on again", 7, 0}, {"off", 0, 1}, {"off again", 0, 0}, {"on as -1", -1, 1}};
    for (const Row& row : rows) {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetInt(kAutoSize, row.autoSize);
        TakeCallLog();
        SetBag(control, bag.get());
        EXPECT_EQ(SizeRuleRuns(TakeCallLog()), row.runs) << row.what;
        EXPECT_FALSE(bag->HasInt(kAutoSize)) << row.what;
    }

    KavioHost::UniqueBag both(KavioHost::NewBag());
    both->SetString(kImagePath, wide.c_str());
    both->SetInt(kAutoSize, 0);
    TakeCallLog();
    SetBag(control, both.get());
    EXPECT_EQ(TakeCallLog({L"ImageBox1.SetImage", L"ImageBox1.SetDisplaySize"}),
              (std::vector<std::wstring>{L"ImageBox1.SetImage(" + wide + L")", L"ImageBox1.SetDisplaySize(1,40,10)",
                                         L"ImageBox1.SetDisplaySize(1,40,10)", L"ImageBox1.SetDisplaySize(1,40,10)"}))
        << "the picture (and the move it makes), then AutoSize";
    EXPECT_TRUE(both->HasString(kImagePath));
    ExpectRect(RectOf(control), At(30, 20, 40, 10), "picture and AutoSize");
}

// The part shows nothing after a picture it could not read: the control
// becomes as small as that when the size rule runs next.
TEST_F(ImageBoxTest, AnEmptyPictureMakesTheControlEmpty)
{
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    extra->SetString(kImagePath, small.c_str());
    void* control = Make(extra.get());
    CallSlot<int>(control, kSetImage, L"C:\\missing.bmp");
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetInt(kAutoSize, 1);
    SetBag(control, bag.get());
    ExpectRect(RectOf(control), At(30, 20, 0, 0), "empty picture");
}

TEST_F(ImageBoxTest, WithoutAnImageBoxPartThereIsNothingToShow)
{
    SetFactorySwitch(KAVFACT_PART_CREATION_NULL, 1);
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    extra->SetString(kImagePath, small.c_str());
    extra->SetInt(kAutoSize, 1);
    void* control = Make(extra.get());
    ExpectRect(RectOf(control), kPlace, "no part");
    EXPECT_EQ(CallSlot<int>(Core(control), kGetLayerCount), 0);
    EXPECT_EQ(CallSlot<int>(control, kSetImage, small.c_str()), 0);
    EXPECT_EQ(CallSlot<int>(control, kSetImageEx, static_cast<int>(reinterpret_cast<INT_PTR>(small.c_str())), 0), 0);
    RECT elsewhere = At(0, 0, 10, 10);
    CallSlot<int>(control, kvltest::kSlotMove, &elsewhere);
    ExpectRect(RectOf(control), elsewhere, "moved without a part");
}

// Messages are taken out of the bag and answered 0; the pointer never hits
// the control itself.
TEST_F(ImageBoxTest, TakesMessagesOutOfTheBagAndTheHitTestAnswersZero)
{
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    extra->SetString(kImagePath, small.c_str());
    void* control = Make(extra.get());
    KavioHost::UniqueBag message(KavioHost::NewBag());
    message->SetInt(0, WM_LBUTTONDOWN);
    message->SetDword(1, MK_LBUTTON);
    message->SetDword(2, MAKELPARAM(3, 4));
    EXPECT_EQ(CallSlot<BOOL>(Core(control), kHandleMessage, message.get()), 0);
    EXPECT_FALSE(message->HasInt(0));
    EXPECT_FALSE(message->HasDword(1));
    EXPECT_FALSE(message->HasDword(2));
    EXPECT_EQ(CallSlot<BOOL>(Core(control), kHitTest, 3, 4, 0), 0);
}

// Finalised (through its slot) or released, the control takes its layer out
// of the layer host before the part goes.
TEST_F(ImageBoxTest, FinalisationLeavesNoLayerInTheLayerHost)
{
    KavioHost::UniqueBag extra(KavioHost::NewBag());
    extra->SetString(kImagePath, small.c_str());
    void* control = Make(extra.get());
    ASSERT_EQ(host.RootLayerHost().LayerCount(), 1);
    CallSlot<void>(control, kFinalize);
    EXPECT_EQ(host.RootLayerHost().LayerCount(), 0);
    Release(control);
    EXPECT_EQ(host.RootLayerHost().LayerCount(), 0);
    EXPECT_EQ(LiveFactoryParts(), 0);
}
