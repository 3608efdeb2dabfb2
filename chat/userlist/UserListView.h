// CUserListView: a windowless list of one-line text rows, 24 pixels high,
// on the virtual-list engine (chat/list). It keeps the row texts and answers
// the engine with host text rows (290), grey for even rows and white for odd
// ones; the engine makes the rows only for what is visible. It starts with
// the 10000 rows "0" to "9999"; AddItem appends more.
//
// Differences from a plain reading of the list's contract, on purpose:
// - the rectangle the control has when its creation message arrives is
//   handed to the engine then: the HostView did not exist before, and the
//   list would stay empty until the control moved;
// - a property bag sets only the scroll-bar properties it carries: a bag
//   without them keeps the configured bar (its images, width and step);
// - the scroll-bar numbers are taken from either numeric map of the bag: the
//   description gives them value type 2 (a layout stores a dword), while a
//   host may store the floating flag as an int;
// - finalisation detaches the engine, so that no host listener is left
//   pointing into the freed control;
// - message keys are read in place, not taken out of the bag: the event core
//   dispatches the same bag afterwards.
#pragma once

#include "chat/list/ListAdapter.h"
#include "chat/list/SimpleList.h"
#include "chat/userlist/UserListRegistration.h"
#include "framework/core/EventCore.h"
#include "framework/scaffold/CustomImpl.h"

#include <kavio/UserListView.h>

#include <string>
#include <vector>

namespace Kavio {

class CUserListView final
    : public TCustomImpl<IUserListView, CUserListView, CEventCore, UserListViewId, 1>,
      public IListAdapter {
public:
    CUserListView();
    ~CUserListView() = default;

    // IUserListView
    void AddItem(int reserved1, int reserved2, const wchar_t* text) override; // 65

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);                     // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);               // IControl 17
    void ControlFinalize();                                           // primary 66, core 62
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

    int RowCount() const { return static_cast<int>(m_texts.size()); }
    const CSimpleList& List() const { return m_list; }

private:
    BOOL Attach();

    // Destroyed in reverse order: the row texts, then the engine.
    CSimpleList m_list;
    std::vector<std::wstring> m_texts;
};

} // namespace Kavio
