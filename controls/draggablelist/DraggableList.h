// CDraggableList: a windowless list that stacks item controls one under
// another and scrolls them with a vertical scroll bar of its own. Every item
// is a host control built from a layout node; the list keeps only the items'
// host handles, in display order. Items of the standard layout (ItemLayoutPath)
// are hidden into a pool when removed and reused; items of other layouts are
// destroyed.
//
// The user reorders the items with the left button: after more than 4 pixels
// of vertical movement a half-transparent mask covers the list, the dragged
// item follows the cursor above it, the others open a gap at the drop position
// and the list scrolls by itself (on the host clock) near its edges; the
// release moves the item. In AutoSize mode the list grows to its items'
// height instead of scrolling and reports the drag to its parent. Files
// dragged from the shell onto the list's window are reported to the script.
//
// Where the list departs from a plain reading of these rules, on purpose:
// - a change of the items, MoveItem or the drag scope being disabled during a
//   drag ends the drag cleanly (mask hidden, dragged item back in place,
//   capture given back, UIEVENT_DL_DRAG_END), so nothing is left floating and
//   no later release moves the wrong item;
// - the drop target answers DROPEFFECT_COPY for a drop it took and
//   DROPEFFECT_NONE otherwise (never the source's MOVE), tests the key state
//   in DragOver as in DragEnter and the modifier keys in Drop, and reads the
//   first path at its full length from a checked file list;
// - a release whose move is refused, and a thumb move during a drag, place
//   the items before anything else reads them, so the dragged item never
//   stays where the cursor left it and the drop position sees the items the
//   scroll brought into view;
// - a list being finalised takes no message (its children may be gone);
// - SetItemCount refuses more than kMaxItemCount items;
// - the message keys are read in place, so the message event that follows
//   still carries them; the "screen cursor" is the host's (IUILib::GetCursorPos).
//
// Liveness: every entry point holds the list (CoreHold); after a call-out that
// may destroy it (events, scripts, another control) it goes on only while the
// host still has it (StillHosted).
#pragma once

#include "controls/common/ListScroll.h"
#include "controls/draggablelist/DraggableListRegistration.h"
#include "controls/draggablelist/DropTarget.h"
#include "framework/core/EventCore.h"
#include "framework/scaffold/CustomImpl.h"
#include "framework/scaffold/EventSinks.h"

#include <kavio/DraggableList.h>
#include <kavio/VScrollBar.h>

#include <set>
#include <string>
#include <vector>

namespace Kavio {

class CDraggableList final
    : public TCustomImpl<IDraggableList, CDraggableList, CEventCore, DraggableListId, 1>,
      public TUIEventSink<CDraggableList>,  // the items' UI events
      public TUIEventSink2<CDraggableList>, // the drag scope's message events
      public TClockSink<CDraggableList>,    // auto scroll
      public TDropTarget<CDraggableList> {  // file drop
public:
    // SetItemCount refuses a larger count: each item is a host control.
    static constexpr unsigned kMaxItemCount = 10000;

    CDraggableList() = default;
    ~CDraggableList() = default;

    // IDraggableList
    void SetItemCount(unsigned count) override;                         // 65
    int GetItemCount() override;                                        // 66
    int GetItemID(unsigned index) override;                             // 67
    int GetItemIndex(int id) override;                                  // 68
    int InsertItem(unsigned index, const wchar_t* layoutPath) override; // 69
    int InsertDefaultItem(unsigned index) override;                     // 70
    bool RemoveItem(unsigned index) override;                           // 71
    bool MoveItem(unsigned from, unsigned to) override;                 // 72
    bool IsDragging() override;                                         // 73
    void SetItemDraggable(unsigned index, bool draggable) override;     // 74
    bool IsItemDraggable(unsigned index) override;                      // 75
    void Relayout() override;                                           // 76
    void BeginItemUpdate() override;                                    // 77
    void EndItemUpdate() override;                                      // 78
    void Refresh() override;                                            // 79
    void ScrollToTop() override;                                        // 80

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);                       // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);                 // IControl 17
    void ControlFinalize();                                             // primary 81, core 62
    int ControlMoveEx(RECT* rect, int mode);                            // primary 83
    BOOL CoreHitTest(int x, int y, int reserved);                       // core 4
    BOOL CoreHandleMessage(IVariableParam* message);                    // core 5
    void CoreInitLayers(RECT* rect);                                    // core 6
    void CoreShowLayers(BOOL show, int fadeMs);                         // core 8
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect);   // core 22
    BOOL CoreIsDragEnabled();                                           // core 48

    // Listener handlers (EventSinks.h, DropTarget.h)
    void HandleUIEvent(int handle, IVariableParam* bag);                // an item's UI event
    void HandleUIEvent(int handle, int eventType, IVariableParam* bag); // the drag scope's or parent's
    void HandleClockTick();
    void HandleClock(int reserved, int handle);
    HRESULT DropQueryInterface(REFIID riid, void** object);
    ULONG DropAddRef();
    ULONG DropRelease();
    HRESULT DropEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect);
    HRESULT DropOver(DWORD keyState, POINTL pt, DWORD* effect);
    HRESULT DropLeave();
    HRESULT DropFiles(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect);

private:
    // ---- Items and stacking (DraggableList.cpp)
    int CreateItem(const wchar_t* layoutPath);
    void ReleaseItem(int id);
    bool IsDraggableIndex(int index) const;
    // After a change of the items: deferred while batching, else the refresh,
    // OnDLOrderChange (false) and the height notification.
    void ChangeDone();
    void FlushChange();
    // Moves the item; OnDLOrderChange (byDrag) when the order changed.
    bool MoveItemAt(unsigned from, unsigned to, bool byDrag);
    void UpdateScrollBar();
    void NotifyHeight();
    int ItemHitTest(POINT point);
    void FireOrderChange(bool byDrag);

    // ---- Creation at WM_CREATE (DraggableList.cpp)
    void OnCreate();
    void CreateScrollBar();
    void CreateMask();
    void RegisterDropTarget();
    void WatchDragScope();

    // ---- Messages and dragging (DraggableListMessages.cpp)
    void OnButtonDown(LPARAM lParam);
    void OnMouseMove(LPARAM lParam);
    void OnRelease();
    void OnMouseWheel(WPARAM wParam);
    void OnThumbPosChanged(int position);
    void OnScopeMouseLeave();
    void BarCheck();
    // Starts the drag's visuals; false when the list was let go meanwhile.
    bool BeginDragVisuals();
    void FollowCursor(POINT point);
    // Fires UIEVENT_DL_AUTO_SCROLL; false when the list was let go meanwhile.
    bool FollowInAutoSize(POINT point);
    // Back to idle without a move. A drag in progress ends cleanly (see the
    // class comment); false when the list was let go meanwhile.
    bool ResetDrag();
    void StartAutoScroll(bool up);
    void StopAutoScroll();

    // ---- Helpers
    IUILib* Lib() const { return m_pUILibInfo ? m_pUILibInfo->UILib : nullptr; }
    bool StillHosted();
    // A script event: a fresh bag with the type, "oi" (script object, own handle).
    void FireScriptEvent(int eventType, int code);
    // An internal event for native listeners: key 4 of `bag` (the caller's,
    // with its keys; may be null) is set to the type.
    void FireInternalEvent(int eventType, IVariableParam* bag);
    void FireDragEnd();

    // The host's children, owned by the host (never destroyed by the list).
    IVScrollBar* m_pScrollBar = nullptr;
    IControl* m_pMask = nullptr;
    IUIClock* m_pClock = nullptr;

    // Items
    ListScroll::Settings m_settings;
    std::vector<int> m_vecItemIds;        // display order
    std::vector<int> m_vecPool;           // hidden standard items, the last pooled on top
    std::set<int> m_setForeignItems;      // built from another layout than the standard one
    std::set<unsigned> m_setNotDraggable; // positions, not items: nothing shifts them
    int m_nCreationCounter = 0;
    int m_nTotalHeight = 0;

    // Drag mask and scroll offset
    std::wstring m_strDragMaskBG;
    BYTE m_byMaskAlpha = 128;
    int m_nOffset = 0;

    // Dragging
    POINT m_ptPress = {0, 0};
    bool m_bPressed = false;
    bool m_bDragging = false;
    int m_nSourceIndex = -1;
    int m_nDropIndex = -1;
    ListScroll::AutoScroll m_autoScroll;

    // File drop
    ULONG m_ulRefCount = 0;
    HWND m_hDropWindow = nullptr; // where the drop target is registered

    int m_nDragScope = 0;
    RECT m_rcMargin = {0, 2, 0, 2};
    bool m_bBarCheckPending = true;
    RECT m_rcLast = {};
    bool m_bBatching = false;
    bool m_bChangePending = false;
    bool m_bKeepBar = false;
    bool m_bAutoSize = false;
    int m_nParent = 0;
};

} // namespace Kavio
