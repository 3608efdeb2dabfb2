// A control module for the host's child-control tests: it exports
// CreateComponent as the library does and makes controls that register
// themselves in the host from their first property bag, as a core does.
// 0x7F000001: a control that registers; 0x7F000002: one that never does.
#include "Fakes.h"

#include <kavio/Control.h>
#include <kavio/UILib.h>

#include "host/log/CallLog.h"

namespace {

using KavioHost::LogCall;

class FakeControl final : public Kavio::IControl {
public:
    FakeControl(int id, bool registers) : m_id(id), m_registers(registers) {}

    int GetComponentID() override { return m_id; }
    int GetVersion() override { return 1; }
    void Release(int force) override
    {
        LogCall(L"FakeControl", L"Release(%d,%d)", m_handle, force);
        delete this;
    }
    int GetHostFlag() override { return m_hostFlag; }
    void SetHostFlag(int value) override
    {
        LogCall(L"FakeControl", L"SetHostFlag(%d)", value);
        m_hostFlag = value;
    }
    void Reserved5() override {}
    void Reserved6() override {}
    void Reserved7() override {}

    BOOL Create(int reserved, HWND parent) override
    {
        LogCall(L"FakeControl", L"Create(%d,%d,0x%08X)", m_handle, reserved,
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(parent)));
        return TRUE;
    }
    void SetParent(Kavio::IControl*) override {}
    void SetProperty(Kavio::IVariableParam* bag) override
    {
        auto* info = reinterpret_cast<Kavio::UILibInfo*>(static_cast<uintptr_t>(bag->GetDword(0x300009, 1)));
        int parent = static_cast<int>(bag->GetDword(0x300063, 1));
        wchar_t name[64] = L"";
        bag->GetString(5, name, 64, 1);
        LogCall(L"FakeControl", L"SetProperty(%ls,%d,x=%d)", name, parent, bag->GetInt(0x100001, 0));
        if (!m_registers || !info)
            return;
        m_handle = info->LayerManager->RegisterControl(name, parent, this, &m_core);
        if (parent == 0)
            info->Tree->AddRootNode(m_handle, RECT{});
        else
            info->Tree->AddChildNode(parent, m_handle, RECT{});
    }
    int GetProperty(int) override { return 0; }
    Kavio::IControl* GetParent() override { return nullptr; }
    int GetHandle() override { return m_handle; }
    RECT* GetRect(RECT* out, int) override { *out = RECT{}; return out; }
    BOOL IsVisible() override { return TRUE; }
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
    unsigned GetTypeID() override { return static_cast<unsigned>(m_id); }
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
    const wchar_t* GetInterfaceName() override { return L"IFakeControl"; }
    void Reserved63() override {}
    void Reserved64() override {}

private:
    int m_id;
    bool m_registers;
    int m_handle = 0;
    int m_hostFlag = 0;
    FakeCore m_core;
};

} // namespace

extern "C" __declspec(dllexport) Kavio::IComponent* CreateComponent(int id, unsigned creatorId)
{
    LogCall(L"FakeModule", L"CreateComponent(0x%08X,%u)", static_cast<unsigned>(id), creatorId);
    if (id == 0x7F000001 || id == 0x7F000002)
        return new FakeControl(id, id == 0x7F000001);
    return nullptr;
}
