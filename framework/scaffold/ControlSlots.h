// The IControl slots 8-64 of every control, in slot order (the header is the slot
// table), between the control interface I and the component part.
//
// Every slot is final, so a control cannot replace one by redeclaring it: the core
// has operations of the same names and signatures (Show, Enable, SetFocus, Draw,
// SetProperty, ...), and one declaration in a control would replace both at once.
// Two tables, two functions: an IControl operation that a control changes has a
// handler (ControlSetProperty, ControlDraw, ControlMove, ControlShow, ControlEnable,
// ControlSetFocus), a plain public member of the control with the slot's arguments
// that hides the default below; the core's operation of the same name stays the
// core's.
//
// Fences: a handler runs inside the slot's fence (framework/component/Fence.h). The
// other slots forward to the core operation of the same name through the control's
// core table, whose slots are fenced (CoreSlots.h), or report "UnImplemented!".
//
// No new virtual operation here: the primary table continues with I's own slots,
// then the component part's ComponentFinalize (N).
#pragma once

#include "framework/component/Fence.h"
#include "framework/component/Reports.h"
#include "framework/scaffold/ControlTable.h"

#include <windows.h>

namespace Kavio {

struct IControl;
struct IVariableParam;
struct IUICanvas;

template <class I, class C, class Core, unsigned ID>
class TControlSlots : public I {
public:
    BOOL Create(int reserved, HWND parent) final { return CoreOf().Create(reserved, parent); } // 8
    void SetParent(IControl* parent) final { CoreOf().SetParent(parent); } // 9
    void SetProperty(IVariableParam* bag) final { Fence(L"SetProperty", [&] { Self().ControlSetProperty(bag); }); } // 10
    int GetProperty(IVariableParam*) final { return Report(L"GetProperty"); } // 11
    IControl* GetParent() final { return CoreOf().GetParent(); } // 12
    int GetHandle() final { return CoreOf().GetHandle(); } // 13
    RECT* GetRect(RECT* out, int kind) final { return CoreOf().GetRect(out, kind); } // 14
    BOOL IsVisible() final { return CoreOf().IsVisible(); } // 15
    BOOL IsDisabled() final { return CoreOf().IsDisabled(); } // 16
    void Draw(IUICanvas* surface, int x, int y) final { Fence(L"Draw", [&] { Self().ControlDraw(surface, x, y); }); } // 17
    void Move3(int, int, int, int) final { Report(L"Move3"); } // 18
    void Move2(int, int, int, int) final { Report(L"Move2"); } // 19
    int Move(RECT* rect) final { return Fence(L"Move", [&] { return Self().ControlMove(rect); }); } // 20
    void Show(BOOL show) final { Fence(L"Show", [&] { Self().ControlShow(show); }); } // 21
    void Enable(BOOL enable) final { Fence(L"Enable", [&] { Self().ControlEnable(enable); }); } // 22
    int Invalidate(int area) final { return CoreOf().Invalidate(area); } // 23
    void SetToolTipText(int) final { Report(L"SetToolTipText"); } // 24
    void SetFocus() final { Fence(L"SetFocus", [&] { Self().ControlSetFocus(); }); } // 25
    int SetCapture() final { return CoreOf().SetCapture(); } // 26
    int ReleaseCapture() final { return CoreOf().ReleaseCapture(); } // 27
    void BeginUpdate() final { CoreOf().BeginUpdate(); } // 28
    void EndUpdate() final { CoreOf().EndUpdate(); } // 29
    void BringToTop() final { CoreOf().BringToTop(); } // 30
    BOOL IsAncestorOf(int handle) final { return CoreOf().IsAncestorOf(handle); } // 31
    void ShowToolTip() final { Report(L"ShowToolTip"); } // 32
    IControl* GetFirstChild() final { return CoreOf().GetFirstChild(); } // 33
    IControl* GetLastChild() final { return CoreOf().GetLastChild(); } // 34
    IControl* GetNextSibling() final { return CoreOf().GetNextSibling(); } // 35
    IControl* GetPrevSibling() final { return CoreOf().GetPrevSibling(); } // 36
    void SetZOrder(int afterHandle) final { CoreOf().SetZOrder(afterHandle); } // 37
    void SendUIEvent(int) final { Report(L"SendUIEvent"); } // 38
    void SetCustomData(int) final { Report(L"SetCustomData"); } // 39
    int GetCustomData() final { return Report(L"GetCustomData"); } // 40
    void DisableFadeEffect(int) final { Report(L"DisableFadeEffect"); } // 41
    int SendLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) final // 42
    {
        return CoreOf().SendLayerMessage(msg, wParam, lParam, result);
    }
    int MapPointTo(int toHandle, POINT* pt) final { return CoreOf().MapPointTo(toHandle, pt); } // 43
    int GetDataSource(int, int) final { return Report(L"GetDataSource"); } // 44
    int GetName(wchar_t* out, int count) final { return CoreOf().GetName(out, count); } // 45
    void GetFullName(wchar_t* out, int count) final { CoreOf().GetFullName(out, count); } // 46
    unsigned GetTypeID() final { return ID; } // 47
    void ResizeByChildren(int) final { Report(L"ResizeByChildren"); } // 48
    void SetCustomCursorID(int) final { Report(L"SetCustomCursorID"); } // 49
    int GetRootHandle() final { return CoreOf().GetRootHandle(); } // 50
    int SetAnchor(int, int, int, int, int, int) final { return Report(L"SetAnchor"); } // 51
    int RemoveAnchor(int) final { return Report(L"RemoveAnchor"); } // 52
    int ClearAllAnchor() final { return Report(L"ClearAllAnchor"); } // 53
    int SetControlSize(int, int, int) final { return Report(L"SetControlSize"); } // 54
    void UpdateWidgetPos(int) final { Report(L"UpdateWidgetPos"); } // 55
    int Clone(int) final { return Report(L"Clone"); } // 56
    int SetScriptFunction(int, int) final { return Report(L"SetScriptFunction"); } // 57
    DWORD GetLayerValue() final { return CoreOf().GetLayerValue(); } // 58
    HWND GetHWND() final { return CoreOf().GetHWND(); } // 59
    void ResizeByChildrenEx(int, int) final { Report(L"ResizeByChildren"); } // 60
    int GetScriptFuncName(int) final { return Report(L"GetScriptFuncName"); } // 61
    const wchar_t* GetInterfaceName() final { return InterfaceNameString(); } // 62
    void Reserved63() final { Report(L"Reserved63"); } // 63
    void Reserved64() final { Report(L"Reserved64"); } // 64

    // The control's interface name, one static pointer per control class.
    static const wchar_t* InterfaceNameString() { return s_interfaceName; }

    // Handlers: the defaults. A control that defines one of these hides it.
    void ControlSetProperty(IVariableParam* bag) { CoreOf().SetProperty(bag); }
    void ControlDraw(IUICanvas* surface, int x, int y) { CoreOf().Draw(surface, x, y); }
    int ControlMove(RECT* rect) { return Self().MoveEx(rect, 0); }
    void ControlShow(BOOL show) { CoreOf().Show(show); }
    void ControlEnable(BOOL enable) { CoreOf().Enable(enable); }
    void ControlSetFocus() { CoreOf().SetFocus(); }

protected:
    TControlSlots() = default;
    ~TControlSlots() = default;

private:
    C& Self() { return static_cast<C&>(*this); }
    Core& CoreOf() { return static_cast<Core&>(Self()); }

    int Report(const wchar_t* operation)
    {
        ReportUnimplemented(Self().ReportSite(), operation);
        return 0;
    }

    template <class Body>
    auto Fence(const wchar_t* operation, Body&& body) -> decltype(body())
    {
        return Fenced(Self().ReportSite(), operation, body);
    }

    static const wchar_t* const s_interfaceName;
};

template <class I, class C, class Core, unsigned ID>
const wchar_t* const TControlSlots<I, C, Core, ID>::s_interfaceName = ControlRow<ID>::value.interfaceName;

} // namespace Kavio
