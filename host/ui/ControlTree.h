// The host's control tree. Roots form the top-level sibling list; every
// node's rectangle is relative to its parent (a root's to its window).
#pragma once

#include <windows.h>

#include <kavio/ControlTree.h>

#include "host/log/CallLog.h"

#include <functional>
#include <map>
#include <vector>

namespace KavioHost {

class ControlTree final : public Kavio::IControlTree {
public:
    // `screenOrigin` answers where the window's (0, 0) lies on the screen.
    explicit ControlTree(std::function<POINT()> screenOrigin);

    void TreeReserved0() override { LogUnexpected(L"IControlTree", 0); }
    void TreeReserved1() override { LogUnexpected(L"IControlTree", 1); }
    void TreeReserved2() override { LogUnexpected(L"IControlTree", 2); }
    void TreeReserved3() override { LogUnexpected(L"IControlTree", 3); }
    void TreeReserved4() override { LogUnexpected(L"IControlTree", 4); }
    void TreeReserved5() override { LogUnexpected(L"IControlTree", 5); }
    void TreeReserved6() override { LogUnexpected(L"IControlTree", 6); }
    void TreeReserved7() override { LogUnexpected(L"IControlTree", 7); }
    void TreeReserved8() override { LogUnexpected(L"IControlTree", 8); }
    int AddRootNode(int handle, RECT rect) override;
    int AddChildNode(int parent, int handle, RECT rect) override;
    int InsertFirstChildNode(int parent, int handle, RECT rect) override;
    int InsertChildNodeAfter(int parent, int sibling, int handle, RECT rect) override;
    int SetParent(int handle, int parent) override;
    void TreeReserved14() override { LogUnexpected(L"IControlTree", 14); }
    int MoveToTop(int handle) override;
    int MoveAfter(int handle, int after) override;
    void TreeReserved17() override { LogUnexpected(L"IControlTree", 17); }
    void TreeReserved18() override { LogUnexpected(L"IControlTree", 18); }
    int GetRoot() override;
    void TreeReserved20() override { LogUnexpected(L"IControlTree", 20); }
    void TreeReserved21() override { LogUnexpected(L"IControlTree", 21); }
    int GetParent(int handle) override;
    int GetLastChild(int handle) override;
    int GetFirstChild(int handle) override;
    int GetNextSibling(int handle) override;
    int GetPrevSibling(int handle) override;
    BOOL IsAncestorOf(int ancestor, int handle) override;
    BOOL IsVisible(int handle) override;
    BOOL IsSelfVisible(int handle) override;
    BOOL IsDisabled(int handle) override;
    void TreeReserved31() override { LogUnexpected(L"IControlTree", 31); }
    void TreeReserved32() override { LogUnexpected(L"IControlTree", 32); }
    int SetVisible(int handle, BOOL visible) override;
    int SetDisabled(int handle, BOOL disabled) override;
    int SetNodeFlag(int handle, int value) override;
    int SetNodeFlag2(int handle, int value) override;
    void TreeReserved37() override { LogUnexpected(L"IControlTree", 37); }
    int SetRect(int handle, const RECT* rect, int reserved) override;
    void TreeReserved39() override { LogUnexpected(L"IControlTree", 39); }
    BOOL GetRect(int handle, int mode, RECT* out) override;
    void TreeReserved41() override { LogUnexpected(L"IControlTree", 41); }
    void TreeReserved42() override { LogUnexpected(L"IControlTree", 42); }
    void TreeReserved43() override { LogUnexpected(L"IControlTree", 43); }
    void TreeReserved44() override { LogUnexpected(L"IControlTree", 44); }
    void TreeReserved45() override { LogUnexpected(L"IControlTree", 45); }
    int MapRect(int from, int to, RECT* rect) override;
    int MapPoint(int from, int to, POINT* point) override;
    BOOL IsSelfDisabled(int handle) override;

    // Host-side queries: they leave no entry in the call log.
    bool Has(int handle) const;
    int ParentOf(int handle) const; // 0 for a root or an unknown handle
    RECT RectOf(int handle) const;  // parent coordinates; empty when unknown
    POINT OriginInRoot(int handle) const;
    int NodeFlag(int handle) const;
    int NodeFlag2(int handle) const;
    const std::vector<int>& Roots() const { return m_roots; }
    // The node's children in order (0: the roots); empty for an unknown handle.
    const std::vector<int>& ChildrenOf(int handle) const;
    bool VisibleFlag(int handle) const;  // the node's own flag; false when unknown
    bool DisabledFlag(int handle) const; // the node's own flag; false when unknown
    // The node's descendants, depth first; empty for an unknown handle.
    std::vector<int> Subtree(int handle) const;
    // The node and all its ancestors are visible.
    bool IsShown(int handle) const;
    // Drops the node and its subtree (the host destroys a control).
    void Remove(int handle);

private:
    struct Node {
        int parent = 0; // 0: a root
        std::vector<int> children;
        RECT rect = {};
        bool visible = true;
        bool disabled = false;
        int flag = 0;
        int flag2 = 0;
    };

    int AddNode(int parent, int handle, RECT rect, int position);
    std::vector<int>* SiblingsOf(int handle);
    const Node* Find(int handle) const;
    Node* Find(int handle);
    bool OriginOf(int handle, POINT* out) const; // -1 screen, 0 window
    int SiblingAt(int handle, int step);

    std::function<POINT()> m_screenOrigin;
    std::map<int, Node> m_nodes;
    std::vector<int> m_roots;
};

} // namespace KavioHost
