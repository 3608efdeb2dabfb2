// The control tree through its raw slots.
#include "Fakes.h"
#include "tests/support/SlotCall.h"

#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "tests/support/CallLogTools.h"

#include <gtest/gtest.h>

#include <vector>

using kvltest::CallSlot;

namespace {

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// The tree's operations at their positions.
struct Tree {
    void* p;
    int AddRoot(int h, RECT r) { return CallSlot<int, int, RECT>(p, 9, h, r); }
    int AddChild(int parent, int h, RECT r) { return CallSlot<int, int, int, RECT>(p, 10, parent, h, r); }
    int InsertFirst(int parent, int h, RECT r) { return CallSlot<int, int, int, RECT>(p, 11, parent, h, r); }
    int InsertAfter(int parent, int sib, int h, RECT r)
    {
        return CallSlot<int, int, int, int, RECT>(p, 12, parent, sib, h, r);
    }
    int SetParent(int h, int parent) { return CallSlot<int, int, int>(p, 13, h, parent); }
    int MoveToTop(int h) { return CallSlot<int, int>(p, 15, h); }
    int MoveAfter(int h, int after) { return CallSlot<int, int, int>(p, 16, h, after); }
    int Root() { return CallSlot<int>(p, 19); }
    int Parent(int h) { return CallSlot<int, int>(p, 22, h); }
    int Last(int h) { return CallSlot<int, int>(p, 23, h); }
    int First(int h) { return CallSlot<int, int>(p, 24, h); }
    int Next(int h) { return CallSlot<int, int>(p, 25, h); }
    int Prev(int h) { return CallSlot<int, int>(p, 26, h); }
    int IsAncestor(int a, int h) { return CallSlot<int, int, int>(p, 27, a, h); }
    int Visible(int h) { return CallSlot<int, int>(p, 28, h); }
    int SelfVisible(int h) { return CallSlot<int, int>(p, 29, h); }
    int Disabled(int h) { return CallSlot<int, int>(p, 30, h); }
    int SetVisible(int h, int v) { return CallSlot<int, int, int>(p, 33, h, v); }
    int SetDisabled(int h, int v) { return CallSlot<int, int, int>(p, 34, h, v); }
    int SetFlag(int h, int v) { return CallSlot<int, int, int>(p, 35, h, v); }
    int SetFlag2(int h, int v) { return CallSlot<int, int, int>(p, 36, h, v); }
    int SetRect(int h, RECT r) { return CallSlot<int, int, const RECT*, int>(p, 38, h, &r, 0); }
    // The rectangle written; `answer` receives the slot's result.
    RECT GetRect(int h, int mode, BOOL* answer = nullptr)
    {
        RECT out = R(-9, -9, -9, -9);
        const BOOL result = CallSlot<BOOL, int, int, RECT*>(p, 40, h, mode, &out);
        if (answer)
            *answer = result;
        return out;
    }
    BOOL GetRectInto(int h, int mode, RECT* out) { return CallSlot<BOOL, int, int, RECT*>(p, 40, h, mode, out); }
    int MapRect(int from, int to, RECT* r) { return CallSlot<int, int, int, RECT*>(p, 46, from, to, r); }
    int MapPoint(int from, int to, POINT* pt) { return CallSlot<int, int, int, POINT*>(p, 47, from, to, pt); }
    int SelfDisabled(int h) { return CallSlot<int, int>(p, 48, h); }

    std::vector<int> Children(int h)
    {
        std::vector<int> out;
        for (int c = First(h); c != -1; c = Next(c))
            out.push_back(c);
        return out;
    }
};

bool Same(RECT a, RECT b) { return EqualRect(&a, &b) != 0; }

class ControlTreeTest : public ::testing::Test {
protected:
    KavioHost::Host host{200, 100};
    Tree tree{host.Tree()};
};

} // namespace

TEST_F(ControlTreeTest, NodeMakersPlaceChildrenInOrder)
{
    EXPECT_EQ(tree.AddRoot(1, R(0, 0, 200, 100)), 1);
    EXPECT_EQ(tree.AddChild(1, 2, R(0, 0, 10, 10)), 1);
    EXPECT_EQ(tree.AddChild(1, 3, R(0, 0, 10, 10)), 1);
    EXPECT_EQ(tree.InsertFirst(1, 4, R(0, 0, 10, 10)), 1);
    EXPECT_EQ(tree.InsertAfter(1, 2, 5, R(0, 0, 10, 10)), 1);

    EXPECT_EQ(tree.Children(1), (std::vector<int>{4, 2, 5, 3}));
    EXPECT_EQ(tree.Last(1), 3);
    EXPECT_EQ(tree.Prev(4), -1);
    EXPECT_EQ(tree.Prev(5), 2);
    EXPECT_EQ(tree.Parent(5), 1);
    EXPECT_EQ(tree.Parent(1), -1);
    EXPECT_EQ(tree.Root(), 1);
    EXPECT_EQ(tree.First(3), -1);
}

TEST_F(ControlTreeTest, NodeMakersRefuseBadRequests)
{
    ASSERT_EQ(tree.AddRoot(1, R(0, 0, 1, 1)), 1);
    struct Case {
        const char* what;
        int answer;
    } cases[] = {
        {"handle already in the tree", tree.AddChild(1, 1, R(0, 0, 1, 1))},
        {"handle 0", tree.AddRoot(0, R(0, 0, 1, 1))},
        {"negative handle", tree.AddChild(1, -1, R(0, 0, 1, 1))},
        {"unknown parent", tree.AddChild(7, 2, R(0, 0, 1, 1))},
        {"unknown parent, first", tree.InsertFirst(7, 2, R(0, 0, 1, 1))},
        {"sibling not a child of parent", tree.InsertAfter(1, 9, 2, R(0, 0, 1, 1))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, 0) << c.what;
    EXPECT_EQ(tree.First(1), -1);
    EXPECT_EQ(tree.Parent(2), -1);
}

TEST_F(ControlTreeTest, EmptyTreeAndUnknownHandlesAnswerNoNode)
{
    EXPECT_EQ(tree.Root(), -1);
    EXPECT_EQ(tree.Parent(5), -1);
    EXPECT_EQ(tree.First(5), -1);
    EXPECT_EQ(tree.Next(5), -1);
    EXPECT_EQ(tree.Visible(5), 0);
    EXPECT_EQ(tree.Disabled(5), 0);
    BOOL found = TRUE;
    EXPECT_TRUE(Same(tree.GetRect(5, 0, &found), R(0, 0, 0, 0)));
    EXPECT_FALSE(found) << "the caller sees that the handle is unknown";
    EXPECT_FALSE(tree.GetRectInto(5, 1, nullptr));
    EXPECT_EQ(tree.SetVisible(5, 1), 0);
    POINT pt = {3, 4};
    EXPECT_EQ(tree.MapPoint(5, 0, &pt), 0);
    EXPECT_EQ(pt.x, 3);
    EXPECT_EQ(pt.y, 4);
}

TEST_F(ControlTreeTest, ZOrderMovesAmongSiblings)
{
    tree.AddRoot(1, R(0, 0, 1, 1));
    for (int h = 2; h <= 4; ++h)
        tree.AddChild(1, h, R(0, 0, 1, 1));

    EXPECT_EQ(tree.MoveToTop(2), 1);
    EXPECT_EQ(tree.Children(1), (std::vector<int>{3, 4, 2}));
    EXPECT_EQ(tree.MoveAfter(2, 3), 1);
    EXPECT_EQ(tree.Children(1), (std::vector<int>{3, 2, 4}));
    EXPECT_EQ(tree.MoveAfter(2, 2), 1);
    EXPECT_EQ(tree.Children(1), (std::vector<int>{3, 2, 4}));

    tree.AddRoot(9, R(0, 0, 1, 1));
    EXPECT_EQ(tree.MoveAfter(2, 9), 0) << "not a sibling";
    EXPECT_EQ(tree.Children(1), (std::vector<int>{3, 2, 4}));
}

TEST_F(ControlTreeTest, SetParentMovesSubtreeButNeverIntoItself)
{
    tree.AddRoot(1, R(0, 0, 1, 1));
    tree.AddChild(1, 2, R(0, 0, 1, 1));
    tree.AddChild(2, 3, R(0, 0, 1, 1));
    tree.AddChild(1, 4, R(0, 0, 1, 1));

    EXPECT_EQ(tree.SetParent(2, 3), 0) << "into its own child";
    EXPECT_EQ(tree.SetParent(2, 2), 0) << "onto itself";
    EXPECT_EQ(tree.SetParent(2, 8), 0) << "unknown parent";
    EXPECT_EQ(tree.Parent(2), 1);

    EXPECT_EQ(tree.SetParent(2, 4), 1);
    EXPECT_EQ(tree.Children(1), (std::vector<int>{4}));
    EXPECT_EQ(tree.Children(4), (std::vector<int>{2}));
    EXPECT_EQ(tree.Parent(3), 2) << "the subtree comes along";

    EXPECT_EQ(tree.SetParent(2, 0), 1) << "becomes a root";
    EXPECT_EQ(tree.Parent(2), -1);
    EXPECT_EQ(tree.Next(1), 2);
}

TEST_F(ControlTreeTest, IsAncestorOfIsStrict)
{
    tree.AddRoot(1, R(0, 0, 1, 1));
    tree.AddChild(1, 2, R(0, 0, 1, 1));
    tree.AddChild(2, 3, R(0, 0, 1, 1));
    tree.AddChild(1, 4, R(0, 0, 1, 1));

    EXPECT_EQ(tree.IsAncestor(1, 3), 1);
    EXPECT_EQ(tree.IsAncestor(2, 3), 1);
    EXPECT_EQ(tree.IsAncestor(3, 3), 0);
    EXPECT_EQ(tree.IsAncestor(3, 1), 0);
    EXPECT_EQ(tree.IsAncestor(4, 3), 0);
    EXPECT_EQ(tree.IsAncestor(1, 99), 0);
}

TEST_F(ControlTreeTest, EffectiveVisibilityAndEnablingFollowAncestors)
{
    tree.AddRoot(1, R(0, 0, 1, 1));
    tree.AddChild(1, 2, R(0, 0, 1, 1));
    tree.AddChild(2, 3, R(0, 0, 1, 1));
    EXPECT_EQ(tree.Visible(3), 1) << "nodes start visible";
    EXPECT_EQ(tree.Disabled(3), 0) << "and enabled";

    tree.SetVisible(1, 0);
    EXPECT_EQ(tree.Visible(3), 0);
    EXPECT_EQ(tree.SelfVisible(3), 1);
    tree.SetVisible(3, 0);
    tree.SetVisible(1, 1);
    EXPECT_EQ(tree.Visible(2), 1);
    EXPECT_EQ(tree.Visible(3), 0);

    tree.SetDisabled(2, 1);
    EXPECT_EQ(tree.Disabled(3), 1);
    EXPECT_EQ(tree.SelfDisabled(3), 0);
    EXPECT_EQ(tree.SelfDisabled(2), 1);
    EXPECT_EQ(tree.Disabled(1), 0);
}

TEST_F(ControlTreeTest, NodeFlagsAreKept)
{
    tree.AddRoot(1, R(0, 0, 1, 1));
    EXPECT_EQ(tree.SetFlag(1, 5), 1);
    EXPECT_EQ(tree.SetFlag2(1, 6), 1);
    EXPECT_EQ(host.NodeFlag(1), 5);
    EXPECT_EQ(host.NodeFlag2(1), 6);
}

TEST_F(ControlTreeTest, RectanglesAreParentRelativeAndMapBetweenNodes)
{
    tree.AddRoot(1, R(10, 20, 210, 120));
    tree.AddChild(1, 2, R(5, 5, 55, 45));
    tree.AddChild(2, 3, R(1, 2, 11, 12));
    tree.AddChild(1, 4, R(100, 0, 150, 50));

    BOOL found = FALSE;
    EXPECT_TRUE(Same(tree.GetRect(3, 0, &found), R(1, 2, 11, 12)));
    EXPECT_TRUE(found);
    EXPECT_TRUE(Same(tree.GetRect(3, 1), R(16, 27, 26, 37))) << "window coordinates";

    EXPECT_EQ(tree.SetRect(2, R(6, 5, 56, 45)), 1);
    EXPECT_TRUE(Same(tree.GetRect(3, 1), R(17, 27, 27, 37))) << "children follow their parent";

    RECT r = R(0, 0, 10, 10);
    EXPECT_EQ(tree.MapRect(3, 4, &r), 1);
    EXPECT_TRUE(Same(r, R(17 - 110, 27 - 20, 27 - 110, 37 - 20)));

    POINT pt = {0, 0};
    EXPECT_EQ(tree.MapPoint(3, 0, &pt), 1) << "0: window coordinates";
    EXPECT_EQ(pt.x, 17);
    EXPECT_EQ(pt.y, 27);
}

TEST_F(ControlTreeTest, ScreenIsHandleMinusOne)
{
    host.SetScreenOrigin(POINT{300, 400});
    tree.AddRoot(1, R(10, 20, 110, 120));

    POINT pt = {315, 425};
    EXPECT_EQ(tree.MapPoint(-1, 1, &pt), 1);
    EXPECT_EQ(pt.x, 5);
    EXPECT_EQ(pt.y, 5);
    EXPECT_EQ(tree.MapPoint(1, -1, &pt), 1);
    EXPECT_EQ(pt.x, 315);
    EXPECT_EQ(pt.y, 425);
}

TEST_F(ControlTreeTest, EveryCallIsLogged)
{
    KavioHost::ClearCallLog();
    tree.AddRoot(1, R(0, 0, 4, 3));
    tree.AddChild(1, 2, R(1, 1, 2, 2));
    tree.Parent(2);
    tree.SetVisible(2, 0);
    EXPECT_EQ(kvltest::CallLogEntries({L"Tree."}), (std::vector<std::wstring>{
                                        L"Tree.AddRootNode(1,{0,0,4,3})",
                                        L"Tree.AddChildNode(1,2,{1,1,2,2})",
                                        L"Tree.GetParent(2)",
                                        L"Tree.SetVisible(2,0)",
                                    }));
}

TEST_F(ControlTreeTest, RemovingAControlDropsItsSubtree)
{
    tree.AddRoot(1, R(0, 0, 1, 1));
    tree.AddChild(1, 2, R(0, 0, 1, 1));
    tree.AddChild(2, 3, R(0, 0, 1, 1));
    tree.AddChild(1, 4, R(0, 0, 1, 1));
    host.RemoveControl(2);
    EXPECT_EQ(tree.Children(1), (std::vector<int>{4}));
    EXPECT_EQ(tree.Parent(3), -1);
    EXPECT_EQ(tree.AddChild(4, 3, R(0, 0, 1, 1)), 1) << "the handle is free again";
}
