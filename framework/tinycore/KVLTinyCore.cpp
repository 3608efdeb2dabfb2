#include "framework/tinycore/KVLTinyCore.h"

#include "framework/bag/VariableParamHolder.h"

#include <kavio/Control.h>
#include <kavio/ControlTree.h>
#include <kavio/Layer.h>
#include <kavio/LayerHost.h>
#include <kavio/LayerManager.h>
#include <kavio/MessageSink.h>
#include <kavio/UILib.h>
#include <kavio/VariableParam.h>

#include <new>

namespace Kavio {

namespace {

enum : unsigned {
    PropName = 5,
    PropX = 0x100001,
    PropY = 0x100002,
    PropWidth = 0x100003,
    PropHeight = 0x100004,
    PropVisible = 0x100005,
    PropDisabled = 0x100006,
    PropAlpha = 0x100007,
    PropNodeFlag = 0x100008,
    PropLayerParam = 0x100018,
    PropNodeFlag2 = 0x10001C,
    PropLayerOption = 0x10001D,
    PropHostContext = 0x300009,
    PropParentHandle = 0x300063,
};

enum : int { MouseRecheckMessage = 0x4AB, NameCapacity = 64 };

// Answers from the tree: -1 is no node, and no issued handle is 0.
bool IsNode(int handle) { return handle != -1 && handle != 0; }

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

CKVLTinyCore::CKVLTinyCore() = default;

CKVLTinyCore::~CKVLTinyCore()
{
    if (m_pFade)
        m_pFade->Stop();
    m_pFade.reset();
    ReleaseInputOnHide();
}

// Implementation ------------------------------------------------------------------

IUILib* CKVLTinyCore::Lib() const { return m_pUILibInfo ? m_pUILibInfo->UILib : nullptr; }
IControlTree* CKVLTinyCore::Tree() const { return m_pUILibInfo ? m_pUILibInfo->Tree : nullptr; }
ILayerManager* CKVLTinyCore::Manager() const { return m_pUILibInfo ? m_pUILibInfo->LayerManager : nullptr; }

CLayerFade* CKVLTinyCore::EnsureFade()
{
    if (!m_pFade)
        m_pFade.reset(new (std::nothrow) CLayerFade);
    return m_pFade.get();
}

// IControlCore --------------------------------------------------------------------

IControlCore* CKVLTinyCore::SetOwnerControl(IControl* owner, int, int)
{
    m_pOwner = owner;
    return this;
}

void CKVLTinyCore::SetLayerHost(ILayerHost* host, IUpdateLock* lock)
{
    if (m_pFade)
        m_pFade->Stop();
    m_pLayerHost = host;
    m_pUpdateLock = lock;
}

ILayerHost* CKVLTinyCore::GetLayerHost() { return m_pLayerHost; }
IUpdateLock* CKVLTinyCore::GetUpdateLock() { return m_pUpdateLock; }
BOOL CKVLTinyCore::HitTest(int, int, int) { return 1; }
BOOL CKVLTinyCore::HandleMessage(IVariableParam*) { return 0; }
void CKVLTinyCore::InitLayers(RECT*) {}
void CKVLTinyCore::MoveLayers(const POINT*) {}

void CKVLTinyCore::ShowLayers(BOOL show, int fadeMs)
{
    if (!m_pUpdateLock)
        return;
    const unsigned duration = static_cast<unsigned>(fadeMs);
    m_pUpdateLock->Lock();
    if (!show && duration == 0 && m_pFade)
        m_pFade->Stop();
    CLayerFade* const fade = duration != 0 ? EnsureFade() : m_pFade.get();
    if (duration != 0 && fade && m_pUILibInfo
        && fade->Attach(m_pUILibInfo->UILib, m_pUILibInfo->LayerManager, m_nHandle)) {
        fade->Start(show, duration);
        if (show)
            SetLayersVisible(TRUE, FALSE); // Start has just set alpha 0
    } else {
        if (fade)
            fade->Stop();
        SetLayersVisible(show, TRUE);
    }
    m_pUpdateLock->Unlock();
}

void CKVLTinyCore::RemoveAllLayers()
{
    m_lstLayers.clear();
    m_lstLayers2.clear();
}

int CKVLTinyCore::GetLayerCount() { return static_cast<int>(m_lstLayers.size() + m_lstLayers2.size()); }
ILayer* CKVLTinyCore::GetFirstLayer() { return m_lstLayers.empty() ? nullptr : m_lstLayers.front().layer; }
ILayer* CKVLTinyCore::GetLastLayer() { return m_lstLayers.empty() ? nullptr : m_lstLayers.back().layer; }
ILayer* CKVLTinyCore::GetFirstLayer2() { return m_lstLayers2.empty() ? nullptr : m_lstLayers2.front().layer; }
ILayer* CKVLTinyCore::GetLastLayer2() { return m_lstLayers2.empty() ? nullptr : m_lstLayers2.front().layer; }
void CKVLTinyCore::Reserved15() {}
int CKVLTinyCore::Reserved16() { return 0; }
int CKVLTinyCore::Reserved17() { return 0; }
void CKVLTinyCore::SetClipToClient(int) {}
int CKVLTinyCore::GetClipToClient() { return 0; }

// Unlike the chain's cores it ignores GetClipToClient and passes no clip to the
// layers: a layer gets its clip only when it is added.
void CKVLTinyCore::UpdateClipRect()
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager)
        return;
    RECT client;
    GetClientRect(&client);
    const int parent = tree->GetParent(m_nHandle);
    IControlCore* const parentCore = manager->GetCore(parent);
    if (!parentCore) {
        m_rcClip = client;
        return;
    }
    RECT clip;
    parentCore->GetClipRect(&clip);
    tree->MapRect(parent, m_nHandle, &clip);
    if (!IntersectRect(&m_rcClip, &clip, &client))
        SetRectEmpty(&m_rcClip);
}

RECT* CKVLTinyCore::GetClipRect(RECT* out)
{
    *out = m_rcClip;
    return out;
}

void CKVLTinyCore::OnRectChanged(const RECT*, const RECT*) {}
int CKVLTinyCore::Reserved23() { return 0; }
BOOL CKVLTinyCore::GetEventScriptName(int, wchar_t*, int) { return 0; }
IMultiStateBGLayer* CKVLTinyCore::GetBackgroundLayer() { return nullptr; }
int CKVLTinyCore::Reserved26() { return 0; }
IWinControl* CKVLTinyCore::GetWinControl() { return nullptr; }
int CKVLTinyCore::Reserved28() { return 0; }
int CKVLTinyCore::Reserved29() { return 0; }

BOOL CKVLTinyCore::HasCapture()
{
    ILayerManager* const manager = Manager();
    return manager && m_nHandle != 0 && manager->GetCapture() == m_nHandle;
}

BOOL CKVLTinyCore::HasFocus()
{
    ILayerManager* const manager = Manager();
    return manager && m_nHandle != 0 && manager->GetFocus() == m_nHandle;
}

void CKVLTinyCore::SetLayersAlpha(BYTE) {}
void CKVLTinyCore::SetLayersVisible(BOOL, BOOL) {}
int CKVLTinyCore::Reserved34() { return 0; }
int CKVLTinyCore::Reserved35() { return 0; }
int CKVLTinyCore::Reserved36() { return 0; }
int CKVLTinyCore::Reserved37() { return 0; }
int CKVLTinyCore::Reserved38() { return 0; }
void CKVLTinyCore::Reserved39(int) {}
int CKVLTinyCore::Reserved40() { return 0; }
BOOL CKVLTinyCore::IsTopMost() { return 0; }
int CKVLTinyCore::Reserved42() { return 0; }
void CKVLTinyCore::Reserved43(int) {}

IControlCore* CKVLTinyCore::SetRoot(BOOL root)
{
    m_bRoot = root;
    return this;
}

BOOL CKVLTinyCore::IsRoot() { return m_bRoot; }
int CKVLTinyCore::Reserved46() { return 0; }
void CKVLTinyCore::Reserved47(int, int, int, int) {}
BOOL CKVLTinyCore::IsDragEnabled() { return 0; }
int CKVLTinyCore::Reserved49(int) { return 0; }
BOOL CKVLTinyCore::IsPinnedOnTop() { return 0; }

void CKVLTinyCore::RefreshLayersVisibility(int fadeMs)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager)
        return;
    if (IControlCore* const core = manager->GetCore(m_nHandle))
        core->ShowLayers(tree->IsVisible(m_nHandle), fadeMs);
    for (int child = tree->GetFirstChild(m_nHandle); IsNode(child); child = tree->GetNextSibling(child)) {
        IControlCore* const childCore = manager->GetCore(child);
        if (childCore && tree->IsSelfVisible(child))
            childCore->RefreshLayersVisibility(fadeMs);
    }
}

void CKVLTinyCore::AddEventListener(int, IUILibEvent2*) {}
void CKVLTinyCore::RemoveEventListener(int, IUILibEvent2*) {}
void CKVLTinyCore::DispatchMessageEvent(int, IVariableParam*) {}
int CKVLTinyCore::FireEvent(int, IVariableParam*, int, const wchar_t*, ...) { return 0; }
void CKVLTinyCore::CallScriptWithSelf(const char*, const char*, ...) {}
int CKVLTinyCore::FireEventDefault(int, IVariableParam*, int) { return 0; }
int CKVLTinyCore::Reserved58(int, int, int) { return 0; }

IControlCore* CKVLTinyCore::SetEventSink(IUIMessageSink* sink)
{
    m_pEventSink = sink;
    return this;
}

IUIMessageSink* CKVLTinyCore::GetEventSink() { return m_pEventSink; }

void CKVLTinyCore::CopyLayerList(LayerList* out)
{
    if (out)
        out->insert(out->end(), m_lstLayers.begin(), m_lstLayers.end());
}

// Overrideables -------------------------------------------------------------------

// A running fade would go on driving layers that the finalised control may have
// handed back; the fade object itself lives until the core is destroyed.
void CKVLTinyCore::ComponentFinalize()
{
    if (m_pFade)
        m_pFade->Stop();
}

BOOL CKVLTinyCore::Create(int, HWND)
{
    if (m_nHandle == 0)
        return 0;
    RECT rect = {};
    InitLayers(&rect);
    Redraw();
    return 1;
}

void CKVLTinyCore::SetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CreateInHost(bag);
    BeginUpdate();
    ApplyExtraProperties(bag);
    ApplyLayerProperty(bag);
    ApplyRectProperties(bag);
    ApplyVisibleProperty(bag);
    ApplyDisabledProperty(bag);
    ApplyTreeProperties(bag);
    EndUpdate();
    // The Alpha value is the fade's end alpha; it stays in the bag.
    if (bag->HasBool(PropAlpha)) {
        const BYTE alpha = static_cast<BYTE>(bag->GetBool(PropAlpha, FALSE));
        if (CLayerFade* const fade = EnsureFade())
            fade->SetMaxAlpha(alpha);
    }
}

IControl* CKVLTinyCore::GetParent()
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager)
        return nullptr;
    return manager->GetControl(tree->GetParent(m_nHandle));
}

int CKVLTinyCore::GetHandle() { return m_nHandle; }

RECT* CKVLTinyCore::GetRect(RECT* out, int kind)
{
    SetRectEmpty(out);
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager)
        return out;
    if (kind == 0)
        tree->GetRect(m_nHandle, 0, out);
    else
        manager->GetScreenRect(out, m_nHandle);
    return out;
}

BOOL CKVLTinyCore::IsVisible()
{
    IControlTree* const tree = Tree();
    return tree ? tree->IsVisible(m_nHandle) : 0;
}

BOOL CKVLTinyCore::IsDisabled()
{
    IControlTree* const tree = Tree();
    return tree ? tree->IsDisabled(m_nHandle) : 0;
}

int CKVLTinyCore::Move(RECT* rect, int mode)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager || !rect)
        return 0;
    RECT target = *rect;
    int parent = tree->GetParent(GetHandle());
    if (parent == -1)
        parent = 0;
    if (mode == 1) {
        if (IControl* const parentControl = manager->GetControl(parent)) {
            RECT screen;
            parentControl->GetRect(&screen, 1);
            OffsetRect(&target, -screen.left, -screen.top);
        } else {
            OffsetRect(&target, -target.left, -target.top);
        }
    } else if (mode == 2) {
        const int root = tree->GetRoot();
        if (parent != 0 && parent != root)
            tree->MapRect(root, parent, &target);
    }
    RECT old;
    tree->GetRect(m_nHandle, 0, &old);
    if (SameRect(old, target))
        return 0;
    BeginUpdate();
    tree->SetRect(m_nHandle, &target, 0);
    POINT origin;
    manager->GetLayerOrigin(&origin, m_nHandle, &target);
    MoveSubtreeLayers(m_nHandle, origin, TRUE);
    UpdateClipRect();
    OnRectChanged(&old, &target);
    EndUpdate();
    return 0;
}

void CKVLTinyCore::Show(BOOL show)
{
    IControlTree* const tree = Tree();
    if (m_nHandle == 0 || !tree)
        return;
    const bool before = tree->IsVisible(m_nHandle) != 0;
    tree->SetVisible(m_nHandle, show);
    const bool after = tree->IsVisible(m_nHandle) != 0;
    if (before == after)
        return;
    if (!after)
        ReleaseInputOnHide();
    else
        RefreshHoverOnShow();
    BeginUpdate();
    RefreshLayersVisibility(0);
    Redraw();
    EndUpdate();
}

BOOL CKVLTinyCore::IsAncestorOf(int handle)
{
    IControlTree* const tree = Tree();
    return tree ? tree->IsAncestorOf(m_nHandle, handle) : 0;
}

void CKVLTinyCore::Enable(BOOL enable)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (m_nHandle == 0 || !tree || !manager)
        return;
    const bool wanted = enable != 0;
    const bool own = !tree->IsSelfDisabled(m_nHandle);
    const bool before = !tree->IsDisabled(m_nHandle);
    if (own != wanted) {
        tree->SetDisabled(m_nHandle, wanted ? FALSE : TRUE);
        LRESULT result = 0;
        manager->SendMessage(WM_ENABLE, enable, 0, &result, m_nHandle);
    }
    const bool after = !tree->IsDisabled(m_nHandle);
    if (before != after) {
        if (wanted)
            RefreshHoverOnShow();
        else
            ReleaseInputOnHide();
    }
}

int CKVLTinyCore::Invalidate(int)
{
    Redraw();
    return 0;
}

void CKVLTinyCore::SetFocus()
{
    if (ILayerManager* const manager = Manager())
        manager->SetFocus(m_nHandle);
}

int CKVLTinyCore::SetCapture()
{
    if (ILayerManager* const manager = Manager())
        manager->SetCapture(m_nHandle);
    return 0;
}

// Releasing a capture held by another control would take its input away.
int CKVLTinyCore::ReleaseCapture()
{
    ILayerManager* const manager = Manager();
    if (manager && HasCapture())
        manager->SetCapture(0);
    return 0;
}

void CKVLTinyCore::BeginUpdate()
{
    if (m_pUpdateLock)
        m_pUpdateLock->Lock();
}

void CKVLTinyCore::EndUpdate()
{
    if (m_pUpdateLock)
        m_pUpdateLock->Unlock();
}

void CKVLTinyCore::BringToTop()
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (m_nHandle == 0 || !tree || !manager)
        return;
    int parent = tree->GetParent(m_nHandle);
    if (parent == -1 || parent == 0)
        return;
    int target = 0;
    for (int child = tree->GetLastChild(parent); IsNode(child); child = tree->GetPrevSibling(child)) {
        IControlCore* const core = manager->GetCore(child);
        if (core && !core->IsTopMost()) {
            target = child;
            break;
        }
    }
    if (target != m_nHandle)
        SetZOrder(target);
}

IControl* CKVLTinyCore::GetFirstChild()
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    return tree && manager ? manager->GetControl(tree->GetFirstChild(GetHandle())) : nullptr;
}

IControl* CKVLTinyCore::GetLastChild()
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    return tree && manager ? manager->GetControl(tree->GetLastChild(GetHandle())) : nullptr;
}

IControl* CKVLTinyCore::GetNextSibling()
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    return tree && manager ? manager->GetControl(tree->GetNextSibling(GetHandle())) : nullptr;
}

IControl* CKVLTinyCore::GetPrevSibling()
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    return tree && manager ? manager->GetControl(tree->GetPrevSibling(GetHandle())) : nullptr;
}

// Layer groups: when the first layer of this control's block and the layer before
// it belong to one group, the group keeps its own order and nothing is moved.
void CKVLTinyCore::SetZOrder(int afterHandle)
{
    IControlTree* const tree = Tree();
    if (!tree)
        return;
    if (afterHandle != 0)
        tree->MoveAfter(m_nHandle, afterHandle);
    else
        tree->MoveToTop(m_nHandle);
    ILayer* first = FindFirstLayerInTree(m_nHandle);
    ILayer* before = FindLayerBefore(m_nHandle);
    const int count = CountLayersInTree(m_nHandle);
    if (!m_pLayerHost)
        return;
    const int firstGroup = m_pLayerHost->GetLayerGroup(first);
    const int beforeGroup = m_pLayerHost->GetLayerGroup(before);
    if (firstGroup != 0 && firstGroup == beforeGroup)
        return;
    if (ILayer* const groupFirst = m_pLayerHost->GetGroupFirstLayer(firstGroup))
        first = groupFirst;
    if (ILayer* const anchor = m_pLayerHost->GetGroupAnchor(beforeGroup, 1))
        before = anchor;
    m_pLayerHost->ReorderLayers(first, count, before);
    if (m_pOwner)
        m_pOwner->Invalidate(0);
}

int CKVLTinyCore::SendLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    ILayerManager* const manager = Manager();
    return manager ? manager->SendMessage(msg, wParam, lParam, result, m_nHandle) : 0;
}

int CKVLTinyCore::MapPointTo(int toHandle, POINT* pt)
{
    IControlTree* const tree = Tree();
    if (!tree || toHandle == -1)
        return 0;
    return tree->MapPoint(m_nHandle, toHandle, pt);
}

int CKVLTinyCore::GetName(wchar_t* out, int count)
{
    ILayerManager* const manager = Manager();
    return manager ? manager->GetName(m_nHandle, out, count) : 0;
}

void CKVLTinyCore::GetFullName(wchar_t* out, int count)
{
    if (ILayerManager* const manager = Manager())
        manager->GetFullName(m_nHandle, out, count);
}

DWORD CKVLTinyCore::GetLayerValue()
{
    ILayerManager* const manager = Manager();
    DWORD value = 0;
    if (manager)
        manager->GetLayerValue(m_nHandle, &value);
    return value;
}

HWND CKVLTinyCore::GetHWND()
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager)
        return nullptr;
    if (HWND const own = manager->GetHWND(m_nHandle))
        return own;
    return manager->GetOwnerHWND(tree->GetParent(m_nHandle));
}

int CKVLTinyCore::GetRootHandle()
{
    if (m_bRoot)
        return m_nHandle;
    IControl* const parent = GetParent();
    return parent ? parent->GetRootHandle() : 0;
}

void CKVLTinyCore::AddLayer(ILayer* after, ILayer* layer, int x, int y)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    IUILib* const lib = Lib();
    if (!layer || !m_pLayerHost || !tree || !manager)
        return;
    RECT rect;
    tree->GetRect(m_nHandle, 0, &rect);
    POINT origin;
    manager->GetLayerOrigin(&origin, m_nHandle, &rect);
    if (!after)
        after = FindLayerBefore(m_nHandle);

    int joinedGroup = 0;
    if (after) {
        const int group = m_pLayerHost->GetLayerGroup(after);
        if (group != 0) {
            IControl* const groupControl = group == m_nHandle || !lib ? nullptr : lib->GetControl(group);
            ILayer* anchor;
            if (group == m_nHandle || (groupControl && groupControl->IsAncestorOf(m_nHandle))) {
                joinedGroup = group;
                anchor = m_pLayerHost->GetGroupAnchor(group, layer->GetOrderFlags() | layer->GetOrderFlags2());
            } else {
                anchor = m_pLayerHost->GetGroupAnchor(group, 1);
            }
            if (anchor)
                after = anchor;
        }
    }

    if (after)
        m_pLayerHost->InsertLayerAfter(after, layer, origin.x + x, origin.y + y);
    else
        m_pLayerHost->AddLayer(layer, origin.x + x, origin.y + y, 2);
    if (joinedGroup != 0)
        m_pLayerHost->AddLayerToGroup(joinedGroup, layer, 0);

    layer->SetVisible(tree->IsVisible(m_nHandle));
    RECT clip;
    GetClipRect(&clip);
    clip = Offset(clip, -x, -y);
    layer->SetClipRect(&clip);
    layer->SetOwnerCore(this);
    m_lstLayers.push_back({layer, x, y});
}

void CKVLTinyCore::MoveLayer(ILayer* layer, int x, int y)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!layer || !m_pLayerHost || !tree || !manager)
        return;
    RECT rect;
    tree->GetRect(m_nHandle, 0, &rect);
    POINT origin;
    manager->GetLayerOrigin(&origin, m_nHandle, &rect);
    m_pLayerHost->MoveLayer(layer, origin.x + x, origin.y + y, 1, 1);
    RECT clip;
    GetClipRect(&clip);
    clip = Offset(clip, -x, -y);
    layer->SetClipRect(&clip);
}

RECT* CKVLTinyCore::GetClientRect(RECT* out)
{
    GetRect(out, 0);
    OffsetRect(out, -out->left, -out->top);
    return out;
}

void CKVLTinyCore::InvalidateLayer(ILayer* layer)
{
    if (m_pUpdateLock && layer && layer->IsVisible())
        m_pUpdateLock->InvalidateLayer(layer);
}

void CKVLTinyCore::SetCursor(int cursorId)
{
    if (m_pUILibInfo && m_pUILibInfo->CursorManager)
        m_pUILibInfo->CursorManager->SetCursor(cursorId);
}

BOOL CKVLTinyCore::IsMouseOver()
{
    ILayerManager* const manager = Manager();
    return manager && m_nHandle != 0 && manager->GetHover() == m_nHandle;
}

void CKVLTinyCore::CreateInHost(IVariableParam* bag)
{
    if (m_pUILibInfo || !bag || !bag->HasDword(PropHostContext))
        return;
    m_pUILibInfo = reinterpret_cast<UILibInfo*>(static_cast<UINT_PTR>(bag->GetDword(PropHostContext, 1)));
    const int parent = static_cast<int>(bag->GetDword(PropParentHandle, 1));
    wchar_t name[NameCapacity] = {};
    bag->GetString(PropName, name, NameCapacity, 1);
    InheritLayerHost(parent);
    RegisterInTree(name, parent);
    InitDefaults();
}

void CKVLTinyCore::ApplyRectProperties(IVariableParam* bag)
{
    IControlTree* const tree = Tree();
    if (m_nHandle == 0 || !tree)
        return;
    RECT current;
    tree->GetRect(m_nHandle, 0, &current);
    RECT target = current;
    if (bag->HasInt(PropX)) {
        const int x = bag->GetInt(PropX, 0);
        target.left = x;
        target.right = current.right - current.left + x;
    }
    if (bag->HasInt(PropY)) {
        const int y = bag->GetInt(PropY, 0);
        target.top = y;
        target.bottom = current.bottom - current.top + y;
    }
    if (bag->HasInt(PropWidth))
        target.right = target.left + bag->GetInt(PropWidth, 0);
    if (bag->HasInt(PropHeight))
        target.bottom = target.top + bag->GetInt(PropHeight, 0);
    if (!SameRect(target, current) && m_pOwner)
        m_pOwner->Move(&target);
}

void CKVLTinyCore::ApplyVisibleProperty(IVariableParam* bag)
{
    if (m_pOwner && bag->HasInt(PropVisible))
        m_pOwner->Show(bag->GetInt(PropVisible, 1));
}

void CKVLTinyCore::ApplyDisabledProperty(IVariableParam* bag)
{
    if (m_pOwner && bag->HasInt(PropDisabled))
        m_pOwner->Enable(bag->GetInt(PropDisabled, 1) == 0 ? 1 : 0);
}

void CKVLTinyCore::ApplyTreeProperties(IVariableParam* bag)
{
    IControlTree* const tree = Tree();
    if (m_nHandle == 0 || !tree)
        return;
    if (bag->HasInt(PropNodeFlag))
        tree->SetNodeFlag(m_nHandle, bag->GetInt(PropNodeFlag, 1));
    if (bag->HasInt(PropNodeFlag2))
        tree->SetNodeFlag2(m_nHandle, bag->GetInt(PropNodeFlag2, 1));
}

void CKVLTinyCore::ApplyLayerProperty(IVariableParam* bag)
{
    if (m_nHandle != 0 && bag->HasDword(PropLayerOption)) {
        const DWORD value = bag->GetDword(PropLayerOption, 1);
        ILayerManager* const manager = Manager();
        if (value != 0 && manager)
            manager->SetLayerValue(m_nHandle, value);
    }
    if (bag->HasInt(PropLayerParam))
        m_nLayerParam = bag->GetInt(PropLayerParam, 1);
}

void CKVLTinyCore::Redraw() {}
void CKVLTinyCore::ApplyExtraProperties(IVariableParam*) {}

void CKVLTinyCore::InitDefaults()
{
    if (IControlTree* const tree = Tree())
        tree->SetVisible(m_nHandle, 1);
}

// Implementation ------------------------------------------------------------------

void CKVLTinyCore::InheritLayerHost(int parent)
{
    IUILib* const lib = Lib();
    ILayerManager* const manager = Manager();
    if (!lib || !manager)
        return;
    ILayerHost* host = nullptr;
    IUpdateLock* lock = nullptr;
    if (IControl* const parentControl = manager->GetControl(parent)) {
        if (IControlCore* const parentCore = manager->GetCore(parentControl->GetHandle())) {
            host = parentCore->GetLayerHost();
            lock = parentCore->GetUpdateLock();
        }
    } else {
        lib->GetRootLayerHost(&host, &lock);
    }
    SetLayerHost(host, lock);
}

void CKVLTinyCore::RegisterInTree(const wchar_t* name, int parent)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager)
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
    if (last == -1) {
        tree->AddChildNode(parent, m_nHandle, rect);
        return;
    }
    for (int sibling = last; IsNode(sibling); sibling = tree->GetPrevSibling(sibling)) {
        IControlCore* const core = manager->GetCore(sibling);
        if (core && !core->IsTopMost() && !core->IsPinnedOnTop()) {
            tree->InsertChildNodeAfter(parent, sibling, m_nHandle, rect);
            return;
        }
    }
    tree->InsertFirstChildNode(parent, m_nHandle, rect);
}

void CKVLTinyCore::MoveSubtreeLayers(int handle, POINT origin, BOOL updateClip)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager)
        return;
    IControlCore* const core = manager->GetCore(handle);
    if (!core)
        return;
    core->MoveLayers(&origin);
    BOOL clipChanged = FALSE;
    if (updateClip) {
        RECT before;
        core->GetClipRect(&before);
        core->UpdateClipRect();
        RECT after;
        core->GetClipRect(&after);
        clipChanged = !SameRect(before, after);
    }
    for (int child = tree->GetFirstChild(handle); IsNode(child); child = tree->GetNextSibling(child)) {
        RECT rect;
        tree->GetRect(child, 0, &rect);
        const POINT childOrigin = {origin.x + rect.left, origin.y + rect.top};
        MoveSubtreeLayers(child, childOrigin, clipChanged);
    }
}

void CKVLTinyCore::ReleaseInputOnHide()
{
    IUILib* const lib = Lib();
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!lib || !tree || !manager)
        return;
    const int capture = manager->GetCapture();
    if (capture != 0 && (capture == m_nHandle || IsAncestorOf(capture))) {
        if (IControl* const holder = manager->GetControl(capture))
            holder->ReleaseCapture();
    }
    const int focus = manager->GetFocus();
    if (focus != 0 && (focus == m_nHandle || IsAncestorOf(focus)))
        manager->SetFocus(0);
    const int hover = manager->GetHover();
    if (hover == 0 || (hover != m_nHandle && !IsAncestorOf(hover)))
        return;
    POINT cursor = {};
    lib->GetCursorPos(&cursor);
    PostMouseRecheck(cursor);
}

void CKVLTinyCore::RefreshHoverOnShow()
{
    IUILib* const lib = Lib();
    if (!lib || !Tree() || !Manager())
        return;
    POINT cursor = {};
    lib->GetCursorPos(&cursor);
    RECT screen;
    GetRect(&screen, 1);
    if (!PtInRect(&screen, cursor))
        return;
    PostMouseRecheck(cursor);
}

void CKVLTinyCore::PostMouseRecheck(POINT cursor)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    HWND const window = manager->GetOwnerHWND(tree->GetParent(m_nHandle));
    ScreenToClient(window, &cursor);
    if (!IsWindow(window) || !m_pEventSink)
        return;
    VariableParamHolder message;
    if (!message)
        return;
    message->SetInt(0, MouseRecheckMessage);
    message->SetDword(1, 0);
    message->SetDword(2, MAKELONG(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y)));
    message->SetDword(3, 0);
    message->SetDword(13, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window)));
    message->SetInt(12, 1);
    m_pEventSink->OnMessage(message);
}

ILayer* CKVLTinyCore::FindFirstLayerInTree(int handle)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager)
        return nullptr;
    IControlCore* const core = manager->GetCore(handle);
    if (core) {
        if (ILayer* const first = core->GetFirstLayer())
            return first;
    }
    for (int child = tree->GetFirstChild(handle); IsNode(child); child = tree->GetNextSibling(child)) {
        if (manager->GetHWND(child))
            continue;
        if (ILayer* const first = FindFirstLayerInTree(child))
            return first;
    }
    return core ? core->GetLastLayer2() : nullptr;
}

ILayer* CKVLTinyCore::FindLastLayerInTree(int handle)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager)
        return nullptr;
    IControlCore* const core = manager->GetCore(handle);
    if (core) {
        if (ILayer* const last = core->GetFirstLayer2())
            return last;
    }
    for (int child = tree->GetLastChild(handle); IsNode(child); child = tree->GetPrevSibling(child)) {
        if (manager->GetHWND(child))
            continue;
        if (ILayer* const last = FindLastLayerInTree(child))
            return last;
    }
    return core ? core->GetLastLayer() : nullptr;
}

// Unlike the chain's cores, the window test asks the layer manager about the
// handle itself, so the walk up the parents stops at a parent with a window.
ILayer* CKVLTinyCore::FindLayerBefore(int handle)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager || manager->GetHWND(handle))
        return nullptr;
    for (int sibling = tree->GetPrevSibling(handle); IsNode(sibling); sibling = tree->GetPrevSibling(sibling)) {
        if (manager->GetHWND(sibling))
            continue;
        if (ILayer* const last = FindLastLayerInTree(sibling))
            return last;
    }
    const int parent = tree->GetParent(handle);
    if (IControlCore* const parentCore = manager->GetCore(parent)) {
        if (ILayer* const last = parentCore->GetLastLayer())
            return last;
    }
    return parent != -1 ? FindLayerBefore(parent) : nullptr;
}

int CKVLTinyCore::CountLayersInTree(int handle)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager || manager->GetHWND(handle))
        return 0;
    IControlCore* const core = manager->GetCore(handle);
    if (!core)
        return 0;
    int count = core->GetLayerCount();
    for (int child = tree->GetFirstChild(handle); IsNode(child); child = tree->GetNextSibling(child)) {
        if (manager->GetCore(child))
            count += CountLayersInTree(child);
    }
    return count;
}

} // namespace Kavio
