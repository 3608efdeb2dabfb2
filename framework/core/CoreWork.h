// The work in the host tree that every control core does the same way, whichever
// class it is: CTinyCore (the base of the core chain) and CKVLTinyCore (the
// standalone core) both call these instead of keeping copies.
//
// Nothing here guards the handle: a core that never hands handle 0 to the host
// tests it before it calls. The functions that take the core itself call its
// operations through its table (IsAncestorOf, GetRect, BeginUpdate, ...), so
// derived cores and controls take part as in the core's own bodies.
//
// Every pointer is the host's or the control's; nothing here owns or releases one.
#pragma once

#include <kavio/Control.h>
#include <kavio/ControlCore.h>
#include <kavio/ControlTree.h>
#include <kavio/LayerManager.h>
#include <kavio/UILib.h>

#include <windows.h>

#include <list>

namespace Kavio {

struct IUIMessageSink;

// Synthetic message that asks the host to re-evaluate the control under the pointer.
constexpr int UIMSG_MOUSE_RECHECK = 0x4AB;

// The layers a core placed, in the order they were added.
using LayerEntries = std::list<LayerEntry>;

namespace CoreWork {

// Appends copies of the entries to a host's list, after what it holds. All or
// nothing: when a node cannot be allocated the list stays as it was. A list
// without a head node is left alone.
void AppendToHostList(LayerList* out, const LayerEntries& entries);

// A core's place in the host: its context's objects (each may be null), its handle
// and its message sink. Built on demand from the core's members.
struct CoreNode {
    IUILib* lib;
    IControlTree* tree;
    ILayerManager* manager;
    int handle;
    IUIMessageSink* sink;
};

CoreNode NodeOf(const UILibInfo* context, int handle, IUIMessageSink* sink);

// Answers from the tree: -1 is no node, and no issued handle is 0.
inline bool IsNode(int handle) { return handle != -1 && handle != 0; }

bool SameRect(const RECT& a, const RECT& b);
RECT Offset(RECT r, int dx, int dy);

// ---- Creation in the host tree

constexpr int kNameChars = 64;

// What the first bag with a host context carries.
struct HostCreation {
    UILibInfo* context;
    int parent;
    wchar_t name[kNameChars];
};

// Takes (and removes) the context, the parent handle and the name; false, with the
// bag untouched, when it holds no context.
bool TakeHostCreation(IVariableParam* bag, HostCreation& out);

// Gives the core the layer host of its parent's core, or the window's root pair
// when the layer manager knows no control for the parent (0 is not asked about).
void InheritLayerHost(IControlCore& core, IUILib* lib, ILayerManager* manager, int parent);

// Registers the core and places its node directly above the last ordinary sibling.
// `handle` takes the layer manager's answer (0: refused, no node) before the node is
// placed; without tree or layer manager it is left as it is.
void RegisterInTree(IControlTree* tree, ILayerManager* manager, const wchar_t* name, int parent,
                    IControl* owner, IControlCore* core, int& handle);

// The steps of SetProperty that every core runs, in this order.
template <class Core>
void ApplyProperties(Core& core, IVariableParam* bag)
{
    core.CreateInHost(bag);
    core.BeginUpdate();
    core.ApplyExtraProperties(bag);
    core.ApplyLayerProperty(bag);
    core.ApplyRectProperties(bag);
    core.ApplyVisibleProperty(bag);
    core.ApplyDisabledProperty(bag);
    core.ApplyTreeProperties(bag);
    core.EndUpdate();
}

// ---- Common properties (ids and removal as the core's bag contract gives them)

void ApplyRectProperties(IControlTree* tree, int handle, IControl* owner, IVariableParam* bag);
void ApplyVisibleProperty(IControl* owner, IVariableParam* bag);
void ApplyDisabledProperty(IControl* owner, IVariableParam* bag);
void ApplyTreeProperties(IControlTree* tree, int handle, IVariableParam* bag);
void ApplyLayerOption(ILayerManager* manager, int handle, IVariableParam* bag);

// ---- Layers in the paint order

// Which nodes a walk passes over because their layers live in a layer host of
// their own. The two cores tell a windowed node apart differently.
enum class WindowedBy {
    Nothing,    // no node is passed over
    HostWindow, // the layer manager knows a window for the node
    AnyWindow,  // that, or the node's core has a window control
};

bool IsWindowed(ILayerManager* manager, int handle, WindowedBy test);

// The bottom-most and the top-most layer of the handle's block. Both need the tree
// and the layer manager; null without them.
ILayer* FindFirstLayerInTree(const CoreNode& node, int handle, WindowedBy test);
ILayer* FindLastLayerInTree(const CoreNode& node, int handle, WindowedBy test);
int CountLayersInTree(const CoreNode& node, int handle, WindowedBy test);

// Moves the layers of the subtree to follow a moved node; clip rectangles are
// recomputed down to the first node whose clip did not change.
void MoveSubtreeLayers(const CoreNode& node, int handle, POINT origin, BOOL updateClip, WindowedBy skip);

// The layer origin of the handle: where its top-left corner lies in its layer host.
POINT LayerOrigin(const CoreNode& node, int handle);

// After `after`, or as the first layer when there is none.
void InsertLayer(ILayerHost* host, ILayer* after, ILayer* layer, POINT at);

// Gives the layer the control's clip rectangle in the layer's own coordinates.
void ClipLayer(ILayer* layer, RECT clip, int x, int y);

// ---- Tree navigation and rectangles

using TreeStep = int (IControlTree::*)(int handle);

// The control of the node one step from the handle (parent, child or sibling);
// null, without asking the layer manager, when the step finds no node.
IControl* ControlAt(const CoreNode& node, int handle, TreeStep step);

template <class Core>
int RootHandle(Core& core, BOOL root, int handle)
{
    if (root)
        return handle;
    IControl* parent = core.GetParent();
    return parent ? parent->GetRootHandle() : 0;
}

template <class Core>
RECT* ClientRect(Core& core, RECT* out)
{
    core.GetRect(out, 0);
    OffsetRect(out, -out->left, -out->top);
    return out;
}

// ---- Visibility, z-order and pointer input

void Lock(IUpdateLock* lock);
void Unlock(IUpdateLock* lock);
void SetCursor(const UILibInfo* context, int cursorId);

void RefreshLayersVisibility(const CoreNode& node, int fadeMs);

// Sets the node's own flag; true when that changed the effective visibility, which
// goes to `visible`.
bool SetNodeVisible(IControlTree* tree, int handle, BOOL show, bool& visible);

// afterHandle 0 puts the node on top.
void MoveNodeAfter(IControlTree* tree, int handle, int afterHandle);

// Where BringToTop places the node: after the last sibling that is not top-most
// (0 for none). False for a root, without a handle or without tree or layer manager.
bool TopPlace(const CoreNode& node, int* target);

// Posts the mouse re-check for a cursor position in screen coordinates.
void PostMouseRecheck(const CoreNode& node, POINT screenPt);

// Gives up capture, focus and hover held by the control or inside it.
template <class Core>
void ReleaseInputInside(Core& core, const CoreNode& node)
{
    if (!node.lib || !node.manager || !node.tree)
        return;
    auto inside = [&](int h) { return h != 0 && (h == node.handle || core.IsAncestorOf(h)); };
    const int capture = node.manager->GetCapture();
    if (inside(capture)) {
        if (IControl* holder = node.manager->GetControl(capture))
            holder->ReleaseCapture();
    }
    if (inside(node.manager->GetFocus()))
        node.manager->SetFocus(0);
    if (!inside(node.manager->GetHover()))
        return;
    POINT pt = {};
    node.lib->GetCursorPos(&pt);
    PostMouseRecheck(node, pt);
}

// The same hand-back for a core's destructor, with no call into the control being
// destroyed (its parts may be gone): a capture the control holds itself is taken
// back in the host, and, with `windowCapture`, the Win32 capture of the window
// that shows it; a descendant that holds the capture releases it itself.
void ReleaseInputAtDestruction(const CoreNode& node, bool windowCapture);

// Lets the host notice a control that appears under the resting pointer.
template <class Core>
void RefreshHoverInside(Core& core, const CoreNode& node)
{
    if (!node.lib || !node.manager || !node.tree)
        return;
    POINT pt = {};
    node.lib->GetCursorPos(&pt);
    RECT screen = {};
    core.GetRect(&screen, 1);
    if (PtInRect(&screen, pt))
        PostMouseRecheck(node, pt);
}

// What follows a change of effective visibility: input handed back or hover
// rechecked, then the subtree's layers refreshed (no fade) and redrawn.
template <class Core>
void ApplyVisibilityChange(Core& core, const CoreNode& node, bool visible)
{
    if (!visible)
        ReleaseInputInside(core, node);
    else
        RefreshHoverInside(core, node);
    core.BeginUpdate();
    core.RefreshLayersVisibility(0);
    core.Redraw();
    core.EndUpdate();
}

// Needs the handle, tree and layer manager.
template <class Core>
void EnableNode(Core& core, const CoreNode& node, BOOL enable)
{
    if (!node.tree || !node.manager || node.handle == 0)
        return;
    const bool wanted = enable != 0;
    const bool own = !node.tree->IsSelfDisabled(node.handle);
    const bool before = !node.tree->IsDisabled(node.handle);
    if (own != wanted) {
        node.tree->SetDisabled(node.handle, !wanted);
        LRESULT result = 0;
        node.manager->SendMessage(WM_ENABLE, enable, 0, &result, node.handle);
    }
    const bool after = !node.tree->IsDisabled(node.handle);
    if (before == after)
        return;
    if (wanted)
        RefreshHoverInside(core, node);
    else
        ReleaseInputInside(core, node);
}

// The rectangle of a Move in parent coordinates: mode 1 from screen coordinates,
// mode 2 from the root's, any other mode as given.
RECT MoveTarget(const CoreNode& node, const RECT& rect, int mode);

// Needs the tree and layer manager. An unchanged rectangle moves nothing.
template <class Core>
void MoveNode(Core& core, const CoreNode& node, const RECT& rect, int mode, WindowedBy skip)
{
    if (!node.tree || !node.manager)
        return;
    RECT next = MoveTarget(node, rect, mode);
    RECT old = {};
    node.tree->GetRect(node.handle, 0, &old);
    if (SameRect(old, next))
        return;
    core.BeginUpdate();
    node.tree->SetRect(node.handle, &next, 0);
    POINT origin = {};
    node.manager->GetLayerOrigin(&origin, node.handle, &next);
    MoveSubtreeLayers(node, node.handle, origin, 1, skip);
    core.UpdateClipRect();
    core.OnRectChanged(&old, &next);
    core.EndUpdate();
}

} // namespace CoreWork

} // namespace Kavio
