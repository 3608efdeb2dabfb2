// What the draggable list tests share: a stand-in host with KVLCustom.dll as
// its control module, a list made by the host's UI library inside a container,
// its slots called by number, and records of what it told the host (UI events,
// script calls, log lines, the host's call log). Everything goes through the
// contract headers and raw slots, as a host does.
#pragma once

#include <windows.h>

#include <kavio/Control.h>
#include <kavio/DraggableList.h>
#include <kavio/HostControlTypes.h>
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

namespace dltest {

using kvltest::CallSlot;
using kvltest::TakeCallLog;

constexpr unsigned kDraggableList = 0x01F00003;

// IDraggableList, IControl and IComponent slots the tests call.
enum Slot : int {
    kRelease = 2,
    kGetRect = 14,
    kDraw = 17,
    kMove = 20,
    kGetTypeID = 47,
    kGetInterfaceName = 62,
    kSetItemCount = 65,
    kGetItemCount = 66,
    kGetItemID = 67,
    kGetItemIndex = 68,
    kInsertItem = 69,
    kInsertDefaultItem = 70,
    kRemoveItem = 71,
    kMoveItem = 72,
    kIsDragging = 73,
    kSetItemDraggable = 74,
    kIsItemDraggable = 75,
    kRelayout = 76,
    kBeginItemUpdate = 77,
    kEndItemUpdate = 78,
    kRefresh = 79,
    kScrollToTop = 80,
    kComponentFinalize = 81,
    kGetDLLRegistry = 82,
    kMoveEx = 83,
};

// Property ids of the list.
enum Prop : unsigned {
    kItemLayoutPath = 0x1100300,
    kItemCount = 0x1100301,
    kDragMaskBG = 0x1100302,
    kDragMaskBGAlpha = 0x1100303,
    kScrollBarImages = 0x1100304,
    kThumbStep = 0x1100305,
    kWheelStep = 0x1100306,
    kScrollBarWidth = 0x1100307,
    kScrollBarStays = 0x1100308,
    kScrollBarMargin = 0x1100309,
    kAutoSize = 0x110030A,
};

// The layouts of the tests, in bin/draggablelist_layouts/.
extern const wchar_t kItem[];       // a container 30 pixels high
extern const wchar_t kTallItem[];   // a container 50 pixels high
extern const wchar_t kButtonItem[]; // 30 high, a button (1379) and a text row inside
extern const wchar_t kBroken[];     // a layout the host cannot build

// An event of the list as a host listener hears it, with the keys it carries.
struct Heard {
    int type;
    int index;  // DL_KEY_SOURCE_INDEX, or DL_KEY_DRAG_TOP
    int bottom; // DL_KEY_DRAG_BOTTOM
    unsigned total; // DL_KEY_TOTAL_HEIGHT
};

// Hears the UI events of the controls below the handle it is added to;
// keeps those of the list (0x1300300 to 0x1300308) and runs `onEvent`.
class ListEvents final : public Kavio::IEventImpl<Kavio::IUILibEvent, 1> {
public:
    void OnUIEvent(int handle, Kavio::IVariableParam* bag) override;

    int list = 0;
    std::vector<Heard> heard;
    std::function<void(int handle, Kavio::IVariableParam* bag)> onEvent;
    std::vector<int> Types() const;
};

class ListTest : public ::testing::Test {
protected:
    ListTest();
    ~ListTest() override;

    // Property setter of a list's first bag.
    using Props = std::function<void(Kavio::IVariableParam*)>;

    // A list in the container `window` (0, 0, 400, 300), at `rect`, with the
    // standard layout kItem, script bindings for its five events and `props`;
    // it becomes `list` / `handle`. 0 when the host refused it.
    int MakeList(const Props& props = {}, RECT rect = RECT{10, 10, 210, 130}, int parent = -1);
    template <class R, class... Args>
    R Call(int slot, Args... args)
    {
        return CallSlot<R>(list, slot, args...);
    }
    std::vector<int> Ids();
    RECT RectOf(int handle);
    RECT ScreenRectOf(int handle);
    bool Shown(int handle);
    // The handles of the list's scroll bar and mask, by their names.
    int Bar();
    int Mask();
    // A message as the host delivers one to the list.
    int Send(UINT message, WPARAM wParam, LPARAM lParam);
    // The host logger's lines of the list ("[CDraggableList]"), then cleared.
    std::vector<std::wstring> TakeLog();
    // The script calls so far, as "function(args)", then cleared.
    std::vector<std::string> TakeScripts();
    // The host's cursor on the list at (x, y) in list coordinates.
    void CursorAt(int x, int y);

    KavioHost::Host host{400, 300};
    Kavio::IUILib* lib = host.UILib();
    KavioHost::CHostServices& services;
    int window = 0;
    int handle = 0;
    Kavio::IControl* list = nullptr;
    ListEvents events;
};

using kvltest::SameRect;

} // namespace dltest
