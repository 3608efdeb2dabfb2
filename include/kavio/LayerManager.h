// ILayerManager: the host's register of controls. It issues the handles (0 =
// not registered), keeps each control's name, core and window, the host's
// focus, capture and hover, each handle's layer value and scroll mark, and
// delivers messages and events to a control.
// Binary contract: declaration order is slot order; no virtual destructor.
// `SendMessage` is renamed SendMessageW by <windows.h> in every unit alike.
#pragma once

#include <windows.h>

namespace Kavio {

struct IControl;
struct IControlCore;
struct IVariableParam;

struct ILayerManager {
    virtual void ManagerReserved0() = 0;                                        // 0
    virtual void ManagerReserved1() = 0;                                        // 1
    virtual void ManagerReserved2() = 0;                                        // 2
    virtual void ManagerReserved3() = 0;                                        // 3
    virtual void ManagerReserved4() = 0;                                        // 4
    virtual void ManagerReserved5() = 0;                                        // 5
    virtual void ManagerReserved6() = 0;                                        // 6
    virtual void ManagerReserved7() = 0;                                        // 7
    virtual void ManagerReserved8() = 0;                                        // 8
    virtual void ManagerReserved9() = 0;                                        // 9
    // New handle > 0, or 0 when refused (null control or core). Not owned.
    virtual int RegisterControl(const wchar_t* name, int parent, IControl* control, IControlCore* core) = 0; // 10
    virtual void ManagerReserved11() = 0;                                       // 11
    virtual void ManagerReserved12() = 0;                                       // 12
    virtual void ManagerReserved13() = 0;                                       // 13
    virtual void ManagerReserved14() = 0;                                       // 14
    virtual void ManagerReserved15() = 0;                                       // 15
    virtual void ManagerReserved16() = 0;                                       // 16
    virtual void ManagerReserved17() = 0;                                       // 17
    virtual void ManagerReserved18() = 0;                                       // 18
    virtual HWND GetHWND(int handle) = 0;                                       // 19: the control's own window or 0
    virtual void ManagerReserved20() = 0;                                       // 20
    virtual void ManagerReserved21() = 0;                                       // 21
    virtual void ManagerReserved22() = 0;                                       // 22
    virtual void ManagerReserved23() = 0;                                       // 23
    virtual IControl* GetControl(int handle) = 0;                               // 24: null when unknown
    virtual IControlCore* GetCore(int handle) = 0;                              // 25: null when unknown
    // Copy of at most count - 1 characters, always terminated; answers the
    // length copied, 0 for an unknown handle (buffer then emptied).
    virtual int GetName(int handle, wchar_t* out, int count) = 0;               // 26
    // The names from the root down, joined with '.'.
    virtual int GetFullName(int handle, wchar_t* out, int count) = 0;           // 27
    virtual void ManagerReserved28() = 0;                                       // 28
    virtual void ManagerReserved29() = 0;                                       // 29
    virtual void ManagerReserved30() = 0;                                       // 30
    // 0 clears. A change tells the control that loses the focus (WM_KILLFOCUS,
    // wParam = the new handle) and then the one that gains it (WM_SETFOCUS,
    // wParam = the old handle).
    virtual void SetFocus(int handle) = 0;                                      // 31
    virtual int GetFocus() = 0;                                                 // 32
    virtual void SetCapture(int handle) = 0;                                    // 33: 0 clears
    virtual int GetCapture() = 0;                                               // 34
    virtual void ManagerReserved35() = 0;                                       // 35
    virtual void ManagerReserved36() = 0;                                       // 36
    virtual void ManagerReserved37() = 0;                                       // 37
    virtual void ManagerReserved38() = 0;                                       // 38
    // An event that a control fired; the bag stays the caller's.
    virtual void NotifyEvent(int handle, IVariableParam* args) = 0;             // 39
    // Delivers synchronously to the control's core as a message bag {0: msg
    // int, 1: wParam dword, 2: lParam dword}; answers 1 when a core took it.
    virtual int SendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result, int handle) = 0; // 40
    // Marks (nonzero) or unmarks a control as a scroll target: the wheel goes
    // to the nearest marked control at or above the one under the pointer.
    // 1 done, 0 for an unknown handle. The slot is this project's choice.
    virtual int SetScrollable(int handle, BOOL scrollable) = 0;                 // 41
    virtual void ManagerReserved42() = 0;                                       // 42
    virtual void ManagerReserved43() = 0;                                       // 43
    virtual void ManagerReserved44() = 0;                                       // 44
    virtual void ManagerReserved45() = 0;                                       // 45
    virtual void ManagerReserved46() = 0;                                       // 46
    virtual void ManagerReserved47() = 0;                                       // 47
    virtual void ManagerReserved48() = 0;                                       // 48
    virtual void ManagerReserved49() = 0;                                       // 49
    virtual void ManagerReserved50() = 0;                                       // 50
    virtual void ManagerReserved51() = 0;                                       // 51
    // Where a control with tree rectangle *rect (parent coordinates) has its
    // top-left corner in the layer host that shows it.
    virtual POINT* GetLayerOrigin(POINT* out, int handle, const RECT* rect) = 0; // 52
    virtual HWND GetOwnerHWND(int handle) = 0;                                  // 53: window that shows the control
    virtual RECT* GetScreenRect(RECT* out, int handle) = 0;                     // 54
    virtual void ManagerReserved55() = 0;                                       // 55
    virtual void SetLayerValue(int handle, DWORD value) = 0;                    // 56
    virtual int GetLayerValue(int handle, DWORD* out) = 0;                      // 57: 1 known, 0 unknown
    virtual void ManagerReserved58() = 0;                                       // 58
    virtual void ManagerReserved59() = 0;                                       // 59
    virtual void ManagerReserved60() = 0;                                       // 60
    virtual void ManagerReserved61() = 0;                                       // 61
    virtual void ManagerReserved62() = 0;                                       // 62
    virtual void ManagerReserved63() = 0;                                       // 63
    virtual int GetHover() = 0;                                                 // 64

protected:
    ~ILayerManager() = default;
};

} // namespace Kavio
