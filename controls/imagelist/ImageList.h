// CImageList: a windowless list that stacks item controls built from a layout
// node one under another, scrolls them with a vertical scroll bar of its own
// and paints a background layer under them. A left button that goes down and
// comes up on the same item selects it (OnItemSelect with the item's id);
// the keyboard focus going outside the list fires OnLoseFocus. The image
// combo box uses it as its drop-down list. No dragging, no pool, no batching.
//
// The items' mouse traffic reaches the list through two subscriptions: the
// list sink on the list's own handle, which hears the list and every control
// below it, and the item sink on each item that InsertItem made. Both send
// the messages on to the list in its own coordinates.
//
// Where the list departs from a plain reading of its rules, on purpose:
// - every subscription goes before what it calls into: an item's before the
//   item is destroyed (SetItemCount, RemoveItem), all of them at
//   finalisation, which also takes the background layer out of the layer
//   host before the destructor releases it;
// - the list sink does not pass on the list's own message events (they are
//   the messages it just sent itself), nor those from inside an item the item
//   sink hears, so that no message reaches the list twice;
// - a release whose source is the scroll bar itself is not passed on either,
//   as one from inside it is not;
// - coordinates are passed on as signed words;
// - SetItemCount refuses more than kMaxItemCount items, and builds none
//   without a registered handle (the host would make them roots);
// - the message keys are read in place, so the message event that follows
//   still carries them; the "screen cursor" is the host's.
//
// Liveness: every entry point holds the list (CoreHold); after an event it
// goes on only while the host still has it and no release waits for the hold.
#pragma once

#include "controls/common/ListScroll.h"
#include "controls/imagelist/ImageListRegistration.h"
#include "framework/core/EventCore.h"
#include "framework/hostaccess/KavioPtr.h"
#include "framework/scaffold/CustomImpl.h"
#include "framework/scaffold/EventSinks.h"

#include <kavio/ImageList.h>
#include <kavio/VScrollBar.h>

#include <set>
#include <string>
#include <vector>

namespace Kavio {

class CImageList final : public TCustomImpl<IImageList, CImageList, CEventCore, ImageListId, 1>,
                         public TUIEventSink<CImageList> { // the list sink, on the own handle
public:
    // SetItemCount refuses a larger count: each item is a host control.
    static constexpr unsigned kMaxItemCount = 10000;

    CImageList() = default;
    ~CImageList() = default;

    // IImageList
    void SetItemCount(unsigned count) override;                         // 65
    int GetItemCount() override;                                        // 66
    int GetItemID(unsigned index) override;                             // 67
    int GetItemIndex(int id) override;                                  // 68
    int InsertItem(unsigned index, const wchar_t* layoutPath) override; // 69
    int InsertDefaultItem(unsigned index) override;                     // 70
    bool RemoveItem(unsigned index) override;                           // 71
    bool Reserved72(int) override;                                      // 72
    int GetSelectedIndex() override;                                    // 73

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);                       // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);                 // IControl 17
    void ControlFinalize();                                             // primary 74, core 62
    BOOL CoreHitTest(int x, int y, int reserved);                       // core 4
    BOOL CoreHandleMessage(IVariableParam* message);                    // core 5
    void CoreInitLayers(RECT* rect);                                    // core 6
    void CoreShowLayers(BOOL show, int fadeMs);                         // core 8
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect);   // core 22
    void CoreNotifyShowChanged(BOOL shown);                             // core 111

    // The list sink (EventSinks.h)
    void HandleUIEvent(int handle, IVariableParam* bag);

private:
    // The item sink: a listener of its own, so that an event that reaches
    // both subscriptions can be told apart.
    class ItemSink final : public TUIEventSink<ItemSink> {
    public:
        explicit ItemSink(CImageList& list) : m_list(list) {}
        void HandleUIEvent(int handle, IVariableParam* bag);
        FenceSite ReportSite() const { return m_list.ReportSite(); }

    private:
        CImageList& m_list;
    };

    // ---- Items and stacking (ImageList.cpp)
    void Refresh();
    void Relayout();
    void UpdateScrollBar();
    int ItemHitTest(POINT point);
    void Listen(int id);
    void StopListening(int id);

    // ---- Creation (ImageList.cpp)
    void OnCreate();
    void CreateScrollBar();

    // ---- Messages (ImageListMessages.cpp)
    void ForwardMouse(int handle, IVariableParam* bag);
    bool HeardByItemSink(int handle);
    void OnButtonDown(LPARAM lParam);
    void OnButtonUp(LPARAM lParam);
    void OnKillFocus();
    void OnMouseWheel(WPARAM wParam);
    void OnThumbPosChanged(int position);

    // ---- Helpers
    IUILib* Lib() const { return m_pUILibInfo ? m_pUILibInfo->UILib : nullptr; }
    ILayer* BackgroundLayer() const;
    bool StillHosted();

    TKavioPtr<IMultiStateBGLayer, 1> m_pBackground;
    ListScroll::Settings m_settings;
    std::vector<int> m_vecItemIds;   // top to bottom
    std::set<int> m_setListenedItems; // the items the item sink is subscribed on
    int m_nCreationCounter = 0;
    int m_nTotalHeight = 0;
    IVScrollBar* m_pScrollBar = nullptr; // the host's child, never destroyed by the list
    int m_nOffset = 0;
    POINT m_ptPress = {0, 0};
    int m_nSelectedIndex = -1;
    unsigned m_uItemCount = 0; // ItemCount, applied at WM_CREATE
    ItemSink m_itemSink{*this};
};

} // namespace Kavio
