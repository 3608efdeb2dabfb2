// CComposeList: a windowless list of compose items (ComposeItem.h), each a
// title above a panel, stacked one under another over a background layer and
// scrolled by a vertical scroll bar of its own. Scrolling keeps every title
// in view: the offset is taken out of the expanded panels from the top down,
// so a scrolled panel shrinks from above while the titles stay stacked.
//
// One item may be the holder of a draggable list in AutoSize mode, a child
// named "GameList" of its panel: the list sizes that panel to the child
// list's height, scrolls itself on the host clock while the child list drags
// an item near its edges, and after each such step sends the child list a
// mouse move so that the drag follows. The UI events of the list and of every
// control inside it reach the event sink on the list's own handle: mouse
// messages go on to the list itself (the wheel scrolls the whole list), and
// the child list's height, drag and auto-scroll events are handled there.
//
// Where the list departs from a plain reading of its rules, on purpose:
// - the child list's height, its auto scroll and the nudge concern the holder
//   item, as the total height does, not the last item; without a holder they
//   do nothing;
// - removing the holder clears the holder index, forgets the child list's
//   height and ends a child drag with its auto scroll; removing an item above
//   the holder moves the holder index with it;
// - AddItem that cannot build the title or the panel appends nothing: what
//   was built is destroyed, the holder index stays and the answer is 0;
// - items are placed from the list's own left edge to its width (0 to W),
//   and the auto scroll downwards starts when the dragged item passes the
//   list's bottom edge (H), both in the list's own coordinates;
// - a release whose source is the scroll bar itself stays with the bar, as
//   one from inside it does;
// - finalisation removes the clock listener and takes the background layer
//   out of the layer host before the destructor releases it;
// - heights are summed inside the int range; the message keys are read in
//   place; the "screen cursor" is the host's.
//
// Liveness: every entry point holds the list (CoreHold); after an event it
// goes on only while the host still has it and no release waits for the
// hold, and a layout stops when a listener changed the items meanwhile.
#pragma once

#include "controls/common/ListScroll.h"
#include "controls/composelist/ComposeItem.h"
#include "controls/composelist/ComposeListRegistration.h"
#include "framework/core/EventCore.h"
#include "framework/hostaccess/KavioPtr.h"
#include "framework/scaffold/CustomImpl.h"
#include "framework/scaffold/EventSinks.h"

#include <kavio/ComposeList.h>
#include <kavio/VScrollBar.h>

#include <memory>
#include <string>
#include <vector>

namespace Kavio {

class CComposeList final : public TCustomImpl<IComposeList, CComposeList, CEventCore, ComposeListId, 1>,
                           public TUIEventSink<CComposeList>, // the list's and its controls' UI events
                           public TClockSink<CComposeList>,   // auto scroll
                           public IComposeItemEvt {           // the items' folds
public:
    CComposeList() = default;
    ~CComposeList() = default;

    // IComposeList
    int AddItem(const wchar_t* titleLayout, const wchar_t* panelLayout, int supportExpand,
                int holdsChildList) override;         // 65
    bool RemoveItem(unsigned index) override;         // 66
    int GetItemCount() override;                      // 67
    int GetTitleID(unsigned index) override;          // 68
    int GetPanelID(unsigned index) override;          // 69
    int GetIndexByTitleID(int id) override;           // 70
    int GetIndexByPanelID(int id) override;           // 71
    void Relayout() override;                         // 72
    void ExpandItem(unsigned index) override;         // 73

    // IComposeItemEvt
    int OnItemExpandChanged(int index, int titleId) override;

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

    // Listener handlers (EventSinks.h)
    void HandleUIEvent(int handle, IVariableParam* bag);
    void HandleClockTick();
    void HandleClock(int reserved, int handle);

private:
    // ---- Items and stacking (ComposeList.cpp)
    void UpdateTotalHeight();
    // The sticky-title layout; false when the list was let go meanwhile.
    bool LayoutItems();
    // With zeroPosition the bar's thumb goes to 0, else it shows the offset.
    void UpdateScrollBar(bool zeroPosition);
    CComposeItem* HolderItem() const;
    void ForgetHolder();
    void FireExpandState(int titleId, int expanded);

    // ---- Creation (ComposeList.cpp)
    void OnCreate();

    // ---- Messages, the child list and the clock (ComposeListMessages.cpp)
    void ForwardMouse(int handle, IVariableParam* bag);
    void OnMouseWheel(WPARAM wParam);
    void OnThumbPosChanged(int position);
    void BarCheck();
    void OnMouseLeave();
    void OnChildHeight(int height);
    void OnChildAutoScroll(int top, int bottom);
    void StartAutoScroll(bool up);
    void StopAutoScroll();
    void NudgeChildList();

    // ---- Helpers
    IUILib* Lib() const { return m_pUILibInfo ? m_pUILibInfo->UILib : nullptr; }
    ILayer* BackgroundLayer() const;
    bool StillHosted();

    TKavioPtr<IMultiStateBGLayer, 1> m_pBackground;
    IUIClock* m_pClock = nullptr;
    ListScroll::Settings m_settings;
    std::vector<std::unique_ptr<CComposeItem>> m_items;
    unsigned m_uItemsChanged = 0; // counts changes of m_items, for layouts a listener interrupts
    int m_nTotalHeight = 0;
    IVScrollBar* m_pScrollBar = nullptr; // the host's child, never destroyed by the list
    int m_nOffset = 0;
    int m_nChildListHeight = 0; // the last total height the child list reported
    int m_nHolderIndex = -1;
    bool m_bBarCheckPending = true;
    bool m_bChildDragging = false;
    ListScroll::AutoScroll m_autoScroll;
};

} // namespace Kavio
