// The draggable list's items, stacking and scroll bar, properties, creation
// and finalisation.
#include "controls/draggablelist/DraggableList.h"

#include "controls/common/ListScroll.h"
#include "framework/bag/VariableParamHolder.h"
#include "framework/component/Fence.h"
#include "framework/component/Registrars.h"
#include "framework/hostaccess/HostLog.h"
#include "framework/hostaccess/KavioPtr.h"

#include <kavio/HostControlTypes.h>
#include <kavio/VariableParam.h>

#include <cwchar>

namespace Kavio {

namespace {

// Where the bag keeps the settings every list reads alike.
constexpr ListScroll::SettingKeys kSettingKeys = {PROP_DL_ITEM_LAYOUT_PATH, PROP_DL_SCROLLBAR_IMAGES,
                                                  PROP_DL_SCROLLBAR_WIDTH, PROP_DL_THUMB_STEP, PROP_DL_WHEEL_STEP};
// The parent's events the list subscribes to; it acts on none of them.
constexpr int kParentEventType = 0x300011;
constexpr int kNameChars = 64;
constexpr int kMarginChars = 1024;
const wchar_t kMaskSuffix[] = L"_MaskCtn";

// Generic properties of the mask's creation bag.
constexpr unsigned PROP_X = 0x100001, PROP_Y = 0x100002, PROP_WIDTH = 0x100003, PROP_HEIGHT = 0x100004;
constexpr unsigned PROP_VISIBLE = 0x100005;
constexpr unsigned PROP_ALPHA = 0x100007; // one byte, in the bag's boolean map
constexpr unsigned PROP_NODE_FLAG = 0x100008;

// Guards the Move calls and the refresh in ControlMoveEx: an unchanged rectangle costs neither.
bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

} // namespace

// ---- Properties

void CDraggableList::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    // The base class takes its own properties from the bag before the list reads the ones it adds.
    TCustomImpl::ControlSetProperty(bag);
    // The settings come before the item count: SetItemCount builds its items from
    // m_settings.itemLayoutPath, so a bag carrying both a path and a count must have the path in
    // place first.
    ListScroll::ReadSettings(bag, kSettingKeys, &m_settings);
    // A property missing from the bag leaves the member as it was, so a partial bag changes only
    // what it names.
    if (bag->HasDword(PROP_DL_SCROLLBAR_STAYS))
        m_bKeepBar = bag->GetDword(PROP_DL_SCROLLBAR_STAYS, 1) != 0;
    if (bag->HasDword(PROP_DL_ITEM_COUNT))
        SetItemCount(bag->GetDword(PROP_DL_ITEM_COUNT, 1));
    if (bag->HasString(PROP_DL_DRAG_MASK_BG)) {
        if (const wchar_t* text = bag->GetStringPtr(PROP_DL_DRAG_MASK_BG))
            m_strDragMaskBG = text;
    }
    if (bag->HasBool(PROP_DL_DRAG_MASK_ALPHA))
        m_byMaskAlpha = bag->GetBool(PROP_DL_DRAG_MASK_ALPHA, 0);
    if (bag->HasString(PROP_DL_SCROLLBAR_MARGIN)) {
        // A text that does not fit the buffer is not copied: the margin is then 0.
        wchar_t margin[kMarginChars] = {};
        bag->GetString(PROP_DL_SCROLLBAR_MARGIN, margin, kMarginChars, 0);
        m_rcMargin = ListScroll::ParseMargin(margin);
    }
    if (bag->HasString(PROP_DL_AUTO_SIZE)) {
        const wchar_t* text = bag->GetStringPtr(PROP_DL_AUTO_SIZE);
        // The comparison is exact: "TRUE" turns the mode on, while "true", "1" or a null text
        // turns it off.
        m_bAutoSize = text && wcscmp(text, L"TRUE") == 0;
    }
}

// ---- Changing the items

void CDraggableList::SetItemCount(unsigned count)
{
    Fenced(ReportSite(), L"SetItemCount", [&] {
        CoreHold hold(m_pLifetime);
        if (!Lib())
            return;
        // Checked before anything is touched, so a refused count leaves the drag and the items as
        // they were.
        if (count > kMaxItemCount) {
            ControlLogFormat(0, L"[CDraggableList] SetItemCount Cnt=%u refused, at most %u items.", count,
                             kMaxItemCount);
            return;
        }
        if (!ResetDrag())
            return;
        // An equal count is a no-op only while every item is a standard one. With three items of
        // which one was inserted from another layout, SetItemCount(3) rebuilds the list as three
        // standard items.
        if (m_setForeignItems.empty() && count == m_vecItemIds.size()) {
            ControlLogFormat(2, L"[CDraggableList] SetItemCount Cnt=%d, Cnt not Change.", static_cast<int>(count));
            return;
        }
        std::vector<int> old;
        // All old items are released before new ones are made, so standard items are reused
        // through the pool. The pool hands out its last entry first: with standard ids 1 to 5 and
        // an empty pool, a count of 3 leaves 5, 4, 3. An item therefore does not keep its position
        // across a count change.
        old.swap(m_vecItemIds);
        for (int id : old)
            ReleaseItem(id);
        for (unsigned i = 0; i < count; ++i) {
            // A failed creation is skipped, so the list can end up shorter than the count asked
            // for.
            if (const int id = CreateItem(m_settings.itemLayoutPath.c_str()))
                m_vecItemIds.push_back(id);
        }
        ChangeDone();
    });
}

int CDraggableList::GetItemCount()
{
    return Fenced(ReportSite(), L"GetItemCount", [&] { return static_cast<int>(m_vecItemIds.size()); });
}

int CDraggableList::GetItemID(unsigned index)
{
    return Fenced(ReportSite(), L"GetItemID", [&] { return ListScroll::IdAt(m_vecItemIds, index); });
}

int CDraggableList::GetItemIndex(int id)
{
    return Fenced(ReportSite(), L"GetItemIndex", -1, [&] { return ListScroll::IndexOf(m_vecItemIds, id); });
}

int CDraggableList::InsertItem(unsigned index, const wchar_t* layoutPath)
{
    return Fenced(ReportSite(), L"InsertItem", [&] {
        CoreHold hold(m_pLifetime);
        // The drag ends before the arguments are checked, so a refused insertion ends it too.
        if (!ResetDrag())
            return 0;
        // An index equal to the item count is valid and appends.
        if (index > m_vecItemIds.size() || !Lib() || !layoutPath)
            return 0;
        const int id = CreateItem(layoutPath);
        if (id != 0)
            m_vecItemIds.insert(m_vecItemIds.begin() + index, id);
        // In a batch the new item is in the list at once and its id is returned, but stacking and
        // events wait for EndItemUpdate.
        if (m_bBatching) {
            m_bChangePending = true;
            return id;
        }
        // The list is restacked even when the creation failed; the two events go out only for a
        // real insertion.
        Refresh();
        if (id != 0) {
            FireOrderChange(false);
            // A listener of the order event may have destroyed the list, so the height is reported
            // only while the host still has it.
            if (StillHosted())
                NotifyHeight();
        }
        return id;
    });
}

int CDraggableList::InsertDefaultItem(unsigned index)
{
    // Passing the configured path makes CreateItem treat the item as standard, so it can come from
    // the pool.
    return Fenced(ReportSite(), L"InsertDefaultItem",
                  [&] { return InsertItem(index, m_settings.itemLayoutPath.c_str()); });
}

bool CDraggableList::RemoveItem(unsigned index)
{
    return Fenced(ReportSite(), L"RemoveItem", [&] {
        CoreHold hold(m_pLifetime);
        if (!ResetDrag())
            return false;
        if (index >= m_vecItemIds.size() || !Lib())
            return false;
        const int id = m_vecItemIds[index];
        // The id leaves the vector before the restacking in ChangeDone, so the total height no
        // longer includes it.
        m_vecItemIds.erase(m_vecItemIds.begin() + index);
        ReleaseItem(id);
        ChangeDone();
        return true;
    });
}

// A drag or a press in progress ends first: its source index would point at
// another item once the order changed.
bool CDraggableList::MoveItem(unsigned from, unsigned to)
{
    return Fenced(ReportSite(), L"MoveItem", [&] {
        CoreHold hold(m_pLifetime);
        if (!ResetDrag())
            return false;
        return MoveItemAt(from, to, false);
    });
}

bool CDraggableList::MoveItemAt(unsigned from, unsigned to, bool byDrag)
{
    ControlLogFormat(2, L"[CDraggableList] MoveItem: OldIdx=%d, NewIdx=%d", static_cast<int>(from),
                     static_cast<int>(to));
    // Both indices must name existing items; `to` is the final position, so it cannot equal the
    // count.
    if (from >= m_vecItemIds.size() || to >= m_vecItemIds.size())
        return false;
    // Both ends must be draggable: a locked position can neither give up its item nor receive one.
    if (!IsItemDraggable(from) || !IsItemDraggable(to)) {
        ControlLogFormat(2, L"[CDraggableList] MoveItem failed, Draggable is false");
        return false;
    }
    // After the erase the vector is one shorter, so inserting at `to` puts the item exactly there.
    // For A B C D, moving 0 to 2 gives B C D and then B C A D; moving 0 to 3 inserts at the end,
    // which is still valid.
    if (from != to) {
        const int id = m_vecItemIds[from];
        m_vecItemIds.erase(m_vecItemIds.begin() + from);
        m_vecItemIds.insert(m_vecItemIds.begin() + to, id);
    }
    // The heights did not change: no total height, no scroll bar update.
    Relayout();
    // A move onto its own place succeeds and restacks, which puts a dragged item back in line, but
    // reports no order change.
    if (from != to)
        FireOrderChange(byDrag);
    return true;
}

bool CDraggableList::IsDragging()
{
    return Fenced(ReportSite(), L"IsDragging", [&] { return m_bDragging; });
}

void CDraggableList::SetItemDraggable(unsigned index, bool draggable)
{
    Fenced(ReportSite(), L"SetItemDraggable", [&] {
        // Only positions that exist now can be locked, so the set never receives an index beyond
        // the list.
        if (index >= m_vecItemIds.size()) {
            ControlLogFormat(0, L"[CDraggableList] SetItemDraggabel failed, idx(%d) invalid, list_size=%d",
                             static_cast<int>(index), static_cast<int>(m_vecItemIds.size()));
            return;
        }
        // The set holds the exceptions, so a position is draggable until it is locked. It stores
        // indices, not item ids: inserting, removing or moving items here does not shift the
        // entries, and a lock stays with its position.
        if (draggable)
            m_setNotDraggable.erase(index);
        else
            m_setNotDraggable.insert(index);
    });
}

bool CDraggableList::IsItemDraggable(unsigned index)
{
    // The index is not checked against the item count; one that was never locked answers true.
    return Fenced(ReportSite(), L"IsItemDraggable", [&] { return m_setNotDraggable.count(index) == 0; });
}

bool CDraggableList::IsDraggableIndex(int index) const
{
    // A negative index turns into a huge unsigned value, which SetItemDraggable never stores, so
    // -1 counts as draggable.
    return m_setNotDraggable.count(static_cast<unsigned>(index)) == 0;
}

void CDraggableList::BeginItemUpdate()
{
    // This is a flag, not a counter: batches do not nest, and the first EndItemUpdate closes them
    // all.
    Fenced(ReportSite(), L"BeginItemUpdate", [&] { m_bBatching = true; });
}

void CDraggableList::EndItemUpdate()
{
    Fenced(ReportSite(), L"EndItemUpdate", [&] {
        CoreHold hold(m_pLifetime);
        // Both flags are cleared before the flush, so a listener that changes the items during its
        // events gets an immediate update instead of one left pending.
        m_bBatching = false;
        if (!m_bChangePending)
            return;
        m_bChangePending = false;
        FlushChange();
    });
}

void CDraggableList::ChangeDone()
{
    // However many changes a batch holds, they collapse into one pending flag and so into a single
    // restacking and one round of events.
    if (m_bBatching) {
        m_bChangePending = true;
        return;
    }
    FlushChange();
}

void CDraggableList::FlushChange()
{
    // Restacking comes first so that listeners of the order event find heights and positions up to
    // date. The height report comes last because it depends on the list surviving that event.
    Refresh();
    FireOrderChange(false);
    if (StillHosted())
        NotifyHeight();
}

// ---- The pool

int CDraggableList::CreateItem(const wchar_t* layoutPath)
{
    IUILib* lib = Lib();
    if (!lib || !layoutPath || m_nHandle == 0)
        return 0;
    // The path decides where the item goes on release: one matching the configured layout,
    // ignoring case, can be pooled, any other is destroyed.
    const bool standard = _wcsicmp(layoutPath, m_settings.itemLayoutPath.c_str()) == 0;
    int id = 0;
    if (standard && !m_vecPool.empty()) {
        id = m_vecPool.back();
        m_vecPool.pop_back();
        ControlLogFormat(3, L"[CDraggableList] CreateItem ItemID(%d) From Pool.", id);
    } else {
        // The counter never goes back, so each build from the layout gets a number of its own;
        // reusing a pooled item takes none.
        const int index = m_nCreationCounter++;
        id = lib->RestoreFromXMLNode(m_nHandle, layoutPath, index, 1);
        ControlLogFormat(3, L"[CDraggableList] CreateItem ItemID(%d) From Restore(%s).", id, layoutPath);
    }
    if (id == 0)
        return 0;
    lib->AddUIEventListener(id, static_cast<IUILibEvent*>(this));
    // Without this mark ReleaseItem would pool the item, and a later standard creation could
    // receive one built from another layout.
    if (!standard)
        m_setForeignItems.insert(id);
    // A pooled item was hidden on release and must be shown again; the next Relayout hides it if
    // it falls outside the view.
    if (IControl* item = lib->GetControl(id))
        item->Show(TRUE);
    return id;
}

// Standard items stay children of the list, hidden, for the next creation.
void CDraggableList::ReleaseItem(int id)
{
    IUILib* lib = Lib();
    IControl* item = lib && id != 0 ? lib->GetControl(id) : nullptr;
    if (!item)
        return;
    // Undoes the subscription made in CreateItem, so a pooled item sends the list no events and is
    // not subscribed twice on reuse.
    lib->RemoveUIEventListener(id, static_cast<IUILibEvent*>(this));
    // The erase tests and clears the foreign mark in one step.
    if (m_setForeignItems.erase(id) != 0) {
        lib->DestroyChild(id);
        return;
    }
    item->Show(FALSE);
    m_vecPool.push_back(id);
}

// ---- Stacking and the scroll bar

void CDraggableList::Relayout()
{
    Fenced(ReportSite(), L"Relayout", [&] {
        CoreHold hold(m_pLifetime);
        IUILib* lib = Lib();
        if (!lib)
            return;
        const RECT own = ListScroll::RectOf(this);
        const int width = own.right - own.left;
        const int height = own.bottom - own.top;
        // The offset is 0 at the top and negative once scrolled. It is clamped first because
        // shrinking content or a taller list can leave the old value out of range, and every
        // position below starts from it.
        m_nOffset = ListScroll::ClampOffset(m_nOffset, height, m_nTotalHeight);
        int sourceHeight = 0;
        if (m_bDragging) {
            // The source's height is measured up front, since the gap may come before the loop
            // reaches the source item.
            if (IControl* source = lib->GetControl(GetItemID(static_cast<unsigned>(m_nSourceIndex)))) {
                const RECT r = ListScroll::RectOf(source);
                sourceHeight = r.bottom - r.top;
            }
        }
        int y = m_nOffset;
        int slot = 0;
        for (size_t j = 0; j < m_vecItemIds.size(); ++j) {
            IControl* item = lib->GetControl(m_vecItemIds[j]);
            // An id without a control takes neither height nor a slot.
            if (!item)
                continue;
            const RECT current = ListScroll::RectOf(item);
            const int h = current.bottom - current.top;
            // `slot` counts places without the source item, so it matches the index the item would
            // have after the move. With A B C, each 30 high, A dragged and drop index 1: B lands
            // at 0, the gap takes 30 to 60, C lands at 60, which is the order B A C. Advancing
            // `slot` here keeps the gap from opening twice.
            if (m_bDragging && slot == m_nDropIndex) {
                y += sourceHeight; // the gap where the dragged item would land
                ++slot;
            }
            // This test follows the gap test, so a drop index equal to the source's own place
            // still opens the gap there.
            if (m_bDragging && static_cast<int>(j) == m_nSourceIndex)
                continue; // it follows the cursor
            RECT placed = {0, y, current.right - current.left, y + h};
            // Items wholly outside the view are hidden but not moved, so their rectangles stay old
            // until they scroll back in. With items 40 high, a view of 100 and offset -50, item 0
            // (-50 to -10) is hidden, items 1 to 3 are shown, and item 4 starts at 110 and is
            // hidden.
            if (placed.bottom < 1 || placed.top >= height) {
                item->Show(FALSE);
            } else {
                placed.right = width;
                if (!SameRect(placed, current))
                    item->Move(&placed);
                if (!item->IsVisible())
                    item->Show(TRUE);
            }
            y += h;
            ++slot;
        }
        if (m_pMask) {
            RECT full = {0, 0, width, height};
            if (!SameRect(full, ListScroll::RectOf(m_pMask)))
                m_pMask->Move(&full);
        }
    });
}

void CDraggableList::UpdateScrollBar()
{
    if (!m_pScrollBar || !m_pUILibInfo)
        return;
    const RECT own = ListScroll::RectOf(this);
    const bool overflows = ListScroll::PlaceScrollBar(
        m_pScrollBar, own.right - own.left, own.bottom - own.top, m_nTotalHeight,
        ListScroll::BarPosition(m_nOffset, m_settings.thumbStep), m_settings.thumbStep, m_settings.scrollBarWidth,
        m_rcMargin);
    // Overflow alone does not bring the bar up: the cursor must be over the list, or the list must
    // be set to keep its bar.
    if (overflows && (ListScroll::CursorInside(*m_pUILibInfo, static_cast<IControl*>(this)) || m_bKeepBar))
        m_pScrollBar->Show(TRUE);
}

void CDraggableList::Refresh()
{
    Fenced(ReportSite(), L"Refresh", [&] {
        CoreHold hold(m_pLifetime);
        // The order matters: Relayout clamps the offset against this total, and UpdateScrollBar
        // then shows the clamped offset.
        m_nTotalHeight = ListScroll::TotalHeight(Lib(), m_vecItemIds);
        Relayout();
        UpdateScrollBar();
    });
}

void CDraggableList::ScrollToTop()
{
    Fenced(ReportSite(), L"ScrollToTop", [&] {
        CoreHold hold(m_pLifetime);
        // Without a scroll bar the call does nothing, not even to the offset.
        if (!m_pScrollBar)
            return;
        m_nOffset = 0;
        Relayout();
        m_pScrollBar->SetScrollPos(0, TRUE);
    });
}

// In AutoSize mode the list takes its items' height and tells its parent.
void CDraggableList::NotifyHeight()
{
    IUILib* lib = Lib();
    if (!m_bAutoSize || !lib || m_nHandle == 0)
        return;
    if (IControl* self = lib->GetControl(m_nHandle)) {
        RECT r = ListScroll::RectOf(self);
        // The top edge stays and only the bottom moves; an empty list shrinks to height 0.
        r.bottom = r.top + m_nTotalHeight;
        self->Move(&r);
    }
    VariableParamHolder bag;
    // CComposeList reads this key when the event reaches it and gives the holder's panel the same
    // height.
    if (bag)
        bag->SetDword(DL_KEY_TOTAL_HEIGHT, static_cast<unsigned>(m_nTotalHeight));
    FireInternalEvent(UIEVENT_DL_HEIGHT_CHANGED, bag);
}

// Only the vertical position counts; the items stack plainly from the offset
// (no gap, the dragged item included). The upper item wins on a boundary.
int CDraggableList::ItemHitTest(POINT point)
{
    int result = ListScroll::HitTest(Lib(), m_vecItemIds, m_nOffset, point.y);
    // A point beyond the items goes to the nearest end: with three items 30 high at offset 0, y =
    // 200 gives 2 and y = -5 gives 0. Only an empty list answers -1.
    if (result == -1 && !m_vecItemIds.empty())
        result = point.y > 0 ? static_cast<int>(m_vecItemIds.size()) - 1 : 0;
    ControlLogFormat(2, L"[CDraggableList] HitTest(x=%d, y=%d) => ItemIdx=%d", point.x, point.y, result);
    return result;
}

int CDraggableList::ControlMoveEx(RECT* rect, int mode)
{
    CoreHold hold(m_pLifetime);
    // The base class moves the list first, because Refresh measures the list's own rectangle.
    const int result = TCustomImpl::ControlMoveEx(rect, mode);
    if (rect && !SameRect(*rect, m_rcLast)) {
        m_rcLast = *rect;
        Refresh();
    }
    return result;
}

// ---- Events

void CDraggableList::FireScriptEvent(int eventType, int code)
{
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, eventType);
    FireEvent(eventType, bag, code, L"oi", ScriptObject(), m_nHandle);
}

void CDraggableList::FireOrderChange(bool byDrag)
{
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_DL_ORDER_CHANGE);
    // The last argument tells script whether a drag (1) or a call (0) changed the order.
    FireEvent(UIEVENT_DL_ORDER_CHANGE, bag, OnDLOrderChange, L"oib", ScriptObject(), m_nHandle, byDrag ? 1 : 0);
}

void CDraggableList::FireInternalEvent(int eventType, IVariableParam* bag)
{
    // The type is written here for every internal event, so callers fill in only their own keys.
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, eventType);
    FireEventDefault(eventType, bag, 0);
}

void CDraggableList::FireDragEnd()
{
    // An enclosing CComposeList clears its drag flag and stops its auto scroll on this event.
    VariableParamHolder bag;
    FireInternalEvent(UIEVENT_DL_DRAG_END, bag);
}

// ---- Helpers


// The host destroys the list's children before the list itself, and forgets
// the list's handle at once, even while a hold defers the list's release.
bool CDraggableList::StillHosted()
{
    IUILib* lib = Lib();
    // The pointer is compared as well, so a handle that now names another control does not count.
    return lib && m_nHandle != 0 && lib->GetControl(m_nHandle) == static_cast<IControl*>(this);
}

// ---- Creation

void CDraggableList::OnCreate()
{
    CreateScrollBar();
    CreateMask();
    RegisterDropTarget();
    WatchDragScope();
}

void CDraggableList::CreateScrollBar()
{
    if (!m_pUILibInfo || !m_pUILibInfo->UILib || !m_pUILibInfo->LayerManager || m_pScrollBar || m_nHandle == 0)
        return;
    IVScrollBar* bar = nullptr;
    // On both failures m_pScrollBar stays null. UpdateScrollBar and ScrollToTop test for that, so
    // the list goes on without a bar.
    switch (ListScroll::CreateScrollBar(*m_pUILibInfo, m_nHandle, m_settings.scrollBarImages.c_str(), &bar)) {
    case ListScroll::BarCreation::NotCreated:
        Error(L"创建DraggableList滚动条失败！");
        return;
    case ListScroll::BarCreation::NotFound:
        Error(L"从UILib获取创建的滚动条失败！");
        return;
    case ListScroll::BarCreation::Created:
        // Stored before the update, which returns at once while the member is null.
        m_pScrollBar = bar;
        UpdateScrollBar();
        return;
    }
}

// A container over the whole list, hidden until a drag shows it; the dragged
// item floats above it.
void CDraggableList::CreateMask()
{
    if (!m_pUILibInfo || !m_pUILibInfo->UILib || !m_pUILibInfo->LayerManager || m_pMask || m_nHandle == 0)
        return;
    IUILib* lib = m_pUILibInfo->UILib;
    // GetName is given 64 characters of an 80-character buffer; the rest leaves room for the
    // 8-character suffix and the terminator that wcscat writes without checking the size.
    wchar_t name[kNameChars + 16] = {};
    m_pUILibInfo->LayerManager->GetName(m_nHandle, name, kNameChars);
    wcscat(name, kMaskSuffix);
    const RECT own = ListScroll::RectOf(this);
    int handle = 0;
    {
        VariableParamHolder bag;
        if (bag) {
            TKavioPtr<IUIProperty, 1> parser;
            // Without a parser the mask is still created, only with no background in its bag.
            if (parser)
                parser->ParseProperty(L"Background", m_strDragMaskBG.c_str(), bag);
            bag->SetDword(HostProp::ComponentType, CTYPE_CONTAINER);
            bag->SetInt(PROP_X, 0);
            bag->SetInt(PROP_Y, 0);
            bag->SetInt(PROP_WIDTH, own.right - own.left - m_settings.scrollBarWidth);
            bag->SetInt(PROP_HEIGHT, own.bottom - own.top);
            bag->SetInt(PROP_VISIBLE, 0);
            bag->SetBool(PROP_ALPHA, m_byMaskAlpha);
            bag->SetInt(PROP_NODE_FLAG, 1);
            handle = lib->CreateChild(bag, name, m_nHandle);
        }
    }
    if (handle == 0) {
        Error(L"创建DraggableList MaskCtn失败。");
        return;
    }
    // If either lookup or creation fails the member stays null and Relayout skips the mask.
    m_pMask = lib->GetControl(handle);
    if (!m_pMask)
        Error(L"从UILib获取DraggableList MaskCtn失败。");
}

// The whole window of the list accepts file drops for it; a second list in
// the same window is refused by OLE and only logs it.
void CDraggableList::RegisterDropTarget()
{
    const HWND window = GetHWND();
    if (!IsWindow(window)) {
        ControlLogFormat(0, L"[CDraggableList] RegisterDrapEvent Failed, hWnd(%d) not window handle",
                         static_cast<int>(reinterpret_cast<INT_PTR>(window)));
        return;
    }
    // OLE must be initialised on this thread, or the registration fails and the list runs without
    // a drop target.
    const HRESULT result = RegisterDragDrop(window, static_cast<IDropTarget*>(this));
    if (FAILED(result)) {
        ControlLogFormat(0, L"[CDraggableList] RegisterDrapEvent Failed, ret=%d", static_cast<int>(result));
        return;
    }
    // Kept only after success, so finalisation revokes the list's own registration and never that
    // of another target on the same window.
    m_hDropWindow = window;
    ControlLogFormat(0, L"[CDraggableList] RegisterDrapEvent Success");
}

// The nearest drag scope above the list tells it of the pointer leaving and of
// being disabled; the parent's subscription is kept for the host.
void CDraggableList::WatchDragScope()
{
    IUILib* lib = Lib();
    for (IControl* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor->GetTypeID() == CTYPE_DRAG_SCOPE) {
            // The handle is remembered so that finalisation can remove the same subscription; 0
            // means there is none.
            m_nDragScope = ancestor->GetHandle();
            break;
        }
    }
    if (m_nDragScope != 0 && lib)
        lib->AddEventTypeListener(m_nDragScope, UIEVENT_MESSAGE, static_cast<IUILibEvent2*>(this));
    IControl* parent = GetParent();
    m_nParent = parent ? parent->GetHandle() : 0;
    if (m_nParent != 0 && lib)
        lib->AddEventTypeListener(m_nParent, kParentEventType, static_cast<IUILibEvent2*>(this));
}

// ---- Finalisation

// The items stay the host's children; only the list's subscriptions, its
// clock listener and its drop target go.
void CDraggableList::ControlFinalize()
{
    IUILib* lib = Lib();
    if (lib) {
        // Pooled items need no call here: ReleaseItem unsubscribed them already.
        for (int id : m_vecItemIds)
            lib->RemoveUIEventListener(id, static_cast<IUILibEvent*>(this));
    }
    m_vecItemIds.clear();
    if (m_nDragScope != 0 && lib)
        lib->RemoveEventTypeListener(m_nDragScope, UIEVENT_MESSAGE, static_cast<IUILibEvent2*>(this));
    if (m_nParent != 0 && lib)
        lib->RemoveEventTypeListener(m_nParent, kParentEventType, static_cast<IUILibEvent2*>(this));
    StopAutoScroll();
    if (m_hDropWindow) {
        // OLE holds a reference to the registered drop target until it is revoked; left in place,
        // later drags over the window would still reach this list.
        RevokeDragDrop(m_hDropWindow);
        m_hDropWindow = nullptr;
    }
}

// ---- Core handlers

BOOL CDraggableList::CoreHitTest(int, int, int)
{
    return 0;
}

void CDraggableList::CoreInitLayers(RECT*)
{
    // The clock belongs to the layer host and is only borrowed; without a host the member stays as
    // it was.
    if (m_pLayerHost)
        m_pClock = m_pLayerHost->GetClock();
}

void CDraggableList::CoreShowLayers(BOOL show, int fadeMs)
{
    // The qualified name calls the core's own version directly, with no virtual dispatch.
    CLayerCore::ShowLayers(show, fadeMs);
}

// MoveEx refreshes the list when its rectangle changed.
void CDraggableList::CoreOnRectChanged(const RECT*, const RECT*) {}

BOOL CDraggableList::CoreIsDragEnabled()
{
    return 1;
}

// ---- Registration

void RegisterDraggableList()
{
    // The description function is handed over here, not run by this call itself.
    RegisterComponent(DraggableListId, &CreateInstance<CDraggableList>, &DescribeDraggableList);
}

} // namespace Kavio
