#include "framework/tinycore/KVLTinyCore.h"

#include <kavio/Control.h>
#include <kavio/ControlTree.h>
#include <kavio/Layer.h>
#include <kavio/LayerHost.h>
#include <kavio/LayerManager.h>
#include <kavio/UILib.h>
#include <kavio/VariableParam.h>

#include <new>

namespace Kavio {

using CoreWork::IsNode;
using CoreWork::WindowedBy;

namespace {

constexpr unsigned PropAlpha = 0x100007;
constexpr unsigned PropLayerParam = 0x100018;

// A reserved position: answers 0 where it answers, and reports its own name.
int Reserved(const CKVLTinyCore& core, const wchar_t* slot)
{
    ReportUnimplemented(core.ReportSite(), slot);
    return 0;
}

} // namespace

CKVLTinyCore::CKVLTinyCore() = default;

// No call into the control, whose parts may be gone: see ReleaseInputAtDestruction.
CKVLTinyCore::~CKVLTinyCore()
{
    if (m_pFade)
        m_pFade->Stop();
    m_pFade.reset();
    CoreWork::ReleaseInputAtDestruction(Node(), false);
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
void CKVLTinyCore::Reserved15() { Reserved(*this, L"Reserved15"); }
int CKVLTinyCore::Reserved16() { return Reserved(*this, L"Reserved16"); }
int CKVLTinyCore::Reserved17() { return Reserved(*this, L"Reserved17"); }
void CKVLTinyCore::SetClipToClient(int) {}
int CKVLTinyCore::GetClipToClient() { return 0; }

// Unlike the chain's cores it ignores GetClipToClient and passes no clip to the
// layers: a layer gets its clip only when it is added.
void CKVLTinyCore::UpdateClipRect()
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager || m_nHandle == 0)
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
int CKVLTinyCore::Reserved23() { return Reserved(*this, L"Reserved23"); }
BOOL CKVLTinyCore::GetEventScriptName(int, wchar_t*, int) { return 0; }
IMultiStateBGLayer* CKVLTinyCore::GetBackgroundLayer() { return nullptr; }
int CKVLTinyCore::Reserved26() { return Reserved(*this, L"Reserved26"); }
IWinControl* CKVLTinyCore::GetWinControl() { return nullptr; }
int CKVLTinyCore::Reserved28() { return Reserved(*this, L"Reserved28"); }
int CKVLTinyCore::Reserved29() { return Reserved(*this, L"Reserved29"); }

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
int CKVLTinyCore::Reserved34() { return Reserved(*this, L"Reserved34"); }
int CKVLTinyCore::Reserved35() { return Reserved(*this, L"Reserved35"); }
int CKVLTinyCore::Reserved36() { return Reserved(*this, L"Reserved36"); }
int CKVLTinyCore::Reserved37() { return Reserved(*this, L"Reserved37"); }
int CKVLTinyCore::Reserved38() { return Reserved(*this, L"Reserved38"); }
void CKVLTinyCore::Reserved39(int) { Reserved(*this, L"Reserved39"); }
int CKVLTinyCore::Reserved40() { return Reserved(*this, L"Reserved40"); }
BOOL CKVLTinyCore::IsTopMost() { return 0; }
int CKVLTinyCore::Reserved42() { return Reserved(*this, L"Reserved42"); }
void CKVLTinyCore::Reserved43(int) { Reserved(*this, L"Reserved43"); }

IControlCore* CKVLTinyCore::SetRoot(BOOL root)
{
    m_bRoot = root;
    return this;
}

BOOL CKVLTinyCore::IsRoot() { return m_bRoot; }
int CKVLTinyCore::Reserved46() { return Reserved(*this, L"Reserved46"); }
void CKVLTinyCore::Reserved47(int, int, int, int) { Reserved(*this, L"Reserved47"); }
BOOL CKVLTinyCore::IsDragEnabled() { return 0; }
int CKVLTinyCore::Reserved49(int) { return Reserved(*this, L"Reserved49"); }
BOOL CKVLTinyCore::IsPinnedOnTop() { return 0; }

void CKVLTinyCore::RefreshLayersVisibility(int fadeMs)
{
    if (m_nHandle != 0)
        CoreWork::RefreshLayersVisibility(Node(), fadeMs);
}

void CKVLTinyCore::AddEventListener(int, IUILibEvent2*) {}
void CKVLTinyCore::RemoveEventListener(int, IUILibEvent2*) {}
void CKVLTinyCore::DispatchMessageEvent(int, IVariableParam*) {}
int CKVLTinyCore::FireEvent(int, IVariableParam*, int, const wchar_t*, ...) { return 0; }
void CKVLTinyCore::CallScriptWithSelf(const char*, const char*, ...) {}
int CKVLTinyCore::FireEventDefault(int, IVariableParam*, int) { return 0; }
int CKVLTinyCore::Reserved58(int, int, int) { return Reserved(*this, L"Reserved58"); }

IControlCore* CKVLTinyCore::SetEventSink(IUIMessageSink* sink)
{
    m_pEventSink = sink;
    return this;
}

IUIMessageSink* CKVLTinyCore::GetEventSink() { return m_pEventSink; }

void CKVLTinyCore::CopyLayerList(LayerList* out)
{
    CoreWork::AppendToHostList(out, m_lstLayers);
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
    CoreWork::ApplyProperties(*this, bag);
    // The Alpha value is the fade's end alpha, the bag's boolean byte as it was
    // stored; it stays in the bag.
    if (bag->HasBool(PropAlpha)) {
        const BYTE alpha = bag->GetBool(PropAlpha, FALSE);
        if (CLayerFade* const fade = EnsureFade())
            fade->SetMaxAlpha(alpha);
    }
}

IControl* CKVLTinyCore::GetParent()
{
    return m_nHandle != 0 ? CoreWork::ControlAt(Node(), m_nHandle, &IControlTree::GetParent) : nullptr;
}

int CKVLTinyCore::GetHandle() { return m_nHandle; }

RECT* CKVLTinyCore::GetRect(RECT* out, int kind)
{
    SetRectEmpty(out);
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager || m_nHandle == 0)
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
    return tree && m_nHandle != 0 ? tree->IsVisible(m_nHandle) : 0;
}

BOOL CKVLTinyCore::IsDisabled()
{
    IControlTree* const tree = Tree();
    return tree && m_nHandle != 0 ? tree->IsDisabled(m_nHandle) : 0;
}

// The subtree's layers move through each core's MoveLayers, windowed or not.
int CKVLTinyCore::Move(RECT* rect, int mode)
{
    if (rect && m_nHandle != 0)
        CoreWork::MoveNode(*this, Node(), *rect, mode, WindowedBy::Nothing);
    return 0;
}

void CKVLTinyCore::Show(BOOL show)
{
    IControlTree* const tree = Tree();
    if (m_nHandle == 0 || !tree)
        return;
    bool visible = false;
    if (CoreWork::SetNodeVisible(tree, m_nHandle, show, visible))
        CoreWork::ApplyVisibilityChange(*this, Node(), visible);
}

BOOL CKVLTinyCore::IsAncestorOf(int handle)
{
    IControlTree* const tree = Tree();
    return tree && m_nHandle != 0 ? tree->IsAncestorOf(m_nHandle, handle) : 0;
}

void CKVLTinyCore::Enable(BOOL enable)
{
    CoreWork::EnableNode(*this, Node(), enable);
}

int CKVLTinyCore::Invalidate(int)
{
    Redraw();
    return 0;
}

// Handle 0 would clear the focus or capture of whichever control holds it.
void CKVLTinyCore::SetFocus()
{
    if (ILayerManager* const manager = Manager(); manager && m_nHandle != 0)
        manager->SetFocus(m_nHandle);
}

int CKVLTinyCore::SetCapture()
{
    if (ILayerManager* const manager = Manager(); manager && m_nHandle != 0)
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
    CoreWork::Lock(m_pUpdateLock);
}

void CKVLTinyCore::EndUpdate()
{
    CoreWork::Unlock(m_pUpdateLock);
}

void CKVLTinyCore::BringToTop()
{
    int target = 0;
    if (CoreWork::TopPlace(Node(), &target) && target != m_nHandle)
        SetZOrder(target);
}

IControl* CKVLTinyCore::GetFirstChild()
{
    const int handle = GetHandle();
    return handle != 0 ? CoreWork::ControlAt(Node(), handle, &IControlTree::GetFirstChild) : nullptr;
}

IControl* CKVLTinyCore::GetLastChild()
{
    const int handle = GetHandle();
    return handle != 0 ? CoreWork::ControlAt(Node(), handle, &IControlTree::GetLastChild) : nullptr;
}

IControl* CKVLTinyCore::GetNextSibling()
{
    const int handle = GetHandle();
    return handle != 0 ? CoreWork::ControlAt(Node(), handle, &IControlTree::GetNextSibling) : nullptr;
}

IControl* CKVLTinyCore::GetPrevSibling()
{
    const int handle = GetHandle();
    return handle != 0 ? CoreWork::ControlAt(Node(), handle, &IControlTree::GetPrevSibling) : nullptr;
}

// Layer groups: when the first layer of this control's block and the layer before
// it belong to one group, the group keeps its own order and nothing is moved.
void CKVLTinyCore::SetZOrder(int afterHandle)
{
    IControlTree* const tree = Tree();
    if (!tree || m_nHandle == 0)
        return;
    CoreWork::MoveNodeAfter(tree, m_nHandle, afterHandle);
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
    return manager && m_nHandle != 0 ? manager->SendMessage(msg, wParam, lParam, result, m_nHandle) : 0;
}

int CKVLTinyCore::MapPointTo(int toHandle, POINT* pt)
{
    IControlTree* const tree = Tree();
    if (!tree || !pt || m_nHandle == 0 || toHandle == -1)
        return 0;
    return tree->MapPoint(m_nHandle, toHandle, pt);
}

int CKVLTinyCore::GetName(wchar_t* out, int count)
{
    ILayerManager* const manager = Manager();
    return manager && m_nHandle != 0 ? manager->GetName(m_nHandle, out, count) : 0;
}

void CKVLTinyCore::GetFullName(wchar_t* out, int count)
{
    if (ILayerManager* const manager = Manager(); manager && m_nHandle != 0)
        manager->GetFullName(m_nHandle, out, count);
}

DWORD CKVLTinyCore::GetLayerValue()
{
    ILayerManager* const manager = Manager();
    DWORD value = 0;
    if (manager && m_nHandle != 0)
        manager->GetLayerValue(m_nHandle, &value);
    return value;
}

HWND CKVLTinyCore::GetHWND()
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager || m_nHandle == 0)
        return nullptr;
    if (HWND const own = manager->GetHWND(m_nHandle))
        return own;
    return manager->GetOwnerHWND(tree->GetParent(m_nHandle));
}

int CKVLTinyCore::GetRootHandle()
{
    return CoreWork::RootHandle(*this, m_bRoot, m_nHandle);
}

void CKVLTinyCore::AddLayer(ILayer* after, ILayer* layer, int x, int y)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    IUILib* const lib = Lib();
    if (!layer || !m_pLayerHost || !tree || !manager || m_nHandle == 0)
        return;
    // The entry is made first: a layer that could not be listed is never placed.
    try {
        m_lstLayers.push_back({layer, x, y});
    } catch (...) {
        return;
    }
    const POINT origin = CoreWork::LayerOrigin(Node(), m_nHandle);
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

    CoreWork::InsertLayer(m_pLayerHost, after, layer, POINT{origin.x + x, origin.y + y});
    if (joinedGroup != 0)
        m_pLayerHost->AddLayerToGroup(joinedGroup, layer, 0);

    layer->SetVisible(tree->IsVisible(m_nHandle));
    RECT clip;
    CoreWork::ClipLayer(layer, *GetClipRect(&clip), x, y);
    layer->SetOwnerCore(this);
}

void CKVLTinyCore::MoveLayer(ILayer* layer, int x, int y)
{
    if (!layer || !m_pLayerHost || !Tree() || !Manager() || m_nHandle == 0)
        return;
    const POINT origin = CoreWork::LayerOrigin(Node(), m_nHandle);
    m_pLayerHost->MoveLayer(layer, origin.x + x, origin.y + y, 1, 1);
    RECT clip;
    CoreWork::ClipLayer(layer, *GetClipRect(&clip), x, y);
}

RECT* CKVLTinyCore::GetClientRect(RECT* out)
{
    return CoreWork::ClientRect(*this, out);
}

void CKVLTinyCore::InvalidateLayer(ILayer* layer)
{
    if (m_pUpdateLock && layer && layer->IsVisible())
        m_pUpdateLock->InvalidateLayer(layer);
}

void CKVLTinyCore::SetCursor(int cursorId)
{
    CoreWork::SetCursor(m_pUILibInfo, cursorId);
}

BOOL CKVLTinyCore::IsMouseOver()
{
    ILayerManager* const manager = Manager();
    return manager && m_nHandle != 0 && manager->GetHover() == m_nHandle;
}

void CKVLTinyCore::CreateInHost(IVariableParam* bag)
{
    CoreWork::HostCreation creation;
    if (m_pUILibInfo || !CoreWork::TakeHostCreation(bag, creation))
        return;
    m_pUILibInfo = creation.context;
    CoreWork::InheritLayerHost(*this, Lib(), Manager(), creation.parent);
    CoreWork::RegisterInTree(Tree(), Manager(), creation.name, creation.parent, m_pOwner, this, m_nHandle);
    InitDefaults();
}

void CKVLTinyCore::ApplyRectProperties(IVariableParam* bag)
{
    CoreWork::ApplyRectProperties(Tree(), m_nHandle, m_pOwner, bag);
}

void CKVLTinyCore::ApplyVisibleProperty(IVariableParam* bag)
{
    CoreWork::ApplyVisibleProperty(m_pOwner, bag);
}

void CKVLTinyCore::ApplyDisabledProperty(IVariableParam* bag)
{
    CoreWork::ApplyDisabledProperty(m_pOwner, bag);
}

void CKVLTinyCore::ApplyTreeProperties(IVariableParam* bag)
{
    CoreWork::ApplyTreeProperties(Tree(), m_nHandle, bag);
}

void CKVLTinyCore::ApplyLayerProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreWork::ApplyLayerOption(Manager(), m_nHandle, bag);
    if (bag->HasInt(PropLayerParam))
        m_nLayerParam = bag->GetInt(PropLayerParam, 1);
}

void CKVLTinyCore::Redraw() {}
void CKVLTinyCore::ApplyExtraProperties(IVariableParam*) {}

void CKVLTinyCore::InitDefaults()
{
    if (IControlTree* const tree = Tree(); tree && m_nHandle != 0)
        tree->SetVisible(m_nHandle, 1);
}

// Implementation ------------------------------------------------------------------

void CKVLTinyCore::ReleaseInputOnHide()
{
    if (m_nHandle != 0)
        CoreWork::ReleaseInputInside(*this, Node());
}

ILayer* CKVLTinyCore::FindFirstLayerInTree(int handle)
{
    return CoreWork::FindFirstLayerInTree(Node(), handle, WindowedBy::HostWindow);
}

ILayer* CKVLTinyCore::FindLastLayerInTree(int handle)
{
    return CoreWork::FindLastLayerInTree(Node(), handle, WindowedBy::HostWindow);
}

// Unlike the chain's cores, the window test asks the layer manager about the
// handle itself, so the walk up the parents stops at a parent with a window.
ILayer* CKVLTinyCore::FindLayerBefore(int handle)
{
    IControlTree* const tree = Tree();
    ILayerManager* const manager = Manager();
    if (!tree || !manager || !IsNode(handle) || manager->GetHWND(handle))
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
    return CoreWork::CountLayersInTree(Node(), handle, WindowedBy::HostWindow);
}

} // namespace Kavio
