// TCustomImpl: joins the component part, the per-control log writer and a core
// into one control object and implements Kavio::IControl over the core.
//
// Slot layout of the primary table: IComponent 0-7, IControl 8-64, the control
// interface 65..N-1, ComponentFinalize at N, GetDLLRegistry N+1, MoveEx N+2.
// Every IControl operation that forwards to a core operation of the same
// signature is one override for both tables (the host may call either).
//
// Finalisation: ComponentFinalize is one operation for slot N and core slot 62.
// Every override begins with `if (!EnterFinalize()) return;` so that it runs
// once, whichever path asks first, and ends with FinalizeCore().
//
// Liveness: the core holds the control across call-outs (CoreHold); a Release
// that arrives meanwhile runs when the last hold ends.
#pragma once

#include "framework/component/ComponentImpl.h"
#include "framework/core/TinyCore.h"
#include "framework/hostaccess/LogHelp.h"
#include "framework/scaffold/ControlTable.h"
#include "framework/scaffold/UnimplementedReport.h"

#include <kavio/Control.h>

namespace Kavio {

template <class I, class C, class Core, unsigned ID, int Unused = 1>
class TCustomImpl : public TComponentImpl_kvl<I, C, static_cast<int>(ID), 1, 0>,
                    public TLogHelp<C, static_cast<int>(ID)>,
                    public Core {
    using Component = TComponentImpl_kvl<I, C, static_cast<int>(ID), 1, 0>;

public:
    // IComponent
    void Release(int force) override
    {
        if (m_holds > 0) {
            if (GetDllSafeFlag() != 0) {
                m_releasePending = true;
                m_pendingForce = m_pendingForce || force != 0;
            }
            return;
        }
        Component::Release(force);
    }

    // IControl
    BOOL Create(int reserved, HWND parent) override { return Core::Create(reserved, parent); }
    void SetParent(IControl* parent) override { Core::SetParent(parent); }
    void SetProperty(IVariableParam* bag) override { Core::SetProperty(bag); }
    int GetProperty(IVariableParam*) override { return Report(L"GetProperty"); }
    IControl* GetParent() override { return Core::GetParent(); }
    int GetHandle() override { return Core::GetHandle(); }
    RECT* GetRect(RECT* out, int kind) override { return Core::GetRect(out, kind); }
    BOOL IsVisible() override { return Core::IsVisible(); }
    BOOL IsDisabled() override { return Core::IsDisabled(); }
    void Draw(IUICanvas* surface, int x, int y) override { Core::Draw(surface, x, y); }
    void Move3(int, int, int, int) override { Report(L"Move3"); }
    void Move2(int, int, int, int) override { Report(L"Move2"); }
    int Move(RECT* rect) override { return MoveEx(rect, 0); }
    void Show(BOOL show) override { Core::Show(show); }
    void Enable(BOOL enable) override { Core::Enable(enable); }
    int Invalidate(int area) override { return Core::Invalidate(area); }
    void SetToolTipText(int) override { Report(L"SetToolTipText"); }
    void SetFocus() override { Core::SetFocus(); }
    int SetCapture() override { return Core::SetCapture(); }
    int ReleaseCapture() override { return Core::ReleaseCapture(); }
    void BeginUpdate() override { Core::BeginUpdate(); }
    void EndUpdate() override { Core::EndUpdate(); }
    void BringToTop() override { Core::BringToTop(); }
    BOOL IsAncestorOf(int handle) override { return Core::IsAncestorOf(handle); }
    void ShowToolTip() override { Report(L"ShowToolTip"); }
    IControl* GetFirstChild() override { return Core::GetFirstChild(); }
    IControl* GetLastChild() override { return Core::GetLastChild(); }
    IControl* GetNextSibling() override { return Core::GetNextSibling(); }
    IControl* GetPrevSibling() override { return Core::GetPrevSibling(); }
    void SetZOrder(int afterHandle) override { Core::SetZOrder(afterHandle); }
    void SendUIEvent(int) override { Report(L"SendUIEvent"); }
    void SetCustomData(int) override { Report(L"SetCustomData"); }
    int GetCustomData() override { return Report(L"GetCustomData"); }
    void DisableFadeEffect(int) override { Report(L"DisableFadeEffect"); }
    int SendLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        return Core::SendLayerMessage(msg, wParam, lParam, result);
    }
    int MapPointTo(int toHandle, POINT* pt) override { return Core::MapPointTo(toHandle, pt); }
    int GetDataSource(int, int) override { return Report(L"GetDataSource"); }
    int GetName(wchar_t* out, int count) override { return Core::GetName(out, count); }
    void GetFullName(wchar_t* out, int count) override { Core::GetFullName(out, count); }
    unsigned GetTypeID() override { return ID; }
    void ResizeByChildren(int) override { Report(L"ResizeByChildren"); }
    void SetCustomCursorID(int) override { Report(L"SetCustomCursorID"); }
    int GetRootHandle() override { return Core::GetRootHandle(); }
    int SetAnchor(int, int, int, int, int, int) override { return Report(L"SetAnchor"); }
    int RemoveAnchor(int) override { return Report(L"RemoveAnchor"); }
    int ClearAllAnchor() override { return Report(L"ClearAllAnchor"); }
    int SetControlSize(int, int, int) override { return Report(L"SetControlSize"); }
    void UpdateWidgetPos(int) override { Report(L"UpdateWidgetPos"); }
    int Clone(int) override { return Report(L"Clone"); }
    int SetScriptFunction(int, int) override { return Report(L"SetScriptFunction"); }
    DWORD GetLayerValue() override { return Core::GetLayerValue(); }
    HWND GetHWND() override { return Core::GetHWND(); }
    void ResizeByChildrenEx(int, int) override { Report(L"ResizeByChildren"); }
    int GetScriptFuncName(int) override { return Report(L"GetScriptFuncName"); }
    const wchar_t* GetInterfaceName() override { return InterfaceNameString(); }
    void Reserved63() override {}
    void Reserved64() override {}

    // Slot N and core slot 62.
    void ComponentFinalize() override
    {
        if (!EnterFinalize())
            return;
        FinalizeCore();
    }

    // Slot N+2: moves through the core; modes are the core's.
    virtual int MoveEx(RECT* rect, int mode) { return Core::Move(rect, mode); }

    static const wchar_t* InterfaceNameString() { return s_interfaceName; }

protected:
    TCustomImpl() : m_lifetime(this)
    {
        Core::SetLifetimeHold(&m_lifetime);
        Core::SetOwnerControl(static_cast<IControl*>(this), 0, 0);
    }
    ~TCustomImpl() = default;

    // True when the calling ComponentFinalize override is to do its work now:
    // inside the one guarded finalisation. False when it already ran, or when
    // this call ran it (and the object may be gone): then touch nothing.
    bool EnterFinalize() noexcept
    {
        if (m_finalizeStarted)
            return false;
        if (this->FinalizeFromCore())
            return false;
        if (m_finalizeStarted)
            return false;
        m_finalizeStarted = true;
        return true;
    }

    // The core's own finalisation, called directly (not through the table).
    void FinalizeCore() { Core::ComponentFinalize(); }

private:
    class Lifetime : public ILifetimeHold {
    public:
        explicit Lifetime(TCustomImpl* owner) : m_owner(owner) {}
        void AddHold() override { ++m_owner->m_holds; }
        // The last hold completes a release asked for meanwhile; the object may
        // be gone when this returns.
        void DropHold() override
        {
            TCustomImpl* owner = m_owner;
            if (--owner->m_holds > 0 || !owner->m_releasePending)
                return;
            owner->m_releasePending = false;
            owner->Component::Release(owner->m_pendingForce ? 1 : 0);
        }

    private:
        TCustomImpl* m_owner;
    };

    int Report(const wchar_t* operation)
    {
        ReportUnimplemented(this->m_pUILibInfo, this->m_nHandle, operation);
        return 0;
    }

    static const wchar_t* const s_interfaceName;

    Lifetime m_lifetime;
    int m_holds = 0;
    bool m_releasePending = false;
    bool m_pendingForce = false;
    bool m_finalizeStarted = false;
};

template <class I, class C, class Core, unsigned ID, int Unused>
const wchar_t* const TCustomImpl<I, C, Core, ID, Unused>::s_interfaceName = ControlRow<ID>::value.interfaceName;

} // namespace Kavio
