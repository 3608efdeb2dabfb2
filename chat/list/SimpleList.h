// CSimpleList: the virtual-list engine behind the lists of the chat subsystem.
// Not a control: its owner embeds one, implements IListAdapter for it and
// hands it the host UI library, the layer manager and the adapter. The
// engine makes two host children under the owner (a container named
// "HostView" that holds the rows, and a vertical scroll bar inside it), keeps
// one small record per row, asks the adapter for views only for the visible
// rows, reuses the views of rows that scrolled away (at most 8 spare views
// after a pass), and turns the HostView's messages, the rows' messages and
// the bar's position events into scrolling and into hover and click notices.
//
// Rows have one fixed height (SetItemHeight) or each its own height, which
// the adapter gives for a width and the engine caches per row. Positions are
// cumulative heights (RowHeights), so a scroll step or an appended row costs
// the same for ten rows as for a million; only a new width measures every
// row again.
//
// Owner protocol: SetHost, SetLifetimeHold; Attach (own handle) on the
// owner's creation message; then SetCount / InsertRows / RemoveRows, SetRect
// on every change of the owner's rectangle, SetScrollBarConfig and
// SetFloating from its properties, BeginUpdate / EndUpdate around batches;
// Detach when the owner finalises (the host listeners point into the engine).
// Destroying the engine frees its records only: it neither gives views back
// nor destroys the HostView.
//
// Re-entrancy: a layout pass calls the adapter and the host, which may call
// back. During a pass the row and scroll-bar events are dropped and nested
// layout requests are refused (a debugger message says so); a row count
// change, insert, removal or remeasure is carried out when the pass ends,
// followed by the layout it asks for, so the rows never change under a
// running pass. The owner has changed its data already: until the changes
// are carried out, the indexes the owner passes and the indexes the adapter
// is asked with count the rows as they will be after them (a row that such
// a change removes is neither measured nor given a view meanwhile).
// The owner's lifetime hold keeps the owner alive while the host calls in.
//
// Coordinates: rows are placed in HostView coordinates (the HostView's
// rectangle moved to the origin). Mouse points of the rows' and the bar's
// messages arrive in their own coordinates and are mapped to the HostView's
// before the hit test.
#pragma once

#include "chat/list/ItemRectPool.h"
#include "chat/list/ListAdapter.h"
#include "chat/list/RowHeights.h"
#include "framework/component/Reports.h"
#include "framework/scaffold/EventSinks.h"

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

namespace Kavio {

struct IControl;
struct IVScrollBar;
struct IVariableParam;
struct IUILib;
struct ILayerManager;
class ILifetimeHold;

class CSimpleList : public TUIEventSink<CSimpleList>, public TUIEventSink2<CSimpleList> {
public:
    CSimpleList() = default;
    ~CSimpleList() = default;
    CSimpleList(const CSimpleList&) = delete;
    CSimpleList& operator=(const CSimpleList&) = delete;

    // ---- Operations
    // Stores the three pointers (not owned); nothing else.
    void SetHost(IUILib* lib, ILayerManager* manager, IListAdapter* adapter);
    // The owner's hold, taken while the host calls into the engine.
    void SetLifetimeHold(ILifetimeHold* lifetime) { m_pLifetime = lifetime; }
    // Makes the HostView under `ownerHandle`; TRUE when it exists.
    BOOL Attach(int ownerHandle);
    // Gives every live view back, forgets the rows and destroys the HostView
    // with the bar. A HostView the host has destroyed already (with the views
    // inside it) is only forgotten.
    void Detach();

    // Rows removed from the front or appended at the back, then a layout.
    void SetCount(int count);
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    // `count` new rows before row `index` (0 to the row count), or the rows
    // [index, index + count), each row keeping its view and cached height;
    // then a layout. FALSE for a range outside the rows.
    BOOL InsertRows(int index, int count);
    BOOL RemoveRows(int index, int count);
    // The row's content changed: its cached height is dropped, so that the
    // layout that follows asks the adapter for it again. FALSE outside the rows.
    BOOL RemeasureRow(int index);

    void SetCurrentIndex(int index);
    int GetCurrentIndex() const { return m_currentIndex; }
    IControl* GetCurrentView() const;
    void SetFloating(BOOL floating);
    // `images` is kept for the bar made next; a bar that exists takes a
    // nonzero width at once, else the width is kept for the bar. What is left
    // out keeps its value: null images, a negative width, a step below 1.
    void SetScrollBarConfig(const wchar_t* images, int width, int wheelStep);
    void BeginUpdate();
    void EndUpdate();
    // The owner's rectangle; the HostView takes it at the origin.
    void SetRect(const RECT* rect);
    // Above 0: every row is `height` pixels (variable heights cannot be
    // selected again).
    void SetItemHeight(int height);
    void RefreshPositions();
    int GetFirstVisible() const { return m_firstVisible; }
    int GetLastVisible() const { return m_lastVisible; }
    void ScrollBarCommand();

    // ---- Attributes
    const wchar_t* ScrollBarImages() const { return m_barImages.c_str(); }
    int ScrollBarWidth() const { return m_barWidth; }
    int WheelStep() const { return m_wheelStep; }
    BOOL IsFloating() const { return m_floating; }
    int GetContentHeight() const { return m_contentHeight; }
    int GetHostViewHandle() const { return m_hostViewHandle; }
    // The row whose rectangle holds the point (HostView coordinates), -1
    // when none. Fixed-height passes write no rectangles: no row is hit.
    int HitTest(POINT point) const;

    // ---- Handlers of the event sinks
    void HandleUIEvent(int handle, IVariableParam* bag);                // row views and the bar
    void HandleUIEvent(int handle, int eventType, IVariableParam* bag); // the HostView
    FenceSite ReportSite() const { return FenceSite{m_pLayerManager, m_ownerHandle}; }

private:
    enum class Offset { FromBar, Zero };
    struct LiveView {
        IControl* view;
        int handle;
    };
    struct Change {
        enum Kind { Count, Insert, Remove, Remeasure } kind;
        int index;
        int count;
    };
    // What a fixed-height pass placed.
    struct FixedPlacement {
        int height, pos, first, last, count, right;
        RECT content;
        // The rows stand alike: everything but the count is equal.
        bool SameRows(const FixedPlacement& o) const;
    };

    // ---- Passes
    void RequestLayout();
    void DropAllViews();
    void FixedPass();
    void DockedLayout();
    void FloatingLayout();
    void MeasuringPass(const RECT& area, Offset offset);
    void MeasureRows(int width);
    void ScrollPass();
    void ScrollPassOfMode();
    // A pass: sets the in-layout flag; End clears it and carries out what
    // was deferred meanwhile. Left without End (an exception), it only
    // clears the flag.
    class Pass {
    public:
        explicit Pass(CSimpleList& list) : m_list(list) { m_list.m_inLayout = TRUE; }
        ~Pass()
        {
            if (!m_ended)
                m_list.m_inLayout = FALSE;
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        void End()
        {
            m_ended = true;
            m_list.EndPass();
        }

    private:
        CSimpleList& m_list;
        bool m_ended = false;
    };
    void EndPass();
    // The rows [first, last] visible at `offset` in `area`; first -1 when
    // none is.
    void VisibleRows(const RECT& area, int offset, int* first, int* last) const;
    RECT RowRect(int row, int offset) const;
    // Parks the views of the rows outside [first, last] (first -1: all).
    void ParkRowsOutside(int first, int last);
    // Gives rows [first, last] their views and places them; false when the
    // adapter failed a view.
    bool PlaceRows(int first, int last, int offset);

    // ---- Views
    void ParkView(IControl* view);
    void DropView(const LiveView& live);
    bool ObtainView(int row);
    void TrimSpareViews();
    LiveView* FindLive(IControl* view);

    // ---- Rows
    // The row count once the deferred changes are carried out, and the index
    // the adapter knows the row by meanwhile (-1: a deferred change removes it).
    int DeferredCount() const;
    int AdapterIndex(int row) const;
    // What the change does to `count` rows, as Apply carries it out: the new
    // count, and `row` (may be null) renumbered, -1 when the change removes it.
    static int Renumber(const Change& change, int count, int* row);
    void Defer(const Change& change);
    void Apply(const Change& change);
    void ApplyInsert(int index, int count);
    void ApplyRemove(int index, int count);
    void ApplyRemeasure(int index);
    void NoteUnmeasured(int index, int count);

    // ---- Host children and helpers
    bool EnsureHostView();
    bool EnsureScrollBar();
    RECT ContentRect() const;
    int ScrollOffset() const;
    int ClampOffset(int offset, int viewHeight) const;
    bool BarShown() const;
    void ShowBar();
    void HideBar();
    void Redraw();

    // ---- Input
    void HandleListMessage(int source, IVariableParam* bag);
    int HitAt(int source, LPARAM lParam) const;
    void TrackHover(int row);
    void Notify(void (IListAdapter::*notice)(int, IControl*), int row);
    void Wheel(WPARAM wParam);
    bool CursorInHostView() const;
    void UpdateFloatingBar();

    int m_ownerHandle = 0;
    int m_hostViewHandle = 0;
    int m_wheelStep = 20;
    int m_barWidth = 9;
    RECT m_rcHostView = {}; // the last SetRect rectangle, at the origin
    BOOL m_floating = 0;
    int m_currentIndex = 0;
    int m_contentHeight = 0;
    int m_pressedIndex = -1;
    int m_hoverIndex = -1;
    BOOL m_updateLock = 0;
    BOOL m_layoutPending = 0;
    BOOL m_redrawPending = 0;
    BOOL m_inLayout = 0;
    std::vector<ItemRect*> m_rows;
    ItemRectPool m_pool;
    std::deque<IControl*> m_spareViews; // oldest first
    std::vector<LiveView> m_liveViews;  // every view not given back, once
    std::wstring m_barImages;
    std::wstring m_barImageType = L"png";
    int m_firstVisible = -1;
    int m_lastVisible = -1;
    int m_itemHeight = 0;
    IControl* m_pHostView = nullptr;
    IVScrollBar* m_pScrollBar = nullptr;
    int m_barHandle = 0;
    IUILib* m_pUILib = nullptr;
    ILayerManager* m_pLayerManager = nullptr;
    IListAdapter* m_pAdapter = nullptr;
    ILifetimeHold* m_pLifetime = nullptr;

    // Positions and the height cache.
    RowHeights m_heights;
    int m_measuredWidth = 0;        // every measured row was measured at this width
    std::vector<int> m_unmeasured;  // rows added since, when m_measuredWidth > 0
    int m_placedOffset = 0;         // the offset the rows were placed at
    bool m_placed = false;          // the rows stand where the last pass put them
    // The rows that may hold views: [m_viewFirst, m_viewLast], -1 when none.
    int m_viewFirst = -1;
    int m_viewLast = -1;
    FixedPlacement m_fixed = {};
    bool m_fixedComplete = false;   // the last fixed-height pass placed every row
    std::vector<Change> m_deferred;
    bool m_carryingOut = false;
};

} // namespace Kavio
