#include "framework/core/WinCore.h"

#include "framework/bag/VariableParamHolder.h"

#include <kavio/VariableParam.h>

namespace Kavio {

namespace {

constexpr unsigned PROP_BACKGROUND_MODE_ID = 0x200000;
constexpr unsigned PROP_BACKGROUND_COLOR_ID = 0x20000a;
constexpr DWORD kDefaultBackground = 0xC0C0C0;
constexpr unsigned kPopupClipChildren = 0x82000000; // WS_POPUP | WS_CLIPCHILDREN

} // namespace

ILayer* CWinCore::BackgroundLayer() const
{
    IMultiStateBGLayer* background = m_pBGLayer;
    return background ? static_cast<ILayer*>(background) : nullptr;
}

void CWinCore::InitLayers(RECT* rect)
{
    CEventCore::InitLayers(rect);
    if (ILayer* background = BackgroundLayer())
        AddLayerOnTop(background, 0, 0);
}

void CWinCore::SetClipToClient(int value)
{
    m_bClipToClient = value;
    UpdateClipRect();
}

void CWinCore::OnRectChanged(const RECT* oldRect, const RECT* newRect)
{
    CEventCore::OnRectChanged(oldRect, newRect);
    if (m_pBGLayer && newRect)
        m_pBGLayer->SetSize(newRect->right - newRect->left, newRect->bottom - newRect->top);
}

// The window control leaves before the core is destroyed: the layer host, lock
// and sink that came from it go with it, and the factory is asked whether it
// keeps the part before it is released.
void CWinCore::ComponentFinalize()
{
    CEventCore::ComponentFinalize();
    IWinControl* window = m_pWinControl.Detach();
    if (!window)
        return;
    ForgetWindow(window);
    IComponent* part = window;
    if (!g_pComponentFactory || g_pComponentFactory->IsManagedComponent(part) == 0)
        part->Release(0);
}

// A window control still held here goes with the holder, after this body.
CWinCore::~CWinCore()
{
    if (IWinControl* window = m_pWinControl)
        ForgetWindow(window);
}

void CWinCore::ForgetWindow(IWinControl* window)
{
    ILayerHost* const host = window->GetLayerHost();
    if (host)
        DetachSubtreeFrom(m_nHandle, host);
    if (m_pLayerHost && m_pLayerHost == host) {
        m_pLayerHost = nullptr;
        m_pUpdateLock = nullptr;
    }
    if (m_pEventSink && m_pEventSink == window->GetMessageSink())
        m_pEventSink = nullptr;
}

// A core with another layer host (a windowed descendant, or none) keeps its
// subtree: what lies below it cannot use this window's host.
void CWinCore::DetachSubtreeFrom(int handle, ILayerHost* host)
{
    IControlTree* tree = Tree();
    if (!tree || !LayerManager() || handle == 0)
        return;
    for (int child = tree->GetFirstChild(handle); CoreWork::IsNode(child); child = tree->GetNextSibling(child)) {
        IControlCore* core = CoreOf(child);
        if (!core || core->GetLayerHost() != host)
            continue;
        core->RemoveAllLayers();
        core->SetLayerHost(nullptr, nullptr);
        DetachSubtreeFrom(child, host);
    }
}

BOOL CWinCore::Create(int reserved, HWND parent)
{
    IWinControl* window = m_pWinControl;
    if (window) {
        SetLayerHost(window->GetLayerHost(), window->GetUpdateLock());
        SetEventSink(window->GetMessageSink());
    }
    int result = 0;
    if (CEventCore::Create(reserved, parent) && window) {
        window->AttachHandle(m_nHandle);
        result = CreateWindowControl(parent);
        if (CTinyCore::IsVisible())
            window->ShowWindow(5);
    }
    RECT rect = {};
    GetRect(&rect, 0);
    Move(&rect, 0);
    return result;
}

void CWinCore::SetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    {
        // The window control sees every property before the core removes the
        // ones it reads.
        VariableParamHolder copy;
        if (copy && m_pWinControl) {
            bag->CopyAllTo(copy, 0);
            m_pWinControl->SetProperties(copy);
        }
    }
    CEventCore::SetProperty(bag);
    if (ILayer* background = BackgroundLayer()) {
        m_pBGLayer->SetProperties(bag);
        InvalidateLayer(background);
    }
    if (bag->HasInt(PROP_BACKGROUND_MODE_ID) && m_pWinControl)
        m_pWinControl->UpdateBackground();
}

void CWinCore::Draw(IUICanvas* surface, int x, int y)
{
    if (ILayer* background = BackgroundLayer())
        background->Draw(surface, x, y);
}

int CWinCore::Move(RECT* rect, int mode)
{
    if (m_nHandle == 0 || !rect)
        return 0;
    RECT old = {};
    GetRect(&old, 0);
    CEventCore::Move(rect, mode);
    return m_pWinControl ? m_pWinControl->Move(&old, rect) : 0;
}

void CWinCore::Show(BOOL show)
{
    CoreHold hold(m_pLifetime);
    RECT rect = {};
    GetRect(&rect, 0);
    Move(&rect, 0);
    CEventCore::Show(show);
    if (m_pWinControl)
        m_pWinControl->ShowWindow(show ? 5 : 0);
}

void CWinCore::Enable(BOOL enable)
{
    CoreHold hold(m_pLifetime);
    CEventCore::Enable(enable);
    if (m_pWinControl)
        m_pWinControl->Enable(enable);
}

int CWinCore::Invalidate(int area)
{
    if (!m_pWinControl)
        return 0;
    return m_pWinControl->Invalidate(reinterpret_cast<const RECT*>(static_cast<INT_PTR>(area)), 0);
}

void CWinCore::SetFocus()
{
    CEventCore::SetFocus();
    if (m_pWinControl)
        m_pWinControl->SetFocus();
}

int CWinCore::SetCapture()
{
    if (m_pWinControl)
        m_pWinControl->SetCapture();
    return CEventCore::SetCapture();
}

int CWinCore::ReleaseCapture()
{
    if (!HasCapture())
        return 0;
    if (m_pWinControl)
        m_pWinControl->ReleaseCapture();
    return CEventCore::ReleaseCapture();
}

void CWinCore::BringToTop()
{
    if (m_pWinControl)
        m_pWinControl->BringToTop();
}

void CWinCore::CreateInHost(IVariableParam* bag)
{
    CEventCore::CreateInHost(bag);
    if (m_pWinControl && m_nHandle != 0)
        m_pWinControl->AttachHandle(m_nHandle);
}

void CWinCore::InitDefaults()
{
    CEventCore::InitDefaults();
    ILayer* background = BackgroundLayer();
    if (!background)
        return;
    VariableParamHolder bag;
    if (!bag)
        return;
    bag->SetInt(PROP_BACKGROUND_MODE_ID, 1);
    bag->SetDword(PROP_BACKGROUND_COLOR_ID, kDefaultBackground);
    m_pBGLayer->SetProperties(bag);
    InvalidateLayer(background);
}

int CWinCore::CreateWindowControl(HWND parent)
{
    return m_pWinControl ? m_pWinControl->CreateWindow(kPopupClipChildren, 0, parent) : 0;
}

} // namespace Kavio
