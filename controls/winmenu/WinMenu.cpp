/*
 * Keeps the menu's item ids in display order and its submenus in a map keyed by item id, and turns
 * the positions callers give into those ids. Insertions meet in Insert, which has the host build a
 * control, lists its id and lays the menu out again; removals destroy an item's submenu before the
 * item itself. Host calls can run code that changes the list, so ids are searched for again after
 * them instead of trusting an earlier position. The private workers add no fence of their own: the
 * public calls wrap them in Fenced, and BuildInitialItems uses them directly.
 */
#include "controls/winmenu/WinMenu.h"

#include "framework/component/Registrars.h"
#include "framework/hostaccess/HostLog.h"

#include <kavio/UILib.h>
#include <kavio/VariableParam.h>

#include <algorithm>

namespace Kavio {

namespace {

int Count(const std::vector<int>& items)
{
    // The log formats print counts with %d, which takes an int; a size_t is wider than that on
    // 64-bit builds.
    return static_cast<int>(items.size());
}

bool IsEmpty(const wchar_t* text)
{
    return !text || !*text;
}

} // namespace

// ---- Items

int CWinMenu::InsertItem(const wchar_t* layout)
{
    return Fenced(ReportSite(), L"InsertItem", 0, [&] { return Insert(static_cast<unsigned>(m_items.size()), layout); });
}

// An empty ItemLayout is not checked here: Insert refuses it like an empty argument and gives 0.
int CWinMenu::InsertDefaultItem()
{
    return Fenced(ReportSite(), L"InsertItem", 0,
                  [&] { return Insert(static_cast<unsigned>(m_items.size()), m_itemLayout.c_str()); });
}

int CWinMenu::InsertItemAt(unsigned pos, const wchar_t* layout)
{
    return Fenced(ReportSite(), L"InsertItem", 0, [&] { return Insert(pos, layout); });
}

int CWinMenu::InsertDefaultItemAt(unsigned pos)
{
    return Fenced(ReportSite(), L"InsertItem", 0, [&] { return Insert(pos, m_itemLayout.c_str()); });
}

// The layout is copied first: the build runs host code, which may change
// ItemLayout, the text a default insertion hands in.
int CWinMenu::Insert(unsigned pos, const wchar_t* layout)
{
    // A position equal to the size is allowed and appends: with 3 items, 3 goes to the end and 4
    // is refused. A caller's -1 arrives as the largest unsigned value and is refused too.
    if (pos > m_items.size()) {
        ControlLogFormat(0, L"[WinMenu] InsertItem Failed, InsertPos(%d) > ItemListSize(%d)", static_cast<int>(pos),
                         Count(m_items));
        return 0;
    }
    if (IsEmpty(layout)) {
        ControlLogFormat(0, L"[WinMenu] InsertItem Failed, item layout=null or path_len=0");
        return 0;
    }
    IUILib* lib = UILib();
    if (!lib) {
        ControlLogFormat(0, L"[WinMenu] InsertItem Failed, UILibInfo == NULL");
        return 0;
    }
    CoreHold hold(m_pLifetime);
    const std::wstring node = layout;
    m_items.reserve(m_items.size() + 1); // the room first: the built item is not lost to a failed insertion
    // The index moves on even when the build fails, and no removal winds it back, so a later item
    // does not reuse the number of an earlier one.
    const int id = lib->RestoreFromXMLNode(m_nHandle, node.c_str(), m_nextItemIndex++, 1);
    if (id == 0) {
        ControlLogFormat(0, L"[WinMenu] InsertItem Failed, RestoreFromXMLNode(%s) Failed", node.c_str());
        return 0;
    }
    // The build ran host code: the list may have changed meanwhile.
    m_items.insert(m_items.begin() + std::min<size_t>(pos, m_items.size()), id);
    RelayoutItems();
    return id;
}

int CWinMenu::RemoveItem(unsigned pos)
{
    return Fenced(ReportSite(), L"RemoveItem", 0, [&] {
        IUILib* lib = UILib();
        if (!lib) {
            ControlLogFormat(0, L"[WinMenu] RemoveItem Failed, UILibInfo == NULL");
            return 0;
        }
        if (pos >= m_items.size()) {
            ControlLogFormat(0, L"[WinMenu] RemoveItem Failed, Pos(%d) >= ItemListSize(%d)", static_cast<int>(pos),
                             Count(m_items));
            return 0;
        }
        const int id = ItemId(pos);
        if (id == 0) {
            ControlLogFormat(0, L"[WinMenu] RemoveItem Failed, Item Control not exist, idx=%d", static_cast<int>(pos));
            return 0;
        }
        CoreHold hold(m_pLifetime);
        DestroySubMenuOf(id);
        lib->DestroyChild(id);
        // The id is looked up again because destroying may have run host code that changed the
        // list. Removing position 1 of {7, 8, 9} destroys 8; if 7 went meanwhile, the list is {8,
        // 9} and erasing position 1 would drop 9 instead.
        const auto listed = std::find(m_items.begin(), m_items.end(), id);
        if (listed != m_items.end())
            m_items.erase(listed);
        RelayoutItems();
        return 1;
    });
}

int CWinMenu::RemoveAll()
{
    return Fenced(ReportSite(), L"RemoveAll", 0, [&] { return DoRemoveAll(); });
}

int CWinMenu::DoRemoveAll()
{
    IUILib* lib = UILib();
    if (!lib) {
        ControlLogFormat(0, L"[WinMenu] RemoveAll Failed, UILibInfo == NULL");
        return 0;
    }
    CoreHold hold(m_pLifetime);
    // Index and size are read anew on each pass; an iterator kept across DestroyChild could be
    // left invalid by host code that changes the list.
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int id = m_items[i];
        if (id == 0) {
            ControlLogFormat(0, L"[WinMenu] RemoveAll Failed, Item Control not exist, idx=%d", static_cast<int>(i));
            continue;
        }
        DestroySubMenuOf(id);
        lib->DestroyChild(id);
    }
    m_items.clear();
    // With nothing listed, the layout shrinks the menu to its margins: left 4, right 4, top 6 and
    // bottom 6 give 8 by 12.
    RelayoutItems();
    return 1;
}

int CWinMenu::GetItemCount()
{
    return Count(m_items);
}

int CWinMenu::GetSubRootIDByIndex(unsigned pos)
{
    return ItemId(pos);
}

// Returns 0 for a position out of range, which callers can tell from an item because Insert never
// lists a 0. The log line names GetSubRootIDByIndex whichever method asked.
int CWinMenu::ItemId(unsigned pos)
{
    if (pos >= m_items.size()) {
        ControlLogFormat(0, L"[WinMenu] GetSubRootIDByIndex Failed, Pos(%d) >= ItemListSize(%d)",
                         static_cast<int>(pos), Count(m_items));
        return 0;
    }
    return m_items[pos];
}

int CWinMenu::GetIndexBySubRootID(int id)
{
    const auto found = std::find(m_items.begin(), m_items.end(), id);
    // Not found is -1 and not 0, since 0 is the position of the first item.
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

// ---- Submenus

IControl* CWinMenu::AppendSubMenu(unsigned pos, const wchar_t* layout, int direction)
{
    return Fenced(ReportSite(), L"AppendSubMenu", static_cast<IControl*>(nullptr), [&]() -> IControl* {
        if (pos >= m_items.size()) {
            ControlLogFormat(0, L"[WinMenu] AppendSubMenu Failed, Pos(%d) >= ItemListSize(%d)", static_cast<int>(pos),
                             Count(m_items));
            return nullptr;
        }
        if (IsEmpty(layout)) {
            ControlLogFormat(0, L"[WinMenu] AppendSubMenu Failed, menu_layout=null or path_len=0");
            return nullptr;
        }
        IUILib* lib = UILib();
        if (!lib) {
            ControlLogFormat(0, L"[WinMenu] AppendSubMenu Failed, UILibInfo == NULL");
            return nullptr;
        }
        const int itemId = ItemId(pos);
        if (itemId == 0) {
            ControlLogFormat(0, L"[WinMenu] AppendSubMenu Failed, Item Control not exist, idx=%d", static_cast<int>(pos));
            return nullptr;
        }
        // One submenu per item: a second call returns the submenu already there and ignores the
        // new layout and direction. To replace it, call RemoveSubMenu first.
        if (const SubMenuRecord* existing = RecordOf(itemId)) {
            ControlLogFormat(0, L"[WinMenu] AppendSubMenu Failed, SubMenu already exist, idx=%d", static_cast<int>(pos));
            return existing->submenu;
        }
        CoreHold hold(m_pLifetime);
        const std::wstring node = layout;
        const int handle = lib->RestoreFromXMLNode(m_nHandle, node.c_str(), m_nextSubMenuIndex++, 1);
        if (handle == 0) {
            ControlLogFormat(0, L"[WinMenu] AppendSubMenu Failed, RestoreFromXMLNode(%s) Failed", node.c_str());
            return nullptr;
        }
        IControl* submenu = lib->GetControl(handle);
        if (!submenu) {
            ControlLogFormat(0, L"[WinMenu] AppendSubMenu Failed, Menu ptr=NULL");
            return nullptr;
        }
        // Keyed by item id and not by position, so the record stays with its item when insertions
        // or removals shift the list.
        m_subMenus.emplace(itemId, SubMenuRecord{itemId, submenu, direction});
        // A submenu that took the focus when it was made would, once hidden,
        // leave the focus nowhere, and the menu would close.
        if (FocusInside(submenu, lib->GetFocusedHandle()))
            SetFocus();
        // Stays hidden until ShowSubMenu has moved it beside its item.
        submenu->Show(FALSE);
        return submenu;
    });
}

int CWinMenu::RemoveSubMenu(unsigned pos)
{
    return Fenced(ReportSite(), L"RemoveSubMenu", 0, [&] { return DoRemoveSubMenu(pos); });
}

int CWinMenu::DoRemoveSubMenu(unsigned pos)
{
    // Checked before anything changes: DestroySubMenuOf drops the record first, so going on
    // without the library would forget a submenu that still exists.
    if (!UILib()) {
        ControlLogFormat(0, L"[WinMenu] RemoveSubMenu Failed, UILibInfo == NULL");
        return 0;
    }
    if (pos >= m_items.size()) {
        ControlLogFormat(0, L"[WinMenu] RemoveSubMenu Failed, Pos(%d) >= ItemListSize(%d)", static_cast<int>(pos),
                         Count(m_items));
        return 0;
    }
    const int itemId = ItemId(pos);
    if (itemId == 0) {
        ControlLogFormat(0, L"[WinMenu] RemoveSubMenu Failed, Item Control not exist, idx=%d", static_cast<int>(pos));
        return 0;
    }
    if (!RecordOf(itemId)) {
        ControlLogFormat(2, L"[WinMenu] RemoveSubMenu Failed, Item have no SubMenu, idx=%d", static_cast<int>(pos));
        return 0;
    }
    DestroySubMenuOf(itemId);
    return 1;
}

// The record goes before the submenu does: nothing that runs while the host
// destroys it finds a submenu that is half gone.
void CWinMenu::DestroySubMenuOf(int itemId)
{
    // Finding no record is normal here, as RemoveItem and DoRemoveAll call this for items without
    // a submenu too.
    const auto record = m_subMenus.find(itemId);
    if (record == m_subMenus.end())
        return;
    // Copied out before the erase, which invalidates the iterator.
    IControl* submenu = record->second.submenu;
    m_subMenus.erase(record);
    IUILib* lib = UILib();
    if (!submenu || !lib)
        return;
    CoreHold hold(m_pLifetime);
    lib->DestroyChild(submenu->GetHandle());
}

IControl* CWinMenu::GetSubMenu(unsigned pos)
{
    return Fenced(ReportSite(), L"GetSubMenu", static_cast<IControl*>(nullptr), [&]() -> IControl* {
        const int itemId = ItemId(pos);
        // A position out of range also ends in the branch below, so it logs two lines: ItemId's
        // own and this one.
        if (itemId == 0) {
            ControlLogFormat(0, L"[WinMenu] GetSubMenu Failed, Item Control not exist, idx=%d", static_cast<int>(pos));
            return nullptr;
        }
        const SubMenuRecord* record = RecordOf(itemId);
        if (!record) {
            ControlLogFormat(2, L"[WinMenu] GetSubMenu Failed, Item have no SubMenu, idx=%d", static_cast<int>(pos));
            return nullptr;
        }
        return record->submenu;
    });
}

// The pointer leads into the map: adding other records leaves it valid, erasing this one does not.
// Ask again after a call that may run host code, as ShowSubMenu does after its move.
const CWinMenu::SubMenuRecord* CWinMenu::RecordOf(int itemId) const
{
    const auto found = m_subMenus.find(itemId);
    return found == m_subMenus.end() ? nullptr : &found->second;
}

// ---- Properties, creation and finalisation

void CWinMenu::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    // A null string clears the default layout, and default insertions are then refused until a new
    // one is set.
    if (bag->HasString(PROP_WM_ITEM_LAYOUT)) {
        const wchar_t* layout = bag->GetStringPtr(PROP_WM_ITEM_LAYOUT);
        m_itemLayout = layout ? layout : L"";
    }
    const struct {
        unsigned id;
        int* field;
    } numbers[] = {
        {PROP_WM_INIT_ITEM_COUNT, &m_initItemCount}, {PROP_WM_SUBMENU_SPACE, &m_subMenuSpace},
        {PROP_WM_LEFT_SPACE, &m_leftSpace},          {PROP_WM_RIGHT_SPACE, &m_rightSpace},
        {PROP_WM_TOP_SPACE, &m_topSpace},            {PROP_WM_BOTTOM_SPACE, &m_bottomSpace},
        {PROP_WM_ITEM_SPACE, &m_itemSpace},
    };
    // A bag may carry just some of the ids; the fields of the others keep their values. The
    // numbers are only stored here: the spaces are read when RelayoutItems or ShowSubMenu next
    // runs.
    for (const auto& number : numbers) {
        if (bag->HasInt(number.id))
            *number.field = bag->GetInt(number.id, 1);
    }
}

// The items of InitItemCount, at window creation. Each insertion repeats the
// same build, so the first one that fails ends them.
void CWinMenu::BuildInitialItems()
{
    // Leaving here keeps the items already listed; past this point they are destroyed before the
    // new ones are built.
    if (m_initItemCount <= 0 || !UILib())
        return;
    DoRemoveAll();
    m_items.clear();
    for (int i = 0; i < m_initItemCount; ++i) {
        if (Insert(static_cast<unsigned>(m_items.size()), m_itemLayout.c_str()) == 0)
            break;
    }
}

void CWinMenu::ControlShow(BOOL show)
{
    // Showing and focusing can both run host code, so the hold spans the two. The focus is taken
    // after showing because the menu hides when the focus leaves it, which it can only do once it
    // has been there.
    CoreHold hold(m_pLifetime);
    Show(show);
    if (show)
        SetFocus();
}

void CWinMenu::ControlFinalize()
{
    // Unsubscribes before the base finalises, while the handle is still the menu's; the listener
    // is a plain pointer to this object, and one left behind would receive events for a finalised
    // menu.
    if (IUILib* lib = UILib())
        lib->RemoveUIEventListener(m_nHandle, static_cast<IUILibEvent*>(this));
    TCustomImpl::ControlFinalize();
}

// ---- Registration

void RegisterWinMenu()
{
    // WinMenuId must be the same id that CWinMenu gives TCustomImpl and that DescribeWinMenu
    // describes.
    RegisterComponent(WinMenuId, &CreateInstance<CWinMenu>, &DescribeWinMenu);
}

} // namespace Kavio
