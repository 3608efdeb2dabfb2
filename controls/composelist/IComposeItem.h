// IComposeItem: one group of the compose list, a title control above a panel
// control, both host controls built from layout files as children of the
// list. The list drives its items only through this interface; the item
// tells its owner of a fold or unfold through IComposeItemEvt
// (kavio/UILibEvent.h). Library-internal: no host calls it.
// Binary contract all the same: declaration order is slot order.
#pragma once

#include <windows.h>

namespace Kavio {

struct IUILib;
struct ILayerManager;
struct IControlTree;
struct IComposeItemEvt;

struct IComposeItem {
    // Stores the host objects (borrowed from the owner's host context), the
    // owner and the owner's handle, the parent of the title and the panel.
    virtual void Init(IUILib* uiLib, ILayerManager* layerManager, IControlTree* tree, IComposeItemEvt* owner,
                      int parentHandle) = 0;                                 // 0
    virtual void SetIndex(int index) = 0;                                    // 1: passed back to the owner
    // Title at the top of rect at its own height, the panel below it; a rect
    // no taller than the title folds an expandable panel to height 0.
    virtual void Layout(const RECT* rect) = 0;                               // 2
    virtual void Show(bool show) = 0;                                        // 3: title and panel
    // Builds the title from a layout; with expanding support a left-button
    // release on it folds or unfolds the panel. An earlier title goes first.
    virtual void SetTitleLayout(const wchar_t* layout, int supportExpand) = 0; // 4
    // Builds the panel; its height then is its full height. An earlier panel
    // goes first.
    virtual void SetPanelLayout(const wchar_t* layout) = 0;                  // 5
    virtual int GetHeight() = 0;        // 6: title + panel now; 0 without both
    virtual int GetTitleID() = 0;       // 7
    virtual int GetPanelID() = 0;       // 8
    virtual int GetTitleHeight() = 0;   // 9: 0 without a title
    virtual int GetPanelHeight() = 0;   // 10: the full height, folded or not
    virtual int IsExpanded() = 0;       // 11
    // The panel's height now and its full height; the expanded flag stays.
    virtual void SetPanelHeight(int height) = 0;                             // 12
    virtual int IsSupportExpand() = 0;  // 13
    // Unfolds a folded item and tells the owner; nothing otherwise.
    virtual void Expand() = 0;          // 14

protected:
    ~IComposeItem() = default;
};

} // namespace Kavio
