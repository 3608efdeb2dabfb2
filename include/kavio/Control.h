// IControl: the interface through which the host drives any control of the library.
// Binary contract: slots 0-7 are IComponent's, 8-64 follow in declaration order.
// A control interface (IChatView, ...) derives from it and continues at slot 65.
// Operations that no control offers take their stack words and ignore them.
#pragma once

#include <kavio/Component.h>

#include <windows.h>

namespace Kavio {

struct IVariableParam;
struct IUICanvas;

struct IControl : IComponent {
    virtual BOOL Create(int reserved, HWND parent) = 0;                     // 8
    virtual void SetParent(IControl* parent) = 0;                           // 9
    virtual void SetProperty(IVariableParam* bag) = 0;                      // 10
    // Fills the bag with the control's current properties; 1 when filled, 0
    // otherwise (the library's controls do not offer it and answer 0).
    virtual int GetProperty(IVariableParam* bag) = 0;                       // 11
    virtual IControl* GetParent() = 0;                                      // 12
    virtual int GetHandle() = 0;                                            // 13
    virtual RECT* GetRect(RECT* out, int kind) = 0;                         // 14
    virtual BOOL IsVisible() = 0;                                           // 15
    virtual BOOL IsDisabled() = 0;                                          // 16
    virtual void Draw(IUICanvas* surface, int x, int y) = 0;                // 17
    virtual void Move3(int, int, int, int) = 0;                             // 18
    virtual void Move2(int, int, int, int) = 0;                             // 19
    virtual int Move(RECT* rect) = 0;                                       // 20
    virtual void Show(BOOL show) = 0;                                       // 21
    virtual void Enable(BOOL enable) = 0;                                   // 22
    virtual int Invalidate(int area) = 0;                                   // 23
    virtual void SetToolTipText(int) = 0;                                   // 24
    virtual void SetFocus() = 0;                                            // 25
    virtual int SetCapture() = 0;                                           // 26
    virtual int ReleaseCapture() = 0;                                       // 27
    virtual void BeginUpdate() = 0;                                         // 28
    virtual void EndUpdate() = 0;                                           // 29
    virtual void BringToTop() = 0;                                          // 30
    virtual BOOL IsAncestorOf(int handle) = 0;                              // 31
    virtual void ShowToolTip() = 0;                                         // 32
    virtual IControl* GetFirstChild() = 0;                                  // 33
    virtual IControl* GetLastChild() = 0;                                   // 34
    virtual IControl* GetNextSibling() = 0;                                 // 35
    virtual IControl* GetPrevSibling() = 0;                                 // 36
    virtual void SetZOrder(int afterHandle) = 0;                            // 37
    virtual void SendUIEvent(int) = 0;                                      // 38
    virtual void SetCustomData(int) = 0;                                    // 39
    virtual int GetCustomData() = 0;                                        // 40
    virtual void DisableFadeEffect(int) = 0;                                // 41
    virtual int SendLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0; // 42
    virtual int MapPointTo(int toHandle, POINT* pt) = 0;                    // 43
    virtual int GetDataSource(int, int) = 0;                                // 44
    virtual int GetName(wchar_t* out, int count) = 0;                       // 45
    virtual void GetFullName(wchar_t* out, int count) = 0;                  // 46
    virtual unsigned GetTypeID() = 0;                                       // 47
    virtual void ResizeByChildren(int) = 0;                                 // 48
    virtual void SetCustomCursorID(int) = 0;                                // 49
    virtual int GetRootHandle() = 0;                                        // 50
    virtual int SetAnchor(int, int, int, int, int, int) = 0;                // 51
    virtual int RemoveAnchor(int) = 0;                                      // 52
    virtual int ClearAllAnchor() = 0;                                       // 53
    virtual int SetControlSize(int, int, int) = 0;                          // 54
    virtual void UpdateWidgetPos(int) = 0;                                  // 55
    virtual int Clone(int) = 0;                                             // 56
    virtual int SetScriptFunction(int, int) = 0;                            // 57
    virtual DWORD GetLayerValue() = 0;                                      // 58
    virtual HWND GetHWND() = 0;                                             // 59
    virtual void ResizeByChildrenEx(int, int) = 0;                          // 60
    virtual int GetScriptFuncName(int) = 0;                                 // 61
    virtual const wchar_t* GetInterfaceName() = 0;                          // 62
    virtual void Reserved63() = 0;                                          // 63
    virtual void Reserved64() = 0;                                          // 64

protected:
    ~IControl() = default;
};

} // namespace Kavio
