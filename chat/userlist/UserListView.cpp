#include "chat/userlist/UserListView.h"

#include "chat/list/ListProperties.h"
#include "framework/bag/VariableParamHolder.h"
#include "framework/component/Fence.h"
#include "framework/component/Registrars.h"

#include <kavio/HostControlTypes.h>
#include <kavio/TextRow.h>
#include <kavio/UILib.h>
#include <kavio/VariableParam.h>

namespace Kavio {

namespace {

constexpr unsigned PROP_BACKGROUND = 0x100010;
constexpr wchar_t kEvenRowBackground[] = L"COLOR:RGB:160,160,160;";
constexpr wchar_t kOddRowBackground[] = L"COLOR:RGB:255,255,255;";

ITextRow* AsTextRow(IControl* control)
{
    return control && control->GetTypeID() == CTYPE_TEXT_ROW ? static_cast<ITextRow*>(control) : nullptr;
}

} // namespace

CUserListView::CUserListView()
{
    m_texts.reserve(kUserListInitialRows);
    for (int i = 0; i < kUserListInitialRows; ++i)
        m_texts.push_back(std::to_wstring(i));
    m_list.SetItemHeight(kUserListRowHeight);
}

// ---- IUserListView

void CUserListView::AddItem(int, int, const wchar_t* text)
{
    Fenced(ReportSite(), L"AddItem", [&] {
        CoreHold hold(m_pLifetime);
        m_texts.emplace_back(text ? text : L"");
        m_list.SetCount(RowCount());
    });
}

// ---- Properties

// Every bag reaches the engine's scroll-bar configuration; what the bag does
// not carry keeps its value (see the header).
void CUserListView::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    const wchar_t* images =
        bag->HasString(PROP_USERLIST_SCROLLBAR_IMAGES) ? bag->GetStringPtr(PROP_USERLIST_SCROLLBAR_IMAGES) : nullptr;
    int width = -1;
    int step = 0;
    TakeNumber(bag, PROP_USERLIST_SCROLLBAR_WIDTH, BagMap::Dword, &width);
    TakeNumber(bag, PROP_USERLIST_SCROLLBAR_STEP, BagMap::Dword, &step);
    m_list.SetScrollBarConfig(images, width, step);
    int floating = 0;
    if (TakeNumber(bag, PROP_USERLIST_SCROLLBAR_FLOATING, BagMap::Int, &floating))
        m_list.SetFloating(floating != 0);
}

// The rows are host controls that draw themselves.
void CUserListView::ControlDraw(IUICanvas*, int, int) {}

void CUserListView::CoreOnRectChanged(const RECT* oldRect, const RECT* newRect)
{
    CoreHold hold(m_pLifetime);
    CEventCore::OnRectChanged(oldRect, newRect);
    m_list.SetRect(newRect);
}

// ---- Messages

// Only the creation message is the list's: mouse and wheel input reach the
// engine through its HostView. The keys stay in the bag (see the header).
BOOL CUserListView::CoreHandleMessage(IVariableParam* message)
{
    WindowMessage read = {};
    if (!ReadWindowMessage(message, &read) || read.message != WM_CREATE)
        return 0;
    CoreHold hold(m_pLifetime);
    return Attach();
}

BOOL CUserListView::Attach()
{
    UILibInfo* context = m_pUILibInfo;
    m_list.SetHost(context ? context->UILib : nullptr, context ? context->LayerManager : nullptr, this);
    m_list.SetLifetimeHold(m_pLifetime);
    if (!m_list.Attach(GetHandle()))
        return 0;
    RECT rect = {};
    GetRect(&rect, 0);
    m_list.SetRect(&rect);
    m_list.SetCount(RowCount());
    return 1;
}

// ---- IListAdapter

// A recycled row keeps the background it was made with; only its text
// changes.
IControl* CUserListView::GetView(int index, int host, IControl* recycled, IUILib* lib)
{
    if (index < 0 || index >= RowCount())
        return nullptr;
    IControl* view = recycled;
    if (!view) {
        VariableParamHolder bag;
        if (!lib || !bag)
            return nullptr;
        bag->SetDword(HostProp::ComponentType, CTYPE_TEXT_ROW);
        bag->SetString(PROP_BACKGROUND, index % 2 == 0 ? kEvenRowBackground : kOddRowBackground);
        const int handle = lib->CreateChild(bag, L"", host);
        if (handle == 0)
            return nullptr;
        view = lib->GetControl(handle);
    }
    if (ITextRow* row = AsTextRow(view))
        row->SetText(m_texts[static_cast<size_t>(index)].c_str());
    return view;
}

int CUserListView::GetItemHeight(int, int)
{
    return kUserListRowHeight;
}

void CUserListView::ReleaseView(IControl* view, IUILib* lib)
{
    if (view && lib)
        lib->DestroyChild(view->GetHandle());
}

void CUserListView::OnItemHoverEnter(int, IControl*) {}
void CUserListView::OnItemHoverLeave(int, IControl*) {}
void CUserListView::OnItemClick(int, IControl*) {}
void CUserListView::OnBeginLayout() {}
void CUserListView::OnEndLayout() {}

// ---- Finalisation

// The engine gives its rows back and destroys its HostView, then the core
// finalises.
void CUserListView::ControlFinalize()
{
    m_list.Detach();
    TCustomImpl::ControlFinalize();
}

// ---- Registration

void RegisterUserListView()
{
    RegisterComponent(UserListViewId, &CreateInstance<CUserListView>, &DescribeUserListView);
}

} // namespace Kavio
