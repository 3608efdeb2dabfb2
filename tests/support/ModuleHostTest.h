// A fixture for the tests of a control of KVLCustom.dll on the stand-in host:
// the host with the library as its control module (factory handed over,
// DLL-safe flag set), a container "Window" of the host's size to make
// controls in, a listener on it that hears the UI events of everything
// inside, and readers for what the controls told the host (log lines, script
// calls, the call log). Everything goes through the contract headers and raw
// slots, as a host does.
#pragma once

#include <windows.h>

#include <kavio/Control.h>
#include <kavio/UILib.h>
#include <kavio/UILibEvent.h>
#include <kavio/VariableParam.h>

#include "host/services/HostServices.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/SlotCall.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "tests/support/Rects.h"

namespace kvltest {

// A UI event as a host listener heard it: its source, its type and the bag
// (valid during the call only, so `onEvent` reads what it needs there).
struct HeardEvent {
    int source;
    int type;
};

class EventLog final : public Kavio::IEventImpl<Kavio::IUILibEvent, 1> {
public:
    void OnUIEvent(int source, Kavio::IVariableParam* bag) override;

    // Types of the events heard from `source`, in order, those of the
    // message event (0x300010) left out.
    std::vector<int> TypesFrom(int source) const;

    std::vector<HeardEvent> heard;
    std::function<void(int source, Kavio::IVariableParam* bag)> onEvent;
};

class ModuleHostTest : public ::testing::Test {
protected:
    using Props = std::function<void(Kavio::IVariableParam*)>;

    ModuleHostTest(int width = 400, int height = 300);
    ~ModuleHostTest() override;

    // A child of `parent` (the window by default) of component `type` at
    // `rect`, with `props`; its handle, 0 when the host refused it.
    int Make(unsigned type, const wchar_t* name, RECT rect, const Props& props = {}, int parent = -1);
    RECT RectOf(int handle);
    RECT ScreenRectOf(int handle);
    bool Shown(int handle); // the node and its ancestors visible
    int Find(const wchar_t* name, int below);
    // A message as the host delivers one: the control's HandleMessage, then
    // its message event.
    int Send(int handle, UINT message, WPARAM wParam, LPARAM lParam);
    // The host logger's lines that contain `tag`, as "<level> <text>", then
    // the logger is cleared.
    std::vector<std::wstring> TakeLog(const wchar_t* tag);
    // The script calls so far, as "function(args)" ("o" for the object, a
    // number, true/false, 'text'), then cleared.
    std::vector<std::string> TakeScripts();
    // The host's cursor at (x, y) of `handle`.
    void CursorAt(int handle, int x, int y);

    KavioHost::Host host;
    Kavio::IUILib* lib = host.UILib();
    KavioHost::CHostServices& services;
    int window = 0;
    EventLog events;
};

// One record of a self-description as a component's table gives it.
struct DescribedRow {
    unsigned id;
    unsigned valueType;
    const wchar_t* name;
    unsigned kind; // 0 property, 1 event
    const wchar_t* typeName;
    const wchar_t* defaultText;
};

// The twelve window properties that some controls describe first.
extern const std::vector<DescribedRow> kWindowPropertyRows;

// Checks the library's description of `componentId` record by record.
void ExpectDescription(HMODULE library, unsigned componentId, const wchar_t* name, const wchar_t* category,
                       const std::vector<DescribedRow>& rows);

using kvltest::SameRect;

inline int Height(RECT r)
{
    return r.bottom - r.top;
}

} // namespace kvltest
