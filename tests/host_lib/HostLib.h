// What the tests of the host UI library share: a host with the fake control
// module loaded, bags of a component type, and listeners that record what
// they hear. Everything goes through the contract headers, as a control does.
#pragma once

#include <windows.h>

#include <kavio/Control.h>
#include <kavio/HostControlTypes.h>
#include <kavio/UILib.h>
#include <kavio/UILibEvent.h>
#include <kavio/VariableParam.h>

#include "host/ui/Host.h"
#include "host/ui/HostBag.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include "tests/support/Rects.h"

namespace hostlib {

const unsigned kRegisters = 0x7F000001;      // a fake module control that registers
const unsigned kNeverRegisters = 0x7F000002; // one that never does

struct Heard {
    int handle;
    int type;
    bool operator==(const Heard& o) const { return handle == o.handle && type == o.type; }
};

inline std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{" << h.handle << ", 0x" << std::hex << h.type << std::dec << "}";
}

// An IUILibEvent sink; `onEvent` runs after the record.
class UIRecorder final : public Kavio::IEventImpl<Kavio::IUILibEvent, 1> {
public:
    std::vector<Heard> heard;
    std::function<void(int, Kavio::IVariableParam*)> onEvent;

    void OnUIEvent(int handle, Kavio::IVariableParam* bag) override
    {
        heard.push_back({handle, bag ? bag->GetInt(4, 0) : 0});
        if (onEvent)
            onEvent(handle, bag);
    }
};

// An IUILibEvent2 sink; `onEvent` runs after the record.
class TypeRecorder final : public Kavio::IEventImpl<Kavio::IUILibEvent2, 1> {
public:
    std::vector<Heard> heard;
    std::function<void(int, int, Kavio::IVariableParam*)> onEvent;

    void OnUIEvent(int handle, int type, Kavio::IVariableParam* bag) override
    {
        heard.push_back({handle, type});
        if (onEvent)
            onEvent(handle, type, bag);
    }
};

// A bag for CreateChild: the type, and x, y, width, height when given.
inline KavioHost::UniqueBag TypeBag(unsigned type, RECT rect = RECT{-1, -1, -1, -1})
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(0x100000, type);
    if (rect.left != -1 || rect.right != -1) {
        bag->SetInt(0x100001, rect.left);
        bag->SetInt(0x100002, rect.top);
        bag->SetInt(0x100003, rect.right - rect.left);
        bag->SetInt(0x100004, rect.bottom - rect.top);
    }
    return bag;
}

class HostLibTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.LoadControlModule(L"host_lib_controls.dll")); }

    int Make(unsigned type, const wchar_t* name, int parent, RECT rect = RECT{-1, -1, -1, -1})
    {
        return lib->CreateChild(TypeBag(type, rect).get(), name, parent);
    }
    Kavio::IControl* ControlOf(int handle) { return lib->GetControl(handle); }
    RECT RectOf(int handle)
    {
        RECT r = {-9, -9, -9, -9};
        if (Kavio::IControl* c = lib->GetControl(handle))
            c->GetRect(&r, 0);
        return r;
    }
    // Fires a UI event of `handle` as a library control's core does.
    void Fire(int handle, int type, Kavio::IVariableParam* bag = nullptr)
    {
        KavioHost::UniqueBag own(KavioHost::NewBag());
        if (!bag)
            bag = own.get();
        bag->SetInt(4, type);
        host.LayerManager()->NotifyEvent(handle, bag);
    }
    DWORD PixelAt(int x, int y)
    {
        host.RootLayerHost().Paint();
        return host.RootLayerHost().Surface().Pixel(x, y) & 0xFFFFFF;
    }

    KavioHost::Host host{200, 150};
    Kavio::IUILib* lib = host.UILib();
};

using kvltest::SameRect;

} // namespace hostlib
