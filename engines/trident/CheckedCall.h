// Calls from the engine into the host's objects (the delegate, its main parts
// and external object, the advised sinks), made by slot with the stack
// pointer checked across the call, as the test programs call slots: a callee
// that pops more or fewer argument bytes than the engine pushed (a slot
// declared with the wrong arguments, a shifted slot) is recorded as an
// unexpected call instead of corrupting the stack. Calls are made through
// the object's table only, never through the engine's own declarations.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace ZRTrident {

inline DWORD Word(const void* p)
{
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(p));
}

// "0x%08X", as results and statuses appear in the call log.
std::wstring Hex(unsigned value);

// Slot `slot` of a COM object (stdcall; the object is the first argument).
DWORD CallHost(void* object, int slot, const wchar_t* interfaceName, std::initializer_list<DWORD> args);

// A loud placeholder: records "unexpected call: <interface>, <slot>", which
// fails the test, and answers E_NOTIMPL.
HRESULT Placeholder(const wchar_t* interfaceName, int slot) noexcept;

// One reference to a COM object of the host, taken and dropped by checked
// calls of slots 1 and 2. Move-only. The engine's state lives until the
// process ends and drops these only when told to (TridentShutdown), never
// while the module unloads: the host's modules may be gone by then.
class HostRef {
public:
    HostRef() = default;
    // Takes a new reference (AddRef) on object.
    static HostRef Take(void* object, const wchar_t* interfaceName);
    // Takes over the reference an out parameter handed over.
    static HostRef Adopt(void* object, const wchar_t* interfaceName)
    {
        HostRef ref;
        ref.m_object = object;
        ref.m_name = interfaceName;
        return ref;
    }
    HostRef(HostRef&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_name(other.m_name)
    {
    }
    HostRef& operator=(HostRef&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
            m_name = other.m_name;
        }
        return *this;
    }
    HostRef(const HostRef&) = delete;
    HostRef& operator=(const HostRef&) = delete;
    ~HostRef() { reset(); }

    void* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    DWORD Call(int slot, std::initializer_list<DWORD> args) const { return CallHost(m_object, slot, m_name, args); }
    void reset();

private:
    void* m_object = nullptr;
    const wchar_t* m_name = L"?";
};

} // namespace ZRTrident
