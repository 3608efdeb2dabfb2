// An owned registry key handle for the tests and the stand-in; closed on scope exit.
#pragma once

#include <windows.h>

#include <utility>

namespace policytest {

class OwnedKey {
public:
    OwnedKey() = default;
    ~OwnedKey() { reset(); }
    OwnedKey(OwnedKey&& other) noexcept : m_key(std::exchange(other.m_key, nullptr)) {}
    OwnedKey(const OwnedKey&) = delete;
    OwnedKey& operator=(const OwnedKey&) = delete;

    HKEY get() const { return m_key; }
    HKEY* put()
    {
        reset();
        return &m_key;
    }
    void reset()
    {
        if (m_key)
            RegCloseKey(std::exchange(m_key, nullptr));
    }

private:
    HKEY m_key = nullptr;
};

} // namespace policytest
