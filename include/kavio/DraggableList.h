// IDraggableList: the interface of the draggable list (component 0x01F00003),
// a windowless list of layout-built item controls that the user reorders by
// dragging and onto which files can be dropped. Binary contract: IControl's
// slots 0-64, then the sixteen below; ComponentFinalize, GetDLLRegistry and
// MoveEx follow at 81-83.
//
// Indices are unsigned positions in display order; item ids are the items'
// host handles. The UI events below are what the list fires to native
// listeners (a compose list holding it in AutoSize mode).
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IDraggableList : IControl {
    // Rebuilds the list with `count` items of the item layout.
    virtual void SetItemCount(unsigned count) = 0;                         // 65
    virtual int GetItemCount() = 0;                                        // 66
    virtual int GetItemID(unsigned index) = 0;                             // 67: 0 when out of range
    virtual int GetItemIndex(int id) = 0;                                  // 68: -1 when absent
    // index == count appends; the new id, 0 on failure.
    virtual int InsertItem(unsigned index, const wchar_t* layoutPath) = 0; // 69
    virtual int InsertDefaultItem(unsigned index) = 0;                     // 70
    virtual bool RemoveItem(unsigned index) = 0;                           // 71
    virtual bool MoveItem(unsigned from, unsigned to) = 0;                 // 72
    virtual bool IsDragging() = 0;                                         // 73
    virtual void SetItemDraggable(unsigned index, bool draggable) = 0;     // 74
    virtual bool IsItemDraggable(unsigned index) = 0;                      // 75
    virtual void Relayout() = 0;                                           // 76
    virtual void BeginItemUpdate() = 0;                                    // 77
    virtual void EndItemUpdate() = 0;                                      // 78
    virtual void Refresh() = 0;                                            // 79
    virtual void ScrollToTop() = 0;                                        // 80

protected:
    ~IDraggableList() = default;
};

// UI events of the list, fired with key 4 = the type.
enum DraggableListEvent : int {
    UIEVENT_DL_DRAG_ENTER = 0x1300300,
    UIEVENT_DL_DRAG_OVER = 0x1300301,
    UIEVENT_DL_DRAG_LEAVE = 0x1300302,
    UIEVENT_DL_DRAG_DROP = 0x1300303,
    UIEVENT_DL_ORDER_CHANGE = 0x1300304,
    UIEVENT_DL_HEIGHT_CHANGED = 0x1300305, // AutoSize: the items' total height changed
    UIEVENT_DL_DRAG_START = 0x1300306,
    UIEVENT_DL_DRAG_END = 0x1300307,
    UIEVENT_DL_AUTO_SCROLL = 0x1300308,    // AutoSize: the dragged item moved
};

// Keys of the internal events' bags.
enum DraggableListEventKey : unsigned {
    DL_KEY_TOTAL_HEIGHT = 0x1300309, // dword, UIEVENT_DL_HEIGHT_CHANGED
    DL_KEY_DRAG_TOP = 0x130030A,     // int, UIEVENT_DL_AUTO_SCROLL: in the list's parent
    DL_KEY_DRAG_BOTTOM = 0x130030B,  // int, UIEVENT_DL_AUTO_SCROLL
    DL_KEY_SOURCE_INDEX = 0x130030C, // int, UIEVENT_DL_DRAG_START
};

} // namespace Kavio
