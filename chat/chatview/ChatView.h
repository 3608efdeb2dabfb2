// CChatView: a windowless chat history on the virtual-list engine. The host
// adds chat items (rich text) and custom items (a layout node) one at a time
// and appends text, links and pictures to the item added last, the current
// item. The engine (CSimpleList) asks the view, as its adapter, for the
// visible rows' views and heights; the view hands the questions to its item
// manager (CViewItemMgr), tells the host about each row view through a UI
// event and asks it for custom items' heights through another. The view
// draws nothing of its own: chat rows are custom views that draw their
// documents. It shows the hand over links through a host cursor factory.
//
// Differences from a plain reading of the view's contract, on purpose:
// - the engine's rows follow the items by index: an item added at the top is
//   a row inserted at 0, one added at the bottom a row appended, a removed
//   item its row removed, wherever it stood (a row count change would take
//   rows from the front and misplace every row's view and height);
// - an append to the current item has its row measured again and laid out,
//   so that it shows without the host wrapping each append in an update;
// - appends answer 1 when the current chat item took the content, 0 when
//   there is none or nothing was appended; Clear answers 1 (the engine's
//   count change and refresh define no result); GetCurrentRichText answers
//   null, the documents being the library's own;
// - removing the current item clears it: appends then do nothing, as after
//   Clear, instead of reaching an item that waits in its pool;
// - a bag without the image configuration keeps the configured one (a bar
//   not made yet would otherwise get none); the scroll-bar numbers are read
//   from either numeric map of the bag (see chat/list/ListProperties.h);
// - finalisation takes every row view's draw callback back and detaches the
//   engine, which gives the views back and destroys its HostView, before the
//   items go with the manager;
// - message keys are read in place, not taken out of the bag: the event core
//   dispatches the same bag afterwards.
//
// Re-entrancy: host handlers of the view's UI events run inside the engine's
// passes and may add, remove or clear items; the engine carries the row
// changes out when the pass ends and asks the view by the items' new indexes
// meanwhile.
#pragma once

#include "chat/chatview/ChatViewRegistration.h"
#include "chat/itemmgr/ViewItemMgr.h"
#include "chat/list/ListAdapter.h"
#include "chat/list/SimpleList.h"
#include "framework/core/EventCore.h"
#include "framework/hostaccess/KavioPtr.h"
#include "framework/scaffold/CustomImpl.h"

#include <kavio/ChatView.h>
#include <kavio/HostParts.h>

namespace Kavio {

class CChatView final
    : public TCustomImpl<IChatView, CChatView, CEventCore, ChatViewId, 1>,
      public IListAdapter,
      public IViewMgrEvt {
public:
    CChatView();
    ~CChatView() = default;

    // IChatView (65-79)
    BOOL AddCustomItem(const wchar_t* layoutNode, int key1, int key2, unsigned flags) override;
    BOOL AddChatItem(int type, int key1, int key2, unsigned flags) override;
    BOOL RemoveItem(int key1, int key2) override;
    void* GetCurrentRichText(int reserved) override;
    void SetTextColor(COLORREF color) override;
    void SetBackColor(COLORREF color) override;
    int AppendText(const wchar_t* text, unsigned flags, int* linkId) override;
    int AppendImage(const wchar_t* path, const wchar_t* faceIndex, unsigned flags, int key1, int key2, int ignored,
                    int* linkId) override;
    void Reserved73(int, int, int, int, int, int, int) override;
    void Reserved74(int, int, int, int, int, int, int, int) override;
    BOOL Reserved75(int) override;
    int Clear() override;
    void BeginItemUpdate() override;
    void EndItemUpdate() override;
    void ScrollBarCommand() override;

    // The class's own slots, after MoveEx (82)
    virtual int Reserved83();  // 83: 1
    virtual int ApplyCursor(); // 84: the cursor factory's answer, 0 without one

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);                     // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);               // IControl 17
    void ControlFinalize();                                           // primary 80, core 62
    BOOL CoreHandleMessage(IVariableParam* message);                  // core 5
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect); // core 22

    // IListAdapter, for the engine
    IControl* GetView(int index, int host, IControl* recycled, IUILib* lib) override;
    int GetItemHeight(int index, int width) override;
    void ReleaseView(IControl* view, IUILib* lib) override;
    void OnItemHoverEnter(int index, IControl* view) override;
    void OnItemHoverLeave(int index, IControl* view) override;
    void OnItemClick(int index, IControl* view) override;
    void OnBeginLayout() override;
    void OnEndLayout() override;

    // IViewMgrEvt, for the item manager
    void OnItemAdded(TVIEWBASE* item) override;
    void OnItemRemoved(TVIEWBASE* item) override;
    int GetCustomItemHeight(const wchar_t* layoutNode, int key1, int key2, int width) override;
    void OnSetCursor(int kind) override;
    void OnLinkClick(const wchar_t* text, int32_t param1, int32_t param2, const wchar_t* data,
                     int32_t linkId) override;
    void OnLinkRightClick(const wchar_t* text, int32_t param1, int32_t param2, const wchar_t* data,
                          int32_t linkId) override;

    // ---- Attributes (tests)
    CSimpleList& List() { return m_list; }
    CViewItemMgr& Items() { return m_items; }
    TVIEWBASE* CurrentItem() const { return m_pCurrent; }
    int CursorId() const { return m_nCursorId; }

private:
    // The item the manager added becomes current and gets its row.
    BOOL TakeAddedItem(TVIEWBASE* item);
    // The current item's document, null when there is none or it is a custom item.
    CRichText* CurrentDocument() const;
    // The current item's content grew: its row is measured again and laid out.
    int CurrentRowChanged();
    void Attach();
    int DoApplyCursor();

    // Destroyed in reverse order: the cursor factory, the items, the engine.
    TVIEWBASE* m_pCurrent = nullptr; // an item of m_items
    CSimpleList m_list;
    CViewItemMgr m_items;
    int m_nCursorId = CURSOR_FACTORY_ARROW;
    TKavioPtr<ICursorFactory, 1> m_pCursorFactory;
};

} // namespace Kavio
