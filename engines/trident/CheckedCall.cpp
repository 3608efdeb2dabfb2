#include "engines/trident/CheckedCall.h"

#include "host/log/CallLog.h"

#include <cstdint>
#include <cwchar>
#include <vector>

// The stack-checking call thunk of the test support (tests/support/SlotCall.cpp):
// pushes words[count - 1] .. words[0], loads ECX, calls fn and stores in
// *popped the bytes by which the callee moved ESP up.
extern "C" std::uint64_t kvltest_call_checked(const void* fn, void* ecx, const std::uint32_t* words, int count,
                                              int* popped);

namespace ZRTrident {

DWORD CallHost(void* object, int slot, const wchar_t* interfaceName, std::initializer_list<DWORD> args)
{
    std::uint32_t words[16];
    if (args.size() >= 16) {
        KavioHost::LogUnexpected(interfaceName, slot);
        return 0;
    }
    int count = 0;
    words[count++] = Word(object);
    for (DWORD arg : args)
        words[count++] = arg;
    const void* function = (*static_cast<void* const* const*>(object))[slot];
    int popped = -1;
    const std::uint64_t result = kvltest_call_checked(function, nullptr, words, count, &popped);
    if (popped != count * 4) {
        KavioHost::LogCall(L"ZRTrident", L"StackMismatch(%ls,%d): the callee popped %d bytes, %d were pushed",
                           interfaceName, slot, popped, count * 4);
        KavioHost::LogUnexpected(interfaceName, slot);
    }
    return static_cast<DWORD>(result);
}

std::wstring Hex(unsigned value)
{
    wchar_t text[16];
    swprintf(text, 16, L"0x%08X", value);
    return text;
}

HRESULT Placeholder(const wchar_t* interfaceName, int slot) noexcept
{
    KavioHost::LogUnexpected(interfaceName, slot);
    return E_NOTIMPL;
}

HostRef HostRef::Take(void* object, const wchar_t* interfaceName)
{
    HostRef ref = Adopt(object, interfaceName);
    if (object)
        ref.Call(1, {});
    return ref;
}

void HostRef::reset()
{
    if (void* object = std::exchange(m_object, nullptr))
        CallHost(object, 2, m_name, {});
}

} // namespace ZRTrident
