// Com::Ptr<I>: owns one reference to a COM interface.
//
// - Ptr(p) takes a new reference (AddRef); Ptr<I>::Adopt(p) takes over one
//   that the caller already owns (a fresh object, an out parameter filled
//   elsewhere). Both accept null.
// - Copies AddRef, moves transfer, the destructor and reset() Release.
// - Receive() drops the current reference and answers the address for an
//   out parameter that hands over a new one.
// - As<Q>() asks the object for Q (QueryInterface by __uuidof(Q)); null when
//   it does not answer.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Com {

template <class I>
class Ptr {
public:
    Ptr() noexcept = default;
    Ptr(std::nullptr_t) noexcept {}
    explicit Ptr(I* p) noexcept : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    static Ptr Adopt(I* p) noexcept
    {
        Ptr owner;
        owner.m_p = p;
        return owner;
    }
    Ptr(const Ptr& other) noexcept : Ptr(other.m_p) {}
    Ptr(Ptr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    // From a pointer to a derived class or interface.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, I*>>>
    Ptr(const Ptr<U>& other) noexcept : Ptr(static_cast<I*>(other.get()))
    {
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, I*>>>
    Ptr(Ptr<U>&& other) noexcept : m_p(other.Detach())
    {
    }
    Ptr& operator=(Ptr other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~Ptr() { reset(); }

    I* get() const noexcept { return m_p; }
    I* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    void reset() noexcept
    {
        if (I* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    // Hands the reference to the caller.
    I* Detach() noexcept { return std::exchange(m_p, nullptr); }

    I** Receive() noexcept
    {
        reset();
        return &m_p;
    }
    // The same for out parameters typed void** (QueryInterface, QueryService).
    void** ReceiveVoid() noexcept { return reinterpret_cast<void**>(Receive()); }

    template <class Q>
    Ptr<Q> As() const noexcept
    {
        Ptr<Q> other;
        if (m_p)
            m_p->QueryInterface(__uuidof(Q), other.ReceiveVoid());
        return other;
    }

private:
    I* m_p = nullptr;
};

} // namespace Com
