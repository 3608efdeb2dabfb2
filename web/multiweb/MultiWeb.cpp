// The tabbed web container: tabs, switching, pooling, geometry, properties,
// drawing and finalisation.
#include "web/multiweb/MultiWeb.h"

#include "controls/common/Hosted.h"
#include "framework/bag/VariableParamHolder.h"
#include "framework/component/Fence.h"
#include "framework/component/Registrars.h"
#include "framework/hostaccess/HostLog.h"
#include "web/common/ClientFrame.h"
#include "web/common/LogRedaction.h"

#include <kavio/Canvas.h>
#include <kavio/HostControlTypes.h>
#include <kavio/VariableParam.h>
#include <kavio/ZRWebBrowser.h>

namespace Kavio {

namespace {

constexpr unsigned kTridentBrowserId = 0x01F00001;
constexpr unsigned kBlinkBrowserId = 0x01F0000A;

RECT RectOf(IControl* control)
{
    RECT r = {};
    control->GetRect(&r, 0);
    return r;
}

std::string Utf8(const std::wstring& text)
{
    return WideToUtf8(text.c_str(), static_cast<int>(text.size()));
}

} // namespace

CMultiWeb::CMultiWeb()
{
    // These types have a page layout of their own; CreateItem gives other types m_webLayout. The
    // keys also decide which types TakeFromPool serves.
    m_typeMap[L"ZRTrident"] = L"TabBrowserWebItem.kvl";
    m_typeMap[L"ZRLink"] = L"TabBrowserWebItem_ZRLink.kvl";
    m_typeMap[L"WebgameWeb"] = L"WebgameBrowserWebItem.kvl";
}

// ---- IMultiWeb

int CMultiWeb::ShowSubWeb(const wchar_t* title, const wchar_t* url, bool reuse, const wchar_t* type,
                          const wchar_t* key)
{
    return Fenced(ReportSite(), L"ShowSubWeb", 0, [&] {
        CoreHold hold(m_pLifetime);
        if (!title || !url || !type) {
            ControlLogFormat(0, L"[CMultiWeb] ShowSubWeb Failed, Invalid Param: title=0x%x, url=0x%x, type=0x%x",
                             reinterpret_cast<UINT_PTR>(title), reinterpret_cast<UINT_PTR>(url),
                             reinterpret_cast<UINT_PTR>(type));
            return 0;
        }
        const std::wstring loggedUrl = RedactLogArgument(url);
        if (reuse) {
            for (const TabItemInfo& tab : m_tabs) {
                // The type must match, and with it either the key or both title and URL. When key
                // is null, title and URL decide alone.
                const bool sameKey = key && tab.key == key;
                const bool samePage = tab.title == title && tab.url == url;
                if (tab.type == type && (sameKey || samePage)) {
                    // The id is copied because an OnMWSwitchTab handler may change m_tabs, after
                    // which neither tab nor the loop may be used; hence the return right after the
                    // switch.
                    const int id = tab.itemId;
                    SwitchTab(id);
                    ControlLogFormat(3, L"[CMultiWeb] ShowSubWeb Success, Exist: id=%d, title=%ls, url=%ls", id,
                                     title, loggedUrl.c_str());
                    return id;
                }
            }
        }
        const int id = AddTabBtn(title, url, type, key ? key : L"");
        if (id != 0 && !Gone() && SwitchTab(id))
            ControlLogFormat(3, L"[CMultiWeb] ShowSubWeb Success, NewTab: id=%d, title=%ls, url=%ls", id, title,
                             loggedUrl.c_str());
        else
            ControlLogFormat(0, L"[CMultiWeb] ShowSubWeb Failed, can't SwitchTab: id=%d, title=%ls, url=%ls", id,
                             title, loggedUrl.c_str());
        // The id goes back even when the switch did not take place; it is 0 when AddTabBtn added
        // no tab.
        return id;
    });
}

bool CMultiWeb::CloseSubWeb(int itemId, bool keep)
{
    return Fenced(ReportSite(), L"CloseSubWeb", false, [&] {
        CoreHold hold(m_pLifetime);
        IUILib* lib = Lib();
        if (!lib)
            return false;
        size_t at = 0;
        while (at < m_tabs.size() && m_tabs[at].itemId != itemId)
            ++at;
        if (at == m_tabs.size())
            return false;
        // Neighbours are noted as ids, since positions shift with the erase. With items 5, 7, 9
        // and 7 closed, at is 1 and previous is 5; after the erase m_tabs[1] is 9, so next is 9.
        const int previous = at > 0 ? m_tabs[at - 1].itemId : 0;
        // The record leaves first: what the calls below set off finds the
        // strip as it will be.
        const TabItemInfo tab = m_tabs[at];
        m_tabs.erase(m_tabs.begin() + static_cast<std::ptrdiff_t>(at));
        const int next = at < m_tabs.size() ? m_tabs[at].itemId : 0;
        if (keep) {
            if (IZRWebBrowser* page = GetWebControl(tab.webId)) {
                // Loading about:blank replaces the closed tab's page while the control waits in
                // the pool.
                page->ShowBrowser(false);
                page->Navigate(L"about:blank");
            }
            if (IControl* item = ControlOf(tab.itemId))
                item->Show(FALSE);
            // A pooled item stays subscribed; HandleUIEvent ignores its clicks because FindTab no
            // longer finds it.
            m_pool.push_back(PooledTabItem{tab.itemId, tab.webId, tab.type});
        } else {
            StopListening(tab.itemId);
            lib->DestroyChild(tab.webId);
            lib->DestroyChild(tab.itemId);
        }
        if (Gone())
            return true;
        if (tab.itemId == m_current) {
            // Zero means there is no tab to deselect. With the removed id still here,
            // SetTabSelected would not find it and SwitchTab would refuse the neighbour. The
            // following tab is preferred; the preceding one serves when the last in the strip was
            // closed.
            m_current = 0;
            if (next != 0)
                SwitchTab(next);
            else if (previous != 0)
                SwitchTab(previous);
            if (Gone())
                return true;
        }
        if (!m_tabs.empty())
            RelayoutTabs();
        return true;
    });
}

int CMultiWeb::GetTabCount()
{
    return static_cast<int>(m_tabs.size());
}

int CMultiWeb::GetWebID(int itemId)
{
    const TabItemInfo* tab = Lib() ? FindTab(itemId) : nullptr;
    return tab ? tab->webId : 0;
}

bool CMultiWeb::SetTabTitle(int itemId, const wchar_t* title)
{
    // The caption goes to the item and to its first caption child, and the result is true once
    // that child was reached. The tab's record keeps the title it was opened with, which
    // ShowSubWeb's reuse test and OnMWSwitchTab continue to use.
    return Fenced(ReportSite(), L"SetTabTitle", false, [&] {
        CoreHold hold(m_pLifetime);
        if (!title || !Lib())
            return false;
        IControl* item = ControlOf(itemId);
        if (!item)
            return false;
        VariableParamHolder bag;
        if (!bag)
            return false;
        bag->SetString(HostProp::ItemCaption, title);
        item->SetProperty(bag);
        for (IControl* child = item->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (child->GetTypeID() != CTYPE_TAB_CAPTION)
                continue;
            VariableParamHolder caption;
            if (!caption)
                return false;
            caption->SetString(HostProp::Caption, title);
            child->SetProperty(caption);
            return true;
        }
        return false;
    });
}

// ---- Tabs

int CMultiWeb::AddTabBtn(const std::wstring& title, const std::wstring& url, const std::wstring& type,
                         const std::wstring& key)
{
    IUILib* lib = Lib();
    if (!lib)
        return 0;
    int item = 0;
    int page = 0;
    // A pooled pair is tried first, then both controls are built. A result of 0 means the strip is
    // unchanged.
    if (TakeFromPool(type, &item, &page)) {
        ControlLogFormat(3, L"[CMultiWeb] AddTabBtn ItemID(%d) WebID(%d) From Pool.", item, page);
    } else if (!CreateItem(type, &item, &page)) {
        return 0;
    }
    Listen(item);
    m_tabs.push_back(TabItemInfo{item, page, type, title, url, key});
    // A pooled item comes back hidden and with its former caption, so caption, selection and
    // visibility are set for new and reused items alike.
    if (IControl* control = ControlOf(item)) {
        VariableParamHolder bag;
        if (bag) {
            bag->SetString(HostProp::ItemCaption, title.c_str());
            bag->SetInt(HostProp::Selected, 0);
            control->SetProperty(bag);
        }
        control->Show(TRUE);
        for (IControl* child = control->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (child->GetTypeID() != CTYPE_TAB_CAPTION)
                continue;
            VariableParamHolder caption;
            if (caption) {
                caption->SetString(HostProp::Caption, title.c_str());
                child->SetProperty(caption);
            }
            break;
        }
    }
    if (IZRWebBrowser* web = GetWebControl(page)) {
        // The page starts loading hidden; SetTabSelected places and shows it when the tab is
        // selected.
        web->ShowBrowser(false);
        web->Navigate(url.c_str());
    }
    RelayoutTabs();
    return item;
}

bool CMultiWeb::TakeFromPool(const std::wstring& type, int* item, int* page)
{
    // The page of an unmapped type comes from m_webLayout, which a property can change, so the
    // type name would not tell which layout a pooled page was built from.
    if (m_typeMap.find(type) == m_typeMap.end())
        return false;
    // The earliest closed match is taken. Its ids are read before the erase, which invalidates the
    // iterator.
    for (auto it = m_pool.begin(); it != m_pool.end(); ++it) {
        if (it->type == type) {
            *item = it->itemId;
            *page = it->webId;
            m_pool.erase(it);
            return true;
        }
    }
    return false;
}

bool CMultiWeb::CreateItem(const std::wstring& type, int* item, int* page)
{
    IUILib* lib = Lib();
    // Item and page share one index. The count rises even when the build fails, so a later call
    // passes a new index.
    const int index = m_createdCount;
    *item = lib->RestoreFromXMLNode(m_nHandle, m_tabItemLayout.c_str(), index, 1);
    *page = 0;
    if (IControl* parent = GetParent()) {
        const auto mapped = m_typeMap.find(type);
        const std::wstring& layout = mapped != m_typeMap.end() ? mapped->second : m_webLayout;
        *page = lib->RestoreFromXMLNode(parent->GetHandle(), layout.c_str(), index, 1);
    }
    ++m_createdCount;
    ControlLogFormat(3, L"[CMultiWeb] CreateItem ItemID(%d) WebID(%d) From SubLayout.", *item, *page);
    // A tab needs both halves; when one is missing the other is destroyed, so no control is left
    // without a record.
    if (*item != 0 && *page != 0)
        return true;
    if (*page != 0)
        lib->DestroyChild(*page);
    if (*item != 0)
        lib->DestroyChild(*item);
    ControlLogFormat(3, L"[CMultiWeb] CreateItem Failed.");
    return false;
}

// OnMWSwitchTab goes out after the switch is done, for the new current tab: a
// handler that switches again or closes the tab finds the strip whole.
bool CMultiWeb::SwitchTab(int itemId)
{
    if (itemId == m_current)
        return true;
    if (!SetTabSelected(m_current, false) || !SetTabSelected(itemId, true))
        return false;
    // The calls above reach the host, and the container may be gone after them; then m_current
    // stays as it was and no event is fired.
    if (Gone())
        return false;
    m_current = itemId;
    if (const TabItemInfo* tab = FindTab(itemId))
        FireSwitchTab(*tab);
    return true;
}

bool CMultiWeb::SetTabSelected(int itemId, bool selected)
{
    // Id 0 stands for no current tab, so the first switch has nothing to deselect and can go on.
    if (itemId == 0)
        return true;
    const TabItemInfo* tab = FindTab(itemId);
    if (!tab)
        return false;
    // The page id is copied before SetProperty calls out, since a change to m_tabs would leave tab
    // dangling.
    const int page = tab->webId;
    if (IControl* item = ControlOf(itemId)) {
        VariableParamHolder bag;
        if (bag) {
            bag->SetInt(HostProp::Selected, selected ? 1 : 0);
            item->SetProperty(bag);
        }
    }
    if (IZRWebBrowser* web = GetWebControl(page)) {
        if (selected) {
            // CoreOnRectChanged moves just the current page, so a hidden one may have an outdated
            // rectangle and is placed before it is shown.
            PlaceWeb(page);
            web->ShowBrowser(true);
        } else {
            web->ShowBrowser(false);
        }
    }
    return true;
}

void CMultiWeb::FireSwitchTab(const TabItemInfo& tab)
{
    // The UTF-8 copies are locals so that their pointers hold through FireEvent, and nothing here
    // reads tab once handlers run.
    const std::string title = Utf8(tab.title);
    const std::string url = Utf8(tab.url);
    const std::string key = Utf8(tab.key);
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_MW_SWITCH_TAB);
    // The format letters must match the arguments in order: script object, container handle, item
    // id, then title, URL and key.
    FireEvent(UIEVENT_MW_SWITCH_TAB, bag, MW_EVENT_SWITCH_TAB, L"oiisss", ScriptObject(), m_nHandle, tab.itemId,
              title.c_str(), url.c_str(), key.c_str());
}

// The pointer leads into m_tabs and holds until that vector changes, so callers copy what they
// need before calling out.
const CMultiWeb::TabItemInfo* CMultiWeb::FindTab(int itemId) const
{
    for (const TabItemInfo& tab : m_tabs) {
        if (tab.itemId == itemId)
            return &tab;
    }
    return nullptr;
}

void CMultiWeb::Listen(int item)
{
    IUILib* lib = Lib();
    if (lib && m_listenedItems.insert(item).second)
        lib->AddUIEventListener(item, this);
}

void CMultiWeb::StopListening(int item)
{
    IUILib* lib = Lib();
    if (lib && m_listenedItems.erase(item) != 0)
        lib->RemoveUIEventListener(item, this);
}

void CMultiWeb::HandleUIEvent(int handle, IVariableParam* bag)
{
    if (!bag || bag->GetInt(EVENTKEY_TYPE, 0) != HostEvent::ItemClick)
        return;
    CoreHold hold(m_pLifetime);
    if (handle != m_current && FindTab(handle))
        SwitchTab(handle);
}

// ---- Geometry

int CMultiWeb::GetTabItemWidth()
{
    const int n = static_cast<int>(m_tabs.size());
    if (n == 0)
        return m_tabItemDefWidth;
    // Tabs share what margins and gaps leave, up to the default width. With the default settings
    // and a container 800 wide, 632 is available: three tabs need 600 and get 200 each, four need
    // 800 and get 158.
    const RECT own = OwnRect();
    const long long available = static_cast<long long>(own.right - own.left) - m_tabMarginLeft - m_tabMarginRight;
    const long long gaps = static_cast<long long>(n - 1) * m_tabItemInterval;
    const long long needed = static_cast<long long>(n) * m_tabItemDefWidth + gaps;
    if (available >= needed)
        return m_tabItemDefWidth;
    // With four tabs, an interval of 10 and 632 available, rest is 602 and each tab gets 150; the
    // 2 pixels left over stay unused.
    const long long rest = available - gaps;
    return rest > 0 ? static_cast<int>(rest / n) : 0;
}

void CMultiWeb::RelayoutTabs()
{
    int x = m_tabMarginLeft;
    const int width = GetTabItemWidth();
    for (const TabItemInfo& tab : m_tabs) {
        IControl* item = ControlOf(tab.itemId);
        if (!item)
            continue;
        // The item keeps its height and stands on the strip's lower edge: one 30 high in a strip
        // of 42 gets top 12.
        const RECT r = RectOf(item);
        RECT placed = {x, m_tabHeight - (r.bottom - r.top), x + width, m_tabHeight};
        item->Move(&placed);
        x += width + m_tabItemInterval;
    }
}

void CMultiWeb::PlaceWeb(int page)
{
    IZRWebBrowser* web = GetWebControl(page);
    if (!web)
        return;
    // Pages are siblings of the container, so their rectangle starts from its own position, unlike
    // the items', which starts at the left margin. By default an 800 by 600 container at 0,0 gives
    // the page 0,42,800,600.
    const RECT own = OwnRect();
    RECT rect = {own.left, own.top + m_tabHeight + m_tabMarginBottom, own.right, own.bottom};
    web->Move(&rect);
    web->SetBrowserRect(&rect);
}

void CMultiWeb::PlaceCurrentWeb()
{
    if (const TabItemInfo* tab = FindTab(m_current))
        PlaceWeb(tab->webId);
}

// ---- Helpers

IControl* CMultiWeb::ControlOf(int handle) const
{
    IUILib* lib = Lib();
    return lib && handle != 0 ? lib->GetControl(handle) : nullptr;
}

IZRWebBrowser* CMultiWeb::GetWebControl(int handle) const
{
    IControl* control = ControlOf(handle);
    if (!control)
        return nullptr;
    // static_cast checks nothing, so both tests must pass first. For another control callers get
    // null and skip the browser calls, while the tab stays in the strip.
    const unsigned type = control->GetTypeID();
    if (type != kTridentBrowserId && type != kBlinkBrowserId)
        return nullptr;
    if (!IsLiveComponentOf(control, static_cast<int>(type)))
        return nullptr;
    return static_cast<IZRWebBrowser*>(control);
}

RECT CMultiWeb::OwnRect()
{
    RECT r = {};
    GetRect(&r, 0);
    return r;
}

bool CMultiWeb::Gone()
{
    // Asked after calls that may run handlers, before the container's state is used further;
    // CoreHold keeps the object itself alive for the question.
    return ReleasePending() || !IsStillHosted(Lib(), m_nHandle, this);
}

// ---- Properties, drawing, core operations

void CMultiWeb::ControlSetProperty(IVariableParam* bag)
{
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    if (!bag)
        return;
    const struct {
        unsigned id;
        int* field;
    } ints[] = {
        {PROP_MW_TAB_MARGIN_LEFT, &m_tabMarginLeft},     {PROP_MW_TAB_MARGIN_RIGHT, &m_tabMarginRight},
        {PROP_MW_TAB_MARGIN_BOTTOM, &m_tabMarginBottom}, {PROP_MW_TAB_HEIGHT, &m_tabHeight},
        {PROP_MW_TAB_ITEM_DEF_WIDTH, &m_tabItemDefWidth}, {PROP_MW_TAB_ITEM_INTERVAL, &m_tabItemInterval},
    };
    // A field changes when the bag holds its id, so a partial bag leaves the others alone. New
    // values are used from the next layout on.
    for (const auto& entry : ints) {
        if (bag->HasInt(entry.id))
            *entry.field = bag->GetInt(entry.id, 1);
    }
    if (const wchar_t* text = bag->HasString(PROP_MW_TAB_ITEM_LAYOUT) ? bag->GetStringPtr(PROP_MW_TAB_ITEM_LAYOUT)
                                                                       : nullptr)
        m_tabItemLayout = text;
    if (const wchar_t* text = bag->HasString(PROP_MW_WEB_LAYOUT) ? bag->GetStringPtr(PROP_MW_WEB_LAYOUT) : nullptr)
        m_webLayout = text;
}

void CMultiWeb::ControlDraw(IUICanvas* surface, int x, int y)
{
    TCustomImpl::ControlDraw(surface, x, y);
    FrameClientRect(surface, ClientRect(), x, y);
}

BOOL CMultiWeb::CoreHitTest(int x, int y, int reserved)
{
    // The base test runs, but its answer is dropped: the container itself reports 0 for each
    // point.
    CLayerCore::HitTest(x, y, reserved);
    return 0;
}

void CMultiWeb::CoreOnRectChanged(const RECT* oldRect, const RECT* newRect)
{
    CoreHold hold(m_pLifetime);
    CTinyCore::OnRectChanged(oldRect, newRect);
    RelayoutTabs();
    PlaceCurrentWeb();
}

// Items and pages are the host's and stay; only the subscriptions end here.
void CMultiWeb::ControlFinalize()
{
    std::set<int> listened;
    // Swapping empties the member first, so a call back into StopListening during the removals
    // finds nothing and cannot disturb the loop.
    listened.swap(m_listenedItems);
    if (IUILib* lib = Lib()) {
        for (int item : listened)
            lib->RemoveUIEventListener(item, this);
    }
    TCustomImpl::ControlFinalize();
}

void RegisterMultiWeb()
{
    RegisterComponent(MultiWebId, &CreateInstance<CMultiWeb>, &DescribeMultiWeb);
}

} // namespace Kavio
