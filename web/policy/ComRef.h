// Owning holders for the COM objects and strings of the policy probe. Move-only;
// an empty holder owns nothing.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <new>
#include <string>
#include <utility>

namespace Kavio::Policy {

// Holds one reference and releases it.
template <class T>
class ComRef {
public:
    ComRef() = default;
    ComRef(ComRef&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept
    {
        reset(std::exchange(other.m_p, nullptr));
        return *this;
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() { reset(); }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // The out argument of a call that hands over a reference; releases what was held.
    T** put()
    {
        reset();
        return &m_p;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    void reset(T* p = nullptr)
    {
        if (m_p)
            m_p->Release();
        m_p = p;
    }

private:
    T* m_p = nullptr;
};

// A BSTR copy of a wide text. A failed allocation throws std::bad_alloc: an empty
// string in its place would read as a rule that says nothing.
class Bstr {
public:
    explicit Bstr(const std::wstring& text)
        : m_b(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
        if (!m_b)
            throw std::bad_alloc();
    }
    ~Bstr() { SysFreeString(m_b); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return m_b; }

private:
    BSTR m_b;
};

// A VARIANT cleared on scope exit.
class Variant {
public:
    Variant() { VariantInit(&m_v); }
    ~Variant() { VariantClear(&m_v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* put()
    {
        VariantClear(&m_v);
        return &m_v;
    }
    const VARIANT& get() const { return m_v; }

private:
    VARIANT m_v;
};

} // namespace Kavio::Policy
