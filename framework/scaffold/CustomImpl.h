// TCustomImpl: joins the component part, the per-control log writer and a core
// into one control object and implements Kavio::IControl over the core.
//
// Slot layout of the primary table: IComponent 0-7, IControl 8-64 (ControlSlots.h),
// the control interface 65..N-1, ComponentFinalize at N, GetDLLRegistry N+1,
// MoveEx N+2. The core part's table is the core class's, every position fenced
// (CoreSlots.h).
//
// A control is written against this template only:
// - it changes an IControl operation or a core operation through the operation's
//   handler (ControlShow, CoreHitTest, ...: see ControlSlots.h and CoreSlots.h);
//   redeclaring a slot does not compile, since every slot is final. Unqualified,
//   the names that both tables have (Show, Enable, GetRect, ...) are the core's;
// - its finalisation is its ControlFinalize. The template runs it once, whichever
//   path asks first (the component's Release, core slot 62, slot N), inside a
//   fence, after the control has handed back the capture, focus and hover it or a
//   descendant holds, while the object is whole;
// - it listens to the host through the bases of EventSinks.h.
// Controls therefore need neither a once-only guard nor exception fences.
//
// Liveness: the core holds the control across call-outs (CoreHold); a Release
// that arrives meanwhile runs when the last hold ends.
#pragma once

#include "framework/component/ComponentImpl.h"
#include "framework/component/Fence.h"
#include "framework/core/TinyCore.h"
#include "framework/hostaccess/LogHelp.h"
#include "framework/scaffold/ControlSlots.h"
#include "framework/scaffold/CoreSlots.h"

#include <kavio/Control.h>

namespace Kavio {

// The component part's I is TControlSlots<I>: it gives I's IControl slots their
// bodies and adds no slot.
template <class I, class C, class Core, unsigned ID, int Unused = 1>
class TCustomImpl : public TComponentImpl_kvl<TControlSlots<I, C, Core, ID>, C, static_cast<int>(ID), 1, 0>,
                    public TLogHelp<C, static_cast<int>(ID)>,
                    public TCoreSlots<Core, C> {
    using Component = TComponentImpl_kvl<TControlSlots<I, C, Core, ID>, C, static_cast<int>(ID), 1, 0>;
    using CoreSlots = TCoreSlots<Core, C>;

public:
    // The names both tables have mean the core's operations here and in controls.
    using CoreSlots::BeginUpdate;
    using CoreSlots::BringToTop;
    using CoreSlots::Create;
    using CoreSlots::Draw;
    using CoreSlots::Enable;
    using CoreSlots::EndUpdate;
    using CoreSlots::GetFirstChild;
    using CoreSlots::GetFullName;
    using CoreSlots::GetHandle;
    using CoreSlots::GetHWND;
    using CoreSlots::GetLastChild;
    using CoreSlots::GetLayerValue;
    using CoreSlots::GetName;
    using CoreSlots::GetNextSibling;
    using CoreSlots::GetParent;
    using CoreSlots::GetPrevSibling;
    using CoreSlots::GetRect;
    using CoreSlots::GetRootHandle;
    using CoreSlots::Invalidate;
    using CoreSlots::IsAncestorOf;
    using CoreSlots::IsDisabled;
    using CoreSlots::IsVisible;
    using CoreSlots::MapPointTo;
    using CoreSlots::Move;
    using CoreSlots::ReleaseCapture;
    using CoreSlots::SendLayerMessage;
    using CoreSlots::SetCapture;
    using CoreSlots::SetFocus;
    using CoreSlots::SetParent;
    using CoreSlots::SetProperty;
    using CoreSlots::SetZOrder;
    using CoreSlots::Show;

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
    void Reserved5() override { ReportUnimplemented(this->ReportSite(), L"Reserved5"); }
    void Reserved6() override { ReportUnimplemented(this->ReportSite(), L"Reserved6"); }
    void Reserved7() override { ReportUnimplemented(this->ReportSite(), L"Reserved7"); }

    // Slot N and core slot 62. A request through the core (the component still
    // alive) goes through the component part's once-only guard, which calls back
    // here while it finalises.
    void ComponentFinalize() final
    {
        if (!this->IsFinalizing()) {
            this->FinalizeFromCore(); // may delete the object
            return;
        }
        if (m_finalizeRan)
            return;
        m_finalizeRan = true;
        const FenceSite site = this->ReportSite();
        Fenced(site, L"ComponentFinalize", [&] {
            Core::ReleaseInputOnHide();
            static_cast<C&>(*this).ControlFinalize();
        });
    }

    // Slot N+2: moves through the core; modes are the core's.
    virtual int MoveEx(RECT* rect, int mode) final
    {
        return Fenced(this->ReportSite(), L"MoveEx", 0, [&] { return static_cast<C&>(*this).ControlMoveEx(rect, mode); });
    }

    // Handlers: the defaults. A control that defines one of these hides it.
    void ControlFinalize() { Core::ComponentFinalize(); }
    int ControlMoveEx(RECT* rect, int mode) { return CoreSlots::Move(rect, mode); }

    // True once a Release arrived while a hold keeps the control alive: code
    // after a call-out that finds it set stops; the release completes when the
    // last hold ends.
    bool ReleasePending() const { return m_releasePending; }

protected:
    TCustomImpl() : m_lifetime(this)
    {
        Core::SetLifetimeHold(&m_lifetime);
        Core::SetOwnerControl(static_cast<IControl*>(this), 0, 0);
    }
    ~TCustomImpl() = default;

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

    Lifetime m_lifetime;
    int m_holds = 0;
    bool m_releasePending = false;
    bool m_pendingForce = false;
    bool m_finalizeRan = false;
};

} // namespace Kavio
