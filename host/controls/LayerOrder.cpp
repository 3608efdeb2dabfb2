#include "host/controls/LayerOrder.h"

#include <kavio/ControlCore.h>

#include "host/ui/ControlTree.h"
#include "host/ui/LayerManager.h"

#include <algorithm>
#include <vector>

namespace KavioHost {

bool LayerOrder::IsWindowed(int handle) const
{
    if (m_manager.HasOwnWindow(handle))
        return true;
    Kavio::IControlCore* core = m_manager.CoreOf(handle);
    return core && core->GetWinControl();
}

// From the bottom: the core's first list, the children from the first on,
// then the core's second list from its back; from the top the reverse.
Kavio::ILayer* LayerOrder::EndLayerIn(int handle, bool top) const
{
    Kavio::IControlCore* core = m_manager.CoreOf(handle);
    if (core) {
        if (Kavio::ILayer* own = top ? core->GetFirstLayer2() : core->GetFirstLayer())
            return own;
    }
    std::vector<int> children = m_tree.ChildrenOf(handle);
    if (top)
        children.assign(children.rbegin(), children.rend());
    for (int child : children) {
        if (IsWindowed(child))
            continue;
        if (Kavio::ILayer* found = EndLayerIn(child, top))
            return found;
    }
    if (!core)
        return nullptr;
    return top ? core->GetLastLayer() : core->GetLastLayer2();
}

Kavio::ILayer* LayerOrder::FirstLayerIn(int handle) const
{
    return EndLayerIn(handle, false);
}

Kavio::ILayer* LayerOrder::LastLayerIn(int handle) const
{
    return EndLayerIn(handle, true);
}

int LayerOrder::CountLayersIn(int handle) const
{
    Kavio::IControlCore* core = m_manager.CoreOf(handle);
    if (!core || IsWindowed(handle))
        return 0;
    int count = core->GetLayerCount();
    for (int child : m_tree.ChildrenOf(handle))
        count += CountLayersIn(child);
    return count;
}

Kavio::ILayer* LayerOrder::LayerBefore(int handle) const
{
    if (!m_tree.Has(handle) || IsWindowed(handle))
        return nullptr;
    const int parent = m_tree.ParentOf(handle);
    // The siblings below the handle, nearest first.
    const std::vector<int> siblings = m_tree.ChildrenOf(parent);
    auto at = std::find(siblings.rbegin(), siblings.rend(), handle);
    for (auto before = at == siblings.rend() ? at : at + 1; before != siblings.rend(); ++before) {
        if (IsWindowed(*before))
            continue;
        if (Kavio::ILayer* found = LastLayerIn(*before))
            return found;
    }
    if (parent == 0)
        return nullptr;
    if (Kavio::IControlCore* parentCore = m_manager.CoreOf(parent)) {
        if (Kavio::ILayer* last = parentCore->GetLastLayer())
            return last;
    }
    return LayerBefore(parent);
}

POINT LayerOrder::LayerOrigin(int handle) const
{
    if (m_manager.HasOwnWindow(handle))
        return POINT{0, 0};
    const RECT own = m_tree.RectOf(handle);
    POINT origin{own.left, own.top};
    for (int p = m_tree.ParentOf(handle); p != 0 && !m_manager.HasOwnWindow(p); p = m_tree.ParentOf(p)) {
        const RECT r = m_tree.RectOf(p);
        origin.x += r.left;
        origin.y += r.top;
    }
    return origin;
}

void LayerOrder::MoveSubtreeLayers(int handle) const
{
    MoveLayersFrom(handle, LayerOrigin(handle));
}

void LayerOrder::MoveLayersFrom(int handle, POINT origin) const
{
    if (Kavio::IControlCore* core = m_manager.CoreOf(handle)) {
        core->MoveLayers(&origin);
        core->UpdateClipRect();
    }
    for (int child : m_tree.ChildrenOf(handle)) {
        if (IsWindowed(child))
            continue;
        const RECT r = m_tree.RectOf(child);
        MoveLayersFrom(child, POINT{origin.x + r.left, origin.y + r.top});
    }
}

void LayerOrder::RefreshVisibility(int handle) const
{
    if (Kavio::IControlCore* core = m_manager.CoreOf(handle))
        core->ShowLayers(m_tree.IsShown(handle), 0);
    for (int child : m_tree.ChildrenOf(handle))
        RefreshVisibility(child);
}

} // namespace KavioHost
