// The compose list's items, sticky-title layout and scroll bar, properties,
// creation and finalisation.
#include "controls/composelist/ComposeList.h"

#include "controls/common/Hosted.h"
#include "controls/common/ListScroll.h"
#include "framework/bag/VariableParamHolder.h"
#include "framework/component/Fence.h"
#include "framework/component/Registrars.h"

#include <kavio/VariableParam.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Kavio {

namespace {

// Where the bag keeps the settings every list reads alike.
constexpr ListScroll::SettingKeys kSettingKeys = {PROP_CL_ITEM_LAYOUT_PATH, PROP_CL_SCROLLBAR_IMAGES,
                                                  PROP_CL_SCROLLBAR_WIDTH, PROP_CL_THUMB_STEP, PROP_CL_WHEEL_STEP};
constexpr RECT kNoMargin = {0, 0, 0, 0};

int ClampToInt(std::int64_t value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

} // namespace

// ---- Properties

void CComposeList::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    ListScroll::ReadSettings(bag, kSettingKeys, &m_settings);
    if (m_pBackground) {
        m_pBackground->SetProperties(bag);
        InvalidateLayer(BackgroundLayer());
    }
}

// ---- Changing the items

int CComposeList::AddItem(const wchar_t* titleLayout, const wchar_t* panelLayout, int supportExpand,
                          int holdsChildList)
{
    return Fenced(ReportSite(), L"AddItem", [&] {
        CoreHold hold(m_pLifetime);
        if (!m_pUILibInfo || m_nHandle == 0)
            return 0; // without a handle the layouts would become roots
        auto item = std::make_unique<CComposeItem>();
        item->Init(m_pUILibInfo->UILib, m_pUILibInfo->LayerManager, m_pUILibInfo->Tree,
                   static_cast<IComposeItemEvt*>(this), m_nHandle);
        item->SetTitleLayout(titleLayout, supportExpand);
        item->SetPanelLayout(panelLayout);
        if (m_pUILibInfo->UILib && !StillHosted())
            return 0; // a listener let the list go meanwhile; the item goes with what it built
        int titleId = 0;
        if (item->GetTitleID() != 0 && item->GetPanelID() != 0) {
            titleId = item->GetTitleID();
            m_items.push_back(std::move(item));
            ++m_uItemsChanged;
            if (holdsChildList)
                m_nHolderIndex = static_cast<int>(m_items.size()) - 1;
        } else {
            item.reset(); // destroys what was built
        }
        if (!LayoutItems())
            return titleId;
        UpdateTotalHeight();
        UpdateScrollBar(false);
        return titleId;
    });
}

// The item leaves the list before it is destroyed: its destruction may
// deliver events to the list.
bool CComposeList::RemoveItem(unsigned index)
{
    return Fenced(ReportSite(), L"RemoveItem", [&] {
        CoreHold hold(m_pLifetime);
        if (index >= m_items.size())
            return false;
        std::unique_ptr<CComposeItem> item = std::move(m_items[index]);
        m_items.erase(m_items.begin() + index);
        ++m_uItemsChanged;
        const int removed = static_cast<int>(index);
        if (removed == m_nHolderIndex)
            ForgetHolder();
        else if (removed < m_nHolderIndex)
            --m_nHolderIndex;
        item.reset();
        if (!StillHosted() || !LayoutItems())
            return true;
        UpdateTotalHeight();
        UpdateScrollBar(false);
        return true;
    });
}

int CComposeList::GetItemCount()
{
    return Fenced(ReportSite(), L"GetItemCount", [&] { return static_cast<int>(m_items.size()); });
}

int CComposeList::GetTitleID(unsigned index)
{
    return Fenced(ReportSite(), L"GetTitleID", [&] {
        return index < m_items.size() ? m_items[index]->GetTitleID() : 0;
    });
}

int CComposeList::GetPanelID(unsigned index)
{
    return Fenced(ReportSite(), L"GetPanelID", [&] {
        return index < m_items.size() ? m_items[index]->GetPanelID() : 0;
    });
}

int CComposeList::GetIndexByTitleID(int id)
{
    return Fenced(ReportSite(), L"GetIndexByTitleID", -1, [&] {
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i]->GetTitleID() == id)
                return static_cast<int>(i);
        }
        return -1;
    });
}

int CComposeList::GetIndexByPanelID(int id)
{
    return Fenced(ReportSite(), L"GetIndexByPanelID", -1, [&] {
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i]->GetPanelID() == id)
                return static_cast<int>(i);
        }
        return -1;
    });
}

void CComposeList::Relayout()
{
    Fenced(ReportSite(), L"Relayout", [&] {
        CoreHold hold(m_pLifetime);
        UpdateTotalHeight();
        if (LayoutItems())
            UpdateScrollBar(true);
    });
}

// The item tells the list of the unfold (OnItemExpandChanged).
void CComposeList::ExpandItem(unsigned index)
{
    Fenced(ReportSite(), L"ExpandItem", [&] {
        CoreHold hold(m_pLifetime);
        if (index < m_items.size() && m_items[index]->IsSupportExpand())
            m_items[index]->Expand();
    });
}

// The arguments are not needed: the whole list is laid out again.
int CComposeList::OnItemExpandChanged(int, int)
{
    CoreHold hold(m_pLifetime);
    UpdateTotalHeight();
    if (LayoutItems())
        UpdateScrollBar(true);
    return 1;
}

// ---- The holder of the child list

CComposeItem* CComposeList::HolderItem() const
{
    return m_nHolderIndex >= 0 && m_nHolderIndex < static_cast<int>(m_items.size())
               ? m_items[static_cast<size_t>(m_nHolderIndex)].get()
               : nullptr;
}

// The child list went with its item: its height counts no more, and a drag
// it was in the middle of ends here, with the auto scroll it drove.
void CComposeList::ForgetHolder()
{
    m_nHolderIndex = -1;
    m_nChildListHeight = 0;
    m_bChildDragging = false;
    StopAutoScroll();
}

// ---- Stacking and the scroll bar

// The holder counts its title and the child list's height, expanded or not;
// any other item its title, and its full panel when expanded.
void CComposeList::UpdateTotalHeight()
{
    std::int64_t total = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CComposeItem& item = *m_items[i];
        total += item.GetTitleHeight();
        if (static_cast<int>(i) == m_nHolderIndex)
            total += m_nChildListHeight;
        else if (item.IsExpanded())
            total += item.GetPanelHeight();
    }
    m_nTotalHeight = ClampToInt(total);
}

// Titles never scroll away: the offset only eats into expanded panels, from
// the first one down, and each item folds or shortens its panel to the
// rectangle it gets. Every expandable item reports its state on every layout.
bool CComposeList::LayoutItems()
{
    const RECT own = ListScroll::RectOf(this);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    m_nOffset = std::min(std::max(m_nOffset, ClampToInt(std::int64_t{height} - m_nTotalHeight)), 0);
    const unsigned items = m_uItemsChanged;
    std::int64_t y = 0;
    std::int64_t carry = m_nOffset;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CComposeItem& item = *m_items[i];
        const std::int64_t title = item.GetTitleHeight();
        const std::int64_t panel = item.GetPanelHeight();
        std::int64_t h = title;
        if (item.IsExpanded()) {
            if (panel <= -carry) {
                carry += panel;
            } else {
                h = title + panel + carry;
                carry = 0;
            }
        }
        // The host's listeners may change the items while an item moves or
        // shows; the list laid them out again then.
        if (y < height) {
            const RECT rect = {0, ClampToInt(y), width, ClampToInt(y + h)};
            item.Layout(&rect);
            if (items != m_uItemsChanged)
                return StillHosted();
            y += h;
            item.Show(true);
        } else {
            item.Show(false);
        }
        if (items != m_uItemsChanged)
            return StillHosted();
        if (item.IsSupportExpand() && m_pUILibInfo) {
            FireExpandState(item.GetTitleID(), item.IsExpanded());
            if (!StillHosted())
                return false;
            if (items != m_uItemsChanged)
                return true;
        }
    }
    return true;
}

void CComposeList::FireExpandState(int titleId, int expanded)
{
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_CL_ITEM_EXPAND_STATE);
    FireEvent(UIEVENT_CL_ITEM_EXPAND_STATE, bag, CL_EVENT_ITEM_EXPAND_STATE, L"oib", ScriptObject(), titleId,
              expanded ? 1 : 0);
}

// The bar fills the list's right edge; it shows only while the content is
// taller than the list and the cursor is over the list.
void CComposeList::UpdateScrollBar(bool zeroPosition)
{
    if (!m_pScrollBar || !m_pUILibInfo)
        return;
    const RECT own = ListScroll::RectOf(this);
    const int position = zeroPosition ? 0 : ListScroll::BarPosition(m_nOffset, m_settings.thumbStep);
    if (ListScroll::PlaceScrollBar(m_pScrollBar, own.right - own.left, own.bottom - own.top, m_nTotalHeight,
                                   position, m_settings.thumbStep, m_settings.scrollBarWidth, kNoMargin)
        && ListScroll::CursorInside(*m_pUILibInfo, static_cast<IControl*>(this)))
        m_pScrollBar->Show(TRUE);
}

// ---- Creation

void CComposeList::OnCreate()
{
    IUILib* lib = Lib();
    if (!lib || m_nHandle == 0)
        return;
    lib->AddUIEventListener(m_nHandle, static_cast<IUILibEvent*>(this));
    if (!m_pUILibInfo->LayerManager || m_pScrollBar)
        return;
    IVScrollBar* bar = nullptr;
    if (ListScroll::CreateScrollBar(*m_pUILibInfo, m_nHandle, m_settings.scrollBarImages.c_str(), &bar)
        != ListScroll::BarCreation::Created)
        return; // the list works on without a bar
    m_pScrollBar = bar;
    UpdateScrollBar(false);
}

// ---- Finalisation

// The sink and the clock listener go first, then every item with its title
// and panel; the background layer leaves the layer host last.
void CComposeList::ControlFinalize()
{
    if (IUILib* lib = Lib())
        lib->RemoveUIEventListener(m_nHandle, static_cast<IUILibEvent*>(this));
    ForgetHolder();
    std::vector<std::unique_ptr<CComposeItem>> items;
    items.swap(m_items);
    ++m_uItemsChanged;
    for (std::unique_ptr<CComposeItem>& item : items)
        item.reset();
    m_pScrollBar = nullptr; // the host destroys it with the list
    CEventCore::ComponentFinalize();
}

// ---- Drawing and the core

// The items and the bar are host controls that draw themselves.
void CComposeList::ControlDraw(IUICanvas*, int, int) {}

BOOL CComposeList::CoreHitTest(int, int, int)
{
    return 0;
}

void CComposeList::CoreInitLayers(RECT*)
{
    if (ILayer* background = BackgroundLayer())
        AddLayerOnTop(background, 0, 0);
    if (m_pLayerHost)
        m_pClock = m_pLayerHost->GetClock();
}

void CComposeList::CoreShowLayers(BOOL show, int fadeMs)
{
    CLayerCore::ShowLayers(show, fadeMs);
}

// The items keep their places until the next layout.
void CComposeList::CoreOnRectChanged(const RECT*, const RECT* newRect)
{
    CoreHold hold(m_pLifetime);
    if (m_pBackground && newRect)
        m_pBackground->SetSize(newRect->right - newRect->left, newRect->bottom - newRect->top);
    UpdateScrollBar(false);
}

// Shown, the list takes the keyboard focus.
void CComposeList::CoreNotifyShowChanged(BOOL shown)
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

ILayer* CComposeList::BackgroundLayer() const
{
    IMultiStateBGLayer* background = m_pBackground;
    return background ? static_cast<ILayer*>(background) : nullptr;
}


bool CComposeList::StillHosted()
{
    return !ReleasePending() && IsStillHosted(Lib(), m_nHandle, static_cast<IControl*>(this));
}

// ---- Registration

void RegisterComposeList()
{
    RegisterComponent(ComposeListId, &CreateInstance<CComposeList>, &DescribeComposeList);
}

} // namespace Kavio
