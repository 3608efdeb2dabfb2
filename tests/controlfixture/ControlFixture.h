// What the tests of the library's controls share: the stand-in host with a
// real window, the stand-in factory module and its switches, the process's
// host service object, and a control handed over and created the way the
// host's UI library makes one (first bag with the host context, Create, then
// WM_CREATE). Controls are reached by raw slots (tests/support/SlotCall.h);
// the test program registers the controls it makes.
#pragma once

#include "host/services/HostServices.h"
#include "host/ui/Host.h"

#include <kavio/VariableParam.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>
#include "tests/support/Rects.h"

namespace kvltest {

// IComponent and IControl slots the control tests call.
enum ControlSlotNumber {
    kSlotRelease = 2,
    kSlotCreate = 8,
    kSlotSetProperty = 10,
    kSlotGetHandle = 13,
    kSlotGetRect = 14,
    kSlotIsVisible = 15,
    kSlotDraw = 17,
    kSlotMove = 20,
    kSlotShow = 21,
    kSlotGetTypeID = 47,
    kSlotGetHWND = 59,
    kSlotGetInterfaceName = 62,
};

// One row of a self-description as the host reads it.
struct DescribedItem {
    unsigned id;
    unsigned valueType;
    std::wstring name;
    unsigned kind;
    std::wstring typeName;
    std::wstring defaultText;
    bool operator==(const DescribedItem& o) const
    {
        return id == o.id && valueType == o.valueType && name == o.name && kind == o.kind && typeName == o.typeName
            && defaultText == o.defaultText;
    }
};
std::ostream& operator<<(std::ostream& out, const DescribedItem& item);

// The component's name and category, then its items in order, from the
// module's registry (the test program registered the component).
std::wstring DescribedName(unsigned componentId, std::wstring* category);
std::vector<DescribedItem> DescribedItems(unsigned componentId);
// The twelve window properties that a control with a window describes first.
std::vector<DescribedItem> WindowPropertyRows();

using kvltest::SameRect;

// A 24-bit picture of one colour in the temporary folder; answers its path.
std::wstring WriteBitmap(const wchar_t* name, int width, int height, COLORREF color);

class ControlFixture : public ::testing::Test {
protected:
    ControlFixture();
    ~ControlFixture() override;

    // A new control through the module's creator; released by the fixture.
    void* New(unsigned componentId);
    // The host's first bag: context, parent, name and rectangle, after the
    // entries of `extra`.
    void HandOver(void* control, RECT rect, Kavio::IVariableParam* extra = nullptr, int parent = 0);
    // New, handed over, created and told of its creation.
    void* MakeCreated(unsigned componentId, RECT rect, Kavio::IVariableParam* extra = nullptr, int parent = 0);
    // Released now; the fixture forgets it.
    void Release(void* control);

    int HandleOf(void* control);
    RECT RectOf(void* control, int kind = 0);
    // Delivered by the layer manager as the host delivers input.
    int Send(void* control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Handles the window messages waiting on this thread.
    static void Pump();

    static void SetFactorySwitch(int which, int on);
    static int LiveFactoryParts();

    KavioHost::CHostServices& services;
    KavioHost::Host host{640, 480};
    std::vector<void*> made;
};

} // namespace kvltest
