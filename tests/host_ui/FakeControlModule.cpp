// A control module for the host's child-control tests: it exports
// CreateComponent as the library does and makes controls that register
// themselves in the host from their first property bag, as a core does.
// 0x7F000001: a control that registers; 0x7F000002: one that never does.
#include "Fakes.h"

#include <kavio/UILib.h>

#include "host/log/CallLog.h"
#include "tests/support/ControlStub.h"

namespace {

using KavioHost::LogCall;

class FakeControl final : public kvltest::ControlStub {
public:
    FakeControl(int id, bool registers) : m_id(id), m_registers(registers) {}

    int GetComponentID() override { return m_id; }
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

    BOOL Create(int reserved, HWND parent) override
    {
        LogCall(L"FakeControl", L"Create(%d,%d,0x%08X)", m_handle, reserved,
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(parent)));
        return TRUE;
    }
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
    int GetHandle() override { return m_handle; }
    BOOL IsVisible() override { return TRUE; }
    unsigned GetTypeID() override { return static_cast<unsigned>(m_id); }
    const wchar_t* GetInterfaceName() override { return L"IFakeControl"; }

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
