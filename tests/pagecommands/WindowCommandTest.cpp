// The commands on the window around the control: "close_dlg" hides the nearest
// windowed control up the host tree, "start_drag" lets the page's window be
// dragged, "minimize", "maximize" and "restore" reach the dialog that holds the
// control, found by its interface name or type id. They make real windows.
#include "tests/pagecommands/PageFixture.h"

#include "tests/support/ControlStub.h"
#include "web/pagecommands/WindowCommands.h"

#include <kavio/HostControlTypes.h>

namespace pagetest {
namespace {

using kvltest::TakeCallLog;

class WindowCommandTest : public PageCommandTest {
protected:
    HWND WindowOf(int handle) { return host.LayerManager()->GetHWND(handle); }
    bool ShownItself(int handle) { return host.Tree()->IsSelfVisible(handle) != FALSE; }
};

// A control that answers a chosen interface name and type id.
class NamedControl final : public kvltest::ControlStub {
public:
    NamedControl(const wchar_t* name, unsigned type) : m_name(name), m_type(type) {}
    const wchar_t* GetInterfaceName() override { return m_name; }
    unsigned GetTypeID() override { return m_type; }

private:
    const wchar_t* m_name;
    unsigned m_type;
};

} // namespace

TEST_F(WindowCommandTest, CloseHidesTheNearestWindowedControlUpTheTreeAndGoesOnToTheHost)
{
    const int dialog = MakeHostControl(Kavio::CTYPE_DIALOG, L"dlg", 0, RECT{40, 40, 240, 190});
    ASSERT_GT(dialog, 0);
    const int box = MakeHostControl(Kavio::CTYPE_CONTAINER, L"box", dialog, RECT{0, 0, 150, 100});
    FakeBrowser* page = MakeBrowser(box, L"page");
    ASSERT_TRUE(IsWindowVisible(WindowOf(dialog)));
    ClearHost();

    const Kavio::PageCommandSet::Outcome outcome = page->Dispatch(L"close_dlg", L"{}");
    EXPECT_TRUE(outcome.found);
    EXPECT_FALSE(outcome.consumed) << "the host receives the call too";
    EXPECT_TRUE(page->closed);
    EXPECT_FALSE(IsWindowVisible(WindowOf(dialog)));
    EXPECT_FALSE(ShownItself(dialog));
    EXPECT_TRUE(ShownItself(box));
    const int self = page->GetHandle();
    // The walk, up to the control it hides; what the host does to hide the
    // dialog follows.
    std::vector<std::wstring> walk = TakeCallLog({L"Owner.", L"LayerManager.GetHWND", L"Tree.GetParent", L"UILib.GetControl"});
    walk.resize(std::min<size_t>(walk.size(), 7));
    EXPECT_EQ(walk,
              (std::vector<std::wstring>{
                  L"Owner.MarkPageClosed",
                  L"LayerManager.GetHWND(" + std::to_wstring(self) + L")",
                  L"Tree.GetParent(" + std::to_wstring(self) + L")",
                  L"LayerManager.GetHWND(" + std::to_wstring(box) + L")",
                  L"Tree.GetParent(" + std::to_wstring(box) + L")",
                  L"LayerManager.GetHWND(" + std::to_wstring(dialog) + L")",
                  L"UILib.GetControl(" + std::to_wstring(dialog) + L")",
              }));
}

TEST_F(WindowCommandTest, CloseStartsWithTheControlItselfAndHidesNothingWithoutAWindowedAncestor)
{
    const int self = browser->GetHandle();
    EXPECT_FALSE(Call(L"close_dlg", L"{}").consumed);
    EXPECT_TRUE(browser->closed);
    EXPECT_TRUE(browser->IsVisible()) << "a root without a window hides nothing";
    EXPECT_EQ(TakeCallLog({L"LayerManager.GetHWND", L"Tree.GetParent", L"UILib.GetControl"}),
              (std::vector<std::wstring>{L"LayerManager.GetHWND(" + std::to_wstring(self) + L")",
                                         L"Tree.GetParent(" + std::to_wstring(self) + L")"}));

    RecordingWindow own;
    host.SetControlWindow(self, own.Get());
    EXPECT_FALSE(Call(L"close_dlg", L"{}").consumed);
    EXPECT_FALSE(browser->IsVisible()) << "a control with a window of its own hides itself";
    host.ClearControlWindow(self);

    // Not placed in a host: the flag is set and nothing else happens.
    auto* loose = new FakeBrowser;
    made.push_back(loose->Control());
    EXPECT_FALSE(loose->Dispatch(L"close_dlg", L"{}").consumed);
    EXPECT_TRUE(loose->closed);
}

TEST_F(WindowCommandTest, DragStartsInThePagesWindow)
{
    RecordingWindow window;
    browser->window = window.Get();
    EXPECT_TRUE(Call(L"start_drag", L"{\"whatever\":1}").consumed);
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].message, static_cast<UINT>(WM_NCLBUTTONDOWN));
    EXPECT_EQ(window.received[0].wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(window.received[0].lParam, 0);

    browser->window = nullptr;
    EXPECT_TRUE(Call(L"start_drag", L"{}").consumed) << "without a window nothing happens";
    EXPECT_EQ(window.received.size(), 1u);
}

TEST_F(WindowCommandTest, TheDialogThatHoldsTheControlIsMinimizedMaximizedAndRestored)
{
    const int dialog = MakeHostControl(Kavio::CTYPE_DIALOG, L"dlg", 0, RECT{40, 40, 240, 190});
    ASSERT_GT(dialog, 0);
    FakeBrowser* page = MakeBrowser(dialog, L"page");
    const HWND window = WindowOf(dialog);

    EXPECT_TRUE(page->Dispatch(L"minimize", L"{}").consumed);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_TRUE(page->Dispatch(L"restore", L"nonsense").consumed);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(page->Dispatch(L"maximize", L"[1]").consumed);
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_TRUE(page->Dispatch(L"restore", L"{}").consumed);
    EXPECT_FALSE(IsZoomed(window));

    // Only the parent counts: a control further down, or a root, leaves the
    // dialog alone.
    const int box = MakeHostControl(Kavio::CTYPE_CONTAINER, L"box", dialog, RECT{0, 0, 150, 100});
    FakeBrowser* nested = MakeBrowser(box, L"nested");
    for (const wchar_t* command : {L"minimize", L"maximize"}) {
        EXPECT_TRUE(nested->Dispatch(command, L"{}").consumed);
        EXPECT_TRUE(browser->Dispatch(command, L"{}").consumed);
    }
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(IsZoomed(window));
}

TEST_F(WindowCommandTest, ADialogIsKnownByItsInterfaceNameOrItsTypeId)
{
    struct Row {
        const wchar_t* name;
        unsigned type;
        bool dialog;
    };
    const Row rows[] = {
        {L"ITDialog", Kavio::CTYPE_DIALOG, true},  {L"ITDialog", Kavio::CTYPE_CONTAINER, true},
        {L"IControl", Kavio::CTYPE_DIALOG, true},  {nullptr, Kavio::CTYPE_DIALOG, true},
        {L"IControl", Kavio::CTYPE_CONTAINER, false}, {nullptr, 0, false},
        {L"ITDialogEx", 0, false},                 {L"ITDialo", 0, false},
        {L"itdialog", 0, false},                   {L"", 0x01F0000A, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name ? Utf8(row.name) : "null");
        NamedControl control(row.name, row.type);
        EXPECT_EQ(Kavio::AsDialog(&control) != nullptr, row.dialog);
    }
    EXPECT_EQ(Kavio::AsDialog(nullptr), nullptr);
}

} // namespace pagetest
