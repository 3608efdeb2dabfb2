// CViewItemMgr: the items of one chat view and everything they share. An item
// is a chat item, whose rich-text document a custom view (0x01F0000E) draws
// and hands the mouse to, or a custom item, whose row view the host UI
// library builds from a layout node. The manager keeps the items in display
// order (index 0 is the top row), recycles item objects through one pool per
// kind, makes, rebinds and destroys row views for the virtual list, answers
// row heights, relays the documents' link clicks and cursor changes to its
// listener (the chat view), and owns the font cache, link registry and
// picture cache that all its documents share.
//
// Views: a chat item's view gets the item's draw callback and index, and the
// document's owner data becomes the view; the manager remembers which item
// each of its chat views shows, so that a view rebound to another item or
// given back leaves no document pointing at it, and ClearViewCallbacks can
// take every draw callback back before the items go.
//
// Differences from a plain reading of the manager's contract, on purpose:
// - a chat item draws at its item rectangle, the view's top-left (x, y) with
//   the document's layout width and height, and takes the rectangle it is
//   handed as the clip only: a partial repaint hands a smaller rectangle,
//   which must not move the row;
// - a pooled item starts with the default colours (black text, no
//   background) and no owner data, as a new one does;
// - a trim never drops the item that the add making it run has just added,
//   which the add returns; a custom item has its layout node before the
//   listener hears of it;
// - a recycled custom view that was built from a layout serves only custom
//   items of that layout, never a chat item;
// - collapsing the selections redraws the views of the documents whose
//   selection changed.
//
// Re-entrancy: the listener may reach the host, whose handlers may add,
// remove or clear items; the manager calls it last and touches nothing of the
// item afterwards. UI thread only.
#pragma once

#include "chat/itemmgr/ItemPool.h"
#include "chat/itemmgr/ViewMgrEvent.h"
#include "chat/richtext/LinkRegistry.h"
#include "chat/richtext/RichFontCache.h"
#include "chat/richtext/RichImageCache.h"
#include "chat/richtext/RichText.h"
#include "chat/richtext/RichTextEvent.h"

#include <kavio/CustomView.h>

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

namespace Kavio {

struct IControl;
struct IUILib;

// The base of both item kinds. Virtual operations in slot order: 0 Reset,
// 1 GetContent. No virtual destructor: the pools delete their own kind.
struct TVIEWBASE {
    // Type, flags, keys and rectangle become 0.
    virtual void Reset();
    // The item's document; null for a custom item.
    virtual CRichText* GetContent();

    int32_t type = 0;   // 5 a custom item, any other value a chat item
    uint32_t flags = 0; // bit 0 inserted at the top, bit 1 protected from trimming
    int32_t key1 = 0;   // the caller's identity of the item
    int32_t key2 = 0;
    RECT rect = {};     // not read by the chat view

protected:
    TVIEWBASE() = default;
    ~TVIEWBASE() = default;
};

class CViewItemMgr final : public IRichTextEvent {
public:
    static constexpr int32_t kCustomItemType = 5;
    enum : uint32_t { FlagAtTop = 1, FlagProtected = 2 };

    struct TCHATITEM final : TVIEWBASE, IDrawEvt {
        void Reset() override;
        CRichText* GetContent() override { return &document; }
        // Draws only on a GDI canvas (type 9).
        int OnDraw(IUICanvas* canvas, int x, int y, BYTE alpha, RECT* clip) override;
        int OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

        CRichText document;
    };

    struct TCUSTOMITEM final : TVIEWBASE {
        void Reset() override;

        std::wstring layout; // the layout node the row view is built from
    };

    CViewItemMgr();
    ~CViewItemMgr();
    CViewItemMgr(const CViewItemMgr&) = delete;
    CViewItemMgr& operator=(const CViewItemMgr&) = delete;

    // ---- Items
    // The listener is not owned.
    void SetListener(IViewMgrEvt* listener) { m_listener = listener; }
    // The new item, null when memory runs out (nothing changes then). Flags
    // bit 0 puts it at the top, else at the bottom; type 5 makes a custom item
    // without a layout node.
    TVIEWBASE* AddChatItem(int32_t type, int32_t key1, int32_t key2, uint32_t flags);
    TVIEWBASE* AddCustomItem(const wchar_t* layoutNode, int32_t key1, int32_t key2, uint32_t flags);
    // The first item from the top with both keys; 1 when one was removed.
    BOOL RemoveItem(int32_t key1, int32_t key2);
    BOOL RemoveItemAt(int index);
    TVIEWBASE* FindItem(int32_t key1, int32_t key2) const;
    // -1 when none.
    int IndexOf(int32_t key1, int32_t key2) const;
    int IndexOfItem(const TVIEWBASE* item) const;
    TVIEWBASE* ItemAt(int index) const;
    // Every item is removed; the view names count from 0 again.
    void Clear();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // 0 is unlimited; a change to a nonzero count trims at once.
    void SetMaxCount(unsigned count);

    // ---- Rows, for the virtual list (see IListAdapter)
    // The row view of the item at index: the recycled view (may be null) when
    // it fits the item, else a new child of `parent`; null when none can be had.
    IControl* GetView(int index, int parent, IControl* recycled, IUILib* lib);
    // The view leaves the manager's maps and is destroyed (without a UI
    // library: only forgotten).
    void ReleaseView(IControl* view, IUILib* lib);
    // 0 for a bad index.
    int GetItemHeight(int index, int width);
    // key1 in the low 32 bits, key2 in the high ones; 0 for a bad index.
    uint64_t GetItemKeys(int index) const;
    void CollapseSelections(int first, int last);
    BOOL HasLayoutView(const wchar_t* layoutNode) const;
    // Every chat view the host still has loses its draw callback and its
    // document; the views stay (the list gives them back).
    void ClearViewCallbacks(IUILib* lib);

    // ---- Attributes
    RichFontCache& Fonts() { return m_fonts; }
    CLinkMgrEx& Links() { return m_links; }
    RichImageCache& Images() { return m_images; }
    unsigned ViewNameCounter() const { return m_viewCounter; }

    // ---- IRichTextEvent (every document's sink)
    void OnLinkClick(CRichText* document, int32_t type, const wchar_t* text, int32_t param1, int32_t param2,
                     const wchar_t* data, int32_t linkId) override;
    void OnLinkRightClick(CRichText* document, int32_t type, const wchar_t* text, int32_t param1,
                          int32_t param2, const wchar_t* data, int32_t linkId) override;
    void OnSetCursor(CRichText* document, int kind) override;
    void Reserved3(CRichText* document, int first, int second) override;
    BOOL IsMousePressed(CRichText* document) override;
    BOOL IsFocused(CRichText* document) override;
    void OnImageDblClick(CRichText* document, int32_t cellType, int32_t entryId, int32_t linkId,
                         int32_t linkValue, const wchar_t* path) override;
    void OnToolTip(CRichText* document, const wchar_t* text) override;
    void OnAnimationFrame(CRichText* document, void* ownerData, HDC dc, const RECT* frame, const RECT* target,
                          int flags) override;

private:
    using ChatItemPool = TItemPool<TCHATITEM>;
    using CustomItemPool = TItemPool<TCUSTOMITEM>;
    // A chat view the manager made or rebound, and the item it shows.
    struct ChatView {
        int handle;
        TCHATITEM* item;
    };

    // `layout` (a custom item's, may be null) is taken over.
    TVIEWBASE* AddItem(int32_t type, int32_t key1, int32_t key2, uint32_t flags, std::wstring* layout);
    // Drops items from the top beyond the maximum count, passing over the
    // protected ones and `keep`.
    void Trim(const TVIEWBASE* keep);
    // Tells the listener, then gives the item back to its pool.
    void ReleaseItem(TVIEWBASE* item);
    void GiveBack(TVIEWBASE* item);
    IControl* CustomItemView(TCUSTOMITEM& item, int parent, IControl* recycled, IUILib* lib);
    IControl* ChatItemView(TCHATITEM& item, int index, int parent, IControl* recycled, IUILib* lib);
    // The item's document no longer shows in the view (when it did).
    void Unbind(IControl* view);
    static ICustomView* AsCustomView(void* ownerData);

    std::deque<TVIEWBASE*> m_items; // owned by the pools
    ChatItemPool m_chatPool;
    CustomItemPool m_customPool;
    unsigned m_viewCounter = 0;
    unsigned m_maxCount = 0;
    IViewMgrEvt* m_listener = nullptr;
    std::map<IControl*, std::wstring> m_layoutViews;
    std::unordered_map<IControl*, ChatView> m_chatViews;
    int m_lineSpacing = 5;
    RichFontCache m_fonts;
    CLinkMgrEx m_links;
    RichImageCache m_images;
    RECT m_margins = {5, 5, 5, 5};
};

} // namespace Kavio
