// A whole stand-in host in one object: control tree, layer manager, UI
// library (with the host's own controls and layouts), cursor manager, event
// hub, message sink, clock and the root window's layer host, tied together
// by one UILibInfo that a control receives in property 0x300009. Every
// service records the calls it receives in the call log. Windowless by
// default; CreateRootWindow adds a real window that shows the root surface
// and routes its input to the controls.
#pragma once

#include <windows.h>

#include <kavio/MessageSink.h>
#include <kavio/UILib.h>

#include "host/log/HostExport.h"
#include "host/ui/LayerHost.h"
#include "host/ui/UIClock.h"

#include <memory>

namespace KavioHost {

class KAVIOHOST_API Host {
public:
    // The root surface is width x height pixels.
    Host(int width, int height);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The services, as a control sees them
    Kavio::UILibInfo* Context();
    Kavio::IUILib* UILib();
    Kavio::IControlTree* Tree();
    Kavio::ILayerManager* LayerManager();
    Kavio::ICursorManager* CursorManager();
    Kavio::IEventHub* EventHub();
    Kavio::IUIMessageSink* MessageSink();
    LayerHost& RootLayerHost();
    UIClock& Clock();

    // Pointer input. The cursor position is the host's own (screen
    // coordinates, initially far outside any window; routed mouse messages
    // move it) unless the system cursor is used. SetHover sends no message.
    void SetCursorPos(POINT screen);
    void UseSystemCursor(bool use);
    void SetHover(int handle);
    int CurrentCursor() const; // last id given to SetCursor, -1 before any

    // Observations of what controls told the host (no call-log entries)
    BOOL IsNotifyEnabled(int handle) const; // TRUE until DisableNotify
    DWORD EventValue(int handle, int index) const;
    int NoteCount(int handle, int code) const;
    int MessageCount() const; // bags received by the message sink
    int LastMessage() const;  // key 0 of the last bag, 0 before any
    int NodeFlag(int handle) const;
    int NodeFlag2(int handle) const;

    // Set-up
    void SetScriptContext(void* context);
    void SetRefuseRegistration(bool refuse);
    // false: every layer host (the root one and the window controls') answers
    // no clock.
    void SetClockAvailable(bool available);
    // The clock that layer hosts answer: Clock(), or null while unavailable.
    Kavio::IUIClock* AvailableClock();
    void SetScreenOrigin(POINT origin);    // windowless hosts only
    // A window control attaching itself to the control `handle`: from then on
    // the control's layers sit at (0, 0) of that window control's layer host,
    // also while its window is not made yet; GetHWND answers `window` (null
    // until it exists). ClearControlWindow unties the control.
    void SetControlWindow(int handle, HWND window);
    void ClearControlWindow(int handle);
    // The host most recently made and still alive, or null: for host parts,
    // which the factory creates without a host context.
    static Host* Current();
    // Drops a control the host did not make from the layer manager, the
    // tree and the listeners, with its subtree.
    void RemoveControl(int handle);

    // The control module whose components IUILib::CreateChild and layouts
    // make: a DLL that exports CreateComponent(int id, unsigned creator id)
    // as KVLCustom.dll does (and GetSelfDescription, for the property names
    // of layouts). It stays loaded until the host goes; a second load is
    // refused.
    BOOL LoadControlModule(const wchar_t* path);
    HMODULE ControlModule() const;
    // Where relative layout files are read (default: the folder of the
    // process's executable).
    void SetLayoutFolder(const wchar_t* folder);

    // Real input (InputRouter.h): the root window and every window control's
    // window hand their messages here first. TRUE when the host took the
    // message for its controls; *result is then the window's answer.
    BOOL RouteInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // A real top-level window whose client area shows the root surface; the
    // host destroys it. Answers 0 when it cannot be made (no display).
    HWND CreateRootWindow(const wchar_t* title);
    HWND RootWindow() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace KavioHost
