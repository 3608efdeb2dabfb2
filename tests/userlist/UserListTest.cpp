// The user list (0x01F0000C) as a host meets it: made by the stand-in host
// from KVLCustom.dll, driven through its slots, its rows read from the host's
// text rows; scrolled by real wheel messages. The adapter's edge cases are
// tested on an instance of the class in this program.
#include "chat/userlist/UserListView.h"
#include "framework/bag/VariableParam2.h"
#include "framework/registry/Exports.h"
#include "tests/list/LibraryHost.h"

#include <kavio/HostControlTypes.h>
#include <kavio/VScrollBar.h>

#include <algorithm>
#include <map>

using kvltest::CallSlot;
using listtest::LibraryHost;

namespace {

const unsigned kUserList = 0x01F0000C;
enum Slot { kRelease = 2, kSetProperty = 10, kGetHandle = 13, kGetTypeID = 47, kGetInterfaceName = 62, kAddItem = 65,
            kFinalize = 66 };

const wchar_t kGrey[] = L"COLOR:RGB:160,160,160;";
const wchar_t kWhite[] = L"COLOR:RGB:255,255,255;";

class UserListTest : public ::testing::Test {
protected:
    // A list of `rect` in a 400 x 300 host, with `extra` properties in its
    // first bag.
    void Make(RECT rect = RECT{0, 0, 200, 120}, Kavio::IVariableParam* extra = nullptr)
    {
        handle = library.Make(kUserList, L"users", 0, rect, extra);
        ASSERT_NE(handle, 0);
        control = lib->GetControl(handle);
        Collect();
    }

    int HostView() { return lib->FindChildByName(L"HostView", handle); }
    int Bar() { return lib->FindChildByName(L"HostView\\HostViewVScrollVert", handle); }
    Kavio::IVScrollBar* BarControl() { return static_cast<Kavio::IVScrollBar*>(lib->GetControl(Bar())); }

    // Reads the texts the rows were given since the last call.
    void Collect()
    {
        for (const std::wstring& e : kvltest::TakeCallLog({L"TextRow:"})) {
            const size_t dot = e.find(L".SetText(");
            if (dot != std::wstring::npos)
                texts[std::stoi(e.substr(8, dot - 8))] = e.substr(dot + 9, e.size() - dot - 10);
        }
    }
    // The texts of the shown rows, top to bottom.
    std::vector<std::wstring> ShownRows()
    {
        Collect();
        std::vector<std::pair<LONG, std::wstring>> rows;
        const int bar = Bar();
        for (Kavio::IControl* c = lib->GetControl(HostView())->GetFirstChild(); c; c = c->GetNextSibling()) {
            if (c->GetHandle() == bar || !c->IsVisible())
                continue;
            RECT r = {};
            c->GetRect(&r, 0);
            rows.emplace_back(r.top, texts[c->GetHandle()]);
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::wstring> out;
        for (auto& row : rows)
            out.push_back(row.second);
        return out;
    }
    std::wstring BackgroundOf(int view)
    {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        lib->GetControl(view)->GetProperty(bag.get());
        const wchar_t* text = bag->GetStringPtr(0x100010);
        return text ? text : L"";
    }
    // The row view showing `text`, 0 when none.
    int ViewShowing(const std::wstring& text)
    {
        Collect();
        for (Kavio::IControl* c = lib->GetControl(HostView())->GetFirstChild(); c; c = c->GetNextSibling()) {
            if (c->IsVisible() && texts[c->GetHandle()] == text)
                return c->GetHandle();
        }
        return 0;
    }
    static std::vector<std::wstring> Numbers(int from, int to)
    {
        std::vector<std::wstring> out;
        for (int i = from; i <= to; ++i)
            out.push_back(std::to_wstring(i));
        return out;
    }

    LibraryHost library{400, 300};
    Kavio::IUILib* lib = library.Lib();
    int handle = 0;
    Kavio::IControl* control = nullptr;
    std::map<int, std::wstring> texts;
};

} // namespace

TEST(UserListDescription, TheModuleDescribesTheFourScrollBarProperties)
{
    LibraryHost library(10, 10);
    const LibraryHost::Description description = library.Describe(kUserList);
    EXPECT_EQ(description.name, L"UserListView");
    EXPECT_EQ(description.category, L"用户列表");
    const std::vector<LibraryHost::Item> expected = {
        {0x1100900, 1, L"VScrollBarImgCfg", 0, L"resfile", L"0"},
        {0x1100901, 2, L"VScrollBarWidth", 0, L"int", L"12"},
        {0x1100902, 2, L"VScrollBarThumbStep", 0, L"int", L"1"},
        {0x1100903, 2, L"VScrollBarFloating", 0, L"int", L"1"},
    };
    EXPECT_EQ(description.items, expected);
}

// Made by the host with its rectangle in the first bag: the rows show as
// soon as the creation message has made the HostView, grey and white by turns.
TEST_F(UserListTest, ANewListShowsItsFirstRowsAtOnce)
{
    Make();
    ASSERT_NE(BarControl(), nullptr);
    EXPECT_EQ(CallSlot<unsigned>(control, kGetTypeID), kUserList);
    EXPECT_STREQ(CallSlot<const wchar_t*>(control, kGetInterfaceName), L"IUserListView");
    EXPECT_EQ(ShownRows(), Numbers(0, 5));
    EXPECT_EQ(BackgroundOf(ViewShowing(L"0")), kGrey);
    EXPECT_EQ(BackgroundOf(ViewShowing(L"1")), kWhite);
    RECT view = {};
    lib->GetControl(HostView())->GetRect(&view, 0);
    EXPECT_EQ(view.right, 200);
    EXPECT_EQ(view.bottom, 120);
    EXPECT_TRUE(BarControl()->IsVisible()) << "10000 rows of 24 pixels";
}

// The last of the 10000 rows reads "9999"; a row added with "x" follows it.
TEST_F(UserListTest, AddItemAppendsARowAfterTheTenThousand)
{
    Make();
    ASSERT_NE(BarControl(), nullptr);
    BarControl()->ExternalCommand();
    EXPECT_EQ(ShownRows().back(), L"9999");
    CallSlot<void>(control, kAddItem, 7, 8, L"x");
    CallSlot<void>(control, kAddItem, 0, 0, static_cast<const wchar_t*>(nullptr));
    BarControl()->ExternalCommand();
    const std::vector<std::wstring> rows = ShownRows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[rows.size() - 3], L"9999");
    EXPECT_EQ(rows[rows.size() - 2], L"x");
    EXPECT_EQ(rows.back(), L"") << "a null text is an empty row";
}

// Five rows fit a 96-pixel list, so a move of one row gives row 0's view to
// row 5: it keeps its grey, only its text changes.
TEST_F(UserListTest, ARecycledRowKeepsItsBackground)
{
    Make(RECT{0, 0, 200, 96});
    const int row0 = ViewShowing(L"0");
    ASSERT_NE(row0, 0);
    ASSERT_NE(BarControl(), nullptr);
    EXPECT_EQ(ShownRows(), Numbers(0, 4));
    BarControl()->SetScrollPos(24, 1);
    KavioHost::UniqueBag notice(KavioHost::NewBag());
    notice->SetInt(4, Kavio::HostEvent::ScrollPos);
    library.Host().LayerManager()->NotifyEvent(Bar(), notice.get());
    EXPECT_EQ(ShownRows(), Numbers(1, 5));
    EXPECT_EQ(ViewShowing(L"5"), row0);
    EXPECT_EQ(BackgroundOf(row0), kGrey);
}

// The first bag configures the bar; bags without the four properties keep
// it. The width is the bar's, the step the wheel's, the images text the
// bar's own property.
TEST_F(UserListTest, ABagWithoutTheScrollBarPropertiesKeepsTheBar)
{
    Kavio::CVariableParam2 first;
    first.SetString(0x1100900, L"bar.png");
    first.SetDword(0x1100901, 20);
    first.SetDword(0x1100902, 30);
    first.SetInt(0x1100903, 0);
    Make(RECT{0, 0, 200, 120}, &first);
    Kavio::CVariableParam2 plain;
    plain.SetInt(0x100003, 210);
    CallSlot<void>(control, kSetProperty, static_cast<Kavio::IVariableParam*>(&plain));
    ASSERT_NE(BarControl(), nullptr);
    RECT bar = {};
    BarControl()->GetRect(&bar, 0);
    EXPECT_EQ(bar.right - bar.left, 20);
    EXPECT_EQ(bar.right, 210);
    KavioHost::UniqueBag barProps(KavioHost::NewBag());
    BarControl()->GetProperty(barProps.get());
    EXPECT_STREQ(barProps->GetStringPtr(0x100C04), L"bar.png");
    LRESULT result = 0;
    library.Host().LayerManager()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0, &result,
                                               HostView());
    EXPECT_EQ(BarControl()->GetScrollPos(), 30);

    // The floating flag as a layout stores it (a dword), then as an int: a
    // floating bar lies over the rows, a docked one beside them.
    auto rowRight = [&] {
        RECT row = {};
        if (Kavio::IControl* view = lib->GetControl(ViewShowing(L"2")))
            view->GetRect(&row, 0);
        return row.right;
    };
    EXPECT_EQ(rowRight(), 190);
    Kavio::CVariableParam2 floating;
    floating.SetDword(0x1100903, 1);
    CallSlot<void>(control, kSetProperty, static_cast<Kavio::IVariableParam*>(&floating));
    EXPECT_EQ(rowRight(), 210);
    Kavio::CVariableParam2 docked;
    docked.SetInt(0x1100903, 0);
    CallSlot<void>(control, kSetProperty, static_cast<Kavio::IVariableParam*>(&docked));
    EXPECT_EQ(rowRight(), 190);
}

// Shrunk from eleven rows to two: nine views turn spare, one more than the
// eight kept, and the host destroys it.
TEST_F(UserListTest, AReleasedRowIsDestroyedInTheHost)
{
    Make(RECT{0, 0, 200, 240});
    Kavio::IControl* hostView = lib->GetControl(HostView());
    kvltest::TakeCallLog();
    RECT small = {0, 0, 200, 24};
    CallSlot<int>(control, 20, &small);
    std::vector<std::wstring> destroyed;
    for (const std::wstring& e : kvltest::TakeCallLog({L"UILib.DestroyChild"}))
        destroyed.push_back(e);
    ASSERT_EQ(destroyed.size(), 1u);
    const int gone = std::stoi(destroyed[0].substr(std::wstring(L"UILib.DestroyChild(").size()));
    EXPECT_EQ(lib->GetControl(gone), nullptr);
    int views = 0;
    for (Kavio::IControl* c = hostView->GetFirstChild(); c; c = c->GetNextSibling())
        ++views;
    EXPECT_EQ(views, 2 + 8 + 1) << "two rows, eight spare views, the bar";
}

// Destroyed by the host: the host takes the HostView first, then the
// control's finalisation detaches the engine without touching the views that
// went with it.
TEST_F(UserListTest, DestroyedByTheHostItLeavesNoListenerBehind)
{
    Make();
    const int hostView = HostView();
    kvltest::TakeCallLog();
    lib->DestroyChild(handle);
    EXPECT_EQ(lib->GetControl(hostView), nullptr);
    const auto calls = kvltest::TakeCallLog({L"UILib.DestroyChild", L"UILib.RemoveEventTypeListener"});
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"UILib.DestroyChild(" + std::to_wstring(handle) + L")"}));
}

// Slot 66 finalises at once: the engine destroys its HostView; the host's
// destruction afterwards does not finalise again.
TEST_F(UserListTest, TheFinalisationSlotFollowsAddItem)
{
    Make();
    const int hostView = HostView();
    kvltest::TakeCallLog();
    CallSlot<void>(control, kFinalize);
    EXPECT_EQ(lib->GetControl(hostView), nullptr);
    lib->DestroyChild(handle);
    EXPECT_EQ(kvltest::TakeCallLog({L"UILib.RemoveEventTypeListener"}).size(), 1u);
}

// Real wheel messages over the list's window scroll it part-way.
TEST_F(UserListTest, TheWheelScrollsTheRows)
{
    const HWND window = library.Host().CreateRootWindow(L"users");
    if (!window)
        GTEST_SKIP() << "no display";
    Kavio::CVariableParam2 step;
    step.SetDword(0x1100902, 24);
    Make(RECT{10, 10, 210, 130}, &step);
    ASSERT_NE(BarControl(), nullptr);
    POINT screen = {60, 60};
    ClientToScreen(window, &screen);
    for (int notch = 0; notch < 3; ++notch)
        PostMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(screen.x, screen.y));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_EQ(BarControl()->GetScrollPos(), 72);
    EXPECT_EQ(ShownRows(), Numbers(3, 8));
}

// An instance of this program's own module, handed over as the host does:
// the adapter as the engine asks it, and a release while the HostView lives.
class UserListInProcess : public ::testing::Test {
protected:
    UserListInProcess()
    {
        static const bool registered = [] {
            Kavio::RegisterUserListView();
            return true;
        }();
        (void)registered;
        Kavio::SetDllSafeFlag(1);
        component = CreateComponent(kUserList, 0);
        list = static_cast<Kavio::CUserListView*>(static_cast<Kavio::IUserListView*>(component));
        KavioHost::ClearCallLog();
    }
    ~UserListInProcess() override
    {
        if (component)
            CallSlot<void>(component, kRelease, 0);
    }
    void HandOver()
    {
        Kavio::CVariableParam2 bag;
        bag.SetDword(0x300009, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(host.Context())));
        bag.SetDword(0x300063, 0);
        bag.SetString(5, L"users");
        bag.SetInt(0x100003, 200);
        bag.SetInt(0x100004, 120);
        CallSlot<void>(component, kSetProperty, static_cast<Kavio::IVariableParam*>(&bag));
        LRESULT result = 0;
        host.LayerManager()->SendMessage(WM_CREATE, 0, 0, &result, CallSlot<int>(component, kGetHandle));
    }

    KavioHost::Host host{300, 200};
    Kavio::IComponent* component = nullptr;
    Kavio::CUserListView* list = nullptr;
};

TEST_F(UserListInProcess, NoViewForARowOutsideTheList)
{
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(list->GetView(-1, 1, nullptr, host.UILib()), nullptr);
    EXPECT_EQ(list->GetView(10000, 1, nullptr, host.UILib()), nullptr);
    EXPECT_EQ(list->GetView(0, 1, nullptr, nullptr), nullptr);
    EXPECT_TRUE(kvltest::TakeCallLog({L"UILib."}).empty());
    EXPECT_EQ(list->GetItemHeight(5, 100), 24);
    EXPECT_EQ(list->RowCount(), 10000);
    CallSlot<void>(component, kAddItem, 0, 0, L"x");
    EXPECT_EQ(list->RowCount(), 10001);
}

// Released while its HostView lives (as KavioDllFreeMap releases): the engine
// gives every row back to the host and destroys the HostView.
TEST_F(UserListInProcess, ReleasedItDestroysItsHostView)
{
    ASSERT_NE(component, nullptr);
    HandOver();
    const int hostView = list->List().GetHostViewHandle();
    ASSERT_NE(hostView, 0);
    ASSERT_NE(host.UILib()->GetControl(hostView), nullptr);
    kvltest::TakeCallLog();
    CallSlot<void>(component, kRelease, 0);
    component = nullptr;
    EXPECT_EQ(host.UILib()->GetControl(hostView), nullptr);
    const auto calls = kvltest::TakeCallLog({L"UILib.DestroyChild", L"UILib.RemoveEventTypeListener"});
    ASSERT_EQ(calls.size(), 6u + 2u) << "six rows, then the HostView";
    EXPECT_EQ(calls.back(), L"UILib.DestroyChild(" + std::to_wstring(hostView) + L")");
}
