// A control whose every operation does nothing and answers zero, null or an
// empty rectangle (GetVersion answers 1): test controls derive from it and
// override only what they observe or forward.
#pragma once

#include <windows.h>

#include <kavio/Control.h>

namespace kvltest {

class ControlStub : public Kavio::IControl {
public:
    int GetComponentID() override { return 0; }
    int GetVersion() override { return 1; }
    void Release(int) override {}
    int GetHostFlag() override { return 0; }
    void SetHostFlag(int) override {}
    void Reserved5() override {}
    void Reserved6() override {}
    void Reserved7() override {}

    BOOL Create(int, HWND) override { return FALSE; }
    void SetParent(Kavio::IControl*) override {}
    void SetProperty(Kavio::IVariableParam*) override {}
    int GetProperty(Kavio::IVariableParam*) override { return 0; }
    Kavio::IControl* GetParent() override { return nullptr; }
    int GetHandle() override { return 0; }
    RECT* GetRect(RECT* out, int) override
    {
        *out = RECT{};
        return out;
    }
    BOOL IsVisible() override { return FALSE; }
    BOOL IsDisabled() override { return FALSE; }
    void Draw(Kavio::IUICanvas*, int, int) override {}
    void Move3(int, int, int, int) override {}
    void Move2(int, int, int, int) override {}
    int Move(RECT*) override { return 0; }
    void Show(BOOL) override {}
    void Enable(BOOL) override {}
    int Invalidate(int) override { return 0; }
    void SetToolTipText(int) override {}
    void SetFocus() override {}
    int SetCapture() override { return 0; }
    int ReleaseCapture() override { return 0; }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void BringToTop() override {}
    BOOL IsAncestorOf(int) override { return FALSE; }
    void ShowToolTip() override {}
    Kavio::IControl* GetFirstChild() override { return nullptr; }
    Kavio::IControl* GetLastChild() override { return nullptr; }
    Kavio::IControl* GetNextSibling() override { return nullptr; }
    Kavio::IControl* GetPrevSibling() override { return nullptr; }
    void SetZOrder(int) override {}
    void SendUIEvent(int) override {}
    void SetCustomData(int) override {}
    int GetCustomData() override { return 0; }
    void DisableFadeEffect(int) override {}
    int SendLayerMessage(UINT, WPARAM, LPARAM, LRESULT*) override { return 0; }
    int MapPointTo(int, POINT*) override { return 0; }
    int GetDataSource(int, int) override { return 0; }
    int GetName(wchar_t*, int) override { return 0; }
    void GetFullName(wchar_t*, int) override {}
    unsigned GetTypeID() override { return 0; }
    void ResizeByChildren(int) override {}
    void SetCustomCursorID(int) override {}
    int GetRootHandle() override { return 0; }
    int SetAnchor(int, int, int, int, int, int) override { return 0; }
    int RemoveAnchor(int) override { return 0; }
    int ClearAllAnchor() override { return 0; }
    int SetControlSize(int, int, int) override { return 0; }
    void UpdateWidgetPos(int) override {}
    int Clone(int) override { return 0; }
    int SetScriptFunction(int, int) override { return 0; }
    DWORD GetLayerValue() override { return 0; }
    HWND GetHWND() override { return nullptr; }
    void ResizeByChildrenEx(int, int) override {}
    int GetScriptFuncName(int) override { return 0; }
    const wchar_t* GetInterfaceName() override { return L""; }
    void Reserved63() override {}
    void Reserved64() override {}

protected:
    ~ControlStub() = default;
};

} // namespace kvltest
