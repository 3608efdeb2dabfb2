#include "framework/core/TinyCore.h"

#include <kavio/Control.h>
#include <kavio/VariableParam.h>

namespace Kavio {

using CoreWork::IsNode;
using CoreWork::WindowedBy;

// The scaffolding's finalisation handed input back while the control was whole;
// what is still held here is given back without calling into the control.
CTinyCore::~CTinyCore()
{
    CoreWork::ReleaseInputAtDestruction(Node(), true);
}

// ---- Implementation helpers

IControlTree* CTinyCore::Tree() const
{
    return m_pUILibInfo ? m_pUILibInfo->Tree : nullptr;
}

ILayerManager* CTinyCore::LayerManager() const
{
    return m_pUILibInfo ? m_pUILibInfo->LayerManager : nullptr;
}

IUILib* CTinyCore::UILib() const
{
    return m_pUILibInfo ? m_pUILibInfo->UILib : nullptr;
}

IControlCore* CTinyCore::CoreOf(int handle) const
{
    ILayerManager* manager = LayerManager();
    return manager && IsNode(handle) ? manager->GetCore(handle) : nullptr;
}

bool CTinyCore::IsWindowed(int handle) const
{
    ILayerManager* manager = LayerManager();
    return manager && IsNode(handle) && CoreWork::IsWindowed(manager, handle, WindowedBy::AnyWindow);
}

int CTinyCore::ParentHandle() const
{
    IControlTree* tree = Tree();
    if (!tree || m_nHandle == 0)
        return 0;
    const int parent = tree->GetParent(m_nHandle);
    return parent == -1 ? 0 : parent;
}

// ---- IControlCore

IControlCore* CTinyCore::SetOwnerControl(IControl* owner, int, int)
{
    m_pOwner = owner;
    return this;
}

void CTinyCore::SetLayerHost(ILayerHost* host, IUpdateLock* lock)
{
    m_pLayerHost = host;
    m_pUpdateLock = lock;
}

IControlCore* CTinyCore::SetRoot(BOOL root)
{
    m_bRoot = root;
    return this;
}

IControlCore* CTinyCore::SetEventSink(IUIMessageSink* sink)
{
    m_pEventSink = sink;
    return this;
}

RECT* CTinyCore::GetClipRect(RECT* out)
{
    *out = m_rcClip;
    return out;
}

void CTinyCore::UpdateClipRect()
{
    if (GetClipToClient()) {
        m_rcClip = ClientRect();
        return;
    }
    IControlTree* tree = Tree();
    if (!tree || !LayerManager() || m_nHandle == 0)
        return;
    const RECT client = ClientRect();
    const int parent = ParentHandle();
    IControlCore* parentCore = CoreOf(parent);
    // A window of its own (a popup beside its parent) is not cut by the parent.
    if (!parentCore || IsWindowed(m_nHandle)) {
        m_rcClip = client;
        return;
    }
    RECT clip = {};
    parentCore->GetClipRect(&clip);
    tree->MapRect(parent, m_nHandle, &clip);
    RECT cut = {};
    if (!IntersectRect(&cut, &clip, &client))
        SetRectEmpty(&cut);
    m_rcClip = cut;
}

void CTinyCore::RefreshLayersVisibility(int fadeMs)
{
    if (m_nHandle != 0)
        CoreWork::RefreshLayersVisibility(Node(), fadeMs);
}

// ---- Pointer input

BOOL CTinyCore::HasCapture()
{
    ILayerManager* manager = LayerManager();
    return manager && m_nHandle != 0 && manager->GetCapture() == m_nHandle;
}

BOOL CTinyCore::HasFocus()
{
    ILayerManager* manager = LayerManager();
    return manager && m_nHandle != 0 && manager->GetFocus() == m_nHandle;
}

BOOL CTinyCore::IsMouseOver()
{
    ILayerManager* manager = LayerManager();
    return manager && m_nHandle != 0 && manager->GetHover() == m_nHandle;
}

void CTinyCore::SetFocus()
{
    if (ILayerManager* manager = LayerManager(); manager && m_nHandle != 0)
        manager->SetFocus(m_nHandle);
}

int CTinyCore::SetCapture()
{
    const HWND hwnd = GetHWND();
    if (hwnd && ::GetCapture() != hwnd)
        ::SetCapture(hwnd);
    if (ILayerManager* manager = LayerManager(); manager && m_nHandle != 0)
        manager->SetCapture(m_nHandle);
    return 0;
}

int CTinyCore::ReleaseCapture()
{
    if (!HasCapture())
        return 0;
    const HWND hwnd = GetHWND();
    if (hwnd && ::GetCapture() == hwnd)
        ::ReleaseCapture();
    LayerManager()->SetCapture(0);
    return 0;
}

void CTinyCore::SetCursor(int cursorId)
{
    CoreWork::SetCursor(m_pUILibInfo, cursorId);
}

void CTinyCore::ReleaseInputOnHide()
{
    if (m_nHandle != 0)
        CoreWork::ReleaseInputInside(*this, Node());
}

void CTinyCore::RefreshHoverOnShow()
{
    if (m_nHandle != 0)
        CoreWork::RefreshHoverInside(*this, Node());
}

// ---- Layers in the paint order

ILayer* CTinyCore::FindFirstLayerInTree(int handle)
{
    return CoreWork::FindFirstLayerInTree(Node(), handle, WindowedBy::AnyWindow);
}

ILayer* CTinyCore::FindLastLayerInTree(int handle)
{
    return CoreWork::FindLastLayerInTree(Node(), handle, WindowedBy::AnyWindow);
}

// A windowed node starts a layer host of its own: nothing before its block
// belongs to the same host, so the walk never climbs past it.
ILayer* CTinyCore::FindLayerBefore(int handle)
{
    IControlTree* tree = Tree();
    ILayerManager* manager = LayerManager();
    if (!tree || !manager || !IsNode(handle))
        return nullptr;
    if ((handle == m_nHandle && GetWinControl()) || IsWindowed(handle))
        return nullptr;
    for (int sibling = tree->GetPrevSibling(handle); IsNode(sibling); sibling = tree->GetPrevSibling(sibling)) {
        if (IsWindowed(sibling))
            continue;
        if (ILayer* found = FindLastLayerInTree(sibling))
            return found;
    }
    const int parent = tree->GetParent(handle);
    if (IControlCore* parentCore = CoreOf(parent)) {
        if (ILayer* last = parentCore->GetLastLayer())
            return last;
    }
    return parent != -1 ? FindLayerBefore(parent) : nullptr;
}

int CTinyCore::CountLayersInTree(int handle)
{
    return CoreWork::CountLayersInTree(Node(), handle, WindowedBy::AnyWindow);
}

void CTinyCore::AddLayer(ILayer* after, ILayer* layer, int x, int y)
{
    if (!layer || !m_pLayerHost || !Tree() || !LayerManager() || m_nHandle == 0)
        return;
    const POINT origin = CoreWork::LayerOrigin(Node(), m_nHandle);
    if (!after)
        after = FindLayerBefore(m_nHandle);
    CoreWork::InsertLayer(m_pLayerHost, after, layer, POINT{origin.x + x, origin.y + y});
    layer->SetVisible(Tree()->IsVisible(m_nHandle));
    CoreWork::ClipLayer(layer, ClipRect(), x, y);
    layer->SetOwnerCore(this);
}

void CTinyCore::MoveLayer(ILayer* layer, int x, int y)
{
    if (!layer || !m_pLayerHost || !Tree() || !LayerManager() || m_nHandle == 0)
        return;
    const POINT origin = CoreWork::LayerOrigin(Node(), m_nHandle);
    m_pLayerHost->MoveLayer(layer, origin.x + x, origin.y + y, 1, 1);
    CoreWork::ClipLayer(layer, ClipRect(), x, y);
}

void CTinyCore::InvalidateLayer(ILayer* layer)
{
    if (m_pUpdateLock && layer)
        m_pUpdateLock->InvalidateLayer(layer);
}

// A windowed descendant's layers live in its own window's layer host.
void CTinyCore::MoveSubtreeLayers(int handle, POINT origin, BOOL updateClip)
{
    CoreWork::MoveSubtreeLayers(Node(), handle, origin, updateClip, WindowedBy::AnyWindow);
}

// ---- Z-order and navigation

void CTinyCore::SetZOrder(int afterHandle)
{
    IControlTree* tree = Tree();
    if (!tree || m_nHandle == 0)
        return;
    CoreWork::MoveNodeAfter(tree, m_nHandle, afterHandle);
    ILayer* first = FindFirstLayerInTree(m_nHandle);
    ILayer* before = FindLayerBefore(m_nHandle);
    const int count = CountLayersInTree(m_nHandle);
    if (!m_pLayerHost)
        return;
    m_pLayerHost->ReorderLayers(first, count, before);
    if (m_pOwner)
        m_pOwner->Invalidate(0);
}

void CTinyCore::BringToTop()
{
    int target = 0;
    if (CoreWork::TopPlace(Node(), &target) && target != m_nHandle)
        SetZOrder(target);
}

IControl* CTinyCore::GetParent()
{
    return m_nHandle != 0 ? CoreWork::ControlAt(Node(), m_nHandle, &IControlTree::GetParent) : nullptr;
}

IControl* CTinyCore::GetFirstChild()
{
    const int handle = GetHandle();
    return handle != 0 ? CoreWork::ControlAt(Node(), handle, &IControlTree::GetFirstChild) : nullptr;
}

IControl* CTinyCore::GetLastChild()
{
    const int handle = GetHandle();
    return handle != 0 ? CoreWork::ControlAt(Node(), handle, &IControlTree::GetLastChild) : nullptr;
}

IControl* CTinyCore::GetNextSibling()
{
    const int handle = GetHandle();
    return handle != 0 ? CoreWork::ControlAt(Node(), handle, &IControlTree::GetNextSibling) : nullptr;
}

IControl* CTinyCore::GetPrevSibling()
{
    const int handle = GetHandle();
    return handle != 0 ? CoreWork::ControlAt(Node(), handle, &IControlTree::GetPrevSibling) : nullptr;
}

void CTinyCore::SetParent(IControl* parent)
{
    IControlTree* tree = Tree();
    if (!parent || !tree || !LayerManager() || m_nHandle == 0)
        return;
    const int target = parent->GetHandle();
    if (tree->GetParent(m_nHandle) != target)
        tree->SetParent(m_nHandle, target);
}

BOOL CTinyCore::IsAncestorOf(int handle)
{
    IControlTree* tree = Tree();
    return tree && m_nHandle != 0 && tree->IsAncestorOf(m_nHandle, handle);
}

int CTinyCore::GetRootHandle()
{
    return CoreWork::RootHandle(*this, m_bRoot, m_nHandle);
}

int CTinyCore::MapPointTo(int toHandle, POINT* pt)
{
    IControlTree* tree = Tree();
    if (!tree || !pt || m_nHandle == 0 || toHandle == -1)
        return 0;
    return tree->MapPoint(m_nHandle, toHandle, pt);
}

// ---- Names, messages and windows

int CTinyCore::GetName(wchar_t* out, int count)
{
    ILayerManager* manager = LayerManager();
    if (!manager || m_nHandle == 0)
        return 0;
    return manager->GetName(m_nHandle, out, count);
}

void CTinyCore::GetFullName(wchar_t* out, int count)
{
    if (ILayerManager* manager = LayerManager(); manager && m_nHandle != 0)
        manager->GetFullName(m_nHandle, out, count);
}

int CTinyCore::SendLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    ILayerManager* manager = LayerManager();
    if (!manager || m_nHandle == 0)
        return 0;
    return manager->SendMessage(msg, wParam, lParam, result, m_nHandle);
}

DWORD CTinyCore::GetLayerValue()
{
    DWORD value = 0;
    if (ILayerManager* manager = LayerManager(); manager && m_nHandle != 0)
        manager->GetLayerValue(m_nHandle, &value);
    return value;
}

HWND CTinyCore::GetHWND()
{
    ILayerManager* manager = LayerManager();
    if (!manager || !Tree() || m_nHandle == 0)
        return nullptr;
    if (HWND own = manager->GetHWND(m_nHandle))
        return own;
    return manager->GetOwnerHWND(Tree()->GetParent(m_nHandle));
}

// ---- Creation and properties

BOOL CTinyCore::Create(int, HWND)
{
    if (m_nHandle == 0)
        return 0;
    RECT rect = {};
    InitLayers(&rect);
    Redraw();
    UpdateClipRect();
    return 1;
}

void CTinyCore::SetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    CoreWork::ApplyProperties(*this, bag);
}

void CTinyCore::CreateInHost(IVariableParam* bag)
{
    CoreWork::HostCreation creation;
    if (m_pUILibInfo || !CoreWork::TakeHostCreation(bag, creation))
        return;
    m_pUILibInfo = creation.context;
    CoreWork::InheritLayerHost(*this, UILib(), LayerManager(), creation.parent);
    CoreWork::RegisterInTree(Tree(), LayerManager(), creation.name, creation.parent, m_pOwner, this, m_nHandle);
    InitDefaults();
}

void CTinyCore::InitDefaults()
{
    if (IControlTree* tree = Tree(); tree && m_nHandle != 0)
        tree->SetVisible(m_nHandle, 1);
}

void CTinyCore::ApplyLayerProperty(IVariableParam* bag)
{
    CoreWork::ApplyLayerOption(LayerManager(), m_nHandle, bag);
}

void CTinyCore::ApplyRectProperties(IVariableParam* bag)
{
    CoreWork::ApplyRectProperties(Tree(), m_nHandle, m_pOwner, bag);
}

void CTinyCore::ApplyVisibleProperty(IVariableParam* bag)
{
    CoreWork::ApplyVisibleProperty(m_pOwner, bag);
}

void CTinyCore::ApplyDisabledProperty(IVariableParam* bag)
{
    CoreWork::ApplyDisabledProperty(m_pOwner, bag);
}

void CTinyCore::ApplyTreeProperties(IVariableParam* bag)
{
    CoreWork::ApplyTreeProperties(Tree(), m_nHandle, bag);
}

// ---- Rectangles, visibility and enabling

RECT* CTinyCore::GetRect(RECT* out, int kind)
{
    *out = RECT{};
    IControlTree* tree = Tree();
    ILayerManager* manager = LayerManager();
    if (!tree || !manager || m_nHandle == 0)
        return out;
    if (kind == 0)
        tree->GetRect(m_nHandle, 0, out);
    else
        manager->GetScreenRect(out, m_nHandle);
    return out;
}

RECT* CTinyCore::GetClientRect(RECT* out)
{
    return CoreWork::ClientRect(*this, out);
}

BOOL CTinyCore::IsVisible()
{
    IControlTree* tree = Tree();
    return tree && m_nHandle != 0 && tree->IsVisible(m_nHandle);
}

BOOL CTinyCore::IsDisabled()
{
    IControlTree* tree = Tree();
    return tree && m_nHandle != 0 && tree->IsDisabled(m_nHandle);
}

int CTinyCore::Move(RECT* rect, int mode)
{
    if (rect && GetHandle() != 0)
        CoreWork::MoveNode(*this, Node(), *rect, mode, WindowedBy::AnyWindow);
    return 0;
}

void CTinyCore::Show(BOOL show)
{
    IControlTree* tree = Tree();
    if (!tree || m_nHandle == 0)
        return;
    CoreHold hold(m_pLifetime);
    bool visible = false;
    if (!CoreWork::SetNodeVisible(tree, m_nHandle, show, visible))
        return;
    if (show)
        NotifyBeforeShow();
    CoreWork::ApplyVisibilityChange(*this, Node(), visible);
    NotifyShowChanged(show);
}

void CTinyCore::Enable(BOOL enable)
{
    if (!Tree() || !LayerManager() || m_nHandle == 0)
        return;
    CoreHold hold(m_pLifetime);
    CoreWork::EnableNode(*this, Node(), enable);
}

int CTinyCore::Invalidate(int)
{
    Redraw();
    return 0;
}

void CTinyCore::BeginUpdate()
{
    CoreWork::Lock(m_pUpdateLock);
}

void CTinyCore::EndUpdate()
{
    CoreWork::Unlock(m_pUpdateLock);
}

} // namespace Kavio
