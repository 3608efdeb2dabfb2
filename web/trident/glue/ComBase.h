// The reference-counted base of the objects the Trident engine holds: the
// delegate, its main parts and the browser controls' event sinks.
//
// CSimpleComObject<T, Also...> implements T's three IUnknown operations:
// QueryInterface answers IUnknown, T and each interface in Also (bases of T,
// so every answer is the same pointer), E_POINTER for a null out pointer and
// E_NOINTERFACE otherwise; AddRef and Release change one count that starts at
// 1 for the creator, with interlocked operations, and answer the new value.
// When the count reaches 0, Release calls OnFinalRelease, the slot that
// follows T's operations (where the engine's own objects keep a deleting
// destructor): heap objects delete themselves there, an object embedded in
// another one does nothing, since its owner ends it.
//
// CNoThreadSafe<T> adds the creator-thread test of INoThreadSafe (T must
// derive from it), which the engine asks before it calls a sink.
#pragma once

#include "platform/com/ComObject.h"

#include <engines/NoThreadSafe.h>

namespace Kavio {

template <class T, class... Also>
class CSimpleComObject : public T {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return Com::QueryInterfaceList(Com::Interfaces<T, Also...>{}, static_cast<T*>(this), iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_refs.Increment(); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG count = m_refs.Decrement();
        if (count == 0)
            OnFinalRelease();
        return count;
    }

    // The slot after T's operations.
    virtual void OnFinalRelease() = 0;

    // The count now (tests, and the engine's holds: see TridentProcess.h).
    ULONG RefCountValue() const noexcept { return m_refs.Value(); }

protected:
    CSimpleComObject() = default;
    ~CSimpleComObject() = default;
    CSimpleComObject(const CSimpleComObject&) = delete;
    CSimpleComObject& operator=(const CSimpleComObject&) = delete;

private:
    Com::RefCount m_refs;
};

template <class T>
class CNoThreadSafe : public CSimpleComObject<T, INoThreadSafe> {
public:
    BOOL STDMETHODCALLTYPE IsCreatorThread() override { return GetCurrentThreadId() == m_creatorThread; } // 3
    DWORD STDMETHODCALLTYPE GetCreatorThreadId() override { return m_creatorThread; }                   // 4

protected:
    CNoThreadSafe() = default;
    ~CNoThreadSafe() = default;

private:
    const DWORD m_creatorThread = GetCurrentThreadId();
};

} // namespace Kavio
