/*
 * Runs a virtual list inside a host view: rows near the visible range hold adapter views, and
 * views that leave it become spares to be recycled. Row changes go through Apply and then
 * RequestLayout, which chooses the fixed-height pass or a docked or floating measuring layout;
 * scrolling takes the shorter ScrollPassOfMode. While m_inLayout is set, row changes wait in
 * m_deferred until EndPass applies them, so adapter calls cannot shift rows under a running loop.
 * SetHost has to come before Attach, which needs the library to create the host view.
 */
#include "chat/list/SimpleList.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/core/EventCodes.h"
#include "framework/core/TinyCore.h"
#include "framework/hostaccess/WideFormat.h"

#include <kavio/Control.h>
#include <kavio/HostControlTypes.h>
#include <kavio/LayerManager.h>
#include <kavio/UILib.h>
#include <kavio/VScrollBar.h>
#include <kavio/VariableParam.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <iterator>

namespace Kavio {

namespace {

constexpr unsigned PROP_BACKGROUND = 0x100010;
constexpr wchar_t kHostViewName[] = L"HostView";
constexpr wchar_t kHostViewBackground[] = L"COLOR:RGB:100,0,0;";
constexpr wchar_t kBarNameSuffix[] = L"VScrollVert";
constexpr wchar_t kLayoutRefused[] = L"正在布局中，不做处理。\n";
constexpr std::size_t kSpareViewsKept = 8;

// Heights are summed in 64 bits and saturate here instead of wrapping: 100000 rows of 30000 give
// 3000000000, which becomes 2147483647.
int ClampToInt(long long value)
{
    return static_cast<int>(std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX));
}

void DebugMessage(const wchar_t* text)
{
    wchar_t buffer[2048];
    // The text goes in as an argument, not as the format, so a percent sign in it is copied as it
    // stands.
    FormatWide(buffer, 2048, L"%s", text);
    OutputDebugStringW(buffer);
}

// Room for `size` elements, growing geometrically: appending one row at a
// time stays amortised O(1).
template <class Vector>
void Grow(Vector& vector, std::size_t size)
{
    // With a capacity of 100, a request for 101 reserves 200 and a request for 500 reserves 500.
    if (vector.capacity() < size)
        vector.reserve(std::max(size, vector.capacity() * 2));
}

} // namespace

// Leaves `count` out: a row appended below the visible range does not move the placed rows.
// FixedPass compares the count separately to decide whether a redraw is still due.
bool CSimpleList::FixedPlacement::SameRows(const FixedPlacement& o) const
{
    return height == o.height && pos == o.pos && first == o.first && last == o.last && right == o.right &&
           EqualRect(&content, &o.content);
}

// ---- Operations

void CSimpleList::SetHost(IUILib* lib, ILayerManager* manager, IListAdapter* adapter)
{
    // Stores the pointers and nothing more. Live views are later given back through whatever
    // library and adapter are set by then, so call Detach before replacing either.
    m_pUILib = lib;
    m_pLayerManager = manager;
    m_pAdapter = adapter;
}

// Once a host view exists, EnsureHostView returns at once and the view stays under the owner it
// was created for; moving the list to another owner takes a Detach first.
BOOL CSimpleList::Attach(int ownerHandle)
{
    m_ownerHandle = ownerHandle;
    return EnsureHostView() ? TRUE : FALSE;
}

// The state is emptied before the views are given back: the adapter's
// release may call back into the engine.
void CSimpleList::Detach()
{
    // DropView erases from m_liveViews, so the loop further down walks this local vector, which
    // that erase cannot disturb.
    std::vector<LiveView> live;
    live.swap(m_liveViews);
    m_spareViews.clear();
    m_rows.clear();
    // m_rows holds pointers to records taken from this pool, so it is emptied before the pool is
    // reset.
    m_pool.Reset();
    m_heights.Clear();
    m_unmeasured.clear();
    m_deferred.clear();
    m_measuredWidth = 0;
    m_placed = false;
    m_fixedComplete = false;
    m_firstVisible = m_lastVisible = -1;
    m_viewFirst = m_viewLast = -1;
    m_hoverIndex = m_pressedIndex = -1;
    m_contentHeight = 0;
    // When the host destroyed the HostView first (it destroys a control's
    // children before the control), the views went with it.
    const bool hostViewAlive = m_pUILib && m_pHostView && m_pUILib->GetControl(m_hostViewHandle) == m_pHostView;
    // Without a host view pointer nothing can have been destroyed along with it, so any live views
    // are still released. With a pointer whose handle no longer leads to it, they are skipped, as
    // releasing them would touch destroyed controls.
    if (hostViewAlive || !m_pHostView) {
        // What the adapter asks for while it takes the views back is dropped.
        m_inLayout = TRUE;
        for (const LiveView& view : live)
            DropView(view);
        m_inLayout = FALSE;
        // Cleared by hand and not through EndPass, which would apply these changes and lay out a
        // list that is being taken apart.
        m_deferred.clear();
    }
    if (hostViewAlive) {
        // Undoes EnsureHostView in reverse order, while the handle still names the view.
        m_pUILib->RemoveEventTypeListener(m_hostViewHandle, UIEVENT_MESSAGE, this);
        m_pUILib->DestroyChild(m_hostViewHandle);
    }
    m_pHostView = nullptr;
    // The bar was created as a child of the host view, so it is not destroyed separately; just the
    // pointer is forgotten.
    m_pScrollBar = nullptr;
    m_barHandle = 0;
    m_hostViewHandle = 0;
    // An empty saved rectangle lets the next SetRect reach the new host view even when its size
    // equals the former one.
    m_rcHostView = RECT{};
}

// Shrinking drops rows from the front and growing appends at the end: going from 10 rows to 7
// removes rows 0 to 2, and the former row 3 becomes row 0.
void CSimpleList::SetCount(int count)
{
    count = std::max(count, 0);
    // Queued before the comparison with GetCount(), because changes deferred earlier may alter the
    // count before this one is applied.
    if (m_inLayout) {
        Defer(Change{Change::Count, 0, count});
        return;
    }
    if (count == GetCount())
        return;
    Apply(Change{Change::Count, 0, count});
    RequestLayout();
}

BOOL CSimpleList::InsertRows(int index, int count)
{
    // Indices are checked against the count that the deferred changes will leave: with 5 rows and
    // a deferred insert of 3, index 8 is a valid append. With nothing deferred this equals
    // GetCount().
    const int rows = DeferredCount();
    if (index < 0 || index > rows || count <= 0 || count > INT_MAX - rows)
        return FALSE;
    if (m_inLayout) {
        // TRUE then means accepted: the rows and GetCount() stay as they are until the pass has
        // ended.
        Defer(Change{Change::Insert, index, count});
        return TRUE;
    }
    Apply(Change{Change::Insert, index, count});
    RequestLayout();
    return TRUE;
}

BOOL CSimpleList::RemoveRows(int index, int count)
{
    const int rows = DeferredCount();
    // A range that runs past the end is refused whole, not shortened: with 10 rows, index 8 and
    // count 3 give FALSE. The subtraction cannot overflow, whereas index + count could.
    if (index < 0 || count <= 0 || index >= rows || count > rows - index)
        return FALSE;
    if (m_inLayout) {
        Defer(Change{Change::Remove, index, count});
        return TRUE;
    }
    Apply(Change{Change::Remove, index, count});
    RequestLayout();
    return TRUE;
}

// Asks for a new height, not a new view: a row in view keeps the view it has. With a fixed item
// height the adapter is not asked, and the visible rows are at most placed again.
BOOL CSimpleList::RemeasureRow(int index)
{
    if (index < 0 || index >= DeferredCount())
        return FALSE;
    if (m_inLayout) {
        Defer(Change{Change::Remeasure, index, 1});
        return TRUE;
    }
    Apply(Change{Change::Remeasure, index, 1});
    RequestLayout();
    return TRUE;
}

void CSimpleList::SetCurrentIndex(int index)
{
    if (index >= 0 && index < GetCount())
        m_currentIndex = index;
}

IControl* CSimpleList::GetCurrentView() const
{
    // Checked again although SetCurrentIndex checks too, because rows may have been removed since.
    // A valid row outside the placed range has no view, so null is also returned for it.
    if (m_currentIndex < 0 || m_currentIndex >= GetCount())
        return nullptr;
    return m_rows[m_currentIndex]->view;
}

void CSimpleList::SetFloating(BOOL floating)
{
    // Reduces any non-zero value to TRUE, so that passing 1 and later 5 counts as no change and
    // asks for no layout.
    const BOOL value = floating ? TRUE : FALSE;
    if (value == m_floating)
        return;
    m_floating = value;
    RequestLayout();
}

// Each argument has values that leave its setting alone: null images, a negative width, a wheel
// step of 0 or less. The images are read when EnsureScrollBar creates the bar, so set them before
// the first layout that needs one.
void CSimpleList::SetScrollBarConfig(const wchar_t* images, int width, int wheelStep)
{
    if (images)
        m_barImages = images;
    if (width >= 0) {
        if (!m_pScrollBar) {
            m_barWidth = width;
        } else if (width != 0) {
            RECT bar = {};
            m_pScrollBar->GetRect(&bar, 0);
            bar.left = bar.right - width;
            m_pScrollBar->Move(&bar);
        }
    }
    if (wheelStep > 0)
        m_wheelStep = wheelStep;
}

// The lock is a flag, not a counter, so the first EndUpdate ends nested calls as well. Row changes
// outside a pass still take effect at once; layouts and redraws are what wait, however many are
// asked for.
void CSimpleList::BeginUpdate()
{
    m_updateLock = TRUE;
}

void CSimpleList::EndUpdate()
{
    // The lock has to fall first, or RequestLayout and Redraw would only mark themselves pending
    // again. The layout goes before the redraw test because its own Redraw clears m_redrawPending,
    // which saves a second invalidation.
    m_updateLock = FALSE;
    if (m_layoutPending)
        RequestLayout();
    if (m_redrawPending)
        Redraw();
}

void CSimpleList::SetRect(const RECT* rect)
{
    if (!rect || !m_pHostView)
        return;
    RECT area = *rect;
    // Only the size counts, as the host view sits at its owner's origin: {20, 30, 220, 330}
    // becomes {0, 0, 200, 300}, and a later move without a resize asks for no layout.
    OffsetRect(&area, -area.left, -area.top);
    if (EqualRect(&area, &m_rcHostView))
        return;
    m_pHostView->Move(&area);
    m_rcHostView = area;
    RequestLayout();
}

// A positive height switches the list to fixed-height passes, which place rows by arithmetic and
// do not call GetItemHeight. Other values are ignored, so this method cannot switch back to
// measured rows.
void CSimpleList::SetItemHeight(int height)
{
    if (height <= 0 || height == m_itemHeight)
        return;
    m_itemHeight = height;
    RequestLayout();
}

// The scroll pass of the list's own mode: a fixed-height list has no height
// cache that a variable-height scroll pass could place rows from.
void CSimpleList::RefreshPositions()
{
    ScrollPassOfMode();
}

void CSimpleList::ScrollBarCommand()
{
    if (m_pScrollBar)
        m_pScrollBar->ExternalCommand();
}

int CSimpleList::HitTest(POINT point) const
{
    // A change at or above the last placed row clears m_placed, as the cached heights then no
    // longer match what is on screen; until the next pass no row is hit.
    if (!m_placed || m_rows.empty())
        return -1;
    // The last row whose top lies at or above the point.
    const long long p = m_heights.LastTopBelow(static_cast<long long>(point.y) + m_placedOffset + 1);
    // With heights 20 and 30 and no offset, y = 19 gives row 0 and y = 20 gives row 1, while y =
    // 60 gives 2, the row count, which means below the content.
    if (p < 0 || p >= static_cast<long long>(m_rows.size()))
        return -1;
    const int row = static_cast<int>(p);
    // The search looked at the vertical position only; the rectangle also rejects a point beside
    // the row.
    const RECT rect = RowRect(row, m_placedOffset);
    return PtInRect(&rect, point) ? row : -1;
}

// ---- Event sinks

void CSimpleList::HandleUIEvent(int handle, IVariableParam* bag)
{
    // Events that arrive during a pass are dropped here, such as scroll notices raised by what the
    // pass does to the bar.
    if (handle == 0 || !bag || m_inLayout)
        return;
    CoreHold hold(m_pLifetime);
    const int type = bag->GetInt(EVENTKEY_TYPE, 0);
    if (type == UIEVENT_MESSAGE)
        HandleListMessage(handle, bag);
    else if (type == HostEvent::ScrollPos)
        ScrollPassOfMode();
}

// Has no m_inLayout test of its own: during a pass a layout request is refused by RequestLayout,
// scroll passes return early, and notices go through AdapterIndex, which allows for the deferred
// changes.
void CSimpleList::HandleUIEvent(int handle, int eventType, IVariableParam* bag)
{
    if (handle == 0 || !bag || eventType != UIEVENT_MESSAGE)
        return;
    CoreHold hold(m_pLifetime);
    HandleListMessage(handle, bag);
}

// ---- Layout requests

void CSimpleList::RequestLayout()
{
    // A request under the update lock is remembered, whereas one made during a pass is dropped.
    // Nothing is lost by that for row changes: they are queued, and EndPass asks for a layout
    // after applying them.
    if (m_updateLock) {
        m_layoutPending = TRUE;
        return;
    }
    if (m_inLayout) {
        DebugMessage(kLayoutRefused);
        return;
    }
    m_layoutPending = FALSE;
    if (m_rows.empty()) {
        DropAllViews();
        return;
    }
    if (m_itemHeight > 0) {
        if (m_pAdapter && EnsureHostView())
            FixedPass();
        return;
    }
    // One pass spans the whole layout, so changes the adapter makes wait even when DockedLayout
    // has to measure twice.
    Pass pass(*this);
    if (m_pAdapter && EnsureHostView()) {
        if (m_floating)
            FloatingLayout();
        else
            DockedLayout();
        // Comes before End(), which may apply deferred changes and run another layout with a
        // redraw of its own.
        Redraw();
    }
    pass.End();
}

// No rows: every live view goes back, once. Runs as a pass, so that what the
// adapter does while it takes the views back waits for the end.
void CSimpleList::DropAllViews()
{
    Pass pass(*this);
    std::vector<LiveView> live;
    live.swap(m_liveViews);
    m_spareViews.clear();
    for (const LiveView& view : live)
        DropView(view);
    m_firstVisible = m_lastVisible = -1;
    m_viewFirst = m_viewLast = -1;
    m_fixedComplete = false;
    HideBar();
    // Runs after HideBar, once no row is left for a scroll position to refer to.
    if (m_pScrollBar)
        m_pScrollBar->ContentCleared();
    pass.End();
}

// A pass whose first row is the one placed before still places the rows when
// the position, the last row, the width or the rows themselves changed, and
// redraws when the count changed.
void CSimpleList::FixedPass()
{
    const RECT area = ContentRect();
    if (IsRectEmpty(&area) || m_inLayout)
        return;
    Pass pass(*this);
    const int h = m_itemHeight;
    const int count = GetCount();
    m_contentHeight = ClampToInt(static_cast<long long>(count) * h);
    const int viewHeight = area.bottom - area.top;
    int pos = 0;
    int right = area.right;
    // Content exactly as high as the view needs no bar. If a bar is needed but cannot be created,
    // neither branch runs, and the rows are placed from the top at full width.
    if (viewHeight < m_contentHeight && EnsureScrollBar()) {
        pos = ClampOffset(m_pScrollBar->GetScrollPos(), viewHeight);
        RECT bar = {area.right - m_barWidth, area.top, area.right, area.bottom};
        m_pScrollBar->Move(&bar);
        if (!m_pScrollBar->IsVisible()) {
            m_pScrollBar->Show(1);
            m_pScrollBar->BringToTop();
        }
        m_pScrollBar->SetScrollInfo(m_contentHeight, viewHeight, 1, pos, 1);
        // A docked bar takes its width from the rows; a floating one lies over them.
        if (!m_floating)
            right = area.right - m_barWidth;
    } else if (viewHeight >= m_contentHeight) {
        HideBar();
    }
    // With h = 20, a view height of 50 and pos = 30, first is 1 and last is 1 + 2 + 1 = 4. The
    // rows then stand at -10, 10, 30 and 50, so the range may include a row just past the lower
    // edge but does not miss one in view.
    const int first = pos / h;
    const int last = std::min(first + viewHeight / h + (viewHeight % h != 0 ? 1 : 0), count - 1);
    const FixedPlacement placement = {h, pos, first, last, count, right, area};
    // Rows that stand where this pass would put them are left alone; a pass
    // that changes nothing at all does nothing more.
    const bool rowsStand = m_placed && m_fixedComplete && placement.SameRows(m_fixed);
    // When just the count differs, the rows stay untouched, but the bar has been updated above and
    // the new count is stored below.
    if (rowsStand && placement.count == m_fixed.count) {
        pass.End();
        return;
    }
    if (!rowsStand) {
        // Parking comes before ObtainView, so that the rows scrolling in can reuse the views of
        // those scrolling out.
        ParkRowsOutside(first, last);
        int y = -(pos % h);
        m_pUILib->BeginBatch();
        bool complete = true;
        for (int i = first; i <= last; ++i, y += h) {
            // A row that a deferred change removes is skipped, but y still advances, which keeps
            // the rows after it at their places.
            if (AdapterIndex(i) < 0)
                continue;
            // The first row without a view ends the loop. m_fixedComplete then stays false, so the
            // next pass tries again even if nothing else has changed.
            if (!m_rows[i]->view && !ObtainView(i)) {
                complete = false;
                break;
            }
            RECT rect = {area.left, y, right, y + h};
            m_rows[i]->view->Move(&rect);
            m_rows[i]->view->Show(1);
        }
        m_pUILib->EndBatch();
        m_firstVisible = first;
        m_lastVisible = last;
        m_viewFirst = first;
        m_viewLast = last;
        m_fixedComplete = complete;
        m_placed = true;
        // Trimming waits until the rows have taken what they can reuse, so that only views left
        // over are hidden or released.
        TrimSpareViews();
    }
    m_fixed = placement;
    Redraw();
    pass.End();
}

// Row heights depend on the width, and the width on whether a bar is needed. The layout assumes
// the bar stays as it is now, measures for that width, and measures a second time if the result
// contradicts the assumption.
void CSimpleList::DockedLayout()
{
    RECT area = ContentRect();
    if (IsRectEmpty(&area))
        return;
    const int viewHeight = area.bottom - area.top;
    const int width = area.right - area.left;
    int pos = 0;
    bool placeBar = false;
    if (BarShown()) {
        area.right -= m_barWidth;
        MeasuringPass(area, Offset::FromBar);
        // Equality keeps a bar that is shown, while the strict test in the other branch does not
        // bring one up, so content that fits exactly leaves the bar as it was.
        if (viewHeight <= m_contentHeight) {
            pos = ClampOffset(m_pScrollBar->GetScrollPos(), viewHeight);
            placeBar = true;
        } else {
            area.right = area.left + width;
            // Hidden before the second pass: ScrollOffset reads 0 for a docked bar that is not
            // visible, which places the rows from the top.
            HideBar();
            MeasuringPass(area, Offset::FromBar);
        }
    } else {
        MeasuringPass(area, Offset::FromBar);
        if (viewHeight < m_contentHeight) {
            ShowBar();
            // Creating the bar can fail; the rows then keep the full width they were just measured
            // for.
            if (m_pScrollBar) {
                // A bar shown again may keep the position of content that was
                // taller once: the rows start at the top, as the bar will.
                area.right -= m_barWidth;
                MeasuringPass(area, Offset::Zero);
                placeBar = true;
            }
        }
    }
    if (!placeBar)
        return;
    // The area was already narrowed for the rows, so the bar begins at its right edge: with a
    // width of 300 and a bar of 16, rows span 0 to 284 and the bar 284 to 300.
    RECT bar = {area.right, area.top, area.right + m_barWidth, area.bottom};
    m_pScrollBar->Move(&bar);
    m_pScrollBar->SetScrollInfo(m_contentHeight, viewHeight, 1, pos, 1);
    m_pScrollBar->BringToTop();
}

void CSimpleList::FloatingLayout()
{
    // The bar lies over the rows, so they are measured once at full width, and showing or hiding
    // it cannot change a height.
    const RECT area = ContentRect();
    MeasuringPass(area, Offset::FromBar);
    const int viewHeight = area.bottom - area.top;
    if (viewHeight < m_contentHeight) {
        if (EnsureScrollBar()) {
            RECT bar = {area.right - m_barWidth, area.top, area.right, area.bottom};
            m_pScrollBar->Move(&bar);
            m_pScrollBar->SetScrollInfo(m_contentHeight, viewHeight, 1,
                                        ClampOffset(m_pScrollBar->GetScrollPos(), viewHeight), 1);
            m_pScrollBar->BringToTop();
        }
        // Creation and scroll range do not depend on the pointer, but visibility does: the bar
        // stays shown only while the pointer is inside the list.
        UpdateFloatingBar();
    } else {
        HideBar();
    }
}

// Measures the rows that have no height for the area's width (all of them
// for a new width, else only those added since), then places the visible
// rows. The adapter hears the same calls, in the same order, as a walk over
// every row would make.
void CSimpleList::MeasuringPass(const RECT& area, Offset offsetSource)
{
    // Has to precede OnBeginLayout, so that an empty area does not leave the adapter with a begin
    // and no end.
    if (IsRectEmpty(&area))
        return;
    m_pAdapter->OnBeginLayout();
    int offset = offsetSource == Offset::FromBar ? ScrollOffset() : 0;
    m_contentHeight = 0;
    m_firstVisible = m_lastVisible = -1;
    m_pHostView->BeginUpdate();
    MeasureRows(area.right - area.left);
    m_contentHeight = ClampToInt(m_heights.Total());
    // ClampOffset uses m_contentHeight, which was 0 until the line above, so clamping any earlier
    // would send the list back to the top.
    offset = ClampOffset(offset, area.bottom - area.top);
    int first = -1, last = -1;
    VisibleRows(area, offset, &first, &last);
    ParkRowsOutside(first, last);
    m_placedOffset = offset;
    m_placed = true;
    m_firstVisible = first;
    // When no row is visible, m_firstVisible is -1 and m_lastVisible the last row of the list;
    // m_firstVisible is the one that tells whether a range exists.
    m_lastVisible = first >= 0 ? last : GetCount() - 1;
    if (first >= 0)
        PlaceRows(first, last, offset);
    TrimSpareViews();
    m_pAdapter->OnEndLayout();
    m_pHostView->EndUpdate();
}

// Heights below 0 count as 0.
void CSimpleList::MeasureRows(int width)
{
    // A row that a change deferred meanwhile removes keeps what it had.
    auto measure = [&](int row) {
        ItemRect* record = m_rows[row];
        // Worked out afresh for each row, because an earlier GetItemHeight call may have made the
        // adapter queue a change. The record pointer stays valid, as queued changes do not touch
        // m_rows yet.
        const int index = AdapterIndex(row);
        if (index < 0)
            return 0;
        const int height = std::max(m_pAdapter->GetItemHeight(index, width), 0);
        const int old = record->height;
        record->height = height;
        record->width = width;
        // The difference, not the height, is what RowHeights::Add takes: a row going from 20 to 35
        // returns 15.
        return height - old;
    };
    // Also taken when NoteUnmeasured has reset m_measuredWidth to 0. Rows that already carry this
    // width are then passed over, so the full walk still asks only about those that lack a height
    // for it.
    if (width != m_measuredWidth) {
        const int count = GetCount();
        for (int i = 0; i < count; ++i) {
            if (m_rows[i]->width != width)
                measure(i);
        }
        // One linear rebuild replaces an Add for each row.
        m_heights.Assign(m_rows.size(), [&](std::size_t i) { return m_rows[i]->height; });
        m_measuredWidth = width;
        m_unmeasured.clear();
        return;
    }
    // Sorting lets the adapter hear the rows from top to bottom, and removing duplicates covers a
    // row remeasured twice between two layouts.
    std::sort(m_unmeasured.begin(), m_unmeasured.end());
    m_unmeasured.erase(std::unique(m_unmeasured.begin(), m_unmeasured.end()), m_unmeasured.end());
    for (int row : m_unmeasured) {
        if (m_rows[row]->width != width)
            m_heights.Add(static_cast<std::size_t>(row), measure(row));
    }
    m_unmeasured.clear();
}

// Moves rows by their cached heights, without asking the adapter for any.
void CSimpleList::ScrollPass()
{
    if (!m_pAdapter || !m_pHostView || m_rows.empty() || m_inLayout)
        return;
    // Changes made under the update lock have not been measured yet, so a full layout is asked for
    // instead; if the lock still holds, it stays pending.
    if (m_layoutPending) {
        RequestLayout();
        return;
    }
    Pass pass(*this);
    RECT area = ContentRect();
    const int offset = ClampOffset(ScrollOffset(), area.bottom - area.top);
    // Rows that already stand at this offset are left alone, so a repeated scroll event costs next
    // to nothing.
    if (m_placed && offset == m_placedOffset) {
        pass.End();
        return;
    }
    if (!m_floating && BarShown())
        area.right -= m_barWidth;
    m_pUILib->BeginBatch();
    m_pHostView->BeginUpdate();
    int first = -1, last = -1;
    VisibleRows(area, offset, &first, &last);
    ParkRowsOutside(first, last);
    m_placedOffset = offset;
    m_placed = true;
    if (first >= 0)
        PlaceRows(first, last, offset);
    m_firstVisible = first;
    m_lastVisible = first >= 0 ? last : GetCount() - 1;
    TrimSpareViews();
    m_pHostView->EndUpdate();
    m_pUILib->EndBatch();
    Redraw();
    pass.End();
}

void CSimpleList::ScrollPassOfMode()
{
    if (m_itemHeight > 0) {
        if (m_pAdapter && EnsureHostView() && !m_rows.empty())
            FixedPass();
    } else {
        ScrollPass();
    }
}

// The changes that arrived during the pass, then the layout they ask for;
// the outermost pass carries them out, until none is left.
void CSimpleList::EndPass()
{
    // Lowered before the loop, or RequestLayout would refuse to run.
    m_inLayout = FALSE;
    // The layouts run by the loop below end their own passes and come back here. Returning leaves
    // their changes to that loop, so passes that keep queuing changes do not recurse.
    if (m_carryingOut)
        return;
    m_carryingOut = true;
    // Resets the flag on an exception too, for instance when ApplyInsert runs out of memory;
    // otherwise later passes would stop carrying out changes.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_carryingOut};
    while (!m_deferred.empty() && !m_inLayout) {
        // The queue has to be empty while its changes are applied and laid out, because
        // DeferredCount and AdapterIndex would count a change still in it a second time. The whole
        // batch shares one layout.
        std::vector<Change> changes;
        changes.swap(m_deferred);
        for (const Change& change : changes)
            Apply(change);
        RequestLayout();
    }
}

void CSimpleList::VisibleRows(const RECT& area, int offset, int* first, int* last) const
{
    *first = *last = -1;
    const long long count = static_cast<long long>(m_rows.size());
    // A row is visible when its bottom is at least 1 and its top above the
    // area's bottom: bottom = area.top - offset + Top(i + 1).
    const long long from = 1 + static_cast<long long>(offset) - area.top;
    // For rows of height 20, offset 30 and an area from 0 to 50, `from` is 31 and the last top
    // below it is 20, so row 1 comes first. Tops below 80 end with row 3 at 60; row 4 would start
    // exactly at the lower edge.
    const long long firstRow = from <= 0 ? 0 : m_heights.LastTopBelow(from);
    const long long lastRow =
        std::min(m_heights.LastTopBelow(static_cast<long long>(area.bottom) - area.top + offset), count - 1);
    // Content that lies wholly above the area gives firstRow equal to count; both results then
    // stay -1.
    if (firstRow >= count || firstRow > lastRow)
        return;
    *first = static_cast<int>(firstRow);
    *last = static_cast<int>(lastRow);
}

RECT CSimpleList::RowRect(int row, int offset) const
{
    const ItemRect* record = m_rows[row];
    // A width of 0 marks a record whose height is not known for any width, so an empty rectangle
    // stands for it.
    if (record->width == 0)
        return RECT{};
    const int top = ClampToInt(m_heights.Top(static_cast<std::size_t>(row)) - offset);
    return RECT{0, top, record->width, ClampToInt(static_cast<long long>(top) + record->height)};
}

// Relies on rows outside m_viewFirst..m_viewLast holding no view, so the cost follows the screen
// and not the row count. Code that moves rows has to move this range too, as ApplyInsert and
// ApplyRemove do. A `first` of -1 parks them all.
void CSimpleList::ParkRowsOutside(int first, int last)
{
    const int end = m_viewFirst >= 0 ? std::min(m_viewLast, GetCount() - 1) : -1;
    for (int i = std::max(m_viewFirst, 0); i <= end; ++i) {
        if (first >= 0 && i >= first && i <= last)
            continue;
        if (IControl* view = m_rows[i]->view) {
            ParkView(view);
            m_rows[i]->view = nullptr;
        }
    }
    // Set before the new rows have views; rows in the range without one are passed over next time.
    m_viewFirst = first;
    m_viewLast = first >= 0 ? last : -1;
}

// A row that a change deferred meanwhile removes is passed over.
bool CSimpleList::PlaceRows(int first, int last, int offset)
{
    for (int i = first; i <= last; ++i) {
        if (AdapterIndex(i) < 0)
            continue;
        if (!m_rows[i]->view && !ObtainView(i))
            return false;
        RECT rect = RowRect(i, offset);
        m_rows[i]->view->Move(&rect);
        m_rows[i]->view->Show(1);
    }
    return true;
}

// ---- Views

void CSimpleList::ParkView(IControl* view)
{
    // A view listed twice could be handed to two rows. It is not hidden here, since the same pass
    // may reuse it; TrimSpareViews hides what is left.
    if (std::find(m_spareViews.begin(), m_spareViews.end(), view) == m_spareViews.end())
        m_spareViews.push_back(view);
}

// Meant for views that no row holds any more, because the row records are not searched for the
// pointer. `live` must not refer to an element of m_liveViews: it is read again after the erase.
void CSimpleList::DropView(const LiveView& live)
{
    m_liveViews.erase(std::remove_if(m_liveViews.begin(), m_liveViews.end(),
                                     [&](const LiveView& v) { return v.view == live.view; }),
                      m_liveViews.end());
    m_spareViews.erase(std::remove(m_spareViews.begin(), m_spareViews.end(), live.view), m_spareViews.end());
    if (m_pUILib)
        m_pUILib->RemoveUIEventListener(live.handle, this);
    if (m_pAdapter)
        m_pAdapter->ReleaseView(live.view, m_pUILib);
}

// A view the adapter could not make leaves the recycled view spare again.
bool CSimpleList::ObtainView(int row)
{
    const int index = AdapterIndex(row);
    if (index < 0)
        return false;
    IControl* recycled = nullptr;
    if (!m_spareViews.empty()) {
        // Taken from the front while ParkView adds at the back, so the view parked longest is
        // reused first.
        recycled = m_spareViews.front();
        m_spareViews.pop_front();
    }
    IControl* view = m_pAdapter->GetView(index, m_hostViewHandle, recycled, m_pUILib);
    if (!view) {
        if (recycled)
            ParkView(recycled);
        return false;
    }
    m_rows[row]->view = view;
    // A spare view the adapter handed back itself is no longer spare.
    m_spareViews.erase(std::remove(m_spareViews.begin(), m_spareViews.end(), view), m_spareViews.end());
    // A view the list already knows keeps its entry and handle, so each view has one entry however
    // many rows it has served.
    LiveView* live = FindLive(view);
    if (!live) {
        m_liveViews.push_back(LiveView{view, view->GetHandle()});
        live = &m_liveViews.back();
    }
    // The recycled view got its listener when it was first obtained. If the adapter returns
    // another view instead, that one is registered and the unused view goes back to the spares.
    if (view != recycled) {
        m_pUILib->AddUIEventListener(live->handle, this);
        if (recycled)
            ParkView(recycled);
    }
    return true;
}

// Every spare view is hidden; beyond 8, the oldest are given back. The list
// is settled before the views are told, so that a call back cannot break it.
void CSimpleList::TrimSpareViews()
{
    const std::vector<IControl*> spare(m_spareViews.begin(), m_spareViews.end());
    // With 11 spare views, drop is 3, and those are the three at the front, parked longest ago.
    const std::size_t drop = spare.size() > kSpareViewsKept ? spare.size() - kSpareViewsKept : 0;
    m_spareViews.erase(m_spareViews.begin(), m_spareViews.begin() + static_cast<std::ptrdiff_t>(drop));
    for (std::size_t i = 0; i < spare.size(); ++i) {
        spare[i]->Show(0);
        if (i < drop) {
            if (LiveView* live = FindLive(spare[i])) {
                // Copied because DropView erases the entry that `live` points to and still needs
                // its handle and view afterwards.
                const LiveView dropped = *live;
                DropView(dropped);
            }
        }
    }
}

// The result points into m_liveViews, so it holds only until an entry is added or removed.
CSimpleList::LiveView* CSimpleList::FindLive(IControl* view)
{
    for (LiveView& live : m_liveViews) {
        if (live.view == view)
            return &live;
    }
    return nullptr;
}

// ---- Rows

int CSimpleList::Renumber(const Change& change, int count, int* row)
{
    // Removing 3 rows at index 2 from 10 leaves row 1 alone, turns row 3 into -1 and row 7 into 4,
    // and returns 7.
    auto removed = [&](int index, int n) {
        if (row && *row >= index)
            *row = *row < index + n ? -1 : *row - n;
        return count - n;
    };
    switch (change.kind) {
    // Has to match Apply, which shortens from the front: a count going from 10 to 7 turns row 5
    // into row 2. Growth appends, so no row moves.
    case Change::Count:
        if (change.count < count)
            return removed(0, count - change.count);
        return change.count;
    case Change::Insert:
        // A change that does not fit the count at its turn has no effect, just as in Apply; if the
        // two differed, indices passed to the adapter would drift from the rows.
        if (change.index > count || change.count > INT_MAX - count)
            return count;
        if (row && *row >= change.index)
            *row += change.count;
        return count + change.count;
    case Change::Remove:
        if (change.index >= count)
            return count;
        return removed(change.index, std::min(change.count, count - change.index));
    case Change::Remeasure:
        break;
    }
    return count;
}

// Replays the queue on the number alone and leaves the rows untouched.
int CSimpleList::DeferredCount() const
{
    int count = GetCount();
    for (const Change& change : m_deferred)
        count = Renumber(change, count, nullptr);
    return count;
}

// Translates a row of this list into the index it will have once the queue is applied, the
// numbering the adapter already uses for changes it has announced. With a deferred insert of 2 at
// index 0, row 5 is asked for as 7; a row due for removal gives -1.
int CSimpleList::AdapterIndex(int row) const
{
    int count = GetCount();
    for (const Change& change : m_deferred) {
        if (row < 0)
            break;
        count = Renumber(change, count, &row);
    }
    return row;
}

void CSimpleList::Defer(const Change& change)
{
    m_deferred.push_back(change);
}

// A deferred change meets the rows as the changes before it left them.
void CSimpleList::Apply(const Change& change)
{
    const int count = GetCount();
    switch (change.kind) {
    case Change::Count:
        // Keeps the newest rows, those at the end, when the count falls.
        if (change.count < count)
            ApplyRemove(0, count - change.count);
        else if (change.count > count)
            ApplyInsert(count, change.count - count);
        break;
    case Change::Insert:
        // Tested again because a queued change meets the count left by those before it; one that
        // does not fit is skipped.
        if (change.index <= count && change.count <= INT_MAX - count)
            ApplyInsert(change.index, change.count);
        break;
    case Change::Remove:
        if (change.index < count)
            ApplyRemove(change.index, std::min(change.count, count - change.index));
        break;
    case Change::Remeasure:
        if (change.index < count)
            ApplyRemeasure(change.index);
        break;
    }
}

// The record forgets its height: the measuring pass asks the adapter again.
void CSimpleList::ApplyRemeasure(int index)
{
    // Only the width is cleared. The old height stays in the record because m_heights still
    // contains it, and the measuring pass adds the difference between new and old.
    m_rows[index]->width = 0;
    NoteUnmeasured(index, 1);
    // A row below the placed range cannot move the rows in it, so their placement stays valid.
    if (m_viewFirst < 0 || index <= m_viewLast)
        m_placed = false;
}

// Capacity comes first and the records next, so that a failure (out of
// memory) leaves the rows as they were.
void CSimpleList::ApplyInsert(int index, int count)
{
    const std::size_t total = m_rows.size() + static_cast<std::size_t>(count);
    Grow(m_rows, total);
    // With the capacity in place, the insertion and the PushBack calls below do not allocate.
    m_heights.Reserve(total);
    std::vector<ItemRect*> records;
    records.reserve(static_cast<std::size_t>(count));
    try {
        for (int i = 0; i < count; ++i) {
            ItemRect* record = m_pool.Take();
            *record = ItemRect{};
            records.push_back(record);
        }
    } catch (...) {
        // None of these records is in m_rows yet, so handing them back restores the former state.
        for (ItemRect* record : records)
            m_pool.Give(record);
        throw;
    }
    const bool append = index == GetCount();
    m_rows.insert(m_rows.begin() + index, records.begin(), records.end());
    // New rows count as height 0 until measured. At the end they can be added one by one, but the
    // tree has no way to insert in the middle and is rebuilt from the records.
    if (append) {
        for (int i = 0; i < count; ++i)
            m_heights.PushBack(0);
    } else {
        m_heights.Assign(m_rows.size(), [&](std::size_t i) { return m_rows[i]->height; });
    }
    auto shift = [&](int& row) {
        if (row >= index)
            row += count;
    };
    // Existing entries shift before the new rows are listed, or the new ones would be moved as
    // well.
    for (int& row : m_unmeasured)
        shift(row);
    NoteUnmeasured(index, count);
    // Rows after the placed ones leave those where they stand.
    if (m_viewFirst < 0 || index <= m_viewLast)
        m_placed = false;
    // An insert inside the range widens it: 3 rows at index 4 turn 2..5 into 2..8, where rows 4 to
    // 6 have no view yet.
    if (m_viewFirst >= 0) {
        shift(m_viewFirst);
        shift(m_viewLast);
    }
    if (m_hoverIndex >= 0)
        shift(m_hoverIndex);
    if (m_pressedIndex >= 0)
        shift(m_pressedIndex);
}

void CSimpleList::ApplyRemove(int index, int count)
{
    const int end = index + count;
    if (m_viewFirst < 0 || index <= m_viewLast)
        m_placed = false;
    if (m_viewFirst >= 0) {
        // Has to run before the records go back to the pool, as they are what leads to the views.
        // The parked views stay live and can serve other rows.
        for (int i = std::max(index, m_viewFirst); i < std::min(end, m_viewLast + 1); ++i) {
            if (IControl* view = m_rows[i]->view)
                ParkView(view);
        }
    }
    for (int i = index; i < end; ++i)
        m_pool.Give(m_rows[i]);
    const bool atEnd = end == GetCount();
    m_rows.erase(m_rows.begin() + index, m_rows.begin() + end);
    // Dropping rows at the end leaves the rest of the tree valid; any other removal renumbers rows
    // and needs a rebuild.
    if (atEnd)
        m_heights.Truncate(m_rows.size());
    else
        m_heights.Assign(m_rows.size(), [&](std::size_t i) { return m_rows[i]->height; });
    // A row index after the range moves down; one inside it goes.
    auto shift = [&](int row) { return row < index ? row : row >= end ? row - count : -1; };
    // Entries inside the range go first, so that shift cannot put a -1 into the list.
    m_unmeasured.erase(std::remove_if(m_unmeasured.begin(), m_unmeasured.end(),
                                      [&](int row) { return row >= index && row < end; }),
                       m_unmeasured.end());
    for (int& row : m_unmeasured)
        row = shift(row);
    if (m_viewFirst >= 0) {
        // With 3..8 in view and rows 2 to 4 removed, first becomes 2 and last 5, the new places of
        // the former rows 5 to 8. If the whole view is removed, first ends above last and the
        // range becomes -1.
        const int first = m_viewFirst < index ? m_viewFirst : m_viewFirst >= end ? m_viewFirst - count : index;
        const int last = m_viewLast < index ? m_viewLast : m_viewLast >= end ? m_viewLast - count : index - 1;
        m_viewFirst = first <= last ? first : -1;
        m_viewLast = first <= last ? last : -1;
    }
    // A hovered or pressed row that is removed turns into -1 without a notice to the adapter.
    if (m_hoverIndex >= 0)
        m_hoverIndex = shift(m_hoverIndex);
    if (m_pressedIndex >= 0)
        m_pressedIndex = shift(m_pressedIndex);
}

// Rows added while every measured row has the same width are listed, so that
// the next measuring pass asks for theirs only. A list that would grow past
// a quarter of the rows gives way to a walk over every row.
void CSimpleList::NoteUnmeasured(int index, int count)
{
    // A measured width of 0 already makes the next pass walk every row, so a list would add
    // nothing.
    if (m_measuredWidth == 0)
        return;
    // For 1000 rows the list may hold 1000 / 4 + 64 = 314 entries.
    if (m_unmeasured.size() + static_cast<std::size_t>(count) > m_rows.size() / 4 + 64) {
        m_measuredWidth = 0;
        m_unmeasured.clear();
        return;
    }
    // The rows have already changed by now, so running out of memory falls back to the full walk
    // instead of reaching the caller.
    try {
        for (int i = index; i < index + count; ++i)
            m_unmeasured.push_back(i);
    } catch (...) {
        m_measuredWidth = 0;
        m_unmeasured.clear();
    }
}

// ---- Host children and helpers

bool CSimpleList::EnsureHostView()
{
    // Callers may ask before every layout. The members are set only once creation has succeeded,
    // so a failed attempt leaves them empty and the next call tries again.
    if (m_pHostView)
        return true;
    if (!m_pUILib)
        return false;
    VariableParamHolder bag;
    if (!bag)
        return false;
    bag->SetDword(HostProp::ComponentType, CTYPE_CONTAINER);
    bag->SetString(PROP_BACKGROUND, kHostViewBackground);
    const int handle = m_pUILib->CreateChild(bag, kHostViewName, m_ownerHandle);
    if (handle == 0)
        return false;
    IControl* view = m_pUILib->GetControl(handle);
    if (!view) {
        // A handle without a control is of no use here, so the child is destroyed and not left
        // behind.
        m_pUILib->DestroyChild(handle);
        return false;
    }
    m_hostViewHandle = handle;
    m_pHostView = view;
    m_pUILib->AddEventTypeListener(handle, UIEVENT_MESSAGE, this);
    return true;
}

// Creates the bar when content first outgrows the view; later calls return at once, and hiding
// keeps the bar for reuse.
bool CSimpleList::EnsureScrollBar()
{
    if (m_pScrollBar)
        return true;
    if (!m_pUILib || !m_pLayerManager || m_hostViewHandle == 0)
        return false;
    VariableParamHolder bag;
    if (!bag)
        return false;
    // Zeroed, so that a name left unwritten gives an empty prefix and the bar's name is the suffix
    // alone.
    wchar_t name[64] = {};
    m_pLayerManager->GetName(m_hostViewHandle, name, 64);
    std::wstring barName = name;
    barName += kBarNameSuffix;
    bag->SetDword(HostProp::ComponentType, CTYPE_VSCROLLBAR);
    bag->SetInt(HostProp::ScrollBarMode, 0);
    bag->SetString(HostProp::ScrollBarImages, m_barImages.c_str());
    bag->SetInt(HostProp::AlwaysOnTop, 1);
    bag->SetString(HostProp::ScrollBarImageType, m_barImageType.c_str());
    const int handle = m_pUILib->CreateChild(bag, barName.c_str(), m_hostViewHandle);
    if (handle == 0)
        return false;
    IControl* bar = m_pUILib->GetControl(handle);
    // static_cast does no check of its own, so the type is compared before the pointer is used as
    // a scroll bar.
    if (!bar || bar->GetTypeID() != CTYPE_VSCROLLBAR)
        return false;
    m_pScrollBar = static_cast<IVScrollBar*>(bar);
    m_barHandle = handle;
    m_pUILib->AddUIEventListener(handle, this);
    m_pLayerManager->SetScrollable(m_hostViewHandle, 1);
    return true;
}

// The result starts at 0, 0 whatever the view's position. Without a host view it is empty, which
// the layouts take as nothing to do.
RECT CSimpleList::ContentRect() const
{
    RECT area = {};
    if (!m_pHostView)
        return area;
    m_pHostView->GetRect(&area, 0);
    OffsetRect(&area, -area.left, -area.top);
    return area;
}

// A floating bar hides when the pointer leaves the list and keeps its
// position: the rows stay where it says.
int CSimpleList::ScrollOffset() const
{
    // A docked bar that is hidden may still hold an old position; it counts as 0, because the
    // content then fits.
    if (!m_pScrollBar || !(m_floating || m_pScrollBar->IsVisible()))
        return 0;
    return m_pScrollBar->GetScrollPos();
}

// A bar keeps its position when the content shrinks; the rows never start
// below the end of the content.
int CSimpleList::ClampOffset(int offset, int viewHeight) const
{
    // With content 500 high and a view of 200, an offset of 350 becomes 300; with content of 100
    // it becomes 0. m_contentHeight has to be current when this is called.
    return std::min(std::max(offset, 0), std::max(m_contentHeight - viewHeight, 0));
}

bool CSimpleList::BarShown() const
{
    return m_pScrollBar && m_pScrollBar->IsVisible();
}

void CSimpleList::ShowBar()
{
    if (EnsureScrollBar())
        m_pScrollBar->Show(1);
}

void CSimpleList::HideBar()
{
    if (m_pScrollBar)
        m_pScrollBar->Show(0);
}

void CSimpleList::Redraw()
{
    if (m_updateLock) {
        m_redrawPending = TRUE;
        return;
    }
    m_redrawPending = FALSE;
    if (m_pHostView)
        m_pHostView->Invalidate(0);
}

// ---- Input

// The bar's own presses are not the rows': they move the bar.
void CSimpleList::HandleListMessage(int source, IVariableParam* bag)
{
    const int message = bag->GetInt(0, 0);
    const WPARAM wParam = bag->GetDword(1, 0);
    const LPARAM lParam = static_cast<LPARAM>(bag->GetDword(2, 0));
    const bool fromBar = source == m_barHandle && m_barHandle != 0;
    switch (message) {
    case WM_SIZE:
        RequestLayout();
        break;
    case WM_MOUSEMOVE:
        if (m_floating && m_pScrollBar && !m_pScrollBar->IsVisible())
            m_pScrollBar->Show(1);
        TrackHover(HitAt(source, lParam));
        break;
    case WM_LBUTTONDOWN:
        if (fromBar)
            break;
        // Remembered so that the button's release can be compared with it; a press that hits no
        // row stores -1.
        m_pressedIndex = HitAt(source, lParam);
        TrackHover(m_pressedIndex);
        break;
    case WM_LBUTTONUP: {
        if (fromBar)
            break;
        const int hit = HitAt(source, lParam);
        TrackHover(hit);
        // A click needs press and release on the same row. When both missed, -1 equals -1, but
        // Notify ignores a negative row.
        if (hit == m_pressedIndex)
            Notify(&IListAdapter::OnItemClick, m_pressedIndex);
        break;
    }
    case WM_MOUSEWHEEL:
        Wheel(wParam);
        break;
    case WM_MOUSELEAVE:
        // Moving from the host view onto a row, or between rows, also raises this message; the
        // hover ends only when the pointer has really left the list.
        if (!CursorInHostView()) {
            const int old = m_hoverIndex;
            Notify(&IListAdapter::OnItemHoverLeave, old);
            m_hoverIndex = -1;
        }
        UpdateFloatingBar();
        break;
    default:
        break;
    }
}

// The point of a row's or the bar's message is in its own coordinates.
int CSimpleList::HitAt(int source, LPARAM lParam) const
{
    // The casts through short keep the sign: a low word of 0xFFFF is -1, not 65535, as happens
    // when the pointer is dragged beyond the left edge.
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (source != m_hostViewHandle) {
        IControl* from = nullptr;
        if (source == m_barHandle)
            from = m_pScrollBar;
        for (const LiveView& live : m_liveViews) {
            if (!from && live.handle == source)
                from = live.view;
        }
        // A source that is neither the host view, the bar nor a live view, such as a control
        // nested in a row, is looked up by its handle.
        if (!from && m_pUILib)
            from = m_pUILib->GetControl(source);
        if (!from || !from->MapPointTo(m_hostViewHandle, &point))
            return -1;
    }
    return HitTest(point);
}

// The old row hears of the leave before the new one hears of the enter, and m_hoverIndex already
// names the new row by then. Notify drops the call for -1 on either side.
void CSimpleList::TrackHover(int row)
{
    if (row == m_hoverIndex)
        return;
    Notify(&IListAdapter::OnItemHoverLeave, m_hoverIndex);
    m_hoverIndex = row;
    Notify(&IListAdapter::OnItemHoverEnter, row);
}

// The range is tested in the list's own numbering and the index is then translated for the
// adapter. The view passed is null for a row that holds none.
void CSimpleList::Notify(void (IListAdapter::*notice)(int, IControl*), int row)
{
    if (!m_pAdapter || row < 0 || row >= GetCount())
        return;
    const int index = AdapterIndex(row);
    if (index >= 0)
        (m_pAdapter->*notice)(index, m_rows[row]->view);
}

// Whole notches only: a partial one scrolls nothing.
void CSimpleList::Wheel(WPARAM wParam)
{
    if (!BarShown())
        return;
    const int delta = static_cast<short>(HIWORD(wParam));
    const int old = m_pScrollBar->GetScrollPos();
    const RECT area = ContentRect();
    // A delta of -240 with a step of 40 moves the position down by 80; a delta of 60 divides to 0.
    // The 64-bit product cannot overflow before the clamping below.
    const long long wanted = old - static_cast<long long>(delta / 120) * m_wheelStep;
    const long long end = std::max<long long>(m_contentHeight - (area.bottom - area.top), 0);
    const int pos = static_cast<int>(std::min(std::max(wanted, 0LL), end));
    if (pos == old)
        return;
    // The position goes to the bar first, because the scroll pass reads it back from there.
    m_pScrollBar->SetScrollPos(pos, 1);
    ScrollPassOfMode();
}

bool CSimpleList::CursorInHostView() const
{
    if (!m_pHostView || !m_pUILib)
        return false;
    POINT cursor = {};
    // A pointer position that cannot be read counts as outside, so a floating bar is hidden.
    if (!m_pUILib->GetCursorPos(&cursor))
        return false;
    RECT screen = {};
    m_pHostView->GetRect(&screen, 1);
    return PtInRect(&screen, cursor) != 0;
}

// Calls Show only when the bar's state has to change.
void CSimpleList::UpdateFloatingBar()
{
    if (!m_floating || !m_pScrollBar)
        return;
    const bool inside = CursorInHostView();
    const bool shown = m_pScrollBar->IsVisible() != 0;
    if (!inside && shown)
        m_pScrollBar->Show(0);
    else if (inside && !shown)
        m_pScrollBar->Show(1);
}

} // namespace Kavio
