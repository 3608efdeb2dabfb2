// The dialog (300): a root with a window and a layer host of its own, found
// as an ITDialog by its interface name, firing its window's state changes
// and sizes as UI events. It makes real windows.
#include "HostLib.h"

#include <kavio/ControlCore.h>
#include <kavio/LayerHost.h>
#include <kavio/TDialog.h>

#include <vector>

using hostlib::Heard;
using hostlib::HostLibTest;
using hostlib::SameRect;
using hostlib::UIRecorder;

namespace {

const int kMessage = 0x300010;
const int kMinimized = 0x300105, kRestored = 0x300106, kMaximized = 0x300107;

class DialogTest : public HostLibTest {
protected:
    void SetUp() override
    {
        HostLibTest::SetUp();
        dialog = Make(Kavio::CTYPE_DIALOG, L"dlg", 0, RECT{40, 40, 240, 190});
        ASSERT_GT(dialog, 0);
        sink.onEvent = [this](int handle, Kavio::IVariableParam* bag) {
            const int type = bag->GetInt(4, 0);
            if (type == kMessage && bag->GetInt(0, 0) == WM_SIZE)
                sizes.push_back(bag->GetDword(2, 0));
            else if (type != kMessage)
                states.push_back({handle, type});
        };
        lib->AddUIEventListener(dialog, &sink);
    }
    // As a control finds the dialog that holds it.
    Kavio::ITDialog* AsDialog(int handle)
    {
        Kavio::IControl* control = lib->GetControl(handle);
        return control && wcscmp(control->GetInterfaceName(), L"ITDialog") == 0
            ? static_cast<Kavio::ITDialog*>(control)
            : nullptr;
    }

    int dialog = 0;
    UIRecorder sink;
    std::vector<unsigned> sizes;
    std::vector<Heard> states;
};

} // namespace

TEST_F(DialogTest, ItIsAWindowedRootWithALayerHostAndAClockOfItsOwn)
{
    Kavio::IControl* control = lib->GetControl(dialog);
    const HWND window = control->GetHWND();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(host.LayerManager()->GetHWND(dialog), window) << "the windowed ancestor the controls look for";
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(control->GetRootHandle(), dialog);
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 150);

    const int inside = Make(Kavio::CTYPE_CONTAINER, L"inside", dialog, RECT{10, 10, 50, 50});
    Kavio::IControlCore* core = host.LayerManager()->GetCore(inside);
    EXPECT_EQ(core->GetLayerHost(), host.LayerManager()->GetCore(dialog)->GetLayerHost());
    Kavio::ILayerHost* root = nullptr;
    lib->GetRootLayerHost(&root, nullptr);
    EXPECT_NE(core->GetLayerHost(), root);
    EXPECT_NE(core->GetLayerHost()->GetClock(), nullptr);
    EXPECT_EQ(lib->GetControl(inside)->GetHWND(), window);
    EXPECT_EQ(host.RootLayerHost().LayerCount(), 0) << "nothing of the dialog is in the root window";

    EXPECT_EQ(Make(Kavio::CTYPE_DIALOG, L"nested", dialog), 0) << "a dialog is a root";
}

TEST_F(DialogTest, FoundByItsInterfaceItMinimizesMaximizesAndRestoresWithTheirEvents)
{
    Kavio::ITDialog* d = AsDialog(dialog);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(AsDialog(Make(Kavio::CTYPE_CONTAINER, L"plain", 0)), nullptr);
    d->Minimize();
    EXPECT_TRUE(IsIconic(d->GetHWND()));
    d->Restore();
    d->Maximize();
    EXPECT_TRUE(IsZoomed(d->GetHWND()));
    d->Restore();
    d->Restore(); // already restored: no event
    EXPECT_EQ(states, (std::vector<Heard>{{dialog, kMinimized}, {dialog, kRestored}, {dialog, kMaximized},
                                          {dialog, kRestored}}));
    EXPECT_FALSE(sizes.empty()) << "each size of the window is a WM_SIZE message event";
    EXPECT_TRUE(SameRect(RectOf(dialog), RECT{40, 40, 240, 190})) << "restored to its rectangle";
}

TEST_F(DialogTest, ResizingItOrItsWindowIsAWmSizeMessageEvent)
{
    sizes.clear();
    RECT bigger = {40, 40, 340, 240};
    lib->GetControl(dialog)->Move(&bigger);
    EXPECT_EQ(sizes, (std::vector<unsigned>{MAKELPARAM(300, 200)}));
    SetWindowPos(lib->GetControl(dialog)->GetHWND(), nullptr, 0, 0, 250, 180, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(sizes.size(), 2u);
    RECT client = {};
    GetClientRect(lib->GetControl(dialog)->GetHWND(), &client);
    EXPECT_EQ(sizes.back(), static_cast<unsigned>(MAKELPARAM(client.right, client.bottom)));
    EXPECT_EQ(RectOf(dialog).right - RectOf(dialog).left, client.right) << "the node follows the window";
}

TEST_F(DialogTest, HiddenItKeepsItsStateAndClosingHidesIt)
{
    Kavio::ITDialog* d = AsDialog(dialog);
    SendMessageW(d->GetHWND(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(d->GetHWND()));
    EXPECT_FALSE(d->IsVisible());
    EXPECT_TRUE(IsWindow(d->GetHWND())) << "the host still owns it";
    d->Minimize();
    EXPECT_FALSE(IsIconic(d->GetHWND()));
    EXPECT_TRUE(states.empty());
    d->Show(TRUE);
    EXPECT_TRUE(IsWindowVisible(d->GetHWND()));
}
