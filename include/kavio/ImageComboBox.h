// IImageComboBox: the interface of the image combo box (component
// 0x01F00005), a windowless control of three parts loaded from layouts, an
// edit part, a button part and a drop-down image list (kavio/ImageList.h)
// that the button opens and closes. The list operations go to that image
// list. Binary contract: IControl's slots 0-64, then the eleven below;
// ComponentFinalize, GetDLLRegistry and MoveEx follow at 76-78.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IImageComboBox : IControl {
    // Without a drop-down list each of these answers its default (0, -1,
    // false) and does nothing.
    virtual void SetItemCount(unsigned count) = 0;                         // 65
    virtual int GetItemCount() = 0;                                        // 66
    virtual int GetItemID(unsigned index) = 0;                             // 67
    virtual int GetItemIndex(int id) = 0;                                  // 68
    virtual int GetEditID() = 0;                                           // 69: the edit part's handle, 0 without
    virtual int GetButtonID() = 0;                                         // 70: the button part's handle, 0 without
    virtual int InsertItem(unsigned index, const wchar_t* layoutPath) = 0; // 71
    // An item of the list's own item layout.
    virtual int InsertDefaultItem(unsigned index) = 0;                     // 72
    virtual bool RemoveItem(unsigned index) = 0;                           // 73
    virtual bool Reserved74(int) = 0;                                      // 74: the list's Reserved72
    virtual int GetSelectedIndex() = 0;                                    // 75

protected:
    ~IImageComboBox() = default;
};

// The combo box's UI event, fired with key 4 = the type and the list's
// IL_KEY_ITEM_ID (kavio/ImageList.h) = the selected item.
enum ImageComboBoxEvent : int {
    UIEVENT_ICB_ITEM_SELECT = 0x1300500,
};

} // namespace Kavio
