// The host UI library and the host context record a control receives.
// IUILib: the host's entry for a window's controls. ICursorManager: the
// pointer shape. IEventHub: the host's note of fired events and its per-control
// notification settings.
// Binary contract: declaration order is slot order; no virtual destructors.
#pragma once

#include <windows.h>

#include <cstddef>

#include <kavio/ControlTree.h>
#include <kavio/LayerHost.h>
#include <kavio/LayerManager.h>

namespace Kavio {

struct IControl;

struct IUILib {
    virtual void LibReserved0() = 0;                                            // 0
    virtual void LibReserved1() = 0;                                            // 1
    virtual void LibReserved2() = 0;                                            // 2
    virtual void LibReserved3() = 0;                                            // 3
    virtual void LibReserved4() = 0;                                            // 4
    virtual void LibReserved5() = 0;                                            // 5
    virtual void LibReserved6() = 0;                                            // 6
    virtual void LibReserved7() = 0;                                            // 7
    virtual void LibReserved8() = 0;                                            // 8
    virtual void LibReserved9() = 0;                                            // 9
    virtual void LibReserved10() = 0;                                           // 10
    virtual void LibReserved11() = 0;                                           // 11
    virtual void LibReserved12() = 0;                                           // 12
    virtual void LibReserved13() = 0;                                           // 13
    virtual void LibReserved14() = 0;                                           // 14
    virtual void LibReserved15() = 0;                                           // 15
    virtual void LibReserved16() = 0;                                           // 16
    virtual void LibReserved17() = 0;                                           // 17
    virtual void LibReserved18() = 0;                                           // 18
    virtual void LibReserved19() = 0;                                           // 19
    virtual void LibReserved20() = 0;                                           // 20
    virtual void LibReserved21() = 0;                                           // 21
    virtual void LibReserved22() = 0;                                           // 22
    virtual void LibReserved23() = 0;                                           // 23
    virtual void LibReserved24() = 0;                                           // 24
    virtual void LibReserved25() = 0;                                           // 25
    virtual IControl* GetControl(int handle) = 0;                               // 26: null when unknown
    virtual void LibReserved27() = 0;                                           // 27
    virtual void LibReserved28() = 0;                                           // 28
    virtual void LibReserved29() = 0;                                           // 29
    virtual void LibReserved30() = 0;                                           // 30
    virtual void LibReserved31() = 0;                                           // 31
    virtual void LibReserved32() = 0;                                           // 32
    virtual void LibReserved33() = 0;                                           // 33
    virtual void LibReserved34() = 0;                                           // 34
    virtual void LibReserved35() = 0;                                           // 35
    virtual void LibReserved36() = 0;                                           // 36
    virtual void LibReserved37() = 0;                                           // 37
    // The root window's layer host and update lock; either out may be null.
    virtual void GetRootLayerHost(ILayerHost** host, IUpdateLock** lock) = 0;   // 38
    virtual void LibReserved39() = 0;                                           // 39
    virtual void LibReserved40() = 0;                                           // 40
    virtual void LibReserved41() = 0;                                           // 41
    virtual void LibReserved42() = 0;                                           // 42
    virtual void LibReserved43() = 0;                                           // 43
    virtual void LibReserved44() = 0;                                           // 44
    virtual void LibReserved45() = 0;                                           // 45
    virtual void LibReserved46() = 0;                                           // 46
    virtual void LibReserved47() = 0;                                           // 47
    virtual void LibReserved48() = 0;                                           // 48
    virtual void LibReserved49() = 0;                                           // 49
    virtual void LibReserved50() = 0;                                           // 50
    virtual void LibReserved51() = 0;                                           // 51
    virtual void LibReserved52() = 0;                                           // 52
    virtual void LibReserved53() = 0;                                           // 53
    virtual void LibReserved54() = 0;                                           // 54
    virtual void LibReserved55() = 0;                                           // 55
    virtual void LibReserved56() = 0;                                           // 56
    virtual void LibReserved57() = 0;                                           // 57
    virtual void LibReserved58() = 0;                                           // 58
    virtual void LibReserved59() = 0;                                           // 59
    virtual void LibReserved60() = 0;                                           // 60
    virtual void LibReserved61() = 0;                                           // 61
    virtual BOOL GetCursorPos(POINT* out) = 0;                                  // 62: screen coordinates

protected:
    ~IUILib() = default;
};

struct ICursorManager {
    virtual void CursorReserved0() = 0;                                         // 0
    virtual void CursorReserved1() = 0;                                         // 1
    virtual void CursorReserved2() = 0;                                         // 2
    virtual void CursorReserved3() = 0;                                         // 3
    virtual void CursorReserved4() = 0;                                         // 4
    virtual void CursorReserved5() = 0;                                         // 5
    virtual void CursorReserved6() = 0;                                         // 6
    virtual void CursorReserved7() = 0;                                         // 7
    virtual void CursorReserved8() = 0;                                         // 8
    virtual void SetCursor(int cursorId) = 0;                                   // 9: 7 hand, 0 arrow

protected:
    ~ICursorManager() = default;
};

struct IEventHub {
    virtual void HubReserved0() = 0;                                            // 0
    virtual void HubReserved1() = 0;                                            // 1
    virtual void HubReserved2() = 0;                                            // 2
    virtual void HubReserved3() = 0;                                            // 3
    virtual void HubReserved4() = 0;                                            // 4
    virtual void HubReserved5() = 0;                                            // 5
    virtual void HubReserved6() = 0;                                            // 6
    virtual void HubReserved7() = 0;                                            // 7
    virtual void NoteEvent(int handle, int code) = 0;                           // 8
    virtual void HubReserved9() = 0;                                            // 9
    virtual void SetEventValue(int handle, int index, DWORD value) = 0;         // 10: index 0-127
    virtual void DisableNotify(int handle) = 0;                                 // 11
    virtual void EnableNotify(int handle) = 0;                                  // 12

protected:
    ~IEventHub() = default;
};

// The host context, handed to a control as a dword in property 0x300009.
// Fixed layout: six 32-bit pointers in this order. The host owns all of them.
struct UILibInfo {
    IUILib* UILib;
    IControlTree* Tree;
    ILayerManager* LayerManager;
    ICursorManager* CursorManager;
    IEventHub* EventHub;
    void* ScriptContext; // the script object, the "o" argument of script calls
};

static_assert(sizeof(UILibInfo) == 24, "UILibInfo is six 32-bit words");
static_assert(offsetof(UILibInfo, EventHub) == 16, "EventHub is the fifth word");

} // namespace Kavio
