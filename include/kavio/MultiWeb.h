// IMultiWeb: the interface of the tabbed web container (component 0x01F00009),
// a strip of layout-built tab items with one page per tab. Binary contract:
// IControl's slots 0-64, then the five below; ComponentFinalize,
// GetDLLRegistry and MoveEx follow at 70-72.
//
// Item ids are the tab items' host handles; a page is a sibling of the
// container, built from the layout its tab's type names. Texts are wide and
// belong to the caller.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IMultiWeb : IControl {
    // Shows url in a tab of `type` and makes it current; with reuse, an open
    // tab of that type whose key (when key is not null) or title and url match
    // is made current instead. The tab's item id; 0 on failure.
    virtual int ShowSubWeb(const wchar_t* title, const wchar_t* url, bool reuse, const wchar_t* type,
                           const wchar_t* key) = 0;                    // 65
    // keep: the tab is hidden into the pool for the next tab of its type;
    // otherwise its item and page are destroyed. False for an unknown tab.
    virtual bool CloseSubWeb(int itemId, bool keep) = 0;              // 66
    virtual int GetTabCount() = 0;                                     // 67
    // The page handle of the tab; 0 when unknown.
    virtual int GetWebID(int itemId) = 0;                              // 68
    // The item's ItemCaption and its first caption child's Caption; true only
    // when the item has such a child.
    virtual bool SetTabTitle(int itemId, const wchar_t* title) = 0;  // 69

protected:
    ~IMultiWeb() = default;
};

// Fired when a tab becomes current, with key 4 = the type; script event 42
// OnMWSwitchTab, format "oiisss" (container, item id, title, url, key).
enum MultiWebEvent : int {
    UIEVENT_MW_SWITCH_TAB = 0x1300800,
};

} // namespace Kavio
