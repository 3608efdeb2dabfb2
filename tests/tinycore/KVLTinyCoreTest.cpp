// The standalone core in the stand-in host: its table positions, its capture,
// its own layer lists and its showing without UI events.
#include "tests/tinycore/TinyCoreHarness.h"
#include "tests/support/HostLayerList.h"
#include "tests/support/ReservedSlots.h"
#include "tests/support/SlotCall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace tinycoretest;
using kvltest::CallSlot;
using Calls = std::vector<std::wstring>;

namespace {

void* Table(Kavio::CKVLTinyCore& core) { return static_cast<Kavio::IControlCore*>(&core); }

class CoreTest : public ::testing::Test {
protected:
    CoreTest() : host(200, 100), first(host, L"first"), second(host, L"second") { KavioHost::ClearCallLog(); }

    KavioHost::Host host;
    TestControl first;
    TestControl second;
};

TEST_F(CoreTest, OperationsSitAtTheirPositions)
{
    void* const core = Table(first.core);
    EXPECT_EQ(CallSlot<int>(core, 66), first.Handle()) << "GetHandle";
    EXPECT_NE(first.Handle(), 0);
    EXPECT_EQ(CallSlot<BOOL>(core, 63, 0, static_cast<HWND>(nullptr)), 1) << "Create with a handle";
    Kavio::CKVLTinyCore unregistered;
    EXPECT_EQ(CallSlot<BOOL>(Table(unregistered), 63, 0, static_cast<HWND>(nullptr)), 0) << "Create without";
    EXPECT_EQ(CallSlot<BOOL>(core, 4, 3, 4, 0), 1) << "HitTest";
    EXPECT_EQ(CallSlot<int>(core, 10), 0) << "GetLayerCount";

    CallSlot<int>(core, 76); // SetCapture
    EXPECT_EQ(host.LayerManager()->GetCapture(), first.Handle());
    EXPECT_EQ(CallSlot<BOOL>(core, 30), 1) << "HasCapture";
    CallSlot<int>(core, 77); // ReleaseCapture
    EXPECT_EQ(host.LayerManager()->GetCapture(), 0);

    // 62 is the finalisation, as in every core: it ends a running fade.
    host.SetClockAvailable(true);
    first.core.ShowLayers(TRUE, 300);
    ASSERT_EQ(host.Clock().ListenerCount(), 1);
    CallSlot<void>(core, 62);
    EXPECT_EQ(host.Clock().ListenerCount(), 0);
}

TEST_F(CoreTest, ReservedSlotsNameThemselves)
{
    kvltest::ExpectReservedSlots(Table(first.core), kvltest::CoreReservedSlots(), L"Control:(first)");
}

struct CaptureCase {
    const char* name;
    int holder; // 0 none, 1 this control, 2 the other control
    int after;  // capture owner after ReleaseCapture: 0 none, 2 the other control
};

const CaptureCase kCaptureCases[] = {
    {"HeldByThisControl", 1, 0},
    {"HeldByAnotherControl", 2, 2},
    {"HeldByNobody", 0, 0},
};

class CaptureTest : public CoreTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureTest, ReleaseCaptureGivesUpOnlyItsOwnCapture)
{
    const CaptureCase& c = GetParam();
    const int handles[] = {0, first.Handle(), second.Handle()};
    host.LayerManager()->SetCapture(handles[c.holder]);
    KavioHost::ClearCallLog();

    first.core.ReleaseCapture();
    EXPECT_EQ(host.LayerManager()->GetCapture(), handles[c.after]);
    EXPECT_EQ(CountOf(L"LayerManager.SetCapture(0)"), c.holder == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Capture, CaptureTest, ::testing::ValuesIn(kCaptureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, LayerListsCountCopyAndEmptyWithoutTouchingTheLayerHost)
{
    PlainLayer bottom, top;
    first.core.AddLayer(nullptr, &bottom, 0, 0);
    first.core.AddLayer(&bottom, &top, 4, 5);
    ASSERT_EQ(host.RootLayerHost().LayerCount(), 2);
    EXPECT_EQ(host.RootLayerHost().IndexOf(&top), 1) << "inserted after the given layer";
    EXPECT_EQ(top.m_core, static_cast<Kavio::IControlCore*>(&first.core));
    EXPECT_TRUE(top.m_visible) << "the layer takes the control's visibility";
    EXPECT_EQ(CallSlot<int>(Table(first.core), 10), 2);
    EXPECT_EQ(CallSlot<Kavio::ILayer*>(Table(first.core), 11), &bottom);
    EXPECT_EQ(CallSlot<Kavio::ILayer*>(Table(first.core), 12), &top);

    first.core.MoveLayer(&top, 9, 9);
    kvltest::HostLayerList copy;
    copy.PushBack({nullptr, -1, -1});
    CallSlot<void>(Table(first.core), 61, copy.Address());
    // Appended after what the list held; MoveLayer keeps the listed offset.
    EXPECT_EQ(copy.Entries(), (std::vector<kvltest::HostLayerEntry>{
                                  {nullptr, -1, -1},
                                  {static_cast<Kavio::ILayer*>(&bottom), 0, 0},
                                  {static_cast<Kavio::ILayer*>(&top), 4, 5},
                              }));

    // The second control's first layer goes after the first control's last one.
    PlainLayer other;
    second.core.AddLayer(nullptr, &other, 0, 0);
    EXPECT_EQ(host.RootLayerHost().IndexOf(&other), 2);

    KavioHost::ClearCallLog();
    first.core.RemoveAllLayers();
    EXPECT_EQ(first.core.GetLayerCount(), 0);
    EXPECT_EQ(first.core.GetFirstLayer(), nullptr);
    EXPECT_EQ(host.RootLayerHost().LayerCount(), 3) << "the layers stay in the layer host";
    EXPECT_EQ(KavioHost::CallLogSize(), 0) << "and are not told";
}

// Layer groups are named by the handle of the control that owns them. A layer
// joins the group of its own control or of an ancestor; after another control's
// group it goes above that group's last layer without joining it.
TEST_F(CoreTest, LayersJoinOnlyTheGroupsOfTheirOwnControlOrAncestors)
{
    KavioHost::LayerHost& layers = host.RootLayerHost();
    PlainLayer a, b, c, d;
    first.core.AddLayer(nullptr, &a, 0, 0);
    layers.AddLayerToGroup(first.Handle(), &a, 0);
    const std::wstring firstGroup = std::to_wstring(first.Handle());

    KavioHost::ClearCallLog();
    second.core.AddLayer(nullptr, &b, 0, 0);
    EXPECT_EQ(CountOf(L"LayerHost.GetGroupAnchor(" + firstGroup + L",1)"), 1);
    EXPECT_EQ(CallsOf({L"LayerHost"}).back(), L"LayerHost.InsertLayerAfter(" + Hex(&a) + L"," + Hex(&b) + L",0,0)");
    EXPECT_EQ(layers.GetLayerGroup(&b), 0) << "a sibling's group is not joined";

    first.core.AddLayer(&a, &c, 0, 0);
    EXPECT_EQ(layers.GetLayerGroup(&c), first.Handle()) << "the own group is joined";

    TestControl inner(host, L"inner", first.Handle());
    inner.core.AddLayer(nullptr, &d, 0, 0);
    EXPECT_EQ(layers.GetLayerGroup(&d), first.Handle()) << "an ancestor's group is joined";
    EXPECT_EQ(layers.IndexOf(&d), 2) << "above the group's last layer";

    // Inside one group the z-order keeps the group's own order: nothing moves.
    KavioHost::ClearCallLog();
    inner.core.SetZOrder(0);
    for (const std::wstring& call : CallsOf({L"LayerHost"}))
        EXPECT_EQ(call.find(L"ReorderLayers"), std::wstring::npos) << call;
    EXPECT_EQ(layers.IndexOf(&d), 2);

    // Across groups the whole group moves: first's block goes above second.
    first.core.SetZOrder(0);
    EXPECT_EQ(CountOf(L"LayerHost.ReorderLayers(" + Hex(&a) + L",3," + Hex(&b) + L")"), 1);
    EXPECT_EQ(layers.IndexOf(&b), 0);
    EXPECT_EQ(layers.IndexOf(&a), 1);
}

TEST_F(CoreTest, InvalidateLayerOnlyForVisibleLayers)
{
    PlainLayer layer;
    for (BOOL visible : {FALSE, TRUE}) {
        layer.m_visible = visible;
        KavioHost::ClearCallLog();
        first.core.InvalidateLayer(&layer);
        EXPECT_EQ(CountOf(L"LayerHostLock.InvalidateLayer(" + Hex(&layer) + L")"), visible ? 1 : 0);
    }
    KavioHost::ClearCallLog();
    first.core.Invalidate(0);
    first.core.InvalidateLayer(nullptr);
    EXPECT_EQ(CallsOf({L"LayerHostLock"}), Calls{}) << "Invalidate redraws nothing on this core";
}

TEST_F(CoreTest, ShowingAndHidingRaiseNoUIEvent)
{
    KavioHost::ClearCallLog();
    first.owner.Show(FALSE);
    first.owner.Show(TRUE);
    const Calls expected = {
        L"LayerHostLock.Lock()", L"LayerHostLock.Lock()", L"Core.SetLayersVisible(0,1)", L"LayerHostLock.Unlock()",
        L"LayerHostLock.Unlock()",
        L"LayerHostLock.Lock()", L"LayerHostLock.Lock()", L"Core.SetLayersVisible(1,1)", L"LayerHostLock.Unlock()",
        L"LayerHostLock.Unlock()",
    };
    EXPECT_EQ(CallsOf({L"Core", L"LayerHostLock", L"Clock"}), expected) << "no fade on Show";
    EXPECT_EQ(CallsOf({L"EventHub"}), Calls{});
    EXPECT_EQ(CountOf(L"LayerManager.NotifyEvent(" + std::to_wstring(first.Handle()) + L",-)"), 0);
}

// A control destroyed while it holds the capture and the focus gives both back
// from its core's destructor (its owner part is gone by then and is not asked);
// a capture or focus that another control holds stays where it is.
TEST_F(CoreTest, DestroyedWhileHoldingInputGivesBackOnlyItsOwn)
{
    for (bool holdsInput : {true, false}) {
        auto doomed = std::make_unique<TestControl>(host, L"doomed");
        const int holder = holdsInput ? doomed->Handle() : second.Handle();
        host.LayerManager()->SetCapture(holder);
        host.LayerManager()->SetFocus(holder);
        KavioHost::ClearCallLog();

        doomed.reset();
        const int expected = holdsInput ? 0 : second.Handle();
        EXPECT_EQ(host.LayerManager()->GetCapture(), expected) << holdsInput;
        EXPECT_EQ(host.LayerManager()->GetFocus(), expected) << holdsInput;
        EXPECT_EQ(CountOf(L"LayerManager.SetCapture(0)"), holdsInput ? 1 : 0) << holdsInput;
    }
}

// A core the layer manager refused keeps handle 0 and names no handle to the host:
// 0 means no control there, and would clear another control's focus or capture.
TEST_F(CoreTest, AnUnregisteredCoreHandsNoHandleZeroToTheHost)
{
    host.SetRefuseRegistration(true);
    host.SetClockAvailable(true);
    TestControl refused(host, L"refused");
    ASSERT_EQ(refused.Handle(), 0);
    host.LayerManager()->SetFocus(first.Handle());
    host.LayerManager()->SetCapture(first.Handle());
    KavioHost::ClearCallLog();

    Kavio::CKVLTinyCore& core = refused.core;
    PlainLayer layer;
    RECT rect = {1, 2, 30, 40};
    POINT pt = {};
    wchar_t name[64] = L"";
    LRESULT result = 0;
    core.IsVisible();
    core.IsDisabled();
    core.GetRect(&rect, 0);
    core.GetRect(&rect, 1);
    core.GetClientRect(&rect);
    core.UpdateClipRect();
    core.Move(&rect, 0);
    core.Show(FALSE);
    core.Show(TRUE);
    core.IsAncestorOf(first.Handle());
    core.Enable(FALSE);
    core.SetFocus();
    core.SetCapture();
    core.ReleaseCapture();
    core.BringToTop();
    core.SetZOrder(0);
    core.SetZOrder(second.Handle());
    core.GetParent();
    core.GetFirstChild();
    core.GetLastChild();
    core.GetNextSibling();
    core.GetPrevSibling();
    core.SendLayerMessage(WM_USER, 0, 0, &result);
    core.MapPointTo(first.Handle(), &pt);
    core.GetName(name, 64);
    core.GetFullName(name, 64);
    core.GetLayerValue();
    core.GetHWND();
    core.GetRootHandle();
    core.AddLayer(nullptr, &layer, 0, 0);
    core.MoveLayer(&layer, 1, 1);
    core.InitDefaults();
    core.RefreshLayersVisibility(0);
    core.ShowLayers(TRUE, 300);
    core.ShowLayers(FALSE, 0);
    Kavio::CVariableParam2 bag;
    bag.SetInt(0x100001, 5);
    bag.SetInt(0x100005, 0);
    bag.SetInt(0x100006, 1);
    bag.SetInt(0x100008, 3);
    bag.SetDword(0x10001D, 9);
    core.SetProperty(&bag);

    const std::vector<std::wstring> handleFree = {L"LayerManager.GetFocus()", L"LayerManager.GetCapture()",
                                                  L"LayerManager.GetHover()", L"Tree.GetRoot()"};
    for (const std::wstring& call : CallsOf({L"Tree", L"LayerManager"}))
        EXPECT_NE(std::find(handleFree.begin(), handleFree.end(), call), handleFree.end()) << call;
    EXPECT_EQ(host.LayerManager()->GetFocus(), first.Handle());
    EXPECT_EQ(host.LayerManager()->GetCapture(), first.Handle());
    EXPECT_EQ(core.GetLayerCount(), 0);
}

TEST_F(CoreTest, WithoutAHostEverythingIsInert)
{
    Kavio::CKVLTinyCore core;
    PlainLayer layer;
    core.ShowLayers(TRUE, 300);
    core.AddLayer(nullptr, &layer, 0, 0);
    core.SetCapture();
    core.ReleaseCapture();
    core.SetZOrder(0);
    core.Show(FALSE);
    RECT rect = {1, 2, 3, 4};
    core.GetRect(&rect, 1);
    EXPECT_TRUE(IsRectEmpty(&rect));
    EXPECT_EQ(core.GetLayerCount(), 0);
    EXPECT_EQ(core.GetFade(), nullptr) << "no update lock: ShowLayers does nothing";
}

} // namespace
