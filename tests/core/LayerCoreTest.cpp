// The layer core: paint-order placement, walks across windowed levels, hit
// testing, showing, alpha and removal.
#include "tests/core/CoreFixture.h"
#include "tests/support/HostLayerList.h"

using namespace coretest;
using kvltest::CallSlot;

namespace {

// Positions in the core's function table. CallSlot goes by the number and the argument types it is
// given, so each call has to spell out the types the slot expects. That is why null arguments are
// cast to a concrete pointer type.
enum CoreSlot {
    kSetLayerHost = 1, kHitTest = 4, kMove = 72, kShowLayers = 8, kRemoveAllLayers = 9,
    kGetLayerCount = 10, kGetFirstLayer = 11, kGetLastLayer = 12, kSetLayersAlpha = 32,
    kSetLayersVisible = 33, kCopyLayerList = 61, kComponentFinalize = 62, kSetZOrder = 87,
    kMoveLayer = 96, kAddLayerOnTop = 112,
};

// The parameter type turns a TestLayer pointer into an ILayer pointer before it reaches the slot.
// The offset is relative to the control, not to the window.
void AddOnTop(TestControl* control, Kavio::ILayer* layer, int x, int y)
{
    CallSlot<void>(control->Core_(), kAddLayerOnTop, layer, x, y);
}

// Builds one call-log line for exact comparison, without spaces after the commas: Entry(L"X",
// {N(1), N(2)}) gives "X(1,2)".
std::wstring Entry(const wchar_t* head, std::initializer_list<std::wstring> parts)
{
    std::wstring text = head;
    text += L"(";
    bool first = true;
    for (const std::wstring& part : parts) {
        // The comma goes before each part except the first, so an empty list still gives "head()".
        if (!first)
            text += L",";
        text += part;
        first = false;
    }
    return text + L")";
}

std::wstring N(int value) { return std::to_wstring(value); }

} // namespace

TEST_F(CoreTest, LayersGoInPaintOrder)
{
    // The layers are added in an order that differs from the paint order, b's before a's, so the
    // host list is right only if positions come from the control tree.
    TestLayer& own1 = Layer(L"P1", 10, 10);
    TestLayer& own2 = Layer(L"P2", 10, 10);
    TestLayer& child1 = Layer(L"A1", 5, 5);
    TestLayer& child2 = Layer(L"B1", 5, 5);
    TestControl* parent = Make(0, L"p", RECT{10, 20, 110, 120});
    TestControl* a = Make(parent->GetHandle(), L"a", RECT{1, 1, 11, 11});
    TestControl* b = Make(parent->GetHandle(), L"b", RECT{20, 1, 30, 11});
    TakeCallLog();

    AddOnTop(parent, &own1, 1, 2); // first layer of the window
    AddOnTop(parent, &own2, 0, 0); // above the control's last layer
    AddOnTop(b, &child2, 0, 0);    // a later sibling without an earlier one that has layers
    AddOnTop(a, &child1, 0, 0);    // a first child goes after the parent's last own layer
    // Host coordinates are the sum of the origins down the tree plus the layer's offset. For own1
    // that is 10+1 and 20+2, so (11,22); for child2 it is 10+20 and 20+1, so (30,21). Both
    // children's layers name own2 as the layer to go after.
    EXPECT_EQ(TakeCallLog({L"LayerHost.AddLayer", L"LayerHost.Insert"}),
              (std::vector<std::wstring>{
                  Entry(L"LayerHost.AddLayer", {Hex(&own1), N(11), N(22), N(2)}),
                  Entry(L"LayerHost.InsertLayerAfter", {Hex(&own1), Hex(&own2), N(10), N(20)}),
                  Entry(L"LayerHost.InsertLayerAfter", {Hex(&own2), Hex(&child2), N(30), N(21)}),
                  Entry(L"LayerHost.InsertLayerAfter", {Hex(&own2), Hex(&child1), N(11), N(21)}),
              }));
    KavioHost::LayerHost& root = host.RootLayerHost();
    // child1 was inserted after own2 when child2 already stood there, so it lands between them:
    // own1, own2, child1, child2.
    EXPECT_EQ(root.IndexOf(&child1) + 1, root.IndexOf(&child2));
    // The core counts its own layers, so the two that belong to its children are left out.
    EXPECT_EQ(CallSlot<int>(parent->Core_(), kGetLayerCount), 2);
    EXPECT_EQ(CallSlot<Kavio::ILayer*>(parent->Core_(), kGetFirstLayer), &own1);
    EXPECT_EQ(CallSlot<Kavio::ILayer*>(parent->Core_(), kGetLastLayer), &own2);

    // The layer gets its visibility, its clip (the control's, in its own
    // coordinates) and its owner core.
    TestLayer& extra = Layer(L"X", 4, 4);
    AddOnTop(a, &extra, 2, 3);
    // The clip is a's 10 x 10 rectangle shifted by the layer's offset (2,3): left 0-2, top 0-3,
    // right 10-2, bottom 10-3. It is not cut down to the layer's own 4 x 4 size.
    EXPECT_EQ(TakeCallLog({L"X."}), (std::vector<std::wstring>{L"X.SetVisible(1)", L"X.SetClipRect({-2,-3,8,7})",
                                                       L"X.SetOwnerCore()"}));

    // Z-order: moving a to the top carries its run of layers above b's.
    CallSlot<void>(a->Core_(), kSetZOrder, 0);
    // The run is two layers long because a now holds child1 and extra. It moves as one block
    // behind child2, the last layer of b.
    EXPECT_EQ(TakeCallLog({L"LayerHost.Reorder"}),
              (std::vector<std::wstring>{Entry(L"LayerHost.ReorderLayers", {Hex(&child1), N(2), Hex(&child2)})}));
    EXPECT_EQ(root.IndexOf(&child2) + 1, root.IndexOf(&child1));
}

TEST_F(CoreTest, WalksStopAtWindowedLevels)
{
    TestLayer& rootLayer = Layer(L"R", 10, 10);
    TestLayer& windowLayer = Layer(L"W", 10, 10);
    TestLayer& grandLayer = Layer(L"G", 10, 10);
    // A local of the test body, so it is destroyed before the fixture tears down. The controls
    // that use it have to be released earlier, at the end of the test.
    KavioHost::LayerHost windowHost(L"WinHost", 100, 100);
    TestControl* r = Make(0, L"r", RECT{0, 0, 200, 200});
    AddOnTop(r, &rootLayer, 0, 0);
    TestControl* w = Make(r->GetHandle(), L"w", RECT{50, 50, 150, 150});
    host.SetControlWindow(w->GetHandle(), reinterpret_cast<HWND>(0x1234));
    // From here w has its own window and layer host. g is created below it afterwards, and its
    // layer is expected in WinHost.
    CallSlot<void>(w->Core_(), kSetLayerHost, windowHost.AsLayerHost(), windowHost.AsUpdateLock());
    TestControl* g = Make(w->GetHandle(), L"g", RECT{5, 5, 25, 25});
    TakeCallLog();

    // Nothing of the parent's window comes before the first layer in the window.
    AddOnTop(g, &grandLayer, 0, 0);
    // The position counts from w, the windowed control: (5,5), not the (55,55) it would be from r.
    // AddLayer instead of an insert shows that rootLayer was not taken as a neighbour.
    EXPECT_EQ(TakeCallLog({L"WinHost.AddLayer", L"WinHost.Insert"}),
              (std::vector<std::wstring>{Entry(L"WinHost.AddLayer", {Hex(&grandLayer), N(5), N(5), N(2)})}));
    AddOnTop(w, &windowLayer, 0, 0);

    // Moving the parent moves its own layers only: the windowed child's layers
    // live in its window.
    RECT moved = {10, 0, 210, 200};
    // The size stays 200 x 200 and only the left edge moves by 10, so rootLayer goes from (0,0) to
    // (10,0).
    CallSlot<int>(r->Core_(), kMove, &moved, 0);
    // Both hosts are watched, so a move of windowLayer or grandLayer would appear as an extra
    // entry.
    EXPECT_EQ(TakeCallLog({L"LayerHost.MoveLayer", L"WinHost.MoveLayer"}),
              (std::vector<std::wstring>{Entry(L"LayerHost.MoveLayer", {Hex(&rootLayer), N(10), N(0), N(1), N(1)})}));
    ReleaseAll(); // before the window's layer host goes
}

TEST_F(CoreTest, HitTestReadsLayerAnswersAsTruth)
{
    struct LayerCase {
        bool visible;
        int answer;
    };
    struct Case {
        const char* what;
        std::vector<LayerCase> layers; // each 10 x 10 at (0, 0)
        int x;
        int expected;
        int asked; // layers asked, in list order
    };
    // The first visible layer that covers the point decides; without one the answer is 1. A layer
    // 10 wide covers x from 0 to 9, so x = 10 misses it, and its answer of 0 does not count.
    const Case cases[] = {
        {"no layer", {}, 5, 1, 0},
        {"a covering layer answering 2 counts as true", {{true, 2}}, 5, 1, 1},
        {"first covering answers 0: the second is not asked", {{true, 0}, {true, 1}}, 5, 0, 1},
        {"invisible layers are not asked", {{false, 0}, {true, 1}}, 5, 1, 1},
        {"the right edge is outside", {{true, 0}}, 10, 1, 0},
    };
    for (const Case& c : cases) {
        TestControl* control = Make(0, L"h");
        for (const LayerCase& layerCase : c.layers) {
            TestLayer& layer = Layer(L"L");
            layer.hitAnswer = layerCase.answer;
            AddOnTop(control, &layer, 0, 0);
            // Hidden only after it was added, because adding gives the layer the control's
            // visibility and would overwrite an earlier SetVisible(0).
            if (!layerCase.visible)
                layer.SetVisible(0);
        }
        TakeCallLog();
        // The comparison is with exactly 1 or 0, so a layer answering 2 has to come out as 1.
        EXPECT_EQ(CallSlot<BOOL>(control->Core_(), kHitTest, c.x, 5, 0), c.expected) << c.what;
        EXPECT_EQ(TakeCallLog({L"L.HitTest"}).size(), static_cast<size_t>(c.asked)) << c.what;
        // Finalising takes this case's layers out of the host, so the next case starts without
        // them.
        CallSlot<void>(control->Core_(), kComponentFinalize);
    }
}

TEST_F(CoreTest, LayersLeaveTheHostWithOrWithoutLock)
{
    TestLayer& layer = Layer(L"L", 10, 10);
    TestControl* control = Make(0, L"x");
    AddOnTop(control, &layer, 0, 0);
    void* core = control->Core_();

    // The host is taken away while the lock stays; the second half of the test does the opposite.
    CallSlot<void>(core, kSetLayerHost, static_cast<Kavio::ILayerHost*>(nullptr), host.RootLayerHost().AsUpdateLock());
    TakeCallLog();
    CallSlot<void>(core, kRemoveAllLayers); // no layer host: the list stays
    EXPECT_TRUE(TakeCallLog().empty());
    EXPECT_EQ(CallSlot<int>(core, kGetLayerCount), 1);

    CallSlot<void>(core, kSetLayerHost, host.RootLayerHost().AsLayerHost(), static_cast<Kavio::IUpdateLock*>(nullptr));
    CallSlot<void>(core, kRemoveAllLayers);
    // The log is unfiltered, so it also shows the order: the layer loses its owner before the host
    // drops it.
    EXPECT_EQ(TakeCallLog(),
              (std::vector<std::wstring>{L"L.SetOwner(0,0)", L"LayerHost.RemoveLayer(" + Hex(&layer) + L")"}));
    EXPECT_EQ(CallSlot<int>(core, kGetLayerCount), 0);
    EXPECT_EQ(host.RootLayerHost().IndexOf(&layer), -1);
}

TEST_F(CoreTest, ShowingAndAlphaInvalidateAsTold)
{
    TestLayer& a = Layer(L"A", 10, 10);
    TestLayer& b = Layer(L"B", 10, 10);
    TestControl* control = Make(0, L"s");
    AddOnTop(control, &a, 0, 0);
    AddOnTop(control, &b, 0, 0);
    void* core = control->Core_();
    TakeCallLog();

    // The lock is taken and given back even when no layer changes, but nothing is invalidated.
    CallSlot<void>(core, kShowLayers, 1, 0); // all visible already
    EXPECT_EQ(TakeCallLog({L"LayerHostLock"}),
              (std::vector<std::wstring>{L"LayerHostLock.Lock()", L"LayerHostLock.Unlock()"}));

    // This slot changes the flags without touching the lock, which leaves both layers hidden for
    // the next step.
    CallSlot<void>(core, kSetLayersVisible, 0, 0);
    EXPECT_TRUE(TakeCallLog({L"LayerHostLock"}).empty());
    EXPECT_FALSE(a.IsVisible());

    CallSlot<void>(core, kShowLayers, 1, 0);
    EXPECT_EQ(TakeCallLog({L"LayerHostLock"}).size(), 4u); // lock, two invalidations, unlock

    CallSlot<void>(core, kSetLayersAlpha, 0x180); // low byte only; every layer repainted
    // 0x180 cut to its low byte is 0x80, or 128. Each layer is invalidated right after its own
    // change, before the next one is touched.
    EXPECT_EQ(TakeCallLog({L"A.SetAlpha", L"B.SetAlpha", L"LayerHostLock.Invalidate"}),
              (std::vector<std::wstring>{L"A.SetAlpha(128)", L"LayerHostLock.InvalidateLayer(" + Hex(&a) + L")",
                                         L"B.SetAlpha(128)", L"LayerHostLock.InvalidateLayer(" + Hex(&b) + L")"}));
}

TEST_F(CoreTest, MoveLayerUpdatesTheFirstEntryAndCopyAppends)
{
    TestLayer& a = Layer(L"A", 10, 10);
    TestControl* control = Make(0, L"m");
    void* core = control->Core_();
    AddOnTop(control, &a, 1, 1);
    // The same layer may be in the list twice, and each entry keeps its own position.
    AddOnTop(control, &a, 2, 2);
    CallSlot<void>(core, kMoveLayer, static_cast<Kavio::ILayer*>(&a), 7, 8);
    // The host's list, in its compiler's layout, keeps what it held.
    kvltest::HostLayerList copy;
    // An entry that is already there shows that the copy appends instead of replacing.
    copy.PushBack({nullptr, -1, -1});
    CallSlot<void>(core, kCopyLayerList, copy.Address());
    void* const layer = static_cast<Kavio::ILayer*>(&a);
    // MoveLayer changed the first match from (1,1) to (7,8) and left the second at (2,2).
    EXPECT_EQ(copy.Entries(), (std::vector<kvltest::HostLayerEntry>{{nullptr, -1, -1}, {layer, 7, 8}, {layer, 2, 2}}));

    // Into an empty list, and refused for a list without a head node.
    kvltest::HostLayerList empty;
    CallSlot<void>(core, kCopyLayerList, empty.Address());
    EXPECT_EQ(empty.Entries().size(), 2u);
    std::uint32_t headless[2] = {0, 0};
    CallSlot<void>(core, kCopyLayerList, static_cast<void*>(headless));
    EXPECT_EQ(headless[1], 0u);
    // Nothing to compare here: the call passes by returning.
    CallSlot<void>(core, kCopyLayerList, static_cast<void*>(nullptr));
}

TEST_F(CoreTest, NullLayersAreIgnored)
{
    TestControl* control = Make(0, L"n");
    TakeCallLog();
    // The null reaches the slot as an ILayer pointer. It must neither enter the core's list nor
    // cause a call to the layer host.
    AddOnTop(control, nullptr, 0, 0);
    CallSlot<void>(control->Core_(), kMoveLayer, static_cast<Kavio::ILayer*>(nullptr), 1, 1);
    EXPECT_EQ(CallSlot<int>(control->Core_(), kGetLayerCount), 0);
    EXPECT_TRUE(TakeCallLog({L"LayerHost."}).empty());
}
