// The layer host and its update lock through their raw slots, and what they
// paint onto the root surface.
#include "Fakes.h"
#include "tests/support/SlotCall.h"

#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "tests/support/CallLogTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvltest::CallSlot;

namespace {

// Calls go by position in the interface's table, so p must be the ILayerHost pointer itself. The
// spelled-out types fix how each argument is passed, since no declaration checks them.
struct Layers {
    void* p;
    int Add(void* l, int x, int y) { return CallSlot<int, void*, int, int, int>(p, 3, l, x, y, 2); }
    int Move(void* l, int x, int y) { return CallSlot<int, void*, int, int, int, int>(p, 7, l, x, y, 1, 1); }
    int Remove(void* l) { return CallSlot<int, void*>(p, 8, l); }
    // The new layer goes directly above the one given as after.
    int InsertAfter(void* after, void* l, int x, int y)
    {
        return CallSlot<int, void*, void*, int, int>(p, 13, after, l, x, y);
    }
    // The run of count layers starting at first lands directly above the layer called before, or
    // at the bottom when that is null.
    int Reorder(void* first, int count, void* before) { return CallSlot<int, void*, int, void*>(p, 15, first, count, before); }
    void* Clock() { return CallSlot<void*>(p, 25); }
    int Group(void* l) { return CallSlot<int, void*>(p, 42, l); }
    // With flags 1 this answers the topmost layer of the group, or null when the group has none.
    void* Anchor(int g, int flags) { return CallSlot<void*, int, int>(p, 43, g, flags); }
    void* GroupFirst(int g) { return CallSlot<void*, int>(p, 44, g); }
    int AddToGroup(int g, void* l) { return CallSlot<int, int, void*, int>(p, 46, g, l, 0); }
};

// p must be the IUpdateLock pointer, which has a table of its own. Lock_ has its underscore
// because a method named like its struct would be a constructor.
struct Lock {
    void* p;
    void Lock_() { CallSlot<void>(p, 0); }
    void Invalidate(void* l) { CallSlot<void, void*>(p, 2, l); }
    void Unlock() { CallSlot<void>(p, 3); }
};

// Colors are 0xAARRGGBB. White is what the surface shows where no layer has drawn.
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kRed = 0xFFFF0000;
const DWORD kBlue = 0xFF0000FF;

// A layer laid out by hand in slot order: the host must reach IsVisible at 7
// and Draw at 1, and Draw uses the surface's slots 9-10 (size), 11 (bits) and
// 12 (stride) by position.
struct HandLaidLayer {
    // The declaration order sets the slot numbers, so a virtual method added, removed or moved
    // here shifts the ones behind it. The type has no base to correct that.
    virtual void S0() {}
    virtual void Draw(void* surface, int x, int y)
    {
        int width = CallSlot<int>(surface, 9);
        int height = CallSlot<int>(surface, 10);
        auto* bits = static_cast<unsigned char*>(CallSlot<void*>(surface, 11));
        int stride = CallSlot<int>(surface, 12);
        // A position outside the surface writes nothing, but the draw is still counted below.
        if (x >= 0 && y >= 0 && x < width && y < height)
            reinterpret_cast<DWORD*>(bits + y * stride)[x] = 0xFF123456;
        ++draws;
    }
    virtual int S2() { return 1; }
    virtual int S3() { return 1; }
    virtual void S4() {}
    virtual void S5() {}
    virtual void S6(BYTE) {}
    virtual BOOL IsVisible() { return TRUE; }
    virtual void S8() {}
    virtual void S9(BOOL) {}
    // Declared last, so that the destructor's place in the table comes behind slots 0 to 9 and
    // moves none of them.
    virtual ~HandLaidLayer() = default;
    int draws = 0;
};

class LayerHostTest : public ::testing::Test {
protected:
    KavioHost::Host host{20, 10};
    KavioHost::LayerHost& root = host.RootLayerHost();
    // The same object is passed through two interfaces. Each cast picks the address whose table
    // the slot numbers refer to, and this must happen before the type is lost in void*.
    Layers layers{static_cast<Kavio::ILayerHost*>(&root)};
    Lock lock{static_cast<Kavio::IUpdateLock*>(&root)};
    // The tests that use these layers look at their identity and order. The stranger is never
    // added, so it stands for a layer the host does not know.
    SolidLayer a{1, 1, 1}, b{1, 1, 2}, c{1, 1, 3}, d{1, 1, 4}, e{1, 1, 5}, stranger{1, 1, 6};

    // Spells the paint order from bottom to top, A to E for a to e.
    std::wstring Order()
    {
        std::wstring out;
        for (int i = 0; i < root.LayerCount(); ++i) {
            Kavio::ILayer* l = root.LayerAt(i);
            SolidLayer* all[] = {&a, &b, &c, &d, &e};
            for (int k = 0; k < 5; ++k)
                if (l == all[k])
                    out += static_cast<wchar_t>(L'A' + k);
        }
        return out;
    }
    void AddFive()
    {
        for (SolidLayer* l : {&a, &b, &c, &d, &e})
            layers.Add(l, 0, 0);
    }
};

} // namespace

TEST_F(LayerHostTest, AddInsertMoveRemoveKeepPaintOrderAndPositions)
{
    // Add puts a layer on top, giving A, C. Inserting b after a gives A, B, C, and d then goes
    // below them.
    EXPECT_EQ(layers.Add(&a, 1, 2), 1);
    EXPECT_EQ(layers.Add(&c, 0, 0), 1);
    EXPECT_EQ(layers.InsertAfter(&a, &b, 3, 4), 1);
    EXPECT_EQ(layers.InsertAfter(nullptr, &d, 0, 0), 1) << "null after: the bottom";
    EXPECT_EQ(Order(), L"DABC");
    EXPECT_EQ(root.PositionOf(&b).x, 3);

    // Moving changes the position and leaves the paint order as it was.
    EXPECT_EQ(layers.Move(&b, 7, 8), 1);
    EXPECT_EQ(root.PositionOf(&b).y, 8);
    EXPECT_EQ(layers.Remove(&a), 1);
    EXPECT_EQ(Order(), L"DBC");

    // The calls run in the order written, while the array is filled. Each is refused with 0, and
    // the order checked after the loop shows that no refusal left a trace.
    struct Case {
        const char* what;
        int answer;
    } refused[] = {
        {"add a null layer", layers.Add(nullptr, 0, 0)},
        {"add a layer twice", layers.Add(&b, 0, 0)},
        {"insert a layer twice", layers.InsertAfter(&d, &c, 0, 0)},
        {"move an unknown layer", layers.Move(&stranger, 1, 1)},
        {"remove an unknown layer", layers.Remove(&a)},
    };
    for (const Case& r : refused)
        EXPECT_EQ(r.answer, 0) << r.what;
    EXPECT_EQ(Order(), L"DBC");
}

TEST_F(LayerHostTest, ReorderMovesARunAfterAnAnchor)
{
    // Every case starts from ABCDE. Taking D and E out leaves ABC, and putting them above a gives
    // ADEBC. A count of 10 from b is cut to the four layers there are, while a count of 0 is
    // refused.
    struct Case {
        SolidLayer* first;
        int count;
        SolidLayer* before;
        int answer;
        const wchar_t* order;
    } cases[] = {
        {&c, 2, nullptr, 1, L"CDABE"},
        {&d, 2, &a, 1, L"ADEBC"},
        {&a, 1, &e, 1, L"BCDEA"},
        {&b, 10, nullptr, 1, L"BCDEA"}, // the run ends at the top
        {&b, 1, &a, 1, L"ABCDE"},       // already there
        {&b, 2, &c, 0, L"ABCDE"},       // anchor inside the run
        {&b, 0, &a, 0, L"ABCDE"},
        {&stranger, 1, &a, 0, L"ABCDE"},
        {&b, 1, &stranger, 0, L"ABCDE"},
    };
    for (const Case& k : cases) {
        // Rebuilding the order keeps the cases independent. On the first pass the layers are not
        // in the host yet, and removing them just answers 0.
        for (SolidLayer* l : {&a, &b, &c, &d, &e})
            layers.Remove(l);
        AddFive();
        EXPECT_EQ(layers.Reorder(k.first, k.count, k.before), k.answer);
        EXPECT_EQ(Order(), k.order);
    }
}

TEST_F(LayerHostTest, GroupsAreNamedByControlHandles)
{
    AddFive();
    // Group 0 means that a layer belongs to no group, so asking below for the anchor of group 0
    // finds nothing although a, c and e are in none.
    EXPECT_EQ(layers.Group(&a), 0);
    EXPECT_EQ(layers.Group(nullptr), 0);
    EXPECT_EQ(layers.Anchor(5, 1), nullptr);
    EXPECT_EQ(layers.GroupFirst(5), nullptr);

    EXPECT_EQ(layers.AddToGroup(5, &b), 1);
    EXPECT_EQ(layers.AddToGroup(5, &d), 1);
    EXPECT_EQ(layers.AddToGroup(5, &stranger), 0) << "not in this host";
    EXPECT_EQ(layers.Group(&d), 5);
    EXPECT_EQ(layers.GroupFirst(5), static_cast<Kavio::ILayer*>(&b));
    EXPECT_EQ(layers.Anchor(5, 1), static_cast<Kavio::ILayer*>(&d));
    EXPECT_EQ(layers.Anchor(0, 1), nullptr);

    // d was the topmost of the group, so the anchor falls back to b.
    layers.Remove(&d);
    EXPECT_EQ(layers.Anchor(5, 1), static_cast<Kavio::ILayer*>(&b)) << "a removed layer leaves its group";
}

TEST_F(LayerHostTest, ClockCanBeWithheld)
{
    EXPECT_EQ(layers.Clock(), static_cast<Kavio::IUIClock*>(&host.Clock()));
    // The slot asks for the clock's availability at each call, so the change shows without a new
    // host.
    host.SetClockAvailable(false);
    EXPECT_EQ(layers.Clock(), nullptr);
}

TEST_F(LayerHostTest, PaintsVisibleLayersBottomFirst)
{
    // On the 20 by 10 surface red covers x 0 to 9 and blue x 5 to 14. So x 2 shows red alone, x 7
    // has both, and x 17 has just the hidden layer, which must leave it white.
    SolidLayer red(10, 10, kRed), blue(10, 10, kBlue), hidden(20, 10, 0xFF00FF00);
    hidden.visible = FALSE;
    layers.Add(&red, 0, 0);
    layers.Add(&blue, 5, 0);
    layers.Add(&hidden, 0, 0);
    lock.Invalidate(&red);

    KavioHost::Canvas& surface = root.Surface();
    EXPECT_EQ(surface.Pixel(2, 5), kRed);
    EXPECT_EQ(surface.Pixel(7, 5), kBlue) << "the later layer is on top";
    EXPECT_EQ(surface.Pixel(17, 5), kWhite);
    EXPECT_EQ(hidden.draws, 0);

    lock.Lock_();
    // Null sends blue to the bottom, so red wins where they overlap.
    layers.Reorder(&blue, 1, nullptr);
    lock.Invalidate(&blue);
    lock.Unlock();
    EXPECT_EQ(surface.Pixel(7, 5), kRed);

    lock.Lock_();
    // No Invalidate accompanies the move: the move itself must mark the surface for painting. Blue
    // now starts at x 12 and covers x 17.
    layers.Move(&blue, 12, 0);
    lock.Unlock();
    EXPECT_EQ(surface.Pixel(17, 5), kBlue) << "a move repaints at the outermost unlock";
}

TEST_F(LayerHostTest, PaintReachesLayerAndSurfaceSlotsByPosition)
{
    HandLaidLayer layer;
    layers.Add(&layer, 3, 4);
    lock.Invalidate(&layer);
    // One draw in all shows that adding the layer did not paint; the invalidation did.
    EXPECT_EQ(layer.draws, 1);
    EXPECT_EQ(root.Surface().Pixel(3, 4), 0xFF123456u);
    // The neighbor stays white, so the position and the stride were applied as the layer expects.
    EXPECT_EQ(root.Surface().Pixel(4, 4), kWhite);
}

TEST_F(LayerHostTest, UpdateLockNestsAndPaintsAtTheOutermostUnlock)
{
    SolidLayer red(10, 10, kRed);
    layers.Add(&red, 0, 0);
    int before = root.PaintCount();

    lock.Lock_();
    // The depth is now 2. The first unlock lowers it to 1 and holds the paint back; the second
    // reaches 0 and paints once.
    lock.Lock_();
    lock.Invalidate(&red);
    lock.Unlock();
    EXPECT_EQ(root.PaintCount(), before);
    EXPECT_EQ(root.LockDepth(), 1);
    lock.Unlock();
    EXPECT_EQ(root.PaintCount(), before + 1);

    lock.Lock_();
    lock.Unlock();
    EXPECT_EQ(root.PaintCount(), before + 1) << "nothing invalidated, nothing painted";

    // A null layer marks nothing, so even outside a lock there is no paint.
    lock.Invalidate(nullptr);
    EXPECT_EQ(root.PaintCount(), before + 1);
    lock.Invalidate(&red);
    EXPECT_EQ(root.PaintCount(), before + 2) << "outside a lock it paints at once";
}

TEST_F(LayerHostTest, InvalidatingFromInsideDrawDoesNotPaintAgainAtOnce)
{
    SolidLayer red(10, 10, kRed);
    // This runs in the middle of a paint. Both the invalidation and the closing unlock would
    // normally paint, which would call Draw again without end, so the host must hold them off
    // while it is painting.
    red.onDraw = [&] {
        lock.Invalidate(&red);
        lock.Lock_();
        lock.Unlock();
    };
    layers.Add(&red, 0, 0);
    lock.Invalidate(&red);
    EXPECT_EQ(red.draws, 1);
    EXPECT_EQ(root.PaintCount(), 1);
    lock.Invalidate(&red);
    EXPECT_EQ(red.draws, 2) << "the next invalidation paints as usual";
}

TEST_F(LayerHostTest, UnbalancedUnlockIsCountedAndIgnored)
{
    KavioHost::ClearCallLog();
    // The depth stays at 0 and does not drop to -1; otherwise the next Lock would reach 0 and hold
    // nothing back. The stray call still appears in the log.
    lock.Unlock();
    EXPECT_EQ(root.UnbalancedUnlocks(), 1);
    EXPECT_EQ(root.LockDepth(), 0);
    lock.Lock_();
    EXPECT_EQ(root.LockDepth(), 1);
    lock.Unlock();
    EXPECT_EQ(kvltest::CallLogEntries({L"LayerHostLock."}), (std::vector<std::wstring>{
                                                 L"LayerHostLock.Unlock()",
                                                 L"LayerHostLock.Lock()",
                                                 L"LayerHostLock.Unlock()",
                                             }));
}

TEST_F(LayerHostTest, LayerCallsAreLoggedWithLayerAddresses)
{
    KavioHost::ClearCallLog();
    layers.Add(&a, 1, 2);
    layers.Reorder(&a, 1, nullptr);
    wchar_t expected[2][64];
    // The log names a layer by the low 32 bits of its ILayer address, so the cast to that
    // interface comes before the conversion to a number.
    unsigned id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(static_cast<Kavio::ILayer*>(&a)));
    // The last 2 is the fixed argument that Add passes.
    swprintf(expected[0], 64, L"LayerHost.AddLayer(0x%08X,1,2,2)", id);
    swprintf(expected[1], 64, L"LayerHost.ReorderLayers(0x%08X,1,0x00000000)", id);
    // The dot in the prefix keeps the entries of LayerHostLock out.
    EXPECT_EQ(kvltest::CallLogEntries({L"LayerHost."}), (std::vector<std::wstring>{expected[0], expected[1]}));
}
