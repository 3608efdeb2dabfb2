// IControlTree: the host's tree of control nodes, keyed by the handles that the
// layer manager issues. Each node keeps its rectangle in its parent's
// coordinates (a root node's in its window's), its own visible and disabled
// flags and two node flags. Answers use -1 for "no node"; handle -1 as a
// MapPoint/MapRect end stands for the screen.
// Binary contract: declaration order is slot order; no virtual destructor.
#pragma once

#include <windows.h>

namespace Kavio {

struct IControlTree {
    virtual void TreeReserved0() = 0;                                           // 0
    virtual void TreeReserved1() = 0;                                           // 1
    virtual void TreeReserved2() = 0;                                           // 2
    virtual void TreeReserved3() = 0;                                           // 3
    virtual void TreeReserved4() = 0;                                           // 4
    virtual void TreeReserved5() = 0;                                           // 5
    virtual void TreeReserved6() = 0;                                           // 6
    virtual void TreeReserved7() = 0;                                           // 7
    virtual void TreeReserved8() = 0;                                           // 8
    // Node makers answer 1 when the node was made, 0 when refused (handle
    // not positive or already in the tree, unknown parent or sibling).
    virtual int AddRootNode(int handle, RECT rect) = 0;                         // 9
    virtual int AddChildNode(int parent, int handle, RECT rect) = 0;            // 10: last child
    virtual int InsertFirstChildNode(int parent, int handle, RECT rect) = 0;    // 11
    virtual int InsertChildNodeAfter(int parent, int sibling, int handle, RECT rect) = 0; // 12
    // Makes the node the last child of parent (0: a root); refuses a move
    // under the node's own subtree.
    virtual int SetParent(int handle, int parent) = 0;                          // 13
    virtual void TreeReserved14() = 0;                                          // 14
    virtual int MoveToTop(int handle) = 0;                                      // 15: last among its siblings
    virtual int MoveAfter(int handle, int after) = 0;                           // 16: directly after a sibling
    virtual void TreeReserved17() = 0;                                          // 17
    virtual void TreeReserved18() = 0;                                          // 18
    virtual int GetRoot() = 0;                                                  // 19: first root node, -1 none
    virtual void TreeReserved20() = 0;                                          // 20
    virtual void TreeReserved21() = 0;                                          // 21
    virtual int GetParent(int handle) = 0;                                      // 22: -1 for a root or no node
    virtual int GetLastChild(int handle) = 0;                                   // 23
    virtual int GetFirstChild(int handle) = 0;                                  // 24
    virtual int GetNextSibling(int handle) = 0;                                 // 25
    virtual int GetPrevSibling(int handle) = 0;                                 // 26
    virtual BOOL IsAncestorOf(int ancestor, int handle) = 0;                    // 27: handle lies strictly below ancestor
    virtual BOOL IsVisible(int handle) = 0;                                     // 28: node and all ancestors
    virtual BOOL IsSelfVisible(int handle) = 0;                                 // 29
    virtual BOOL IsDisabled(int handle) = 0;                                    // 30: node or any ancestor
    virtual void TreeReserved31() = 0;                                          // 31
    virtual void TreeReserved32() = 0;                                          // 32
    virtual int SetVisible(int handle, BOOL visible) = 0;                       // 33
    virtual int SetDisabled(int handle, BOOL disabled) = 0;                     // 34
    virtual int SetNodeFlag(int handle, int value) = 0;                         // 35
    virtual int SetNodeFlag2(int handle, int value) = 0;                        // 36
    virtual void TreeReserved37() = 0;                                          // 37
    virtual int SetRect(int handle, const RECT* rect, int reserved) = 0;        // 38: parent coordinates
    virtual void TreeReserved39() = 0;                                          // 39
    // Mode 0: parent coordinates; any other: window coordinates (the space of
    // the root nodes). Answers nonzero on success; 0 for an unknown handle,
    // after writing (0,0,0,0), and for a null `out`.
    virtual BOOL GetRect(int handle, int mode, RECT* out) = 0;                  // 40
    virtual void TreeReserved41() = 0;                                          // 41
    virtual void TreeReserved42() = 0;                                          // 42
    virtual void TreeReserved43() = 0;                                          // 43
    virtual void TreeReserved44() = 0;                                          // 44
    virtual void TreeReserved45() = 0;                                          // 45
    // Converts in place from the coordinates of `from` into those of `to`;
    // answers 1, or 0 (nothing changed) when an end is unknown.
    virtual int MapRect(int from, int to, RECT* rect) = 0;                      // 46
    virtual int MapPoint(int from, int to, POINT* point) = 0;                   // 47
    virtual BOOL IsSelfDisabled(int handle) = 0;                                // 48

protected:
    ~IControlTree() = default;
};

} // namespace Kavio
