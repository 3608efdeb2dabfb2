// CMultiWeb: the tabbed web container. A strip of tab items built from a
// layout node as the container's children, and for each tab a page built as
// a child of the container's parent (a sibling) from the layout its tab's
// type names, placed in the container's rectangle below the strip. One tab is
// current: its item is selected, its page shown; becoming current fires
// OnMWSwitchTab. A tab closed with the keep flag is hidden into a pool, from
// which the next tab of the same mapped type takes its item and page. A click
// on a tab item makes it current. The container drives a page only when it
// is a Trident or a Blink browser control of this module.
//
// Where the container departs from a plain reading of its rules, on purpose:
// - an item is subscribed once, however often it comes back from the pool,
//   and every item still subscribed (open or pooled) is unsubscribed at
//   finalisation, so that the host never calls a container that has gone;
// - a page counts as a browser control by its type id and its record in the
//   module's live-component map, never by a C++ run-time type test;
// - URLs are logged cut before a credential;
// - a strip too narrow for its gaps gives its items no width at all.
//
// Liveness: every entry point holds the container (CoreHold); after it fired
// OnMWSwitchTab it goes on only while the host still has it.
#pragma once

#include "framework/core/EventCore.h"
#include "framework/scaffold/CustomImpl.h"
#include "framework/scaffold/EventSinks.h"
#include "web/multiweb/MultiWebRegistration.h"

#include <kavio/MultiWeb.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Kavio {

struct IZRWebBrowser;

class CMultiWeb final : public TCustomImpl<IMultiWeb, CMultiWeb, CEventCore, MultiWebId, 1>,
                        public TUIEventSink<CMultiWeb> { // the tab items' sink
public:
    CMultiWeb();
    ~CMultiWeb() = default;

    // IMultiWeb
    int ShowSubWeb(const wchar_t* title, const wchar_t* url, bool reuse, const wchar_t* type,
                   const wchar_t* key) override;                           // 65
    bool CloseSubWeb(int itemId, bool keep) override;                      // 66
    int GetTabCount() override;                                            // 67
    int GetWebID(int itemId) override;                                     // 68
    bool SetTabTitle(int itemId, const wchar_t* title) override;          // 69

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);                     // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);               // IControl 17
    void ControlFinalize();                                           // primary 70, core 62
    BOOL CoreHitTest(int x, int y, int reserved);                     // core 4
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect); // core 22

    // The tab items' sink (EventSinks.h): a click makes its item current.
    void HandleUIEvent(int handle, IVariableParam* bag);

private:
    struct TabItemInfo {
        int itemId;
        int webId;
        std::wstring type;
        std::wstring title;
        std::wstring url;
        std::wstring key;
    };
    struct PooledTabItem {
        int itemId;
        int webId;
        std::wstring type;
    };

    // ---- Tabs
    int AddTabBtn(const std::wstring& title, const std::wstring& url, const std::wstring& type,
                  const std::wstring& key);
    bool TakeFromPool(const std::wstring& type, int* item, int* page);
    bool CreateItem(const std::wstring& type, int* item, int* page);
    bool SwitchTab(int itemId);
    bool SetTabSelected(int itemId, bool selected);
    void FireSwitchTab(const TabItemInfo& tab);
    const TabItemInfo* FindTab(int itemId) const;
    void Listen(int item);
    void StopListening(int item);

    // ---- Geometry
    int GetTabItemWidth();
    void RelayoutTabs();
    void PlaceWeb(int page);
    void PlaceCurrentWeb();

    // ---- Helpers
    IUILib* Lib() const { return m_pUILibInfo ? m_pUILibInfo->UILib : nullptr; }
    IControl* ControlOf(int handle) const;
    // The page's browser interface when it is a Trident or Blink control.
    IZRWebBrowser* GetWebControl(int handle) const;
    RECT OwnRect();
    bool Gone();

    int m_tabMarginLeft = 44;
    int m_tabMarginRight = 124;
    int m_tabMarginBottom = 0;
    int m_tabHeight = 42;
    int m_tabItemDefWidth = 200;
    int m_tabItemInterval = 0;
    std::wstring m_tabItemLayout;
    std::wstring m_webLayout;
    std::vector<TabItemInfo> m_tabs;    // strip order
    std::vector<PooledTabItem> m_pool;  // closing order
    int m_createdCount = 0;             // item builds so far; never decreases
    int m_current = 0;                  // item id of the current tab, 0 = none
    std::map<std::wstring, std::wstring> m_typeMap; // tab type -> page layout
    std::set<int> m_listenedItems;      // the items this sink is subscribed on
};

} // namespace Kavio
