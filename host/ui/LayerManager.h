// The host's layer manager: handles, names, cores, windows, focus, capture,
// hover and layer values of the registered controls.
#pragma once

#include <windows.h>

#include <kavio/LayerManager.h>

#include "host/log/CallLog.h"
#include "host/ui/ControlTree.h"

#include <functional>
#include <map>
#include <string>

namespace KavioHost {

// Only a pointer to it is held here, so the full header is needed just where the router is called.
class EventRouter;

// Implements the interface that controls call and, beside it, the host's own access to the same
// records. Controls, cores and the event router are held as bare pointers and are not deleted
// here, so a control has to be unregistered before it or its core goes away.
class LayerManager final : public Kavio::ILayerManager {
public:
    // `rootWindow` answers the window that shows the root nodes (may be 0).
    LayerManager(ControlTree& tree, std::function<HWND()> rootWindow, std::function<POINT()> screenOrigin);

    // The numbers follow the order of declaration, and the named methods fill the gaps:
    // RegisterControl stands where 10 would be. A call to one of the reserved methods does no work
    // beyond reporting its interface and number.
    void ManagerReserved0() override { LogUnexpected(L"ILayerManager", 0); }
    void ManagerReserved1() override { LogUnexpected(L"ILayerManager", 1); }
    void ManagerReserved2() override { LogUnexpected(L"ILayerManager", 2); }
    void ManagerReserved3() override { LogUnexpected(L"ILayerManager", 3); }
    void ManagerReserved4() override { LogUnexpected(L"ILayerManager", 4); }
    void ManagerReserved5() override { LogUnexpected(L"ILayerManager", 5); }
    void ManagerReserved6() override { LogUnexpected(L"ILayerManager", 6); }
    void ManagerReserved7() override { LogUnexpected(L"ILayerManager", 7); }
    void ManagerReserved8() override { LogUnexpected(L"ILayerManager", 8); }
    void ManagerReserved9() override { LogUnexpected(L"ILayerManager", 9); }
    // Answers the new handle, or 0 when the control or core is null or registration is being
    // refused. A null name is stored as an empty one.
    int RegisterControl(const wchar_t* name, int parent, Kavio::IControl* control, Kavio::IControlCore* core) override;
    void ManagerReserved11() override { LogUnexpected(L"ILayerManager", 11); }
    void ManagerReserved12() override { LogUnexpected(L"ILayerManager", 12); }
    void ManagerReserved13() override { LogUnexpected(L"ILayerManager", 13); }
    void ManagerReserved14() override { LogUnexpected(L"ILayerManager", 14); }
    void ManagerReserved15() override { LogUnexpected(L"ILayerManager", 15); }
    void ManagerReserved16() override { LogUnexpected(L"ILayerManager", 16); }
    void ManagerReserved17() override { LogUnexpected(L"ILayerManager", 17); }
    void ManagerReserved18() override { LogUnexpected(L"ILayerManager", 18); }
    // Only the control's own window, null for a windowless control; GetOwnerHWND finds the window
    // that shows it.
    HWND GetHWND(int handle) override;
    void ManagerReserved20() override { LogUnexpected(L"ILayerManager", 20); }
    void ManagerReserved21() override { LogUnexpected(L"ILayerManager", 21); }
    void ManagerReserved22() override { LogUnexpected(L"ILayerManager", 22); }
    void ManagerReserved23() override { LogUnexpected(L"ILayerManager", 23); }
    Kavio::IControl* GetControl(int handle) override;
    Kavio::IControlCore* GetCore(int handle) override;
    // Answers the number of characters written without the terminator. `count` includes the
    // terminator; with a null `out` or a count below 1 nothing is written and the answer is 0.
    int GetName(int handle, wchar_t* out, int count) override;
    int GetFullName(int handle, wchar_t* out, int count) override;
    void ManagerReserved28() override { LogUnexpected(L"ILayerManager", 28); }
    void ManagerReserved29() override { LogUnexpected(L"ILayerManager", 29); }
    void ManagerReserved30() override { LogUnexpected(L"ILayerManager", 30); }
    // Setting the current holder again sends nothing. 0 takes the focus away, and then only the
    // loser is told.
    void SetFocus(int handle) override;
    int GetFocus() override;
    void SetCapture(int handle) override;
    int GetCapture() override;
    void ManagerReserved35() override { LogUnexpected(L"ILayerManager", 35); }
    void ManagerReserved36() override { LogUnexpected(L"ILayerManager", 36); }
    void ManagerReserved37() override { LogUnexpected(L"ILayerManager", 37); }
    void ManagerReserved38() override { LogUnexpected(L"ILayerManager", 38); }
    void NotifyEvent(int handle, Kavio::IVariableParam* args) override;
    // `result` is not written, so a caller must not read an answer from it. The return value says
    // whether the core handled the message.
    int SendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result, int handle) override;
    int SetScrollable(int handle, BOOL scrollable) override;
    void ManagerReserved42() override { LogUnexpected(L"ILayerManager", 42); }
    void ManagerReserved43() override { LogUnexpected(L"ILayerManager", 43); }
    void ManagerReserved44() override { LogUnexpected(L"ILayerManager", 44); }
    void ManagerReserved45() override { LogUnexpected(L"ILayerManager", 45); }
    void ManagerReserved46() override { LogUnexpected(L"ILayerManager", 46); }
    void ManagerReserved47() override { LogUnexpected(L"ILayerManager", 47); }
    void ManagerReserved48() override { LogUnexpected(L"ILayerManager", 48); }
    void ManagerReserved49() override { LogUnexpected(L"ILayerManager", 49); }
    void ManagerReserved50() override { LogUnexpected(L"ILayerManager", 50); }
    void ManagerReserved51() override { LogUnexpected(L"ILayerManager", 51); }
    // `rect` is the control's position within its parent; null counts as (0, 0), and the rectangle
    // in the tree is not used in its place. Returns `out`, or null when `out` is null.
    POINT* GetLayerOrigin(POINT* out, int handle, const RECT* rect) override;
    HWND GetOwnerHWND(int handle) override;
    RECT* GetScreenRect(RECT* out, int handle) override;
    void ManagerReserved55() override { LogUnexpected(L"ILayerManager", 55); }
    // An unknown handle is ignored. A control that was never given a value reads back as 0.
    void SetLayerValue(int handle, DWORD value) override;
    int GetLayerValue(int handle, DWORD* out) override;
    void ManagerReserved58() override { LogUnexpected(L"ILayerManager", 58); }
    void ManagerReserved59() override { LogUnexpected(L"ILayerManager", 59); }
    void ManagerReserved60() override { LogUnexpected(L"ILayerManager", 60); }
    void ManagerReserved61() override { LogUnexpected(L"ILayerManager", 61); }
    void ManagerReserved62() override { LogUnexpected(L"ILayerManager", 62); }
    void ManagerReserved63() override { LogUnexpected(L"ILayerManager", 63); }
    int GetHover() override;

    // Host side (no call-log entries)
    Kavio::IControl* ControlOf(int handle) const;
    // The core may belong to a control that a handler removes, so ask again after calling into a
    // control instead of keeping the pointer.
    Kavio::IControlCore* CoreOf(int handle) const;
    HWND WindowOf(int handle) const;
    // Ties the control to a window of its own (`window` may still be null);
    // ClearWindow unties it.
    void SetWindow(int handle, HWND window);
    // The window itself is not destroyed. From here on the control counts as windowless, and its
    // layer origin adds up through its ancestors again.
    void ClearWindow(int handle);
    bool HasOwnWindow(int handle) const;
    // The caller has to send the leave and hover messages itself.
    void SetHover(int handle) { m_hover = handle; } // no messages
    int Hover() const { return m_hover; }
    int Capture() const { return m_capture; }
    int Focus() const { return m_focus; }
    bool IsScrollable(int handle) const;
    // The handle whose own window `window` is; 0 when none.
    int HandleOfWindow(HWND window) const;
    // What SendMessage does, without its call-log entry: the message goes to
    // the control's core as a message bag (HandleMessage, then, while the
    // control is still registered, DispatchMessageEvent). 1 when the core
    // took it, 0 when it did not or the handle has no core.
    int Deliver(UINT msg, WPARAM wParam, LPARAM lParam, int handle);
    // While set, RegisterControl answers 0; controls already registered are not affected.
    void SetRefuseRegistration(bool refuse) { m_refuse = refuse; }
    void Unregister(int handle);
    // The parent given at registration, which does not follow later moves in the tree; 0 for an
    // unknown handle.
    int RegisteredParent(int handle) const;
    // Points into the control's record, so it must not be used after Unregister.
    const wchar_t* NameOf(int handle) const; // null when unknown
    // Falls back to the root window, for an unknown handle too, and is null only when there is no
    // root window either.
    HWND OwnerWindow(int handle) const;
    // Where NotifyEvent delivers the events that controls fire (not owned).
    void SetEventRouter(EventRouter* router) { m_events = router; }

private:
    // One record per handle. Its defaults describe a windowless, unscrollable control, and
    // registration fills in only the name, parent, control and core.
    struct Entry {
        std::wstring name;
        int parent = 0;
        Kavio::IControl* control = nullptr;
        Kavio::IControlCore* core = nullptr;
        bool ownWindow = false; // its layers live in a window's layer host of their own
        // Can be null while ownWindow is true, so test the flag to learn whether the control is
        // windowed.
        HWND window = nullptr;
        DWORD layerValue = 0;
        bool scrollable = false;
    };

    // The pointer survives other registrations, because std::map does not move its elements, but
    // not the Unregister of this handle.
    const Entry* Find(int handle) const;
    int TreeParent(int handle) const;
    static int Copy(const std::wstring& text, wchar_t* out, int count);

    // A reference that is not owned: the tree has to outlive the manager.
    ControlTree& m_tree;
    // Asked at each use and not cached, so a root window created or replaced later is picked up;
    // the same goes for the screen origin.
    std::function<HWND()> m_rootWindow;
    std::function<POINT()> m_screenOrigin;
    // Ordered by handle, which is also the order of registration, so HandleOfWindow finds the
    // oldest control first.
    std::map<int, Entry> m_entries;
    int m_nextHandle = 1;
    // Focus, capture and hover hold handles, with 0 for none. Their setters do not check that the
    // handle is registered; Unregister resets those that name the removed control.
    int m_focus = 0;
    int m_capture = 0;
    int m_hover = 0;
    bool m_refuse = false;
    // May be null; events are then only logged. The router has to be reset here before it is
    // destroyed.
    EventRouter* m_events = nullptr;
};

} // namespace KavioHost
