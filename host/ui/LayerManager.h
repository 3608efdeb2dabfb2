// The host's layer manager: handles, names, cores, windows, focus, capture,
// hover and layer values of the registered controls.
#pragma once

#include <windows.h>

#include <kavio/LayerManager.h>

#include "host/ui/ControlTree.h"

#include <functional>
#include <map>
#include <string>

namespace KavioHost {

class EventRouter;

class LayerManager final : public Kavio::ILayerManager {
public:
    // `rootWindow` answers the window that shows the root nodes (may be 0).
    LayerManager(ControlTree& tree, std::function<HWND()> rootWindow, std::function<POINT()> screenOrigin);

    void ManagerReserved0() override {}
    void ManagerReserved1() override {}
    void ManagerReserved2() override {}
    void ManagerReserved3() override {}
    void ManagerReserved4() override {}
    void ManagerReserved5() override {}
    void ManagerReserved6() override {}
    void ManagerReserved7() override {}
    void ManagerReserved8() override {}
    void ManagerReserved9() override {}
    int RegisterControl(const wchar_t* name, int parent, Kavio::IControl* control, Kavio::IControlCore* core) override;
    void ManagerReserved11() override {}
    void ManagerReserved12() override {}
    void ManagerReserved13() override {}
    void ManagerReserved14() override {}
    void ManagerReserved15() override {}
    void ManagerReserved16() override {}
    void ManagerReserved17() override {}
    void ManagerReserved18() override {}
    HWND GetHWND(int handle) override;
    void ManagerReserved20() override {}
    void ManagerReserved21() override {}
    void ManagerReserved22() override {}
    void ManagerReserved23() override {}
    Kavio::IControl* GetControl(int handle) override;
    Kavio::IControlCore* GetCore(int handle) override;
    int GetName(int handle, wchar_t* out, int count) override;
    int GetFullName(int handle, wchar_t* out, int count) override;
    void ManagerReserved28() override {}
    void ManagerReserved29() override {}
    void ManagerReserved30() override {}
    void SetFocus(int handle) override;
    int GetFocus() override;
    void SetCapture(int handle) override;
    int GetCapture() override;
    void ManagerReserved35() override {}
    void ManagerReserved36() override {}
    void ManagerReserved37() override {}
    void ManagerReserved38() override {}
    void NotifyEvent(int handle, Kavio::IVariableParam* args) override;
    int SendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result, int handle) override;
    void ManagerReserved41() override {}
    void ManagerReserved42() override {}
    void ManagerReserved43() override {}
    void ManagerReserved44() override {}
    void ManagerReserved45() override {}
    void ManagerReserved46() override {}
    void ManagerReserved47() override {}
    void ManagerReserved48() override {}
    void ManagerReserved49() override {}
    void ManagerReserved50() override {}
    void ManagerReserved51() override {}
    POINT* GetLayerOrigin(POINT* out, int handle, const RECT* rect) override;
    HWND GetOwnerHWND(int handle) override;
    RECT* GetScreenRect(RECT* out, int handle) override;
    void ManagerReserved55() override {}
    void SetLayerValue(int handle, DWORD value) override;
    int GetLayerValue(int handle, DWORD* out) override;
    void ManagerReserved58() override {}
    void ManagerReserved59() override {}
    void ManagerReserved60() override {}
    void ManagerReserved61() override {}
    void ManagerReserved62() override {}
    void ManagerReserved63() override {}
    int GetHover() override;

    // Host side (no call-log entries)
    Kavio::IControl* ControlOf(int handle) const;
    Kavio::IControlCore* CoreOf(int handle) const;
    HWND WindowOf(int handle) const;
    // Ties the control to a window of its own (`window` may still be null);
    // ClearWindow unties it.
    void SetWindow(int handle, HWND window);
    void ClearWindow(int handle);
    bool HasOwnWindow(int handle) const;
    void SetHover(int handle) { m_hover = handle; }
    void SetRefuseRegistration(bool refuse) { m_refuse = refuse; }
    void Unregister(int handle);
    int RegisteredParent(int handle) const;
    const wchar_t* NameOf(int handle) const; // null when unknown
    HWND OwnerWindow(int handle) const;
    int Focus() const { return m_focus; }
    // Where NotifyEvent delivers the events that controls fire (not owned).
    void SetEventRouter(EventRouter* router) { m_events = router; }

private:
    struct Entry {
        std::wstring name;
        int parent = 0;
        Kavio::IControl* control = nullptr;
        Kavio::IControlCore* core = nullptr;
        bool ownWindow = false; // its layers live in a window's layer host of their own
        HWND window = nullptr;
        DWORD layerValue = 0;
    };

    const Entry* Find(int handle) const;
    int TreeParent(int handle) const;
    static int Copy(const std::wstring& text, wchar_t* out, int count);

    ControlTree& m_tree;
    std::function<HWND()> m_rootWindow;
    std::function<POINT()> m_screenOrigin;
    std::map<int, Entry> m_entries;
    int m_nextHandle = 1;
    int m_focus = 0;
    int m_capture = 0;
    int m_hover = 0;
    bool m_refuse = false;
    EventRouter* m_events = nullptr;
};

} // namespace KavioHost
