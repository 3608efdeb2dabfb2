#include "framework/core/TinyCore.h"

#include "framework/bag/VariableParamHolder.h"

#include <kavio/Control.h>
#include <kavio/MessageSink.h>
#include <kavio/VariableParam.h>

namespace Kavio {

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

constexpr int kNameChars = 64;
constexpr int kNoNode = -1;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT Offset(RECT r, int dx, int dy)
{
    OffsetRect(&r, dx, dy);
    return r;
}

} // namespace

CTinyCore::~CTinyCore()
{
    ReleaseInputOnHide();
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
    if (!manager || handle == 0 || handle == kNoNode)
        return nullptr;
    return manager->GetCore(handle);
}

bool CTinyCore::IsWindowed(int handle) const
{
    ILayerManager* manager = LayerManager();
    if (!manager || handle == 0 || handle == kNoNode)
        return false;
    if (manager->GetHWND(handle))
        return true;
    IControlCore* core = manager->GetCore(handle);
    return core && core->GetWinControl();
}

int CTinyCore::ParentHandle() const
{
    IControlTree* tree = Tree();
    if (!tree || m_nHandle == 0)
        return 0;
    const int parent = tree->GetParent(m_nHandle);
    return parent == kNoNode ? 0 : parent;
}

POINT CTinyCore::LayerOrigin()
{
    POINT origin = {};
    IControlTree* tree = Tree();
    ILayerManager* manager = LayerManager();
    if (!tree || !manager || m_nHandle == 0)
        return origin;
    RECT rect = {};
    tree->GetRect(m_nHandle, 0, &rect);
    manager->GetLayerOrigin(&origin, m_nHandle, &rect);
    return origin;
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
    if (!parentCore) {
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
    IControlTree* tree = Tree();
    if (!tree || !LayerManager() || m_nHandle == 0)
        return;
    if (IControlCore* core = CoreOf(m_nHandle))
        core->ShowLayers(tree->IsVisible(m_nHandle), fadeMs);
    for (int child = tree->GetFirstChild(m_nHandle); child != kNoNode && child != 0;
         child = tree->GetNextSibling(child)) {
        IControlCore* childCore = CoreOf(child);
        if (childCore && tree->IsSelfVisible(child))
            childCore->RefreshLayersVisibility(fadeMs);
    }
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
    if (m_pUILibInfo && m_pUILibInfo->CursorManager)
        m_pUILibInfo->CursorManager->SetCursor(cursorId);
}

void CTinyCore::ReleaseInputOnHide()
{
    ILayerManager* manager = LayerManager();
    if (!UILib() || !manager || !Tree() || m_nHandle == 0)
        return;
    auto inside = [this](int h) { return h != 0 && (h == m_nHandle || IsAncestorOf(h)); };
    const int capture = manager->GetCapture();
    if (inside(capture)) {
        if (IControl* holder = manager->GetControl(capture))
            holder->ReleaseCapture();
    }
    if (inside(manager->GetFocus()))
        manager->SetFocus(0);
    if (!inside(manager->GetHover()))
        return;
    POINT pt = {};
    UILib()->GetCursorPos(&pt);
    PostMouseRecheck(pt);
}

void CTinyCore::RefreshHoverOnShow()
{
    if (!UILib() || !LayerManager() || !Tree() || m_nHandle == 0)
        return;
    POINT pt = {};
    UILib()->GetCursorPos(&pt);
    RECT screen = {};
    GetRect(&screen, 1);
    if (!PtInRect(&screen, pt))
        return;
    PostMouseRecheck(pt);
}

void CTinyCore::PostMouseRecheck(POINT pt)
{
    const int parent = Tree()->GetParent(m_nHandle);
    const HWND window = LayerManager()->GetOwnerHWND(parent);
    ScreenToClient(window, &pt);
    if (!IsWindow(window) || !m_pEventSink)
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
    m_pEventSink->OnMessage(bag);
}

// ---- Layers in the paint order

ILayer* CTinyCore::FindFirstLayerInTree(int handle)
{
    IControlTree* tree = Tree();
    ILayerManager* manager = LayerManager();
    if (!tree || !manager)
        return nullptr;
    IControlCore* core = CoreOf(handle);
    if (core) {
        if (ILayer* first = core->GetFirstLayer())
            return first;
    }
    for (int child = tree->GetFirstChild(handle); child != kNoNode && child != 0;
         child = tree->GetNextSibling(child)) {
        if (IsWindowed(child))
            continue;
        if (ILayer* found = FindFirstLayerInTree(child))
            return found;
    }
    return core ? core->GetLastLayer2() : nullptr;
}

ILayer* CTinyCore::FindLastLayerInTree(int handle)
{
    IControlTree* tree = Tree();
    ILayerManager* manager = LayerManager();
    if (!tree || !manager)
        return nullptr;
    IControlCore* core = CoreOf(handle);
    if (core) {
        if (ILayer* second = core->GetFirstLayer2())
            return second;
    }
    for (int child = tree->GetLastChild(handle); child != kNoNode && child != 0;
         child = tree->GetPrevSibling(child)) {
        if (IsWindowed(child))
            continue;
        if (ILayer* found = FindLastLayerInTree(child))
            return found;
    }
    return core ? core->GetLastLayer() : nullptr;
}

// A windowed node starts a layer host of its own: nothing before its block
// belongs to the same host, so the walk never climbs past it.
ILayer* CTinyCore::FindLayerBefore(int handle)
{
    IControlTree* tree = Tree();
    ILayerManager* manager = LayerManager();
    if (!tree || !manager || handle == 0 || handle == kNoNode)
        return nullptr;
    if ((handle == m_nHandle && GetWinControl()) || IsWindowed(handle))
        return nullptr;
    for (int sibling = tree->GetPrevSibling(handle); sibling != kNoNode && sibling != 0;
         sibling = tree->GetPrevSibling(sibling)) {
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
    return parent != kNoNode ? FindLayerBefore(parent) : nullptr;
}

int CTinyCore::CountLayersInTree(int handle)
{
    IControlTree* tree = Tree();
    if (!tree || !LayerManager() || IsWindowed(handle))
        return 0;
    IControlCore* core = CoreOf(handle);
    if (!core)
        return 0;
    int count = core->GetLayerCount();
    for (int child = tree->GetFirstChild(handle); child != kNoNode && child != 0;
         child = tree->GetNextSibling(child)) {
        if (CoreOf(child))
            count += CountLayersInTree(child);
    }
    return count;
}

void CTinyCore::AddLayer(ILayer* after, ILayer* layer, int x, int y)
{
    if (!layer || !m_pLayerHost || !Tree() || !LayerManager() || m_nHandle == 0)
        return;
    const POINT origin = LayerOrigin();
    if (!after)
        after = FindLayerBefore(m_nHandle);
    if (after)
        m_pLayerHost->InsertLayerAfter(after, layer, origin.x + x, origin.y + y);
    else
        m_pLayerHost->AddLayer(layer, origin.x + x, origin.y + y, 2);
    layer->SetVisible(Tree()->IsVisible(m_nHandle));
    const RECT clip = Offset(ClipRect(), -x, -y);
    layer->SetClipRect(&clip);
    layer->SetOwnerCore(this);
}

void CTinyCore::MoveLayer(ILayer* layer, int x, int y)
{
    if (!layer || !m_pLayerHost || !Tree() || !LayerManager() || m_nHandle == 0)
        return;
    const POINT origin = LayerOrigin();
    m_pLayerHost->MoveLayer(layer, origin.x + x, origin.y + y, 1, 1);
    const RECT clip = Offset(ClipRect(), -x, -y);
    layer->SetClipRect(&clip);
}

void CTinyCore::InvalidateLayer(ILayer* layer)
{
    if (m_pUpdateLock && layer)
        m_pUpdateLock->InvalidateLayer(layer);
}

void CTinyCore::MoveSubtreeLayers(int handle, POINT origin, BOOL updateClip)
{
    IControlTree* tree = Tree();
    if (!tree || !LayerManager())
        return;
    IControlCore* core = CoreOf(handle);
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
    // A windowed descendant's layers live in its own window's layer host.
    for (int child = tree->GetFirstChild(handle); child != kNoNode && child != 0;
         child = tree->GetNextSibling(child)) {
        if (IsWindowed(child))
            continue;
        RECT rect = {};
        tree->GetRect(child, 0, &rect);
        MoveSubtreeLayers(child, POINT{origin.x + rect.left, origin.y + rect.top}, clipChanged);
    }
}

// ---- Z-order and navigation

void CTinyCore::SetZOrder(int afterHandle)
{
    IControlTree* tree = Tree();
    if (!tree || m_nHandle == 0)
        return;
    if (afterHandle == 0)
        tree->MoveToTop(m_nHandle);
    else
        tree->MoveAfter(m_nHandle, afterHandle);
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
    IControlTree* tree = Tree();
    if (!tree || !LayerManager() || m_nHandle == 0)
        return;
    const int parent = ParentHandle();
    if (parent == 0)
        return;
    int target = 0;
    for (int child = tree->GetLastChild(parent); child != kNoNode && child != 0;
         child = tree->GetPrevSibling(child)) {
        IControlCore* core = CoreOf(child);
        if (core && !core->IsTopMost()) {
            target = child;
            break;
        }
    }
    if (target != m_nHandle)
        SetZOrder(target);
}

IControl* CTinyCore::GetParent()
{
    IControlTree* tree = Tree();
    ILayerManager* manager = LayerManager();
    if (!tree || !manager || m_nHandle == 0)
        return nullptr;
    const int parent = tree->GetParent(m_nHandle);
    return (parent == 0 || parent == kNoNode) ? nullptr : manager->GetControl(parent);
}

namespace {

template <class Step>
IControl* Neighbour(IControlTree* tree, ILayerManager* manager, int handle, Step step)
{
    if (!tree || !manager || handle == 0)
        return nullptr;
    const int other = step(tree, handle);
    return (other == 0 || other == -1) ? nullptr : manager->GetControl(other);
}

} // namespace

IControl* CTinyCore::GetFirstChild()
{
    return Neighbour(Tree(), LayerManager(), GetHandle(),
                     [](IControlTree* t, int h) { return t->GetFirstChild(h); });
}

IControl* CTinyCore::GetLastChild()
{
    return Neighbour(Tree(), LayerManager(), GetHandle(),
                     [](IControlTree* t, int h) { return t->GetLastChild(h); });
}

IControl* CTinyCore::GetNextSibling()
{
    return Neighbour(Tree(), LayerManager(), GetHandle(),
                     [](IControlTree* t, int h) { return t->GetNextSibling(h); });
}

IControl* CTinyCore::GetPrevSibling()
{
    return Neighbour(Tree(), LayerManager(), GetHandle(),
                     [](IControlTree* t, int h) { return t->GetPrevSibling(h); });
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
    if (m_bRoot)
        return m_nHandle;
    IControl* parent = GetParent();
    return parent ? parent->GetRootHandle() : 0;
}

int CTinyCore::MapPointTo(int toHandle, POINT* pt)
{
    IControlTree* tree = Tree();
    if (!tree || !pt || m_nHandle == 0 || toHandle == kNoNode)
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
    CreateInHost(bag);
    BeginUpdate();
    ApplyExtraProperties(bag);
    ApplyLayerProperty(bag);
    ApplyRectProperties(bag);
    ApplyVisibleProperty(bag);
    ApplyDisabledProperty(bag);
    ApplyTreeProperties(bag);
    EndUpdate();
}

void CTinyCore::CreateInHost(IVariableParam* bag)
{
    if (m_pUILibInfo || !bag || !bag->HasDword(PROP_HOST_CONTEXT))
        return;
    m_pUILibInfo = reinterpret_cast<UILibInfo*>(static_cast<UINT_PTR>(bag->GetDword(PROP_HOST_CONTEXT, 1)));
    const int parent = static_cast<int>(bag->GetDword(PROP_PARENT_HANDLE, 1));
    wchar_t name[kNameChars] = {};
    bag->GetString(PROP_NAME, name, kNameChars, 1);
    InheritLayerHost(parent);
    RegisterInTree(name, parent);
    InitDefaults();
}

void CTinyCore::InheritLayerHost(int parent)
{
    ILayerManager* manager = LayerManager();
    IUILib* lib = UILib();
    if (!manager || !lib)
        return;
    ILayerHost* host = nullptr;
    IUpdateLock* lock = nullptr;
    IControl* parentControl = parent != 0 ? manager->GetControl(parent) : nullptr;
    if (parentControl) {
        if (IControlCore* core = CoreOf(parentControl->GetHandle())) {
            host = core->GetLayerHost();
            lock = core->GetUpdateLock();
        }
    } else {
        lib->GetRootLayerHost(&host, &lock);
    }
    SetLayerHost(host, lock);
}

void CTinyCore::RegisterInTree(const wchar_t* name, int parent)
{
    ILayerManager* manager = LayerManager();
    IControlTree* tree = Tree();
    if (!manager || !tree)
        return;
    m_nHandle = manager->RegisterControl(name, parent, m_pOwner, this);
    if (m_nHandle == 0)
        return;
    const RECT rect = {};
    if (parent == 0) {
        tree->AddRootNode(m_nHandle, rect);
        return;
    }
    const int last = tree->GetLastChild(parent);
    if (last == kNoNode) {
        tree->AddChildNode(parent, m_nHandle, rect);
        return;
    }
    for (int sibling = last; sibling != kNoNode && sibling != 0; sibling = tree->GetPrevSibling(sibling)) {
        IControlCore* core = CoreOf(sibling);
        if (core && !core->IsTopMost() && !core->IsPinnedOnTop()) {
            tree->InsertChildNodeAfter(parent, sibling, m_nHandle, rect);
            return;
        }
    }
    tree->InsertFirstChildNode(parent, m_nHandle, rect);
}

void CTinyCore::InitDefaults()
{
    if (IControlTree* tree = Tree(); tree && m_nHandle != 0)
        tree->SetVisible(m_nHandle, 1);
}

void CTinyCore::ApplyLayerProperty(IVariableParam* bag)
{
    if (m_nHandle == 0 || !bag || !bag->HasDword(PROP_LAYER_OPTION))
        return;
    const DWORD value = bag->GetDword(PROP_LAYER_OPTION, 1);
    if (ILayerManager* manager = LayerManager(); manager && value != 0)
        manager->SetLayerValue(m_nHandle, value);
}

void CTinyCore::ApplyRectProperties(IVariableParam* bag)
{
    IControlTree* tree = Tree();
    if (m_nHandle == 0 || !tree || !bag)
        return;
    RECT current = {};
    tree->GetRect(m_nHandle, 0, &current);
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
    if (!SameRect(next, current) && m_pOwner)
        m_pOwner->Move(&next);
}

void CTinyCore::ApplyVisibleProperty(IVariableParam* bag)
{
    if (!bag || !bag->HasInt(PROP_VISIBLE) || !m_pOwner)
        return;
    m_pOwner->Show(bag->GetInt(PROP_VISIBLE, 1));
}

void CTinyCore::ApplyDisabledProperty(IVariableParam* bag)
{
    if (!bag || !bag->HasInt(PROP_DISABLED) || !m_pOwner)
        return;
    m_pOwner->Enable(bag->GetInt(PROP_DISABLED, 1) == 0 ? 1 : 0);
}

void CTinyCore::ApplyTreeProperties(IVariableParam* bag)
{
    IControlTree* tree = Tree();
    if (m_nHandle == 0 || !tree || !bag)
        return;
    if (bag->HasInt(PROP_NODE_FLAG))
        tree->SetNodeFlag(m_nHandle, bag->GetInt(PROP_NODE_FLAG, 1));
    if (bag->HasInt(PROP_NODE_FLAG2))
        tree->SetNodeFlag2(m_nHandle, bag->GetInt(PROP_NODE_FLAG2, 1));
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
    GetRect(out, 0);
    OffsetRect(out, -out->left, -out->top);
    return out;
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
    IControlTree* tree = Tree();
    ILayerManager* manager = LayerManager();
    if (!tree || !manager || !rect || GetHandle() == 0)
        return 0;
    RECT next = *rect;
    const int parent = ParentHandle();
    if (mode == 1) {
        IControl* parentControl = parent != 0 ? manager->GetControl(parent) : nullptr;
        if (parentControl) {
            RECT parentScreen = {};
            parentControl->GetRect(&parentScreen, 1);
            OffsetRect(&next, -parentScreen.left, -parentScreen.top);
        } else {
            OffsetRect(&next, -next.left, -next.top);
        }
    } else if (mode == 2) {
        const int root = tree->GetRoot();
        if (parent != 0 && parent != root)
            tree->MapRect(root, parent, &next);
    }
    RECT old = {};
    tree->GetRect(m_nHandle, 0, &old);
    if (SameRect(old, next))
        return 0;
    BeginUpdate();
    tree->SetRect(m_nHandle, &next, 0);
    POINT origin = {};
    manager->GetLayerOrigin(&origin, m_nHandle, &next);
    MoveSubtreeLayers(m_nHandle, origin, 1);
    UpdateClipRect();
    OnRectChanged(&old, &next);
    EndUpdate();
    return 0;
}

void CTinyCore::Show(BOOL show)
{
    IControlTree* tree = Tree();
    if (!tree || m_nHandle == 0)
        return;
    CoreHold hold(m_pLifetime);
    const BOOL before = tree->IsVisible(m_nHandle) != 0;
    tree->SetVisible(m_nHandle, show);
    const BOOL after = tree->IsVisible(m_nHandle) != 0;
    if (before == after)
        return;
    if (show)
        NotifyBeforeShow();
    if (!after)
        ReleaseInputOnHide();
    else
        RefreshHoverOnShow();
    BeginUpdate();
    RefreshLayersVisibility(0);
    Redraw();
    EndUpdate();
    NotifyShowChanged(show);
}

void CTinyCore::Enable(BOOL enable)
{
    IControlTree* tree = Tree();
    ILayerManager* manager = LayerManager();
    if (!tree || !manager || m_nHandle == 0)
        return;
    CoreHold hold(m_pLifetime);
    const bool wanted = enable != 0;
    const bool own = !tree->IsSelfDisabled(m_nHandle);
    const bool before = !tree->IsDisabled(m_nHandle);
    if (own != wanted) {
        tree->SetDisabled(m_nHandle, !wanted);
        LRESULT result = 0;
        manager->SendMessage(WM_ENABLE, enable, 0, &result, m_nHandle);
    }
    const bool after = !tree->IsDisabled(m_nHandle);
    if (before == after)
        return;
    if (wanted)
        RefreshHoverOnShow();
    else
        ReleaseInputOnHide();
}

int CTinyCore::Invalidate(int)
{
    Redraw();
    return 0;
}

void CTinyCore::BeginUpdate()
{
    if (m_pUpdateLock)
        m_pUpdateLock->Lock();
}

void CTinyCore::EndUpdate()
{
    if (m_pUpdateLock)
        m_pUpdateLock->Unlock();
}

} // namespace Kavio
