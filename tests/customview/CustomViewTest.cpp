// The custom view (0x01F0000E) made by the stand-in host from KVLCustom.dll,
// as a list makes its rows: its draw layer and cursor from the stand-in
// factory, a recording draw callback plugged in through slot 65, messages
// delivered by the host (and posted for real to its window), painting by the
// host's layer host.
#include "tests/list/LibraryHost.h"

#include <kavio/Canvas.h>
#include <kavio/ControlCore.h>
#include <kavio/CustomView.h>
#include <kavio/HostParts.h>

#include "host/ui/Canvas.h"
#include "host/ui/LayerHost.h"

using kvltest::CallSlot;
using kvltest::TakeCallLog;
using listtest::LibraryHost;

namespace {

const unsigned kCustomView = 0x01F0000E;
enum Slot { kGetTypeID = 47, kMove = 20, kGetInterfaceName = 62, kSetDrawEvt = 65, kSetItemIndex = 66,
            kSetCursor = 67, kIsPressed = 68, kFinalize = 69 };
enum CoreSlot { kGetFirstLayer = 11 };
const COLORREF kPaint = RGB(200, 30, 40);

// Logs as "DrawEvt." and answers `redraw` to every message; paints its clip.
class RecordingDrawEvt final : public Kavio::IDrawEvt {
public:
    int redraw = 0;

    int OnDraw(Kavio::IUICanvas* canvas, int x, int y, BYTE alpha, RECT* clip) override
    {
        KavioHost::LogCall(L"DrawEvt", L"OnDraw(%d,%d,%d,%ld,%ld,%ld,%ld)", x, y, alpha, clip->left, clip->top,
                           clip->right, clip->bottom);
        canvas->FillRect(clip, kPaint, 255);
        return 0;
    }
    int OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        KavioHost::LogCall(L"DrawEvt", L"OnMessage(0x%04X,%u,0x%08lX)", message, static_cast<unsigned>(wParam),
                           static_cast<unsigned long>(lParam));
        return redraw;
    }
};

class CustomViewTest : public ::testing::Test {
protected:
    void Make(RECT rect = RECT{10, 20, 110, 70})
    {
        handle = library.Make(kCustomView, L"row", 0, rect);
        ASSERT_NE(handle, 0);
        view = library.Lib()->GetControl(handle);
        core = library.Host().LayerManager()->GetCore(handle);
    }
    void Plug() { CallSlot<void>(view, kSetDrawEvt, static_cast<Kavio::IDrawEvt*>(&callback)); }
    int Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        LRESULT result = 0;
        return library.Host().LayerManager()->SendMessage(message, wParam, lParam, &result, handle);
    }
    void* DrawLayer() { return CallSlot<void*>(core, kGetFirstLayer); }
    std::wstring LayerId() { return kvltest::Hex(DrawLayer()); }
    DWORD Pixel(int x, int y)
    {
        library.Host().RootLayerHost().Paint();
        return library.Host().RootLayerHost().Surface().Pixel(x, y) & 0xFFFFFF;
    }
    static DWORD Bgr(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

    LibraryHost library{300, 200};
    RecordingDrawEvt callback;
    int handle = 0;
    Kavio::IControl* view = nullptr;
    Kavio::IControlCore* core = nullptr;
};

} // namespace

TEST(CustomViewDescription, TheModuleDescribesTheComponentOnly)
{
    LibraryHost library(10, 10);
    const LibraryHost::Description description = library.Describe(kCustomView);
    EXPECT_EQ(description.name, L"CustomView");
    EXPECT_EQ(description.category, L"自定义VIEW");
    EXPECT_TRUE(description.items.empty());
}

// Made by the host: the draw layer, then the cursor factory, from the
// factory; the view listens to the layer, which lies on top of the view's
// layers at its origin, visible and of the view's size.
TEST_F(CustomViewTest, TheHostMakesItWithItsDrawLayerOnTop)
{
    Make();
    EXPECT_EQ(CallSlot<unsigned>(view, kGetTypeID), kCustomView);
    EXPECT_STREQ(CallSlot<const wchar_t*>(view, kGetInterfaceName), L"ICustomView");
    const auto calls = TakeCallLog({L"Factory.CreateComponent", L"CustomDrawLayer1.", L"LayerHost.InsertLayerAfter"});
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], L"Factory.CreateComponent(861,)");
    EXPECT_EQ(calls[1], L"CustomDrawLayer1.SetHostFlag(0)");
    EXPECT_EQ(calls[2], L"Factory.CreateComponent(408,null)");
    EXPECT_EQ(calls[3], L"CustomDrawLayer1.AddDrawListener(listener,0)");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), L"CustomDrawLayer1.SetSize(100,50)"), 1);
    EXPECT_GE(std::count(calls.begin(), calls.end(), L"CustomDrawLayer1.SetVisible(1)"), 1);
    KavioHost::LayerHost& layers = library.Host().RootLayerHost();
    ASSERT_NE(DrawLayer(), nullptr);
    const int index = layers.IndexOf(static_cast<Kavio::ILayer*>(DrawLayer()));
    ASSERT_GE(index, 0);
    EXPECT_EQ(layers.PositionOf(layers.LayerAt(index)).x, 10);
    EXPECT_EQ(layers.PositionOf(layers.LayerAt(index)).y, 20);
}

// The layer's paint requests reach the callback with the layer's place, its
// alpha and a copy of its clip; without a callback nothing is painted.
TEST_F(CustomViewTest, TheDrawLayerPaintsThroughTheCallback)
{
    Make();
    const DWORD background = Pixel(50, 40);
    EXPECT_NE(background, Bgr(kPaint));
    Plug();
    TakeCallLog();
    EXPECT_EQ(Pixel(50, 40), Bgr(kPaint));
    EXPECT_EQ(TakeCallLog({L"DrawEvt.OnDraw"}), (std::vector<std::wstring>{L"DrawEvt.OnDraw(10,20,255,10,20,110,70)"}));
    EXPECT_EQ(Pixel(5, 40), background) << "outside the view";
    CallSlot<void>(view, kSetDrawEvt, static_cast<Kavio::IDrawEvt*>(nullptr));
    EXPECT_EQ(Pixel(50, 40), background);
}

// A message for which the callback answers 0 redraws nothing; a nonzero
// answer redraws the view once. Without a callback messages are not looked at.
TEST_F(CustomViewTest, TheCallbacksAnswerDecidesTheRedraw)
{
    Make();
    EXPECT_EQ(Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 4)), 0);
    Plug();
    const std::wstring invalidate = L"LayerHostLock.InvalidateLayer(" + LayerId() + L")";
    TakeCallLog();
    EXPECT_EQ(Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 4)), 0);
    auto calls = TakeCallLog({L"DrawEvt.OnMessage", L"LayerHostLock.InvalidateLayer"});
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"DrawEvt.OnMessage(0x0200,0,0x00040003)"}));
    callback.redraw = 1;
    Send(WM_KEYDOWN, 65, 0);
    calls = TakeCallLog({L"DrawEvt.OnMessage", L"LayerHostLock.InvalidateLayer"});
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"DrawEvt.OnMessage(0x0100,65,0x00000000)", invalidate}));
}

// WM_SETCURSOR goes to the callback first; then the view's cursor is shown
// and the message counts as handled. Setting the same cursor asks nothing of
// the factory; a new one is shown at once.
TEST_F(CustomViewTest, TheCursorIsTheOnesTheOwnerChose)
{
    Make();
    Plug();
    TakeCallLog();
    EXPECT_EQ(Send(WM_SETCURSOR, 0, HTCLIENT), 1);
    EXPECT_EQ(TakeCallLog({L"DrawEvt.", L"CursorFactory1.SetCursor"}),
              (std::vector<std::wstring>{L"DrawEvt.OnMessage(0x0020,0,0x00000001)", L"CursorFactory1.SetCursor(1)"}));
    CallSlot<void>(view, kSetCursor, 1);
    EXPECT_TRUE(TakeCallLog({L"CursorFactory1."}).empty());
    CallSlot<void>(view, kSetCursor, 7);
    EXPECT_EQ(TakeCallLog({L"CursorFactory1."}), (std::vector<std::wstring>{L"CursorFactory1.SetCursor(7)"}));
    CallSlot<void>(view, kSetItemIndex, 12);
    EXPECT_EQ(Send(WM_SETCURSOR, 0, HTCLIENT), 1);
    EXPECT_EQ(TakeCallLog({L"CursorFactory1."}), (std::vector<std::wstring>{L"CursorFactory1.SetCursor(7)"}));
}

// A press posted to the window takes the capture and the view is pressed;
// the release gives the capture back.
TEST_F(CustomViewTest, APressHoldsTheCaptureUntilTheRelease)
{
    const HWND window = library.Host().CreateRootWindow(L"view");
    if (!window)
        GTEST_SKIP() << "no display";
    Make();
    Plug();
    auto post = [&](UINT message, WPARAM wParam) {
        PostMessageW(window, message, wParam, MAKELPARAM(30, 30));
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    };
    EXPECT_EQ(CallSlot<BOOL>(view, kIsPressed), 0);
    post(WM_LBUTTONDOWN, MK_LBUTTON);
    EXPECT_EQ(CallSlot<BOOL>(view, kIsPressed), 1);
    EXPECT_EQ(library.Host().LayerManager()->GetCapture(), handle);
    post(WM_LBUTTONUP, 0);
    EXPECT_EQ(CallSlot<BOOL>(view, kIsPressed), 0);
    EXPECT_EQ(library.Host().LayerManager()->GetCapture(), 0);
    const auto heard = TakeCallLog({L"DrawEvt.OnMessage(0x020"});
    EXPECT_EQ(heard, (std::vector<std::wstring>{L"DrawEvt.OnMessage(0x0201,1,0x000A0014)",
                                                L"DrawEvt.OnMessage(0x0202,0,0x000A0014)"}));
}

// A move to the same rectangle leaves the layer's size; a new size resizes
// it and puts it back at the view's origin, after the core moved it.
TEST_F(CustomViewTest, OnlyANewRectangleResizesTheLayer)
{
    Make();
    TakeCallLog();
    RECT same = {10, 20, 110, 70};
    CallSlot<int>(view, kMove, &same);
    EXPECT_TRUE(TakeCallLog({L"CustomDrawLayer1.SetSize"}).empty());
    RECT bigger = {10, 20, 150, 90};
    CallSlot<int>(view, kMove, &bigger);
    const auto calls = TakeCallLog({L"CustomDrawLayer1.SetSize", L"LayerHost.MoveLayer(" + LayerId()});
    const std::wstring move = L"LayerHost.MoveLayer(" + LayerId() + L",10,20,1,1)";
    EXPECT_EQ(calls, (std::vector<std::wstring>{move, L"CustomDrawLayer1.SetSize(140,70)", move}));
}

// Destroyed by the host: the view leaves the layer's listeners, the layer
// leaves the layer host, then the cursor factory and the layer are released.
TEST_F(CustomViewTest, FinalisationTakesTheLayerOutBeforeItIsReleased)
{
    Make();
    Plug();
    const std::wstring layer = LayerId();
    TakeCallLog();
    library.Lib()->DestroyChild(handle);
    const auto calls = TakeCallLog({L"CustomDrawLayer1.RemoveDrawListener", L"LayerHost.RemoveLayer",
                                    L"CustomDrawLayer1.Release", L"CursorFactory1.Release"});
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"CustomDrawLayer1.RemoveDrawListener(listener)",
                                                L"LayerHost.RemoveLayer(" + layer + L")", L"CursorFactory1.Release(0)",
                                                L"CustomDrawLayer1.Release(0)"}));
    EXPECT_EQ(library.Host().RootLayerHost().LayerCount(), 0);
    library.Host().RootLayerHost().Paint();
}

// Slot 69 finalises at once, as the scaffolding's finalisation; the host's
// release afterwards does not finalise again. GetDLLRegistry follows it.
TEST_F(CustomViewTest, TheFinalisationSlotFollowsTheViewsOwnSlots)
{
    Make();
    wchar_t registry[64] = L"";
    CallSlot<void>(view, kFinalize + 1, L"C:\\settings", registry, 64);
    EXPECT_STREQ(registry, L"C:\\settings");
    TakeCallLog();
    CallSlot<void>(view, kFinalize);
    EXPECT_EQ(TakeCallLog({L"CustomDrawLayer1.RemoveDrawListener", L"LayerHost.RemoveLayer"}).size(), 2u);
    library.Lib()->DestroyChild(handle);
    EXPECT_TRUE(TakeCallLog({L"CustomDrawLayer1.RemoveDrawListener"}).empty());
}

// Without a draw layer from the factory the view has no layer and paints
// nothing; messages still reach the callback; a cursor is kept, not shown.
TEST_F(CustomViewTest, WithoutPartsItStillHearsItsMessages)
{
    listtest::SetFactorySwitch(KAVFACT_PART_CREATION_NULL, 1);
    Make();
    listtest::SetFactorySwitch(KAVFACT_PART_CREATION_NULL, 0);
    Plug();
    EXPECT_EQ(DrawLayer(), nullptr);
    TakeCallLog();
    CallSlot<void>(view, kSetCursor, 7);
    EXPECT_EQ(Send(WM_SETCURSOR, 0, HTCLIENT), 1);
    EXPECT_EQ(TakeCallLog({L"DrawEvt.", L"CursorFactory"}),
              (std::vector<std::wstring>{L"DrawEvt.OnMessage(0x0020,0,0x00000001)"}));
    library.Lib()->DestroyChild(handle);
}
