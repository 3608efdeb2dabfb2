// A stand-in host whose control module is KVLCustom.dll, set up as a host
// sets the library up: the factory module handed over, releases allowed.
// The library's controls are made through IUILib::CreateChild and driven
// through their slots; the module's self-description is read through its
// export. Shared by the tests of the controls on the virtual list.
#pragma once

#include "host/factory/KavFactControl.h"
#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/ControlModule.h"
#include "tests/support/FactoryExport.h"
#include "tests/support/SlotCall.h"

#include <kavio/Control.h>
#include <kavio/LayerManager.h>
#include <kavio/UILib.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace listtest {

// The factory module stays loaded: the library keeps its factory pointer.
inline HMODULE FactoryModule()
{
    static HMODULE module = LoadLibraryW(L"KavFact.dll");
    return module;
}

inline void SetFactorySwitch(int which, int on)
{
    if (auto set = kvltest::FactoryExport<KavFactSetSwitchProc>("KavFactSetSwitch"))
        set(which, on);
}

class LibraryHost {
public:
    LibraryHost(int width, int height) : m_host(width, height)
    {
        EXPECT_NE(FactoryModule(), nullptr);
        if (auto reset = kvltest::FactoryExport<KavFactResetProc>("KavFactReset"))
            reset();
        EXPECT_TRUE(m_host.LoadControlModule(L"KVLCustom.dll"));
        EXPECT_TRUE(kvltest::HandOverFactory(m_host.ControlModule(), FactoryModule()));
        KavioHost::ClearCallLog();
    }

    KavioHost::Host& Host() { return m_host; }
    Kavio::IUILib* Lib() { return m_host.UILib(); }

    template <class Fn>
    Fn Export(const char* name)
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_host.ControlModule(), name)));
    }

    // A control of the module, made by the host with `bag`'s properties.
    int Make(unsigned type, const wchar_t* name, int parent, RECT rect, Kavio::IVariableParam* extra = nullptr)
    {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        if (extra)
            extra->CopyAllTo(bag.get(), 0);
        bag->SetDword(0x100000, type);
        bag->SetInt(0x100001, rect.left);
        bag->SetInt(0x100002, rect.top);
        bag->SetInt(0x100003, rect.right - rect.left);
        bag->SetInt(0x100004, rect.bottom - rect.top);
        return Lib()->CreateChild(bag.get(), name, parent);
    }

    // The self-description records of one component as the host reads them.
    struct Item {
        unsigned id;
        unsigned valueType;
        std::wstring name;
        unsigned kind;
        std::wstring typeName;
        std::wstring defaultText;
        bool operator==(const Item& o) const
        {
            return id == o.id && valueType == o.valueType && name == o.name && kind == o.kind &&
                   typeName == o.typeName && defaultText == o.defaultText;
        }
    };
    struct Description {
        std::wstring name;
        std::wstring category;
        std::vector<Item> items;
    };
    Description Describe(unsigned componentId)
    {
        using kvltest::CallSlot;
        enum { GetComponentCount = 0, GetComponent = 1, SelectComponent = 2, ClearSelection = 3, GetItemCount = 4, GetItem = 5 };
        Description out;
        void* description = Export<void* (*)()>("GetSelfDescription")();
        if (!description)
            return out;
        for (int i = 0; i < CallSlot<int>(description, GetComponentCount); ++i) {
            const auto* record = CallSlot<const BYTE*>(description, GetComponent, static_cast<unsigned>(i));
            if (record && *reinterpret_cast<const unsigned*>(record + 4) == componentId) {
                EXPECT_EQ(*reinterpret_cast<const unsigned*>(record), 264u);
                out.name = reinterpret_cast<const wchar_t*>(record + 8);
                out.category = reinterpret_cast<const wchar_t*>(record + 136);
            }
        }
        CallSlot<void>(description, SelectComponent, componentId);
        for (int i = 0; i < CallSlot<int>(description, GetItemCount); ++i) {
            const auto* item = CallSlot<const BYTE*>(description, GetItem, static_cast<unsigned>(i));
            EXPECT_EQ(*reinterpret_cast<const unsigned*>(item), 1184u);
            out.items.push_back(Item{*reinterpret_cast<const unsigned*>(item + 4),
                                     *reinterpret_cast<const unsigned*>(item + 8),
                                     reinterpret_cast<const wchar_t*>(item + 12),
                                     *reinterpret_cast<const unsigned*>(item + 140),
                                     reinterpret_cast<const wchar_t*>(item + 144),
                                     reinterpret_cast<const wchar_t*>(item + 664)});
        }
        CallSlot<void>(description, ClearSelection);
        return out;
    }

private:
    KavioHost::Host m_host;
};

inline std::ostream& operator<<(std::ostream& out, const LibraryHost::Item& item)
{
    return out << "{0x" << std::hex << item.id << std::dec << ", " << item.valueType << ", kind " << item.kind << "}";
}

} // namespace listtest
