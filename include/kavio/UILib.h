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
struct IVariableParam;
struct IUILibEvent;
struct IUILibEvent2;

// Slots 9, 10, 16, 26, 29, 30, 31, 38 and 62 are the host's given positions.
// The host's own choices, kept stable from here on: 11 ReloadLayout, 15
// CreateChild, 17 FindChildByName, 32/33 the event-type listeners, 34/35 the
// batch. Every other slot is reserved and records an unexpected call.
//
// Layouts: `path` / `node` name a ".kvl" file, optionally followed by a node
// path inside it, "Item.kvl" (its first object) or
// "Item.kvl/KavioUILayout/UIObject?Container_1" (the object of that name). A
// relative file is looked up in the host's layout folder. Each build makes
// the node's object and its children as children of `parent` (0: a root) and
// answers the handle of the object, 0 when the file, the node or one object
// cannot be made (nothing of the build is left then). The last argument is 1
// in every caller and is not interpreted.
//
// Listeners are not owned; a listener removes itself before it goes. The
// listeners of a handle go when the host destroys the control. Delivery is
// synchronous, with the bag of the event: what a listener writes into it the
// firing control reads back. A UI-event listener (30) receives the UI events
// of the control and of every control below it, each with the handle of its
// source, nearest subscription first; an event-type listener (32) receives
// only that type from that control. A listener that is handling a message
// event (0x300010) receives no further message event until it returns (so a
// listener that sends the message on to its own control does not hear it
// again); events of other types reach it at once.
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
    virtual int LoadLayout(int parent, const wchar_t* path, int flag) = 0;      // 9
    // `index` is the caller's count of builds; each build makes the same tree.
    virtual int RestoreFromXMLNode(int parent, const wchar_t* node, int index, int flag) = 0; // 10
    // As LoadLayout, after reading the file again (LoadLayout and
    // RestoreFromXMLNode read each file once and keep it).
    virtual int ReloadLayout(int parent, const wchar_t* node, int flag) = 0;   // 11
    virtual void LibReserved12() = 0;                                           // 12
    virtual void LibReserved13() = 0;                                           // 13
    virtual void LibReserved14() = 0;                                           // 14
    // A child of `parent` (0: a root) of the component type in bag key
    // 0x100000 (dword): a host control (kavio/HostControlTypes.h) or a
    // component of the control module. The bag (not kept) holds the child's
    // properties; a component receives a copy with its host context
    // (0x300009), parent (0x300063) and name (5). Then Create and WM_CREATE.
    // Answers the handle, 0 when refused (no bag or type, unknown parent or
    // type, the child did not register).
    virtual int CreateChild(IVariableParam* bag, const wchar_t* name, int parent) = 0; // 15
    // Destroys a child the host made, after the children made below it.
    virtual void DestroyChild(int handle) = 0;                                  // 16
    // By registered name, depth first below `parent` (0: everywhere); a path
    // "A\B" (a backslash between names) finds B below A. 0 when none.
    virtual int FindChildByName(const wchar_t* name, int parent) = 0;          // 17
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
    virtual int GetFocusedHandle() = 0;                                         // 29: 0 when none
    virtual void AddUIEventListener(int handle, IUILibEvent* sink) = 0;         // 30
    virtual void RemoveUIEventListener(int handle, IUILibEvent* sink) = 0;      // 31
    virtual void AddEventTypeListener(int handle, int eventType, IUILibEvent2* sink) = 0;    // 32
    virtual void RemoveEventTypeListener(int handle, int eventType, IUILibEvent2* sink) = 0; // 33
    // Holds the repaint of the root window until the outermost EndBatch.
    virtual void BeginBatch() = 0;                                              // 34
    virtual void EndBatch() = 0;                                                // 35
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
