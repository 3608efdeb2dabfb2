// The window control: a real window under its parent, placed, shown,
// enabled and destroyed with the part; its layer host paints the layers.
// Needs a display.
#include "tests/host_parts/FactoryFixture.h"
#include "tests/host_ui/Fakes.h"

#include <kavio/VariableParam.h>

#include <kavio/ControlTree.h>
#include <kavio/LayerManager.h>
#include <kavio/UIClock.h>

#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "host/ui/LayerHost.h"

#include <utility>

namespace hostparts {
namespace {

class WinControl : public FactoryTest {
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        m_parent = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr) << "no display?";
        m_part = Create(kWinControl);
        ASSERT_NE(m_part, nullptr);
    }
    void TearDown() override
    {
        if (m_part)
            Release(m_part);
        DestroyWindow(m_parent);
        FactoryTest::TearDown();
    }

    HWND Window() { return CallSlot<HWND>(m_part, 10); }

    HWND m_parent = nullptr;
    void* m_part = nullptr;
};

TEST_F(WinControl, CreatesPlacesShowsAndDestroysItsWindow)
{
    EXPECT_EQ(Window(), nullptr);
    RECT rect{10, 20, 110, 70};
    EXPECT_EQ(CallSlot<int>(m_part, 11, &rect, &rect), 0) << "no window to move yet";

    ASSERT_EQ(CallSlot<int>(m_part, 9, 0x82000000u, 0u, m_parent), 1);
    const HWND window = Window();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetWindow(window, GW_OWNER), m_parent);
    EXPECT_EQ(CallSlot<int>(m_part, 9, 0x82000000u, 0u, m_parent), 0) << "one window per control";

    EXPECT_EQ(CallSlot<int>(m_part, 11, &rect, &rect), 1);
    POINT origin{10, 20};
    ClientToScreen(m_parent, &origin);
    RECT placed{};
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.left, origin.x);
    EXPECT_EQ(placed.top, origin.y);
    EXPECT_EQ(placed.right - placed.left, 100);
    EXPECT_EQ(placed.bottom - placed.top, 50);

    CallSlot<void>(m_part, 12, 5);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(CallSlot<int>(m_part, 14, 0, 0), 1);
    CallSlot<void>(m_part, 12, 0);
    EXPECT_FALSE(IsWindowVisible(window));

    EXPECT_EQ(CallSlot<int>(m_part, 13, 0), 1);
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_EQ(CallSlot<int>(m_part, 13, 1), 1);
    EXPECT_TRUE(IsWindowEnabled(window));

    Release(m_part);
    m_part = nullptr;
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WinControl, LayerHostPaintsTheLayersAtTheWindowSize)
{
    ASSERT_EQ(CallSlot<int>(m_part, 9, 0x82000000u, 0u, m_parent), 1);
    RECT rect{0, 0, 40, 30};
    CallSlot<int>(m_part, 11, &rect, &rect);
    auto* host = static_cast<KavioHost::LayerHost*>(CallSlot<Kavio::ILayerHost*>(m_part, 16));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(static_cast<Kavio::IUpdateLock*>(host), CallSlot<Kavio::IUpdateLock*>(m_part, 17));
    EXPECT_EQ(host->Surface().GetWidth(), 40);
    EXPECT_EQ(host->Surface().GetHeight(), 30);

    void* background = Create(kBackground);
    void* layer = static_cast<char*>(background) - 4;
    Kavio::IVariableParam* bag = KavioHost::NewBag();
    bag->SetInt(0x200000, 1);
    bag->SetDword(0x20000a, RGB(0, 0, 200));
    CallSlot<void>(layer, 26, bag);
    bag->Release(0);
    CallSlot<void>(layer, 27, 40, 30);
    host->AddLayer(static_cast<Kavio::ILayer*>(layer), 0, 0, 2);
    host->Paint();
    EXPECT_EQ(host->Surface().Pixel(39, 29) & 0xFFFFFF, 0x0000C8u);
    host->RemoveLayer(static_cast<Kavio::ILayer*>(layer));
    Release(background);
}

TEST_F(WinControl, WithoutAWindowTheOperationsDoNothing)
{
    EXPECT_EQ(CallSlot<int>(m_part, 13, 1), 0);
    EXPECT_EQ(CallSlot<int>(m_part, 14, 0, 0), 0);
    EXPECT_EQ(CallSlot<int>(m_part, 23), 0);
    CallSlot<void>(m_part, 12, 5);
    CallSlot<void>(m_part, 19);
    CallSlot<void>(m_part, 21);
    CallSlot<void>(m_part, 22);
    CallSlot<void>(m_part, 24);
    EXPECT_EQ(LogOf(L"WinControl1.").size(), 8u);
}

// With a stand-in host, the sink is the host's and the window is tied to
// the attached control's handle, also when the handle comes first.
TEST_F(WinControl, SinkAndWindowTieAreTheHosts)
{
    KavioHost::Host host(50, 50);
    EXPECT_EQ(CallSlot<Kavio::IUIMessageSink*>(m_part, 27), host.MessageSink());
    Kavio::ILayerManager* manager = host.LayerManager();
    int standIn = 0; // the manager only keeps the control and core pointers here
    const int handle = manager->RegisterControl(L"win", 0, reinterpret_cast<Kavio::IControl*>(&standIn),
                                                reinterpret_cast<Kavio::IControlCore*>(&standIn));
    ASSERT_NE(handle, 0);
    CallSlot<void>(m_part, 18, handle);
    EXPECT_EQ(manager->GetHWND(handle), nullptr);
    ASSERT_EQ(CallSlot<int>(m_part, 9, 0x82000000u, 0u, m_parent), 1);
    EXPECT_EQ(manager->GetHWND(handle), Window());
    Release(m_part);
    m_part = nullptr;
    EXPECT_EQ(manager->GetHWND(handle), nullptr) << "the tie goes with the window";
}

// A windowed control asks for its layer origin before its window is made
// (its layers go in at creation, the window follows): attaching the window
// control already gives the control, and the windowless controls below it,
// the origin of the window control's own layer host.
TEST_F(WinControl, AttachingMakesTheControlWindowedBeforeTheWindowExists)
{
    KavioHost::Host host(200, 100);
    Kavio::ILayerManager* manager = host.LayerManager();
    int standIn = 0; // the manager only keeps the control and core pointers here
    auto* control = reinterpret_cast<Kavio::IControl*>(&standIn);
    auto* core = reinterpret_cast<Kavio::IControlCore*>(&standIn);
    const RECT panelRect{10, 22, 110, 72}, childRect{3, 4, 13, 14};
    const int panel = manager->RegisterControl(L"panel", 0, control, core);
    const int child = manager->RegisterControl(L"child", panel, control, core);
    const int other = manager->RegisterControl(L"other", 0, control, core);
    host.Tree()->AddRootNode(panel, panelRect);
    host.Tree()->AddChildNode(panel, child, childRect);
    host.Tree()->AddRootNode(other, panelRect);
    auto origin = [&](int handle, const RECT& rect) {
        POINT out{-1, -1};
        manager->GetLayerOrigin(&out, handle, &rect);
        return std::make_pair(out.x, out.y);
    };
    using Point = std::pair<long, long>;
    ASSERT_EQ(origin(panel, panelRect), Point(10, 22)) << "windowless: the root layer host";
    ASSERT_EQ(origin(child, childRect), Point(13, 26));

    CallSlot<void>(m_part, 18, panel);
    EXPECT_EQ(origin(panel, panelRect), Point(0, 0));
    EXPECT_EQ(origin(child, childRect), Point(3, 4));
    EXPECT_EQ(manager->GetHWND(panel), nullptr) << "no window yet";

    ASSERT_EQ(CallSlot<int>(m_part, 9, 0x82000000u, 0u, m_parent), 1);
    EXPECT_EQ(origin(panel, panelRect), Point(0, 0));
    EXPECT_EQ(manager->GetHWND(panel), Window());

    CallSlot<void>(m_part, 18, other);
    EXPECT_EQ(origin(panel, panelRect), Point(10, 22)) << "attaching elsewhere unties the first control";
    EXPECT_EQ(manager->GetHWND(panel), nullptr);
    EXPECT_EQ(origin(other, panelRect), Point(0, 0));

    Release(m_part);
    m_part = nullptr;
    EXPECT_EQ(origin(other, panelRect), Point(10, 22)) << "the tie goes with the window control";
}

// The window control's layer host answers the host's clock, as the root one
// does, while the host has a clock to give.
TEST_F(WinControl, LayerHostAnswersTheHostsClock)
{
    void* layers = CallSlot<void*>(m_part, 16);
    EXPECT_EQ(CallSlot<void*>(layers, 25), nullptr) << "no host, no clock";
    {
        KavioHost::Host host(50, 50);
        void* clock = static_cast<Kavio::IUIClock*>(&host.Clock());
        EXPECT_EQ(CallSlot<void*>(layers, 25), clock);
        host.SetClockAvailable(false);
        EXPECT_EQ(CallSlot<void*>(layers, 25), nullptr);
        EXPECT_EQ(CallSlot<void*>(host.RootLayerHost().AsLayerHost(), 25), nullptr);
        host.SetClockAvailable(true);
        EXPECT_EQ(CallSlot<void*>(layers, 25), clock);
    }
    EXPECT_EQ(CallSlot<void*>(layers, 25), nullptr) << "the host is gone";
}

// Input posted to the window reaches the control tied to it, or the control
// under the pointer inside it, in that control's coordinates: the window's
// (0, 0) is the tied control's corner wherever its node lies.
TEST_F(WinControl, RoutesItsWindowsInputToTheControlsItShows)
{
    KavioHost::Host host(200, 100);
    Kavio::ILayerManager* manager = host.LayerManager();
    int controls[2] = {};
    FakeCore cores[2];
    const int panel = CallSlot<int>(manager, 10, L"panel", 0, static_cast<void*>(&controls[0]),
                                    static_cast<void*>(&cores[0]));
    const int child = CallSlot<int>(manager, 10, L"child", panel, static_cast<void*>(&controls[1]),
                                    static_cast<void*>(&cores[1]));
    CallSlot<int>(host.Tree(), 9, panel, RECT{20, 30, 100, 90});
    CallSlot<int>(host.Tree(), 10, panel, child, RECT{10, 10, 30, 30});
    CallSlot<void>(m_part, 18, panel);
    ASSERT_EQ(CallSlot<int>(m_part, 9, 0x82000000u, 0u, m_parent), 1);
    KavioHost::ClearCallLog();

    auto click = [this](int x, int y) {
        PostMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    };
    click(15, 15);
    click(50, 50);
    EXPECT_EQ(LogOf(L"Input."),
              (std::vector<std::wstring>{L"Input.Deliver(0x0201,1,0x00050005," + std::to_wstring(child) + L")",
                                         L"Input.Deliver(0x0201,1,0x00320032," + std::to_wstring(panel) + L")"}));
    ASSERT_FALSE(cores[1].delivered.empty());
    EXPECT_EQ(cores[1].delivered[0].message, WM_LBUTTONDOWN);
    Release(m_part);
    m_part = nullptr;
}

} // namespace
} // namespace hostparts
