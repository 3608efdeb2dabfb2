#include "framework/core/CoreWork.h"

#include "framework/bag/VariableParamHolder.h"

#include <kavio/Layer.h>
#include <kavio/LayerHost.h>
#include <kavio/MessageSink.h>
#include <kavio/VariableParam.h>

namespace Kavio {
namespace CoreWork {

namespace {

constexpr unsigned PROP_HOST_CONTEXT = 0x300009;
constexpr unsigned PROP_PARENT_HANDLE = 0x300063;
constexpr unsigned PROP_NAME = 5;
constexpr unsigned PROP_LAYER_OPTION = 0x10001D;
constexpr unsigned PROP_X = 0x100001;
constexpr unsigned PROP_Y = 0x100002;
constexpr unsigned PROP_WIDTH = 0x100003;
constexpr unsigned PROP_HEIGHT = 0x100004;
constexpr unsigned PROP_VISIBLE = 0x100005;
constexpr unsigned PROP_DISABLED = 0x100006;
constexpr unsigned PROP_NODE_FLAG = 0x100008;
constexpr unsigned PROP_NODE_FLAG2 = 0x10001C;

int ParentOf(IControlTree* tree, int handle)
{
    const int parent = tree->GetParent(handle);
    return parent == -1 ? 0 : parent;
}

} // namespace

CoreNode NodeOf(const UILibInfo* context, int handle, IUIMessageSink* sink)
{
    if (!context)
        return CoreNode{nullptr, nullptr, nullptr, handle, sink};
    return CoreNode{context->UILib, context->Tree, context->LayerManager, handle, sink};
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT Offset(RECT r, int dx, int dy)
{
    OffsetRect(&r, dx, dy);
    return r;
}

void AppendToHostList(LayerList* out, const LayerEntries& entries)
{
    if (!out || !out->head)
        return;
    const HANDLE heap = GetProcessHeap();
    // The new nodes are chained through `next` first and linked in only when all exist.
    LayerListNode* first = nullptr;
    LayerListNode* last = nullptr;
    unsigned count = 0;
    for (const LayerEntry& entry : entries) {
        auto* node = static_cast<LayerListNode*>(HeapAlloc(heap, 0, sizeof(LayerListNode)));
        if (!node) {
            while (first) {
                LayerListNode* next = first->next;
                HeapFree(heap, 0, first);
                first = next;
            }
            return;
        }
        *node = LayerListNode{nullptr, last, entry};
        (last ? last->next : first) = node;
        last = node;
        ++count;
    }
    if (!first)
        return;
    LayerListNode* const head = out->head;
    first->prev = head->prev;
    head->prev->next = first;
    last->next = head;
    head->prev = last;
    out->size += count;
}

// ---- Creation in the host tree

bool TakeHostCreation(IVariableParam* bag, HostCreation& out)
{
    out = HostCreation{};
    if (!bag || !bag->HasDword(PROP_HOST_CONTEXT))
        return false;
    out.context = reinterpret_cast<UILibInfo*>(static_cast<UINT_PTR>(bag->GetDword(PROP_HOST_CONTEXT, 1)));
    out.parent = static_cast<int>(bag->GetDword(PROP_PARENT_HANDLE, 1));
    bag->GetString(PROP_NAME, out.name, kNameChars, 1);
    return true;
}

void InheritLayerHost(IControlCore& core, IUILib* lib, ILayerManager* manager, int parent)
{
    if (!manager || !lib)
        return;
    ILayerHost* host = nullptr;
    IUpdateLock* lock = nullptr;
    IControl* parentControl = parent != 0 ? manager->GetControl(parent) : nullptr;
    if (parentControl) {
        const int parentHandle = parentControl->GetHandle();
        if (IControlCore* parentCore = IsNode(parentHandle) ? manager->GetCore(parentHandle) : nullptr) {
            host = parentCore->GetLayerHost();
            lock = parentCore->GetUpdateLock();
        }
    } else {
        lib->GetRootLayerHost(&host, &lock);
    }
    core.SetLayerHost(host, lock);
}

void RegisterInTree(IControlTree* tree, ILayerManager* manager, const wchar_t* name, int parent,
                    IControl* owner, IControlCore* core, int& handle)
{
    if (!manager || !tree)
        return;
    handle = manager->RegisterControl(name, parent, owner, core);
    if (handle == 0)
        return;
    const RECT rect = {};
    if (parent == 0) {
        tree->AddRootNode(handle, rect);
        return;
    }
    const int last = tree->GetLastChild(parent);
    if (last == -1) {
        tree->AddChildNode(parent, handle, rect);
        return;
    }
    for (int sibling = last; IsNode(sibling); sibling = tree->GetPrevSibling(sibling)) {
        IControlCore* siblingCore = manager->GetCore(sibling);
        if (siblingCore && !siblingCore->IsTopMost() && !siblingCore->IsPinnedOnTop()) {
            tree->InsertChildNodeAfter(parent, sibling, handle, rect);
            return;
        }
    }
    tree->InsertFirstChildNode(parent, handle, rect);
}

// ---- Common properties

void ApplyRectProperties(IControlTree* tree, int handle, IControl* owner, IVariableParam* bag)
{
    if (handle == 0 || !tree || !bag)
        return;
    RECT current = {};
    tree->GetRect(handle, 0, &current);
    RECT next = current;
    if (bag->HasInt(PROP_X)) {
        const int x = bag->GetInt(PROP_X, 0);
        next.left = x;
        next.right = current.right - current.left + x;
    }
    if (bag->HasInt(PROP_Y)) {
        const int y = bag->GetInt(PROP_Y, 0);
        next.top = y;
        next.bottom = current.bottom - current.top + y;
    }
    if (bag->HasInt(PROP_WIDTH))
        next.right = next.left + bag->GetInt(PROP_WIDTH, 0);
    if (bag->HasInt(PROP_HEIGHT))
        next.bottom = next.top + bag->GetInt(PROP_HEIGHT, 0);
    if (!SameRect(next, current) && owner)
        owner->Move(&next);
}

void ApplyVisibleProperty(IControl* owner, IVariableParam* bag)
{
    if (!bag || !bag->HasInt(PROP_VISIBLE) || !owner)
        return;
    owner->Show(bag->GetInt(PROP_VISIBLE, 1));
}

void ApplyDisabledProperty(IControl* owner, IVariableParam* bag)
{
    if (!bag || !bag->HasInt(PROP_DISABLED) || !owner)
        return;
    owner->Enable(bag->GetInt(PROP_DISABLED, 1) == 0 ? 1 : 0);
}

void ApplyTreeProperties(IControlTree* tree, int handle, IVariableParam* bag)
{
    if (handle == 0 || !tree || !bag)
        return;
    if (bag->HasInt(PROP_NODE_FLAG))
        tree->SetNodeFlag(handle, bag->GetInt(PROP_NODE_FLAG, 1));
    if (bag->HasInt(PROP_NODE_FLAG2))
        tree->SetNodeFlag2(handle, bag->GetInt(PROP_NODE_FLAG2, 1));
}

void ApplyLayerOption(ILayerManager* manager, int handle, IVariableParam* bag)
{
    if (handle == 0 || !bag || !bag->HasDword(PROP_LAYER_OPTION))
        return;
    const DWORD value = bag->GetDword(PROP_LAYER_OPTION, 1);
    if (manager && value != 0)
        manager->SetLayerValue(handle, value);
}

// ---- Layers in the paint order

bool IsWindowed(ILayerManager* manager, int handle, WindowedBy test)
{
    if (test == WindowedBy::Nothing)
        return false;
    if (manager->GetHWND(handle))
        return true;
    if (test == WindowedBy::HostWindow)
        return false;
    IControlCore* core = manager->GetCore(handle);
    return core && core->GetWinControl();
}

namespace {

// The end layer of a block: from the bottom, the own first list, the children from
// the first on, then the second list's back; from the top, the second list's front,
// the children from the last on, then the own first list's back.
ILayer* EndLayerInTree(const CoreNode& node, int handle, WindowedBy test, bool top)
{
    if (!node.tree || !node.manager)
        return nullptr;
    IControlCore* core = node.manager->GetCore(handle);
    if (core) {
        if (ILayer* own = top ? core->GetFirstLayer2() : core->GetFirstLayer())
            return own;
    }
    const TreeStep start = top ? &IControlTree::GetLastChild : &IControlTree::GetFirstChild;
    const TreeStep next = top ? &IControlTree::GetPrevSibling : &IControlTree::GetNextSibling;
    for (int child = (node.tree->*start)(handle); IsNode(child); child = (node.tree->*next)(child)) {
        if (IsWindowed(node.manager, child, test))
            continue;
        if (ILayer* found = EndLayerInTree(node, child, test, top))
            return found;
    }
    if (!core)
        return nullptr;
    return top ? core->GetLastLayer() : core->GetLastLayer2();
}

} // namespace

ILayer* FindFirstLayerInTree(const CoreNode& node, int handle, WindowedBy test)
{
    return EndLayerInTree(node, handle, test, false);
}

ILayer* FindLastLayerInTree(const CoreNode& node, int handle, WindowedBy test)
{
    return EndLayerInTree(node, handle, test, true);
}

int CountLayersInTree(const CoreNode& node, int handle, WindowedBy test)
{
    if (!node.tree || !node.manager || IsWindowed(node.manager, handle, test))
        return 0;
    IControlCore* core = node.manager->GetCore(handle);
    if (!core)
        return 0;
    int count = core->GetLayerCount();
    for (int child = node.tree->GetFirstChild(handle); IsNode(child); child = node.tree->GetNextSibling(child)) {
        if (node.manager->GetCore(child))
            count += CountLayersInTree(node, child, test);
    }
    return count;
}

void MoveSubtreeLayers(const CoreNode& node, int handle, POINT origin, BOOL updateClip, WindowedBy skip)
{
    if (!node.tree || !node.manager)
        return;
    IControlCore* core = node.manager->GetCore(handle);
    if (!core)
        return;
    core->MoveLayers(&origin);
    BOOL clipChanged = 0;
    if (updateClip) {
        RECT before = {};
        core->GetClipRect(&before);
        core->UpdateClipRect();
        RECT after = {};
        core->GetClipRect(&after);
        clipChanged = !SameRect(before, after);
    }
    for (int child = node.tree->GetFirstChild(handle); IsNode(child); child = node.tree->GetNextSibling(child)) {
        if (IsWindowed(node.manager, child, skip))
            continue;
        RECT rect = {};
        node.tree->GetRect(child, 0, &rect);
        MoveSubtreeLayers(node, child, POINT{origin.x + rect.left, origin.y + rect.top}, clipChanged, skip);
    }
}

POINT LayerOrigin(const CoreNode& node, int handle)
{
    RECT rect = {};
    node.tree->GetRect(handle, 0, &rect);
    POINT origin = {};
    node.manager->GetLayerOrigin(&origin, handle, &rect);
    return origin;
}

void InsertLayer(ILayerHost* host, ILayer* after, ILayer* layer, POINT at)
{
    if (after)
        host->InsertLayerAfter(after, layer, at.x, at.y);
    else
        host->AddLayer(layer, at.x, at.y, 2);
}

void ClipLayer(ILayer* layer, RECT clip, int x, int y)
{
    const RECT own = Offset(clip, -x, -y);
    layer->SetClipRect(&own);
}

// ---- Tree navigation

IControl* ControlAt(const CoreNode& node, int handle, TreeStep step)
{
    if (!node.tree || !node.manager)
        return nullptr;
    const int other = (node.tree->*step)(handle);
    return IsNode(other) ? node.manager->GetControl(other) : nullptr;
}

// ---- Visibility, z-order and pointer input

void Lock(IUpdateLock* lock)
{
    if (lock)
        lock->Lock();
}

void Unlock(IUpdateLock* lock)
{
    if (lock)
        lock->Unlock();
}

void SetCursor(const UILibInfo* context, int cursorId)
{
    if (context && context->CursorManager)
        context->CursorManager->SetCursor(cursorId);
}

void RefreshLayersVisibility(const CoreNode& node, int fadeMs)
{
    if (!node.tree || !node.manager)
        return;
    if (IControlCore* core = node.manager->GetCore(node.handle))
        core->ShowLayers(node.tree->IsVisible(node.handle), fadeMs);
    for (int child = node.tree->GetFirstChild(node.handle); IsNode(child);
         child = node.tree->GetNextSibling(child)) {
        IControlCore* childCore = node.manager->GetCore(child);
        if (childCore && node.tree->IsSelfVisible(child))
            childCore->RefreshLayersVisibility(fadeMs);
    }
}

bool SetNodeVisible(IControlTree* tree, int handle, BOOL show, bool& visible)
{
    const bool before = tree->IsVisible(handle) != 0;
    tree->SetVisible(handle, show);
    visible = tree->IsVisible(handle) != 0;
    return before != visible;
}

void MoveNodeAfter(IControlTree* tree, int handle, int afterHandle)
{
    if (afterHandle == 0)
        tree->MoveToTop(handle);
    else
        tree->MoveAfter(handle, afterHandle);
}

bool TopPlace(const CoreNode& node, int* target)
{
    if (!node.tree || !node.manager || node.handle == 0)
        return false;
    const int parent = ParentOf(node.tree, node.handle);
    if (parent == 0)
        return false;
    *target = 0;
    for (int child = node.tree->GetLastChild(parent); IsNode(child); child = node.tree->GetPrevSibling(child)) {
        IControlCore* core = node.manager->GetCore(child);
        if (core && !core->IsTopMost()) {
            *target = child;
            break;
        }
    }
    return true;
}

void PostMouseRecheck(const CoreNode& node, POINT screenPt)
{
    const HWND window = node.manager->GetOwnerHWND(node.tree->GetParent(node.handle));
    POINT pt = screenPt;
    ScreenToClient(window, &pt);
    if (!IsWindow(window) || !node.sink)
        return;
    VariableParamHolder bag;
    if (!bag)
        return;
    bag->SetInt(0, UIMSG_MOUSE_RECHECK);
    bag->SetDword(1, 0);
    bag->SetDword(2, MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    bag->SetDword(3, 0);
    bag->SetDword(13, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window)));
    bag->SetInt(12, 1);
    node.sink->OnMessage(bag);
}

void ReleaseInputAtDestruction(const CoreNode& node, bool windowCapture)
{
    if (!node.lib || !node.manager || !node.tree || node.handle == 0)
        return;
    auto inside = [&](int h) { return h != 0 && (h == node.handle || node.tree->IsAncestorOf(node.handle, h)); };
    const int capture = node.manager->GetCapture();
    if (capture == node.handle) {
        HWND window = node.manager->GetHWND(node.handle);
        if (!window)
            window = node.manager->GetOwnerHWND(node.tree->GetParent(node.handle));
        if (windowCapture && window && ::GetCapture() == window)
            ::ReleaseCapture();
        node.manager->SetCapture(0);
    } else if (inside(capture)) {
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

RECT MoveTarget(const CoreNode& node, const RECT& rect, int mode)
{
    RECT next = rect;
    const int parent = ParentOf(node.tree, node.handle);
    if (mode == 1) {
        IControl* parentControl = parent != 0 ? node.manager->GetControl(parent) : nullptr;
        if (parentControl) {
            RECT parentScreen = {};
            parentControl->GetRect(&parentScreen, 1);
            OffsetRect(&next, -parentScreen.left, -parentScreen.top);
        } else {
            OffsetRect(&next, -next.left, -next.top);
        }
    } else if (mode == 2) {
        const int root = node.tree->GetRoot();
        if (parent != 0 && parent != root)
            node.tree->MapRect(root, parent, &next);
    }
    return next;
}

} // namespace CoreWork
} // namespace Kavio
