// Com::Variant: owns one VARIANT (VariantClear at the end, which frees its
// string or releases its object). Move-only; Copy() is VariantCopy. A Variant
// is laid out exactly as a VARIANT, so a contiguous run of them (a vector) is
// a VARIANT array for DISPPARAMS: see VariantArray().
#pragma once

#include "platform/com/Bstr.h"

#include <windows.h>
#include <oaidl.h>
#include <oleauto.h>

#include <cstring>
#include <new>
#include <vector>

namespace Com {

class Variant {
public:
    Variant() noexcept { VariantInit(&m_v); }
    explicit Variant(int value) noexcept : Variant()
    {
        V_VT(&m_v) = VT_I4;
        V_I4(&m_v) = value;
    }
    explicit Variant(double value) noexcept : Variant()
    {
        V_VT(&m_v) = VT_R8;
        V_R8(&m_v) = value;
    }
    explicit Variant(bool value) noexcept : Variant()
    {
        V_VT(&m_v) = VT_BOOL;
        V_BOOL(&m_v) = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    // VT_BSTR with a copy of text (null text: the null BSTR); throws
    // std::bad_alloc.
    explicit Variant(const wchar_t* text) : Variant(Bstr(text)) {}
    explicit Variant(Bstr text) noexcept : Variant()
    {
        V_VT(&m_v) = VT_BSTR;
        V_BSTR(&m_v) = text.Detach();
    }
    // VT_DISPATCH holding a new reference (null allowed).
    explicit Variant(IDispatch* object) noexcept : Variant()
    {
        V_VT(&m_v) = VT_DISPATCH;
        V_DISPATCH(&m_v) = object;
        if (object)
            object->AddRef();
    }
    static Variant Null() noexcept
    {
        Variant v;
        V_VT(&v.m_v) = VT_NULL;
        return v;
    }
    // Takes over the contents of value, which is left VT_EMPTY.
    static Variant Adopt(VARIANT& value) noexcept
    {
        Variant v;
        std::memcpy(&v.m_v, &value, sizeof(VARIANT));
        VariantInit(&value);
        return v;
    }

    Variant(Variant&& other) noexcept : Variant() { std::swap(m_v, other.m_v); }
    Variant& operator=(Variant&& other) noexcept
    {
        if (this != &other) {
            reset();
            std::swap(m_v, other.m_v);
        }
        return *this;
    }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&m_v); }

    // Throws std::bad_alloc when VariantCopy runs out of memory.
    Variant Copy() const
    {
        Variant copy;
        // VariantCopy does not write its source; its declaration lacks the const.
        const HRESULT hr = VariantCopy(&copy.m_v, const_cast<VARIANT*>(&m_v));
        if (hr == E_OUTOFMEMORY)
            throw std::bad_alloc();
        return copy;
    }

    VARIANT* get() noexcept { return &m_v; }
    const VARIANT* get() const noexcept { return &m_v; }
    VARTYPE Type() const noexcept { return V_VT(&m_v); }

    void reset() noexcept { VariantClear(&m_v); }
    // Clears the value and answers it for an out parameter.
    VARIANT* Receive() noexcept
    {
        reset();
        return &m_v;
    }
    // Moves the contents into out (storage that owns nothing); this is left
    // VT_EMPTY.
    void Detach(VARIANT* out) noexcept
    {
        std::memcpy(out, &m_v, sizeof(VARIANT));
        VariantInit(&m_v);
    }

private:
    VARIANT m_v;
};

static_assert(sizeof(Variant) == sizeof(VARIANT), "a Variant array is a VARIANT array");

inline VARIANT* VariantArray(std::vector<Variant>& values) noexcept
{
    return values.empty() ? nullptr : values.front().get();
}

} // namespace Com
