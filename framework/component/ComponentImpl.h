// The base every component of the library shares: TKavio holds what the component
// owns, TComponentImpl_kvl implements IComponent with the release protocol.
//
// Slot layout: TComponentImpl_kvl<I, ...> adds, after I's slots, ComponentFinalize
// then GetDLLRegistry; the scaffolding's next operations follow at once. No base of a
// component may therefore declare a virtual destructor: this compiler would put the
// destructor's two entries into the primary table and shift every later slot.
// Deletion goes through the concrete class C instead, which is why C must be the
// most-derived class of every object (CreateInstance<C> makes exactly a C).
#pragma once

#include "framework/component/Reports.h"
#include "framework/registry/ModuleRegistry.h"

#include <kavio/Component.h>

#include <windows.h>

#include <cwchar>
#include <exception>
#include <list>
#include <map>

namespace Kavio {

// An object a component owns and deletes through its virtual destructor.
class OwnedObject {
public:
    virtual ~OwnedObject() = default;
};

template <class C>
class TKavio {
public:
    TKavio() = default;
    TKavio(const TKavio&) = delete;
    TKavio& operator=(const TKavio&) = delete;

    // Deletes the non-null objects in key order, then empties the map.
    void DeleteOwnedMapObjects()
    {
        for (auto& entry : m_ownedMap)
            delete entry.second;
        m_ownedMap.clear();
    }

    // Deletes the non-null objects in list order; the entries stay.
    void DeleteOwnedListObjects()
    {
        for (OwnedObject* object : m_ownedList)
            delete object;
    }

protected:
    ~TKavio()
    {
        DeleteOwnedListObjects();
        DeleteOwnedMapObjects();
    }

    std::map<unsigned, OwnedObject*> m_ownedMap;
    std::list<OwnedObject*> m_ownedList;
};

// I: the component's interface (IComponent first); C: the concrete class;
// componentId: the id GetComponentID answers. The last two arguments are 1 and 0
// for every component and select nothing.
template <class I, class C, int componentId, int Unused1 = 1, int Unused2 = 0>
class TComponentImpl_kvl : public I, public TKavio<C> {
public:
    TComponentImpl_kvl(const TComponentImpl_kvl&) = delete;
    TComponentImpl_kvl& operator=(const TComponentImpl_kvl&) = delete;

    // IComponent
    int GetComponentID() override { return componentId; }
    int GetVersion() override { return 1; }

    // Does nothing while the DLL-safe flag is 0 (unless the module discards the
    // component, see DiscardUnrecordedComponent). Otherwise finalises the component
    // once, erases its live-component record and deletes it. A Release reached
    // while finalisation or deletion is running on this object only asks for the
    // deletion: the running call finishes first.
    void Release(int force) override
    {
        if (!ReleaseAllowed(this))
            return;
        if (m_releaseLock != 0 && force == 0)
            return;
        if (m_state == State::Finalizing) {
            m_releaseRequested = true;
            return;
        }
        if (m_state == State::Deleting)
            return;
        FinalizeOnce();
        if (m_noDeleteGuard == 0)
            DeleteAndForget();
    }

    int GetHostFlag() override { return m_hostFlag; }
    void SetHostFlag(int value) override { m_hostFlag = value; }
    // Reserved: each reports its own name, so that a shifted table shows.
    void Reserved5() override { ReportUnimplementedComponent(componentId, L"Reserved5"); }
    void Reserved6() override { ReportUnimplementedComponent(componentId, L"Reserved6"); }
    void Reserved7() override { ReportUnimplementedComponent(componentId, L"Reserved7"); }

    // The component's own finalisation; reached once, from Release or from the
    // core, through FinalizeOnce.
    virtual void ComponentFinalize() = 0;

    // Delivers preferred, or the settings path when preferred is null or empty,
    // into out (size in wide characters); a text that does not fit leaves out
    // empty. Nothing is written for a null out or a size of 0 or less.
    virtual void GetDLLRegistry(const wchar_t* preferred, wchar_t* out, int size)
    {
        if (!out || size <= 0)
            return;
        const wchar_t* text = (preferred && preferred[0]) ? preferred : GetSettingsPath();
        const size_t length = wcslen(text);
        if (length < static_cast<size_t>(size))
            wmemcpy(out, text, length + 1);
        else
            out[0] = L'\0';
    }

protected:
    TComponentImpl_kvl() : m_uncaughtAtConstruction(std::uncaught_exceptions()) {}

    ~TComponentImpl_kvl()
    {
        // A destructor that runs while an exception thrown after our construction
        // is in flight is a failed construction (or an unwinding owner): no break
        // then, and never without a debugger, where the break would end the process.
        const bool unwinding = std::uncaught_exceptions() > m_uncaughtAtConstruction;
        if ((m_alive != 0 || m_noDeleteGuard != 0) && !unwinding && IsDebuggerPresent())
            DebugBreak();
    }

    // The one guard of finalisation, for Release and for the core alike: the first
    // call runs ComponentFinalize and empties the owned map, later calls do nothing.
    // Returns true when this call ran it. An exception from the component's
    // finalisation ends it there; the component counts as finalised.
    bool FinalizeOnce() noexcept
    {
        if (m_state != State::Alive)
            return false;
        m_state = State::Finalizing;
        try {
            ComponentFinalize();
            this->DeleteOwnedMapObjects();
        } catch (...) {
        }
        m_alive = 0;
        m_state = State::Finalized;
        return true;
    }

    // Whether the one finalisation is running (ComponentFinalize is being called
    // from FinalizeOnce).
    bool IsFinalizing() const noexcept { return m_state == State::Finalizing; }

    // For finalisation requested through the core: finalises once, then completes
    // a Release that the finalisation asked for. Returns true when the object is
    // gone, in which case the caller must not touch it again.
    bool FinalizeFromCore() noexcept
    {
        if (!FinalizeOnce() || !m_releaseRequested || m_noDeleteGuard != 0)
            return false;
        DeleteAndForget();
        return true;
    }

private:
    enum class State { Alive, Finalizing, Finalized, Deleting };

    // The record goes first: once the storage is freed another component may be
    // created at the same address.
    void DeleteAndForget() noexcept
    {
        m_state = State::Deleting;
        RemoveLiveComponent(this);
        // C is the most-derived class, so its non-virtual destructor is the right one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
        delete static_cast<C*>(this);
#pragma GCC diagnostic pop
    }

    int m_alive = 1;
    int m_noDeleteGuard = 0;
    int m_releaseLock = 0;
    int m_hostFlag = 0;
    State m_state = State::Alive;
    bool m_releaseRequested = false;
    int m_uncaughtAtConstruction;
};

} // namespace Kavio
