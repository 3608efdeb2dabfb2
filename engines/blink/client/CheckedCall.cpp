#include "engines/blink/client/CheckedCall.h"

#include "host/log/CallLog.h"

#include <cstdint>
#include <vector>

// The stack-checking call thunk of the test support (tests/support/SlotCall.cpp):
// pushes words[count - 1] .. words[0], loads ECX, calls fn and stores in
// *popped the bytes by which the callee moved ESP up.
extern "C" std::uint64_t kvltest_call_checked(const void* fn, void* ecx, const std::uint32_t* words, int count,
                                              int* popped);

namespace ZrClient {

namespace {

std::uint64_t Call(const void* function, const std::vector<std::uint32_t>& words, const wchar_t* what, int slot)
{
    int popped = -1;
    const std::uint64_t result =
        kvltest_call_checked(function, nullptr, words.data(), static_cast<int>(words.size()), &popped);
    const int pushed = static_cast<int>(words.size()) * 4;
    if (popped != pushed) {
        KavioHost::LogCall(L"ZrClient", L"StackMismatch(%ls,%d): the callee popped %d bytes, %d were pushed", what,
                           slot, popped, pushed);
        KavioHost::LogUnexpected(what, slot);
    }
    return result;
}

} // namespace

DWORD CallComSlot(void* object, int slot, const wchar_t* interfaceName, std::initializer_list<DWORD> args)
{
    std::vector<std::uint32_t> words;
    words.reserve(args.size() + 1);
    words.push_back(Word(object));
    words.insert(words.end(), args.begin(), args.end());
    const void* function = (*static_cast<void* const* const*>(object))[slot];
    return static_cast<DWORD>(Call(function, words, interfaceName, slot));
}

void CallStdFunction(const void* function, const wchar_t* what, std::initializer_list<DWORD> args)
{
    Call(function, std::vector<std::uint32_t>(args.begin(), args.end()), what, 0);
}

} // namespace ZrClient
