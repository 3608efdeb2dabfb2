/*
 * Keeps a chat view's items in display order and turns them into row views on request. An add
 * takes an object from the pool of its kind, resets and fills it, trims the list and tells the
 * listener; a removal tells the listener and hands the object back. For a row, the item is matched
 * with a recycled view or a new child. A chat row is tied both ways, by the m_chatViews record and
 * by the document's owner data, and both ends must be undone together. Link clicks and cursor
 * changes travel from the document through here to the listener.
 */
#include "chat/itemmgr/ViewItemMgr.h"

#include "chat/customview/CustomViewRegistration.h"
#include "framework/bag/VariableParamHolder.h"
#include "framework/hostaccess/WideFormat.h"
#include "platform/gdi/GdiHandles.h"

#include <kavio/Canvas.h>
#include <kavio/Control.h>
#include <kavio/HostControlTypes.h>
#include <kavio/UILib.h>
#include <kavio/VariableParam.h>

#include <new>

namespace Kavio {

namespace {

constexpr wchar_t kViewName[] = L"ViewItem%u";

POINT PointOf(LPARAM lParam)
{
    // Both halves are signed, since a captured mouse can be left of or above the view: 0x0005FFFE
    // gives x = -2 and y = 5.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<LONG>(lParam) >> 16};
}

} // namespace

// ---- Items

void TVIEWBASE::Reset()
{
    type = 0;
    flags = 0;
    key1 = 0;
    key2 = 0;
    rect = RECT{};
}

CRichText* TVIEWBASE::GetContent()
{
    return nullptr;
}

void CViewItemMgr::TCHATITEM::Reset()
{
    TVIEWBASE::Reset();
    document.Clear();
    document.SetCurrentTextColor(0);
    document.SetCurrentBackColor(RichCell::NoColor);
    document.SetOwnerData(nullptr);
}

// The item's rectangle starts at the view's top-left; the rectangle handed in
// bounds what may be painted.
int CViewItemMgr::TCHATITEM::OnDraw(IUICanvas* canvas, int x, int y, BYTE, RECT* clip)
{
    if (!canvas || canvas->GetType() != CANVAS_TYPE_GDI)
        return 0;
    const RECT item = {x, y, x + document.GetLayoutWidth(), y + document.GetContentHeight()};
    if (!clip)
        return document.Draw(canvas, &item);
    // The clip only limits painting; the item rectangle stays whole, so a partial repaint draws
    // the row at its usual place.
    Gdi::ScopedClip clipped(canvas->GetDC(), *clip);
    return document.Draw(canvas, &item);
}

int CViewItemMgr::TCHATITEM::OnMessage(UINT message, WPARAM, LPARAM lParam)
{
    const POINT point = PointOf(lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        return document.OnMouseMove(point);
    case WM_LBUTTONDOWN:
        return document.OnLButtonDown(point);
    case WM_LBUTTONUP:
        return document.OnLButtonUp(point);
    case WM_RBUTTONUP:
        return document.OnRButtonUp(point);
    case WM_MOUSEHOVER:
        document.OnMouseHover(point);
        return 0;
    case WM_MOUSELEAVE:
        return document.OnMouseLeave();
    default:
        return 0;
    }
}

void CViewItemMgr::TCUSTOMITEM::Reset()
{
    TVIEWBASE::Reset();
    layout.clear();
}

CViewItemMgr::CViewItemMgr() = default;

// The documents go while the link registry and the picture cache they report
// their cells to still live.
CViewItemMgr::~CViewItemMgr()
{
    // Clear still calls the listener for each remaining item, so a listener that is set must be
    // alive here.
    Clear();
    // Members are destroyed in reverse order of declaration, so without these two calls the
    // caches, declared after the pools, would go before the documents that use them.
    m_chatPool.Destroy();
    m_customPool.Destroy();
}

TVIEWBASE* CViewItemMgr::AddChatItem(int32_t type, int32_t key1, int32_t key2, uint32_t flags)
{
    return AddItem(type, key1, key2, flags, nullptr);
}

TVIEWBASE* CViewItemMgr::AddCustomItem(const wchar_t* layoutNode, int32_t key1, int32_t key2, uint32_t flags)
{
    std::wstring layout;
    try {
        layout = layoutNode ? layoutNode : L"";
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return AddItem(kCustomItemType, key1, key2, flags, &layout);
}

// A custom item takes its layout node before the listener hears of it, so
// that the item is whole when the host is told.
TVIEWBASE* CViewItemMgr::AddItem(int32_t type, int32_t key1, int32_t key2, uint32_t flags, std::wstring* layout)
{
    TVIEWBASE* item = nullptr;
    TCUSTOMITEM* custom = nullptr;
    if (type == kCustomItemType) {
        item = custom = m_customPool.Take();
    } else if (TCHATITEM* chat = m_chatPool.Take()) {
        CRichText& document = chat->document;
        // Set on each take, not just the first, so a reused document gets the current shared
        // settings as a new one does.
        document.SetCaches(&m_fonts, &m_links, &m_images);
        document.SetMargins(&m_margins);
        document.SetLineSpacing(m_lineSpacing);
        document.SetHoverUnderline(1);
        document.SetEventSink(this);
        item = chat;
    }
    if (!item)
        return nullptr;
    // The pool hands items back as their last use left them; this drops the old text, owner data
    // or layout before the new values go in.
    item->Reset();
    item->flags = flags;
    item->key1 = key1;
    item->key2 = key2;
    // The type must be set before the insert: Reset made it 0, and the GiveBack below picks the
    // pool by it, so a custom item would otherwise land in the chat pool.
    item->type = type;
    try {
        if (flags & FlagAtTop)
            m_items.push_front(item);
        else
            m_items.push_back(item);
    } catch (const std::bad_alloc&) {
        GiveBack(item);
        return nullptr;
    }
    if (custom && layout)
        custom->layout.swap(*layout);
    // Trimming comes before the add is announced, so the listener hears of the dropped items first
    // and then of the new one.
    Trim(item);
    if (m_listener)
        m_listener->OnItemAdded(item);
    return item;
}

BOOL CViewItemMgr::RemoveItem(int32_t key1, int32_t key2)
{
    return RemoveItemAt(IndexOf(key1, key2));
}

// The item leaves the list before the listener hears of it.
BOOL CViewItemMgr::RemoveItemAt(int index)
{
    // Also catches the -1 that RemoveItem passes on when no item has the keys.
    if (index < 0 || index >= GetCount())
        return FALSE;
    TVIEWBASE* item = m_items[static_cast<size_t>(index)];
    m_items.erase(m_items.begin() + index);
    ReleaseItem(item);
    return TRUE;
}

TVIEWBASE* CViewItemMgr::FindItem(int32_t key1, int32_t key2) const
{
    return ItemAt(IndexOf(key1, key2));
}

int CViewItemMgr::IndexOf(int32_t key1, int32_t key2) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->key1 == key1 && m_items[i]->key2 == key2)
            return static_cast<int>(i);
    }
    return -1;
}

// The item added last is usually the bottom row, or the top one.
int CViewItemMgr::IndexOfItem(const TVIEWBASE* item) const
{
    if (!item || m_items.empty())
        return -1;
    if (m_items.back() == item)
        return GetCount() - 1;
    // Compares addresses, not keys: several items may carry the same pair of keys, and IndexOf
    // would find just the first of them.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == item)
            return static_cast<int>(i);
    }
    return -1;
}

TVIEWBASE* CViewItemMgr::ItemAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

// The list is emptied before the pools take their items back; the listener
// hears of every item first.
void CViewItemMgr::Clear()
{
    std::deque<TVIEWBASE*> items;
    // After the swap a handler that asks for the count or an item finds the list empty, while the
    // objects themselves stay valid in the pools.
    items.swap(m_items);
    if (m_listener) {
        for (TVIEWBASE* item : items)
            m_listener->OnItemRemoved(item);
    }
    // m_chatViews is kept, because the list still holds those views. Their records may name items
    // that are now free or reused, which is why the code checks a document's owner data before
    // clearing it.
    m_chatPool.ResetAll();
    m_customPool.ResetAll();
    m_layoutViews.clear();
    m_viewCounter = 0;
}

void CViewItemMgr::SetMaxCount(unsigned count)
{
    const bool changed = count != m_maxCount;
    m_maxCount = count;
    if (changed && count != 0)
        Trim(nullptr);
}

void CViewItemMgr::Trim(const TVIEWBASE* keep)
{
    if (m_maxCount == 0 || m_items.size() <= m_maxCount)
        return;
    // With a maximum of 3 and 4 items, drop is 1 and the topmost item that may go is removed. If
    // the new item was itself put at the top, it is passed over and index 1 goes. When too few
    // items may go, the list stays above the maximum.
    size_t drop = m_items.size() - m_maxCount;
    for (size_t i = 0; i < m_items.size() && drop > 0;) {
        TVIEWBASE* item = m_items[i];
        if ((item->flags & FlagProtected) || item == keep) {
            ++i;
            continue;
        }
        // The erase moves the next item into position i, so i does not advance here.
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
        ReleaseItem(item);
        --drop;
    }
}

void CViewItemMgr::ReleaseItem(TVIEWBASE* item)
{
    // The listener hears first; were the item queued before that, the pool could hand it to an add
    // made by the handler while the listener still uses it.
    if (m_listener)
        m_listener->OnItemRemoved(item);
    GiveBack(item);
}

void CViewItemMgr::GiveBack(TVIEWBASE* item)
{
    // The type decides the cast as well as the pool, so it must not be changed while the item is
    // in use.
    if (item->type == kCustomItemType)
        m_customPool.GiveBack(static_cast<TCUSTOMITEM*>(item));
    else
        m_chatPool.GiveBack(static_cast<TCHATITEM*>(item));
}

// ---- Rows

IControl* CViewItemMgr::GetView(int index, int parent, IControl* recycled, IUILib* lib)
{
    TVIEWBASE* item = ItemAt(index);
    if (!item)
        return nullptr;
    if (item->type == kCustomItemType)
        return CustomItemView(*static_cast<TCUSTOMITEM*>(item), parent, recycled, lib);
    return ChatItemView(*static_cast<TCHATITEM*>(item), index, parent, recycled, lib);
}

// A view built from the item's own layout node (exactly) is reused; any
// other is left to the list.
IControl* CViewItemMgr::CustomItemView(TCUSTOMITEM& item, int parent, IControl* recycled, IUILib* lib)
{
    if (recycled) {
        const auto built = m_layoutViews.find(recycled);
        if (built != m_layoutViews.end() && built->second == item.layout)
            return recycled;
    }
    if (!lib)
        return nullptr;
    // The copy keeps the text and the map entry below independent of the item, should the build
    // lead to the item being removed or reused.
    const std::wstring layout = item.layout;
    const int handle = lib->RestoreFromXMLNode(parent, layout.c_str(), static_cast<int>(m_viewCounter), 1);
    ++m_viewCounter;
    if (handle == 0)
        return nullptr;
    IControl* view = lib->GetControl(handle);
    if (!view) {
        lib->DestroyChild(handle);
        return nullptr;
    }
    try {
        // Without this entry the view could not be recognised for reuse later, so a view that
        // cannot be recorded is destroyed again.
        m_layoutViews[view] = layout;
    } catch (const std::bad_alloc&) {
        lib->DestroyChild(handle);
        return nullptr;
    }
    return view;
}

IControl* CViewItemMgr::ChatItemView(TCHATITEM& item, int index, int parent, IControl* recycled, IUILib* lib)
{
    IControl* view = nullptr;
    int handle = 0;
    // The component id check makes the ICustomView cast below valid; a view recorded with a layout
    // is refused even if its id fits.
    if (recycled && recycled->GetComponentID() == static_cast<int>(CustomViewId) && !m_layoutViews.count(recycled)) {
        view = recycled;
        handle = recycled->GetHandle();
    } else {
        VariableParamHolder bag;
        if (!lib || !bag)
            return nullptr;
        std::wstring name;
        // The counter is shared with layout views, so names can skip numbers: a chat row, a custom
        // row and a chat row give ViewItem0 and ViewItem2.
        FormatWide(name, kViewName, m_viewCounter);
        ++m_viewCounter;
        bag->SetDword(HostProp::ComponentType, CustomViewId);
        handle = lib->CreateChild(bag, name.c_str(), parent);
        if (handle == 0)
            return nullptr;
        view = lib->GetControl(handle);
        if (!view) {
            lib->DestroyChild(handle);
            return nullptr;
        }
    }
    auto bound = m_chatViews.find(view);
    if (bound == m_chatViews.end()) {
        try {
            bound = m_chatViews.emplace(view, ChatView{handle, nullptr}).first;
        } catch (const std::bad_alloc&) {
            // Only a view made in this call is destroyed; a recycled one still belongs to the
            // list.
            if (view != recycled)
                lib->DestroyChild(handle);
            return nullptr;
        }
    }
    // The view's former item may have moved to another view since. Its owner data is cleared only
    // while it still names this view, or the newer link would be lost.
    if (bound->second.item && bound->second.item != &item && bound->second.item->document.GetOwnerData() == view)
        bound->second.item->document.SetOwnerData(nullptr);
    bound->second.item = &item;
    ICustomView* row = static_cast<ICustomView*>(view);
    row->SetDrawEvt(&item);
    row->SetItemIndex(index);
    item.document.SetOwnerData(view);
    return view;
}

void CViewItemMgr::ReleaseView(IControl* view, IUILib* lib)
{
    if (!view)
        return;
    // Both records go before the control does, since a later control at the same address would
    // otherwise be taken for this one.
    m_layoutViews.erase(view);
    Unbind(view);
    if (lib)
        lib->DestroyChild(view->GetHandle());
}

void CViewItemMgr::Unbind(IControl* view)
{
    const auto bound = m_chatViews.find(view);
    if (bound == m_chatViews.end())
        return;
    if (TCHATITEM* item = bound->second.item) {
        if (item->document.GetOwnerData() == view)
            item->document.SetOwnerData(nullptr);
    }
    m_chatViews.erase(bound);
}

// The listener may reach the host: the item is not touched after it answers.
int CViewItemMgr::GetItemHeight(int index, int width)
{
    TVIEWBASE* item = ItemAt(index);
    if (!item)
        return 0;
    if (item->type != kCustomItemType) {
        CRichText& document = static_cast<TCHATITEM*>(item)->document;
        // The height depends on the width, so the width is set first; OnDraw later builds its
        // rectangle from this same layout.
        document.SetLayoutWidth(width);
        return document.GetContentHeight();
    }
    if (!m_listener)
        return 0;
    const TCUSTOMITEM& custom = *static_cast<TCUSTOMITEM*>(item);
    const std::wstring layout = custom.layout;
    return m_listener->GetCustomItemHeight(layout.c_str(), custom.key1, custom.key2, width);
}

uint64_t CViewItemMgr::GetItemKeys(int index) const
{
    const TVIEWBASE* item = ItemAt(index);
    if (!item)
        return 0;
    // The casts to uint32_t stop a negative key1 from spreading its sign into the upper half: keys
    // -1 and 2 give 0x00000002FFFFFFFF. Keys 0 and 0 give 0, the same as a bad index.
    return static_cast<uint64_t>(static_cast<uint32_t>(item->key1)) |
           (static_cast<uint64_t>(static_cast<uint32_t>(item->key2)) << 32);
}

void CViewItemMgr::CollapseSelections(int first, int last)
{
    // Both ends are inclusive and must exist, otherwise nothing is collapsed; a first above last
    // leaves the loop empty.
    if (!ItemAt(first) || !ItemAt(last))
        return;
    for (int i = first; i <= last; ++i) {
        TVIEWBASE* item = m_items[static_cast<size_t>(i)];
        if (item->type == kCustomItemType)
            continue;
        CRichText& document = static_cast<TCHATITEM*>(item)->document;
        if (document.CollapseSelection()) {
            if (ICustomView* view = AsCustomView(document.GetOwnerData()))
                view->Invalidate(0);
        }
    }
}

BOOL CViewItemMgr::HasLayoutView(const wchar_t* layoutNode) const
{
    const std::wstring layout = layoutNode ? layoutNode : L"";
    for (const auto& built : m_layoutViews) {
        if (built.second == layout)
            return TRUE;
    }
    return FALSE;
}

// A view the host destroyed already (with the list's HostView) is only forgotten.
void CViewItemMgr::ClearViewCallbacks(IUILib* lib)
{
    std::unordered_map<IControl*, ChatView> views;
    views.swap(m_chatViews);
    for (const auto& bound : views) {
        if (bound.second.item && bound.second.item->document.GetOwnerData() == bound.first)
            bound.second.item->document.SetOwnerData(nullptr);
        // The stored pointer may dangle, so it is only compared with what the handle yields now
        // and used when they match.
        if (lib && lib->GetControl(bound.second.handle) == bound.first)
            static_cast<ICustomView*>(bound.first)->SetDrawEvt(nullptr);
    }
}

ICustomView* CViewItemMgr::AsCustomView(void* ownerData)
{
    // Owner data was stored as an IControl pointer, so it must go back to that type before the
    // downcast; a direct cast from void could give a wrong address.
    return ownerData ? static_cast<ICustomView*>(static_cast<IControl*>(ownerData)) : nullptr;
}

// ---- IRichTextEvent

void CViewItemMgr::OnLinkClick(CRichText*, int32_t, const wchar_t* text, int32_t param1, int32_t param2,
                               const wchar_t* data, int32_t linkId)
{
    if (m_listener)
        m_listener->OnLinkClick(text, param1, param2, data, linkId);
}

void CViewItemMgr::OnLinkRightClick(CRichText*, int32_t, const wchar_t* text, int32_t param1, int32_t param2,
                                    const wchar_t* data, int32_t linkId)
{
    if (m_listener)
        m_listener->OnLinkRightClick(text, param1, param2, data, linkId);
}

// The view's cursor follows the listener's: 7 the hand, 1 the arrow.
void CViewItemMgr::OnSetCursor(CRichText* document, int kind)
{
    if (m_listener)
        m_listener->OnSetCursor(kind);
    if (!document)
        return;
    // Kind 1 becomes 7, kind 2 becomes 1 and any other kind 0. A document not shown in a view has
    // no owner data and is skipped.
    if (ICustomView* view = AsCustomView(document->GetOwnerData()))
        view->SetCursor(kind == 1 ? 7 : kind == 2 ? 1 : 0);
}

void CViewItemMgr::Reserved3(CRichText*, int, int) {}

BOOL CViewItemMgr::IsMousePressed(CRichText* document)
{
    ICustomView* view = document ? AsCustomView(document->GetOwnerData()) : nullptr;
    return view ? view->IsPressed() : 0;
}

BOOL CViewItemMgr::IsFocused(CRichText*)
{
    // Every document is told it has the focus, whichever control really holds it.
    return 1;
}

// These events end here; the listener interface has no call for them.
void CViewItemMgr::OnImageDblClick(CRichText*, int32_t, int32_t, int32_t, int32_t, const wchar_t*) {}
void CViewItemMgr::OnToolTip(CRichText*, const wchar_t*) {}
void CViewItemMgr::OnAnimationFrame(CRichText*, void*, HDC, const RECT*, const RECT*, int) {}

} // namespace Kavio
