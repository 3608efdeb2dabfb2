// The image list's items, stacking and scroll bar, properties, drawing,
// creation and finalisation.
#include "controls/imagelist/ImageList.h"

#include "controls/common/Hosted.h"
#include "controls/common/ListScroll.h"
#include "framework/component/Fence.h"
#include "framework/component/Registrars.h"
#include "framework/hostaccess/HostLog.h"

#include <kavio/VariableParam.h>

namespace Kavio {

namespace {

// Where the bag keeps the settings every list reads alike.
constexpr ListScroll::SettingKeys kSettingKeys = {PROP_IL_ITEM_LAYOUT_PATH, PROP_IL_SCROLLBAR_IMAGES,
                                                  PROP_IL_SCROLLBAR_WIDTH, PROP_IL_THUMB_STEP, PROP_IL_WHEEL_STEP};
// The bar stands 2 pixels off the list's right edge, over the full height.
constexpr RECT kBarMargin = {0, 0, 2, 0};

} // namespace

// ---- Properties

void CImageList::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    ListScroll::ReadSettings(bag, kSettingKeys, &m_settings);
    if (bag->HasDword(PROP_IL_ITEM_COUNT))
        m_uItemCount = bag->GetDword(PROP_IL_ITEM_COUNT, 1);
    if (m_pBackground) {
        m_pBackground->SetProperties(bag);
        InvalidateLayer(BackgroundLayer());
    }
}

// ---- Changing the items

void CImageList::SetItemCount(unsigned count)
{
    Fenced(ReportSite(), L"SetItemCount", [&] {
        CoreHold hold(m_pLifetime);
        IUILib* lib = Lib();
        if (!lib || m_nHandle == 0 || count > kMaxItemCount)
            return;
        std::vector<int> old;
        old.swap(m_vecItemIds);
        for (int id : old) {
            StopListening(id);
            lib->DestroyChild(id);
        }
        for (unsigned i = 0; i < count && StillHosted(); ++i) {
            const int id =
                lib->RestoreFromXMLNode(m_nHandle, m_settings.itemLayoutPath.c_str(), m_nCreationCounter++, 1);
            if (id != 0)
                m_vecItemIds.push_back(id);
        }
        m_nSelectedIndex = -1;
        Refresh();
    });
}

int CImageList::GetItemCount()
{
    return Fenced(ReportSite(), L"GetItemCount", [&] { return static_cast<int>(m_vecItemIds.size()); });
}

int CImageList::GetItemID(unsigned index)
{
    return Fenced(ReportSite(), L"GetItemID", [&] { return ListScroll::IdAt(m_vecItemIds, index); });
}

int CImageList::GetItemIndex(int id)
{
    return Fenced(ReportSite(), L"GetItemIndex", -1, [&] { return ListScroll::IndexOf(m_vecItemIds, id); });
}

int CImageList::InsertItem(unsigned index, const wchar_t* layoutPath)
{
    return Fenced(ReportSite(), L"InsertItem", [&] {
        CoreHold hold(m_pLifetime);
        IUILib* lib = Lib();
        if (index > m_vecItemIds.size() || !lib || !layoutPath || m_nHandle == 0)
            return 0;
        const int id = lib->RestoreFromXMLNode(m_nHandle, layoutPath, m_nCreationCounter++, 1);
        if (id != 0 && index <= m_vecItemIds.size()) {
            m_vecItemIds.insert(m_vecItemIds.begin() + index, id);
            Listen(id);
        }
        Refresh();
        return id;
    });
}

int CImageList::InsertDefaultItem(unsigned index)
{
    return Fenced(ReportSite(), L"InsertDefaultItem",
                  [&] { return InsertItem(index, m_settings.itemLayoutPath.c_str()); });
}

// The item leaves the list before it is destroyed: its destruction may
// deliver events to the list.
bool CImageList::RemoveItem(unsigned index)
{
    return Fenced(ReportSite(), L"RemoveItem", [&] {
        CoreHold hold(m_pLifetime);
        IUILib* lib = Lib();
        if (index >= m_vecItemIds.size() || !lib)
            return false;
        const int id = m_vecItemIds[index];
        m_vecItemIds.erase(m_vecItemIds.begin() + index);
        StopListening(id);
        lib->DestroyChild(id);
        Refresh();
        return true;
    });
}

bool CImageList::Reserved72(int)
{
    return false;
}

int CImageList::GetSelectedIndex()
{
    return Fenced(ReportSite(), L"GetSelectedIndex", -1, [&] { return m_nSelectedIndex; });
}

void CImageList::Listen(int id)
{
    if (IUILib* lib = Lib()) {
        m_setListenedItems.insert(id);
        lib->AddUIEventListener(id, &m_itemSink);
    }
}

void CImageList::StopListening(int id)
{
    IUILib* lib = Lib();
    if (lib && m_setListenedItems.erase(id) != 0)
        lib->RemoveUIEventListener(id, &m_itemSink);
}

// ---- Stacking and the scroll bar

void CImageList::Refresh()
{
    m_nTotalHeight = ListScroll::TotalHeight(Lib(), m_vecItemIds);
    Relayout();
    UpdateScrollBar();
}

// Every item keeps its left edge and width; those outside the view are
// hidden where they are.
void CImageList::Relayout()
{
    IUILib* lib = Lib();
    if (!lib)
        return;
    const RECT own = ListScroll::RectOf(this);
    const int height = own.bottom - own.top;
    m_nOffset = ListScroll::ClampOffset(m_nOffset, height, m_nTotalHeight);
    int y = m_nOffset;
    for (int id : m_vecItemIds) {
        IControl* item = lib->GetControl(id);
        if (!item)
            continue;
        RECT r = ListScroll::RectOf(item);
        const int h = r.bottom - r.top;
        r.top = y;
        r.bottom = y + h;
        if (r.bottom > 0 && r.top < height) {
            item->Move(&r);
            item->Show(TRUE);
        } else {
            item->Show(FALSE);
        }
        y += h;
    }
}

void CImageList::UpdateScrollBar()
{
    if (!m_pScrollBar || !Lib())
        return;
    const RECT own = ListScroll::RectOf(this);
    if (ListScroll::PlaceScrollBar(m_pScrollBar, own.right - own.left, own.bottom - own.top, m_nTotalHeight,
                                   ListScroll::BarPosition(m_nOffset, m_settings.thumbStep), m_settings.thumbStep,
                                   m_settings.scrollBarWidth, kBarMargin))
        m_pScrollBar->Show(TRUE);
}

// Only the vertical position counts; the upper item wins on a boundary.
int CImageList::ItemHitTest(POINT point)
{
    const int result = ListScroll::HitTest(Lib(), m_vecItemIds, m_nOffset, point.y);
    ControlLogFormat(2, L"[CImageList] HitTest(x=%d, y=%d) => ItemIdx=%d", point.x, point.y, result);
    return result;
}

// ---- Drawing

// The background, every item where it lies (hidden ones too), then the bar
// at the list's right edge.
void CImageList::ControlDraw(IUICanvas* surface, int x, int y)
{
    if (ILayer* background = BackgroundLayer())
        background->Draw(surface, x, y);
    IUILib* lib = Lib();
    if (!lib)
        return;
    for (int id : m_vecItemIds) {
        if (IControl* item = lib->GetControl(id)) {
            const RECT r = ListScroll::RectOf(item);
            item->Draw(surface, x + r.left, y + r.top);
        }
    }
    if (m_pScrollBar) {
        const RECT own = ListScroll::RectOf(this);
        m_pScrollBar->Draw(surface, x + (own.right - own.left) - m_settings.scrollBarWidth, y);
    }
}

// ---- Creation

void CImageList::OnCreate()
{
    IUILib* lib = Lib();
    if (!lib)
        return;
    lib->AddUIEventListener(m_nHandle, static_cast<IUILibEvent*>(this));
    SetItemCount(m_uItemCount);
    if (StillHosted())
        CreateScrollBar();
}

// A failure is not reported: the list works on without a bar.
void CImageList::CreateScrollBar()
{
    if (!m_pUILibInfo || !m_pUILibInfo->UILib || !m_pUILibInfo->LayerManager || m_pScrollBar || m_nHandle == 0)
        return;
    IVScrollBar* bar = nullptr;
    if (ListScroll::CreateScrollBar(*m_pUILibInfo, m_nHandle, m_settings.scrollBarImages.c_str(), &bar)
        != ListScroll::BarCreation::Created)
        return;
    m_pScrollBar = bar;
    UpdateScrollBar();
}

// ---- Finalisation

// The items stay the host's children; every subscription goes, and the
// background layer leaves the layer host before the destructor releases it.
void CImageList::ControlFinalize()
{
    if (IUILib* lib = Lib()) {
        lib->RemoveUIEventListener(m_nHandle, static_cast<IUILibEvent*>(this));
        for (int id : m_setListenedItems)
            lib->RemoveUIEventListener(id, &m_itemSink);
    }
    m_setListenedItems.clear();
    m_vecItemIds.clear();
    m_pScrollBar = nullptr; // the host destroys it with the list
    CEventCore::ComponentFinalize();
}

// ---- Core handlers

BOOL CImageList::CoreHitTest(int, int, int)
{
    return 0;
}

void CImageList::CoreInitLayers(RECT*)
{
    if (ILayer* background = BackgroundLayer())
        AddLayerOnTop(background, 0, 0);
}

void CImageList::CoreShowLayers(BOOL show, int fadeMs)
{
    CLayerCore::ShowLayers(show, fadeMs);
}

// Only the background follows the new size; the items and the bar keep their
// places until the next change, wheel or thumb move.
void CImageList::CoreOnRectChanged(const RECT*, const RECT* newRect)
{
    if (m_pBackground && newRect)
        m_pBackground->SetSize(newRect->right - newRect->left, newRect->bottom - newRect->top);
}

// Shown, the list takes the keyboard focus.
void CImageList::CoreNotifyShowChanged(BOOL shown)
{
    CoreHold hold(m_pLifetime);
    CEventCore::NotifyShowChanged(shown);
    IUILib* lib = Lib();
    if (!shown || !lib || !StillHosted())
        return;
    const int focus = lib->GetFocusedHandle();
    if (focus != m_nHandle || !IsAncestorOf(focus))
        SetFocus();
}

// ---- Helpers

ILayer* CImageList::BackgroundLayer() const
{
    IMultiStateBGLayer* background = m_pBackground;
    return background ? static_cast<ILayer*>(background) : nullptr;
}


bool CImageList::StillHosted()
{
    return !ReleasePending() && IsStillHosted(Lib(), m_nHandle, static_cast<IControl*>(this));
}

// ---- Registration

void RegisterImageList()
{
    RegisterComponent(ImageListId, &CreateInstance<CImageList>, &DescribeImageList);
}

} // namespace Kavio
