// The tabbed web container's layout fixtures, built by the host's UI library
// from the program's folder as the container builds them: the tab item with
// its caption child, whose click is the item's, and the page of each entry
// of the container's type map.
#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "tests/support/CallLogTools.h"

#include <kavio/Control.h>
#include <kavio/ControlCore.h>
#include <kavio/HostControlTypes.h>
#include <kavio/UILib.h>
#include <kavio/UILibEvent.h>
#include <kavio/VariableParam.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Calls = std::vector<std::wstring>;

class ClickRecorder final : public Kavio::IEventImpl<Kavio::IUILibEvent, 1> {
public:
    std::vector<int> clicked;
    void OnUIEvent(int handle, Kavio::IVariableParam* bag) override
    {
        if (bag && bag->GetInt(4, 0) == Kavio::HostEvent::ItemClick)
            clicked.push_back(handle);
    }
};

class TabLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override { KavioHost::ClearCallLog(); }

    static void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    KavioHost::Host host{400, 100};
    Kavio::IUILib* lib = host.UILib();
};

} // namespace

TEST_F(TabLayoutsTest, TheTabItemHasACaptionChildAfterItsIcon)
{
    const int item = lib->RestoreFromXMLNode(0, L"MultiWebTabItem.kvl", 0, 1);
    ASSERT_NE(item, 0) << std::string(kvltest::CallLogEntries().back().begin(), kvltest::CallLogEntries().back().end());
    Kavio::IControl* control = lib->GetControl(item);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetTypeID(), static_cast<unsigned>(Kavio::CTYPE_TAB_ITEM));
    std::vector<unsigned> types;
    for (Kavio::IControl* child = control->GetFirstChild(); child; child = child->GetNextSibling())
        types.push_back(child->GetTypeID());
    EXPECT_EQ(types, (std::vector<unsigned>{Kavio::CTYPE_CONTAINER, Kavio::CTYPE_TAB_CAPTION}))
        << "the container's walk to the first caption passes another child first";
    RECT rect = {};
    control->GetRect(&rect, 0);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 36) << "below the container's default strip height of 42";
}

TEST_F(TabLayoutsTest, AClickOnTheItemFiresItemClickAndTheCaptionLetsThePointerThrough)
{
    HWND window = host.CreateRootWindow(L"tab layouts");
    if (!window)
        GTEST_SKIP() << "no display";
    const int item = lib->RestoreFromXMLNode(0, L"MultiWebTabItem.kvl", 0, 1);
    ASSERT_NE(item, 0);
    ClickRecorder clicks;
    lib->AddUIEventListener(item, &clicks);
    Pump();
    // The icon covers (8, 10)-(24, 26) of the item, the caption (30, 0)-(170, 36).
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(185, 18));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(185, 18));
    Pump();
    EXPECT_EQ(clicks.clicked, (std::vector<int>{item}));
    const int caption = lib->FindChildByName(L"TabCaption", item);
    ASSERT_NE(caption, 0);
    EXPECT_EQ(host.LayerManager()->GetCore(caption)->HitTest(40, 18, 0), FALSE);
    lib->RemoveUIEventListener(item, &clicks);
    lib->DestroyChild(item);
}

TEST_F(TabLayoutsTest, EachTypeMapLayoutMakesOneBrowserControl)
{
    const struct {
        const wchar_t* layout;
        const wchar_t* creation;
    } pages[] = {
        {L"TabBrowserWebItem.kvl", L"UILib.CreateChild(0x1F00001,TabBrowserWeb,0)"},
        {L"TabBrowserWebItem_ZRLink.kvl", L"UILib.CreateChild(0x1F0000A,TabBrowserWeb_ZRLink,0)"},
        {L"WebgameBrowserWebItem.kvl", L"UILib.CreateChild(0x1F0000A,WebgameBrowserWeb,0)"},
    };
    for (const auto& page : pages) {
        KavioHost::ClearCallLog();
        // No control module is loaded here: the host refuses the browser
        // after reading the file, so the creation shows what the file holds.
        EXPECT_EQ(lib->RestoreFromXMLNode(0, page.layout, 3, 1), 0);
        EXPECT_EQ(kvltest::CallLogEntries({L"UILib.CreateChild"}), (Calls{page.creation}));
        EXPECT_TRUE(kvltest::CallLogEntries({L"UILib.layout"}).back().find(L"a control was not made") !=
                    std::wstring::npos);
    }
}
