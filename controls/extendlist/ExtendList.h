// CExtendList: the grid list. Its inner structure, a host scroll view over a
// host container, comes from the host's own layout "ExtendList.kvl", loaded
// under the list with the first bag that finds the host. Every child is built
// from one layout node (ChildKvlFile) inside that container and placed in the
// next cell of a grid of ColumnCount columns of ChildWidth x ChildHeight,
// row by row; the container grows to the rows in use and the scroll view is
// as wide as the grid plus a 15-pixel margin. The list draws nothing, takes
// no pointer and handles no message: scrolling is the scroll view's.
//
// The scroll view, the container and the children are host controls: the
// list sizes and places them through their properties (GetProperty, one key
// changed, SetProperty) and destroys only the children, in Clear. Diagnostics
// go to the debugger output.
//
// Where this differs from a plain reading of the list's rules, on purpose:
// - the grid's sizes are worked out in 64 bits: a child whose cell or whose
//   container would lie beyond the int range is not built, and a scroll-view
//   width beyond it is not set;
// - a layout without the container builds no child (the host would make it a
//   root of its own, outside the list).
#pragma once

#include "controls/extendlist/ExtendListRegistration.h"
#include "framework/core/EventCore.h"
#include "framework/scaffold/CustomImpl.h"

#include <kavio/ExtendList.h>

#include <string>
#include <vector>

namespace Kavio {

class CExtendList final : public TCustomImpl<IExtendList, CExtendList, CEventCore, ExtendListId, 1> {
public:
    CExtendList() = default;
    ~CExtendList() = default;

    // IExtendList
    int AddChild() override; // 65
    int Clear() override;    // 66

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);                     // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);               // IControl 17
    void ControlFinalize();                                           // primary 67, core 62
    BOOL CoreHitTest(int x, int y, int reserved);                     // core 4
    BOOL CoreHandleMessage(IVariableParam* message);                  // core 5
    void CoreInitLayers(RECT* rect);                                  // core 6
    void CoreShowLayers(BOOL show, int fadeMs);                       // core 8
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect); // core 22

private:
    bool LoadOwnLayout(IUILib* lib);
    void ReadOwnProperties(IUILib* lib, IVariableParam* bag);

    // State
    int m_layoutLoaded = 0;
    std::wstring m_childNode;   // ChildKvlFile + the node of its first container
    int m_columnCount = 0;
    std::vector<int> m_children; // built since the last Clear, in order
    int m_containerHandle = 0;   // "ScrollView_1\Container_2" of the own layout
    int m_scrollViewHandle = 0;  // "ScrollView_1"
    int m_nextIndex = 0;         // children placed since the last Clear
    int m_childWidth = 0;
    int m_childHeight = 0;
};

} // namespace Kavio
