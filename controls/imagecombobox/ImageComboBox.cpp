// The image combo box: its parts, the list operations it passes on, the
// button and the list's events, drawing, creation and finalisation.
#include "controls/imagecombobox/ImageComboBox.h"

#include "controls/common/Hosted.h"
#include "controls/imagelist/ImageListRegistration.h"
#include "framework/bag/VariableParamHolder.h"
#include "framework/component/Registrars.h"

#include <kavio/VariableParam.h>

namespace Kavio {

namespace {

constexpr UINT kFirstMouseMessage = 0x200, kLastMouseMessage = 0x20E;

} // namespace

// ---- Properties

void CImageComboBox::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    const struct {
        unsigned id;
        Part& part;
        LONG POINT::*coordinate;
    } offsets[] = {
        {PROP_ICB_EDIT_X_OFFSET, m_edit, &POINT::x},   {PROP_ICB_EDIT_Y_OFFSET, m_edit, &POINT::y},
        {PROP_ICB_BUTTON_X_OFFSET, m_button, &POINT::x}, {PROP_ICB_BUTTON_Y_OFFSET, m_button, &POINT::y},
        {PROP_ICB_LIST_X_OFFSET, m_list, &POINT::x},   {PROP_ICB_LIST_Y_OFFSET, m_list, &POINT::y},
    };
    for (const auto& offset : offsets) {
        if (!bag->HasDword(offset.id))
            continue;
        offset.part.offset.*offset.coordinate = static_cast<int>(bag->GetDword(offset.id, 1));
        if (Live(offset.part))
            Place(offset.part);
    }
    const struct {
        unsigned id;
        Part& part;
    } layouts[] = {
        {PROP_ICB_EDIT_LAYOUT_PATH, m_edit},
        {PROP_ICB_BUTTON_LAYOUT_PATH, m_button},
        {PROP_ICB_LIST_LAYOUT_PATH, m_list},
    };
    for (const auto& layout : layouts) {
        if (!bag->HasString(layout.id))
            continue;
        if (const wchar_t* text = bag->GetStringPtr(layout.id))
            layout.part.layoutPath = text;
    }
}

// ---- The list operations

IImageList* CImageComboBox::List() const
{
    return static_cast<IImageList*>(Live(m_list));
}

// The host may destroy a part without the combo box: a part counts only
// while the host still has it.
IControl* CImageComboBox::Live(const Part& part) const
{
    return part.control && IsStillHosted(Lib(), part.handle, part.control) ? part.control : nullptr;
}

void CImageComboBox::SetItemCount(unsigned count)
{
    if (IImageList* list = List())
        list->SetItemCount(count);
}

int CImageComboBox::GetItemCount()
{
    IImageList* list = List();
    return list ? list->GetItemCount() : 0;
}

int CImageComboBox::GetItemID(unsigned index)
{
    IImageList* list = List();
    return list ? list->GetItemID(index) : 0;
}

int CImageComboBox::GetItemIndex(int id)
{
    IImageList* list = List();
    return list ? list->GetItemIndex(id) : -1;
}

int CImageComboBox::GetEditID()
{
    IControl* edit = Live(m_edit);
    return edit ? edit->GetHandle() : 0;
}

int CImageComboBox::GetButtonID()
{
    IControl* button = Live(m_button);
    return button ? button->GetHandle() : 0;
}

int CImageComboBox::InsertItem(unsigned index, const wchar_t* layoutPath)
{
    IImageList* list = List();
    return list ? list->InsertItem(index, layoutPath) : 0;
}

// One item of the list's own item layout: the list part's layout would build
// a whole list inside the list.
int CImageComboBox::InsertDefaultItem(unsigned index)
{
    IImageList* list = List();
    return list ? list->InsertDefaultItem(index) : 0;
}

bool CImageComboBox::RemoveItem(unsigned index)
{
    IImageList* list = List();
    return list ? list->RemoveItem(index) : false;
}

bool CImageComboBox::Reserved74(int value)
{
    IImageList* list = List();
    return list ? list->Reserved72(value) : false;
}

int CImageComboBox::GetSelectedIndex()
{
    IImageList* list = List();
    return list ? list->GetSelectedIndex() : -1;
}

// ---- The parts

int CImageComboBox::LoadPart(const std::wstring& layoutPath)
{
    IUILib* lib = Lib();
    return lib && m_nHandle != 0 ? lib->LoadLayout(m_nHandle, layoutPath.c_str(), 1) : 0;
}

// The part's left-top corner at its offset, its size kept.
void CImageComboBox::Place(Part& part)
{
    RECT r = {};
    part.control->GetRect(&r, 0);
    OffsetRect(&r, part.offset.x - r.left, part.offset.y - r.top);
    part.control->Move(&r);
}

void CImageComboBox::Listen(Part& part)
{
    if (IUILib* lib = Lib()) {
        lib->AddUIEventListener(part.handle, static_cast<IUILibEvent*>(this));
        part.listened = true;
    }
}

// Each part once; a part that fails to load, or a list part that is no image
// list, is left out. The list starts hidden.
void CImageComboBox::OnCreate()
{
    IUILib* lib = Lib();
    if (m_bCreated || !lib)
        return;
    m_bCreated = true;
    m_edit.handle = LoadPart(m_edit.layoutPath);
    if (!StillHosted())
        return;
    if (m_edit.handle != 0 && (m_edit.control = lib->GetControl(m_edit.handle)))
        Place(m_edit);

    m_button.handle = LoadPart(m_button.layoutPath);
    if (!StillHosted())
        return;
    if (m_button.handle != 0 && (m_button.control = lib->GetControl(m_button.handle))) {
        Place(m_button);
        Listen(m_button);
    }

    m_list.handle = LoadPart(m_list.layoutPath);
    if (!StillHosted())
        return;
    IControl* list = m_list.handle != 0 ? lib->GetControl(m_list.handle) : nullptr;
    if (list && list->GetTypeID() == ImageListId) {
        m_list.control = list;
        Place(m_list);
        Listen(m_list);
        list->Show(FALSE);
    }
}

// ---- The part sink

void CImageComboBox::HandleUIEvent(int handle, IVariableParam* bag)
{
    if (handle == 0 || !bag)
        return;
    CoreHold hold(m_pLifetime);
    switch (bag->GetInt(EVENTKEY_TYPE, 0)) {
    case UIEVENT_IL_ITEM_SELECT:
        if (handle == m_list.handle)
            OnListSelect(bag->GetInt(IL_KEY_ITEM_ID, 0));
        return;
    case UIEVENT_IL_LOSE_FOCUS:
        if (handle == m_list.handle)
            OnListLostFocus();
        return;
    case UIEVENT_MESSAGE: {
        const UINT message = static_cast<UINT>(bag->GetInt(MSGKEY_MESSAGE, 0));
        if (message < kFirstMouseMessage || message > kLastMouseMessage || !m_pUILibInfo || !m_pUILibInfo->Tree
            || !m_pUILibInfo->LayerManager || handle != m_button.handle || !Live(m_button))
            return;
        if (message == WM_LBUTTONDOWN)
            OnButtonPress();
        else if (message == WM_LBUTTONUP)
            OnButtonRelease();
        return;
    }
    default:
        return;
    }
}

// A press whose release never came leaves nothing behind for this click.
void CImageComboBox::OnButtonPress()
{
    if (m_bButtonPressed)
        m_bClosedByButtonFocus = false;
    IControl* list = Live(m_list);
    m_bOpenAtPress = (list && list->IsVisible()) || m_bClosedByButtonFocus;
    m_bClosedByButtonFocus = false;
    m_bButtonPressed = true;
}

// A list that was open when the click began stays closed; otherwise the
// release opens or closes it.
void CImageComboBox::OnButtonRelease()
{
    const bool close = m_bOpenAtPress || m_bClosedByButtonFocus;
    m_bButtonPressed = m_bOpenAtPress = m_bClosedByButtonFocus = false;
    IControl* list = Live(m_list);
    if (!list)
        return;
    const bool visible = list->IsVisible() != 0;
    if (close) {
        if (visible)
            list->Show(FALSE);
        return;
    }
    list->Show(visible ? FALSE : TRUE);
}

void CImageComboBox::OnListSelect(int itemId)
{
    if (IControl* list = Live(m_list)) {
        list->Show(FALSE);
        if (!StillHosted())
            return;
    }
    if (!Lib())
        return;
    VariableParamHolder bag;
    if (bag) {
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_ICB_ITEM_SELECT);
        bag->SetInt(IL_KEY_ITEM_ID, itemId);
    }
    FireEvent(UIEVENT_ICB_ITEM_SELECT, bag, ICB_EVENT_ITEM_SELECT, L"oii", ScriptObject(), m_nHandle, itemId);
}

// The focus may have gone to the button in the middle of its click.
void CImageComboBox::OnListLostFocus()
{
    IControl* list = Live(m_list);
    if (!list)
        return;
    list->Show(FALSE);
    IUILib* lib = Lib();
    if (!lib || !StillHosted())
        return;
    IControl* button = Live(m_button);
    const int focus = lib->GetFocusedHandle();
    if (button && focus != 0 && (focus == m_button.handle || button->IsAncestorOf(focus)))
        m_bClosedByButtonFocus = true;
}

// ---- Drawing

// Edit, button, list, each at its offset, visible or not.
void CImageComboBox::ControlDraw(IUICanvas* surface, int x, int y)
{
    for (const Part* part : {&m_edit, &m_button, &m_list}) {
        if (IControl* control = Live(*part))
            control->Draw(surface, x + part->offset.x, y + part->offset.y);
    }
}

// ---- Messages and the core

BOOL CImageComboBox::CoreHandleMessage(IVariableParam* message)
{
    WindowMessage read = {};
    if (IsFinalizing() || !ReadWindowMessage(message, &read) || read.message != WM_CREATE)
        return 0;
    CoreHold hold(m_pLifetime);
    OnCreate();
    return 1;
}

// The parts stay the host's; only the part sink's subscriptions go, by handle.
void CImageComboBox::ControlFinalize()
{
    IUILib* lib = Lib();
    for (Part* part : {&m_button, &m_list}) {
        if (lib && part->listened)
            lib->RemoveUIEventListener(part->handle, static_cast<IUILibEvent*>(this));
        part->listened = false;
        part->control = nullptr;
    }
    m_edit.control = nullptr;
}

BOOL CImageComboBox::CoreHitTest(int, int, int)
{
    return 0;
}

void CImageComboBox::CoreInitLayers(RECT*) {}

void CImageComboBox::CoreShowLayers(BOOL show, int fadeMs)
{
    CLayerCore::ShowLayers(show, fadeMs);
}

void CImageComboBox::CoreOnRectChanged(const RECT*, const RECT*) {}

// ---- Helpers

// After a call-out: the host still has the combo box and no release waits.
bool CImageComboBox::StillHosted()
{
    return !ReleasePending() && IsStillHosted(Lib(), m_nHandle, static_cast<IControl*>(this));
}

// ---- Registration

void RegisterImageComboBox()
{
    RegisterComponent(ImageComboBoxId, &CreateInstance<CImageComboBox>, &DescribeImageComboBox);
}

} // namespace Kavio
