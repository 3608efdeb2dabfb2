// The host's own controls (container, scroll bar, text row, tab parts, scroll
// view, dialog): each is an IControl with a core the library's cores can
// reach through the layer manager and one layer in the layer host that shows
// it, where it draws with GDI. NativeControl holds what every kind shares;
// TNativeControl<I> puts it behind the kind's interface I (IControl or one
// derived from it), so the IControl pointer is the I pointer.
//
// Every IControl call is recorded in the call log as "<Kind>:<handle>.<Op>";
// the core's and the layer's slots are not (the library's cores call them on
// every layer walk). Slots that mean nothing for a host control record an
// unexpected call.
//
// Liveness: a call out of the control (listeners, the parent's WM_NOTIFY)
// may destroy it. The host then detaches it at once (its layer leaves the
// layer host; the host drops its handle and node) and frees it only once no
// call of it is running (Held() false) and the host is at one of its own
// entry points, so the code after a call-out, and the layer manager's
// message event after HandleMessage, still find it in memory; Detached()
// tells them to stop.
#pragma once

#include <functional>

#include <windows.h>

#include <kavio/Control.h>
#include <kavio/ControlCore.h>
#include <kavio/Layer.h>
#include <kavio/LayerHost.h>
#include <kavio/VariableParam.h>

#include "host/controls/LayerOrder.h"
#include "host/log/CallLog.h"

#include <memory>
#include <string>

namespace KavioHost {

class ControlTree;
class LayerManager;
class EventRouter;
class LayerHost;
class UIClock;

// What a host control reaches of its host; all of it outlives the control.
struct NativeHost {
    ControlTree& tree;
    LayerManager& manager;
    EventRouter& events;
    LayerHost& root;
    std::function<Kavio::IUIClock*()> clock; // the host's clock while it offers one
};

class NativeControl {
public:
    virtual ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    virtual Kavio::IControl* Control() = 0;
    int Handle() const { return m_handle; }
    bool Detached() const { return m_detached; }
    // Registers under `name` below `parent` (0: a root), takes a node above
    // the last ordinary sibling and a layer in the parent's layer host. False
    // when the layer manager refuses it.
    virtual bool Attach(const wchar_t* name, int parent);
    // Takes the control's layer out of its layer host; the control does
    // nothing from then on. The host drops its handle and node.
    void Detach();
    bool Held() const { return m_holds > 0; }

protected:
    NativeControl(NativeHost& host, unsigned type, const wchar_t* kind);

    class Hold {
    public:
        explicit Hold(NativeControl& control) : m_control(control) { ++m_control.m_holds; }
        ~Hold() { --m_control.m_holds; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        NativeControl& m_control;
    };

    // ---- Overrideables
    // Draws the control's own content at `area` (surface coordinates), only
    // inside `clip`. The default fills the background.
    virtual void PaintContent(HDC dc, const RECT& area, const RECT& clip);
    // A message for the control (its core's HandleMessage); TRUE: handled.
    virtual BOOL OnMessage(UINT, WPARAM, LPARAM) { return FALSE; }
    // A message event, before the listeners hear it: after OnMessage, or
    // alone when a child passes its wheel up (the core's DispatchMessageEvent).
    virtual void OnMessageEvent(UINT, WPARAM, LPARAM) {}
    // Both with the generic properties done; the bag stays the caller's.
    virtual void ApplyOwnProperties(Kavio::IVariableParam*) {}
    virtual void FillOwnProperties(Kavio::IVariableParam*) {}
    virtual void OnSized() {}
    // Whether the pointer stops at the control (the core's HitTest).
    virtual BOOL TakesPointer() { return TRUE; }
    virtual const wchar_t* InterfaceName() { return L"IControl"; }
    // The layer host that shows the control: the parent's, or the root
    // window's for a root. Sets m_layerHost and m_lock.
    virtual void ChooseLayerHost(int parent);
    // IControl::Create, after the control's properties.
    virtual void OnCreate() {}
    // The move of an attached control whose rectangle changed; the node is
    // not moved yet. The dialog moves its window here.
    virtual void ApplyRect(const RECT& rect);
    virtual void OnShown(bool) {}
    virtual HWND OwnWindow() { return nullptr; }

    // ---- Operations for the kinds
    // Runs a body that the library calls, holding the control: an exception
    // (out of memory) stops it there, is logged and never leaves the host.
    template <class F>
    void Fenced(F&& body) noexcept
    {
        Hold hold(*this);
        try {
            body();
        } catch (...) {
            OutOfMemory();
        }
    }
    template <class R, class F>
    R Fenced(R fallback, F&& body) noexcept
    {
        Hold hold(*this);
        try {
            return body();
        } catch (...) {
            OutOfMemory();
            return fallback;
        }
    }
    void Log(const wchar_t* format, ...) const;
    void Unexpected(const wchar_t* interfaceName, int slot) const { LogUnexpected(interfaceName, slot); }
    RECT Rect() const;      // in the parent
    RECT ClientRect() const; // at (0, 0)
    void Redraw();
    // The message as the host delivers one: the core's HandleMessage, then
    // its message event (0x300010) to the listeners. Holds the control.
    void SendToSelf(UINT message, WPARAM wParam, LPARAM lParam);
    // A UI event of this control to the host's listeners; the bag's key 4
    // is set to `type`. Holds the control.
    void FireUIEvent(int type, Kavio::IVariableParam* bag);
    // The node's rectangle and the layers of its subtree, without the
    // control's own move (for the dialog, whose window reports its size).
    void SetNodeRect(const RECT& rect);
    void UseLayerHost(Kavio::ILayerHost* host, Kavio::IUpdateLock* lock)
    {
        m_layerHost = host;
        m_lock = lock;
    }

    // ---- IControl bodies, reached through TNativeControl
    int GetComponentID() { return static_cast<int>(m_type); }
    int GetHostFlag() { return m_hostFlag; }
    void SetHostFlag(int value) { m_hostFlag = value; }
    BOOL Create(int reserved, HWND parent);
    void SetParent(Kavio::IControl* parent);
    void SetProperty(Kavio::IVariableParam* bag);
    int GetProperty(Kavio::IVariableParam* bag);
    Kavio::IControl* GetParent();
    RECT* GetRect(RECT* out, int kind);
    BOOL IsVisible();
    BOOL IsDisabled();
    void Draw(Kavio::IUICanvas* surface, int x, int y);
    int Move(RECT* rect);
    void Show(BOOL show);
    void Enable(BOOL enable);
    int Invalidate(int area);
    void SetFocus();
    int SetCapture();
    int ReleaseCapture();
    void BeginUpdate();
    void EndUpdate();
    void BringToTop();
    BOOL IsAncestorOf(int handle);
    Kavio::IControl* GetFirstChild();
    Kavio::IControl* GetLastChild();
    Kavio::IControl* GetNextSibling();
    Kavio::IControl* GetPrevSibling();
    void SetZOrder(int afterHandle);
    int SendLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    int MapPointTo(int toHandle, POINT* pt);
    int GetName(wchar_t* out, int count);
    void GetFullName(wchar_t* out, int count);
    unsigned GetTypeID() { return m_type; }
    int GetRootHandle();
    DWORD GetLayerValue();
    HWND GetHWND();

    NativeHost& m_host;

private:
    class Core;
    class Layer;
    friend class Core;
    friend class Layer;

    void OutOfMemory() const noexcept;
    void InsertLayer();
    void UpdateClip();
    void PaintAt(HDC dc, const RECT& area, const RECT& clip);
    void ReleaseInputInside();

    const unsigned m_type;
    const std::wstring m_kind;
    int m_handle = 0;
    int m_hostFlag = 0;
    Kavio::ILayerHost* m_layerHost = nullptr;
    Kavio::IUpdateLock* m_lock = nullptr;
    bool m_layerPlaced = false;
    bool m_layerVisible = false;
    RECT m_clip = {}; // client coordinates
    bool m_hasBackground = false;
    COLORREF m_background = 0;
    std::wstring m_backgroundText;
    BYTE m_alpha = 255;
    bool m_topMost = false;
    int m_holds = 0;
    bool m_detached = false;
    std::unique_ptr<Core> m_core;
    std::unique_ptr<Layer> m_layer;
};

// The control behind interface I. Each IControl slot logs and forwards; the
// slots of I's own operations are the kind's.
template <class I>
class TNativeControl : public I, public NativeControl {
public:
    Kavio::IControl* Control() override { return this; }

    int GetComponentID() override { return NativeControl::GetComponentID(); }
    int GetVersion() override { return 1; }
    void Release(int) override { Unexpected(L"IControl", 2); } // the host destroys its controls
    int GetHostFlag() override { return NativeControl::GetHostFlag(); }
    void SetHostFlag(int value) override { NativeControl::SetHostFlag(value); }
    void Reserved5() override { Unexpected(L"IControl", 5); }
    void Reserved6() override { Unexpected(L"IControl", 6); }
    void Reserved7() override { Unexpected(L"IControl", 7); }

    BOOL Create(int reserved, HWND parent) override
    {
        Log(L"Create(%d)", reserved);
        return Fenced(FALSE, [&] { return NativeControl::Create(reserved, parent); });
    }
    void SetParent(Kavio::IControl* parent) override
    {
        Log(L"SetParent(%d)", parent ? parent->GetHandle() : 0);
        Fenced([&] { NativeControl::SetParent(parent); });
    }
    void SetProperty(Kavio::IVariableParam* bag) override
    {
        Log(bag ? L"SetProperty(bag)" : L"SetProperty(null)");
        Fenced([&] { NativeControl::SetProperty(bag); });
    }
    int GetProperty(Kavio::IVariableParam* bag) override
    {
        Log(bag ? L"GetProperty(bag)" : L"GetProperty(null)");
        return Fenced(0, [&] { return NativeControl::GetProperty(bag); });
    }
    Kavio::IControl* GetParent() override { return NativeControl::GetParent(); }
    int GetHandle() override { return Handle(); }
    RECT* GetRect(RECT* out, int kind) override { return NativeControl::GetRect(out, kind); }
    BOOL IsVisible() override { return NativeControl::IsVisible(); }
    BOOL IsDisabled() override { return NativeControl::IsDisabled(); }
    void Draw(Kavio::IUICanvas* surface, int x, int y) override
    {
        Log(L"Draw(%d,%d)", x, y);
        Fenced([&] { NativeControl::Draw(surface, x, y); });
    }
    void Move3(int, int, int, int) override { Unexpected(L"IControl", 18); }
    void Move2(int, int, int, int) override { Unexpected(L"IControl", 19); }
    int Move(RECT* rect) override
    {
        if (rect)
            Log(L"Move(%ld,%ld,%ld,%ld)", rect->left, rect->top, rect->right, rect->bottom);
        else
            Log(L"Move(null)");
        return Fenced(0, [&] { return NativeControl::Move(rect); });
    }
    void Show(BOOL show) override
    {
        Log(L"Show(%d)", show);
        Fenced([&] { NativeControl::Show(show); });
    }
    void Enable(BOOL enable) override
    {
        Log(L"Enable(%d)", enable);
        Fenced([&] { NativeControl::Enable(enable); });
    }
    int Invalidate(int area) override
    {
        Log(L"Invalidate(%d)", area);
        return NativeControl::Invalidate(area);
    }
    void SetToolTipText(int) override { Unexpected(L"IControl", 24); }
    void SetFocus() override
    {
        Log(L"SetFocus()");
        NativeControl::SetFocus();
    }
    int SetCapture() override
    {
        Log(L"SetCapture()");
        return NativeControl::SetCapture();
    }
    int ReleaseCapture() override
    {
        Log(L"ReleaseCapture()");
        return NativeControl::ReleaseCapture();
    }
    void BeginUpdate() override
    {
        Log(L"BeginUpdate()");
        NativeControl::BeginUpdate();
    }
    void EndUpdate() override
    {
        Log(L"EndUpdate()");
        NativeControl::EndUpdate();
    }
    void BringToTop() override
    {
        Log(L"BringToTop()");
        Fenced([&] { NativeControl::BringToTop(); });
    }
    BOOL IsAncestorOf(int handle) override { return NativeControl::IsAncestorOf(handle); }
    void ShowToolTip() override { Unexpected(L"IControl", 32); }
    Kavio::IControl* GetFirstChild() override
    {
        return Fenced<Kavio::IControl*>(nullptr, [&] { return NativeControl::GetFirstChild(); });
    }
    Kavio::IControl* GetLastChild() override
    {
        return Fenced<Kavio::IControl*>(nullptr, [&] { return NativeControl::GetLastChild(); });
    }
    Kavio::IControl* GetNextSibling() override
    {
        return Fenced<Kavio::IControl*>(nullptr, [&] { return NativeControl::GetNextSibling(); });
    }
    Kavio::IControl* GetPrevSibling() override
    {
        return Fenced<Kavio::IControl*>(nullptr, [&] { return NativeControl::GetPrevSibling(); });
    }
    void SetZOrder(int afterHandle) override
    {
        Log(L"SetZOrder(%d)", afterHandle);
        Fenced([&] { NativeControl::SetZOrder(afterHandle); });
    }
    void SendUIEvent(int) override { Unexpected(L"IControl", 38); }
    void SetCustomData(int) override { Unexpected(L"IControl", 39); }
    int GetCustomData() override
    {
        Unexpected(L"IControl", 40);
        return 0;
    }
    void DisableFadeEffect(int) override { Unexpected(L"IControl", 41); }
    int SendLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        return Fenced(0, [&] { return NativeControl::SendLayerMessage(msg, wParam, lParam, result); });
    }
    int MapPointTo(int toHandle, POINT* pt) override { return NativeControl::MapPointTo(toHandle, pt); }
    int GetDataSource(int, int) override
    {
        Unexpected(L"IControl", 44);
        return 0;
    }
    int GetName(wchar_t* out, int count) override { return NativeControl::GetName(out, count); }
    void GetFullName(wchar_t* out, int count) override { NativeControl::GetFullName(out, count); }
    unsigned GetTypeID() override { return NativeControl::GetTypeID(); }
    void ResizeByChildren(int) override { Unexpected(L"IControl", 48); }
    void SetCustomCursorID(int) override { Unexpected(L"IControl", 49); }
    int GetRootHandle() override { return NativeControl::GetRootHandle(); }
    int SetAnchor(int, int, int, int, int, int) override { return Refuse(51); }
    int RemoveAnchor(int) override { return Refuse(52); }
    int ClearAllAnchor() override { return Refuse(53); }
    int SetControlSize(int, int, int) override { return Refuse(54); }
    void UpdateWidgetPos(int) override { Unexpected(L"IControl", 55); }
    int Clone(int) override { return Refuse(56); }
    int SetScriptFunction(int, int) override { return Refuse(57); }
    DWORD GetLayerValue() override { return NativeControl::GetLayerValue(); }
    HWND GetHWND() override { return NativeControl::GetHWND(); }
    void ResizeByChildrenEx(int, int) override { Unexpected(L"IControl", 60); }
    int GetScriptFuncName(int) override { return Refuse(61); }
    const wchar_t* GetInterfaceName() override { return InterfaceName(); }
    void Reserved63() override { Unexpected(L"IControl", 63); }
    void Reserved64() override { Unexpected(L"IControl", 64); }

protected:
    TNativeControl(NativeHost& host, unsigned type, const wchar_t* kind) : NativeControl(host, type, kind) {}

private:
    int Refuse(int slot)
    {
        Unexpected(L"IControl", slot);
        return 0;
    }
};

} // namespace KavioHost
