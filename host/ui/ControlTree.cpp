#include "host/ui/ControlTree.h"

#include "host/log/CallLog.h"

#include <algorithm>

namespace KavioHost {

namespace {

const wchar_t kObject[] = L"Tree";

} // namespace

ControlTree::ControlTree(std::function<POINT()> screenOrigin)
    : m_screenOrigin(std::move(screenOrigin))
{
}

int ControlTree::AddRootNode(int handle, RECT r)
{
    LogCall(kObject, L"AddRootNode(%d,{%ld,%ld,%ld,%ld})", handle, r.left, r.top, r.right, r.bottom);
    return AddNode(0, handle, r, -1);
}

int ControlTree::AddChildNode(int parent, int handle, RECT r)
{
    LogCall(kObject, L"AddChildNode(%d,%d,{%ld,%ld,%ld,%ld})", parent, handle, r.left, r.top, r.right, r.bottom);
    return parent == 0 ? 0 : AddNode(parent, handle, r, -1);
}

int ControlTree::InsertFirstChildNode(int parent, int handle, RECT r)
{
    LogCall(kObject, L"InsertFirstChildNode(%d,%d,{%ld,%ld,%ld,%ld})", parent, handle, r.left, r.top, r.right,
            r.bottom);
    return parent == 0 ? 0 : AddNode(parent, handle, r, 0);
}

int ControlTree::InsertChildNodeAfter(int parent, int sibling, int handle, RECT r)
{
    LogCall(kObject, L"InsertChildNodeAfter(%d,%d,%d,{%ld,%ld,%ld,%ld})", parent, sibling, handle, r.left, r.top,
            r.right, r.bottom);
    const Node* p = Find(parent);
    if (!p || parent == 0)
        return 0;
    auto it = std::find(p->children.begin(), p->children.end(), sibling);
    if (it == p->children.end())
        return 0;
    return AddNode(parent, handle, r, static_cast<int>(it - p->children.begin()) + 1);
}

int ControlTree::AddNode(int parent, int handle, RECT rect, int position)
{
    if (handle <= 0 || Has(handle))
        return 0;
    std::vector<int>* list = &m_roots;
    if (parent != 0) {
        Node* p = Find(parent);
        if (!p)
            return 0;
        list = &p->children;
    }
    if (position < 0 || position > static_cast<int>(list->size()))
        position = static_cast<int>(list->size());
    list->insert(list->begin() + position, handle);
    Node& node = m_nodes[handle];
    node.parent = parent;
    node.rect = rect;
    return 1;
}

int ControlTree::SetParent(int handle, int parent)
{
    LogCall(kObject, L"SetParent(%d,%d)", handle, parent);
    Node* node = Find(handle);
    if (!node || parent == handle || (parent != 0 && !Has(parent)))
        return 0;
    for (int p = parent; p != 0; p = ParentOf(p))
        if (p == handle)
            return 0; // into its own subtree
    std::vector<int>* from = SiblingsOf(handle);
    from->erase(std::find(from->begin(), from->end(), handle));
    node->parent = parent;
    (parent == 0 ? m_roots : Find(parent)->children).push_back(handle);
    return 1;
}

int ControlTree::MoveToTop(int handle)
{
    LogCall(kObject, L"MoveToTop(%d)", handle);
    std::vector<int>* list = SiblingsOf(handle);
    if (!list)
        return 0;
    list->erase(std::find(list->begin(), list->end(), handle));
    list->push_back(handle);
    return 1;
}

int ControlTree::MoveAfter(int handle, int after)
{
    LogCall(kObject, L"MoveAfter(%d,%d)", handle, after);
    std::vector<int>* list = SiblingsOf(handle);
    if (!list || std::find(list->begin(), list->end(), after) == list->end())
        return 0;
    if (after == handle)
        return 1;
    list->erase(std::find(list->begin(), list->end(), handle));
    list->insert(std::find(list->begin(), list->end(), after) + 1, handle);
    return 1;
}

int ControlTree::GetRoot()
{
    LogCall(kObject, L"GetRoot()");
    return m_roots.empty() ? -1 : m_roots.front();
}

int ControlTree::GetParent(int handle)
{
    LogCall(kObject, L"GetParent(%d)", handle);
    const Node* node = Find(handle);
    return node && node->parent != 0 ? node->parent : -1;
}

int ControlTree::GetLastChild(int handle)
{
    LogCall(kObject, L"GetLastChild(%d)", handle);
    const Node* node = Find(handle);
    return node && !node->children.empty() ? node->children.back() : -1;
}

int ControlTree::GetFirstChild(int handle)
{
    LogCall(kObject, L"GetFirstChild(%d)", handle);
    const Node* node = Find(handle);
    return node && !node->children.empty() ? node->children.front() : -1;
}

int ControlTree::GetNextSibling(int handle)
{
    LogCall(kObject, L"GetNextSibling(%d)", handle);
    return SiblingAt(handle, 1);
}

int ControlTree::GetPrevSibling(int handle)
{
    LogCall(kObject, L"GetPrevSibling(%d)", handle);
    return SiblingAt(handle, -1);
}

int ControlTree::SiblingAt(int handle, int step)
{
    std::vector<int>* list = SiblingsOf(handle);
    if (!list)
        return -1;
    int index = static_cast<int>(std::find(list->begin(), list->end(), handle) - list->begin()) + step;
    return index >= 0 && index < static_cast<int>(list->size()) ? (*list)[index] : -1;
}

BOOL ControlTree::IsAncestorOf(int ancestor, int handle)
{
    LogCall(kObject, L"IsAncestorOf(%d,%d)", ancestor, handle);
    if (!Has(ancestor) || !Has(handle))
        return FALSE;
    for (int p = ParentOf(handle); p != 0; p = ParentOf(p))
        if (p == ancestor)
            return TRUE;
    return FALSE;
}

BOOL ControlTree::IsVisible(int handle)
{
    LogCall(kObject, L"IsVisible(%d)", handle);
    if (!Has(handle))
        return FALSE;
    for (int h = handle; h != 0; h = ParentOf(h))
        if (!Find(h)->visible)
            return FALSE;
    return TRUE;
}

BOOL ControlTree::IsSelfVisible(int handle)
{
    LogCall(kObject, L"IsSelfVisible(%d)", handle);
    const Node* node = Find(handle);
    return node && node->visible ? TRUE : FALSE;
}

BOOL ControlTree::IsDisabled(int handle)
{
    LogCall(kObject, L"IsDisabled(%d)", handle);
    if (!Has(handle))
        return FALSE;
    for (int h = handle; h != 0; h = ParentOf(h))
        if (Find(h)->disabled)
            return TRUE;
    return FALSE;
}

BOOL ControlTree::IsSelfDisabled(int handle)
{
    LogCall(kObject, L"IsSelfDisabled(%d)", handle);
    const Node* node = Find(handle);
    return node && node->disabled ? TRUE : FALSE;
}

int ControlTree::SetVisible(int handle, BOOL visible)
{
    LogCall(kObject, L"SetVisible(%d,%d)", handle, visible);
    Node* node = Find(handle);
    if (!node)
        return 0;
    node->visible = visible != 0;
    return 1;
}

int ControlTree::SetDisabled(int handle, BOOL disabled)
{
    LogCall(kObject, L"SetDisabled(%d,%d)", handle, disabled);
    Node* node = Find(handle);
    if (!node)
        return 0;
    node->disabled = disabled != 0;
    return 1;
}

int ControlTree::SetNodeFlag(int handle, int value)
{
    LogCall(kObject, L"SetNodeFlag(%d,%d)", handle, value);
    Node* node = Find(handle);
    if (!node)
        return 0;
    node->flag = value;
    return 1;
}

int ControlTree::SetNodeFlag2(int handle, int value)
{
    LogCall(kObject, L"SetNodeFlag2(%d,%d)", handle, value);
    Node* node = Find(handle);
    if (!node)
        return 0;
    node->flag2 = value;
    return 1;
}

int ControlTree::SetRect(int handle, const RECT* rect, int reserved)
{
    if (!rect) {
        LogCall(kObject, L"SetRect(%d,null,%d)", handle, reserved);
        return 0;
    }
    LogCall(kObject, L"SetRect(%d,{%ld,%ld,%ld,%ld},%d)", handle, rect->left, rect->top, rect->right, rect->bottom,
            reserved);
    Node* node = Find(handle);
    if (!node)
        return 0;
    node->rect = *rect;
    return 1;
}

BOOL ControlTree::GetRect(int handle, int mode, RECT* out)
{
    LogCall(kObject, L"GetRect(%d,%d)", handle, mode);
    if (!out)
        return FALSE;
    *out = RectOf(handle);
    if (!Has(handle))
        return FALSE;
    if (mode != 0) {
        POINT origin = OriginInRoot(handle);
        OffsetRect(out, origin.x - out->left, origin.y - out->top);
    }
    return TRUE;
}

int ControlTree::MapRect(int from, int to, RECT* rect)
{
    LogCall(kObject, L"MapRect(%d,%d)", from, to);
    POINT a, b;
    if (!rect || !OriginOf(from, &a) || !OriginOf(to, &b))
        return 0;
    OffsetRect(rect, a.x - b.x, a.y - b.y);
    return 1;
}

int ControlTree::MapPoint(int from, int to, POINT* point)
{
    LogCall(kObject, L"MapPoint(%d,%d)", from, to);
    POINT a, b;
    if (!point || !OriginOf(from, &a) || !OriginOf(to, &b))
        return 0;
    point->x += a.x - b.x;
    point->y += a.y - b.y;
    return 1;
}

bool ControlTree::Has(int handle) const
{
    return Find(handle) != nullptr;
}

int ControlTree::ParentOf(int handle) const
{
    const Node* node = Find(handle);
    return node ? node->parent : 0;
}

RECT ControlTree::RectOf(int handle) const
{
    const Node* node = Find(handle);
    return node ? node->rect : RECT{};
}

POINT ControlTree::OriginInRoot(int handle) const
{
    POINT origin = {0, 0};
    for (const Node* node = Find(handle); node; node = Find(node->parent)) {
        origin.x += node->rect.left;
        origin.y += node->rect.top;
    }
    return origin;
}

int ControlTree::NodeFlag(int handle) const
{
    const Node* node = Find(handle);
    return node ? node->flag : 0;
}

int ControlTree::NodeFlag2(int handle) const
{
    const Node* node = Find(handle);
    return node ? node->flag2 : 0;
}

const std::vector<int>& ControlTree::ChildrenOf(int handle) const
{
    static const std::vector<int> none;
    if (handle == 0)
        return m_roots;
    const Node* node = Find(handle);
    return node ? node->children : none;
}

bool ControlTree::VisibleFlag(int handle) const
{
    const Node* node = Find(handle);
    return node && node->visible;
}

bool ControlTree::DisabledFlag(int handle) const
{
    const Node* node = Find(handle);
    return node && node->disabled;
}

std::vector<int> ControlTree::Subtree(int handle) const
{
    std::vector<int> out;
    const Node* node = Find(handle);
    if (!node)
        return out;
    for (int child : node->children) {
        out.push_back(child);
        std::vector<int> below = Subtree(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

bool ControlTree::IsShown(int handle) const
{
    if (!Has(handle))
        return false;
    for (const Node* node = Find(handle); node; node = Find(node->parent))
        if (!node->visible)
            return false;
    return true;
}

void ControlTree::Remove(int handle)
{
    Node* node = Find(handle);
    if (!node)
        return;
    std::vector<int> children = node->children;
    for (int child : children)
        Remove(child);
    std::vector<int>* list = SiblingsOf(handle);
    list->erase(std::find(list->begin(), list->end(), handle));
    m_nodes.erase(handle);
}

std::vector<int>* ControlTree::SiblingsOf(int handle)
{
    Node* node = Find(handle);
    if (!node)
        return nullptr;
    return node->parent == 0 ? &m_roots : &Find(node->parent)->children;
}

const ControlTree::Node* ControlTree::Find(int handle) const
{
    auto it = m_nodes.find(handle);
    return it == m_nodes.end() ? nullptr : &it->second;
}

ControlTree::Node* ControlTree::Find(int handle)
{
    auto it = m_nodes.find(handle);
    return it == m_nodes.end() ? nullptr : &it->second;
}

bool ControlTree::OriginOf(int handle, POINT* out) const
{
    if (handle == -1) {
        POINT screen = m_screenOrigin ? m_screenOrigin() : POINT{0, 0};
        *out = {-screen.x, -screen.y};
        return true;
    }
    if (handle == 0) {
        *out = {0, 0};
        return true;
    }
    if (!Has(handle))
        return false;
    *out = OriginInRoot(handle);
    return true;
}

} // namespace KavioHost
