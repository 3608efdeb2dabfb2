#include "chat/chatview/ChatView.h"

#include "chat/list/ListProperties.h"
#include "framework/bag/VariableParamHolder.h"
#include "framework/component/Fence.h"
#include "framework/component/Registrars.h"

#include <kavio/UILib.h>
#include <kavio/VariableParam.h>

#include <new>

namespace Kavio {

namespace {

constexpr int32_t kTextLinkType = 5;

// Holds the host's repaint while one call changes the rows: the layout
// pass, the bar and the redraw it asks for make one paint together, when
// the call ends, instead of one each.
class RepaintBatch {
public:
    explicit RepaintBatch(IUILib* lib) : m_lib(lib)
    {
        if (m_lib)
            m_lib->BeginBatch();
    }
    ~RepaintBatch()
    {
        if (m_lib)
            m_lib->EndBatch();
    }
    RepaintBatch(const RepaintBatch&) = delete;
    RepaintBatch& operator=(const RepaintBatch&) = delete;

private:
    IUILib* m_lib;
};

} // namespace

CChatView::CChatView()
{
    m_items.SetListener(this);
}

// ---- IChatView: items

BOOL CChatView::AddCustomItem(const wchar_t* layoutNode, int key1, int key2, unsigned flags)
{
    return Fenced(ReportSite(), L"AddCustomItem", FALSE, [&] {
        CoreHold hold(m_pLifetime);
        RepaintBatch batch(UILib());
        return TakeAddedItem(m_items.AddCustomItem(layoutNode, key1, key2, flags));
    });
}

BOOL CChatView::AddChatItem(int type, int key1, int key2, unsigned flags)
{
    return Fenced(ReportSite(), L"AddChatItem", FALSE, [&] {
        CoreHold hold(m_pLifetime);
        RepaintBatch batch(UILib());
        return TakeAddedItem(m_items.AddChatItem(type, key1, key2, flags));
    });
}

// The item is current before its row is laid out: a host handler inside the
// layout may remove it or clear the list, which ends it being current. Its
// row goes in at the item's place; a row the engine cannot take (memory ran
// out) takes the item back out.
BOOL CChatView::TakeAddedItem(TVIEWBASE* item)
{
    const int index = m_items.IndexOfItem(item);
    if (index < 0)
        return FALSE;
    TVIEWBASE* previous = m_pCurrent;
    // Appends go to the new item from now on: the one before gives back
    // the room its buffers grew ahead of its content.
    if (CRichText* document = CurrentDocument())
        document->Compact();
    m_pCurrent = item;
    BOOL inserted = FALSE;
    try {
        inserted = m_list.InsertRows(index, 1);
    } catch (const std::bad_alloc&) {
    }
    if (!inserted) {
        m_pCurrent = previous;
        m_items.RemoveItemAt(index);
    }
    return inserted;
}

BOOL CChatView::RemoveItem(int key1, int key2)
{
    return Fenced(ReportSite(), L"RemoveItem", FALSE, [&] {
        CoreHold hold(m_pLifetime);
        RepaintBatch batch(UILib());
        const int index = m_items.IndexOf(key1, key2);
        TVIEWBASE* item = m_items.ItemAt(index);
        if (!item || !m_items.RemoveItemAt(index))
            return FALSE;
        if (item == m_pCurrent)
            m_pCurrent = nullptr;
        m_list.RemoveRows(index, 1);
        return TRUE;
    });
}

void* CChatView::GetCurrentRichText(int)
{
    return nullptr;
}

int CChatView::Clear()
{
    return Fenced(ReportSite(), L"Clear", 0, [&] {
        CoreHold hold(m_pLifetime);
        RepaintBatch batch(UILib());
        m_items.Clear();
        m_pCurrent = nullptr;
        m_list.SetCount(0);
        return 1;
    });
}

// ---- IChatView: content of the current item

CRichText* CChatView::CurrentDocument() const
{
    return m_pCurrent ? m_pCurrent->GetContent() : nullptr;
}

void CChatView::SetTextColor(COLORREF color)
{
    if (CRichText* document = CurrentDocument())
        document->SetCurrentTextColor(color);
}

void CChatView::SetBackColor(COLORREF color)
{
    if (CRichText* document = CurrentDocument())
        document->SetCurrentBackColor(color);
}

// Bit 0: a link, whose id goes out; else plain text, over the background
// colour with bit 1.
int CChatView::AppendText(const wchar_t* text, unsigned flags, int* linkId)
{
    return Fenced(ReportSite(), L"AppendText", 0, [&] {
        CoreHold hold(m_pLifetime);
        RepaintBatch batch(UILib());
        CRichText* document = CurrentDocument();
        if (!document)
            return 0;
        bool appended = false;
        if (flags & CHAT_TEXT_LINK) {
            const int32_t id = document->AppendLink(kTextLinkType, text, 0, 0, nullptr, RichCell::NoColor);
            if (linkId)
                *linkId = id;
            appended = id != 0;
        } else {
            appended = document->AppendText(text, (flags & CHAT_TEXT_BACKGROUND) ? TRUE : FALSE) > 0;
        }
        return appended ? CurrentRowChanged() : 0;
    });
}

// Bit 2: a picture cell; else bit 0: a face cell; else a picture cell. Every
// picture is a link whose parameters are the two keys; the link id goes out
// only with a picture appended (the document names the link it drops when
// the picture cannot be shown).
int CChatView::AppendImage(const wchar_t* path, const wchar_t* faceIndex, unsigned flags, int key1, int key2, int,
                           int* linkId)
{
    return Fenced(ReportSite(), L"AppendImage", 0, [&] {
        CoreHold hold(m_pLifetime);
        RepaintBatch batch(UILib());
        CRichText* document = CurrentDocument();
        if (!document)
            return 0;
        const int kind = (flags & CHAT_IMAGE_PICTURE) ? 3 : (flags & CHAT_IMAGE_FACE) ? 4 : 2;
        int32_t id = 0;
        if (document->AppendImage(path, key1, key2, TRUE, faceIndex, &id, kind) == 0)
            return 0;
        if (linkId)
            *linkId = id;
        return CurrentRowChanged();
    });
}

// The row's cached height goes and a layout follows (at the end of a running
// pass or update batch).
int CChatView::CurrentRowChanged()
{
    m_list.RemeasureRow(m_items.IndexOfItem(m_pCurrent));
    return 1;
}

void CChatView::Reserved73(int, int, int, int, int, int, int) {}
void CChatView::Reserved74(int, int, int, int, int, int, int, int) {}

BOOL CChatView::Reserved75(int)
{
    return FALSE;
}

// ---- IChatView: the list

void CChatView::BeginItemUpdate()
{
    m_list.BeginUpdate();
}

void CChatView::EndItemUpdate()
{
    Fenced(ReportSite(), L"EndItemUpdate", [&] {
        CoreHold hold(m_pLifetime);
        RepaintBatch batch(UILib());
        m_list.EndUpdate();
    });
}

void CChatView::ScrollBarCommand()
{
    Fenced(ReportSite(), L"ScrollBarCommand", [&] {
        CoreHold hold(m_pLifetime);
        RepaintBatch batch(UILib());
        m_list.ScrollBarCommand();
    });
}

// ---- The class's own slots

int CChatView::Reserved83()
{
    return 1;
}

int CChatView::ApplyCursor()
{
    return Fenced(ReportSite(), L"ApplyCursor", 0, [&] { return DoApplyCursor(); });
}

int CChatView::DoApplyCursor()
{
    return m_pCursorFactory ? m_pCursorFactory->SetCursor(m_nCursorId) : 0;
}

// ---- Properties

// Every bag reaches the engine's scroll-bar configuration: a width and a
// step the bag does not carry go back to 12 and 1; the image configuration
// only changes with one the bag carries (see the header).
void CChatView::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    const wchar_t* images =
        bag->HasString(PROP_CHAT_SCROLLBAR_IMAGES) ? bag->GetStringPtr(PROP_CHAT_SCROLLBAR_IMAGES) : nullptr;
    int width = kChatScrollBarWidth;
    int step = kChatWheelStep;
    TakeNumber(bag, PROP_CHAT_SCROLLBAR_WIDTH, BagMap::Dword, &width);
    TakeNumber(bag, PROP_CHAT_SCROLLBAR_STEP, BagMap::Dword, &step);
    m_list.SetScrollBarConfig(images, width, step);
    int floating = 0;
    if (TakeNumber(bag, PROP_CHAT_SCROLLBAR_FLOATING, BagMap::Int, &floating))
        m_list.SetFloating(floating != 0);
}

// The rows are custom views and host controls that draw themselves.
void CChatView::ControlDraw(IUICanvas*, int, int) {}

void CChatView::CoreOnRectChanged(const RECT* oldRect, const RECT* newRect)
{
    CoreHold hold(m_pLifetime);
    CEventCore::OnRectChanged(oldRect, newRect);
    m_list.SetRect(newRect);
}

// ---- Messages

// The keys stay in the bag (see the header).
BOOL CChatView::CoreHandleMessage(IVariableParam* message)
{
    WindowMessage read = {};
    if (!ReadWindowMessage(message, &read))
        return 0;
    CoreHold hold(m_pLifetime);
    switch (read.message) {
    case WM_CREATE:
        Attach();
        return 0;
    case WM_SETCURSOR:
        DoApplyCursor();
        return 1;
    case WM_LBUTTONDOWN:
        m_items.CollapseSelections(m_list.GetFirstVisible(), m_list.GetLastVisible());
        return 0;
    default:
        return 0;
    }
}

void CChatView::Attach()
{
    UILibInfo* context = m_pUILibInfo;
    m_list.SetHost(context ? context->UILib : nullptr, context ? context->LayerManager : nullptr, this);
    m_list.SetLifetimeHold(m_pLifetime);
    if (!m_list.Attach(GetHandle()))
        return;
    RECT rect = {};
    GetRect(&rect, 0);
    m_list.SetRect(&rect);
}

// ---- IListAdapter

// The host hears of every view the list obtains; its handler may destroy the
// view with the list: the view is handed on only while the host has it.
IControl* CChatView::GetView(int index, int host, IControl* recycled, IUILib* lib)
{
    return Fenced(ReportSite(), L"GetView", static_cast<IControl*>(nullptr), [&]() -> IControl* {
        CoreHold hold(m_pLifetime);
        IControl* view = m_items.GetView(index, host, recycled, lib);
        if (!view)
            return nullptr;
        const int handle = view->GetHandle();
        VariableParamHolder bag;
        if (bag) {
            bag->SetInt(EVENTKEY_TYPE, UIEVENT_CHAT_ITEM_VIEW);
            bag->SetDword(CHAT_KEY_VIEW_HANDLE, static_cast<unsigned>(handle));
            bag->SetDword(CHAT_KEY_KEY1, static_cast<unsigned>(m_items.GetItemKeys(index) & 0xFFFFFFFFu));
        }
        FireEvent(UIEVENT_CHAT_ITEM_VIEW, bag, 0, nullptr);
        if (lib && lib->GetControl(handle) == view)
            return view;
        m_items.ReleaseView(view, nullptr);
        return nullptr;
    });
}

int CChatView::GetItemHeight(int index, int width)
{
    return Fenced(ReportSite(), L"GetItemHeight", 0, [&] {
        CoreHold hold(m_pLifetime);
        return m_items.GetItemHeight(index, width);
    });
}

void CChatView::ReleaseView(IControl* view, IUILib* lib)
{
    Fenced(ReportSite(), L"ReleaseView", [&] { m_items.ReleaseView(view, lib); });
}

void CChatView::OnItemHoverEnter(int, IControl*) {}
void CChatView::OnItemHoverLeave(int, IControl*) {}
void CChatView::OnItemClick(int, IControl*) {}
void CChatView::OnBeginLayout() {}
void CChatView::OnEndLayout() {}

// ---- IViewMgrEvt

void CChatView::OnItemAdded(TVIEWBASE*) {}
void CChatView::OnItemRemoved(TVIEWBASE*) {}

// Only key1 goes to the host; no answer is height 0.
int CChatView::GetCustomItemHeight(const wchar_t*, int key1, int, int)
{
    VariableParamHolder bag;
    if (!bag)
        return 0;
    bag->SetInt(EVENTKEY_TYPE, UIEVENT_CHAT_ITEM_HEIGHT);
    bag->SetDword(CHAT_KEY_KEY1, static_cast<unsigned>(key1));
    FireEvent(UIEVENT_CHAT_ITEM_HEIGHT, bag, 0, nullptr);
    return static_cast<int>(bag->GetDword(CHAT_KEY_HEIGHT, 0));
}

void CChatView::OnSetCursor(int kind)
{
    const int cursor = kind == 1 ? CURSOR_FACTORY_HAND : CURSOR_FACTORY_ARROW;
    if (cursor == m_nCursorId)
        return;
    m_nCursorId = cursor;
    DoApplyCursor();
}

void CChatView::OnLinkClick(const wchar_t*, int32_t, int32_t, const wchar_t*, int32_t) {}
void CChatView::OnLinkRightClick(const wchar_t*, int32_t, int32_t, const wchar_t*, int32_t) {}

// ---- Finalisation

// The views lose their draw callbacks, then the engine gives them back and
// destroys its HostView; a finalised view makes no host child again. The
// items stay with the manager until the destructor.
void CChatView::ControlFinalize()
{
    m_items.SetListener(nullptr);
    m_items.ClearViewCallbacks(UILib());
    m_list.Detach();
    m_list.SetHost(nullptr, nullptr, nullptr);
    m_pCurrent = nullptr;
    TCustomImpl::ControlFinalize();
}

// ---- Registration

void RegisterChatView()
{
    RegisterComponent(ChatViewId, &CreateInstance<CChatView>, &DescribeChatView);
}

} // namespace Kavio
