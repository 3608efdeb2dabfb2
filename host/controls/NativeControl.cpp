#include "host/controls/NativeControl.h"

#include <kavio/HostControlTypes.h>
#include <kavio/HostParts.h>
#include <kavio/UILibEvent.h>

#include "host/controls/Painting.h"
#include "host/parts/Paint.h"
#include "host/ui/ColorText.h"
#include "host/ui/ControlTree.h"
#include "host/ui/EventRouter.h"
#include "host/ui/HostBag.h"
#include "host/ui/LayerHost.h"
#include "host/ui/LayerManager.h"

#include <cstdarg>
#include <cwchar>

namespace KavioHost {

namespace {

const int kMessageEvent = 0x300010;

// Generic property ids of the host's controls.
const unsigned kComponentType = Kavio::HostProp::ComponentType;
const unsigned kX = 0x100001, kY = 0x100002, kWidth = 0x100003, kHeight = 0x100004;
const unsigned kVisible = 0x100005;
const unsigned kDisabled = 0x100006;
const unsigned kAlpha = 0x100007; // one byte, in the bag's boolean map
const unsigned kNodeFlag = 0x100008;
const unsigned kNodeFlag2 = 0x10001C;
const unsigned kBackground = 0x100010;
const unsigned kLayerOption = 0x10001D;
const unsigned kAlwaysOnTop = Kavio::HostProp::AlwaysOnTop;
const unsigned kName = 5;

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

} // namespace

// ---- The layer: where the layer host paints the control

class NativeControl::Layer final : public Kavio::ILayer {
public:
    explicit Layer(NativeControl& control) : m_c(control) {}

    void LayerReserved0() override { Unexpected(0); }
    void Draw(Kavio::IUICanvas* surface, int x, int y) override
    {
        if (!surface || !m_c.m_layerVisible)
            return;
        HDC dc = surface->GetDC();
        if (!dc)
            return;
        const RECT client = m_c.ClientRect();
        RECT area = client;
        OffsetRect(&area, x, y);
        RECT clip = m_c.m_clip;
        OffsetRect(&clip, x, y);
        m_c.Fenced([&] { m_c.PaintAt(dc, area, clip); });
    }
    int GetWidth() override
    {
        const RECT r = m_c.Rect();
        return r.right - r.left;
    }
    int GetHeight() override
    {
        const RECT r = m_c.Rect();
        return r.bottom - r.top;
    }
    void LayerReserved4() override { Unexpected(4); }
    void LayerReserved5() override { Unexpected(5); }
    void SetAlpha(BYTE alpha) override { m_c.m_alpha = alpha; }
    BOOL IsVisible() override { return m_c.m_layerVisible ? TRUE : FALSE; }
    void LayerReserved8() override { Unexpected(8); }
    void SetVisible(BOOL show) override { m_c.m_layerVisible = show != 0; }
    int HitTest(int x, int y) override
    {
        const RECT client = m_c.ClientRect();
        const POINT p{x, y};
        return m_c.m_layerVisible && PtInRect(&client, p) ? m_c.TakesPointer() : 0;
    }
    void SetOwner(int, int) override {}
    void SetClipRect(const RECT*) override { Unexpected(12); } // the control keeps its own clip
    void LayerReserved13() override { Unexpected(13); }
    void LayerReserved14() override { Unexpected(14); }
    void LayerReserved15() override { Unexpected(15); }
    void LayerReserved16() override { Unexpected(16); }
    void LayerReserved17() override { Unexpected(17); }
    void LayerReserved18() override { Unexpected(18); }
    int GetOrderFlags() override { return 0; }
    void LayerReserved20() override { Unexpected(20); }
    int GetOrderFlags2() override { return 0; }
    void LayerReserved22() override { Unexpected(22); }
    void LayerReserved23() override { Unexpected(23); }
    void SetOwnerCore(Kavio::IControlCore*) override { Unexpected(24); }

private:
    void Unexpected(int slot) { LogUnexpected(L"ILayer", slot); }

    NativeControl& m_c;
};

// ---- The core: what the library's cores and the layer manager call

class NativeControl::Core final : public Kavio::IControlCore {
public:
    explicit Core(NativeControl& control) : m_c(control) {}

    Kavio::IControlCore* SetOwnerControl(Kavio::IControl*, int, int) override { return Unexpected(0); }
    void SetLayerHost(Kavio::ILayerHost*, Kavio::IUpdateLock*) override { Unexpected(1); }
    Kavio::ILayerHost* GetLayerHost() override { return m_c.m_layerHost; }
    Kavio::IUpdateLock* GetUpdateLock() override { return m_c.m_lock; }
    BOOL HitTest(int, int, int) override { return m_c.TakesPointer(); }
    BOOL HandleMessage(Kavio::IVariableParam* msg) override
    {
        if (!msg || m_c.m_detached)
            return FALSE;
        return m_c.Fenced(FALSE, [&] {
            Hold hold(m_c);
            return m_c.OnMessage(static_cast<UINT>(msg->GetInt(0, 0)), msg->GetDword(1, 0), msg->GetDword(2, 0));
        });
    }
    void InitLayers(RECT*) override { Unexpected(6); }
    void MoveLayers(const POINT* origin) override
    {
        if (origin && m_c.m_layerPlaced && m_c.m_layerHost)
            m_c.m_layerHost->MoveLayer(m_c.m_layer.get(), origin->x, origin->y, 1, 1);
    }
    void ShowLayers(BOOL show, int) override { SetLayersVisible(show, TRUE); }
    void RemoveAllLayers() override { Unexpected(9); }
    int GetLayerCount() override { return m_c.m_layerPlaced ? 1 : 0; }
    Kavio::ILayer* GetFirstLayer() override { return m_c.m_layerPlaced ? m_c.m_layer.get() : nullptr; }
    Kavio::ILayer* GetLastLayer() override { return GetFirstLayer(); }
    Kavio::ILayer* GetFirstLayer2() override { return nullptr; }
    Kavio::ILayer* GetLastLayer2() override { return nullptr; }
    void Reserved15() override { Unexpected(15); }
    int Reserved16() override { return Unexpected(16), 0; }
    int Reserved17() override { return Unexpected(17), 0; }
    void SetClipToClient(int) override { Unexpected(18); }
    int GetClipToClient() override { return 0; }
    void UpdateClipRect() override { m_c.UpdateClip(); }
    RECT* GetClipRect(RECT* out) override
    {
        *out = m_c.m_clip;
        return out;
    }
    void OnRectChanged(const RECT*, const RECT*) override { Unexpected(22); }
    int Reserved23() override { return Unexpected(23), 0; }
    BOOL GetEventScriptName(int, wchar_t*, int) override { return FALSE; } // no scripts are bound to host controls
    Kavio::IMultiStateBGLayer* GetBackgroundLayer() override { return nullptr; }
    int Reserved26() override { return Unexpected(26), 0; }
    Kavio::IWinControl* GetWinControl() override { return nullptr; }
    int Reserved28() override { return Unexpected(28), 0; }
    int Reserved29() override { return Unexpected(29), 0; }
    BOOL HasCapture() override { return m_c.m_handle != 0 && m_c.m_host.manager.GetCapture() == m_c.m_handle; }
    BOOL HasFocus() override { return m_c.m_handle != 0 && m_c.m_host.manager.Focus() == m_c.m_handle; }
    void SetLayersAlpha(BYTE alpha) override
    {
        m_c.m_alpha = alpha;
        m_c.Redraw();
    }
    void SetLayersVisible(BOOL show, BOOL invalidate) override
    {
        const bool visible = show != 0;
        if (visible == m_c.m_layerVisible)
            return;
        m_c.m_layerVisible = visible;
        if (invalidate)
            m_c.Redraw();
    }
    int Reserved34() override { return Unexpected(34), 0; }
    int Reserved35() override { return Unexpected(35), 0; }
    int Reserved36() override { return Unexpected(36), 0; }
    int Reserved37() override { return Unexpected(37), 0; }
    int Reserved38() override { return Unexpected(38), 0; }
    void Reserved39(int) override { Unexpected(39); }
    int Reserved40() override { return Unexpected(40), 0; }
    BOOL IsTopMost() override { return m_c.m_topMost ? TRUE : FALSE; }
    int Reserved42() override { return Unexpected(42), 0; }
    void Reserved43(int) override { Unexpected(43); }
    Kavio::IControlCore* SetRoot(BOOL) override { return Unexpected(44); }
    BOOL IsRoot() override { return m_c.OwnWindow() ? TRUE : FALSE; }
    int Reserved46() override { return Unexpected(46), 0; }
    void Reserved47(int, int, int, int) override { Unexpected(47); }
    BOOL IsDragEnabled() override { return FALSE; }
    int Reserved49(int) override { return Unexpected(49), 0; }
    BOOL IsPinnedOnTop() override { return FALSE; }
    void RefreshLayersVisibility(int) override
    {
        if (m_c.m_handle != 0)
            m_c.Fenced([&] { LayerOrder(m_c.m_host.tree, m_c.m_host.manager).RefreshVisibility(m_c.m_handle); });
    }
    void AddEventListener(int eventType, Kavio::IUILibEvent2* listener) override
    {
        m_c.Fenced([&] { m_c.m_host.events.AddTypeListener(m_c.m_handle, eventType, listener); });
    }
    void RemoveEventListener(int eventType, Kavio::IUILibEvent2* listener) override
    {
        m_c.m_host.events.RemoveTypeListener(m_c.m_handle, eventType, listener);
    }
    // The host's own controls bind no scripts: a message event goes to the
    // listeners only.
    void DispatchMessageEvent(int message, Kavio::IVariableParam* msg) override
    {
        if (!msg || m_c.m_detached)
            return;
        m_c.Fenced([&] {
            Hold hold(m_c);
            m_c.OnMessageEvent(static_cast<UINT>(message), msg->GetDword(1, 0), msg->GetDword(2, 0));
            m_c.FireUIEvent(kMessageEvent, msg);
        });
    }
    int FireEvent(int eventType, Kavio::IVariableParam* args, int, const wchar_t*, ...) override
    {
        if (args)
            m_c.Fenced([&] { m_c.FireUIEvent(eventType, args); });
        return 0;
    }
    void CallScriptWithSelf(const char*, const char*, ...) override { Unexpected(56); }
    int FireEventDefault(int eventType, Kavio::IVariableParam* args, int) override
    {
        if (args)
            m_c.Fenced([&] { m_c.FireUIEvent(eventType, args); });
        return 0;
    }
    int Reserved58(int, int, int) override { return Unexpected(58), 0; }
    Kavio::IControlCore* SetEventSink(Kavio::IUIMessageSink*) override { return Unexpected(59); }
    Kavio::IUIMessageSink* GetEventSink() override { return nullptr; }
    // Appends the one layer to the caller's list (head node and count; nodes
    // from the process heap, as the caller frees them).
    void CopyLayerList(Kavio::LayerList* out) override
    {
        if (!out || !out->head || !m_c.m_layerPlaced)
            return;
        auto* node = static_cast<Kavio::LayerListNode*>(HeapAlloc(GetProcessHeap(), 0, sizeof(Kavio::LayerListNode)));
        if (!node)
            return;
        Kavio::LayerListNode* const head = out->head;
        *node = Kavio::LayerListNode{head, head->prev, Kavio::LayerEntry{m_c.m_layer.get(), 0, 0}};
        head->prev->next = node;
        head->prev = node;
        ++out->size;
    }

private:
    Kavio::IControlCore* Unexpected(int slot)
    {
        LogUnexpected(L"IControlCore", slot);
        return nullptr;
    }

    NativeControl& m_c;
};

// ---- NativeControl

NativeControl::NativeControl(NativeHost& host, unsigned type, const wchar_t* kind)
    : m_host(host)
    , m_type(type)
    , m_kind(kind)
    , m_core(std::make_unique<Core>(*this))
    , m_layer(std::make_unique<Layer>(*this))
{
}

NativeControl::~NativeControl()
{
    if (m_layerPlaced && m_layerHost)
        m_layerHost->RemoveLayer(m_layer.get());
}

void NativeControl::Detach()
{
    m_detached = true;
    if (m_layerPlaced && m_layerHost) {
        m_layerHost->RemoveLayer(m_layer.get());
        m_layerPlaced = false;
    }
}

bool NativeControl::Attach(const wchar_t* name, int parent)
{
    ControlTree& tree = m_host.tree;
    LayerManager& manager = m_host.manager;
    m_handle = manager.RegisterControl(name, parent, Control(), m_core.get());
    if (m_handle == 0)
        return false;
    const RECT rect = {};
    if (parent == 0) {
        tree.AddRootNode(m_handle, rect);
    } else {
        // Above the last sibling that is not kept on top, as the library's
        // cores place themselves.
        const std::vector<int> siblings = tree.ChildrenOf(parent);
        int after = 0;
        for (auto it = siblings.rbegin(); it != siblings.rend() && after == 0; ++it) {
            Kavio::IControlCore* core = manager.CoreOf(*it);
            if (core && !core->IsTopMost() && !core->IsPinnedOnTop())
                after = *it;
        }
        if (after != 0)
            tree.InsertChildNodeAfter(parent, after, m_handle, rect);
        else if (siblings.empty())
            tree.AddChildNode(parent, m_handle, rect);
        else
            tree.InsertFirstChildNode(parent, m_handle, rect);
    }
    ChooseLayerHost(parent);
    InsertLayer();
    return true;
}

void NativeControl::ChooseLayerHost(int parent)
{
    if (parent == 0) {
        m_layerHost = m_host.root.AsLayerHost();
        m_lock = m_host.root.AsUpdateLock();
        return;
    }
    if (Kavio::IControlCore* core = m_host.manager.CoreOf(parent)) {
        m_layerHost = core->GetLayerHost();
        m_lock = core->GetUpdateLock();
    }
}

void NativeControl::InsertLayer()
{
    if (!m_layerHost)
        return;
    LayerOrder order(m_host.tree, m_host.manager);
    const POINT origin = order.LayerOrigin(m_handle);
    m_layerHost->InsertLayerAfter(order.LayerBefore(m_handle), m_layer.get(), origin.x, origin.y);
    m_layerPlaced = true;
    m_layerVisible = m_host.tree.IsShown(m_handle);
    UpdateClip();
}

// The client, cut by the parent's clip (a windowed control clips to its own
// client only).
void NativeControl::UpdateClip()
{
    const RECT client = ClientRect();
    const int parent = m_host.tree.ParentOf(m_handle);
    Kavio::IControlCore* parentCore = parent != 0 ? m_host.manager.CoreOf(parent) : nullptr;
    if (!parentCore || OwnWindow()) {
        m_clip = client;
        return;
    }
    RECT clip = {};
    parentCore->GetClipRect(&clip);
    const RECT own = Rect();
    OffsetRect(&clip, -own.left, -own.top);
    if (!IntersectRect(&m_clip, &clip, &client))
        SetRectEmpty(&m_clip);
}

void NativeControl::OutOfMemory() const noexcept
{
    Log(L"out of memory");
}

void NativeControl::Log(const wchar_t* format, ...) const
{
    wchar_t text[480];
    va_list args;
    va_start(args, format);
    _vsnwprintf(text, 479, format, args);
    va_end(args);
    text[479] = L'\0';
    wchar_t object[64];
    _snwprintf(object, 63, L"%ls:%d", m_kind.c_str(), m_handle);
    object[63] = L'\0';
    LogCall(object, L"%ls", text);
}

RECT NativeControl::Rect() const
{
    return m_host.tree.RectOf(m_handle);
}

RECT NativeControl::ClientRect() const
{
    const RECT r = Rect();
    return RECT{0, 0, r.right - r.left, r.bottom - r.top};
}

void NativeControl::Redraw()
{
    if (m_lock && m_layerPlaced)
        m_lock->InvalidateLayer(m_layer.get());
}

void NativeControl::SendToSelf(UINT message, WPARAM wParam, LPARAM lParam)
{
    UniqueBag bag(NewBag());
    bag->SetInt(0, static_cast<int>(message));
    bag->SetDword(1, static_cast<unsigned>(wParam));
    bag->SetDword(2, static_cast<unsigned>(lParam));
    Hold hold(*this);
    m_core->HandleMessage(bag.get());
    if (!m_detached)
        m_core->DispatchMessageEvent(static_cast<int>(message), bag.get());
}

void NativeControl::FireUIEvent(int type, Kavio::IVariableParam* bag)
{
    if (m_handle == 0 || m_detached)
        return;
    bag->SetInt(4, type);
    Hold hold(*this);
    m_host.events.Deliver(m_handle, bag);
}

void NativeControl::PaintContent(HDC dc, const RECT& area, const RECT& clip)
{
    if (m_hasBackground)
        FillArea(dc, area, clip, m_background, m_alpha);
}

void NativeControl::PaintAt(HDC dc, const RECT& area, const RECT& clip)
{
    RECT visible = {};
    if (IntersectRect(&visible, &area, &clip))
        PaintContent(dc, area, visible);
}

void NativeControl::ReleaseInputInside()
{
    LayerManager& manager = m_host.manager;
    auto inside = [&](int h) { return h != 0 && (h == m_handle || m_host.tree.IsAncestorOf(m_handle, h)); };
    if (inside(manager.GetCapture()))
        manager.SetCapture(0);
    if (inside(manager.Focus()))
        manager.SetFocus(0);
}

// ---- IControl bodies

BOOL NativeControl::Create(int, HWND)
{
    if (m_handle == 0 || m_detached)
        return FALSE;
    OnCreate();
    Redraw();
    return TRUE;
}

void NativeControl::SetParent(Kavio::IControl* parent)
{
    if (!parent || m_handle == 0 || m_detached)
        return;
    const int target = parent->GetHandle();
    Kavio::IControlCore* targetCore = m_host.manager.CoreOf(target);
    // Only within the layer host that shows it: a move into another window
    // would take every layer of the subtree along.
    if (!targetCore || targetCore->GetLayerHost() != m_layerHost || OwnWindow()) {
        Log(L"SetParent refused: %d is shown by another layer host", target);
        return;
    }
    if (m_host.tree.SetParent(m_handle, target) == 0)
        return;
    SetZOrder(0);
}

void NativeControl::SetProperty(Kavio::IVariableParam* bag)
{
    if (!bag || m_handle == 0 || m_detached)
        return;
    Hold hold(*this);
    BeginUpdate();
    if (bag->HasString(kBackground)) {
        const wchar_t* text = bag->GetStringPtr(kBackground);
        COLORREF color = 0;
        m_hasBackground = ParseColorText(text, &color);
        m_background = color;
        m_backgroundText = m_hasBackground ? text : L"";
        Redraw();
    }
    // The typed entries the property parser (IUIProperty) makes of a
    // Background text: mode 1 a colour, mode 0 nothing.
    if (bag->HasInt(Kavio::PROP_BACKGROUND_MODE)) {
        m_hasBackground = bag->GetInt(Kavio::PROP_BACKGROUND_MODE, 0) == 1;
        m_background = bag->GetDword(Kavio::PROP_BACKGROUND_COLOR, 0);
        wchar_t text[32] = L"";
        if (m_hasBackground)
            _snwprintf(text, 31, L"COLOR:RGB:%u,%u,%u;", GetRValue(m_background), GetGValue(m_background),
                       GetBValue(m_background));
        m_backgroundText = text;
        Redraw();
    }
    if (bag->HasBool(kAlpha)) {
        m_alpha = bag->GetBool(kAlpha, 0);
        Redraw();
    }
    if (bag->HasInt(kAlwaysOnTop))
        m_topMost = bag->GetInt(kAlwaysOnTop, 0) != 0;
    if (bag->HasDword(kLayerOption) && bag->GetDword(kLayerOption, 0) != 0)
        m_host.manager.SetLayerValue(m_handle, bag->GetDword(kLayerOption, 0));
    if (bag->HasInt(kNodeFlag))
        m_host.tree.SetNodeFlag(m_handle, bag->GetInt(kNodeFlag, 0));
    if (bag->HasInt(kNodeFlag2))
        m_host.tree.SetNodeFlag2(m_handle, bag->GetInt(kNodeFlag2, 0));
    RECT next = Rect();
    const RECT current = next;
    if (bag->HasInt(kX))
        OffsetRect(&next, bag->GetInt(kX, 0) - next.left, 0);
    if (bag->HasInt(kY))
        OffsetRect(&next, 0, bag->GetInt(kY, 0) - next.top);
    if (bag->HasInt(kWidth))
        next.right = next.left + bag->GetInt(kWidth, 0);
    if (bag->HasInt(kHeight))
        next.bottom = next.top + bag->GetInt(kHeight, 0);
    if (!SameRect(next, current))
        Move(&next);
    if (!m_detached && bag->HasInt(kVisible))
        Show(bag->GetInt(kVisible, 1));
    if (!m_detached && bag->HasInt(kDisabled))
        Enable(bag->GetInt(kDisabled, 0) == 0);
    if (!m_detached)
        ApplyOwnProperties(bag);
    if (!m_detached)
        EndUpdate();
}

int NativeControl::GetProperty(Kavio::IVariableParam* bag)
{
    if (!bag || m_handle == 0 || m_detached)
        return 0;
    const RECT r = Rect();
    bag->SetDword(kComponentType, m_type);
    bag->SetInt(kX, r.left);
    bag->SetInt(kY, r.top);
    bag->SetInt(kWidth, r.right - r.left);
    bag->SetInt(kHeight, r.bottom - r.top);
    bag->SetInt(kVisible, m_host.tree.IsSelfVisible(m_handle));
    bag->SetInt(kDisabled, m_host.tree.IsSelfDisabled(m_handle));
    bag->SetBool(kAlpha, m_alpha);
    bag->SetInt(kNodeFlag, m_host.tree.NodeFlag(m_handle));
    bag->SetInt(kAlwaysOnTop, m_topMost ? 1 : 0);
    if (m_hasBackground)
        bag->SetString(kBackground, m_backgroundText.c_str());
    if (const wchar_t* name = m_host.manager.NameOf(m_handle))
        bag->SetString(kName, name);
    FillOwnProperties(bag);
    return 1;
}

Kavio::IControl* NativeControl::GetParent()
{
    const int parent = m_host.tree.ParentOf(m_handle);
    return parent != 0 ? m_host.manager.ControlOf(parent) : nullptr;
}

RECT* NativeControl::GetRect(RECT* out, int kind)
{
    if (!out)
        return out;
    if (kind == 0)
        *out = Rect();
    else
        m_host.manager.GetScreenRect(out, m_handle);
    return out;
}

BOOL NativeControl::IsVisible()
{
    return m_host.tree.IsShown(m_handle) ? TRUE : FALSE;
}

BOOL NativeControl::IsDisabled()
{
    return m_host.tree.IsDisabled(m_handle);
}

// The control, then what lies inside it, each child where the tree puts it.
void NativeControl::Draw(Kavio::IUICanvas* surface, int x, int y)
{
    if (!surface || m_detached || !m_host.tree.IsShown(m_handle))
        return;
    HDC dc = surface->GetDC();
    if (!dc)
        return;
    RECT area = ClientRect();
    OffsetRect(&area, x, y);
    PaintAt(dc, area, area);
    ScopedClip clip(dc, area);
    for (int child : m_host.tree.ChildrenOf(m_handle)) {
        Kavio::IControl* control = m_host.manager.ControlOf(child);
        if (!control || !m_host.tree.IsSelfVisible(child))
            continue;
        const RECT r = m_host.tree.RectOf(child);
        control->Draw(surface, x + r.left, y + r.top);
    }
}

int NativeControl::Move(RECT* rect)
{
    if (!rect || m_handle == 0 || m_detached || SameRect(*rect, Rect()))
        return 0;
    ApplyRect(*rect);
    return 1;
}

void NativeControl::ApplyRect(const RECT& rect)
{
    const RECT old = Rect();
    SetNodeRect(rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width == old.right - old.left && height == old.bottom - old.top)
        return;
    Hold hold(*this);
    OnSized();
    if (!m_detached)
        SendToSelf(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

void NativeControl::SetNodeRect(const RECT& rect)
{
    BeginUpdate();
    m_host.tree.SetRect(m_handle, &rect, 0);
    LayerOrder(m_host.tree, m_host.manager).MoveSubtreeLayers(m_handle);
    Redraw();
    EndUpdate();
}

void NativeControl::Show(BOOL show)
{
    if (m_handle == 0 || m_detached)
        return;
    const bool before = m_host.tree.IsShown(m_handle);
    m_host.tree.SetVisible(m_handle, show ? TRUE : FALSE);
    const bool after = m_host.tree.IsShown(m_handle);
    if (before == after)
        return;
    if (!after)
        ReleaseInputInside();
    BeginUpdate();
    LayerOrder(m_host.tree, m_host.manager).RefreshVisibility(m_handle);
    Redraw();
    EndUpdate();
    OnShown(after);
}

// The host tells the control, and its listeners, with WM_ENABLE.
void NativeControl::Enable(BOOL enable)
{
    if (m_handle == 0 || m_detached)
        return;
    const bool wanted = enable != 0;
    if (wanted == !m_host.tree.IsSelfDisabled(m_handle))
        return;
    m_host.tree.SetDisabled(m_handle, wanted ? FALSE : TRUE);
    if (!wanted)
        ReleaseInputInside();
    SendToSelf(WM_ENABLE, wanted ? TRUE : FALSE, 0);
}

int NativeControl::Invalidate(int)
{
    Redraw();
    return 0;
}

void NativeControl::SetFocus()
{
    if (m_handle != 0 && !m_detached)
        m_host.manager.SetFocus(m_handle);
}

int NativeControl::SetCapture()
{
    if (m_handle != 0 && !m_detached)
        m_host.manager.SetCapture(m_handle);
    return 0;
}

int NativeControl::ReleaseCapture()
{
    if (m_handle != 0 && m_host.manager.GetCapture() == m_handle)
        m_host.manager.SetCapture(0);
    return 0;
}

void NativeControl::BeginUpdate()
{
    if (m_lock)
        m_lock->Lock();
}

void NativeControl::EndUpdate()
{
    if (m_lock)
        m_lock->Unlock();
}

// Above the last sibling that is not kept on top.
void NativeControl::BringToTop()
{
    const int parent = m_host.tree.ParentOf(m_handle);
    if (m_handle == 0 || parent == 0)
        return;
    const std::vector<int> siblings = m_host.tree.ChildrenOf(parent);
    int target = 0;
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        Kavio::IControlCore* core = m_host.manager.CoreOf(*it);
        if (core && !core->IsTopMost()) {
            target = *it;
            break;
        }
    }
    if (target != m_handle)
        SetZOrder(target);
}

BOOL NativeControl::IsAncestorOf(int handle)
{
    return m_handle != 0 && m_host.tree.IsAncestorOf(m_handle, handle);
}

Kavio::IControl* NativeControl::GetFirstChild()
{
    const std::vector<int> children = m_host.tree.ChildrenOf(m_handle);
    return children.empty() ? nullptr : m_host.manager.ControlOf(children.front());
}

Kavio::IControl* NativeControl::GetLastChild()
{
    const std::vector<int> children = m_host.tree.ChildrenOf(m_handle);
    return children.empty() ? nullptr : m_host.manager.ControlOf(children.back());
}

Kavio::IControl* NativeControl::GetNextSibling()
{
    if (!m_host.tree.Has(m_handle))
        return nullptr;
    const std::vector<int> siblings = m_host.tree.ChildrenOf(m_host.tree.ParentOf(m_handle));
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i] == m_handle)
            return m_host.manager.ControlOf(siblings[i + 1]);
    return nullptr;
}

Kavio::IControl* NativeControl::GetPrevSibling()
{
    if (!m_host.tree.Has(m_handle))
        return nullptr;
    const std::vector<int> siblings = m_host.tree.ChildrenOf(m_host.tree.ParentOf(m_handle));
    for (size_t i = 1; i < siblings.size(); ++i)
        if (siblings[i] == m_handle)
            return m_host.manager.ControlOf(siblings[i - 1]);
    return nullptr;
}

// afterHandle 0 puts the control on top of its siblings; its layers follow.
void NativeControl::SetZOrder(int afterHandle)
{
    if (m_handle == 0 || m_detached)
        return;
    if (afterHandle == 0)
        m_host.tree.MoveToTop(m_handle);
    else
        m_host.tree.MoveAfter(m_handle, afterHandle);
    if (!m_layerHost || OwnWindow())
        return;
    LayerOrder order(m_host.tree, m_host.manager);
    BeginUpdate();
    m_layerHost->ReorderLayers(order.FirstLayerIn(m_handle), order.CountLayersIn(m_handle),
                               order.LayerBefore(m_handle));
    order.MoveSubtreeLayers(m_handle);
    Redraw();
    EndUpdate();
}

int NativeControl::SendLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return m_handle != 0 ? m_host.manager.SendMessage(msg, wParam, lParam, result, m_handle) : 0;
}

int NativeControl::MapPointTo(int toHandle, POINT* pt)
{
    return pt && m_handle != 0 ? m_host.tree.MapPoint(m_handle, toHandle, pt) : 0;
}

int NativeControl::GetName(wchar_t* out, int count)
{
    return m_host.manager.GetName(m_handle, out, count);
}

void NativeControl::GetFullName(wchar_t* out, int count)
{
    m_host.manager.GetFullName(m_handle, out, count);
}

// A control with a window of its own is a root; any other answers its
// parent's root, 0 without a parent.
int NativeControl::GetRootHandle()
{
    if (OwnWindow())
        return m_handle;
    Kavio::IControl* parent = GetParent();
    return parent ? parent->GetRootHandle() : 0;
}

DWORD NativeControl::GetLayerValue()
{
    DWORD value = 0;
    m_host.manager.GetLayerValue(m_handle, &value);
    return value;
}

HWND NativeControl::GetHWND()
{
    if (HWND own = OwnWindow())
        return own;
    return m_host.manager.OwnerWindow(m_host.tree.ParentOf(m_handle));
}

} // namespace KavioHost
