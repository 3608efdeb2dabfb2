// The host's vertical scroll bar (364) through IVScrollBar: its range and
// position, and the two notices of a position the user chose: the UI event
// 0x300C00 on the bar and WM_NOTIFY to the parent control, each with the
// position in a SCROLLINFO.
#include "HostLib.h"

#include <kavio/VScrollBar.h>

#include "tests/host_ui/Fakes.h"
#include "tests/support/ControlStub.h"

#include <vector>

using hostlib::Heard;
using hostlib::HostLibTest;
using hostlib::UIRecorder;

namespace {

const int kScrollPos = 0x300C00;

// A parent as a library list is one: its core reads the bar's WM_NOTIFY.
class ListParent final : public kvltest::ControlStub {
public:
    explicit ListParent(Kavio::UILibInfo* info)
    {
        handle = info->LayerManager->RegisterControl(L"list", 0, this, &core);
        info->Tree->AddRootNode(handle, RECT{0, 0, 100, 200});
        core.onDelivered = [this](const DeliveredMessage& m) {
            if (m.slot != "HandleMessage" || m.message != WM_NOTIFY)
                return;
            auto* bag = reinterpret_cast<Kavio::IVariableParam*>(static_cast<uintptr_t>(m.lParam));
            auto* info = reinterpret_cast<const SCROLLINFO*>(static_cast<uintptr_t>(bag->GetDword(0x300C02, 0)));
            notices.push_back({static_cast<int>(m.wParam), bag->GetInt(4, 0), bag->GetInt(0x300C01, -1),
                               info ? info->nPos : -1});
        };
    }
    int GetHandle() override { return handle; }

    struct Notice {
        int bar;
        int type;
        int code;
        int pos;
        bool operator==(const Notice& o) const
        {
            return bar == o.bar && type == o.type && code == o.code && pos == o.pos;
        }
    };
    int handle = 0;
    FakeCore core;
    std::vector<Notice> notices;
};

class ScrollBarTest : public HostLibTest {
protected:
    void SetUp() override
    {
        HostLibTest::SetUp();
        KavioHost::UniqueBag bag = hostlib::TypeBag(Kavio::CTYPE_VSCROLLBAR, RECT{85, 0, 100, 100});
        bag->SetInt(0x100C00, 0);
        bag->SetString(0x100C04, L"scroll.png");
        bag->SetInt(0x100101, 1);
        handle = lib->CreateChild(bag.get(), L"listVScrollVert", parent.handle);
        bar = static_cast<Kavio::IVScrollBar*>(lib->GetControl(handle));
        ASSERT_NE(bar, nullptr);
        ASSERT_STREQ(bar->GetInterfaceName(), L"IVScrollBar");
        lib->AddUIEventListener(handle, &events);
    }
    void TearDown() override
    {
        lib->DestroyChild(handle);
        host.RemoveControl(parent.handle);
    }

    void Press(int y, UINT message = WM_LBUTTONDOWN)
    {
        LRESULT result = 0;
        host.LayerManager()->SendMessage(message, 0, MAKELPARAM(5, y), &result, handle);
    }
    std::vector<int> PositionsHeard()
    {
        std::vector<int> out;
        for (const auto& n : parent.notices)
            out.push_back(n.pos);
        return out;
    }

    ListParent parent{host.Context()};
    int handle = 0;
    Kavio::IVScrollBar* bar = nullptr;
    UIRecorder events;
};

} // namespace

TEST_F(ScrollBarTest, RangeAndPositionAreKeptInsideAndNeverNotify)
{
    const struct {
        int total, page, step, pos;
        int expected;
    } cases[] = {
        {500, 100, 1, 50, 50},   {500, 100, 1, 900, 400}, {500, 100, 1, -5, 0},
        {500, 100, 30, 5, 5},    {500, 100, 30, 99, 14}, // ceil(400 / 30) steps
        {500, 100, 0, 7, 7},     // a step of 0 counts as 1
        {80, 100, 1, 10, 0},     // everything fits
        {-10, -10, -1, 3, 0},
    };
    for (const auto& c : cases) {
        bar->SetScrollInfo(c.total, c.page, c.step, c.pos, TRUE);
        EXPECT_EQ(bar->GetScrollPos(), c.expected) << c.total << "/" << c.page << "/" << c.step << "/" << c.pos;
    }
    bar->SetScrollInfo(500, 100, 1, 0, 1);
    bar->SetScrollPos(120, 1);
    EXPECT_EQ(bar->GetScrollPos(), 120);
    bar->SetScrollPos(-1, 0);
    EXPECT_EQ(bar->GetScrollPos(), 0);
    EXPECT_TRUE(events.heard.empty());
    EXPECT_TRUE(parent.notices.empty());
}

TEST_F(ScrollBarTest, APressBelowTheThumbMovesAPageAndTellsTheOwnerTwice)
{
    bar->SetScrollInfo(400, 100, 1, 0, 1); // thumb: 25 of the bar's 100 pixels
    events.onEvent = [](int, Kavio::IVariableParam* bag) {
        if (bag->GetInt(4, 0) != kScrollPos)
            return;
        auto* info = reinterpret_cast<const SCROLLINFO*>(static_cast<uintptr_t>(bag->GetDword(0x300C02, 0)));
        EXPECT_EQ(bag->GetInt(0x300C01, -1), 0);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->nPos, 100);
    };
    Press(60);
    EXPECT_EQ(bar->GetScrollPos(), 100);
    EXPECT_EQ(events.heard, (std::vector<Heard>{{handle, kScrollPos}, {handle, 0x300010}}))
        << "the notice, then the press as a message event";
    EXPECT_EQ(parent.notices, (std::vector<ListParent::Notice>{{handle, kScrollPos, 0, 100}}));

    events.onEvent = nullptr;
    Press(2); // above the thumb, now at 25..50
    EXPECT_EQ(PositionsHeard(), (std::vector<int>{100, 0}));
}

TEST_F(ScrollBarTest, DraggingTheThumbFollowsThePointerUnderCapture)
{
    bar->SetScrollInfo(400, 100, 1, 0, 1);
    Press(10); // on the thumb (0..25)
    EXPECT_EQ(host.LayerManager()->GetCapture(), handle);
    Press(10 + 25, WM_MOUSEMOVE); // a third of the 75 free pixels
    Press(10 + 75, WM_MOUSEMOVE);
    Press(10 + 500, WM_MOUSEMOVE); // beyond the end: the end
    Press(10 + 500, WM_LBUTTONUP);
    EXPECT_EQ(host.LayerManager()->GetCapture(), 0);
    Press(10, WM_MOUSEMOVE); // no longer dragging
    EXPECT_EQ(PositionsHeard(), (std::vector<int>{100, 300}));
    EXPECT_EQ(bar->GetScrollPos(), 300);
}

TEST_F(ScrollBarTest, ContentClearedAndExternalCommand)
{
    bar->SetScrollInfo(1000, 100, 10, 30, 1);
    bar->ExternalCommand();
    EXPECT_EQ(bar->GetScrollPos(), 90);
    EXPECT_EQ(PositionsHeard(), (std::vector<int>{90}));
    bar->ContentCleared();
    EXPECT_EQ(bar->GetScrollPos(), 0);
    bar->SetScrollPos(5, 1);
    EXPECT_EQ(bar->GetScrollPos(), 0) << "no range after the clear";
    bar->ExternalCommand();
    EXPECT_EQ(PositionsHeard(), (std::vector<int>{90})) << "already at the end";
}

TEST_F(ScrollBarTest, ItDrawsTheThumbWhereThePositionIsAndKeepsItsSettings)
{
    // The list above has no layer host of its own to show the bar in: a root one.
    const int shown = Make(Kavio::CTYPE_VSCROLLBAR, L"shown", 0, RECT{85, 0, 100, 100});
    auto* rootBar = static_cast<Kavio::IVScrollBar*>(lib->GetControl(shown));
    rootBar->SetScrollInfo(400, 100, 1, 300, 1);
    const DWORD track = PixelAt(90, 10);
    EXPECT_NE(track, PixelAt(90, 90)) << "the thumb sits at the bottom";
    rootBar->SetScrollPos(0, 1);
    EXPECT_EQ(PixelAt(90, 90), track);
    EXPECT_NE(PixelAt(90, 10), track);

    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bar->GetProperty(bag.get());
    EXPECT_EQ(bag->GetInt(0x100C00, -1), 0);
    EXPECT_STREQ(bag->GetStringPtr(0x100C04), L"scroll.png");
    EXPECT_STREQ(bag->GetStringPtr(0x100C03), L"png") << "the default image type";
    EXPECT_EQ(bag->GetInt(0x100101, 0), 1);
}

TEST_F(ScrollBarTest, AnOwnerThatDestroysTheBarOnTheNoticeGetsNoWmNotify)
{
    bar->SetScrollInfo(400, 100, 1, 0, 1);
    events.onEvent = [&](int, Kavio::IVariableParam*) { lib->DestroyChild(handle); };
    Press(60);
    EXPECT_EQ(events.heard, (std::vector<Heard>{{handle, kScrollPos}})) << "and no message event after it";
    EXPECT_TRUE(parent.notices.empty());
    EXPECT_EQ(lib->GetControl(handle), nullptr);
    Press(60); // to a handle that is gone: nothing
}
