// Where the layers of a control's subtree sit in the layer host that shows
// them, read from the tree and from every control's core, the host's own and
// the library's alike, the way the library's cores place their layers: in
// paint order a control's layers and those of its windowless descendants
// form one run, and a windowed node starts a layer host of its own.
#pragma once

#include <windows.h>

#include <kavio/Layer.h>

namespace KavioHost {

class ControlTree;
class LayerManager;

class LayerOrder {
public:
    LayerOrder(const ControlTree& tree, const LayerManager& manager) : m_tree(tree), m_manager(manager) {}

    // Its layers live in a layer host of its own.
    bool IsWindowed(int handle) const;
    // The bottom-most and the top-most layer of the handle's run; null when
    // the run is empty.
    Kavio::ILayer* FirstLayerIn(int handle) const;
    Kavio::ILayer* LastLayerIn(int handle) const;
    int CountLayersIn(int handle) const;
    // The layer directly below the handle's run; null when none (the run
    // then starts at the bottom).
    Kavio::ILayer* LayerBefore(int handle) const;
    // The handle's top-left corner in the layer host that shows it.
    POINT LayerOrigin(int handle) const;
    // Every core of the subtree moves its layers to its node's place and
    // renews its clip rectangle (after the node moved).
    void MoveSubtreeLayers(int handle) const;
    // Every core of the subtree shows or hides its layers as the tree says.
    void RefreshVisibility(int handle) const;

private:
    Kavio::ILayer* EndLayerIn(int handle, bool top) const;
    void MoveLayersFrom(int handle, POINT origin) const;

    const ControlTree& m_tree;
    const LayerManager& m_manager;
};

} // namespace KavioHost
