// IComposeList: the interface of the compose list (component 0x01F0000F), a
// windowless list of groups, each a title above a panel, both built from
// layouts; expandable groups fold and unfold their panels, and scrolling
// keeps every title in view. One group may hold a draggable list
// (kavio/DraggableList.h) named "GameList" in AutoSize mode in its panel,
// which the compose list sizes and scrolls for. Binary contract: IControl's
// slots 0-64, then the nine below; ComponentFinalize, GetDLLRegistry and
// MoveEx follow at 74-76.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IComposeList : IControl {
    // Appends a group; its title's handle, 0 when the title or the panel
    // could not be built (nothing is appended then). `holdsChildList`
    // nonzero makes it the group whose panel holds the draggable list.
    virtual int AddItem(const wchar_t* titleLayout, const wchar_t* panelLayout, int supportExpand,
                        int holdsChildList) = 0;          // 65
    virtual bool RemoveItem(unsigned index) = 0;          // 66
    virtual int GetItemCount() = 0;                       // 67
    virtual int GetTitleID(unsigned index) = 0;           // 68: 0 when out of range
    virtual int GetPanelID(unsigned index) = 0;           // 69: 0 when out of range
    virtual int GetIndexByTitleID(int id) = 0;            // 70: -1 when none
    virtual int GetIndexByPanelID(int id) = 0;            // 71: -1 when none
    // Lays the groups out again; the bar's thumb goes to position 0.
    virtual void Relayout() = 0;                          // 72
    // Unfolds a folded expandable group.
    virtual void ExpandItem(unsigned index) = 0;          // 73

protected:
    ~IComposeList() = default;
};

// The compose list's UI event, fired with key 4 = the type.
enum ComposeListEvent : int {
    UIEVENT_CL_ITEM_EXPAND_STATE = 0x1300B00,
};

} // namespace Kavio
