// Com::Bstr: owns one BSTR (SysFreeString at the end). Move-only; Copy()
// makes an independent string. The null BSTR is COM's empty string: Length()
// answers 0 and Text() an empty string for it.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <new>
#include <string>
#include <utility>

namespace Com {

class Bstr {
public:
    Bstr() noexcept = default;
    // A copy of text up to its first NUL; null text gives the null BSTR.
    // Throws std::bad_alloc when the string cannot be allocated.
    explicit Bstr(const wchar_t* text) : Bstr(text, text ? static_cast<UINT>(wcslen(text)) : 0u, text != nullptr) {}
    // A copy of `length` units, NULs included.
    Bstr(const wchar_t* text, UINT length) : Bstr(text, length, true) {}
    explicit Bstr(const std::wstring& text) : Bstr(text.data(), static_cast<UINT>(text.size())) {}
    static Bstr Adopt(BSTR b) noexcept
    {
        Bstr owner;
        owner.m_b = b;
        return owner;
    }
    Bstr(Bstr&& other) noexcept : m_b(std::exchange(other.m_b, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept
    {
        if (this != &other)
            reset(other.Detach());
        return *this;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { reset(); }

    Bstr Copy() const { return m_b ? Bstr(m_b, SysStringLen(m_b)) : Bstr(); }

    BSTR get() const noexcept { return m_b; }
    explicit operator bool() const noexcept { return m_b != nullptr; }
    UINT Length() const noexcept { return SysStringLen(m_b); }
    std::wstring Text() const { return m_b ? std::wstring(m_b, SysStringLen(m_b)) : std::wstring(); }

    void reset(BSTR b = nullptr) noexcept { SysFreeString(std::exchange(m_b, b)); }
    BSTR Detach() noexcept { return std::exchange(m_b, nullptr); }
    BSTR* Receive() noexcept
    {
        reset();
        return &m_b;
    }

private:
    Bstr(const wchar_t* text, UINT length, bool allocate)
    {
        if (!allocate)
            return;
        m_b = SysAllocStringLen(text, length);
        if (!m_b)
            throw std::bad_alloc();
    }

    BSTR m_b = nullptr;
};

} // namespace Com
