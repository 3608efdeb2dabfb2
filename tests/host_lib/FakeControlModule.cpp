// A control module for the host's child-control and layout tests: it exports
// CreateComponent and GetSelfDescription as the library does and makes
// controls that register themselves in the host from their first property
// bag, as a core does, and log what reaches them.
// 0x7F000001: a control that registers; 0x7F000002: one that never does.
// The description of 0x7F000001 names five properties and one event.
#include "tests/host_ui/Fakes.h"

#include <kavio/SelfDescription.h>
#include <kavio/UILib.h>

#include "host/log/CallLog.h"
#include "host/ui/HostBag.h"
#include "tests/support/ControlStub.h"

#include <cwchar>
#include <string>

namespace {

using KavioHost::LogCall;

const unsigned kRegisters = 0x7F000001;
const unsigned kNeverRegisters = 0x7F000002;

struct Described {
    unsigned id;
    unsigned valueType;
    const wchar_t* name;
    unsigned kind;
};
const Described kDescribed[] = {
    {0x7F000101, 1, L"Text", Kavio::ItemKindProperty},
    {0x7F000102, 2, L"Count", Kavio::ItemKindProperty},
    {0x7F000103, 3, L"Level", Kavio::ItemKindProperty},
    {0x7F000104, 5, L"Flag", Kavio::ItemKindProperty},
    {0x7F000105, 0, L"Number", Kavio::ItemKindProperty},
    {0x400000 + 42, 1, L"OnPing", Kavio::ItemKindEvent},
};
const int kDescribedCount = sizeof(kDescribed) / sizeof(kDescribed[0]);

class FakeControl final : public kvltest::ControlStub {
public:
    FakeControl(int id, bool registers) : m_id(id), m_registers(registers)
    {
        m_core.onDelivered = [this](const DeliveredMessage& m) {
            LogCall(L"FakeControl", L"%hs(%d,0x%X)", m.slot.c_str(), m_handle, static_cast<unsigned>(m.message));
        };
    }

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
        LogDescribed(bag);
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
    // The keys of the description, as a layout hands them over.
    static void LogDescribed(Kavio::IVariableParam* bag)
    {
        std::wstring text;
        auto add = [&](const wchar_t* item) { text += (text.empty() ? L"" : L",") + std::wstring(item); };
        wchar_t item[160];
        if (const wchar_t* value = bag->GetStringPtr(0x7F000101)) {
            swprintf(item, 160, L"Text=%ls", value);
            add(item);
        }
        if (bag->HasDword(0x7F000102)) {
            swprintf(item, 160, L"Count=%u", bag->GetDword(0x7F000102, 0));
            add(item);
        }
        if (bag->HasBool(0x7F000103)) {
            swprintf(item, 160, L"Level=%u", static_cast<unsigned>(bag->GetBool(0x7F000103, 0)));
            add(item);
        }
        if (bag->HasInt(0x7F000104)) {
            swprintf(item, 160, L"Flag=%d", bag->GetInt(0x7F000104, 0));
            add(item);
        }
        if (bag->HasInt(0x7F000105)) {
            swprintf(item, 160, L"Number=%d", bag->GetInt(0x7F000105, 0));
            add(item);
        }
        if (const wchar_t* value = bag->GetStringPtr(0x400000 + 42)) {
            swprintf(item, 160, L"OnPing=%ls,scripts=%d", value, bag->HasInt(10));
            add(item);
        }
        if (!text.empty())
            LogCall(L"FakeControl", L"Described(%ls)", text.c_str());
    }

    int m_id;
    bool m_registers;
    int m_handle = 0;
    int m_hostFlag = 0;
    FakeCore m_core;
};

class Description final : public Kavio::ISelfDescription {
public:
    Description()
    {
        m_component.size = Kavio::ComponentDescRecordSize;
        m_component.componentId = kRegisters;
        wcsncpy(m_component.name, L"FakeControl", Kavio::DescNameLength - 1);
        for (int i = 0; i < kDescribedCount; ++i) {
            Kavio::ItemDescRecord& item = m_items[i];
            item.size = Kavio::ItemDescRecordSize;
            item.id = kDescribed[i].id;
            item.valueType = kDescribed[i].valueType;
            wcsncpy(item.name, kDescribed[i].name, Kavio::DescNameLength - 1);
            item.kind = kDescribed[i].kind;
        }
    }

    int GetComponentCount() override { return 1; }
    const Kavio::ComponentDescRecord* GetComponent(unsigned index) override
    {
        return index == 0 ? &m_component : nullptr;
    }
    void SelectComponent(unsigned componentId) override { m_selected = componentId == kRegisters; }
    void ClearSelection() override { m_selected = false; }
    int GetItemCount() override { return m_selected ? kDescribedCount : 0; }
    const Kavio::ItemDescRecord* GetItem(unsigned index) override
    {
        return m_selected && index < static_cast<unsigned>(kDescribedCount) ? &m_items[index] : nullptr;
    }

private:
    Kavio::ComponentDescRecord m_component = {};
    Kavio::ItemDescRecord m_items[kDescribedCount] = {};
    bool m_selected = false;
};

} // namespace

extern "C" __declspec(dllexport) Kavio::IComponent* CreateComponent(int id, unsigned creatorId)
{
    LogCall(L"FakeModule", L"CreateComponent(0x%08X,%u)", static_cast<unsigned>(id), creatorId);
    if (static_cast<unsigned>(id) == kRegisters || static_cast<unsigned>(id) == kNeverRegisters)
        return new FakeControl(id, static_cast<unsigned>(id) == kRegisters);
    return nullptr;
}

extern "C" __declspec(dllexport) Kavio::ISelfDescription* GetSelfDescription()
{
    static Description description;
    return &description;
}
