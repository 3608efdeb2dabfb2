// IImageList: the interface of the image list (component 0x01F00006), a
// windowless list of layout-built item controls stacked one under another,
// scrolled by a vertical scroll bar of its own over a background layer; a
// click that goes down and comes up on one item selects it. Binary contract:
// IControl's slots 0-64, then the nine below; ComponentFinalize,
// GetDLLRegistry and MoveEx follow at 74-76.
//
// Indices are unsigned positions, top to bottom; item ids are the items'
// host handles.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IImageList : IControl {
    // Destroys every item and builds `count` items of the item layout.
    virtual void SetItemCount(unsigned count) = 0;                         // 65
    virtual int GetItemCount() = 0;                                        // 66
    virtual int GetItemID(unsigned index) = 0;                             // 67: 0 when out of range
    virtual int GetItemIndex(int id) = 0;                                  // 68: -1 when absent
    // index == count appends; the new id, 0 on failure.
    virtual int InsertItem(unsigned index, const wchar_t* layoutPath) = 0; // 69
    virtual int InsertDefaultItem(unsigned index) = 0;                     // 70: from the item layout
    virtual bool RemoveItem(unsigned index) = 0;                           // 71
    virtual bool Reserved72(int) = 0;                                      // 72: always false
    // The item under the last press or release, -1 for none.
    virtual int GetSelectedIndex() = 0;                                    // 73

protected:
    ~IImageList() = default;
};

// UI events of the list, fired with key 4 = the type.
enum ImageListEvent : int {
    UIEVENT_IL_ITEM_SELECT = 0x1300400, // IL_KEY_ITEM_ID: the selected item
    UIEVENT_IL_LOSE_FOCUS = 0x1300401,  // the focus went outside the list
};

enum ImageListEventKey : unsigned {
    IL_KEY_ITEM_ID = 0x1100402, // int
};

} // namespace Kavio
