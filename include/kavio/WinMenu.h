// IWinMenu: the interface of the popup menu (component 0x01F00007), a control
// with a window of its own that stacks item controls built from layout nodes
// and opens a submenu beside an item under the pointer.
// Binary contract: IControl's slots 0-64, then the twelve below.
//
// An item id is the host handle of the item's root control; pos is an
// unsigned position in the item list, top to bottom. The four insertions are
// one operation with four argument lists; they carry four names because
// overloaded virtuals do not keep their declared order with every compiler.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IWinMenu : IControl {
    // Appends an item built from `layout`; the new item id, 0 on failure.
    virtual int InsertItem(const wchar_t* layout) = 0;                          // 65
    // Appends an item built from the ItemLayout property.
    virtual int InsertDefaultItem() = 0;                                        // 66
    // Inserts before position pos (pos = count appends); 0 on failure.
    virtual int InsertItemAt(unsigned pos, const wchar_t* layout) = 0;          // 67
    virtual int InsertDefaultItemAt(unsigned pos) = 0;                          // 68
    // Gives the item a submenu built from `layout`, kept hidden until the
    // pointer rests on the item: direction 0 opens it to the left, 2 to the
    // right when it fits on the screen (else to the left), any other value to
    // the right. Answers the submenu's control (the existing one when the item
    // has a submenu already), null on failure. Not owned by the caller.
    virtual IControl* AppendSubMenu(unsigned pos, const wchar_t* layout, int direction) = 0; // 69
    // 1 removed (its submenu first), 0 failed.
    virtual int RemoveItem(unsigned pos) = 0;                                   // 70
    virtual int RemoveSubMenu(unsigned pos) = 0;                                // 71
    // 1 done, 0 without the host context.
    virtual int RemoveAll() = 0;                                                // 72
    virtual int GetItemCount() = 0;                                             // 73
    // The item id at pos, 0 when pos is not below the count.
    virtual int GetSubRootIDByIndex(unsigned pos) = 0;                          // 74
    // The first position holding the id, -1 when none.
    virtual int GetIndexBySubRootID(int id) = 0;                                // 75
    virtual IControl* GetSubMenu(unsigned pos) = 0;                             // 76

protected:
    ~IWinMenu() = default;
};

} // namespace Kavio
