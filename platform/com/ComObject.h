// A reference-counted implementation of IUnknown for objects of our own that
// the platform or an engine holds through COM interfaces.
//
//     class Sink final : public Com::Object<Sink, IFooEvents, IServiceProvider> {
//     public:
//         using Interfaces = Com::Interfaces<IFooEvents, IFooBase, IServiceProvider>;
//         ...
//     };
//     Com::Ptr<Sink> sink = Com::Ptr<Sink>::Adopt(new Sink);  // count 1: the creator's
//
// Object<Derived, Bases...> derives from Bases (interfaces, or classes that
// implement some of an interface's operations) and implements the three
// IUnknown operations for all of them:
// - QueryInterface answers IUnknown (always the same pointer, through the
//   first entry of Derived::Interfaces) and each interface listed in
//   Derived::Interfaces, compared by __uuidof; list the bases of an interface
//   that callers may ask for (IDispatch under IHTMLDocument2, say). A null out
//   pointer gives E_POINTER, an interface not listed E_NOINTERFACE with the
//   out pointer nulled.
// - AddRef and Release change the count with interlocked operations, so
//   references may be taken and dropped on any thread; the count starts at 1
//   for the creator. The Release that brings it to 0 deletes the object as
//   Derived (no virtual destructor is needed or added).
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace Com {

// One 32-bit reference count, 1 at construction, changed with interlocked
// increment and decrement; both answer the new value.
class RefCount {
public:
    ULONG Increment() noexcept { return static_cast<ULONG>(InterlockedIncrement(&m_count)); }
    ULONG Decrement() noexcept { return static_cast<ULONG>(InterlockedDecrement(&m_count)); }
    ULONG Value() const noexcept { return static_cast<ULONG>(m_count); }

private:
    volatile LONG m_count = 1;
};

// The interfaces QueryInterface answers, in the order they are tried.
template <class First, class... Rest>
struct Interfaces {};

// QueryInterface over a list: out := the object as the first listed
// interface whose identifier is iid, AddRef'd; IUnknown through the first.
// Each pointer is the object converted to that interface, which for the
// single-inheritance interfaces of COM is also its IUnknown.
template <class First, class... Rest, class Self>
HRESULT QueryInterfaceList(Interfaces<First, Rest...>, Self* self, REFIID iid, void** out) noexcept
{
    if (!out)
        return E_POINTER;
    IUnknown* found = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(First)))
        found = static_cast<First*>(self);
    else
        (void)((IsEqualIID(iid, __uuidof(Rest)) && (found = static_cast<Rest*>(self), true)) || ...);
    *out = found;
    if (!found)
        return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}

template <class Derived, class... Bases>
class Object : public Bases... {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return QueryInterfaceList(typename Derived::Interfaces{}, static_cast<Derived*>(this), iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_refs.Increment(); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG count = m_refs.Decrement();
        if (count == 0)
            delete static_cast<Derived*>(this);
        return count;
    }

    // The count now, for tests and diagnostics.
    ULONG RefCountValue() const noexcept { return m_refs.Value(); }

protected:
    Object() = default;
    ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    RefCount m_refs;
};

} // namespace Com
